/*
 * Tests SynthVoice rendering through VoiceTestRig. Each test builds a TARNState snapshot, starts a
 * note through the rig's synthesiser, renders samples, and then checks either the output or fields
 * read straight off the voice: oscillator increments, filter cutoffs, the drift clock and the
 * scratch buffer. The helpers in the anonymous namespace measure the sound: amplitudeAt reads one
 * spectral bin, tail drops the attack and centsBetween turns a frequency ratio into cents. Several
 * tests set internal fields such as lastOut, the LFO phases or realismRamp before rendering, so
 * that a single sample lands at a state they can predict.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include "support/PitchMeter.h"
#include "unit/VoiceTestRig.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Amplitude of the component at hz, Hann-windowed so neighbouring partials do not leak in.
double amplitudeAt (const std::vector<float>& x, double hz, double sampleRate)
{
    // Single-bin DFT: each sample is weighted by a Hann window and correlated with a cosine and a
    // sine at hz. x needs at least two samples, because the window divides by n - 1.
    double re = 0.0, im = 0.0, windowSum = 0.0;
    const auto n = x.size();
    for (size_t i = 0; i < n; ++i)
    {
        // The window is zero at both ends and 1 in the middle, so the cut-off edges of the excerpt
        // add no spread.
        const double w = 0.5 - 0.5 * std::cos (2.0 * kPi * (double) i / (double) (n - 1));
        const double angle = 2.0 * kPi * hz * (double) i / sampleRate;
        re += w * x[i] * std::cos (angle);
        im += w * x[i] * std::sin (angle);
        windowSum += w;
    }
    // A real sinusoid splits between +hz and -hz, so the bin holds half its amplitude; doubling
    // restores it and windowSum removes the window's gain. For example, A·cos at exactly hz over
    // many cycles returns about A.
    return 2.0 * std::sqrt (re * re + im * im) / windowSum;
}

// Copies x from index `from` to the end; `from` must not exceed x.size(). The tests pass 4410,
// which is 0.1 s at 44.1 kHz.
std::vector<float> tail (const std::vector<float>& x, size_t from)
{
    return { x.begin() + (std::ptrdiff_t) from, x.end() };
}

double centsBetween (double hz, double reference)
{
    // 1200 cents per octave: 220 against 110 gives 1200, and a factor of 2^(1/1200) gives 1.
    return 1200.0 * std::log2 (hz / reference);
}

// Every knob at the end of its range that makes the voice loudest, brightest and longest.
TARNState extremeSnapshot (bool percussive)
{
    // Fields not set here keep TARNState's defaults. The attack is 2 s and the decay and release
    // are 5 s, with full sustain and full resonance.
    TARNState s;
    s.percussive = percussive;
    s.fastDecay = false;
    s.mellow = true;
    s.zivoBoost = 1.0f;
    s.harmonics = 1.0f;
    s.warmth = 1.0f;
    s.movement = 1.0f;
    s.velocitySensitivity = 1.0f;
    s.ampAttack = 2.0f;
    s.ampDecay = 5.0f;
    s.ampSustain = 1.0f;
    s.ampRelease = 5.0f;
    s.filterResonance = 1.0f;
    s.filterEnvAmount = 1.0f;
    s.filterDecay = 1.5f;
    return s;
}

// The opposite end: the shortest times, zero sustain, no boost and no velocity sensitivity.
TARNState minimumSnapshot (bool percussive)
{
    TARNState s;
    s.percussive = percussive;
    s.fastDecay = true;
    s.zivoBoost = 0.0f;
    s.velocitySensitivity = 0.0f;
    s.ampAttack = 0.001f;
    s.ampDecay = 0.001f;
    s.ampSustain = 0.0f;
    s.ampRelease = 0.001f;
    s.filterDecay = 0.02f;
    return s;
}
} // namespace

// Saw cases: with increment 0 there is no correction, so the raw ramp 2·phase − 1 gives -1 at
// phase 0. At 0.995 the raw ramp would be 0.99, so the expected 0.74 means the correction takes
// 0.25 off within one increment of the wrap.
TEST (VoiceRendering, WaveformFunctions)
{
    struct Case
    {
        float phase, increment, sine, triangle, saw;
    };
    // The saw's correction makes it cross zero at the wrap instead of jumping from 1 to -1.
    for (const auto c : { Case { 0.0f, 0.0f, 0.0f, 0.0f, -1.0f },
                          Case { 0.25f, 0.01f, 1.0f, 1.0f, -0.5f },
                          Case { 0.5f, 0.01f, 0.0f, 0.0f, 0.0f },
                          Case { 0.75f, 0.01f, -1.0f, -1.0f, 0.5f },
                          Case { 0.0f, 0.01f, 0.0f, 0.0f, 0.0f },
                          Case { 0.995f, 0.01f, -0.0314108f, -0.02f, 0.74f } })
    {
        // Labels any failure with the phase of the case.
        SCOPED_TRACE (c.phase);
        EXPECT_NEAR (SynthVoice::generateSine (c.phase), c.sine, 1e-5f);
        EXPECT_NEAR (SynthVoice::generateTriangle (c.phase), c.triangle, 1e-5f);
        // The saw gets a looser tolerance than sine and triangle.
        EXPECT_NEAR (SynthVoice::generateSaw (c.phase, c.increment), c.saw, 1e-4f);
    }
}

// Bounds on the 2nd and 3rd partial, each relative to the fundamental, for one harmonics setting.
struct MorphCase
{
    float harmonics;
    double second[2]; // allowed range of the 2nd harmonic relative to the fundamental
    double third[2];
};

class VoiceMorph : public ::testing::TestWithParam<MorphCase> {};

// Sine has no partials, the triangle only odd ones (1/9 at the third), the saw all (1/2, 1/3);
// the body peak near 280 Hz trims the second and third a little.
TEST_P (VoiceMorph, HarmonicsMorphsSineTriangleSaw)
{
    // Only harmonics changes between cases; velocity sensitivity and boost are pinned at zero.
    const auto c = GetParam();
    TARNState s;
    s.harmonics = c.harmonics;
    s.velocitySensitivity = 0.0f;
    s.zivoBoost = 0.0f;
    VoiceTestRig rig (s);
    rig.noteOn (45, 1.0f); // 110 Hz

    // 26460 samples is 0.6 s at 44.1 kHz. Dropping the first 0.1 s leaves 22050 samples, which
    // hold 55 whole cycles of 110 Hz, so the 110, 220 and 330 Hz bins sit on whole cycles.
    const auto x = tail (rig.render (26460), 4410);
    const double h1 = amplitudeAt (x, 110.0, rig.sampleRate);
    // Stops the test if the fundamental is almost silent, since the ratios below divide by it.
    ASSERT_GT (h1, 0.05);
    const double r2 = amplitudeAt (x, 220.0, rig.sampleRate) / h1;
    const double r3 = amplitudeAt (x, 330.0, rig.sampleRate) / h1;
    EXPECT_GE (r2, c.second[0]);
    EXPECT_LE (r2, c.second[1]);
    EXPECT_GE (r3, c.third[0]);
    EXPECT_LE (r3, c.third[1]);
}

// A ceiling of 0.005 means the partial is treated as absent. The 0.5 band, 0.06 to 0.12, brackets
// the triangle's 1/9 ≈ 0.111.
INSTANTIATE_TEST_SUITE_P (Cases, VoiceMorph,
                          ::testing::Values (MorphCase { 0.0f, { 0.0, 0.005 }, { 0.0, 0.005 } },
                                             MorphCase { 0.5f, { 0.0, 0.005 }, { 0.06, 0.12 } },
                                             MorphCase { 1.0f, { 0.35, 0.55 }, { 0.2, 0.36 } }));

struct PitchCase
{
    int note;
    float movement;
};

class VoiceStillPitch : public ::testing::TestWithParam<PitchCase> {};

// Movement of 0 and of 0.0009 must both count as still: no detune and no drift.
TEST_P (VoiceStillPitch, MovementBelowThresholdPlaysTheExactNote)
{
    const auto c = GetParam();
    TARNState s;
    s.movement = c.movement;
    s.harmonics = 0.5f;
    VoiceTestRig rig (s);
    rig.noteOn (c.note, 1.0f);

    // 30870 samples is 0.7 s; the last 0.6 s are measured.
    const auto x = tail (rig.render (30870), 4410);
    const double noteHz = juce::MidiMessage::getMidiNoteInHertz (c.note);
    // Exact equality: the increment must be noteHz / sampleRate bit for bit, and osc2 must carry
    // none of the 7-cent offset that full movement applies.
    EXPECT_EQ (rig.voice->osc1Inc, rig.voice->noteHz / (float) rig.sampleRate);
    EXPECT_EQ (rig.voice->osc2Inc, rig.voice->osc1Inc);

    // The sub-octave makes the waveform repeat at half the note: read the note itself.
    const double measured = zivotest::estimateFundamentalHz (x, rig.sampleRate, 0.75 * noteHz, 1.5 * noteHz);
    // Half a cent at note 40 (about 82.4 Hz) is about 0.024 Hz.
    EXPECT_NEAR (centsBetween (measured, noteHz), 0.0, 0.5);
}

// Note 12 is about 16.35 Hz, the lowest pitch in the suite.
INSTANTIATE_TEST_SUITE_P (Cases, VoiceStillPitch,
                          ::testing::Values (PitchCase { 12, 0.0f }, PitchCase { 40, 0.0f }, PitchCase { 48, 0.0f },
                                             PitchCase { 40, 0.0009f }));

// After 0.5 s of full movement, osc2 runs 7 cents (×1.00405) above osc1, osc1 has left the exact
// note, and realismRamp is past 0.75.
TEST (VoiceRendering, MovementDetunesAndDrifts)
{
    TARNState s;
    s.movement = 1.0f;
    VoiceTestRig rig (s);
    rig.noteOn (40, 1.0f);
    rig.render (22050);

    EXPECT_NEAR (rig.voice->osc2Inc / rig.voice->osc1Inc, std::exp2 (7.0f / 1200.0f), 1e-6f);
    EXPECT_NE (rig.voice->osc1Inc, rig.voice->noteHz / (float) rig.sampleRate);
    EXPECT_GT (rig.voice->realismRamp, 0.75f);
}

// The drift runs on a clock that a fresh note sets; a note held for many minutes must still drift
// at the rate of its two slow sines. The sub-oscillator drifts without vibrato, so its increment
// gives the drift back in cents. The per-sample movement step is driven directly: ten minutes of
// full rendering at 192 kHz would take too long for a unit test.
class VoiceLongHeldDrift : public ::testing::TestWithParam<double> {};

TEST_P (VoiceLongHeldDrift, FollowsItsSinesAtTheirRatesAfterTenMinutes)
{
    const double rate = GetParam();
    TARNState s;
    s.movement = 1.0f;
    VoiceTestRig rig (s, rate);
    rig.noteOn (40, 1.0f);
    // Start of the drift clock; expectedCents adds elapsed seconds to it.
    const double clockAtNoteOn = (double) rig.voice->driftTime;

    auto driftCents = [&]
    {
        // The sub-oscillator sits an octave down, so subInc · 2 · rate is the note's current
        // frequency. For example, subInc = noteHz / (2·rate) gives 0 cents.
        return 1200.0 * std::log2 ((double) rig.voice->subInc * 2.0 * rate / (double) rig.voice->noteHz);
    };
    auto expectedCents = [&] (double seconds)
    {
        // Depth times 12 cents times the mean of two sines at 0.07 and 0.19 Hz of the clock, so
        // the swing is at most ±12 cents at full depth.
        const double d = (double) s.movement * (double) rig.voice->realismRamp;
        const double w = 2.0 * kPi * (clockAtNoteOn + seconds);
        return d * 12.0 * (std::sin (0.07 * w) + std::sin (0.19 * w)) / 2.0;
    };

    // The last 20 of 610 seconds: more than one cycle of each sine.
    const auto total = (std::int64_t) (610.0 * rate);
    const auto checkFrom = total - (std::int64_t) (20.0 * rate);
    double worst = 0.0, lowest = 1.0e9, highest = -1.0e9;
    for (std::int64_t i = 1; i <= total; ++i)
    {
        rig.voice->processRealism();
        // Checks every 500th step inside the window: 1920 checks at 48 kHz and 7680 at 192 kHz.
        if (i > checkFrom && i % 500 == 0)
        {
            const double cents = driftCents();
            worst = std::max (worst, std::abs (cents - expectedCents ((double) i / rate)));
            lowest = std::min (lowest, cents);
            highest = std::max (highest, cents);
        }
    }

    // The drift must match the formula within 0.01 cents and still swing by more than 10 cents, so
    // a frozen drift and a wrong drift each fail one of the two checks.
    EXPECT_LT (worst, 0.01);
    EXPECT_GT (highest - lowest, 10.0);
}

INSTANTIATE_TEST_SUITE_P (Rates, VoiceLongHeldDrift, ::testing::Values (48000.0, 192000.0));

struct CutoffCase
{
    const char* name;
    float filterEnvAmount, velocitySensitivity, velocity, movement, lfoSign, expected;
};

class VoiceCutoff : public ::testing::TestWithParam<CutoffCase> {};

TEST_P (VoiceCutoff, NormalPathCutoffStaysWithin80And4200)
{
    const auto c = GetParam();
    TARNState s;
    s.filterEnvAmount = c.filterEnvAmount;
    s.velocitySensitivity = c.velocitySensitivity;
    s.movement = c.movement;
    VoiceTestRig rig (s);
    rig.noteOn (40, c.velocity);

    // Full "MOVEMENT" depth with both cutoff LFOs at their peaks after the next phase step:
    // a swing of 500 + 150 Hz in the direction of lfoSign.
    auto& v = *rig.voice;
    // Full depth at once instead of waiting for the ramp.
    v.realismRamp = 1.0f;
    // One phase step per LFO. Each phase is set one step short of its target, so the single
    // rendered sample lands on it; the second LFO takes the opposite phase so that both push the
    // cutoff the same way.
    const float step1 = 0.17f / v.sampleRate, step2 = 0.23f / v.sampleRate;
    v.cutoffLfoPhase1 = (c.lfoSign > 0 ? 0.25f : 0.75f) - step1;
    v.cutoffLfoPhase2 = (c.lfoSign > 0 ? 0.75f : 0.25f) - step2;

    // One sample is enough to update the cutoff.
    rig.render (1);
    EXPECT_NEAR (v.lowpass1.getCutoffFrequency(), c.expected, 0.5f) << c.name;
    // Both lowpass stages share the cutoff.
    EXPECT_EQ (v.lowpass2.getCutoffFrequency(), v.lowpass1.getCutoffFrequency());
}

// "above 4200" adds the +650 Hz swing to the 3820 start, giving 4470, which is held at 4200.
// "below 80" uses velocity 0 and a -650 Hz swing and is held at 80.
INSTANTIATE_TEST_SUITE_P (Cases, VoiceCutoff,
                          ::testing::Values (CutoffCase { "filter env start", 1.0f, 0.7f, 1.0f, 0.0f, 1.0f, 3820.0f },
                                             CutoffCase { "above 4200", 1.0f, 0.7f, 1.0f, 1.0f, 1.0f, 4200.0f },
                                             CutoffCase { "velocity", 0.0f, 1.0f, 0.5f, 0.0f, 1.0f, 1025.0f },
                                             CutoffCase { "below 80", 0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 80.0f }));

// Warmth of 0.01 must give the same samples as 0, while 0.02 must already change them.
TEST (VoiceRendering, WarmthAtOrBelowOnePercentIsBypassed)
{
    auto renderWith = [] (float warmth)
    {
        TARNState s;
        s.warmth = warmth;
        s.harmonics = 1.0f;
        VoiceTestRig rig (s);
        rig.noteOn (40, 1.0f);
        return rig.render (4096);
    };

    const auto dry = renderWith (0.0f);
    // The vector comparison checks every sample for exact equality.
    EXPECT_EQ (renderWith (0.01f), dry);
    EXPECT_NE (renderWith (0.02f), dry);
}

// The busy snapshot changes only normal-path knobs, yet the percussive output must match the plain
// one exactly.
TEST (VoiceRendering, PercussiveIgnoresTheNormalPathKnobs)
{
    auto renderWith = [] (const TARNState& s)
    {
        VoiceTestRig rig (s);
        rig.noteOn (40, 1.0f);
        return rig.render (8192);
    };

    TARNState plain;
    plain.percussive = true;
    auto busy = plain;
    busy.zivoBoost = 0.0f;
    busy.warmth = 1.0f;
    busy.mellow = true;
    busy.movement = 1.0f;
    busy.harmonics = 1.0f;
    busy.filterEnvAmount = 1.0f;
    busy.filterDecay = 1.5f;

    const auto reference = renderWith (plain);
    EXPECT_EQ (renderWith (busy), reference);

    // The soft clip keeps even the loudest hit within 1 / tanh(1.8).
    auto loud = extremeSnapshot (true);
    const auto hit = renderWith (loud);
    float peak = 0.0f;
    for (float sample : hit)
        peak = std::max (peak, std::abs (sample));
    EXPECT_GT (peak, 0.5f);
    // 1 / tanh(1.8) ≈ 1.056.
    EXPECT_LE (peak, 1.0f / std::tanh (1.8f) + 1e-5f);
}

struct SlewCase
{
    bool percussive;
    float limit;
};

class VoiceSlew : public ::testing::TestWithParam<SlewCase> {};

TEST_P (VoiceSlew, OutputStepIsLimited)
{
    const auto c = GetParam();
    auto s = extremeSnapshot (c.percussive);
    VoiceTestRig rig (s);
    rig.noteOn (40, 1.0f);

    // Pretend the previous sample sat at full scale: the next one may only move by the limit.
    rig.voice->lastOut = 1.0f;
    const auto x = rig.render (4096);
    // The first sample falls far enough below 1 that the step is clipped to exactly the limit, for
    // example 1 − 0.2 = 0.8 on the normal path.
    EXPECT_FLOAT_EQ (x[0], 1.0f - c.limit);

    // Starting from 1 includes that first step in the loop.
    float previous = 1.0f;
    for (float sample : x)
    {
        ASSERT_LE (std::abs (sample - previous), c.limit + 1e-6f);
        previous = sample;
    }
}

// The normal path may move 0.2 per sample and the percussive path 0.8.
INSTANTIATE_TEST_SUITE_P (Cases, VoiceSlew, ::testing::Values (SlewCase { false, 0.2f }, SlewCase { true, 0.8f }));

struct RateCase
{
    double rate;
    int knobs; // 0 percussive at maximum, 1 percussive at minimum, 2 normal at maximum
};

class VoiceSampleRates : public ::testing::TestWithParam<RateCase> {};

TEST_P (VoiceSampleRates, FiniteBoundedOutputAndCutoffsBelowNyquist)
{
    const auto c = GetParam();
    const auto s = c.knobs == 0 ? extremeSnapshot (true) : c.knobs == 1 ? minimumSnapshot (true) : extremeSnapshot (false);
    // Block of 512 samples and 2 channels at the tested rate.
    VoiceTestRig rig (s, c.rate, 512, 2);

    float peak = 0.0f;
    // Both notes go to the same rig, and each is rendered for half a second.
    for (int note : { 12, 48 })
    {
        rig.noteOn (note, 1.0f);
        for (float sample : rig.render ((int) (0.5 * c.rate)))
        {
            ASSERT_TRUE (std::isfinite (sample));
            peak = std::max (peak, std::abs (sample));
        }
    }
    // The percussive path is bounded by its soft clip; the normal path is bounded by 1.
    EXPECT_LE (peak, s.percussive ? 1.0f / std::tanh (1.8f) + 1e-5f : 1.0f);

    // At 22050 Hz Nyquist is 11025, so the 16000 and 20000 Hz percussive cutoffs must be pulled
    // below it.
    const float nyquist = 0.5f * (float) c.rate;
    EXPECT_LT (rig.voice->lowpass1.getCutoffFrequency(), nyquist);
    EXPECT_LT (rig.voice->toneFilter.getCutoffFrequency(), nyquist);
    // From 44.1 kHz up, Nyquist (22050 Hz and above) already lies above both cutoffs.
    if (s.percussive && c.rate >= 44100.0)
    {
        // From 44.1 kHz up the percussive cutoffs are used as they are.
        EXPECT_EQ (rig.voice->lowpass1.getCutoffFrequency(), 16000.0f);
        EXPECT_EQ (rig.voice->toneFilter.getCutoffFrequency(), 20000.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, VoiceSampleRates,
                          ::testing::Values (RateCase { 22050.0, 0 }, RateCase { 44100.0, 0 }, RateCase { 48000.0, 0 },
                                             RateCase { 96000.0, 0 }, RateCase { 192000.0, 0 },
                                             RateCase { 22050.0, 1 }, RateCase { 192000.0, 1 },
                                             RateCase { 22050.0, 2 }, RateCase { 48000.0, 2 }));

// The scratch buffer takes its channel count from preparation. A mono voice writes channel 0 only,
// and a stereo voice copies channel 0 to channel 1 with the same samples the mono voice makes.
TEST (VoiceRendering, MonoAndStereoScratch)
{
    TARNState s;
    s.harmonics = 0.7f;
    VoiceTestRig mono (s, 44100.0, 256, 1);
    VoiceTestRig stereo (s, 44100.0, 256, 2);
    EXPECT_EQ (mono.voice->scratch.getNumChannels(), 1);
    EXPECT_EQ (stereo.voice->scratch.getNumChannels(), 2);

    mono.noteOn (40, 1.0f);
    stereo.noteOn (40, 1.0f);
    // Cleared first, because renderNextBlock adds into the buffer.
    juce::AudioBuffer<float> fromMono (2, 256), fromStereo (2, 256);
    fromMono.clear();
    fromStereo.clear();
    mono.voice->renderNextBlock (fromMono, 0, 256);
    stereo.voice->renderNextBlock (fromStereo, 0, 256);

    EXPECT_GT (fromMono.getMagnitude (0, 0, 256), 0.0f);
    EXPECT_EQ (fromMono.getMagnitude (1, 0, 256), 0.0f); // a mono voice leaves a second channel alone
    for (int i = 0; i < 256; ++i)
    {
        ASSERT_EQ (fromStereo.getSample (0, i), fromMono.getSample (0, i));
        ASSERT_EQ (fromStereo.getSample (1, i), fromStereo.getSample (0, i));
    }
}

// The voice adds into the buffer: the 0.25 at index 150 lies at offset 50 of the rendered range
// 100 to 299, and samples before startSample stay zero.
TEST (VoiceRendering, AddsIntoTheBufferAtTheStartSample)
{
    VoiceTestRig rig;
    rig.noteOn (40, 1.0f);
    juce::AudioBuffer<float> buffer (2, 300);
    buffer.clear();
    buffer.setSample (0, 150, 0.25f);
    rig.voice->renderNextBlock (buffer, 100, 200);

    VoiceTestRig reference;
    reference.noteOn (40, 1.0f);
    const auto expected = reference.render (200);

    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (buffer.getSample (0, i), 0.0f);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ (buffer.getSample (0, 100 + i), expected[(size_t) i] + (i == 50 ? 0.25f : 0.0f));
}

// A 1000-sample call on a voice prepared for 64 (15 × 64 + 40) must keep the same 64-sample
// scratch storage and match rendering in 64-sample calls.
TEST (VoiceRendering, CallsLongerThanPreparedAreRenderedInPieces)
{
    TARNState s;
    s.harmonics = 1.0f;
    s.movement = 0.5f;
    VoiceTestRig big (s, 44100.0, 64, 2);
    VoiceTestRig small (s, 44100.0, 64, 2);
    big.noteOn (40, 1.0f);
    small.noteOn (40, 1.0f);

    // The pointer is taken before rendering so that any reallocation would show.
    const auto* storage = big.voice->scratch.getReadPointer (0);
    juce::AudioBuffer<float> buffer (2, 1000);
    buffer.clear();
    big.voice->renderNextBlock (buffer, 0, 1000);

    EXPECT_EQ (big.voice->scratch.getNumSamples(), 64);
    EXPECT_EQ (big.voice->scratch.getReadPointer (0), storage);
    const auto expected = small.render (1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (buffer.getSample (0, i), expected[(size_t) i]);
}

// The 50 ms glide is floor(0.05 · 44100) = 2205 samples. After one sample the cutoff is 20000 −
// 18600/2205 ≈ 19991.56, and it reaches 1400 exactly at the end.
TEST (VoiceRendering, ToneGlidesToItsMellowCutoffAfterPreparation)
{
    TARNState s;
    s.mellow = true;
    VoiceTestRig rig (s);
    rig.noteOn (40, 1.0f);

    const int ramp = (int) std::floor (0.05 * rig.sampleRate);
    rig.render (1);
    EXPECT_NEAR (rig.voice->toneFilter.getCutoffFrequency(), 20000.0f - 18600.0f / (float) ramp, 0.05f);
    rig.render (ramp - 1);
    EXPECT_EQ (rig.voice->toneFilter.getCutoffFrequency(), 1400.0f);

    // Switching "TONE" off opens it again over the same 50 ms.
    s.mellow = false;
    rig.voice->updateState (s);
    rig.render (ramp);
    EXPECT_EQ (rig.voice->toneFilter.getCutoffFrequency(), 20000.0f);
}
