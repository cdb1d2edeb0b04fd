/*
 * Maps each parameter ID to a function that reads the matching value out of a FactoryPreset row,
 * so tests can walk every field of every preset by name. Boolean fields come out as 1 or 0, and
 * the chorus setting as its float value, so each can be compared with a parameter's range.
 */
#pragma once

// Each field of a factory preset row and the parameter it goes to, in the order applying a preset
// writes them: the chorus mode comes last, after the filter.

#include "presets/FactoryPresets.h"

namespace zivo::test
{
// id is the parameter ID as the processor's parameter tree knows it; of reads that field from a
// row.
struct FactoryPresetField
{
    const char* id;
    // A plain function pointer, which the capture-free lambdas in the table convert to.
    float (*of) (const FactoryPreset&);
};

// Twenty-one entries; for example a row with tone set reads 1.0 under TONE, and one with
// junoChorus 3 reads 3.0 under JUNO_CHORUS.
inline const FactoryPresetField kFactoryPresetFields[] = {
    { "HARMONICS", [] (const FactoryPreset& p) { return p.harmonics; } },
    { "WARMTH", [] (const FactoryPreset& p) { return p.warmth; } },
    { "ZIVO_BOOST", [] (const FactoryPreset& p) { return p.zivoBoost; } },
    { "MOVEMENT", [] (const FactoryPreset& p) { return p.movement; } },
    { "WIDTH", [] (const FactoryPreset& p) { return p.width; } },
    { "SAT_INPUT", [] (const FactoryPreset& p) { return p.satInput; } },
    { "SATURATION", [] (const FactoryPreset& p) { return p.saturation; } },
    { "SAT_OUTPUT", [] (const FactoryPreset& p) { return p.satOutput; } },
    { "SAT_MIX", [] (const FactoryPreset& p) { return p.satMix; } },
    { "VEL_SENS", [] (const FactoryPreset& p) { return p.velSens; } },
    { "TONE", [] (const FactoryPreset& p) { return p.tone ? 1.0f : 0.0f; } },
    { "MODE", [] (const FactoryPreset& p) { return p.mode ? 1.0f : 0.0f; } },
    { "DECAY", [] (const FactoryPreset& p) { return p.decay ? 1.0f : 0.0f; } },
    { "AMP_ATTACK", [] (const FactoryPreset& p) { return p.ampAttack; } },
    { "AMP_DECAY", [] (const FactoryPreset& p) { return p.ampDecay; } },
    { "AMP_SUSTAIN", [] (const FactoryPreset& p) { return p.ampSustain; } },
    { "AMP_RELEASE", [] (const FactoryPreset& p) { return p.ampRelease; } },
    { "FILTER_RESO", [] (const FactoryPreset& p) { return p.filterReso; } },
    { "FILTER_ENV", [] (const FactoryPreset& p) { return p.filterEnv; } },
    { "FILTER_DECAY", [] (const FactoryPreset& p) { return p.filterDecay; } },
    { "JUNO_CHORUS", [] (const FactoryPreset& p) { return (float) p.junoChorus; } },
};
} // namespace zivo::test
