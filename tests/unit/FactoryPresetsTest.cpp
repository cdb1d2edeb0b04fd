/*
 * Checks the factory preset table: its row count and names in order, chosen values in chosen rows,
 * that only the last row uses the filter and zero sustain, and that every field of every row lies
 * within its parameter's range. Values are read by parameter ID through the shared field table,
 * and the range check builds a processor to ask its parameters.
 */
#include <gtest/gtest.h>
#include <cmath>

#include <iterator>
#include <string>

#include "FactoryPresetFields.h"
#include "presets/FactoryPresets.h"
#include "PluginProcessor.h"

using zivo::test::kFactoryPresetFields;

namespace
{
// Returns the first field whose ID matches; an unknown ID records a non-fatal failure and yields
// -1, which no expected value below equals.
float fieldValue (const FactoryPreset& p, const std::string& id)
{
    for (const auto& f : kFactoryPresetFields)
        if (id == f.id)
            return f.of (p);
    ADD_FAILURE() << "no field for " << id;
    return -1.0f;
}
} // namespace

TEST (FactoryPresets, ElevenRowsWithDistinctUpperCaseNamesInOrder)
{
    // Asserted first, since the loops below index rows 0 to 10 directly.
    ASSERT_EQ (std::size (kPresets), 11u);
    const char* expected[] { "WORSHIP SUB", "SOFT ZIVO", "SYNTH SAW", "GOSPEL 808", "DEEP SUB", "VINTAGE 60",
                             "LADDER FUNK", "REESE", "BRASS POLY", "RUBBER FUNK", "ACID" };
    for (int i = 0; i < 11; ++i)
        EXPECT_STREQ (kPresets[i].name, expected[i]) << "row " << i;
}

TEST (FactoryPresets, SelectedRowsHoldTheirValues)
{
    struct Case { int row; const char* id; float value; };
    const Case cases[] {
        { 0, "ZIVO_BOOST", 0.75f }, { 0, "SAT_MIX", 0.18f }, { 0, "AMP_ATTACK", 0.012f }, { 0, "AMP_RELEASE", 0.05f },
        { 1, "TONE", 1.0f }, { 1, "HARMONICS", 0.08f }, { 1, "VEL_SENS", 0.45f },
        { 2, "SATURATION", 1.0f }, { 2, "SAT_OUTPUT", 0.22f }, { 2, "WIDTH", 0.5f }, { 2, "AMP_ATTACK", 0.003f },
        { 3, "MODE", 1.0f }, { 3, "DECAY", 1.0f }, { 3, "ZIVO_BOOST", 0.82f },
        { 5, "SAT_MIX", 0.55f }, { 5, "VEL_SENS", 0.55f }, { 5, "JUNO_CHORUS", 3.0f }, { 5, "AMP_SUSTAIN", 0.92f },
        { 6, "AMP_DECAY", 0.18f }, { 6, "AMP_SUSTAIN", 0.62f },
        { 7, "JUNO_CHORUS", 3.0f }, { 7, "WIDTH", 0.65f }, { 7, "MOVEMENT", 0.3f },
        { 8, "JUNO_CHORUS", 1.0f }, { 8, "AMP_ATTACK", 0.018f }, { 8, "AMP_RELEASE", 0.2f }, { 8, "SAT_MIX", 0.46f },
        { 9, "VEL_SENS", 0.38f }, { 9, "AMP_RELEASE", 0.07f },
        { 10, "FILTER_RESO", 0.9f }, { 10, "FILTER_ENV", 0.92f }, { 10, "FILTER_DECAY", 0.42f },
        { 10, "AMP_SUSTAIN", 0.0f }, { 10, "DECAY", 1.0f }, { 10, "WARMTH", 0.12f }, { 10, "VEL_SENS", 0.2f },
    };
    // Exact float equality: each literal must give the same float the preset holds, e.g. 0.75f for
    // row 0's ZIVO_BOOST.
    for (const auto& c : cases)
        EXPECT_EQ (fieldValue (kPresets[c.row], c.id), c.value) << kPresets[c.row].name << " " << c.id;
}

TEST (FactoryPresets, OnlyAcidUsesTheFilterAndZeroSustain)
{
    for (int i = 0; i < 11; ++i)
    {
        const auto& p = kPresets[i];
        // Row 10 is ACID; every other row must have no filter resonance or envelope, a filter
        // decay of 0.25 and a sustain above zero.
        const bool acid = i == 10;
        EXPECT_EQ (p.filterReso > 0.0f, acid) << p.name;
        EXPECT_EQ (p.filterEnv > 0.0f, acid) << p.name;
        // Compared within 1e-6 instead of exactly; ACID's 0.42 lies outside it.
        EXPECT_EQ (std::abs (p.filterDecay - 0.25f) > 1e-6f, acid) << p.name;
        EXPECT_EQ (p.ampSustain <= 0.0f, acid) << p.name;
    }
}

TEST (FactoryPresets, EveryValueLiesInItsParameterRange)
{
    TARNSynthZivoProcessor processor;
    for (const auto& f : kFactoryPresetFields)
    {
        // A missing ID ends the whole test here, since ASSERT returns from the test body.
        auto* param = processor.parameters.getParameter (f.id);
        ASSERT_NE (param, nullptr) << f.id;
        const auto range = param->getNormalisableRange();
        for (const auto& p : kPresets)
        {
            // Booleans arrive as 0 or 1, so each such parameter's range must span both.
            const auto v = f.of (p);
            EXPECT_GE (v, range.start) << p.name << " " << f.id;
            EXPECT_LE (v, range.end) << p.name << " " << f.id;
        }
    }
}
