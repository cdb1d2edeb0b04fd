/*
 * Drives the whole TARNSynthZivoProcessor with MIDI buffers and checks both the audio output and
 * the display values it publishes. Each test builds its own processor, sets parameters with
 * setReal before prepareToPlay, and then calls processBlock block by block through runBlock.
 * voiceOf reaches the SynthVoice behind voice 0, so voice state can be compared with the display
 * atomics. Pitch is measured with the same estimator the meter tests check.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "PluginProcessor.h"
#include "support/PitchMeter.h"
#include "support/Parameters.h"

using zivo::test::setReal;

namespace
{
SynthVoice& voiceOf (TARNSynthZivoProcessor& p)
{
    // The cast result is dereferenced directly, so these tests rely on voice 0 being a SynthVoice.
    return *dynamic_cast<SynthVoice*> (p.synth.getVoice (0));
}

// Runs one block with the given events; returns channel 0.
std::vector<float> runBlock (TARNSynthZivoProcessor& p, int numSamples, juce::MidiBuffer midi = {})
{
    // Each call makes a fresh buffer sized to the current output layout. The MIDI buffer is taken
    // by value because processBlock takes it by non-const reference.
    juce::AudioBuffer<float> buffer (p.getTotalNumOutputChannels(), numSamples);
    p.processBlock (buffer, midi);
    // Only channel 0 is copied out, so every check sees the first output channel.
    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + numSamples };
}

juce::MidiBuffer single (const juce::MidiMessage& message, int samplePosition = 0)
{
    juce::MidiBuffer midi;
    midi.addEvent (message, samplePosition);
    return midi;
}
} // namespace

TEST (VoiceProcessor, DisplayValuesFollowTheSoundingVoice)
{
    TARNSynthZivoProcessor p;
    setReal (p, "HARMONICS", 0.3f);
    setReal (p, "WARMTH", 0.4f);
    p.prepareToPlay (44100.0, 512);

    runBlock (p, 512, single (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100)));
    auto& voice = voiceOf (p);
    ASSERT_TRUE (voice.isVoiceActive());
    // A note-on velocity of 100 arrives as 100/127 ≈ 0.787.
    EXPECT_FLOAT_EQ (voice.noteVelocity, 100.0f / 127.0f);

    for (int block = 0; block < 3; ++block)
    {
        // Checked before each further block, so each comparison covers the values published by the
        // block just run.
        EXPECT_EQ (p.displayVelocity.load(), voice.noteVelocity);
        EXPECT_EQ (p.displayLevel.load(), voice.envLevel);
        EXPECT_GT (p.displayLevel.load(), 0.0f);
        EXPECT_NEAR (p.displayHarmonics.load(), 0.3f, 1e-6f);
        EXPECT_NEAR (p.displayWarmth.load(), 0.4f, 1e-6f);
        runBlock (p, 512);
    }
}

class VoiceProcessorDisplayDecay : public ::testing::TestWithParam<int> {};

// After the note ends, the displayed level keeps decaying from its last value and stops at the
// first value at or below 0.001. Velocity and harmonics keep their last values meanwhile.
TEST_P (VoiceProcessorDisplayDecay, LevelFallsByFivePercentPer512SamplesThenStops)
{
    const int blockSize = GetParam();
    TARNSynthZivoProcessor p;
    setReal (p, "HARMONICS", 0.6f);
    p.prepareToPlay (44100.0, blockSize);

    runBlock (p, blockSize, single (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 127)));
    // Twenty held blocks let the note settle before the key-up.
    for (int i = 0; i < 20; ++i)
        runBlock (p, blockSize);
    runBlock (p, blockSize, single (juce::MidiMessage::noteOff (1, 40)));

    auto& voice = voiceOf (p);
    float previous = p.displayLevel.load();
    // previous ends up as the displayed level from before the block in which the voice went
    // inactive.
    for (int i = 0; i < 1000 && voice.isVoiceActive(); ++i)
    {
        previous = p.displayLevel.load();
        runBlock (p, blockSize);
    }
    ASSERT_FALSE (voice.isVoiceActive());
    ASSERT_GT (previous, 0.001f);

    const float velocity = p.displayVelocity.load();
    // The rate is per 512 samples, so each 256-sample block applies 0.95^0.5 ≈ 0.9747, and two of
    // them match one 512-sample block.
    const float perBlock = std::pow (0.95f, (float) blockSize / 512.0f);
    float expected = previous * perBlock; // the block in which the note ended already decays
    for (int i = 0; i < 400; ++i)
    {
        ASSERT_FLOAT_EQ (p.displayLevel.load(), expected) << "block " << i;
        // Once the expected level reaches 0.001 it stops shrinking, following the display as it
        // freezes there.
        if (expected > 0.001f)
            expected *= perBlock;
        runBlock (p, blockSize);
    }

    EXPECT_LE (p.displayLevel.load(), 0.001f);
    // Together with the check above, this shows the decay stops at the first value at or below
    // 0.001.
    EXPECT_GT (p.displayLevel.load(), 0.001f * perBlock);
    EXPECT_EQ (p.displayVelocity.load(), velocity);
    EXPECT_NEAR (p.displayHarmonics.load(), 0.6f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, VoiceProcessorDisplayDecay, ::testing::Values (512, 256));

class VoiceProcessorPitch : public ::testing::TestWithParam<int> {};

TEST_P (VoiceProcessorPitch, NoteStartsAtItsEventAndPlaysItsPitch)
{
    const int channels = GetParam();
    TARNSynthZivoProcessor p;
    auto layout = p.getBusesLayout();
    // Runs once with a mono and once with a stereo output, and the voice's scratch buffer must
    // follow the chosen layout.
    layout.outputBuses.getReference (0) = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    ASSERT_TRUE (p.setBusesLayout (layout));
    setReal (p, "MOVEMENT", 0.0f);
    p.prepareToPlay (44100.0, 512);
    EXPECT_EQ (voiceOf (p).scratch.getNumChannels(), channels);

    // The note-on is placed at sample 100 of the first block.
    const auto first = runBlock (p, 512, single (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 110), 100));
    for (int i = 0; i <= 100; ++i)
        ASSERT_EQ (first[(size_t) i], 0.0f) << i; // the voice's first sample is still at level 0
    float peak = 0.0f;
    for (int i = 101; i < 512; ++i)
        peak = std::max (peak, std::abs (first[(size_t) i]));
    EXPECT_GT (peak, 0.0f);

    std::vector<float> signal;
    for (int block = 0; block < 80; ++block)
    {
        const auto x = runBlock (p, 512);
        // The first 20 blocks, about 0.23 s, are skipped, and the next 60 blocks (30720 samples)
        // are measured.
        if (block >= 20)
            signal.insert (signal.end(), x.begin(), x.end());
    }

    const double noteHz = juce::MidiMessage::getMidiNoteInHertz (40);
    // A search range of 0.75× to 1.5× around 82.4 Hz keeps the meter from locking onto an octave
    // below or above.
    const double measured = zivotest::estimateFundamentalHz (signal, 44100.0, 0.75 * noteHz, 1.5 * noteHz);
    EXPECT_NEAR (1200.0 * std::log2 (measured / noteHz), 0.0, 0.5);
}

INSTANTIATE_TEST_SUITE_P (Channels, VoiceProcessorPitch, ::testing::Values (2, 1));

TEST (VoiceProcessor, PitchWheelAndControllersLeaveTheSoundAlone)
{
    // Each render builds its own processor, so the two runs share no state.
    auto render = [] (bool withControllers)
    {
        TARNSynthZivoProcessor p;
        p.prepareToPlay (44100.0, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 90), 0);
        if (withControllers)
        {
            midi.addEvent (juce::MidiMessage::pitchWheel (1, 16000), 64);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 128);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 10), 256);
        }
        std::vector<float> out = runBlock (p, 512, midi);
        for (int block = 0; block < 8; ++block)
        {
            const auto x = runBlock (p, 512);
            out.insert (out.end(), x.begin(), x.end());
        }
        return out;
    };

    // Bit-identical output over 9 blocks shows that pitch wheel, CC 1 and CC 74 change nothing.
    EXPECT_EQ (render (true), render (false));
}
