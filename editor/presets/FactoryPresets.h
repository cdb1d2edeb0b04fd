#pragma once

#include <array>
#include <utility>

// One built-in sound: the plain values (each in its parameter's own range and unit) that
// applying it writes. The arpeggiator and the master volume are not part of a preset.
struct FactoryPreset
{
    const char* name;   // display name, upper case

    float harmonics;    // "HARMONICS"
    float warmth;       // "WARMTH"
    float zivoBoost;    // "ZIVO_BOOST"
    float movement;     // "MOVEMENT"
    float width;        // "WIDTH"
    float satInput;     // "SAT_INPUT"
    float saturation;   // "SATURATION"
    float satOutput;    // "SAT_OUTPUT"
    float satMix;       // "SAT_MIX"
    float velSens;      // "VEL_SENS"

    bool tone;          // "TONE"
    bool mode;          // "MODE"
    bool decay;         // "DECAY"

    float ampAttack;    // "AMP_ATTACK", seconds
    float ampDecay;     // "AMP_DECAY", seconds
    float ampSustain;   // "AMP_SUSTAIN", level
    float ampRelease;   // "AMP_RELEASE", seconds

    int junoChorus;     // "JUNO_CHORUS": 0 off, 1 I, 2 II, 3 I+II

    float filterReso;   // "FILTER_RESO"
    float filterEnv;    // "FILTER_ENV"
    float filterDecay;  // "FILTER_DECAY", seconds
};

constexpr int kNumFactoryPresets = 11;

// The factory presets; the row index is the preset number everywhere (saved index, dots, tags).
extern const FactoryPreset kPresets[kNumFactoryPresets];

// The 21 parameters a factory preset sets, with its values in real units, in the order they are
// written (the chorus mode last); the arpeggiator and the master volume are not among them.
std::array<std::pair<const char*, float>, 21> presetParameterValues (const FactoryPreset& preset);
