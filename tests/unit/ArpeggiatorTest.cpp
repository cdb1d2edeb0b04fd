/*
 * Tests the Arpeggiator on its own: MIDI goes in blocks at 48 kHz, and the note events it writes
 * back into the same buffer are read out; one test goes through the processor's processBlock
 * instead. makeArp sets the fields directly. run turns each block's output into Events with
 * absolute sample positions. FakePlayHead supplies the host's tempo or its lack. At 120 BPM a
 * sixteenth is 48000 × 60 / 120 / 4 = 6000 samples, so a key pressed at sample 0 first sounds at
 * 5999.
 */
#include <gtest/gtest.h>
#include "Arpeggiator.h"
#include "PluginProcessor.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>
#include "support/Parameters.h"

namespace
{
// Every expected sample position below is derived from this rate.
constexpr double kRate = 48000.0;

struct Event
{
    // Counted from the start of the first block run, not from the block that holds the event.
    long sample;
    bool on;
    int note;
    int channel;
    int velocity;
};

// A host's play head: no position at all, a position without tempo, or one with a tempo.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    bool hasPosition = true;
    std::optional<double> bpm;

    juce::Optional<PositionInfo> getPosition() const override
    {
        // An empty Optional stands for a host with no position; a position with no bpm set stands
        // for a host without tempo.
        if (! hasPosition)
            return {};

        PositionInfo info;
        if (bpm)
            info.setBpm (*bpm);
        return info;
    }
};

std::vector<Event> eventsOf (const juce::MidiBuffer& midi, long blockStart)
{
    std::vector<Event> events;
    for (const auto metadata : midi)
    {
        const auto m = metadata.getMessage();
        // Only note-ons and note-offs are kept, so the counts below are of notes alone.
        if (m.isNoteOnOrOff())
            events.push_back ({ blockStart + metadata.samplePosition, m.isNoteOn(), m.getNoteNumber(),
                                m.getChannel(), (int) m.getVelocity() });
    }
    return events;
}

// The defaults here are rate 2 and override 0: sixteenths, following the host, or 120 BPM when
// there is no host tempo.
Arpeggiator makeArp (int rate = 2, float bpmOverride = 0.0f)
{
    Arpeggiator arp;
    arp.sampleRate = kRate;
    arp.enabled = true;
    arp.rate = rate;
    arp.bpmOverride = bpmOverride;
    return arp;
}

// Feeds blocks of blockSize samples; input[b] holds the events of block b (if any).
// Returns every generated note event with its position counted from the first block.
std::vector<Event> run (Arpeggiator& arp, int blockSize, int numBlocks,
                        const std::vector<juce::MidiBuffer>& input = {},
                        juce::AudioPlayHead* playHead = nullptr, long firstSample = 0)
{
    std::vector<Event> all;
    for (int b = 0; b < numBlocks; ++b)
    {
        juce::MidiBuffer midi;
        // Blocks past the end of input start empty.
        if (b < (int) input.size())
            midi = input[(size_t) b];

        // The arpeggiator writes its output into the buffer it was given, so the events are read
        // from midi after this call.
        arp.process (midi, blockSize, playHead);
        const auto events = eventsOf (midi, firstSample + (long) b * blockSize);
        all.insert (all.end(), events.begin(), events.end());
    }
    return all;
}

juce::MidiBuffer press (std::initializer_list<std::pair<int, int>> noteAtSample)
{
    juce::MidiBuffer midi;
    for (const auto& [note, sample] : noteAtSample)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 80), sample);
    return midi;
}

std::vector<Event> noteOns (const std::vector<Event>& events)
{
    std::vector<Event> ons;
    for (const auto& e : events)
        if (e.on)
            ons.push_back (e);
    return ons;
}

enum class Host { none, noPosition, noTempo, tempo };

struct TempoCase
{
    const char* name;
    float bpmOverride;
    Host host;
    double hostBpm;
    int rate;
    long step;
};
} // namespace

