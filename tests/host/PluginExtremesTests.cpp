// Settings at the edges of every range, at common host rates and block sizes: the output stays
// finite and bounded, as a DAW session with automation at its limits would see it.

#include "support/HostedPlugin.h"

using namespace zivo::test;

namespace
{
using Setting = std::vector<std::pair<const char*, float>>; // parameter name, normalised value

const Setting kEverythingUp {
    { "Harmonics", 1 }, { "Warmth", 1 }, { "Zivo Booster", 1 }, { "Movement", 1 }, { "Width", 1 },
    { "Velocity Sensitivity", 1 }, { "Arp Enabled", 1 }, { "Arp BPM Override", 1 }, { "Arp Rate", 1 },
    { "Master Volume", 1 }, { "Saturation Input", 1 }, { "Saturation", 1 }, { "Saturation Output", 1 },
    { "Saturation Mix", 1 }, { "BBD Chorus", 1 }, { "Filter Resonance", 1 }, { "Filter Envelope", 1 },
    { "Amp Attack", 0 }, { "Amp Decay", 1 }, { "Amp Sustain", 1 }, { "Amp Release", 1 },
};

Setting with (Setting base, std::initializer_list<std::pair<const char*, float>> extra)
{
    base.insert (base.end(), extra);
    return base;
}

float renderPeak (const Setting& setting, double sampleRate, int blockSize, bool& finite)
{
    auto plugin = loadBundle (sampleRate, blockSize);
    if (plugin == nullptr)
        return -1.0f;
    for (const auto& [name, value] : setting)
    {
        auto* p = findParameter (*plugin, name);
        EXPECT_NE (p, nullptr) << name;
        if (p != nullptr)
            p->setValueNotifyingHost (value);
    }
    plugin->prepareToPlay (sampleRate, blockSize);

    // Held chords, a run of short notes and a release, over about 1.2 seconds.
    const int numBlocks = juce::jmax (1, (int) (sampleRate * 1.2) / blockSize);
    const auto out = render (*plugin, 2, blockSize, numBlocks, [blockSize, sampleRate] (int block, juce::MidiBuffer& midi)
    {
        const auto t = (double) block * blockSize / sampleRate;
        const auto tNext = (double) (block + 1) * blockSize / sampleRate;
        auto at = [&] (double seconds) { return seconds >= t && seconds < tNext; };
        auto pos = [&] (double seconds) { return juce::jlimit (0, blockSize - 1, (int) ((seconds - t) * sampleRate)); };
        for (const auto& [seconds, note, on] : { std::tuple { 0.0, 28, true }, { 0.0, 40, true }, { 0.05, 47, true },
                                                  { 0.4, 40, false }, { 0.5, 12, true }, { 0.6, 48, true },
                                                  { 0.8, 28, false }, { 0.8, 47, false }, { 0.9, 12, false },
                                                  { 0.95, 48, false } })
            if (at (seconds))
                midi.addEvent (on ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 127)
                                  : juce::MidiMessage::noteOff (1, note), pos (seconds));
    });
    finite = allFinite (out);
    return out.getMagnitude (0, out.getNumSamples());
}
} // namespace

TEST (PluginExtremes, EverySettingAtItsLimitsRendersFiniteBoundedAudio)
{
    const std::pair<const char*, Setting> settings[] = {
        { "everything up", kEverythingUp },
        { "everything up, percussive, mellow", with (kEverythingUp, { { "Mode (Percuss)", 1 }, { "Tone (Mellow)", 1 } }) },
        { "everything up, no arpeggio, fast decay off", with (kEverythingUp, { { "Arp Enabled", 0 }, { "Decay (Fast)", 0 } }) },
    };

    for (const auto& [label, setting] : settings)
        for (double rate : { 44100.0, 48000.0, 96000.0 })
            for (int block : { 32, 512, 4096 })
            {
                SCOPED_TRACE (juce::String (label) + " at " + juce::String (rate) + " Hz, blocks of " + juce::String (block));
                bool finite = false;
                const float peak = renderPeak (setting, rate, block, finite);
                EXPECT_TRUE (finite);
                EXPECT_GT (peak, 0.001f);
                // +12 dB of saturator output and full width reach past full scale by design (the
                // host's fader is the limit); what must not happen is a runaway.
                EXPECT_LT (peak, 64.0f);
            }
}
