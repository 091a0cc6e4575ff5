/*
 * Composes two tunes as XM modules in memory. Synthesised signals become instruments, note and
 * chord names become XM note numbers, and patterns are filled bar by bar from a style, four chords
 * and an optional melody. Each tune function sets its style, collects instruments and patterns in
 * a module, lists the playing order and passes the result to WriteXm. Pattern and instrument code
 * share the channel and instrument numbers, so both must stay in step.
 */
#include "makedata/music.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

#include "makedata/synth.h"
#include "makedata/xm_writer.h"

namespace makedata {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int RowsPerBar = 16; // four beats of four rows
constexpr int BarsPerPattern = 4;
constexpr int PatternRows = RowsPerBar * BarsPerPattern;

// A pitched instrument is one cycle of 128 samples; 24 semitones up, XM's C-4 then plays
// it at 33452 Hz, 261 Hz, so note names keep their usual pitch.
constexpr int CycleLength = 128;
constexpr int8_t CycleRelativeNote = 24;
// 33452 / 128 is about 261.3 Hz, a little under the usual 261.6 Hz of this note. Two 128ths of a
// semitone close most of that gap.
constexpr int8_t CycleFinetune = 2;
// Drums are played at C-4; 17 semitones up that is this sample rate.
const double DrumRate = 8363.0 * std::pow(2.0, 17.0 / 12.0);
// Must match the 17 in DrumRate. The drums are rendered at that rate, about 22.3 kHz, and would
// play at the wrong pitch and length if only one of the two changed.
constexpr int8_t DrumRelativeNote = 17;
constexpr uint8_t DrumNote = 49; // C-4

std::vector<int16_t> ToPcm(const TSignal& s, float peak) {
    TSignal copy = s;
    // Normalize works in place, so it gets a copy and the caller's signal stays as it was. The
    // clamp below keeps rounding excess from wrapping round in 16 bits; full scale maps to 32767
    // and -32767.
    Normalize(copy, peak);
    std::vector<int16_t> out;
    out.reserve(copy.size());
    for (float v : copy)
        out.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    return out;
}

// One looping cycle made of harmonics (amplitude of harmonic 1, 2, 3 ...).
TXmInstrument Cycle(const char* name, const std::vector<double>& harmonics) {
    TSignal cycle(CycleLength, 0.0f);
    for (int i = 0; i < CycleLength; ++i) {
        double v = 0.0;
        for (size_t h = 0; h < harmonics.size(); ++h) {
            // Harmonic h + 1 completes a whole number of periods in the 128 samples, so the end of
            // the cycle runs smoothly into its start and the loop does not click.
            v += harmonics[h] * std::sin(2.0 * Pi * static_cast<double>(h + 1) * i / CycleLength);
        }
        cycle[static_cast<size_t>(i)] = static_cast<float>(v);
    }
    TXmInstrument in;
    in.Name = name;
    in.Sample = ToPcm(cycle, 0.95f);
    in.Looped = true;
    in.RelativeNote = CycleRelativeNote;
    in.Finetune = CycleFinetune;
    return in;
}

// Sets RelativeNote but not Looped, as a drum is a one-shot sample. In XM a panning of 128 is the
// centre and lower values lie to the left.
TXmInstrument Drum(const char* name, const TSignal& signal, uint8_t panning) {
    TXmInstrument in;
    in.Name = name;
    in.Sample = ToPcm(signal, 0.9f);
    in.RelativeNote = DrumRelativeNote;
    in.Panning = panning;
    return in;
}

TXmInstrument Kick() {
    TSignal s;
    const int rate = static_cast<int>(DrumRate);
    TTone body;
    body.Wave = EWave::Sine;
    // The fall from 160 to 45 Hz makes the thump; the short noise click added to the same signal
    // marks its start.
    body.Frequency = Glide(160.0, 45.0, 0.1);
    body.Length = 0.32;
    body.Attack = 0.001;
    body.Decay = 0.13;
    body.Release = 0.05;
    body.Volume = 1.0;
    AddTone(s, rate, body);
    TTone click = Noise(0.0, 0.01, 3000.0, 0.0, 0.3, 101);
    click.Attack = 0.0;
    click.Release = 0.005;
    AddTone(s, rate, click);
    return Drum("kick", s, 128);
}

TXmInstrument Snare() {
    TSignal s;
    const int rate = static_cast<int>(DrumRate);
    TTone rattle = Noise(0.0, 0.22, 7000.0, 0.06, 0.8, 202);
    rattle.Release = 0.01;
    AddTone(s, rate, rattle);
    TTone body;
    body.Wave = EWave::Triangle;
    body.Frequency = Glide(240.0, 170.0, 0.05);
    body.Length = 0.12;
    body.Attack = 0.001;
    body.Decay = 0.04;
    body.Volume = 0.6;
    AddTone(s, rate, body);
    return Drum("snare", s, 120);
}

TXmInstrument HiHat() {
    TSignal white;
    const int rate = static_cast<int>(DrumRate);
    TTone t = Noise(0.0, 0.07, 0.0, 0.018, 1.0, 303);
    t.Attack = 0.0;
    t.Release = 0.01;
    AddTone(white, rate, t);
    // Only the top of the noise: subtract its low-passed copy.
    TSignal low;
    t.Cutoff = 2500.0;
    // The same tone is rendered again with only Cutoff changed, so the low part matches and
    // cancels in the subtraction. Nothing that alters the length may differ between the two
    // renders, since the loop reads low up to the size of white.
    AddTone(low, rate, t);
    for (size_t i = 0; i < white.size(); ++i) white[i] -= low[i];
    return Drum("hihat", white, 96);
}

// Turns a letter, an optional # or b and one octave digit into an XM note, where 1 is C of octave
// 0. "A4" gives 4 * 12 + 9 + 1 = 58, "Bb4" gives 59 and "C#5" gives 62.
uint8_t ParseNote(const std::string& token) {
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G')
        throw std::runtime_error("bad note " + token);
    int semitone = semitones[token[0] - 'A'];
    size_t at = 1;
    if (token[at] == '#')
        ++semitone, ++at;
    else if (token[at] == 'b')
        --semitone, ++at;
    // Exactly one digit must remain, so "Bb" without an octave and "A44" are both rejected.
    if (at + 1 != token.size() || token[at] < '0' || token[at] > '7')
        throw std::runtime_error("bad note " + token);
    return static_cast<uint8_t>((token[at] - '0') * 12 + semitone + 1);
}

struct TChord {
    uint8_t Root; // XM note of the root in octave 3
    bool Minor;
};

TChord ParseChord(const std::string& name) {
    // Only a trailing m means minor. "Gm" becomes G3 minor, while "Bb" keeps its flat and is
    // major.
    const bool minor = name.size() > 1 && name.back() == 'm';
    const std::string root = minor ? name.substr(0, name.size() - 1) : name;
    return {ParseNote(root + "3"), minor};
}

std::vector<std::string> Split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string token;
    while (in >> token) out.push_back(token);
    return out;
}

