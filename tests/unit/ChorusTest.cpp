#include <gtest/gtest.h>
#include "JunoChorus.h"
#include "PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;

std::vector<float> noise (int length, int seed)
{
    juce::Random random (seed);
    std::vector<float> v ((size_t) length);
    for (auto& x : v)
        x = random.nextFloat() * 2.0f - 1.0f;
    return v;
}

std::unique_ptr<JunoChorus> makeChorus (int mode)
{
    auto chorus = std::make_unique<JunoChorus>();
    chorus->mode = mode;
    chorus->prepare (kRate);
    return chorus;
}

// Runs a whole signal through in blocks of 512 and returns (left, right).
std::pair<std::vector<float>, std::vector<float>> runChorus (JunoChorus& chorus, std::vector<float> left,
                                                             std::vector<float> right)
{
    for (size_t start = 0; start < left.size(); start += 512)
    {
        const int n = (int) std::min<size_t> (512, left.size() - start);
        chorus.process (left.data() + start, right.data() + start, n);
    }
    return { left, right };
}

float maxDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    float worst = 0.0f;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max (worst, std::abs (a[i] - b[i]));
    return worst;
}
} // namespace

TEST (Chorus, ModeOffPassesTheSignalBitForBitAndMovesNoState)
{
    auto chorus = makeChorus (0);
    const auto inL = noise (2048, 1);
    const auto inR = noise (2048, 2);
    const auto [outL, outR] = runChorus (*chorus, inL, inR);

    EXPECT_EQ (std::memcmp (outL.data(), inL.data(), inL.size() * sizeof (float)), 0);
    EXPECT_EQ (std::memcmp (outR.data(), inR.data(), inR.size() * sizeof (float)), 0);
    EXPECT_EQ (chorus->writeIndex, 0);
    EXPECT_EQ (chorus->lfoPhase1, 0.0f);
}

TEST (Chorus, ConstantInputSettlesToItselfAndAnImpulseShowsHalfAtOnce)
{
    for (const int mode : { 1, 2, 3 })
    {
        SCOPED_TRACE (mode);
        {
            auto chorus = makeChorus (mode);
            const auto [outL, outR] = runChorus (*chorus, std::vector<float> (9600, 0.6f),
                                                 std::vector<float> (9600, -0.3f));
            EXPECT_NEAR (outL.back(), 0.6f, 1.0e-5f);
            EXPECT_NEAR (outR.back(), -0.3f, 1.0e-5f);
        }
        {
            auto chorus = makeChorus (mode);
            std::vector<float> impulse (512, 0.0f);
            impulse[0] = 1.0f;
            const auto [outL, outR] = runChorus (*chorus, impulse, impulse);
            EXPECT_EQ (outL[0], 0.5f);
            EXPECT_EQ (outR[0], 0.5f);
            EXPECT_EQ (outL[1], 0.0f); // the wet copies come only after the shortest delay
        }
    }
}

// With the low-passes opened (pole 0) and a ramp x[n] = n in the rings, each output sample
// is n - delay / 2, so the delay read at every sample can be recovered from the output.
TEST (Chorus, DelaysSweepTheirRangesAt48kHzInOppositeDirections)
{
    struct Case
    {
        int mode;
        float first, lowest, highest, centre;
    };
    const Case cases[] {
        { 1, 43.2f, 43.2f, 120.0f, 81.6f }, // chorus I: 0.9 ... 2.5 ms, LFO starting at its low end
        { 2, 72.0f, 24.0f, 120.0f, 72.0f }, // chorus II: 0.5 ... 2.5 ms, a quarter cycle ahead
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        auto chorus = makeChorus (c.mode);
        chorus->lpCoeff = 0.0f;
        for (int m = -JunoChorus::kRingSize + 1; m < 0; ++m)
            chorus->bufferL[m & (JunoChorus::kRingSize - 1)] = chorus->bufferR[m & (JunoChorus::kRingSize - 1)] = (float) m;

        const int length = 48000; // covers the lowest and highest point of both LFOs
        std::vector<float> ramp ((size_t) length);
        for (int i = 0; i < length; ++i)
            ramp[(size_t) i] = (float) i;
        const auto [outL, outR] = runChorus (*chorus, ramp, ramp);

        float lowest = 1.0e9f, highest = -1.0e9f, worstCentre = 0.0f;
        for (int i = 0; i < length; ++i)
        {
            const float dL = 2.0f * (ramp[(size_t) i] - outL[(size_t) i]);
            const float dR = 2.0f * (ramp[(size_t) i] - outR[(size_t) i]);
            if (i == 0)
            {
                EXPECT_NEAR (dL, c.first, 0.01f);
                EXPECT_NEAR (dR, 2.0f * c.centre - c.first, 0.01f);
            }
            lowest = std::min ({ lowest, dL, dR });
            highest = std::max ({ highest, dL, dR });
            worstCentre = std::max (worstCentre, std::abs (0.5f * (dL + dR) - c.centre));
        }
        EXPECT_NEAR (lowest, c.lowest, 0.05f);
        EXPECT_NEAR (highest, c.highest, 0.05f);
        EXPECT_LT (worstCentre, 0.03f); // left and right always mirror each other about the centre
    }
}

