#include "MidiRangeFilter.h"

namespace
{
constexpr int kLowestNote = 12;
constexpr int kHighestNote = 48;

// Works on the raw bytes so that long system-exclusive messages are never copied.
bool isKept (const juce::MidiMessageMetadata& event)
{
    if (event.numBytes < 2)
        return true;

    // Note-on (velocity 0 included, as it counts as a note-off), note-off and polyphonic aftertouch.
    const int kind = event.data[0] & 0xf0;
    const bool carriesNote = kind == 0x90 || kind == 0x80 || kind == 0xa0;
    if (! carriesNote)
        return true;

    const int note = event.data[1];
    return note >= kLowestNote && note <= kHighestNote;
}
} // namespace

void filterToZivoRange (juce::MidiBuffer& midi)
{
    juce::MidiBuffer scratch;
    filterToZivoRange (midi, scratch);
}

void filterToZivoRange (juce::MidiBuffer& midi, juce::MidiBuffer& scratch)
{
    bool anyDropped = false;
    for (const auto metadata : midi)
    {
        if (! isKept (metadata))
        {
            anyDropped = true;
            break;
        }
    }

    if (! anyDropped)
        return;

    scratch.clear();
    for (const auto metadata : midi)
        if (isKept (metadata))
            scratch.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);

    // The kept events never take more room than midi already has, so copying them back
    // reuses its storage instead of trading it for the scratch buffer's.
    midi.clear();
    midi.addEvents (scratch, 0, -1, 0);
    scratch.clear();
}