// The values are column indices within a row of cells, and ChannelCount must stay last because it
// sizes the pattern and the module.
enum EChannel { Lead, Echo, Arp, Bass, Pad, KickCh, SnareCh, HatCh, ChannelCount };
// XM counts instruments from 1 and uses 0 for none. The order must be the one in which
// Instruments() returns them. The echo has a channel but no instrument, since it plays the lead's.
enum EInstrument { LeadIns = 1, ArpIns, BassIns, PadIns, KickIns, SnareIns, HatIns };

class TPatternBuilder {
public:
    // Cells lie row after row, 64 * 8 = 512 of them; row 2, channel 3 is cell 19.
    TPatternBuilder() { pattern_.Cells.resize(PatternRows * ChannelCount); }
    void Play(int row, int channel, uint8_t note, int instrument, int volume) {
        // Notes past the end are dropped on purpose: the echo of a note on row 62 with a delay of
        // 3 would fall on row 65.
        if (row < 0 || row >= PatternRows) return;
        TXmCell& c = pattern_.Cells[static_cast<size_t>(row * ChannelCount + channel)];
        c.Note = note;
        // A key-off cell carries neither instrument nor volume, so it only releases the sounding
        // note.
        c.Instrument = note == XmKeyOff ? 0 : static_cast<uint8_t>(instrument);
        // In the XM volume column 0x10 to 0x50 set volumes 0 to 64; the clamp keeps a value from
        // spilling into the slide commands above that range.
        c.Volume = note == XmKeyOff ? 0 : static_cast<uint8_t>(0x10 + std::clamp(volume, 0, 64));
    }
    // Slides the channel's volume to silence within the row (volume column, 15 a tick).
    void FadeOut(int row, int channel) {
        // At speed 6 the slide acts on five ticks, 5 * 15 = 75, enough to bring down even the full
        // 64. Only the volume byte changes, so a note or key-off already in the cell survives.
        pattern_.Cells[static_cast<size_t>(row * ChannelCount + channel)].Volume = 0x6F;
    }
    TXmPattern Take() { return pattern_; }

private:
    TXmPattern pattern_;
};

