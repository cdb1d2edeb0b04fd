// Notes played through the loaded bundle: the bass range sounds at its pitch, the rest is dropped.

#include "support/HostedPlugin.h"
#include "support/PitchMeter.h"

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
