/*
 * Builds the plugin's parameter layout and the text that each continuous parameter shows. Every
 * parameter gets version 0 of its ID. The IDs must match the ones RawParameters looks up, because
 * its constructor asserts that each one exists.
 */
#include "PluginProcessor.h"
#include "ParameterText.h"

namespace ParameterText
{
juce::String percent (float value, int)
{
    return juce::String (value * 100.0f, 0) + " %";
}

juce::String tempo (float value, int)
{
    // Values below 1, the default 0 included, read "Host"; other values are truncated toward zero,
    // so 120.5 shows "120 BPM".
    if (value < 1.0f)
        return "Host";
    return juce::String ((int) value) + " BPM";
}

juce::String decibel (float value, int)
{
    // Maps 0 to 1 onto −12 to +12 dB, the same mapping processSaturator applies. For example, 0.5
    // shows "+0.0 dB", 0.25 shows "-6.0 dB" and 1 shows "+12.0 dB"; the plus sign is added for 0.5
    // and above.
    return juce::String (value >= 0.5f ? "+" : "") + juce::String ((value - 0.5f) * 24.0f, 1) + " dB";
}

juce::String time (float value, int)
{
    // From 1 s up the value is shown in seconds with two decimals, as in "1.25 s"; shorter times
    // switch to milliseconds.
    if (value >= 1.0f)
        return juce::String (value, 2) + " s";
    return juce::String (value * 1000.0f, 0) + " ms";
}
} // namespace ParameterText

juce::AudioProcessorValueTreeState::ParameterLayout TARNSynthZivoProcessor::createParameterLayout()
{
    using Text = juce::String (*) (float, int);
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // Each helper adds one parameter to the layout; switches and integer choices keep the
    // framework's own text.
    auto addSwitch = [&layout] (const char* id, const char* name, bool defaultOn)
    {
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 0 }, name, defaultOn));
    };
    auto addChoice = [&layout] (const char* id, const char* name, int lo, int hi, int def)
    {
        layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { id, 0 }, name, lo, hi, def));
    };
    auto addFloat = [&layout] (const char* id, const char* name, float start, float end, float interval,
                               float skew, float def, Text text)
    {
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { id, 0 }, name, juce::NormalisableRange<float> (start, end, interval, skew), def,
            juce::AudioParameterFloatAttributes().withLabel ({})
                                                 .withCategory (juce::AudioProcessorParameter::genericParameter)
                                                 .withStringFromValueFunction (text)));
    };

    const Text percent = ParameterText::percent, tempo = ParameterText::tempo,
               decibel = ParameterText::decibel, time = ParameterText::time;

    addSwitch ("TONE", "Tone (Mellow)", false);
    addSwitch ("MODE", "Mode (Percuss)", false);
    addSwitch ("DECAY", "Decay (Fast)", true);
    addFloat ("ZIVO_BOOST", "Zivo Booster", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, percent);
    addFloat ("HARMONICS", "Harmonics", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, percent);
    addFloat ("WARMTH", "Warmth", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, percent);
    addFloat ("MOVEMENT", "Movement", 0.0f, 1.0f, 0.01f, 1.0f, 0.2f, percent);
    addFloat ("WIDTH", "Width", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, percent);
    addFloat ("VEL_SENS", "Velocity Sensitivity", 0.0f, 1.0f, 0.01f, 1.0f, 0.7f, percent);
    addSwitch ("ARP_ON", "Arp Enabled", false);
    // Steps of 0.5 BPM from 0 to 300, defaulting to 0, which reads "Host".
    addFloat ("ARP_BPM_OVERRIDE", "Arp BPM Override", 0.0f, 300.0f, 0.5f, 1.0f, 0.0f, tempo);
    addChoice ("ARP_RATE", "Arp Rate", 0, 2, 2);
    addFloat ("MASTER_VOLUME", "Master Volume", 0.0f, 1.0f, 0.01f, 1.0f, 0.85f, percent);
    addFloat ("SAT_INPUT", "Saturation Input", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, decibel);
    addFloat ("SATURATION", "Saturation", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, percent);
    addFloat ("SAT_OUTPUT", "Saturation Output", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, decibel);
    addFloat ("SAT_MIX", "Saturation Mix", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, percent);
    // The envelope times use a skew of 0.3, which gives more of the control's travel to short
    // times.
    addFloat ("AMP_ATTACK", "Amp Attack", 0.001f, 2.0f, 0.001f, 0.3f, 0.012f, time);
    addFloat ("AMP_DECAY", "Amp Decay", 0.001f, 5.0f, 0.001f, 0.3f, 0.001f, time);
    addFloat ("AMP_SUSTAIN", "Amp Sustain", 0.0f, 1.0f, 0.01f, 1.0f, 1.0f, percent);
    addFloat ("AMP_RELEASE", "Amp Release", 0.001f, 5.0f, 0.001f, 0.3f, 0.05f, time);
    // Values 0 to 3, one for each chorus mode; the default 0 is off.
    addChoice ("JUNO_CHORUS", "BBD Chorus", 0, 3, 0);
    addFloat ("FILTER_RESO", "Filter Resonance", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, percent);
    addFloat ("FILTER_ENV", "Filter Envelope", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, percent);
    addFloat ("FILTER_DECAY", "Filter Decay", 0.02f, 1.5f, 0.001f, 0.4f, 0.25f, time);

    return layout;
}
