/*
 * Checks how the editor applies factory presets by index and how the previous and next buttons
 * step round them. Each application is watched through HostLog, so the cases pin down which
 * parameters the host hears about, in what order, and that the arpeggiator and master volume are
 * never written. After applying, the index must agree in the editor, the processor, its saved
 * state, the name button and the dots, and the accent colour must reach every component that draws
 * with it.
 */
#include "PresetMenuTestRig.h"

#include "FactoryPresetFields.h"
#include "presets/FactoryPresets.h"

#include <climits>

using zivo::test::EditorRig;
using zivo::test::HostLog;
using zivo::test::kFactoryPresetFields;

namespace
{
// Parameters a factory preset never touches, with values no preset or default holds.
struct Kept
{
    const char* id;
    float value;
};

// Set once before the loop; every preset must leave all four exactly as set, checked with float
// equality.
const Kept kKept[] = { { "ARP_ON", 1.0f }, { "ARP_BPM_OVERRIDE", 133.5f }, { "ARP_RATE", 0.0f }, { "MASTER_VOLUME", 0.37f } };

// One begin and one end per field, in the table's order, so each write must sit in its own gesture
// pair rather than one gesture around them all.
juce::StringArray expectedGestures()
{
    juce::StringArray result;
    for (const auto& f : kFactoryPresetFields)
        result.addArray (juce::StringArray { juce::String ("b:") + f.id, juce::String ("e:") + f.id });
    return result;
}

int savedPresetIndex (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    // -100 means the attribute is missing and -200 that the block did not parse, so a failure
    // shows which.
    return xml != nullptr ? xml->getIntAttribute ("presetIndex", -100) : -200;
}
} // namespace

TEST (FactoryPresetApply, EveryPresetWritesItsValuesInOneGesturePairEachAndLeavesArpAndVolume)
{
    EditorRig rig;
    auto& e = *rig.editor;

    for (const auto& k : kKept)
        rig.set (k.id, k.value);

    for (int index = 0; index < kNumFactoryPresets; ++index)
    {
        SCOPED_TRACE (kPresets[index].name);
        // Set before each preset so the case sees applying a factory preset clear the user name.
        e.presetNameButton.currentUserPresetName = "My Bass";

        // The second application of the same preset sends every value again.
        for (int round = 0; round < 2; ++round)
        {
            HostLog log (*rig.processor);
            e.applyPreset (index);
            EXPECT_EQ (log.gestures(), expectedGestures());

            for (const auto& k : kKept)
                EXPECT_FALSE (log.touched (k.id)) << k.id;
        }

        for (const auto& f : kFactoryPresetFields)
            EXPECT_NEAR (rig.value (f.id), f.of (kPresets[index]), 1.0e-4f) << f.id;

        for (const auto& k : kKept)
            EXPECT_FLOAT_EQ (rig.value (k.id), k.value) << k.id;

        EXPECT_EQ (e.currentPresetIndex, index);
        EXPECT_EQ (rig.processor->factoryPresetIndex.load(), index);
        // The saved state must carry the same index the processor holds.
        EXPECT_EQ (savedPresetIndex (*rig.processor), index);
        EXPECT_EQ (e.presetNameButton.factoryIndex, index);
        EXPECT_TRUE (e.presetNameButton.currentUserPresetName.isEmpty());
        EXPECT_EQ (e.presetDots.selectedIndex, index);
        EXPECT_EQ (e.laf.accent, kAccent);
        EXPECT_EQ (e.waveformDisplay.accent, kAccent);
        EXPECT_EQ (e.presetDots.accent, kAccent);
    }
}

