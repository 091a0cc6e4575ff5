/*
 * Renders tone descriptions into samples and mixes them into one growing signal. Note and Noise
 * fill a TTone, the caller may adjust it, and AddTone takes it sample by sample through frequency
 * curve, oscillator, low-pass filter and envelope before adding it in. Sums can pass 1 in size, so
 * Normalize belongs after the last tone. Each AddTone call seeds its own TNoise, so equal seeds
 * repeat the same noise.
 */
#include "makedata/synth.h"

#include <algorithm>
#include <cmath>

namespace makedata {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Sum of sin(2 pi k p) / k over the harmonics k = first, first + stride, ... that lie below
// half the sample rate; the top fifth of that range fades out, so a sweeping tone gains
// and loses overtones smoothly.
double Harmonics(double p, double step, int first, int stride) {
    double sum = 0.0;
    // At 900 Hz and 22050 samples a second, step is about 0.041: a square takes k = 1, 3, ... 11,
    // and k = 11, at 0.449, fades to about 0.51. A zero step would leave this loop without an end,
    // so Oscillator sets a floor.
    for (int k = first; k * step < 0.5; k += stride) {
        const double fade = std::min(1.0, (0.5 - k * step) / 0.1);
        sum += fade * std::sin(2.0 * Pi * k * p) / k;
    }
    return sum;
}

} // namespace

float TNoise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

float Oscillator(EWave wave, double phase, double step, TNoise& noise) {
    double p = phase - std::floor(phase);
    step = std::max(std::fabs(step), 1.0 / 2048.0); // bounds the harmonics summed
    switch (wave) {
    case EWave::Sine: return static_cast<float>(std::sin(2.0 * Pi * p));
    case EWave::Square: return static_cast<float>(4.0 / Pi * Harmonics(p, step, 1, 2));
    case EWave::Saw: return static_cast<float>(-2.0 / Pi * Harmonics(p, step, 1, 1));
    case EWave::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case EWave::Noise: return noise.Next();
    }
    return 0.0f;
}

TCurve Constant(double value) {
    return [value](double) { return value; };
}

TCurve Glide(double from, double to, double seconds) {
    return [from, to, seconds](double t) {
        double k = std::min(1.0, t / seconds);
        // Equal times give equal ratios: halfway from 900 to 1400 is about 1122, not 1150. Both
        // ends must be nonzero and of the same sign.
        return from * std::pow(to / from, k);
    };
}

void AddTone(TSignal& signal, int sampleRate, const TTone& tone) {
    const size_t first = static_cast<size_t>(std::lround(tone.Start * sampleRate));
    const size_t count = static_cast<size_t>(std::lround(tone.Length * sampleRate));
    if (signal.size() < first + count) signal.resize(first + count, 0.0f);
    TNoise noise(tone.Seed);
    double phase = 0.0;
    double filtered = 0.0;
    const double alpha =
        tone.Cutoff > 0.0 ? 1.0 - std::exp(-2.0 * Pi * tone.Cutoff / sampleRate) : 1.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double f = tone.Frequency(t);
        if (tone.VibratoHz > 0.0)
            f *= 1.0 + tone.VibratoDepth * std::sin(2.0 * Pi * tone.VibratoHz * t);
        double v = Oscillator(tone.Wave, phase, f / sampleRate, noise);
        // Adding up steps, rather than multiplying f by t, keeps the wave unbroken while the
        // frequency moves.
        phase += f / sampleRate;
        filtered += alpha * (v - filtered);
        double env = 1.0;
        if (tone.Attack > 0.0 && t < tone.Attack) env = t / tone.Attack;
        // Decay counts from the tone's start, not from the end of the attack, and multiplies with
        // both ramps.
        if (tone.Decay > 0.0) env *= std::exp(-t / tone.Decay);
        const double left = tone.Length - t;
        if (tone.Release > 0.0 && left < tone.Release) env *= std::max(0.0, left / tone.Release);
        signal[first + i] += static_cast<float>(filtered * env * tone.Volume);
    }
}

void Saturate(TSignal& signal, double drive) {
    // Levelling first makes drive act alike on quiet and loud input. The peak ends at tanh(drive),
    // about 0.987 for 2.5, so a wanted level needs another Normalize.
    Normalize(signal, 1.0f);
    for (float& s : signal) s = static_cast<float>(std::tanh(drive * s));
}

void Normalize(TSignal& signal, float peak) {
    float loudest = 0.0f;
    for (float s : signal) loudest = std::max(loudest, std::fabs(s));
    // A silent or empty signal stays as it is, which also avoids dividing by zero.
    if (loudest <= 0.0f) return;
    const float gain = peak / loudest;
    for (float& s : signal) s *= gain;
}

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

TTone Note(EWave wave, int midi, double start, double length, double volume) {
    TTone t;
    t.Wave = wave;
    t.Frequency = Constant(NoteHz(midi));
    t.Start = start;
    t.Length = length;
    t.Volume = volume;
    t.Attack = 0.004;
    t.Release = 0.03;
    return t;
}

TTone Noise(double start, double length, double cutoff, double decay, double volume,
            uint32_t seed) {
    TTone t;
    t.Wave = EWave::Noise;
    t.Start = start;
    t.Length = length;
    t.Cutoff = cutoff;
    t.Decay = decay;
    t.Volume = volume;
    t.Attack = 0.001;
    t.Release = 0.02;
    t.Seed = seed;
    return t;
}

} // namespace makedata
