#pragma once

#include "PluginProcessor.h"

#include <memory>

namespace zivo::test
{
// A processor built as the framework builds it for one wrapper type.
inline std::unique_ptr<TARNSynthZivoProcessor> makeProcessor (juce::AudioProcessor::WrapperType type)
{
    const auto previousHostType = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);

    auto processor = std::make_unique<TARNSynthZivoProcessor>();

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = previousHostType;
    return processor;
}
} // namespace zivo::test
