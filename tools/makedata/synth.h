#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// A small deterministic synthesizer for the sound effects and the instruments of the
// tunes: oscillators, noise from a fixed-seed generator, envelopes and a simple filter.
// The same code always gives the same samples, so Data/ is reproducible.
namespace makedata {

using TSignal = std::vector<float>; // samples in -1..1

enum class EWave { Sine, Square, Saw, Triangle, Noise };

// xorshift32: fast, and the sequence is fixed by the seed on every machine.
class TNoise {
public:
    explicit TNoise(uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next(); // -1..1

private:
    uint32_t state_;
};

// One oscillator value at a phase given in cycles; `step` is the frequency in cycles a
// sample. Square and saw are summed from their harmonics below half the sample rate, so
// no overtone folds back into a buzz.
float Oscillator(EWave wave, double phase, double step, TNoise& noise);

// Frequency at time t (seconds) for a sweeping tone.
using TCurve = std::function<double(double t)>;
TCurve Constant(double value);
// Exponential glide from `from` to `to` over `seconds`, then steady.
TCurve Glide(double from, double to, double seconds);

struct TTone {
    EWave Wave = EWave::Sine;
    TCurve Frequency = Constant(440.0);
    double Start = 0.0;    // seconds into the sound
    double Length = 0.1;   // seconds
    double Attack = 0.005; // linear rise, seconds
    double Decay = 0.0;    // exponential decay time constant in seconds; 0 = hold
    double Release = 0.01; // linear fall at the end, seconds
    double Volume = 0.5;
    double VibratoHz = 0.0;
    double VibratoDepth = 0.0; // fraction of the frequency
    double Cutoff = 0.0;       // one-pole low-pass in Hz; 0 = none
    uint32_t Seed = 1;         // for noise
};

// Mixes the tone into the signal, growing it as needed.
void AddTone(TSignal& signal, int sampleRate, const TTone& tone);

// Frequency of a MIDI note number (69 is A4, 440 Hz).
double NoteHz(int midi);
// A pitched tone with a short attack and release.
TTone Note(EWave wave, int midi, double start, double length, double volume);
// A burst of filtered noise.
TTone Noise(double start, double length, double cutoff, double decay, double volume, uint32_t seed);

// Rounds off the peaks (tanh at `drive` times the level of the loudest sample), which makes
// a noisy sound denser and louder for the same peak.
void Saturate(TSignal& signal, double drive);

// Scales the signal so its loudest sample reaches `peak`.
void Normalize(TSignal& signal, float peak);

} // namespace makedata