// One key pressed at sample 0 after silence: the first note comes one whole step later
// (the boundary falls on the sample where the count reaches the step), then one per step.
TEST (Arpeggiator, StepLengthFollowsTempoSourceAndRate)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Step = 48000 × 60 / tempo / 4, 2 or 1 for rates 2, 1 and 0. Host 120 gives 6000, and
    // override 150 gives 4800. Overrides of 0 and 0.5 follow the host. With no usable host tempo
    // the arpeggio plays at 120. Tempos are held to 20..300, which is 36000 to 2400 samples.
    const TempoCase cases[] {
        { "host 120", 0.0f, Host::tempo, 120.0, 2, 6000 },
        { "override 0.5 follows the host", 0.5f, Host::tempo, 60.0, 2, 12000 },
        { "no play head", 0.0f, Host::none, 0.0, 2, 6000 },
        { "play head without position", 0.0f, Host::noPosition, 0.0, 2, 6000 },
        { "position without tempo", 0.0f, Host::noTempo, 0.0, 2, 6000 },
        { "host tempo not a number", 0.0f, Host::tempo, nan, 2, 6000 },
        { "override 150 beats the host", 150.0f, Host::tempo, 60.0, 2, 4800 },
        { "override 1 plays at 20", 1.0f, Host::tempo, 120.0, 2, 36000 },
        { "override 19.5 plays at 20", 19.5f, Host::tempo, 120.0, 2, 36000 },
        { "override 300", 300.0f, Host::none, 0.0, 2, 2400 },
        { "host 10 plays at 20", 0.0f, Host::tempo, 10.0, 2, 36000 },
        { "host 20", 0.0f, Host::tempo, 20.0, 2, 36000 },
        { "host 1000 plays at 300", 0.0f, Host::tempo, 1000.0, 2, 2400 },
        { "rate 0 quarter notes", 0.0f, Host::tempo, 120.0, 0, 24000 },
        { "rate 1 eighth notes", 0.0f, Host::tempo, 120.0, 1, 12000 },
        { "rate 9 as sixteenths", 0.0f, Host::tempo, 120.0, 9, 6000 },
        { "rate -1 as quarters", 0.0f, Host::tempo, 120.0, -1, 24000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        FakePlayHead head;
        head.hasPosition = c.host != Host::noPosition;
        if (c.host == Host::tempo)
            head.bpm = c.hostBpm;

        auto arp = makeArp (c.rate, c.bpmOverride);
        const int blockSize = 512;
        // Enough blocks to pass the third boundary. For a 6000-sample step, 18000 / 512 = 35, plus
        // one is 36 blocks or 18432 samples, which is past 17999.
        const int numBlocks = (int) (3 * c.step / blockSize) + 1;
        const auto ons = noteOns (run (arp, blockSize, numBlocks, { press ({ { 40, 0 } }) },
                                       c.host == Host::none ? nullptr : &head));

        ASSERT_EQ (ons.size(), 3u);
        for (size_t k = 0; k < ons.size(); ++k)
        {
            // The k-th note sounds on the last sample of the k-th step: 5999, 11999 and 17999 for
            // 6000.
            EXPECT_EQ (ons[k].sample, (long) (k + 1) * c.step - 1);
            EXPECT_EQ (ons[k].note, 40);
            EXPECT_EQ (ons[k].channel, 1);
            EXPECT_EQ (ons[k].velocity, 100);
        }
    }
}

TEST (Arpeggiator, PlaysHeldKeysUpwardsWhateverTheOrderPressed)
{
    struct Case
    {
        const char* name;
        bool pressedWhileOff;
    };

    // The second case shows that keys pressed while the switch is off are remembered and played
    // once it is on.
    for (const auto& c : { Case { "pressed while on", false }, Case { "pressed before switching on", true } })
    {
        SCOPED_TRACE (c.name);
        auto arp = makeArp();
        auto keys = press ({ { 47, 10 }, { 40, 100 } });
        // A key on channel 5 at velocity 64 joins the pattern too. Order goes by note number
        // alone, 40, 43, 47 and round again, whatever the press order.
        keys.addEvent (juce::MidiMessage::noteOn (5, 43, (juce::uint8) 64), 300);

        std::vector<Event> events;
        if (c.pressedWhileOff)
        {
            arp.enabled = false;
            run (arp, 512, 1, { keys });
            arp.enabled = true;
            // 60 blocks span 30720 samples, enough for five note-ons from 5999 to 29999.
            events = run (arp, 512, 60);
        }
        else
        {
            events = run (arp, 512, 60, { keys });
        }

        const auto ons = noteOns (events);
        ASSERT_GE (ons.size(), 5u);
        const int expected[] { 40, 43, 47, 40, 43 };
        for (size_t k = 0; k < 5; ++k)
            EXPECT_EQ (ons[k].note, expected[k]) << "note " << k;
    }
}