// How a tune fills in its accompaniment; the melody is given note by note.
struct TStyle {
    int LeadVolume, EchoVolume, ArpVolume, BassVolume, PadVolume;
    int EchoDelay;             // rows
    // Must be positive, because the arpeggio loop advances by it.
    int ArpStep;               // rows between arpeggio notes
    // Must not be empty, and its entries must be 0 to 3.
    std::vector<int> ArpOrder; // indices into root, third, fifth, octave
    bool DrivingBass;          // eighth notes with octave jumps, else a slower line
    bool BusyDrums;
};

// One 64-row pattern: four bars, each with a chord and eight eighth-note melody tokens
// ("-" holds, "." releases the note). An empty melody leaves the lead out.
TXmPattern MakePattern(const TStyle& style, const std::vector<std::string>& chords,
                       const std::vector<std::string>& melody, bool fill) {
    // Chords must hold four entries, and a melody that is not empty must hold four bars, as both
    // are indexed by bar. Later Play calls overwrite earlier ones in the same cell.
    TPatternBuilder p;
    for (int bar = 0; bar < BarsPerPattern; ++bar) {
        const int base = bar * RowsPerBar;
        const TChord chord = ParseChord(chords[static_cast<size_t>(bar)]);
        // The third is 3 semitones up for minor and 4 for major. Am gives 46, 49, 53 and 58, that
        // is A, C, E and A.
        const int tones[4] = {chord.Root, chord.Root + (chord.Minor ? 3 : 4), chord.Root + 7,
                              chord.Root + 12};

        if (!melody.empty()) {
            const std::vector<std::string> tokens = Split(melody[static_cast<size_t>(bar)]);
            if (tokens.size() != 8) throw std::runtime_error("a bar needs eight melody tokens");
            for (int i = 0; i < 8; ++i) {
                const std::string& t = tokens[static_cast<size_t>(i)];
                // A hold writes no cell at all, so the previous note and its echo sound on.
                if (t == "-") continue;
                const uint8_t note = t == "." ? XmKeyOff : ParseNote(t);
                // Each token covers two rows: token 3 of bar 2 lands on row 32 + 6 = 38.
                p.Play(base + 2 * i, Lead, note, LeadIns, style.LeadVolume);
                // The echo of a release near the end still has to happen in this pattern.
                const int echoRow = note == XmKeyOff
                                        ? std::min(base + 2 * i + style.EchoDelay, PatternRows - 1)
                                        : base + 2 * i + style.EchoDelay;
                p.Play(echoRow, Echo, note, LeadIns, style.EchoVolume);
            }
            // A phrase that ends with a release ends in silence: the lead's fade-out would
            // otherwise ring on into whatever follows, the start of the song included.
            if (bar == BarsPerPattern - 1 && tokens.back() == ".") {
                // This has to follow the token loop. The echo's clamped key-off lands on row 63 as
                // well, and Play would reset the volume byte set here.
                p.FadeOut(PatternRows - 1, Lead);
                p.FadeOut(PatternRows - 1, Echo);
            }
        }

        // The order restarts with each bar. A step of 2 plays eight notes, so an eight-entry order
        // runs once; a step of 1 runs it twice. The notes sound an octave above the chord tones.
        for (int row = 0, i = 0; row < RowsPerBar; row += style.ArpStep, ++i) {
            const int tone =
                tones[style.ArpOrder[static_cast<size_t>(i) % style.ArpOrder.size()]] + 12;
            p.Play(base + row, Arp, static_cast<uint8_t>(tone), ArpIns, style.ArpVolume);
        }

        const int bass = chord.Root - 12;
        if (style.DrivingBass) {
            for (int i = 0; i < 8; ++i) {
                // Root and upper octave alternate, and the last eighth takes the fifth to lead
                // into the next bar. Dm gives 27, 39, 27, 39, 27, 39, 27, 34, with the odd steps 8
                // softer.
                const int note = i == 7 ? bass + 7 : (i % 2 ? bass + 12 : bass);
                p.Play(base + 2 * i, Bass, static_cast<uint8_t>(note), BassIns,
                       style.BassVolume - (i % 2 ? 8 : 0));
            }
        } else {
            // Pairs of row and semitones above the bass root: root on rows 0 and 6, fifth on 8,
            // octave on 12.
            const int line[4][2] = {{0, 0}, {6, 0}, {8, 7}, {12, 12}};
            for (const auto& step : line) {
                p.Play(base + step[0], Bass, static_cast<uint8_t>(bass + step[1]), BassIns,
                       style.BassVolume);
            }
        }

        // One channel can hold one note, so the pad takes the third, which tells major from minor,
        // and leaves the root to the bass.
        p.Play(base, Pad, static_cast<uint8_t>(tones[1] + 12), PadIns, style.PadVolume);

        p.Play(base + 0, KickCh, DrumNote, KickIns, 64);
        p.Play(base + 8, KickCh, DrumNote, KickIns, 60);
        if (style.BusyDrums) {
            p.Play(base + 10, KickCh, DrumNote, KickIns, 48);
            for (int row = 0; row < RowsPerBar; ++row) {
                // The accent falls between the beats: 40 on rows 2, 6, 10 and 14, 26 on the beats
                // and 16 on odd rows.
                p.Play(base + row, HatCh, DrumNote, HatIns,
                       row % 4 == 2 ? 40 : (row % 2 ? 16 : 26));
            }
        } else {
            for (int row = 2; row < RowsPerBar; row += 4)
                p.Play(base + row, HatCh, DrumNote, HatIns, 30);
            for (int row = 0; row < RowsPerBar; row += 4)
                p.Play(base + row, HatCh, DrumNote, HatIns, 14);
        }
        p.Play(base + 4, SnareCh, DrumNote, SnareIns, 48);
        p.Play(base + 12, SnareCh, DrumNote, SnareIns, 48);
        if (fill && bar == BarsPerPattern - 1) {
            // A short roll into the next pattern.
            const int roll[] = {13, 14, 15};
            // The roll fills rows 61 to 63 and swells through 32, 40 and 48.
            for (int i = 0; i < 3; ++i)
                p.Play(base + roll[i], SnareCh, DrumNote, SnareIns, 32 + 8 * i);
        }
    }
    return p.Take();
}

