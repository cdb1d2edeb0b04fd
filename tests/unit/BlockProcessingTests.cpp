/*
 * Drives TARNSynthZivoProcessor through prepareToPlay and processBlock and checks what a block
 * leaves behind: the host tempo read from a play head, parameter values copied into the
 * arpeggiator and chorus, an emptied MIDI buffer, the state a second preparation resets or keeps,
 * one long block matching its prepared-size pieces, silence before preparation, and non-finite
 * parameter values playing like the default. A fake play head supplies an optional position, and a
 * small helper renders one block with the processor's own channel count. Each test builds its own
 * processors, so no state carries from one test to the next. Parameters are set before
 * preparation, and preparation comes before the blocks being checked.
 */
#include <gtest/gtest.h>
#include "PluginProcessor.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include "support/Parameters.h"

using zivo::test::setReal;

namespace
{
// Play head whose answer the test chooses per step: no position at all, or a position with or
// without a tempo.
struct FakePlayHead : juce::AudioPlayHead
{
    // An empty optional makes getPosition return an empty juce::Optional, which the processor must
    // treat as "no position", not as a tempo of zero.
    std::optional<PositionInfo> position;
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! position)
            return {};
        return *position;
    }
};

// Sizes the buffer from getTotalNumOutputChannels so the block matches whatever bus layout the
// processor has; the MIDI buffer is a by-value copy, so a caller's events are never emptied.
void process (TARNSynthZivoProcessor& processor, int numSamples, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), numSamples);
    processor.processBlock (buffer, midi);
}
} // namespace

TEST (BlockProcessing, HostTempoFollowsThePlayHeadAndKeepsItsValueWithoutOne)
{
    TARNSynthZivoProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    FakePlayHead head;

    // attach chooses between the fake head and nullptr; bpm is set only when present, so
    // hasPosition with no bpm gives a position without tempo.
    struct Step { bool attach; std::optional<double> bpm; bool hasPosition; double expected; };
    const Step steps[] = {
        { false, {}, false, 120.0 },   // never had a play head: the constructed value
        { true, 97.0, true, 97.0 },    // host tempo
        { true, {}, true, 120.0 },     // a position without tempo
        { true, 143.5, true, 143.5 },
        { true, {}, false, 143.5 },    // no position: keep the last tempo
        { false, {}, false, 143.5 },   // no play head: keep it too
        { true, std::numeric_limits<double>::quiet_NaN(), true, 120.0 }, // a tempo that is not a number
    };

    for (const auto& step : steps)
    {
        // Cleared on every step so a position from the previous step cannot leak into a step that
        // wants none.
        head.position.reset();
        if (step.hasPosition)
        {
            juce::AudioPlayHead::PositionInfo info;
            if (step.bpm)
                info.setBpm (*step.bpm);
            head.position = info;
        }
        processor.setPlayHead (step.attach ? &head : nullptr);
        process (processor, 256);
        // The table shows two different rules: a missing position or play head keeps the last
        // tempo (143.5 stays), while a position without a tempo, or with a NaN tempo, falls back
        // to 120.
        EXPECT_DOUBLE_EQ (processor.hostBpm.load(), step.expected);
    }
}

TEST (BlockProcessing, SettingsReachTheArpeggiatorAndChorusAsWholeNumbers)
{
    TARNSynthZivoProcessor processor;
    processor.prepareToPlay (44100.0, 256);

    // Parameters hold floats; after one block the chorus mode and the arpeggiator rate arrive as
    // ints, while the tempo override keeps its fraction (99.5).
    setReal (processor, "JUNO_CHORUS", 2.0f);
    setReal (processor, "ARP_RATE", 1.0f);
    setReal (processor, "ARP_BPM_OVERRIDE", 99.5f);
    setReal (processor, "ARP_ON", 1.0f);
    process (processor, 256);

    EXPECT_EQ (processor.chorus.mode, 2);
    EXPECT_EQ (processor.arpeggiator.rate, 1);
    EXPECT_FLOAT_EQ (processor.arpeggiator.bpmOverride, 99.5f);
    EXPECT_TRUE (processor.arpeggiator.enabled);
    // Mode, octaves and gate were never set, so these are the values the processor hands on from
    // the parameters' defaults.
    EXPECT_EQ (processor.arpeggiator.mode, 0);
    EXPECT_EQ (processor.arpeggiator.octaves, 1);
    EXPECT_FLOAT_EQ (processor.arpeggiator.gate, 0.75f);

    // Switching off is remembered for the arpeggiator to end its note.
    setReal (processor, "ARP_ON", 0.0f);
    // A note is planted by hand so that the switch-off has something to end; -1 afterwards shows
    // it was released.
    processor.arpeggiator.currentNote = 40;
    process (processor, 256);
    EXPECT_FALSE (processor.arpeggiator.enabled);
    EXPECT_EQ (processor.arpeggiator.currentNote, -1);
}

