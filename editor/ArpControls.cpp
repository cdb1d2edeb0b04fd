#include "PluginEditor.h"

#include <cmath>

namespace
{
// The host's tempo as a whole number. A host may send anything: a tempo that is not a finite
// number shows the no-tempo default, and a huge one is held where it still fits an int.
int wholeHostBpm (double bpm)
{
    if (! std::isfinite (bpm))
        bpm = 120.0;

    return (int) std::round (juce::jlimit (-1.0e6, 1.0e6, bpm));
}
} // namespace

// The editor's 30 Hz tick: eases the display towards the engine's values, lights the rate
// segment in use and shows the tempo in use, unless the box holds one the user typed.
void TARNSynthZivoEditor::timerCallback()
{
    const auto ease = [] (float& value, float target, float k) { value = std::fma (k, target - value, value); };

    ease (waveformDisplay.smoothedVelocity, processorRef.displayVelocity.load(), 0.15f);
    ease (waveformDisplay.smoothedLevel, processorRef.displayLevel.load(), 0.15f);
    ease (waveformDisplay.smoothedHarmonics, processorRef.displayHarmonics.load(), 0.10f);
    ease (waveformDisplay.smoothedWarmth, processorRef.displayWarmth.load(), 0.10f);

    const bool arpOn = arpOnValue.load() >= 0.5f;
    const int rate = (int) arpRateValue.load();

    for (int i = 0; i < (int) rateButtons.size(); ++i)
        rateButtons[(size_t) i].setToggleState (arpOn && rate == i, juce::dontSendNotification);

    // The user's text stays until the focus-lost callback has taken it.
    if (bpmBox.holdsTypedText())
        return;

    // Below 1 the arpeggiator follows the host: its tempo shows faded, a typed one at full strength.
    const float overrideBpm = arpBpmOverrideValue.load();
    const bool followsHost = overrideBpm < 1.0f;
    const int shown = followsHost ? wholeHostBpm (processorRef.hostBpm.load()) : (int) overrideBpm;

    bpmBox.setText (juce::String (shown), false);
    bpmBox.setAlpha (followsHost ? 0.6f : 1.0f);
}

// Takes the tempo typed into the box: 0 (or nothing) follows the host, anything else is held
// between 20 and 300 BPM. The text stays as typed until the box loses focus.
void TARNSynthZivoEditor::takeTypedBpm()
{
    const auto typed = bpmBox.getText().trim();
    float bpm = typed.isEmpty() ? 0.0f : typed.getFloatValue();

    if (bpm > 0.0f && bpm < 20.0f)
        bpm = 20.0f;
    if (bpm > 300.0f)
        bpm = 300.0f;

    setNormalized ("ARP_BPM_OVERRIDE", bpm);
}

// Steps the typed tempo by `step` BPM; from the host-following state it starts at 120.
void TARNSynthZivoEditor::stepBpm (float step)
{
    auto* parameter = processorRef.parameters.getParameter ("ARP_BPM_OVERRIDE");
    if (parameter == nullptr)
        return;

    const float current = parameter->convertFrom0to1 (parameter->getValue());
    const float base = current > 0.0f ? current : 120.0f;
    const float next = juce::jlimit (20.0f, 300.0f, base + step);

    setNormalized ("ARP_BPM_OVERRIDE", next);
}
