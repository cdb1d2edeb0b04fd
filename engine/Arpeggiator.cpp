#include "Arpeggiator.h"
#include <array>
#include <bitset>
#include <cmath>

namespace
{
constexpr int kArpChannel = 1;
constexpr juce::uint8 kArpVelocity = 100;
constexpr double kFallbackBpm = 120.0;

void addNoteOn (juce::MidiBuffer& midi, int note, int samplePosition)
{
    midi.addEvent (juce::MidiMessage::noteOn (kArpChannel, note, kArpVelocity), samplePosition);
}

void addNoteOff (juce::MidiBuffer& midi, int note, int samplePosition, int channel = kArpChannel)
{
    midi.addEvent (juce::MidiMessage::noteOff (channel, note), samplePosition);
}
} // namespace

//==============================================================================
int HeldNoteSet::indexOf (int note) const noexcept
{
    for (int i = 0; i < count; ++i)
        if (notes[(size_t) i] == note)
            return i;

    return -1;
}

bool HeldNoteSet::add (int note) noexcept
{
    if (! juce::isPositiveAndBelow (note, (int) notes.size()) || contains (note))
        return false;

    int insertAt = count;
    while (insertAt > 0 && notes[(size_t) insertAt - 1] > note)
    {
        notes[(size_t) insertAt] = notes[(size_t) insertAt - 1];
        --insertAt;
    }

    notes[(size_t) insertAt] = note;
    ++count;
    return true;
}

void HeldNoteSet::removeValue (int note) noexcept
{
    const int index = indexOf (note);
    if (index < 0)
        return;

    for (int i = index; i < count - 1; ++i)
        notes[(size_t) i] = notes[(size_t) i + 1];

    --count;
}

bool HeldNoteSet::contains (int note) const noexcept
{
    return indexOf (note) >= 0;
}

//==============================================================================
void Arpeggiator::trackHeldNotes (const juce::MidiBuffer& midi) noexcept
{
    for (const auto metadata : midi)
    {
        if (metadata.numBytes < 3)
            continue;

        const int kind = metadata.data[0] & 0xf0;
        const int note = metadata.data[1];
        const int velocity = metadata.data[2];

        if (kind == 0x90 && velocity > 0)
            heldNotes.add (note);
        else if (kind == 0x80 || kind == 0x90)
            heldNotes.removeValue (note);
    }
}

void Arpeggiator::releaseNotesPlayedBeforeTakingOver (juce::MidiBuffer& midi) noexcept
{
    // A key released while the arpeggio runs may still sound from before it was switched on;
    // its note-off is the only one that can end it, so it goes on at the block's start. The
    // arpeggio's own note is left to the arpeggio.
    std::array<std::bitset<128>, 16> released {};
    bool any = false;
    for (const auto metadata : midi)
    {
        // A note byte of 128 or more names no note (and would throw from the bitset).
        if (metadata.numBytes < 3 || metadata.data[1] >= 128)
            continue;
        const int kind = metadata.data[0] & 0xf0;
        const int note = metadata.data[1];
        if ((kind == 0x80 || (kind == 0x90 && metadata.data[2] == 0)) && note != currentNote)
        {
            released[(size_t) (metadata.data[0] & 0x0f)].set ((size_t) note);
            any = true;
        }
    }

    midi.clear();
    if (! any)
        return;

    for (int channel = 0; channel < 16; ++channel)
        for (int note = 0; note < 128; ++note)
            if (released[(size_t) channel].test ((size_t) note))
                addNoteOff (midi, note, 0, channel + 1);
}

double Arpeggiator::tempoBpm (juce::AudioPlayHead* playHead) const
{
    if (bpmOverride > 0.5f)
        return bpmOverride;

    if (playHead != nullptr)
        if (const auto position = playHead->getPosition())
            if (const auto bpm = position->getBpm())
                // A host tempo that is not a number would stall the step clock for good.
                if (! std::isnan (*bpm))
                    return *bpm;

    return kFallbackBpm;
}

void Arpeggiator::process (juce::MidiBuffer& midi, int numSamples, juce::AudioPlayHead* playHead)
{
    static constexpr double kRateMult[3] { 1.0, 0.5, 0.25 };

    trackHeldNotes (midi);

    if (! enabled)
    {
        // Played notes pass; only the note left sounding by switching off is ended.
        if (pendingStop && currentNote >= 0)
        {
            addNoteOff (midi, currentNote, 0);
            currentNote = -1;
            pendingStop = false;
        }
        return;
    }

    // While on, the incoming events are consumed, whatever they are, but for the note-offs
    // that end notes played before the arpeggio took over.
    releaseNotesPlayedBeforeTakingOver (midi);

    if (heldNotes.isEmpty())
    {
        if (currentNote >= 0)
        {
            addNoteOff (midi, currentNote, 0);
            currentNote = -1;
        }
        stepPhase = 0.0;
        step = 0;
        return;
    }

    const double bpm = tempoBpm (playHead);
    const double secondsPerBeat = bpm < 20.0 ? 3.0 : 60.0 / juce::jmin (bpm, 300.0);
    const double stepLength = secondsPerBeat * sampleRate * kRateMult[juce::jlimit (0, 2, rate)];

    const float g = juce::jlimit (0.05f, 0.99f, gate);
    const int span = juce::jlimit (1, 3, octaves);
    const int numHeld = heldNotes.size();
    const int count = span * numHeld;
    const int noteLength = (int) (stepLength * g);

    for (int i = 0; i < numSamples; ++i)
    {
        stepPhase += 1.0;
        if (stepPhase < stepLength)
            continue;

        stepPhase -= stepLength;

        if (currentNote >= 0)
        {
            addNoteOff (midi, currentNote, i);
            currentNote = -1;
        }

        // Upwards through the held keys, one octave higher on each pass of the span.
        const int index = step % count;
        ++step;
        const int note = heldNotes[index % numHeld] + 12 * (index / numHeld);

        addNoteOn (midi, note, i);
        currentNote = note;

        // A gate that reaches past this block is dropped: the note lasts to the next step.
        if (i + noteLength < numSamples)
        {
            addNoteOff (midi, note, i + noteLength);
            currentNote = -1;
        }
    }
}