// The low-passes are linear and each LFO moves the same in mode 3 as alone, so I+II at half
// level each is exactly the average of chorus I and chorus II.
TEST (Chorus, BothChorusesTogetherPlayAtHalfLevel)
{
    const auto inL = noise (9600, 3);
    const auto inR = noise (9600, 4);

    auto one = makeChorus (1);
    auto two = makeChorus (2);
    auto both = makeChorus (3);
    const auto [l1, r1] = runChorus (*one, inL, inR);
    const auto [l2, r2] = runChorus (*two, inL, inR);
    const auto [l3, r3] = runChorus (*both, inL, inR);

    std::vector<float> averageL (inL.size()), averageR (inR.size());
    for (size_t i = 0; i < inL.size(); ++i)
    {
        averageL[i] = 0.5f * (l1[i] + l2[i]);
        averageR[i] = 0.5f * (r1[i] + r2[i]);
    }

    EXPECT_LT (maxDifference (l3, averageL), 1.0e-5f);
    EXPECT_LT (maxDifference (r3, averageR), 1.0e-5f);
    EXPECT_GT (maxDifference (l1, l2), 0.01f); // the two choruses really differ
}

TEST (Chorus, PreparationClearsTheHistoryAndKeepsTheMode)
{
    auto used = makeChorus (3);
    runChorus (*used, noise (5000, 5), noise (5000, 6));
    used->prepare (kRate);
    EXPECT_EQ (used->mode, 3);

    auto fresh = makeChorus (3);
    const auto inL = noise (4096, 7);
    const auto inR = noise (4096, 8);
    const auto [usedL, usedR] = runChorus (*used, inL, inR);
    const auto [freshL, freshR] = runChorus (*fresh, inL, inR);
    EXPECT_EQ (usedL, freshL);
    EXPECT_EQ (usedR, freshR);
}

namespace
{
// Stands in for the voice: plays a fixed signal into every channel, note or not.
class SignalVoice : public juce::SynthesiserVoice
{
public:
    explicit SignalVoice (std::vector<float> s) : signal (std::move (s)) {}

    bool canPlaySound (juce::SynthesiserSound*) override { return false; }
    void startNote (int, float, juce::SynthesiserSound*, int) override {}
    void stopNote (float, bool) override {}
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>& out, int start, int num) override
    {
        for (int i = start; i < start + num; ++i, ++position)
        {
            const float v = position < signal.size() ? signal[position] : 0.0f;
            for (int ch = 0; ch < out.getNumChannels(); ++ch)
                out.addSample (ch, i, v);
        }
    }
    using juce::SynthesiserVoice::renderNextBlock;

private:
    std::vector<float> signal;
    size_t position = 0;
};

std::vector<float> renderMono (const std::vector<float>& voiceSignal, int chorusMode)
{
    TARNSynthZivoProcessor processor;
    juce::AudioProcessor::BusesLayout mono;
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    EXPECT_TRUE (processor.setBusesLayout (mono));

    processor.synth.clearVoices();
    processor.synth.addVoice (new SignalVoice (voiceSignal));
    auto* param = processor.parameters.getParameter ("JUNO_CHORUS");
    param->setValueNotifyingHost (param->convertTo0to1 ((float) chorusMode));
    processor.prepareToPlay (kRate, 512);

    std::vector<float> out;
    juce::AudioBuffer<float> buffer (1, 512);
    for (size_t start = 0; start < voiceSignal.size(); start += 512)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
    }
    return out;
}
} // namespace

// A mono bus runs the chorus on two copies and keeps their average: the same processor with
// the chorus off, fed that average by its voice, must give the very same output.
TEST (Chorus, MonoBusThroughTheProcessorAveragesTheTwoChorusOutputs)
{
    auto signal = noise (512 * 8, 9);
    for (auto& x : signal)
        x *= 0.5f;

    auto reference = makeChorus (2);
    const auto [left, right] = runChorus (*reference, signal, signal);
    std::vector<float> average (signal.size());
    for (size_t i = 0; i < signal.size(); ++i)
        average[i] = (left[i] + right[i]) * 0.5f;
    ASSERT_GT (maxDifference (average, signal), 0.05f);

    const auto withChorus = renderMono (signal, 2);
    const auto fedAverage = renderMono (average, 0);
    ASSERT_EQ (withChorus.size(), fedAverage.size());
    EXPECT_LT (maxDifference (withChorus, fedAverage), 1.0e-6f);
    EXPECT_GT (maxDifference (withChorus, renderMono (signal, 0)), 0.01f);
}
