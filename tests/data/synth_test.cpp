// The sound effects' oscillators are band-limited: a square or saw tone has its harmonics
// and nothing else, where a naive one folds the harmonics above half the sample rate back
// into the audible range as a buzz.
#include <gtest/gtest.h>

#include <cmath>

#include "makedata/sounds.h"
#include "makedata/synth.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// Amplitude of the signal's component at `hz` (a single-bin Fourier transform).
double AmplitudeAt(const makedata::TSignal& s, double hz, int rate) {
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double a = 2.0 * Pi * hz * double(i) / rate;
        re += s[i] * std::cos(a);
        im += s[i] * std::sin(a);
    }
    return 2.0 * std::hypot(re, im) / double(s.size());
}

struct TAliasCase {
    makedata::EWave Wave;
    double Hz;
    int FoldedHarmonic; // a harmonic above half the sample rate
};

} // namespace

TEST(Synth, SquareAndSawHaveNoFoldedHarmonics) {
    // A low rate, where these harmonics would fold back into the band.
    const int rate = 22050;
    // Whole cycles in the one-second window keep the bins apart.
    const TAliasCase cases[] = {{makedata::EWave::Square, 3000.0, 5},
                                {makedata::EWave::Square, 1300.0, 11},
                                {makedata::EWave::Saw, 2500.0, 6},
                                {makedata::EWave::Saw, 1700.0, 9}};
    for (const TAliasCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Hz) + " Hz, harmonic " + std::to_string(c.FoldedHarmonic));
        makedata::TSignal s;
        makedata::TTone t = makedata::Note(c.Wave, 0, 0.0, 1.0, 0.5);
        t.Frequency = makedata::Constant(c.Hz);
        t.Attack = 0.0;
        t.Release = 0.0;
        makedata::AddTone(s, rate, t);
        ASSERT_GT(c.FoldedHarmonic * c.Hz, rate / 2.0);
        const double folded = rate - c.FoldedHarmonic * c.Hz; // where it would land
        const double fundamental = AmplitudeAt(s, c.Hz, rate);
        EXPECT_GT(fundamental, 0.25);
        EXPECT_LT(AmplitudeAt(s, std::fabs(folded), rate), fundamental * 1e-3)
            << "at " << std::fabs(folded) << " Hz";
    }
}
