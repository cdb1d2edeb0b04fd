// Notes played through the loaded bundle: the bass range sounds at its pitch, the rest is dropped.

#include "support/HostedPlugin.h"
#include "support/PitchMeter.h"

#include <algorithm>
#include <complex>
#include <cstdint>
#include <vector>

using namespace zivo::test;

namespace
{
juce::AudioBuffer<float> playNote (juce::AudioPluginInstance& plugin, int note, double sampleRate)
{
    constexpr int blockSize = 512;
    const int numBlocks = (int) (sampleRate * 1.5) / blockSize;
    return render (plugin, 2, blockSize, numBlocks, [note] (int block, juce::MidiBuffer& midi)
    {
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 110), 0);
    });
}
} // namespace

TEST (PluginSound, BassNotesSoundAtTheirPitchAndNotesOutsideTheRangeStaySilent)
{
    constexpr double sampleRate = 48000.0;
    struct Case { int note; bool sounds; };
    const Case cases[] = { { 11, false }, { 12, true }, { 40, true }, { 48, true }, { 49, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("note " + std::to_string (c.note));
        auto plugin = loadBundle (sampleRate, 512);
        ASSERT_NE (plugin, nullptr);
        // Without movement the voice neither drifts nor wobbles, so its pitch is the note's.
        auto* movement = findParameter (*plugin, "Movement");
        ASSERT_NE (movement, nullptr);
        movement->setValueNotifyingHost (0.0f);
        plugin->prepareToPlay (sampleRate, 512);

        const auto out = playNote (*plugin, c.note, sampleRate);
        ASSERT_TRUE (allFinite (out));
        const float peak = out.getMagnitude (0, out.getNumSamples());
        if (! c.sounds)
        {
            EXPECT_EQ (peak, 0.0f);
            continue;
        }

        ASSERT_GT (peak, 0.01f);
        EXPECT_LT (peak, 4.0f);
        const double expectedHz = 440.0 * std::pow (2.0, (c.note - 69) / 12.0);
        const int skip = (int) (sampleRate * 0.25);
        const double measured = zivotest::estimateFundamentalHz (out.getReadPointer (0) + skip,
                                                                 (size_t) (out.getNumSamples() - skip), sampleRate,
                                                                 0.75 * expectedHz, 1.5 * expectedHz);
        EXPECT_NEAR (measured, expectedHz, expectedHz * 0.005);
        plugin->releaseResources();
    }
}

TEST (PluginSound, MovementDriftKeepsItsCourseThroughMinutesOfAHeldNote)
{
    // The drift's two slow sines both complete whole cycles every 100 seconds, so a held note
    // drifts through the same course again 100 seconds later. On a mono bus the movement
    // ensemble is off, and the sub-octave carries the drift without the vibrato: its phase,
    // measured once a second, gives the drift in cents.
    constexpr double sampleRate = 192000.0;
    constexpr int blockSize = 1024;
    constexpr int seconds = 150;
    auto plugin = loadBundle (sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);
    juce::AudioProcessor::BusesLayout mono;
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (plugin->setBusesLayout (mono));
    findParameter (*plugin, "Movement")->setValueNotifyingHost (1.0f);
    plugin->prepareToPlay (sampleRate, blockSize);

    constexpr int note = 40;
    const double subHz = 0.5 * juce::MidiMessage::getMidiNoteInHertz (note);
    const auto perSecond = (std::int64_t) sampleRate;

    // One Hann-windowed phasor of the sub-octave per second of output.
    std::vector<std::complex<double>> phasors ((size_t) seconds);
    juce::AudioBuffer<float> block (1, blockSize);
    std::int64_t sample = 0;
    for (std::int64_t done = 0; done < seconds * perSecond; done += blockSize)
    {
        juce::MidiBuffer midi;
        if (done == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        plugin->processBlock (block, midi);

        for (int i = 0; i < blockSize; ++i, ++sample)
        {
            const auto second = (size_t) (sample / perSecond);
            const double inSecond = (double) (sample % perSecond) / (double) perSecond;
            const double window = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * inSecond);
            const double angle = 2.0 * juce::MathConstants<double>::pi * subHz * (double) sample / sampleRate;
            phasors[second] += window * (double) block.getSample (0, i) * std::polar (1.0, -angle);
        }
    }

    // The phase advance from one second to the next is the mean frequency in between.
    auto driftCents = [&] (int second)
    {
        const auto advance = phasors[(size_t) second + 1] * std::conj (phasors[(size_t) second]);
        const double turnsPerSecond = std::arg (advance) / (2.0 * juce::MathConstants<double>::pi);
        return 1200.0 * std::log2 ((subHz + turnsPerSecond) / subHz);
    };

    double lowest = 1.0e9, highest = -1.0e9, worst = 0.0;
    for (int second = 20; second < 49; ++second)
    {
        const double early = driftCents (second), late = driftCents (second + 100);
        lowest = std::min (lowest, late);
        highest = std::max (highest, late);
        worst = std::max (worst, std::abs (late - early));
    }
    EXPECT_GT (highest - lowest, 15.0);
    EXPECT_LT (worst, 0.5);
}
