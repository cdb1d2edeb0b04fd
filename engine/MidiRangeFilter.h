#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Keeps the played range to MIDI notes 12 to 48: note-ons, note-offs and polyphonic
// aftertouch outside it are dropped, every other message passes with its sample position.
void filterToZivoRange (juce::MidiBuffer& midi);

// The same, using scratch as working space so the audio thread does not allocate once
// scratch has been reserved; scratch is left holding nothing of use.
void filterToZivoRange (juce::MidiBuffer& midi, juce::MidiBuffer& scratch);
