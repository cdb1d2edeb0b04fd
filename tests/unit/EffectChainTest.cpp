/*
 * Exercises each stage of the processor's effect chain on its own, namely width, saturator,
 * movement ensemble, DC blocker and master volume, and uses processBlock to check when the
 * saturator and movement stages run at all. Rig prepares a processor the way a host would and sets
 * parameters in plain units. runStage then feeds a generated signal through one stage method block
 * by block and gathers the whole output. Most tests measure RMS or peaks over the second half of
 * that output, after smoothers and filters have settled, and compare them with gains worked out
 * from the settings under test.
 */
#include <gtest/gtest.h>
#include "PluginProcessor.h"

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

// A prepared processor as a host would have it: bus layout, rate and block size set, then prepared.
struct Rig
{
    // Only a mono rig changes the bus layout; any other count keeps the default one. Rate and
    // block size are set before prepareToPlay so both routes give the processor the same values.
    explicit Rig (int channels, double rate = 44100.0, int block = 512)
        : sampleRate (rate), blockSize (block)
    {
        if (channels == 1)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.outputBuses.add (juce::AudioChannelSet::mono());
            EXPECT_TRUE (processor.setBusesLayout (layout));
        }
        processor.setRateAndBufferSizeDetails (rate, block);
        processor.prepareToPlay (rate, block);
    }

    // Takes the value in the parameter's plain range and converts it to the normalised 0..1 value
    // it is set with, notifying the host as an edit would.
    void set (const char* id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    TARNSynthZivoProcessor processor;
    double sampleRate;
    int blockSize;
};

using Stage = std::function<void (juce::AudioBuffer<float>&)>;

// Feeds input(sample index, channel) through a stage block by block; returns the whole output.
juce::AudioBuffer<float> runStage (int channels, int numSamples, int blockSize,
                                   const std::function<float (int, int)>& input, const Stage& stage)
{
    juce::AudioBuffer<float> output (channels, numSamples);
    juce::AudioBuffer<float> block (channels, blockSize);
    for (int start = 0; start < numSamples; start += blockSize)
    {
        // The last block is shorter when the length is not a multiple of the block size: 44100
        // samples in 512-sample blocks are 86 full blocks and one of 68.
        const int n = std::min (blockSize, numSamples - start);
        // Shrinks the block in place; avoidReallocating is true, so its memory is kept.
        block.setSize (channels, n, false, false, true);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                block.setSample (ch, i, input (start + i, ch));
        // The stage works on the block in place, and each processed block is copied into the
        // output at its own starting offset.
        stage (block);
        for (int ch = 0; ch < channels; ++ch)
            output.copyFrom (ch, start, block, ch, 0, n);
    }
    return output;
}

// Root mean square over samples[from, to), summed in double.
double rms (const float* samples, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) samples[i] * samples[i];
    return std::sqrt (sum / (to - from));
}

float sine (double hz, double rate, int i) { return (float) std::sin (2.0 * pi * hz * i / rate); }

// Side gain of the upper band at width 0.5: half the side blended with its twice all-passed copy
// (first-order sections turning 90 degrees at 800 Hz and 2200 Hz), so it depends on their phase.
double halfWidthSideGain (double hz, double rate)
{
    // z^-1 on the unit circle at the test frequency.
    const std::complex<double> zInv = std::polar (1.0, -2.0 * pi * hz / rate);
    std::complex<double> allpassed = 1.0;
    for (double corner : { 800.0, 2200.0 })
    {
        // Each first-order all-pass has coefficient c = (t − 1) / (t + 1) with t = tan(π fc / fs),
        // and its response (c + z^-1) / (1 + c z^-1) is multiplied into the chain.
        const double t = std::tan (pi * corner / rate);
        const double c = (t - 1.0) / (t + 1.0);
        allpassed *= (c + zInv) / (1.0 + c * zInv);
    }
    // Blends 0.75 of the side with 0.25 of the all-passed copy and scales by 1.5: fully in phase
    // the gain would be 1.5, fully opposed 0.75, so the result lies between.
    const double q = 0.25;
    return std::abs ((1.0 - q) + q * allpassed) * (1.0 + 2.0 * q);
}
} // namespace

