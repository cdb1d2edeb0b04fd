#pragma once

// Loads the built VST3 bundle through JUCE's own VST3 hosting, as a DAW would.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>

namespace zivo::test
{
inline juce::File bundleFile() { return juce::File (ZIVO_VST3_BUNDLE); }

inline std::unique_ptr<juce::PluginDescription> describeBundle()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundleFile().getFullPathName());
    if (found.size() != 1)
        return {};
    return std::make_unique<juce::PluginDescription> (*found[0]);
}

inline std::unique_ptr<juce::AudioPluginInstance> loadBundle (double sampleRate = 48000.0, int blockSize = 512)
{
    auto description = describeBundle();
    if (description == nullptr)
        return {};
    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

// Hosts address VST3 parameters by a hashed number, so tests find them by their names.
inline juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* p : instance.getParameters())
        if (p->getName (100) == name)
            return p;
    return nullptr;
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}

// Renders `numBlocks` blocks of `blockSize` into one long buffer; `midiAt` adds events per block.
template <typename MidiFn>
juce::AudioBuffer<float> render (juce::AudioProcessor& processor, int numChannels, int blockSize, int numBlocks,
                                 MidiFn&& midiAt)
{
    juce::AudioBuffer<float> out (numChannels, blockSize * numBlocks);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    for (int b = 0; b < numBlocks; ++b)
    {
        juce::MidiBuffer midi;
        midiAt (b, midi);
        block.clear();
        processor.processBlock (block, midi);
        for (int ch = 0; ch < numChannels; ++ch)
            out.copyFrom (ch, b * blockSize, block, ch, 0, blockSize);
    }
    return out;
}
} // namespace zivo::test
