#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <array>

// The note numbers of the held keys, ascending and unique. MIDI has only 128 notes, so the
// set lives in a fixed array and holding or releasing keys never allocates.
class HeldNoteSet
{
public:
    // Adds the note unless it is already held or is not a MIDI note; true when it was added.
    bool add (int note) noexcept;
    void removeValue (int note) noexcept;
    bool contains (int note) const noexcept;
    void clear() noexcept { count = 0; }

    int size() const noexcept { return count; }
    bool isEmpty() const noexcept { return count == 0; }
    // The index-th lowest held note; 0 for an index outside the set.
    int operator[] (int index) const noexcept { return juce::isPositiveAndBelow (index, count) ? notes[(size_t) index] : 0; }

    const int* begin() const noexcept { return notes.data(); }
    const int* end() const noexcept { return notes.data() + count; }

private:
    int indexOf (int note) const noexcept;

    std::array<int, 128> notes {};
    int count = 0;
};

// Plays the held keys one after another in time with the host tempo or a typed tempo;
// while off it only keeps track of the held keys.
class Arpeggiator
{
public:
    // Updates the held keys from midi and, when enabled, replaces midi's events with the
    // arpeggiated notes of this block (positions are sample offsets within the block).
    void process (juce::MidiBuffer& midi, int numSamples, juce::AudioPlayHead* playHead);

    bool enabled = false;
    float bpmOverride = 0.0f;
    int rate = 2;
    int mode = 0;
    int octaves = 1;
    float gate = 0.75f;
    double sampleRate = 44100.0;
    double stepPhase = 0.0;
    int step = 0;
    int currentNote = -1;
    bool pendingStop = false;
    HeldNoteSet heldNotes;

private:
    void trackHeldNotes (const juce::MidiBuffer& midi) noexcept;
    void releaseNotesPlayedBeforeTakingOver (juce::MidiBuffer& midi) noexcept;
    double tempoBpm (juce::AudioPlayHead* playHead) const;
};
