#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Keeps the played range to MIDI notes 12 to 48; every other message passes.
void filterToZivoRange (juce::MidiBuffer& midi);

// Plays the held keys one after another in time with the host tempo or a typed tempo.
class Arpeggiator
{
public:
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
    juce::SortedSet<int, juce::DummyCriticalSection> heldNotes;
};
