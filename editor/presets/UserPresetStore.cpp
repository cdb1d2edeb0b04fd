/*
 * Keeps per-name delete records in a preset store's root attributes and answers queries about the
 * times a store holds. recordsOf parses every numbered delete attribute into a map from name to
 * latest time, and setRecords writes such a map back. recordDelete and pruneDeleteRecords
 * therefore both read, merge and rewrite the whole set rather than editing one attribute. Save
 * stamps and delete records go through the same parser, which yields 0 for anything unreadable,
 * and 0 then means no time.
 */
#include "UserPresetStore.h"

#include <algorithm>
#include <map>
#include <vector>

namespace UserPresetStore
{
const juce::Identifier type { "TARNUserPresets" };
const juce::Identifier legacyType { "DunmirZivoUserPresets" };
const juce::Identifier nameProperty { "userPresetName" };
const juce::Identifier savedAtProperty { "userPresetSavedAt" };

namespace
{
// A delete record is the root attribute "userPresetDeleted<n>" holding the time, one space and
// the name, e.g. userPresetDeleted1="1797289980753 Night Bass".
const juce::String recordPrefix { "userPresetDeleted" };

bool isRecordAttribute (const juce::Identifier& attribute)
{
    const auto text = attribute.toString();
    const auto number = text.substring (recordPrefix.length());
    // Needs at least one digit after the prefix: "userPresetDeleted" alone or
    // "userPresetDeleted2b" is no record, so setRecords leaves such attributes in place.
    return text.startsWith (recordPrefix) && number.isNotEmpty() && number.containsOnly ("0123456789");
}

// Read as text whether it came from a file or from memory; anything but plain digits is no time.
juce::int64 timeFromText (const juce::String& text)
{
    const auto digits = text.trim();

    // Eighteen digits always fit in an int64, whose largest value has nineteen. Longer text and
    // signs count as no time, so " 0042 " reads as 42 and "-5" as 0.
    if (digits.isEmpty() || digits.length() > 18 || ! digits.containsOnly ("0123456789"))
        return 0;

    return digits.getLargeIntValue();
}

// Name to the time of its latest delete, as the store records them.
std::map<juce::String, juce::int64> recordsOf (const juce::ValueTree& store)
{
    std::map<juce::String, juce::int64> records;

    for (int i = 0; i < store.getNumProperties(); ++i)
    {
        const auto attribute = store.getPropertyName (i);

        if (! isRecordAttribute (attribute))
            continue;

        const auto value = store.getProperty (attribute).toString();
        const auto space = value.indexOfChar (' ');
        // A value with no space, or one that starts with a space, has no time and is skipped. "5
        // Pad A" gives time 5 for the name "Pad A", and the name keeps any further spaces.
        const auto time = space > 0 ? timeFromText (value.substring (0, space)) : 0;

        if (time > 0)
        {
            // Two attributes of the same name merge into the later time.
            auto& latest = records[value.substring (space + 1)];
            latest = std::max (latest, time);
        }
    }

    return records;
}

void setRecords (juce::ValueTree& store, const std::map<juce::String, juce::int64>& records)
{
    // Names are gathered first and removed afterwards because removing while stepping through
    // indices would shift the remaining properties past the loop.
    juce::Array<juce::Identifier> old;
    for (int i = 0; i < store.getNumProperties(); ++i)
        if (isRecordAttribute (store.getPropertyName (i)))
            old.add (store.getPropertyName (i));

    for (const auto& attribute : old)
        store.removeProperty (attribute, nullptr);

    std::vector<std::pair<juce::String, juce::int64>> newestFirst (records.begin(), records.end());
    // The stable sort keeps ties in the map's order, ascending by name, so records of equal time
    // are cut and numbered predictably.
    std::stable_sort (newestFirst.begin(), newestFirst.end(),
                      [] (const auto& a, const auto& b) { return a.second > b.second; });
    newestFirst.resize (std::min (newestFirst.size(), (size_t) maxDeleteRecords));

    // Renumbering from 1 leaves no gaps, from record 1 up to at most maxDeleteRecords, newest
    // first.
    int number = 0;
    for (const auto& [name, time] : newestFirst)
        store.setProperty (recordPrefix + juce::String (++number), juce::String (time) + " " + name, nullptr);
}
} // namespace

bool isStore (const juce::ValueTree& tree)
{
    return tree.isValid() && (tree.hasType (type) || tree.hasType (legacyType));
}

juce::String nameOf (const juce::ValueTree& preset)
{
    return preset.getProperty (nameProperty).toString();
}

juce::StringArray getNames (const juce::ValueTree& store)
{
    juce::StringArray names;

    for (const auto& preset : store)
        names.add (nameOf (preset));

    return names;
}

bool sameAsText (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (a.getType() != b.getType() || a.getNumProperties() != b.getNumProperties()
        || a.getNumChildren() != b.getNumChildren())
        return false;

    for (int i = 0; i < a.getNumProperties(); ++i)
    {
        const auto name = a.getPropertyName (i);

        if (! b.hasProperty (name) || a.getProperty (name).toString() != b.getProperty (name).toString())
            return false;
    }

    for (int i = 0; i < a.getNumChildren(); ++i)
        if (! sameAsText (a.getChild (i), b.getChild (i)))
            return false;

    return true;
}

juce::int64 savedTimeOf (const juce::ValueTree& preset)
{
    return timeFromText (preset.getProperty (savedAtProperty).toString());
}

juce::int64 latestTimeOf (const juce::ValueTree& store, const juce::String& name)
{
    const auto records = recordsOf (store);
    const auto record = records.find (name);
    auto latest = record != records.end() ? record->second : 0;

    for (const auto& preset : store)
        if (nameOf (preset) == name)
            latest = std::max (latest, savedTimeOf (preset));

    return latest;
}

juce::int64 latestTime (const juce::ValueTree& store)
{
    juce::int64 latest = 0;

    for (const auto& [name, time] : recordsOf (store))
        latest = std::max (latest, time);

    for (const auto& preset : store)
        latest = std::max (latest, savedTimeOf (preset));

    return latest;
}

void recordDelete (juce::ValueTree& store, const juce::String& name, juce::int64 time)
{
    auto records = recordsOf (store);
    // A name without a record starts at 0, so any positive time replaces it. When 100 strictly
    // newer records are already kept, setRecords cuts this one at once.
    auto& latest = records[name];
    latest = std::max (latest, time);
    setRecords (store, records);
}

void pruneDeleteRecords (juce::ValueTree& store)
{
    setRecords (store, recordsOf (store));
}
} // namespace UserPresetStore
