/*
 * Holds the built-in sounds as one table and turns a row into the parameter ids and plain values
 * that applying it writes. Each row is aggregate-initialised, so its columns must follow the
 * declaration order of FactoryPreset's fields. That is why the integer chorus column sits between
 * release and resonance. A row's index is its preset number, so inserting a row renumbers every
 * preset after it.
 */
#include "FactoryPresets.h"

// clang-format off
const FactoryPreset kPresets[kNumFactoryPresets] =
{
    //  name            HARM   WARM   BOOST  MOVE   WIDTH  S_IN   SAT    S_OUT  S_MIX  VEL     TONE   MODE   DECAY   ATT     DEC     SUS    REL    CHO  RESO  ENV    FDEC
    { "WORSHIP SUB",    0.0f,  0.22f, 0.75f, 0.0f,  0.0f,  0.55f, 0.45f, 0.5f,  0.18f, 0.5f,   false, false, false,  0.012f, 0.001f, 1.0f,  0.05f, 0,   0.0f, 0.0f,  0.25f },
    { "SOFT ZIVO",      0.08f, 0.2f,  0.6f,  0.08f, 0.0f,  0.52f, 0.38f, 0.5f,  0.15f, 0.45f,  true,  false, false,  0.012f, 0.001f, 1.0f,  0.05f, 0,   0.0f, 0.0f,  0.25f },
    { "SYNTH SAW",      1.0f,  0.85f, 0.3f,  0.22f, 0.5f,  0.88f, 1.0f,  0.22f, 0.88f, 0.55f,  false, false, false,  0.003f, 0.001f, 1.0f,  0.08f, 0,   0.0f, 0.0f,  0.25f },
    { "GOSPEL 808",     0.0f,  0.35f, 0.82f, 0.08f, 0.0f,  0.62f, 0.65f, 0.52f, 0.3f,  0.6f,   false, true,  true,   0.012f, 0.001f, 1.0f,  0.05f, 0,   0.0f, 0.0f,  0.25f },
    { "DEEP SUB",       0.0f,  0.45f, 1.0f,  0.0f,  0.0f,  0.5f,  0.35f, 0.48f, 0.1f,  0.3f,   false, false, false,  0.012f, 0.001f, 1.0f,  0.05f, 0,   0.0f, 0.0f,  0.25f },
    { "VINTAGE 60",     0.92f, 0.22f, 0.45f, 0.06f, 0.0f,  0.6f,  0.45f, 0.72f, 0.55f, 0.55f,  false, false, false,  0.003f, 0.6f,   0.92f, 0.13f, 3,   0.0f, 0.0f,  0.25f },
    { "LADDER FUNK",    0.88f, 0.55f, 0.55f, 0.04f, 0.0f,  0.62f, 0.45f, 0.68f, 0.5f,  0.65f,  false, false, false,  0.002f, 0.18f,  0.62f, 0.08f, 0,   0.0f, 0.0f,  0.25f },
    { "REESE",          1.0f,  0.4f,  0.42f, 0.3f,  0.65f, 0.7f,  0.7f,  0.42f, 0.6f,  0.4f,   false, false, false,  0.003f, 0.5f,   0.95f, 0.13f, 3,   0.0f, 0.0f,  0.25f },
    { "BRASS POLY",     0.9f,  0.5f,  0.48f, 0.08f, 0.32f, 0.55f, 0.42f, 0.7f,  0.46f, 0.6f,   false, false, false,  0.018f, 0.4f,   0.8f,  0.2f,  1,   0.0f, 0.0f,  0.25f },
    { "RUBBER FUNK",    0.7f,  0.5f,  0.52f, 0.05f, 0.0f,  0.58f, 0.45f, 0.68f, 0.48f, 0.38f,  false, false, false,  0.002f, 0.16f,  0.58f, 0.07f, 0,   0.0f, 0.0f,  0.25f },
    { "ACID",           0.9f,  0.12f, 0.3f,  0.04f, 0.0f,  0.5f,  0.28f, 0.62f, 0.15f, 0.2f,   false, false, true,   0.002f, 0.55f,  0.0f,  0.06f, 0,   0.9f, 0.92f, 0.42f },
};
// clang-format on

std::array<std::pair<const char*, float>, 21> presetParameterValues (const FactoryPreset& p)
{
    // Switches are written as numbers, 1 for on and 0 for off: GOSPEL 808 gives MODE 1, DECAY 1
    // and TONE 0.
    const auto flag = [] (bool on) { return on ? 1.0f : 0.0f; };
    // The pairs follow the write order the header promises, not the struct's order: the three
    // filter values come before the chorus, whose int mode is cast and written last, so VINTAGE
    // 60's 3 becomes 3.0. A parameter added here needs the count 21 raised here and in the header
    // declaration.
    return { { { "HARMONICS", p.harmonics },     { "WARMTH", p.warmth },           { "ZIVO_BOOST", p.zivoBoost },
               { "MOVEMENT", p.movement },       { "WIDTH", p.width },             { "SAT_INPUT", p.satInput },
               { "SATURATION", p.saturation },   { "SAT_OUTPUT", p.satOutput },    { "SAT_MIX", p.satMix },
               { "VEL_SENS", p.velSens },        { "TONE", flag (p.tone) },        { "MODE", flag (p.mode) },
               { "DECAY", flag (p.decay) },      { "AMP_ATTACK", p.ampAttack },    { "AMP_DECAY", p.ampDecay },
               { "AMP_SUSTAIN", p.ampSustain },  { "AMP_RELEASE", p.ampRelease },  { "FILTER_RESO", p.filterReso },
               { "FILTER_ENV", p.filterEnv },    { "FILTER_DECAY", p.filterDecay }, { "JUNO_CHORUS", (float) p.junoChorus } } };
}
