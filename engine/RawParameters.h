#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>

// The parameters' raw atomic values, looked up by ID once when the processor is built, so the
// audio thread loads them without a string lookup per parameter per block.
struct RawParameters
{
    explicit RawParameters (juce::AudioProcessorValueTreeState& tree)
        : tone (find (tree, "TONE")), mode (find (tree, "MODE")), decay (find (tree, "DECAY")),
          zivoBoost (find (tree, "ZIVO_BOOST")), harmonics (find (tree, "HARMONICS")), warmth (find (tree, "WARMTH")),
          movement (find (tree, "MOVEMENT")), width (find (tree, "WIDTH")), velSens (find (tree, "VEL_SENS")),
          arpOn (find (tree, "ARP_ON")), arpBpmOverride (find (tree, "ARP_BPM_OVERRIDE")), arpRate (find (tree, "ARP_RATE")),
          masterVolume (find (tree, "MASTER_VOLUME")), satInput (find (tree, "SAT_INPUT")),
          saturation (find (tree, "SATURATION")), satOutput (find (tree, "SAT_OUTPUT")), satMix (find (tree, "SAT_MIX")),
          ampAttack (find (tree, "AMP_ATTACK")), ampDecay (find (tree, "AMP_DECAY")), ampSustain (find (tree, "AMP_SUSTAIN")),
          ampRelease (find (tree, "AMP_RELEASE")), junoChorus (find (tree, "JUNO_CHORUS")),
          filterReso (find (tree, "FILTER_RESO")), filterEnv (find (tree, "FILTER_ENV")), filterDecay (find (tree, "FILTER_DECAY"))
    {
    }

    std::atomic<float>* const tone;
    std::atomic<float>* const mode;
    std::atomic<float>* const decay;
    std::atomic<float>* const zivoBoost;
    std::atomic<float>* const harmonics;
    std::atomic<float>* const warmth;
    std::atomic<float>* const movement;
    std::atomic<float>* const width;
    std::atomic<float>* const velSens;
    std::atomic<float>* const arpOn;
    std::atomic<float>* const arpBpmOverride;
    std::atomic<float>* const arpRate;
    std::atomic<float>* const masterVolume;
    std::atomic<float>* const satInput;
    std::atomic<float>* const saturation;
    std::atomic<float>* const satOutput;
    std::atomic<float>* const satMix;
    std::atomic<float>* const ampAttack;
    std::atomic<float>* const ampDecay;
    std::atomic<float>* const ampSustain;
    std::atomic<float>* const ampRelease;
    std::atomic<float>* const junoChorus;
    std::atomic<float>* const filterReso;
    std::atomic<float>* const filterEnv;
    std::atomic<float>* const filterDecay;

private:
    static std::atomic<float>* find (juce::AudioProcessorValueTreeState& tree, const char* id)
    {
        auto* value = tree.getRawParameterValue (id);
        jassert (value != nullptr); // every ID here is one the layout creates
        return value;
    }
};