// A block long enough for the gate ends the note 0.75 of a step after it starts; a note-on
// too late in its block for that lasts to the next boundary (note-off before the next note-on).
TEST (Arpeggiator, GateEndsNotesInsideABlockAndLegatoAcrossBlocks)
{
    struct Case
    {
        int blockSize;
        long firstNoteOff;
    };
    // The gate is 0.75 × 6000 = 4500 samples, so the note that starts at 5999 ends at 10499 only
    // if the block holding its note-on reaches that sample. A 10500-sample block ends on it; a
    // 10499-sample block falls one short.
    const Case cases[] {
        { 12000, 5999 + 4500 },  // the gate fits well inside the block
        { 10500, 5999 + 4500 },  // ... and on the block's last sample
        { 10499, 11999 },        // one sample short: the note lasts to the next boundary
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.blockSize);
        auto arp = makeArp();
        const auto events = run (arp, c.blockSize, 2, { press ({ { 40, 0 } }) });
        ASSERT_GE (events.size(), 3u);
        EXPECT_TRUE (events[0].on);
        EXPECT_EQ (events[0].sample, 5999);
        EXPECT_FALSE (events[1].on);
        EXPECT_EQ (events[1].note, 40);
        EXPECT_EQ (events[1].channel, 1);
        EXPECT_EQ (events[1].sample, c.firstNoteOff);
        EXPECT_TRUE (events[2].on);
        EXPECT_EQ (events[2].sample, 11999);
    }
    {
        SCOPED_TRACE ("512-sample blocks");
        auto arp = makeArp();
        // With 512-sample blocks, no note-on's block reaches its gate end. Each note therefore
        // lasts to the next boundary, where its note-off comes on the same sample just before the
        // next note-on.
        const auto events = run (arp, 512, 50, { press ({ { 40, 0 } }) });
        ASSERT_EQ (events.size(), 7u); // on at 5999; then off and on at 11999, 17999, 23999
        EXPECT_TRUE (events[0].on);
        for (size_t k = 1; k + 1 < events.size(); k += 2)
        {
            EXPECT_FALSE (events[k].on);
            EXPECT_TRUE (events[k + 1].on);
            // Pair k's note-off falls at (k / 2 + 2) × 6000 − 1: k = 1 gives 11999, k = 3 gives
            // 17999, and k = 5 gives 23999.
            EXPECT_EQ (events[k].sample, (long) (k / 2 + 2) * 6000 - 1);
            EXPECT_EQ (events[k + 1].sample, events[k].sample);
        }
    }
}

TEST (Arpeggiator, ConsumesEveryIncomingEventWhileOnAndPassesThemWhileOff)
{
    juce::MidiBuffer incoming;
    incoming.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100), 0);
    incoming.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 10);
    incoming.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 20);
    incoming.addEvent (juce::MidiMessage::allNotesOff (1), 30);
    incoming.addEvent (juce::MidiMessage::controllerEvent (2, 7, 100), 40);

    // In both states key 40 is recorded as held; only the output differs. It is empty while on.
    // While off, every event passes, including sustain, pitch wheel, all-notes-off and another
    // channel's controller.
    for (const bool on : { true, false })
    {
        SCOPED_TRACE (on ? "on" : "off");
        auto arp = makeArp();
        arp.enabled = on;

        auto midi = incoming;
        arp.process (midi, 512, nullptr);

        EXPECT_EQ (midi.getNumEvents(), on ? 0 : incoming.getNumEvents());
        EXPECT_TRUE (arp.heldNotes.contains (40));
        EXPECT_EQ (arp.heldNotes.size(), 1);
    }
}

TEST (Arpeggiator, ReleasingAKeyPlayedBeforeSwitchingOnStillEndsItsNote)
{
    // Key 45 sounded before the arpeggio took over; key 40 is the arpeggio's own sounding note.
    auto arp = makeArp();
    // 12 blocks reach 6144 samples, past the first note at 5999, so the arpeggio's note 40 is
    // sounding.
    run (arp, 512, 12, { press ({ { 40, 0 } }) });
    ASSERT_EQ (arp.currentNote, 40);

    juce::MidiBuffer incoming;
    incoming.addEvent (juce::MidiMessage::noteOff (3, 45), 100);
    // A note-on with velocity 0 counts as a note-off.
    incoming.addEvent (juce::MidiMessage::noteOn (2, 47, (juce::uint8) 0), 200);
    incoming.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 300);
    const auto events = run (arp, 512, 1, { incoming });

    // Both releases come out at sample 0, 47 before 45, and the controller is consumed. The
    // arpeggio's note 40 keeps sounding because key 40 is still held.
    ASSERT_EQ (events.size(), 2u);
    for (const auto& e : events)
    {
        EXPECT_FALSE (e.on);
        EXPECT_EQ (e.sample, 0);
    }
    EXPECT_EQ (events[0].note, 47);
    EXPECT_EQ (events[1].note, 45);
    EXPECT_EQ (arp.currentNote, 40);
}

