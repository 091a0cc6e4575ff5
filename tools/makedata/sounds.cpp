#include "makedata/sounds.h"

#include <cmath>

#include "makedata/synth.h"
#include "makedata/wave_writer.h"

namespace makedata {

namespace {

// Menu highlight: a short soft rising blip.
TSignal ButtonActivated() {
    TSignal s;
    TTone t = Note(EWave::Sine, 0, 0.0, 0.06, 0.5);
    t.Frequency = Glide(900.0, 1400.0, 0.04);
    t.Decay = 0.03;
    AddTone(s, SoundRate, t);
    Normalize(s, 0.35f);
    return s;
}

// Confirming click: a tick of noise over a short square blip.
TSignal ButtonPressed() {
    TSignal s;
    AddTone(s, SoundRate, Noise(0.0, 0.012, 6000.0, 0.004, 0.8, 11));
    TTone t = Note(EWave::Square, 0, 0.0, 0.07, 0.35);
    t.Frequency = Glide(1500.0, 900.0, 0.05);
    t.Decay = 0.025;
    t.Cutoff = 5000.0;
    AddTone(s, SoundRate, t);
    Normalize(s, 0.6f);
    return s;
}

// Splash: a burst of soft noise, then a few rising bubbles.
TSignal Water() {
    TSignal s;
    AddTone(s, SoundRate, Noise(0.0, 0.6, 1800.0, 0.18, 1.0, 21));
    AddTone(s, SoundRate, Noise(0.0, 0.15, 5000.0, 0.05, 0.4, 22));
    const double starts[] = {0.08, 0.2, 0.31, 0.45, 0.56};
    const double pitches[] = {500.0, 700.0, 450.0, 850.0, 600.0};
    for (int i = 0; i < 5; ++i) {
        TTone b = Note(EWave::Sine, 0, starts[i], 0.07, 0.35 - 0.05 * i);
        b.Frequency = Glide(pitches[i], pitches[i] * 2.2, 0.07);
        b.Decay = 0.04;
        AddTone(s, SoundRate, b);
    }
    Normalize(s, 0.55f);
    return s;
}

// Gun shot: a falling laser zap with a noisy crack at its start.
TSignal Shot() {
    TSignal s;
    TTone t = Note(EWave::Square, 0, 0.0, 0.18, 0.5);
    t.Frequency = Glide(1900.0, 220.0, 0.16);
    t.Decay = 0.07;
    t.Cutoff = 6000.0;
    AddTone(s, SoundRate, t);
    AddTone(s, SoundRate, Noise(0.0, 0.05, 8000.0, 0.015, 0.5, 31));
    Normalize(s, 0.6f);
    return s;
}

// Hurt: a short buzzing "ouch" that bends down.
TSignal Die3() {
    TSignal s;
    TTone t = Note(EWave::Saw, 0, 0.0, 0.28, 0.6);
    t.Frequency = Glide(330.0, 170.0, 0.25);
    t.Cutoff = 1400.0;
    t.Decay = 0.2;
    t.VibratoHz = 28.0;
    t.VibratoDepth = 0.04;
    t.Attack = 0.01;
    t.Release = 0.06;
    AddTone(s, SoundRate, t);
    Normalize(s, 0.62f);
    return s;
}

// Life lost: a long wobbling slide to the bottom.
TSignal Die2() {
    TSignal s;
    TTone t = Note(EWave::Square, 0, 0.0, 1.0, 0.5);
    t.Frequency = Glide(660.0, 70.0, 0.95);
    t.VibratoHz = 9.0;
    t.VibratoDepth = 0.06;
    t.Cutoff = 2500.0;
    t.Release = 0.25;
    AddTone(s, SoundRate, t);
    TTone low = Note(EWave::Triangle, 0, 0.0, 1.0, 0.4);
    low.Frequency = Glide(330.0, 35.0, 0.95);
    low.Release = 0.25;
    AddTone(s, SoundRate, low);
    Normalize(s, 0.31f);
    return s;
}

// Bomb picked up: a two-note chime.
TSignal BombGet() {
    TSignal s;
    for (int i = 0; i < 2; ++i) {
        const int midi = i == 0 ? 76 : 83; // E5, B5
        TTone t = Note(EWave::Triangle, midi, 0.07 * i, 0.3, 0.5);
        t.Decay = 0.12;
        AddTone(s, SoundRate, t);
        TTone shine = Note(EWave::Sine, midi + 12, 0.07 * i, 0.3, 0.2);
        shine.Decay = 0.08;
        AddTone(s, SoundRate, shine);
    }
    Normalize(s, 0.6f);
    return s;
}

// Bonus: a bright rising arpeggio.
TSignal BonusGet() {
    TSignal s;
    const int notes[] = {72, 76, 79, 84, 88}; // C major, up two octaves
    for (int i = 0; i < 5; ++i) {
        TTone t = Note(EWave::Square, notes[i], 0.055 * i, i == 4 ? 0.3 : 0.12, 0.3);
        t.Cutoff = 4500.0;
        t.Decay = i == 4 ? 0.12 : 0.0;
        AddTone(s, SoundRate, t);
        TTone sparkle = Note(EWave::Sine, notes[i] + 12, 0.055 * i, 0.1, 0.15);
        sparkle.Decay = 0.05;
        AddTone(s, SoundRate, sparkle);
    }
    Normalize(s, 0.4f);
    return s;
}

// Bonus ran out: a falling, stepping power-down.
TSignal BonusLost() {
    TSignal s;
    const int notes[] = {79, 75, 72, 67, 63, 60};
    for (int i = 0; i < 6; ++i) {
        TTone t = Note(EWave::Square, notes[i], 0.08 * i, 0.1, 0.3);
        t.Frequency = Glide(NoteHz(notes[i]), NoteHz(notes[i] - 2), 0.1);
        t.Cutoff = 3000.0;
        AddTone(s, SoundRate, t);
    }
    TTone tail = Note(EWave::Triangle, 0, 0.48, 0.2, 0.4);
    tail.Frequency = Glide(NoteHz(60), NoteHz(48), 0.2);
    tail.Release = 0.12;
    AddTone(s, SoundRate, tail);
    Normalize(s, 0.31f);
    return s;
}

// Bomb: a heavy rumble with a deep thump.
TSignal BombExplosion() {
    TSignal s;
    AddTone(s, SoundRate, Noise(0.0, 1.5, 900.0, 0.45, 1.0, 41));
    AddTone(s, SoundRate, Noise(0.0, 0.3, 4000.0, 0.08, 0.6, 42));
    TTone thump = Note(EWave::Sine, 0, 0.0, 0.6, 0.9);
    thump.Frequency = Glide(120.0, 38.0, 0.4);
    thump.Decay = 0.22;
    AddTone(s, SoundRate, thump);
    // Dense but with 3 dB of headroom: it is the loudest effect and often plays over the music.
    Saturate(s, 2.5);
    Normalize(s, 0.7f);
    return s;
}

// Monster blown up: a lighter, quicker pop.
TSignal MonsterExplosion() {
    TSignal s;
    AddTone(s, SoundRate, Noise(0.0, 0.55, 2200.0, 0.14, 1.0, 51));
    TTone pop = Note(EWave::Square, 0, 0.0, 0.15, 0.35);
    pop.Frequency = Glide(420.0, 90.0, 0.12);
    pop.Decay = 0.06;
    pop.Cutoff = 2000.0;
    AddTone(s, SoundRate, pop);
    Normalize(s, 0.75f);
    return s;
}

// Level done: a short fanfare ending on a held major chord.
TSignal LevelComplete() {
    TSignal s;
    const int run[] = {67, 72, 76}; // G4 C5 E5
    for (int i = 0; i < 3; ++i) {
        TTone t = Note(EWave::Square, run[i], 0.13 * i, 0.12, 0.25);
        t.Cutoff = 3500.0;
        AddTone(s, SoundRate, t);
    }
    const int chord[] = {72, 76, 79, 84}; // C major
    for (int n : chord) {
        TTone t = Note(EWave::Square, n, 0.39, 1.1, 0.18);
        t.Cutoff = 3000.0;
        t.Decay = 0.9;
        t.Release = 0.3;
        t.VibratoHz = 5.5;
        t.VibratoDepth = 0.004;
        AddTone(s, SoundRate, t);
    }
    TTone bass = Note(EWave::Triangle, 48, 0.39, 1.1, 0.4);
    bass.Decay = 0.9;
    bass.Release = 0.3;
    AddTone(s, SoundRate, bass);
    Normalize(s, 0.57f);
    return s;
}

// Game over: a slow, sad falling line in a minor key.
TSignal GameOver() {
    TSignal s;
    const int line[] = {67, 66, 65, 64}; // G4 F#4 F4 E4, sliding down by half steps
    const double lengths[] = {0.35, 0.35, 0.35, 0.8};
    double at = 0.0;
    for (int i = 0; i < 4; ++i) {
        TTone t = Note(EWave::Triangle, line[i], at, lengths[i], 0.55);
        t.VibratoHz = 5.0;
        t.VibratoDepth = i == 3 ? 0.012 : 0.006;
        t.Release = i == 3 ? 0.4 : 0.06;
        AddTone(s, SoundRate, t);
        TTone low = Note(EWave::Square, line[i] - 24, at, lengths[i], 0.15);
        low.Cutoff = 900.0;
        low.Release = t.Release;
        AddTone(s, SoundRate, low);
        at += lengths[i];
    }
    Normalize(s, 0.37f);
    return s;
}

} // namespace

std::vector<platform::TSoundRecord> MakeSounds() {
    struct TMade {
        const char* Name;
        TSignal (*Make)();
    };
    const TMade made[] = {
        {"Button_Activated", ButtonActivated},
        {"Button_Pressed", ButtonPressed},
        {"Water", Water},
        {"Shot", Shot},
        {"Die3", Die3},
        {"Die2", Die2},
        {"BombGet", BombGet},
        {"BonusGet", BonusGet},
        {"BonusLost", BonusLost},
        {"Bomb_Explosion", BombExplosion},
        {"Monster_Explosion", MonsterExplosion},
        {"Level_Complete", LevelComplete},
        {"GameOver", GameOver},
    };
    std::vector<platform::TSoundRecord> sounds;
    for (const TMade& m : made) {
        platform::TSoundRecord r;
        r.Name = m.Name;
        r.Looped = false; // nothing ever stops a sound but replaying it
        r.Wave = EncodeWave(m.Make(), SoundRate);
        sounds.push_back(std::move(r));
    }
    return sounds;
}

} // namespace makedata