// The plug-in has no MIDI output: a block hands back no events, neither the host's nor the ones
// the keyboard and the arpeggiator added (the VST3 wrapper asserts on any that are left).
TEST (BlockProcessing, LeavesNoMidiEventsBehind)
{
    TARNSynthZivoProcessor processor;
    processor.prepareToPlay (48000.0, 8192);
    setReal (processor, "ARP_ON", 1.0f);
    processor.keyboardState.noteOn (1, 43, 0.8f);

    // First a block exactly at the prepared size, then one 100 samples longer, each with a host
    // note-on at sample 0 plus the keyboard's held note 43 and the arpeggiator's own notes.
    for (const int blockSize : { 8192, 8192 + 100 })
    {
        SCOPED_TRACE (blockSize);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100), 0);
        juce::AudioBuffer<float> buffer (2, blockSize);
        processor.processBlock (buffer, midi);
        EXPECT_TRUE (midi.isEmpty());
    }
    // Confirms the arpeggiator actually produced events during these blocks, so the empty MIDI
    // buffers are not empty only because nothing happened.
    EXPECT_GE (processor.arpeggiator.step, 1); // the arpeggio did play within those blocks
}

TEST (BlockProcessing, PrepareSetsTheStagesAndLeavesSettingsAndDisplayAlone)
{
    TARNSynthZivoProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    processor.hostBpm = 87.0;
    processor.displayVelocity = 0.4f;
    processor.chorus.mode = 3;
    processor.movementPhase[0] = 0.3f;
    processor.arpeggiator.heldNotes.add (40);
    processor.arpeggiator.currentNote = 41;

    // The second preparation changes the sample rate and the maximum block size; the checks below
    // separate per-rate stage state from user-facing settings and display values.
    processor.prepareToPlay (96000.0, 128);

    EXPECT_DOUBLE_EQ (processor.hostBpm.load(), 87.0);
    EXPECT_FLOAT_EQ (processor.displayVelocity.load(), 0.4f);
    EXPECT_EQ (processor.chorus.mode, 3);
    EXPECT_FLOAT_EQ (processor.movementPhase[0], 0.3f);
    // Held notes and the current note are cleared, unlike the settings above, so no note hangs
    // across a rate change.
    EXPECT_TRUE (processor.arpeggiator.heldNotes.isEmpty());
    EXPECT_EQ (processor.arpeggiator.currentNote, -1);
    EXPECT_DOUBLE_EQ (processor.arpeggiator.sampleRate, 96000.0);

    for (int i = 0; i < 2; ++i)
    {
        const double f = i == 0 ? 800.0 : 2200.0;
        const double t = std::tan (juce::MathConstants<double>::pi * f / 96000.0);
        // First-order all-pass coefficient (t - 1) / (t + 1) with t = tan(pi f / fs). For example,
        // 800 Hz at 96 kHz gives t ≈ 0.02619 and a coefficient of about -0.949.
        EXPECT_FLOAT_EQ (processor.allpassCoeff[i], (float) ((t - 1.0) / (t + 1.0)));
    }
    // Scratch buffers follow the new maximum block size of 128.
    EXPECT_EQ (processor.widthScratch.getNumSamples(), 128);
    EXPECT_EQ (processor.dryBuffer.getNumChannels(), 2);
    ASSERT_NE (processor.oversampler, nullptr);
    // The reported latency is the oversampler's latency rounded to whole samples.
    EXPECT_EQ (processor.getLatencySamples(), (int) std::lround (processor.oversampler->getLatencyInSamples()));
}

TEST (BlockProcessing, ABlockLongerThanPreparedSoundsLikeThePreparedPieces)
{
    constexpr int prepared = 256, total = 1000;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100), 10);
    midi.addEvent (juce::MidiMessage::noteOff (1, 40), 700);
    midi.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 90), 800);

    auto setUp = [] (TARNSynthZivoProcessor& p)
    {
        setReal (p, "JUNO_CHORUS", 3.0f);
        setReal (p, "SAT_MIX", 0.5f);
        setReal (p, "WIDTH", 0.5f);
        // Parameters are set before preparing, so both processors start from identical state.
        p.prepareToPlay (48000.0, prepared);
    };

    TARNSynthZivoProcessor whole, pieces;
    setUp (whole);
    setUp (pieces);

    juce::AudioBuffer<float> one (2, total);
    auto midiCopy = midi;
    whole.processBlock (one, midiCopy);

    juce::AudioBuffer<float> expected (2, total);
    for (int start = 0; start < total; start += prepared)
    {
        // 1000 samples split as 256, 256, 256, 232. addEvents shifts each event by -start, so the
        // note-off at 700 lands at 188 in the third piece and the note-on at 800 at 32 in the
        // last.
        const int length = std::min (prepared, total - start);
        juce::MidiBuffer part;
        part.addEvents (midi, start, length, -start);
        juce::AudioBuffer<float> block (2, length);
        pieces.processBlock (block, part);
        for (int ch = 0; ch < 2; ++ch)
            expected.copyFrom (ch, start, block, ch, 0, length);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < total; ++i)
        {
            ASSERT_TRUE (std::isfinite (one.getSample (ch, i)));
            // Exact float equality: splitting a long block must not change a single bit of the
            // output.
            ASSERT_EQ (one.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << " sample " << i;
        }
}