std::vector<TXmInstrument> Instruments(const std::vector<double>& lead, uint16_t leadFadeout) {
    TXmInstrument leadIns = Cycle("lead", lead);
    // Envelope points are pairs of tick and level, the level from 0 to 64. The short rise softens
    // the attack, and the falling tail keeps held notes from sounding flat.
    leadIns.VolumeEnvelope = {{0, 0}, {2, 64}, {10, 48}, {40, 36}, {120, 28}};
    leadIns.Fadeout = leadFadeout;
    leadIns.VibratoSweep = 40;
    leadIns.VibratoDepth = 2;
    leadIns.VibratoRate = 6;

    TXmInstrument arp = Cycle("arp", {1.0, 0.25, 0.35, 0.0, 0.1});
    // Falls to 0 by tick 30, so arpeggio notes die away without a key-off, after about 0.68 s at
    // tempo 110.
    arp.VolumeEnvelope = {{0, 64}, {3, 42}, {12, 14}, {30, 0}};
    arp.Panning = 170;

    TXmInstrument bass = Cycle("bass", {1.0, 0.55, 0.3, 0.15, 0.08});
    bass.VolumeEnvelope = {{0, 64}, {8, 50}, {40, 38}, {100, 30}};
    bass.Fadeout = 4096;

    TXmInstrument pad = Cycle("pad", {1.0, 0.5, 0.33, 0.25, 0.2, 0.16, 0.14});
    // Swells over 30 ticks, five rows at speed 6, so chord changes blend instead of striking.
    pad.VolumeEnvelope = {{0, 0}, {30, 44}, {90, 36}};
    pad.Fadeout = 1024;
    pad.Panning = 90;

    // This order defines the numbers in EInstrument; an instrument inserted here without a
    // matching entry there shifts the ones after it.
    return {leadIns, arp, bass, pad, Kick(), Snare(), HiHat()};
}

TXmModule Module(const char* name, int tempo, std::vector<TXmInstrument> instruments) {
    TXmModule m;
    m.Name = name;
    m.Channels = ChannelCount;
    // Six ticks a row and four rows a beat make 24 ticks. An XM tick lasts 2.5 / tempo seconds, so
    // the tempo reads as true beats per minute: 110 gives 0.545 s a beat.
    m.Speed = 6;
    m.Tempo = tempo;
    m.RestartPosition = 0; // every tune ends on the chord that leads back into its start
    m.Instruments = std::move(instruments);
    return m;
}

} // namespace

