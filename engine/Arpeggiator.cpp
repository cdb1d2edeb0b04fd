#include "Arpeggiator.h"

void filterToZivoRange (juce::MidiBuffer&) {}

void Arpeggiator::process (juce::MidiBuffer&, int, juce::AudioPlayHead*) {}