//==============================================================================
// Width

struct WidthCase
{
    double hz;
    float width;
    bool side; // drive the side (L = -R) rather than the mid (L = R)
    double expectedGain;
    double tolerance;
};

class EffectChainWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P (EffectChainWidth, ShapesMidAndSideOfEachBand)
{
    const auto c = GetParam();
    Rig rig (2);
    rig.set ("WIDTH", c.width);

    const int total = 44100;
    const auto out = runStage (2, total, rig.blockSize,
                               [&] (int i, int ch) { return 0.5f * sine (c.hz, rig.sampleRate, i) * (c.side && ch == 1 ? -1.0f : 1.0f); },
                               [&] (juce::AudioBuffer<float>& b) { rig.processor.processWidth (b); });

    std::vector<float> measured ((size_t) total);
    for (int i = 0; i < total; ++i)
    {
        const float l = out.getSample (0, i), r = out.getSample (1, i);
        // Side is (L − R) / 2 and mid is (L + R) / 2, each equal to the input sine when the stage
        // leaves the signal alone.
        measured[(size_t) i] = c.side ? (l - r) * 0.5f : (l + r) * 0.5f;
    }
    // RMS over the second half, after the width smoother and the band split settle, divided by the
    // RMS of a 0.5 sine, 0.5 / √2.
    const double gain = rms (measured.data(), total / 2, total) / (0.5 / std::sqrt (2.0));
    EXPECT_NEAR (gain, c.expectedGain, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P (Bands, EffectChainWidth, ::testing::Values (
    WidthCase { 20.0, 0.0f, true, 1.0, 0.03 },    // below 80 Hz the stereo difference stays at width 0
    WidthCase { 80.0, 0.0f, false, 1.0, 0.005 },  // the two bands add up again: no dip at the split
    WidthCase { 110.0, 0.0f, false, 1.0, 0.005 },
    WidthCase { 2000.0, 0.0f, true, 0.0, 0.01 },  // above 80 Hz width 0 is mono
    WidthCase { 2000.0, 0.0f, false, 1.0, 0.01 },
    WidthCase { 2000.0, 0.01f, true, 1.0, 0.01 }, // the first step above 0 already keeps the side
    WidthCase { 2000.0, 1.0f, true, 3.0, 0.03 },  // full width: side tripled
    WidthCase { 2000.0, 1.0f, false, 0.6, 0.01 },  // and mid lowered to 0.6
    WidthCase { 2000.0, 0.5f, true, halfWidthSideGain (2000.0, 44100.0), 0.02 },
    WidthCase { 5000.0, 0.5f, true, halfWidthSideGain (5000.0, 44100.0), 0.02 }));

TEST (EffectChainWidthRamp, RampsOverTwentyMillisecondsOnStereoOnly)
{
    for (int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        Rig rig (channels);
        rig.set ("WIDTH", 1.0f);
        juce::AudioBuffer<float> block (channels, 441);
        block.clear();

        // At 44.1 kHz the 20 ms ramp takes 882 samples, so one block of 441 reaches halfway on
        // stereo; on one channel the target is set but the value never advances, so it stays at 0
        // and still reports smoothing.
        rig.processor.processWidth (block);
        EXPECT_EQ (rig.processor.widthSmoother.getTargetValue(), 1.0f);
        EXPECT_NEAR (rig.processor.widthSmoother.getCurrentValue(), channels == 2 ? 0.5f : 0.0f, 1.0e-5f);

        // The same value again continues the ramp rather than restarting it: 882 samples in all.
        rig.processor.processWidth (block);
        EXPECT_NEAR (rig.processor.widthSmoother.getCurrentValue(), channels == 2 ? 1.0f : 0.0f, 1.0e-5f);
        EXPECT_EQ (rig.processor.widthSmoother.isSmoothing(), channels == 1);
    }
}

//==============================================================================
// Saturator

struct SaturatorGainCase
{
    float input, saturation, output;
    double expectedGain;
};

class EffectChainSaturatorGain : public ::testing::TestWithParam<SaturatorGainCase> {};

TEST_P (EffectChainSaturatorGain, QuietSignalGainAtFullMix)
{
    const auto c = GetParam();
    for (int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        Rig rig (channels);
        rig.set ("SAT_INPUT", c.input);
        rig.set ("SATURATION", c.saturation);
        rig.set ("SAT_OUTPUT", c.output);

        const int total = 22050;
        // A 1e-4 sine keeps tanh almost linear, so only the gains around it show: the neutral case
        // expects 0.12 / tanh(0.12) ≈ 1.0048, and +12 dB of input multiplies that by 10^0.6 ≈
        // 3.98.
        const float amplitude = 1.0e-4f;
        const auto out = runStage (channels, total, rig.blockSize,
                                   [&] (int i, int) { return amplitude * sine (200.0, rig.sampleRate, i); },
                                   [&] (juce::AudioBuffer<float>& b) { rig.processor.processSaturator (b, 1.0f); });

        for (int ch = 0; ch < channels; ++ch)
        {
            const double gain = rms (out.getReadPointer (ch), total / 2, total) / (amplitude / std::sqrt (2.0));
            // The tolerance is 0.05 % of the expected gain.
            EXPECT_NEAR (gain, c.expectedGain, c.expectedGain * 5.0e-4);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Settings, EffectChainSaturatorGain, ::testing::Values (
    SaturatorGainCase { 0.5f, 0.0f, 0.5f, 0.12 / std::tanh (0.12) },                  // neutral: about 1.005
    SaturatorGainCase { 1.0f, 0.0f, 0.5f, std::pow (10.0, 0.6) * 0.12 / std::tanh (0.12) },  // +12 dB in
    SaturatorGainCase { 0.5f, 0.0f, 0.0f, std::pow (10.0, -0.6) * 0.12 / std::tanh (0.12) }, // -12 dB out
    SaturatorGainCase { 0.5f, 1.0f, 0.5f, 8.0 * 0.96 / std::tanh (0.96) }));           // drive 8

TEST (EffectChainSaturator, LoudSignalIsBoundedByTheOutputGain)
{
    Rig rig (2);
    rig.set ("SATURATION", 1.0f);
    const int total = 8192;
    const auto out = runStage (2, total, rig.blockSize,
                               [&] (int i, int) { return sine (100.0, rig.sampleRate, i); },
                               [&] (juce::AudioBuffer<float>& b) { rig.processor.processSaturator (b, 1.0f); });
    // A full-scale 100 Hz sine at full saturation pushes tanh into its flat region, so the peak
    // sits near 0.96 / tanh(0.96) ≈ 1.29, and 0.95 to 1.1 times that is accepted.
    const float ceiling = 0.96f / std::tanh (0.96f);
    const auto peak = out.getMagnitude (0, total / 2, total / 2);
    EXPECT_GT (peak, 0.95f * ceiling);
    EXPECT_LT (peak, 1.1f * ceiling);
}

TEST (EffectChainSaturator, DryPathIsDelayedByTheReportedLatency)
{
    // out = dry * (1 - mix) + wet * mix, so twice the half-mix output less the wet-only output is the dry path.
    Rig half (2), wetOnly (2);
    // Both rigs are prepared alike and report the same latency; it must be positive, or the delay
    // check would show nothing.
    const int latency = half.processor.getLatencySamples();
    ASSERT_GT (latency, 0);

    const int impulseAt = 700; // inside the second block, so the delay carries across blocks
    // Channel 1's impulse comes one sample after channel 0's, so swapped channels would show at
    // the wrong sample.
    auto impulse = [&] (int i, int ch) { return i == impulseAt + ch ? 0.25f : 0.0f; };
    const auto mixed = runStage (2, 2048, half.blockSize, impulse, [&] (auto& b) { half.processor.processSaturator (b, 0.5f); });
    const auto wet = runStage (2, 2048, wetOnly.blockSize, impulse, [&] (auto& b) { wetOnly.processor.processSaturator (b, 1.0f); });

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 2048; ++i)
        {
            const float dry = 2.0f * mixed.getSample (ch, i) - wet.getSample (ch, i);
            // With reported latency L, the recovered dry path must hold 0.25 exactly at 700 + ch +
            // L and zero everywhere else, within 1e-6.
            EXPECT_NEAR (dry, i == impulseAt + ch + latency ? 0.25f : 0.0f, 1.0e-6f) << "channel " << ch << " sample " << i;
        }
}

TEST (EffectChainSaturator, LatencyIsTheOversamplersRoundedWhateverTheMix)
{
    for (float mix : { 0.0f, 0.5f, 1.0f })
    {
        SCOPED_TRACE (mix);
        TARNSynthZivoProcessor processor;
        auto* parameter = processor.parameters.getParameter ("SAT_MIX");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (mix));
        processor.setRateAndBufferSizeDetails (48000.0, 256);
        // Prepared at 48 kHz with 256-sample blocks after SAT_MIX is set, so the latency is also
        // checked at mix 0, where no wet signal is heard.
        processor.prepareToPlay (48000.0, 256);
        ASSERT_NE (processor.oversampler, nullptr);
        // The reported latency is the oversampler's fractional latency rounded to the nearest
        // sample.
        EXPECT_EQ (processor.getLatencySamples(), (int) std::lround (processor.oversampler->getLatencyInSamples()));
    }
}

struct ThresholdCase
{
    const char* parameter;
    float value;
    int channels;
    bool expectRuns;
};

std::ostream& operator<< (std::ostream& os, const ThresholdCase& c)
{
    return os << c.parameter << " " << c.value << " on " << c.channels << " channel(s)";
}

class EffectChainThreshold : public ::testing::TestWithParam<ThresholdCase> {};

// The movement ensemble and the saturator keep state that changes only while they run.
TEST_P (EffectChainThreshold, StageRunsOnlyAboveItsThreshold)
{
    const auto c = GetParam();
    Rig rig (c.channels, 44100.0, 256);
    // Both stages are turned off first and only the tested parameter is then set, so any run comes
    // from that stage alone.
    rig.set ("MOVEMENT", 0.0f);
    rig.set ("SAT_MIX", 0.0f);
    rig.set (c.parameter, c.value);

    auto& p = rig.processor;
    // Fills the dry buffer with 1 so that a changed first sample afterwards counts as a saturator
    // run.
    for (int ch = 0; ch < p.dryBuffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::fill (p.dryBuffer.getWritePointer (ch), 1.0f, p.dryBuffer.getNumSamples());
    const float phaseBefore = p.movementPhase[0];

    juce::AudioBuffer<float> buffer (c.channels, 256);
    juce::MidiBuffer midi;
    // Four 256-sample blocks go through processBlock with an empty MIDI buffer.
    for (int b = 0; b < 4; ++b)
        p.processBlock (buffer, midi);

    // The movement stage counts as having run if its first phase moved or its write index left 0.
    const bool movementRan = ! juce::exactlyEqual (p.movementPhase[0], phaseBefore) || p.movementWriteIndex != 0;
    const bool saturatorRan = ! juce::exactlyEqual (p.dryBuffer.getSample (0, 0), 1.0f);
    EXPECT_EQ (std::string (c.parameter) == "MOVEMENT" ? movementRan : saturatorRan, c.expectRuns);
    // In every case the other stage must stay idle.
    EXPECT_EQ (std::string (c.parameter) == "MOVEMENT" ? saturatorRan : movementRan, false);
}

// Both stages stay idle at 0 and run at 0.01; movement stays idle on one channel even at 1, while
// the saturator runs on one channel.
INSTANTIATE_TEST_SUITE_P (Thresholds, EffectChainThreshold, ::testing::Values (
    ThresholdCase { "MOVEMENT", 0.0f, 2, false },
    ThresholdCase { "MOVEMENT", 0.01f, 2, true },
    ThresholdCase { "MOVEMENT", 1.0f, 1, false },
    ThresholdCase { "SAT_MIX", 0.0f, 2, false },
    ThresholdCase { "SAT_MIX", 0.01f, 2, true },
    ThresholdCase { "SAT_MIX", 0.01f, 1, true }));

//==============================================================================
// Movement ensemble

struct MovementCase
{
    float movement;
    int side;
    double minDelayMs, maxDelayMs;
};

class EffectChainMovement : public ::testing::TestWithParam<MovementCase> {};

// An impulse on one side comes back once on that side only, after that side's modulated delay.
TEST_P (EffectChainMovement, EchoesEachSideAfterItsOwnDelay)
{
    const auto c = GetParam();
    Rig rig (2);
    const int total = 8192, impulseAt = 3000;
    const auto out = runStage (2, total, rig.blockSize,
                               [&] (int i, int ch) { return i == impulseAt && ch == c.side ? 1.0f : 0.0f; },
                               [&] (juce::AudioBuffer<float>& b) { rig.processor.processMovement (b, c.movement); });

    // The wet share is 0.35 · m²: m = 1 gives 0.35, so echo / direct is 0.35 / 0.65 ≈ 0.538, and m
    // = 0.5 gives 0.0875, so about 0.096.
    const float wet = 0.35f * c.movement * c.movement;
    // The window covers the side's delay range in samples: for side 0 at 44.1 kHz, 5 ms gives 3000
    // + 220 = 3220 and 11 ms gives 3000 + ceil(485.1) + 1 = 3487, one sample of slack at the end.
    const int earliest = impulseAt + (int) std::floor (c.minDelayMs * 0.001 * rig.sampleRate);
    const int latest = impulseAt + (int) std::ceil (c.maxDelayMs * 0.001 * rig.sampleRate) + 1;

    double echo = 0.0;
    for (int i = 0; i < total; ++i)
    {
        // The other channel must stay exactly silent, so nothing from one side reaches the other.
        EXPECT_EQ (out.getSample (1 - c.side, i), 0.0f) << i;
        const float v = out.getSample (c.side, i);
        if (i == impulseAt)
            continue;
        // Outside the window every sample must be exactly zero; inside it all samples are summed,
        // as a fractional delay can spread the echo over neighbouring samples.
        if (i < earliest || i > latest)
            EXPECT_EQ (v, 0.0f) << i;
        else
            echo += v;
    }
    // Level wobble and dip change little over a few milliseconds, so echo / direct is wet / dry.
    EXPECT_NEAR (echo / out.getSample (c.side, impulseAt), wet / (1.0f - wet), 0.01);
}

INSTANTIATE_TEST_SUITE_P (Sides, EffectChainMovement, ::testing::Values (
    MovementCase { 1.0f, 0, 5.0, 11.0 },
    MovementCase { 1.0f, 1, 7.5, 15.5 },
    MovementCase { 0.5f, 0, 5.0, 11.0 }));

TEST (EffectChainMovement, LevelWobblesTenPercentAndDipsOneSideFifteen)
{
    Rig rig (2);
    const int total = (int) (8.0 * rig.sampleRate); // longer than the slowest modulation cycle
    const auto out = runStage (2, total, rig.blockSize, [] (int, int) { return 1.0f; },
                               [&] (juce::AudioBuffer<float>& b) { rig.processor.processMovement (b, 1.0f); });

    const int settled = 1024; // once the rings hold the constant input
    bool bothDipped = false;
    for (int ch = 0; ch < 2; ++ch)
    {
        auto range = juce::FloatVectorOperations::findMinAndMax (out.getReadPointer (ch, settled), total - settled);
        // A peak near 1.1 is the +10 % wobble; the floor 0.9 × 0.85 = 0.765 is the lowest wobble
        // deepened by the 15 % dip, and a minimum below 0.9 shows each side does dip.
        EXPECT_NEAR (range.getEnd(), 1.1f, 0.005f);
        EXPECT_GE (range.getStart(), 0.9f * 0.85f - 1.0e-4f);
        EXPECT_LT (range.getStart(), 0.9f);
    }
    // Looks for any sample where both sides are dipped at once.
    for (int i = settled; i < total; ++i)
    {
        // Without a dip each side stays within the ±10 % wobble, so below 0.9 means dipped.
        if (out.getSample (0, i) < 0.899f && out.getSample (1, i) < 0.899f)
            bothDipped = true;
    }
    EXPECT_FALSE (bothDipped);
}

//==============================================================================
// DC blocker and master volume

struct DcCase
{
    double hz;
    double expectedGain; // of the one-pole blocker, whose corner lies near 14 Hz at 44.1 kHz
};

class EffectChainDcBlocker : public ::testing::TestWithParam<DcCase> {};

TEST_P (EffectChainDcBlocker, RemovesAnOffsetAndPassesTheSignal)
{
    const auto c = GetParam();
    for (int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        Rig rig (channels);
        const int total = 88200;
        // A 0.5 offset under a 0.25 sine, run for two seconds, with the second half measured after
        // the blocker settles.
        const auto out = runStage (channels, total, rig.blockSize,
                                   [&] (int i, int) { return 0.5f + 0.25f * sine (c.hz, rig.sampleRate, i); },
                                   [&] (juce::AudioBuffer<float>& b) { rig.processor.processDcBlocker (b); });
        for (int ch = 0; ch < channels; ++ch)
        {
            double mean = 0.0;
            for (int i = total / 2; i < total; ++i)
                mean += out.getSample (ch, i);
            EXPECT_NEAR (mean / (total / 2), 0.0, 1.0e-4);
            EXPECT_NEAR (rms (out.getReadPointer (ch), total / 2, total) / (0.25 / std::sqrt (2.0)), c.expectedGain, 0.005);
        }
    }
}

// A one-pole high-pass with a 14 Hz corner passes 20 Hz at 20 / √(20² + 14²) ≈ 0.819 and 1 kHz at
// almost 1.
INSTANTIATE_TEST_SUITE_P (Frequencies, EffectChainDcBlocker, ::testing::Values (
    DcCase { 1000.0, 1.0 },
    DcCase { 20.0, 0.819 }));

struct VolumeCase
{
    double sampleRate;
    float volume;
};

class EffectChainMasterVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P (EffectChainMasterVolume, RampsFromTheConstructedValue)
{
    const auto c = GetParam();
    for (int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        Rig rig (channels, c.sampleRate, 512);
        rig.set ("MASTER_VOLUME", c.volume);
        // The gain ramps from the constructed 0.85 over floor(0.02 × rate) samples, which is 882
        // at 44.1 kHz, 960 at 48 kHz and 1920 at 96 kHz, followed by 600 samples at the target.
        const int steps = (int) std::floor (c.sampleRate * 0.02);
        const int total = steps + 600;
        const auto out = runStage (channels, total, rig.blockSize, [] (int, int) { return 1.0f; },
                                   [&] (juce::AudioBuffer<float>& b) { rig.processor.processMasterVolume (b); });
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < total; ++i)
            {
                // Linear steps reach the target on the last ramp sample: for 0.25 at 44.1 kHz,
                // sample 0 is 0.85 − 0.6 / 882 ≈ 0.8493 and sample 881 is 0.25.
                const float expected = i < steps ? 0.85f + (c.volume - 0.85f) * (float) (i + 1) / (float) steps : c.volume;
                // ASSERT_NEAR ends the test at the first wrong sample.
                ASSERT_NEAR (out.getSample (ch, i), expected, 1.0e-4f) << "sample " << i;
            }
        // After the ramp silence is exact.
        if (juce::exactlyEqual (c.volume, 0.0f))
        {
            // Once the ramp to volume 0 is over, every later sample is exactly zero.
            EXPECT_EQ (out.getMagnitude (steps, total - steps), 0.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, EffectChainMasterVolume, ::testing::Values (
    VolumeCase { 44100.0, 0.25f },
    VolumeCase { 48000.0, 1.0f },
    VolumeCase { 96000.0, 0.0f }));