TEST (BlockProcessing, ABlockBeforePreparationIsSilent)
{
    TARNSynthZivoProcessor processor;
    juce::AudioBuffer<float> buffer (2, 64);
    // Zeroes the fresh buffer, then one non-zero input sample checks that an unprepared processor
    // neither passes input through nor plays the note.
    buffer.applyGain (0.0f);
    buffer.setSample (0, 3, 1.0f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);
}

TEST (BlockProcessing, AValueThatIsNotAFiniteNumberPlaysAsTheParametersDefault)
{
    // A host can hand a parameter any value; every stage is at work so each parameter is read.
    auto setUp = [] (TARNSynthZivoProcessor& p)
    {
        // Non-neutral values for chorus, saturation, width, filter, envelope and movement, so each
        // parameter affects the output.
        for (const auto& [id, value] : { std::pair { "JUNO_CHORUS", 3.0f }, { "SAT_MIX", 0.5f }, { "SATURATION", 0.5f },
                                         { "WIDTH", 0.5f }, { "HARMONICS", 0.5f }, { "WARMTH", 0.5f },
                                         { "FILTER_ENV", 0.5f }, { "FILTER_RESO", 0.5f }, { "AMP_SUSTAIN", 0.5f },
                                         { "AMP_DECAY", 0.2f }, { "MOVEMENT", 0.5f } })
            setReal (p, id, value);
        p.prepareToPlay (48000.0, 512);
    };
    auto play = [] (TARNSynthZivoProcessor& p)
    {
        // 24 blocks of 512 samples: the note starts in block 0 and stops in block 20, so the
        // release is rendered too.
        juce::AudioBuffer<float> out (2, 24 * 512);
        juce::AudioBuffer<float> block (2, 512);
        for (int b = 0; b < 24; ++b)
        {
            juce::MidiBuffer midi;
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 0);
            if (b == 20)
                midi.addEvent (juce::MidiMessage::noteOff (1, 36), 0);
            p.processBlock (block, midi);
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, b * 512, block, ch, 0, 512);
        }
        return out;
    };
    auto allFinite = [] (const juce::AudioBuffer<float>& b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                if (! std::isfinite (b.getSample (ch, i)))
                    return false;
        return true;
    };
    // memcmp compares bit patterns, which is stricter than ==: a NaN output never matches, and -0
    // differs from +0.
    auto sameBits = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        for (int ch = 0; ch < 2; ++ch)
            if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
                return false;
        return true;
    };

    const float badValues[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity() };

    // Used only to list the parameters and their defaults; the processors that play are built
    // fresh for each case.
    TARNSynthZivoProcessor layout;
    for (auto* p : layout.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter&> (*p).getParameterID();
        SCOPED_TRACE (id);

        TARNSynthZivoProcessor reference;
        setUp (reference);
        // getDefaultValue is normalised, which is what setValueNotifyingHost expects.
        reference.parameters.getParameter (id)->setValueNotifyingHost (p->getDefaultValue());
        const auto expected = play (reference);

        for (const float bad : badValues)
        {
            SCOPED_TRACE (bad);
            TARNSynthZivoProcessor processor;
            setUp (processor);
            auto* raw = processor.parameters.getRawParameterValue (id);
            // Writing the raw atomic skips the parameter's own range conversion, so the non-finite
            // value reaches processBlock as it is.
            raw->store (bad);
            EXPECT_TRUE (sameBits (play (processor), expected));

            // A good value afterwards plays as it should.
            raw->store (reference.parameters.getRawParameterValue (id)->load());
            const auto after = play (processor);
            EXPECT_TRUE (allFinite (after));
            // Above 0.01 means the note is still audible after the bad value, not just finite.
            EXPECT_GT (after.getMagnitude (0, after.getNumSamples()), 0.01f);
        }
    }
}
