#include "PluginEditor.h"

// Applies row `index` of the factory presets. Not filled in yet.
void TARNSynthZivoEditor::applyPreset (int)
{
}

// Writes a plain value to a parameter inside one change gesture; unknown IDs are ignored.
void TARNSynthZivoEditor::setNormalized (const juce::String& paramID, float value)
{
    if (auto* parameter = processorRef.parameters.getParameter (paramID))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        parameter->endChangeGesture();
    }
}
