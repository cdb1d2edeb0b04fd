#include "PresetMenuTestRig.h"

using zivo::test::EditorRig;
using zivo::test::HostLog;

namespace
{
juce::StringArray names (std::initializer_list<const char*> list)
{
    juce::StringArray result;
    for (auto* n : list)
        result.add (n);
    return result;
}

float storedValue (const juce::ValueTree& preset, const char* id)
{
    return (float) preset.getChildWithProperty ("id", id).getProperty ("value");
}

// The whole sound, the arpeggiator and volume included, set to values no default holds.
struct Sound
{
    const char* id;
    float a, b;
};

const Sound kSound[] = {
    { "HARMONICS", 0.25f, 0.75f }, { "ARP_ON", 1.0f, 0.0f },        { "ARP_BPM_OVERRIDE", 97.5f, 142.0f },
    { "ARP_RATE", 0.0f, 1.0f },    { "MASTER_VOLUME", 0.4f, 0.9f }, { "JUNO_CHORUS", 2.0f, 0.0f },
};
} // namespace

TEST (UserPresetsInTheEditor, SaveWritesTheWholeSoundAndShowsItsNameWithoutTouchingTheSound)
{
    EditorRig rig;
    auto& e = *rig.editor;
    e.applyPreset (6);
    for (const auto& s : kSound)
        rig.set (s.id, s.a);

    HostLog log (*rig.processor);
    e.doSaveUserPreset ("Night Bass");

    EXPECT_TRUE (log.events.empty());
    EXPECT_EQ (e.getUserPresetNames(), names ({ "Night Bass" }));
    EXPECT_EQ (rig.user.storedNames(), names ({ "Night Bass" }));
    EXPECT_EQ (e.getUserPresetsFile(), rig.user.presetFile());
    EXPECT_EQ (e.presetNameButton.currentUserPresetName, "Night Bass");
    EXPECT_EQ (e.currentPresetIndex, 6);
    EXPECT_EQ (e.presetDots.selectedIndex, 6);

    const auto stored = rig.user.storedPresets().getChild (0);
    EXPECT_EQ (stored.getNumChildren(), 25);
    for (const auto& s : kSound)
        EXPECT_FLOAT_EQ (storedValue (stored, s.id), s.a) << s.id;
}

TEST (UserPresetsInTheEditor, SavingAnExistingNameMovesItToTheEndAndTheComparisonIsExact)
{
    EditorRig rig;
    auto& e = *rig.editor;

    rig.set ("HARMONICS", 0.1f);
    e.doSaveUserPreset ("Zivo");
    e.doSaveUserPreset ("Other");
    rig.set ("HARMONICS", 0.6f);
    e.doSaveUserPreset ("Zivo");
    e.doSaveUserPreset ("zivo");

    EXPECT_EQ (e.getUserPresetNames(), names ({ "Other", "Zivo", "zivo" }));
    EXPECT_EQ (rig.user.storedNames(), names ({ "Other", "Zivo", "zivo" }));
    EXPECT_FLOAT_EQ (storedValue (rig.user.storedPresets().getChild (1), "HARMONICS"), 0.6f);
}

TEST (UserPresetsInTheEditor, ApplySetsEveryParameterWithoutGesturesAndKeepsTheLitDot)
{
    EditorRig rig;
    auto& e = *rig.editor;
    for (const auto& s : kSound)
        rig.set (s.id, s.a);
    e.doSaveUserPreset ("Mine");

    e.applyPreset (2);
    for (const auto& s : kSound)
        rig.set (s.id, s.b);

    HostLog log (*rig.processor);
    e.applyUserPreset (0);

    for (const auto& s : kSound)
    {
        EXPECT_FLOAT_EQ (rig.value (s.id), s.a) << s.id;
        EXPECT_TRUE (log.touched (s.id)) << s.id;
    }
    EXPECT_TRUE (log.gestures().isEmpty());
    EXPECT_EQ (e.presetNameButton.currentUserPresetName, "Mine");
    EXPECT_EQ (e.presetNameButton.factoryIndex, 2);
    EXPECT_EQ (e.presetDots.selectedIndex, 2);
    EXPECT_EQ (e.currentPresetIndex, 2);
    EXPECT_EQ (rig.processor->factoryPresetIndex.load(), 2);
}

