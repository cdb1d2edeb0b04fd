#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <cmath>

// One parameter's raw atomic value as the audio thread reads it. A host can hand a parameter any
// value, NaN included; one that is not a finite number reads as the parameter's default, so it
// never reaches the sound (and never sticks in a filter's state).
class RawParameter
{
public:
    RawParameter (juce::AudioProcessorValueTreeState& tree, const char* id)
        : value (tree.getRawParameterValue (id)), fallback (defaultOf (tree, id))
    {
        jassert (value != nullptr); // every ID here is one the layout creates
    }

    float load() const noexcept
    {
        const float v = value->load();
        return std::isfinite (v) ? v : fallback;
    }

    // A switch counts as on above 0.5.
    bool isOn() const noexcept { return load() > 0.5f; }

private:
    static float defaultOf (juce::AudioProcessorValueTreeState& tree, const char* id)
    {
        auto* parameter = tree.getParameter (id);
        return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getDefaultValue()) : 0.0f;
    }

    std::atomic<float>* const value;
    const float fallback;
};

// The parameters' raw values, looked up by ID once when the processor is built, so the audio
// thread loads them without a string lookup per parameter per block.
struct RawParameters
{
    explicit RawParameters (juce::AudioProcessorValueTreeState& tree)
        : tone (tree, "TONE"), mode (tree, "MODE"), decay (tree, "DECAY"),
          zivoBoost (tree, "ZIVO_BOOST"), harmonics (tree, "HARMONICS"), warmth (tree, "WARMTH"),
          movement (tree, "MOVEMENT"), width (tree, "WIDTH"), velSens (tree, "VEL_SENS"),
          arpOn (tree, "ARP_ON"), arpBpmOverride (tree, "ARP_BPM_OVERRIDE"), arpRate (tree, "ARP_RATE"),
          masterVolume (tree, "MASTER_VOLUME"), satInput (tree, "SAT_INPUT"),
          saturation (tree, "SATURATION"), satOutput (tree, "SAT_OUTPUT"), satMix (tree, "SAT_MIX"),
          ampAttack (tree, "AMP_ATTACK"), ampDecay (tree, "AMP_DECAY"), ampSustain (tree, "AMP_SUSTAIN"),
          ampRelease (tree, "AMP_RELEASE"), junoChorus (tree, "JUNO_CHORUS"),
          filterReso (tree, "FILTER_RESO"), filterEnv (tree, "FILTER_ENV"), filterDecay (tree, "FILTER_DECAY")
    {
    }

    const RawParameter tone;
    const RawParameter mode;
    const RawParameter decay;
    const RawParameter zivoBoost;
    const RawParameter harmonics;
    const RawParameter warmth;
    const RawParameter movement;
    const RawParameter width;
    const RawParameter velSens;
    const RawParameter arpOn;
    const RawParameter arpBpmOverride;
    const RawParameter arpRate;
    const RawParameter masterVolume;
    const RawParameter satInput;
    const RawParameter saturation;
    const RawParameter satOutput;
    const RawParameter satMix;
    const RawParameter ampAttack;
    const RawParameter ampDecay;
    const RawParameter ampSustain;
    const RawParameter ampRelease;
    const RawParameter junoChorus;
    const RawParameter filterReso;
    const RawParameter filterEnv;
    const RawParameter filterDecay;
};
