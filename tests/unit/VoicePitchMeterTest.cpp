/*
 * Checks zivotest::estimateFundamentalHz against 0.6 s of synthetic audio at 44.1 kHz. Each case
 * gives a waveform, its frequency, the search range and the frequency the meter should report,
 * where 0 means it should report no pitch at all. Results must land within half a cent of the
 * expected value.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <vector>
#include "support/PitchMeter.h"

namespace
{
constexpr double kRate = 44100.0;

enum class Shape { sine, saw, sineWithSub, noise, silence };

std::vector<float> synthesise (Shape shape, double hz, double seconds)
{
    // 0.6 s at 44.1 kHz gives 26460 samples.
    std::vector<float> x ((size_t) (seconds * kRate));
    // The fixed seed 7 makes the noise case produce the same samples on every run.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    for (size_t i = 0; i < x.size(); ++i)
    {
        // The phase is wrapped to [0, 1) and drives both the sine and the saw, which ramps from -1
        // to 1 once per cycle.
        const double phase = std::fmod (hz * (double) i / kRate, 1.0);
        const double sine = std::sin (2.0 * 3.14159265358979323846 * phase);
        switch (shape)
        {
            case Shape::sine: x[i] = (float) sine; break;
            case Shape::saw: x[i] = (float) (2.0 * phase - 1.0); break;
            // sin(π·hz·t) is a sine at hz/2 with amplitude 0.8, so the sum only repeats every two
            // cycles of hz.
            case Shape::sineWithSub: x[i] = (float) (sine + 0.8 * std::sin (3.14159265358979323846 * hz * (double) i / kRate)); break;
            case Shape::noise: x[i] = uniform (random); break;
            case Shape::silence: x[i] = 0.0f; break;
        }
    }
    return x;
}

// minHz and maxHz bound the search. The range 61.8–123.6 is 0.75× to 1.5× of 82.4069, which leaves
// out the 41.2034 sub-octave.
struct MeterCase
{
    Shape shape;
    double hz, minHz, maxHz, expected;
};
} // namespace

class VoicePitchMeter : public ::testing::TestWithParam<MeterCase> {};

TEST_P (VoicePitchMeter, FindsTheRepetitionRate)
{
    const auto c = GetParam();
    const auto x = synthesise (c.shape, c.hz, 0.6);
    const double measured = zivotest::estimateFundamentalHz (x, kRate, c.minHz, c.maxHz);
    if (c.expected <= 0.0)
        EXPECT_EQ (measured, 0.0);
    else
        EXPECT_NEAR (1200.0 * std::log2 (measured / c.expected), 0.0, 0.5);
}

// A sub-octave makes the waveform repeat at half the frequency unless the range excludes it.
INSTANTIATE_TEST_SUITE_P (Cases, VoicePitchMeter,
                          ::testing::Values (MeterCase { Shape::sine, 16.3516, 10.0, 2000.0, 16.3516 },
                                             MeterCase { Shape::saw, 130.8128, 10.0, 2000.0, 130.8128 },
                                             MeterCase { Shape::sine, 82.4069, 10.0, 2000.0, 82.4069 },
                                             MeterCase { Shape::sineWithSub, 82.4069, 10.0, 2000.0, 41.2034 },
                                             MeterCase { Shape::sineWithSub, 82.4069, 61.8, 123.6, 82.4069 },
                                             MeterCase { Shape::noise, 0.0, 10.0, 2000.0, 0.0 },
                                             MeterCase { Shape::silence, 0.0, 10.0, 2000.0, 0.0 }));
