#pragma once

#include <juce_data_structures/juce_data_structures.h>

// What a store of user presets holds. Its tree is of type "TARNUserPresets" (or the legacy
// "DunmirZivoUserPresets", kept as read); its children are the presets in list order, each a
// parameter tree named by "userPresetName" and stamped with the time it was saved. Its own
// attributes record, per name lately deleted, when it was deleted last: readers of files written
// before these records read them as attributes and list only the presets.
namespace UserPresetStore
{
extern const juce::Identifier type;            // "TARNUserPresets"
extern const juce::Identifier legacyType;      // "DunmirZivoUserPresets"
extern const juce::Identifier nameProperty;    // "userPresetName"
extern const juce::Identifier savedAtProperty; // "userPresetSavedAt"

// The most delete records a store keeps: the newest.
constexpr int maxDeleteRecords = 100;

bool isStore (const juce::ValueTree& tree);

// A preset's name; "" for one without.
juce::String nameOf (const juce::ValueTree& preset);

// The presets' names in list order; a preset without a name lists as "".
juce::StringArray getNames (const juce::ValueTree& store);

// Both trees alike, every property compared as the text a file holds: a value kept in memory
// may be a number, the same value read back is text, and juce::var compares those two loosely.
bool sameAsText (const juce::ValueTree& a, const juce::ValueTree& b);

// Times are milliseconds since 1970 UTC. A preset without a readable time, as those of files
// written before presets recorded it, counts as saved at 0, the oldest.
juce::int64 savedTimeOf (const juce::ValueTree& preset);

// The latest time the store holds of `name`: a preset's save or the record of its delete; 0 for none.
juce::int64 latestTimeOf (const juce::ValueTree& store, const juce::String& name);

// The latest time the store holds of any name.
juce::int64 latestTime (const juce::ValueTree& store);

// Records that `name` was deleted at `time`, unless a later delete of it is on record.
void recordDelete (juce::ValueTree& store, const juce::String& name, juce::int64 time);

// Keeps the newest records, newest first, and drops the ones that cannot be read.
void pruneDeleteRecords (juce::ValueTree& store);
} // namespace UserPresetStore
