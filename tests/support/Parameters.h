#pragma once

#include "PluginProcessor.h"

#include <stdexcept>

namespace zivo::test
{
// Sets a parameter to `value` in its own units, as a host or the editor would. An unknown
// identifier is a mistake in the caller, so it throws rather than passing unnoticed.
inline void setReal (juce::AudioProcessor& processor, const juce::String& id, float value)
{
    auto* param = dynamic_cast<TARNSynthZivoProcessor&> (processor).parameters.getParameter (id);
    if (param == nullptr)
        throw std::invalid_argument ("no parameter " + id.toStdString());
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}
} // namespace zivo::test