TEST (FactoryPresetApply, RowsThatStandOutReachTheirParameters)
{
    struct Case
    {
        int index;
        const char* id;
        float value;
    };

    const Case cases[] = {
        { 5, "SAT_MIX", 0.55f },     { 5, "VEL_SENS", 0.55f },    { 5, "JUNO_CHORUS", 3.0f },
        { 7, "JUNO_CHORUS", 3.0f },  { 8, "JUNO_CHORUS", 1.0f },  { 10, "FILTER_RESO", 0.9f },
        { 10, "FILTER_ENV", 0.92f }, { 10, "FILTER_DECAY", 0.42f }, { 10, "AMP_SUSTAIN", 0.0f },
        { 3, "MODE", 1.0f },         { 1, "TONE", 1.0f },         { 2, "AMP_RELEASE", 0.08f },
    };

    EditorRig rig;
    // One rig for all cases, so each value must come from the preset just applied: preset 8's
    // JUNO_CHORUS of 1.0 follows preset 7's 3.0.
    for (const auto& c : cases)
    {
        rig.editor->applyPreset (c.index);
        EXPECT_NEAR (rig.value (c.id), c.value, 1.0e-4f) << kPresets[c.index].name << " " << c.id;
    }
}

TEST (FactoryPresetApply, IndexOutsideTheTableChangesNothing)
{
    EditorRig rig;
    auto& e = *rig.editor;
    // Preset 4 and a hand-set HARMONICS give a known state that every bad index must leave, user
    // name included.
    e.applyPreset (4);
    rig.set ("HARMONICS", 0.33f);
    e.presetNameButton.currentUserPresetName = "My Bass";

    // 11 and 12 lie just past the eleven entries, -1 just below, and the int extremes check that
    // no arithmetic on the index wraps back into range.
    for (const int index : { 11, 12, -1, INT_MIN, INT_MAX })
    {
        HostLog log (*rig.processor);
        e.applyPreset (index);

        EXPECT_TRUE (log.events.empty()) << index;
        EXPECT_EQ (e.currentPresetIndex, 4);
        EXPECT_EQ (rig.processor->factoryPresetIndex.load(), 4);
        EXPECT_EQ (e.presetNameButton.factoryIndex, 4);
        EXPECT_EQ (e.presetNameButton.currentUserPresetName, "My Bass");
        EXPECT_EQ (e.presetDots.selectedIndex, 4);
        EXPECT_NEAR (rig.value ("HARMONICS"), 0.33f, 1.0e-6f);
    }
}

TEST (FactoryPresetStepping, ArrowsGoRoundTheRingFromTheShownPreset)
{
    struct Case
    {
        int stored; // the processor's index when the editor opens
        bool next;
        int applied;
    };

    const Case cases[] = {
        { 10, true, 0 }, { 0, false, 10 }, { 5, true, 6 }, { 5, false, 4 },
        // A restored index outside the table shows clamped; the arrows step from what is shown.
        { 12, true, 0 }, { 12, false, 9 }, { -3, true, 1 }, { -3, false, 10 },
    };

    EditorRig rig;
    for (const auto& c : cases)
    {
        // The processor's index is set and a new editor is built to read it: 12 shows as 10, so
        // next wraps to 0 and previous gives 9; -3 shows as 0, giving 1 and 10.
        rig.processor->factoryPresetIndex = c.stored;
        rig.rebuildEditor();
        auto& e = *rig.editor;

        (c.next ? e.nextPresetButton : e.prevPresetButton).onClick();

        EXPECT_EQ (e.currentPresetIndex, c.applied) << c.stored << (c.next ? " next" : " previous");
        EXPECT_EQ (rig.processor->factoryPresetIndex.load(), c.applied);
        EXPECT_EQ (e.presetDots.selectedIndex, c.applied);
    }
}

TEST (FactoryPresetStepping, ElevenStepsComeBackToTheStart)
{
    EditorRig rig;
    auto& e = *rig.editor;
    e.applyPreset (3);

    for (int i = 1; i <= 11; ++i)
    {
        e.nextPresetButton.onClick();
        EXPECT_EQ (e.currentPresetIndex, (3 + i) % 11);
    }

    for (int i = 1; i <= 11; ++i)
    {
        e.prevPresetButton.onClick();
        // Adding 11 before the second modulo keeps C++'s negative remainder in range: i = 5 gives
        // -2, then 9.
        EXPECT_EQ (e.currentPresetIndex, ((3 - i) % 11 + 11) % 11);
    }
}
