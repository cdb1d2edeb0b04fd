#pragma once

#include <juce_data_structures/juce_data_structures.h>

// One save or delete a window made to its list of user presets, kept until the file holds it.
//
// Per preset name, the change made last wins, whichever window made it and whichever writes
// first. A change takes its time when it is first made on a store: now, but later than every
// time that store holds, so a clock that ran ahead elsewhere cannot make the user's newest change
// look older. A saved preset keeps its save's time, and a delete leaves a record of its name and
// time in the store. A change is made only when it is later than everything the store holds of
// its name; otherwise a later save or delete of that name stands, and the change is dropped.
class UserPresetChange
{
public:
    // `state`, deep-copied and named `name`, replaces the first preset of exactly that name and
    // goes to the end of the list.
    static UserPresetChange save (const juce::ValueTree& state, const juce::String& name);

    // The preset at `index` of `shown` (the list the user chose from) goes: that very preset while
    // it is there, else the one of its name nearest its position. Nothing when `index` is outside `shown`.
    static UserPresetChange remove (const juce::ValueTree& shown, int index);

    // Makes the change on `store`, by the rule above; false when it is dropped.
    bool makeOn (juce::ValueTree& store);

    // When it was made; 0 until it is first made on a store.
    juce::int64 getTime() const { return time; }

private:
    enum class Kind { save, remove };

    UserPresetChange (Kind kind, const juce::ValueTree& preset, int index);

    Kind kind;
    juce::ValueTree preset; // saved: the named copy; deleted: a copy of the one chosen
    int index;              // deleted: its position in the list it was chosen from
    juce::int64 time = 0;
};