TEST (UserPresetsInTheEditor, StoredPresetsNeverShareTheLiveTree)
{
    EditorRig rig;
    auto& e = *rig.editor;
    rig.set ("HARMONICS", 0.2f);
    e.doSaveUserPreset ("First");
    e.applyUserPreset (0);

    // Moving a control after applying must not reach the stored preset, in memory or on disk.
    rig.set ("HARMONICS", 0.9f);
    e.doSaveUserPreset ("Second");
    e.deleteUserPreset (1);

    EXPECT_FLOAT_EQ (storedValue (e.userPresets.getChild (0), "HARMONICS"), 0.2f);
    EXPECT_FLOAT_EQ (storedValue (rig.user.storedPresets().getChild (0), "HARMONICS"), 0.2f);
}

TEST (UserPresetsInTheEditor, IndexOutsideTheStoreDoesNothing)
{
    EditorRig rig;
    auto& e = *rig.editor;
    e.doSaveUserPreset ("A");
    e.doSaveUserPreset ("B");
    e.presetNameButton.currentUserPresetName = "B";
    const auto fileBefore = rig.user.presetFile().loadFileAsString();

    for (const int index : { -1, 2, 99 })
    {
        HostLog log (*rig.processor);
        e.applyUserPreset (index);
        e.deleteUserPreset (index);

        EXPECT_TRUE (log.events.empty()) << index;
        EXPECT_EQ (e.getUserPresetNames(), names ({ "A", "B" }));
        EXPECT_EQ (rig.user.presetFile().loadFileAsString(), fileBefore);
        EXPECT_EQ (e.presetNameButton.currentUserPresetName, "B");
    }
}

TEST (UserPresetsInTheEditor, DeleteClearsTheShownNameOnlyForThatPresetAndKeepsTheSound)
{
    struct Case
    {
        int deleted;
        const char* shownAfter;
    };

    for (const auto& c : { Case { 1, "" }, Case { 0, "Keep" } })
    {
        EditorRig rig;
        auto& e = *rig.editor;
        e.doSaveUserPreset ("Other");
        rig.set ("HARMONICS", 0.45f);
        e.doSaveUserPreset ("Keep");
        ASSERT_EQ (e.presetNameButton.currentUserPresetName, "Keep");

        HostLog log (*rig.processor);
        e.deleteUserPreset (c.deleted);

        EXPECT_TRUE (log.events.empty());
        EXPECT_FLOAT_EQ (rig.value ("HARMONICS"), 0.45f);
        EXPECT_EQ (e.presetNameButton.currentUserPresetName, c.shownAfter);
        EXPECT_EQ (e.getUserPresetNames().size(), 1);
        EXPECT_EQ (rig.user.storedNames(), e.getUserPresetNames());
    }
}

TEST (UserPresetsInTheEditor, TwoEditorsSavingInTurnKeepBothPresets)
{
    EditorRig first;
    TARNSynthZivoProcessor otherProcessor;
    TARNSynthZivoEditor other (otherProcessor);

    first.editor->doSaveUserPreset ("From the first");
    other.doSaveUserPreset ("From the second");
    first.editor->doSaveUserPreset ("First again");

    EXPECT_EQ (first.user.storedNames(), names ({ "From the first", "From the second", "First again" }));
    EXPECT_EQ (first.editor->getUserPresetNames(), first.user.storedNames());

    // Deleting in one editor what it still lists keeps what the other saved meanwhile.
    other.deleteUserPreset (0);
    EXPECT_EQ (first.user.storedNames(), names ({ "From the second", "First again" }));
}

TEST (UserPresetsInTheEditor, NewEditorReadsTheFileAndNoFileMeansNoFolder)
{
    EditorRig rig;
    EXPECT_TRUE (rig.editor->getUserPresetNames().isEmpty());
    EXPECT_FALSE (rig.user.folder.getChildFile ("CorvinTessalyAudio").exists());

    rig.editor->doSaveUserPreset ("Kept");
    rig.rebuildEditor();
    EXPECT_EQ (rig.editor->getUserPresetNames(), names ({ "Kept" }));
    EXPECT_TRUE (rig.editor->presetNameButton.currentUserPresetName.isEmpty());
}

