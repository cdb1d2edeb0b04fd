#include "PluginEditor.h"

#include "FactoryPresets.h"

// Applies row `index` of the factory presets: 21 parameters, each in its own gesture, then the
// preset display. The arpeggiator and the master volume are not part of a factory sound.
void TARNSynthZivoEditor::applyPreset (int index)
{
    if ((unsigned int) index >= (unsigned int) kNumFactoryPresets)
        return;

    currentPresetIndex = index;
    processorRef.factoryPresetIndex.store (index);

    for (const auto& [id, value] : presetParameterValues (kPresets[index]))
        setNormalized (id, value);

    showFactoryPreset (index);
    repaint();
}

// Shows factory preset `index` as the current sound: its name and dot, in the accent colour.
void TARNSynthZivoEditor::showFactoryPreset (int index)
{
    laf.accent = kAccent;
    waveformDisplay.accent = kAccent;

    presetNameButton.factoryIndex = index;
    presetNameButton.currentUserPresetName = {};
    presetNameButton.repaint();

    presetDots.selectedIndex = index;
    presetDots.accent = kAccent;
    presetDots.repaint();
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