TEST (Arpeggiator, IgnoresNoteEventsWhoseNoteByteIsNotAMidiNote)
{
    // A direct caller may hand over raw bytes that the processor's range filter would have dropped.
    const juce::uint8 raw[][3] = { { 0x80, 200, 0 }, { 0x92, 128, 0 }, { 0x90, 255, 100 } };
    // Note numbers 200, 128 and 255 are outside MIDI's 0..127. They are consumed while on and
    // passed while off, and they never become held keys.
    for (const bool on : { true, false })
    {
        SCOPED_TRACE (on ? "on" : "off");
        auto arp = makeArp();
        arp.enabled = on;
        juce::MidiBuffer midi;
        for (const auto& bytes : raw)
            midi.addEvent (bytes, 3, 10);

        arp.process (midi, 512, nullptr);

        EXPECT_EQ (midi.getNumEvents(), on ? 0 : (int) std::size (raw));
        EXPECT_TRUE (arp.heldNotes.isEmpty());
    }
}

TEST (Arpeggiator, ReleasingAllKeysEndsTheNoteAtSampleZeroAndRestartsTheCount)
{
    auto arp = makeArp();
    run (arp, 512, 12, { press ({ { 40, 0 } }) }); // first note at 5999, still sounding
    ASSERT_EQ (arp.currentNote, 40);

    juce::MidiBuffer release;
    // Releasing the last key ends the note at sample 0 of the block, not at the release's sample
    // 200.
    release.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 0), 200);
    const auto released = run (arp, 512, 1, { release });
    ASSERT_EQ (released.size(), 1u);
    EXPECT_FALSE (released[0].on);
    EXPECT_EQ (released[0].note, 40);
    EXPECT_EQ (released[0].sample, 0);

    // The new run counts from its own first sample, so a note-on at 5999 shows the count restarted
    // after the release.
    const auto again = noteOns (run (arp, 512, 12, { press ({ { 43, 0 } }) }));
    ASSERT_EQ (again.size(), 1u);
    EXPECT_EQ (again[0].sample, 5999);
    EXPECT_EQ (again[0].note, 43);
}

// What the processor does in the first block that reads the switch as off.
TEST (Arpeggiator, SwitchingOffEndsTheSoundingNoteAtSampleZero)
{
    auto arp = makeArp();
    run (arp, 512, 12, { press ({ { 40, 0 } }) });
    ASSERT_EQ (arp.currentNote, 40);

    // With the stop flag set and the switch off, one block ends note 40 at sample 0 on channel 1.
    // It lets the played note through at its own sample, and it clears both currentNote and the
    // flag.
    arp.pendingStop = true;
    arp.enabled = false;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (2, 30, (juce::uint8) 90), 100);
    arp.process (midi, 512, nullptr);

    const auto events = eventsOf (midi, 0);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_FALSE (events[0].on);
    EXPECT_EQ (events[0].note, 40);
    EXPECT_EQ (events[0].sample, 0);
    EXPECT_EQ (events[0].channel, 1);
    EXPECT_TRUE (events[1].on); // played notes pass again
    EXPECT_EQ (events[1].note, 30);
    EXPECT_EQ (events[1].sample, 100);
    EXPECT_EQ (arp.currentNote, -1);
    EXPECT_FALSE (arp.pendingStop);
}

TEST (Arpeggiator, ProcessorEndsTheArpNoteInTheBlockThatReadsArpOnAsOff)
{
    // Here ARP_ON is a parameter set with setReal, and the arpeggiator is read back through
    // processor.arpeggiator.
    TARNSynthZivoProcessor processor;
    processor.prepareToPlay (kRate, 512);

    auto setParam = [&processor] (const char* id, float value) { zivo::test::setReal (processor, id, value); };
    setParam ("ARP_ON", 1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    std::vector<Event> events;
    // Twelve 512-sample blocks reach 6144 samples. The key pressed in block 0 is consumed, and
    // only the arpeggio's first note, at 5999, comes out.
    for (int b = 0; b < 12; ++b)
    {
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100), 0);
        processor.processBlock (buffer, midi);
        const auto blockEvents = eventsOf (midi, b * 512L);
        events.insert (events.end(), blockEvents.begin(), blockEvents.end());
    }

    ASSERT_EQ (events.size(), 1u); // the played note was consumed; the arpeggio's first note sounds
    EXPECT_EQ (events[0].sample, 5999);
    EXPECT_TRUE (events[0].on);

    // The very next block carries the note-off at sample 0, although no key was released.
    setParam ("ARP_ON", 0.0f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    const auto off = eventsOf (midi, 0);
    ASSERT_EQ (off.size(), 1u);
    EXPECT_FALSE (off[0].on);
    EXPECT_EQ (off[0].note, 40);
    EXPECT_EQ (off[0].sample, 0);
    EXPECT_EQ (processor.arpeggiator.currentNote, -1);
}
