#pragma once

// Stand-in until the factory preset table lands: the row type and the names.
struct FactoryPreset
{
    const char* name;

    float harmonics, warmth, zivoBoost, movement, width, satInput, saturation, satOutput, satMix, velSens;
    bool tone, mode, decay;
    float ampAttack, ampDecay, ampSustain, ampRelease;
    int junoChorus;
    float filterReso, filterEnv, filterDecay;
};

constexpr int kNumFactoryPresets = 11;

extern const FactoryPreset kPresets[kNumFactoryPresets];