// Uses slow bass, light drums and a lead with few overtones. The pattern without a melody is an
// introduction, and it returns on each loop because the restart position is 0.
std::vector<uint8_t> MakeMenuTune() {
    TStyle style;
    style.LeadVolume = 58;
    style.EchoVolume = 18;
    style.ArpVolume = 28;
    style.BassVolume = 56;
    style.PadVolume = 18;
    style.EchoDelay = 3;
    style.ArpStep = 2;
    style.ArpOrder = {0, 1, 2, 3, 2, 1, 2, 1};
    style.DrivingBass = false;
    style.BusyDrums = false;

    // A soft, flute-like lead.
    TXmModule m = Module("Pyre Wick menu", 110, Instruments({1.0, 0.3, 0.12, 0.05}, 2048));
    m.Patterns.push_back(MakePattern(style, {"Am", "F", "C", "G"}, {}, false));
    m.Patterns.push_back(MakePattern(
        style, {"Am", "F", "C", "G"},
        {"A4 - C5 - E5 - - D5", "C5 - A4 - F4 - A4 -", "G4 - C5 - E5 - G5 -", "F5 - E5 - D5 - - ."},
        false));
    m.Patterns.push_back(MakePattern(
        style, {"Dm", "Am", "F", "E"},
        {"F5 - E5 - D5 - A4 -", "C5 - - B4 A4 - E5 -", "F5 - E5 - D5 - C5 -", "B4 - - - G#4 - - ."},
        true));
    m.Patterns.push_back(MakePattern(
        style, {"F", "G", "Em", "Am"},
        {"A5 - G5 - F5 - C5 -", "D5 - G5 - B5 - A5 G5", "G5 - - - E5 - B4 -", "C5 - - - A4 - - ."},
        true));
    // Six patterns of 16 beats last about 52 s. The last one closes on E, the dominant that pulls
    // back to the opening Am.
    m.Orders = {0, 1, 2, 3, 1, 2};
    return WriteXm(m);
}

// The lead has odd harmonics only, at roughly 1, 1/3, 1/5 and so on, which approaches a square
// wave. An arpeggio note on each row, the driving bass and the busy drums supply the pace.
std::vector<uint8_t> MakeGameTune() {
    TStyle style;
    style.LeadVolume = 56;
    style.EchoVolume = 16;
    style.ArpVolume = 22;
    style.BassVolume = 60;
    style.PadVolume = 16;
    style.EchoDelay = 3;
    style.ArpStep = 1;
    style.ArpOrder = {0, 2, 1, 2, 3, 2, 1, 2};
    style.DrivingBass = true;
    style.BusyDrums = true;

    // A brighter, square-like lead.
    TXmModule m =
        Module("Pyre Wick game", 140,
               Instruments({1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14, 0.0, 0.1, 0.0, 0.07}, 3072));
    m.Patterns.push_back(MakePattern(style, {"Dm", "Bb", "C", "Dm"}, {}, true));
    m.Patterns.push_back(MakePattern(style, {"Dm", "Bb", "F", "C"},
                                     {"D5 - - F5 - A5 G5 F5", "D5 - - F5 - D5 C5 Bb4",
                                      "C5 - - A4 - C5 F5 -", "E5 - - D5 - C5 - ."},
                                     false));
    m.Patterns.push_back(MakePattern(style, {"Gm", "Dm", "Bb", "A"},
                                     {"G5 - - A5 - Bb5 A5 G5", "F5 - - E5 - D5 - A4",
                                      "Bb4 - D5 - F5 - D5 -", "C#5 - - E5 - A5 - ."},
                                     true));
    m.Patterns.push_back(MakePattern(style, {"Dm", "Bb", "C", "A"},
                                     {"A5 - G5 F5 - E5 D5 -", "F5 - E5 D5 - C5 Bb4 -",
                                      "C5 - E5 G5 - E5 C5 -", "E5 - C#5 - A4 - - ."},
                                     true));
    // Entries index m.Patterns in the order pushed above. Seven patterns of 16 beats last 48 s,
    // and the closing A chord leads back to Dm.
    m.Orders = {0, 1, 2, 1, 3, 2, 3};
    return WriteXm(m);
}

} // namespace makedata
