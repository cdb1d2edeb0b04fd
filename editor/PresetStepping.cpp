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

    const auto& preset = kPresets[index];
    const auto flag = [] (bool on) { return on ? 1.0f : 0.0f; };

    setNormalized ("HARMONICS", preset.harmonics);
    setNormalized ("WARMTH", preset.warmth);
    setNormalized ("ZIVO_BOOST", preset.zivoBoost);
    setNormalized ("MOVEMENT", preset.movement);
    setNormalized ("WIDTH", preset.width);
    setNormalized ("SAT_INPUT", preset.satInput);
    setNormalized ("SATURATION", preset.saturation);
    setNormalized ("SAT_OUTPUT", preset.satOutput);
    setNormalized ("SAT_MIX", preset.satMix);
    setNormalized ("VEL_SENS", preset.velSens);
    setNormalized ("TONE", flag (preset.tone));
    setNormalized ("MODE", flag (preset.mode));
    setNormalized ("DECAY", flag (preset.decay));
    setNormalized ("AMP_ATTACK", preset.ampAttack);
    setNormalized ("AMP_DECAY", preset.ampDecay);
    setNormalized ("AMP_SUSTAIN", preset.ampSustain);
    setNormalized ("AMP_RELEASE", preset.ampRelease);
    setNormalized ("FILTER_RESO", preset.filterReso);
    setNormalized ("FILTER_ENV", preset.filterEnv);
    setNormalized ("FILTER_DECAY", preset.filterDecay);
    setNormalized ("JUNO_CHORUS", (float) preset.junoChorus);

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
