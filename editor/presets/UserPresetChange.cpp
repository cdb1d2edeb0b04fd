#include "UserPresetChange.h"

#include "UserPresetStore.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

using UserPresetStore::nameOf;
using UserPresetStore::sameAsText;
using UserPresetStore::savedTimeOf;

namespace
{
// A time for a change made now: now, but later than `latestSeen` and than every time given
// before in this process, so changes keep their order within a millisecond too.
juce::int64 timeAfter (juce::int64 latestSeen)
{
    static juce::int64 last = 0;
    last = std::max ({ last + 1, juce::Time::currentTimeMillis(), latestSeen + 1 });
    return last;
}

// Whether `candidate` is the very preset `chosen` was copied from: the same saved time, or for a
// preset without one, the same content.
bool isVeryPreset (const juce::ValueTree& candidate, const juce::ValueTree& chosen)
{
    const auto time = savedTimeOf (chosen);

    if (savedTimeOf (candidate) != time)
        return false;

    return time != 0 || sameAsText (candidate, chosen);
}

// The preset the user chose, as it now sits in `store`: of its name, the very preset preferred,
// then the one nearest its old position; -1 when none of its name is left.
int findChosen (const juce::ValueTree& store, const juce::ValueTree& chosen, int oldIndex)
{
    const auto name = nameOf (chosen);
    int best = -1;
    bool bestSame = false;
    int bestDistance = std::numeric_limits<int>::max();

    for (int i = 0; i < store.getNumChildren(); ++i)
    {
        const auto candidate = store.getChild (i);

        if (nameOf (candidate) != name)
            continue;

        const bool same = isVeryPreset (candidate, chosen);
        const int distance = std::abs (i - oldIndex);

        if ((same && ! bestSame) || (same == bestSame && distance < bestDistance))
        {
            best = i;
            bestSame = same;
            bestDistance = distance;
        }
    }

    return best;
}

int firstNamed (const juce::ValueTree& store, const juce::String& name)
{
    for (int i = 0; i < store.getNumChildren(); ++i)
        if (nameOf (store.getChild (i)) == name)
            return i;

    return -1;
}
} // namespace

UserPresetChange::UserPresetChange (Kind kindToUse, const juce::ValueTree& presetToUse, int indexToUse)
    : kind (kindToUse), preset (presetToUse), index (indexToUse)
{
}

UserPresetChange UserPresetChange::save (const juce::ValueTree& state, const juce::String& name)
{
    auto named = state.createCopy();
    named.setProperty (UserPresetStore::nameProperty, name, nullptr);
    return { Kind::save, named, -1 };
}

UserPresetChange UserPresetChange::remove (const juce::ValueTree& shown, int index)
{
    return { Kind::remove, shown.getChild (index).createCopy(), index };
}

bool UserPresetChange::makeOn (juce::ValueTree& store)
{
    if (! preset.isValid()) // a delete of a row that was not there
        return false;

    if (time == 0)
        time = timeAfter (UserPresetStore::latestTime (store));

    const auto name = nameOf (preset);

    // Per name, the change made last wins: a save or delete of this name made at or after this
    // change stands, and this one is dropped.
    if (UserPresetStore::latestTimeOf (store, name) >= time)
        return false;

    if (kind == Kind::save)
    {
        if (const auto first = firstNamed (store, name); first >= 0)
            store.removeChild (first, nullptr);

        // A copy: the change may be made again on another store.
        auto saved = preset.createCopy();
        saved.setProperty (UserPresetStore::savedAtProperty, time, nullptr);
        store.addChild (saved, -1, nullptr);
    }
    else
    {
        // Every preset of this name here was saved before the delete.
        if (const auto chosen = findChosen (store, preset, index); chosen >= 0)
            store.removeChild (chosen, nullptr);

        UserPresetStore::recordDelete (store, name, time);
    }

    return true;
}