TEST (UserPresetsInTheEditor, UnreadableFileIsKeptAsideWhenTheNextPresetIsSaved)
{
    EditorRig rig;
    ASSERT_TRUE (rig.user.presetFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (rig.user.presetFile().replaceWithText ("<TARNUserPresets><Parameters userPresetName=\"Half"));
    rig.rebuildEditor();
    EXPECT_TRUE (rig.editor->getUserPresetNames().isEmpty());

    rig.editor->doSaveUserPreset ("New");

    EXPECT_EQ (rig.user.storedNames(), names ({ "New" }));
    const auto aside = rig.user.presetFile().getSiblingFile ("UserPresets (unreadable).xml");
    EXPECT_EQ (aside.loadFileAsString(), "<TARNUserPresets><Parameters userPresetName=\"Half");
}

TEST (UserPresetsInTheEditor, LegacyRootLoadsAndIsWrittenBack)
{
    EditorRig rig;
    juce::ValueTree legacy ("DunmirZivoUserPresets");
    auto preset = rig.processor->parameters.copyState();
    preset.setProperty ("userPresetName", "Old", nullptr);
    legacy.addChild (preset, -1, nullptr);
    ASSERT_TRUE (UserPresetFile().write (legacy));

    rig.rebuildEditor();
    EXPECT_EQ (rig.editor->getUserPresetNames(), names ({ "Old" }));
    rig.editor->doSaveUserPreset ("New");

    EXPECT_TRUE (rig.user.storedPresets().hasType ("DunmirZivoUserPresets"));
    EXPECT_EQ (rig.user.storedNames(), names ({ "Old", "New" }));
}

TEST (UserPresetsInTheEditor, PresetOfAnotherTypeAppliesItsValuesAndTheStateStillRestores)
{
    EditorRig rig;
    juce::ValueTree store ("TARNUserPresets");
    auto odd = rig.processor->parameters.copyState();
    juce::ValueTree renamed ("Edited");
    renamed.copyPropertiesAndChildrenFrom (odd, nullptr);
    renamed.setProperty ("userPresetName", "Hand made", nullptr);
    renamed.getChildWithProperty ("id", "HARMONICS").setProperty ("value", 0.66f, nullptr);
    store.addChild (renamed, -1, nullptr);
    store.addChild (juce::ValueTree ("Parameters"), -1, nullptr); // nameless and empty
    ASSERT_TRUE (UserPresetFile().write (store));
    rig.rebuildEditor();

    EXPECT_EQ (rig.editor->getUserPresetNames(), names ({ "Hand made", "" }));
    rig.editor->applyUserPreset (0);
    EXPECT_NEAR (rig.value ("HARMONICS"), 0.66f, 1.0e-6f);
    EXPECT_EQ (rig.processor->parameters.state.getType().toString(), "Parameters");

    // The host's saved state still restores into a fresh instance.
    juce::MemoryBlock block;
    rig.processor->getStateInformation (block);
    TARNSynthZivoProcessor fresh;
    fresh.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_NEAR (fresh.parameters.getRawParameterValue ("HARMONICS")->load(), 0.66f, 1.0e-6f);

    // A nameless preset shows an empty name, which the display takes as no user preset.
    rig.editor->applyUserPreset (1);
    EXPECT_TRUE (rig.editor->presetNameButton.currentUserPresetName.isEmpty());
}

TEST (UserPresetsInTheEditor, ValuesThatAreNotNumbersApplyAsDefaultsNeverAsNaN)
{
    EditorRig rig;
    juce::ValueTree store ("TARNUserPresets");
    auto broken = rig.processor->parameters.copyState();
    broken.setProperty ("userPresetName", "Broken", nullptr);
    broken.getChildWithProperty ("id", "WIDTH").setProperty ("value", "nan", nullptr);
    broken.getChildWithProperty ("id", "SAT_MIX").setProperty ("value", "inf", nullptr);
    broken.getChildWithProperty ("id", "WARMTH").setProperty ("value", "lots", nullptr);
    broken.getChildWithProperty ("id", "HARMONICS").setProperty ("value", 0.4f, nullptr);
    store.addChild (broken, -1, nullptr);
    ASSERT_TRUE (UserPresetFile().write (store));
    rig.rebuildEditor();

    rig.editor->applyUserPreset (0);
    EXPECT_NEAR (rig.value ("HARMONICS"), 0.4f, 1.0e-6f);
    for (const char* id : { "WIDTH", "SAT_MIX", "WARMTH" })
        EXPECT_EQ (rig.value (id), 0.0f) << id; // their defaults
}
