/*
 * Checks filterToZivoRange, which edits a MidiBuffer in place, either on its own or with a scratch
 * buffer supplied by the caller. Note-ons, note-offs and aftertouch are kept only for notes 12 to
 * 48, while every other message passes, including whole system-exclusive messages. Both forms of
 * the call must give the same result.
 */
#include <gtest/gtest.h>
#include "MidiRangeFilter.h"

#include <vector>

namespace
{
// kept says whether the filter should leave the message in the buffer.
struct RangeCase
{
    const char* name;
    juce::MidiMessage message;
    bool kept;
};

std::vector<RangeCase> rangeCases()
{
    using M = juce::MidiMessage;
    // Each note-bearing type is tried at 11, 12, 48 and 49 to pin both boundaries. Channel 3 shows
    // that the channel plays no part. Velocity-0 note-ons are judged by their note like any other:
    // note 60 is dropped and note 30 is kept.
    return {
        { "note-on 11", M::noteOn (1, 11, (juce::uint8) 90), false },
        { "note-on 12", M::noteOn (1, 12, (juce::uint8) 90), true },
        { "note-on 48", M::noteOn (3, 48, (juce::uint8) 90), true },
        { "note-on 49", M::noteOn (1, 49, (juce::uint8) 90), false },
        { "note-off 11", M::noteOff (1, 11), false },
        { "note-off 12", M::noteOff (1, 12), true },
        { "note-off 48", M::noteOff (1, 48), true },
        { "note-off 49", M::noteOff (1, 49), false },
        { "velocity-0 note-on 60", M::noteOn (1, 60, (juce::uint8) 0), false },
        { "velocity-0 note-on 30", M::noteOn (1, 30, (juce::uint8) 0), true },
        { "aftertouch 11", M::aftertouchChange (1, 11, 64), false },
        { "aftertouch 12", M::aftertouchChange (1, 12, 64), true },
        { "aftertouch 48", M::aftertouchChange (1, 48, 64), true },
        { "aftertouch 49", M::aftertouchChange (1, 49, 64), false },
        { "controller 100", M::controllerEvent (1, 100, 127), true },
        { "sustain pedal", M::controllerEvent (1, 64, 127), true },
        { "pitch wheel", M::pitchWheel (1, 16383), true },
        { "channel pressure", M::channelPressureChange (1, 100), true },
        { "program change", M::programChange (1, 90), true },
        { "all notes off", M::allNotesOff (1), true },
    };
}

// Copies each event's sample position and message in buffer order.
std::vector<std::pair<int, juce::MidiMessage>> eventsOf (const juce::MidiBuffer& midi)
{
    std::vector<std::pair<int, juce::MidiMessage>> events;
    for (const auto metadata : midi)
        events.emplace_back (metadata.samplePosition, metadata.getMessage());
    return events;
}

// Compares only size and raw bytes, so message timestamps do not matter.
bool sameBytes (const juce::MidiMessage& a, const juce::MidiMessage& b)
{
    return a.getRawDataSize() == b.getRawDataSize()
        && std::memcmp (a.getRawData(), b.getRawData(), (size_t) a.getRawDataSize()) == 0;
}
} // namespace

// Each case sits between two kept events, so the order and positions around it show too;
// both forms of the filter must agree.
TEST (MidiRangeFilter, KeepsNotesTwelveToFortyEightAndEveryOtherMessage)
{
    const auto keptBefore = juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100);
    const auto keptAfter = juce::MidiMessage::noteOff (1, 40);

    for (const bool withScratch : { false, true })
    {
        for (const auto& c : rangeCases())
        {
            SCOPED_TRACE (juce::String (c.name) + (withScratch ? " (scratch)" : ""));

            juce::MidiBuffer midi;
            midi.addEvent (keptBefore, 3);
            midi.addEvent (c.message, 17);
            // The case and keptAfter share position 17, and MidiBuffer keeps insertion order at
            // equal positions. A kept case must therefore stay before keptAfter.
            midi.addEvent (keptAfter, 17);

            juce::MidiBuffer scratch;
            if (withScratch)
                filterToZivoRange (midi, scratch);
            else
                filterToZivoRange (midi);

            const auto events = eventsOf (midi);
            // The ASSERT stops this case before events is indexed, if the count is wrong.
            ASSERT_EQ (events.size(), c.kept ? 3u : 2u);
            EXPECT_EQ (events.front().first, 3);
            EXPECT_TRUE (sameBytes (events.front().second, keptBefore));
            if (c.kept)
            {
                EXPECT_EQ (events[1].first, 17);
                EXPECT_TRUE (sameBytes (events[1].second, c.message));
            }
            EXPECT_EQ (events.back().first, 17);
            EXPECT_TRUE (sameBytes (events.back().second, keptAfter));
        }
    }
}

TEST (MidiRangeFilter, SystemExclusivePassesWhole)
{
    // The sysex is surrounded by enough bytes that a partial pass would show. Note 100 at position
    // 6 is out of range, so only the sysex should remain, unchanged.
    const juce::uint8 payload[] { 0x7d, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b };
    const auto sysex = juce::MidiMessage::createSysExMessage (payload, (int) sizeof (payload));

    juce::MidiBuffer midi;
    midi.addEvent (sysex, 5);
    midi.addEvent (juce::MidiMessage::noteOn (1, 100, (juce::uint8) 100), 6);

    juce::MidiBuffer scratch;
    filterToZivoRange (midi, scratch);

    const auto events = eventsOf (midi);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].first, 5);
    EXPECT_TRUE (sameBytes (events[0].second, sysex));
}
