/*
 * Checks SynthVoice's amplitude envelope through a VoiceTestRig built from a TARNState snapshot.
 * Each test sets a few snapshot fields, plays notes through the rig and reads the voice's envelope
 * state, level, target and velocity cutoff directly. Timings are written as time constants: a
 * level moving from A to B takes tau·ln(A/B). For example, a 12 ms attack comes within 0.5 % of
 * its target after ln(200)·12 ≈ 63.6 ms. Parameterised suites cover velocity scaling, attack,
 * sustain edges and pluck decay, and single tests cover release, key-up during a pluck, takeover,
 * fresh-note resets and quick release.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "unit/VoiceTestRig.h"

namespace
{
// Builds a default TARNState with only velocity sensitivity changed, so every test starts from the
// same baseline and overrides just the fields it exercises.
TARNState snapshotWith (float velocitySensitivity)
{
    TARNState s;
    s.velocitySensitivity = velocitySensitivity;
    return s;
}

// Renders one sample at a time until the envelope leaves `from`; returns the samples taken.
int samplesUntilStateLeaves (VoiceTestRig& rig, SynthVoice::EnvState from, int limit)
{
    // A 2-channel, 1-sample buffer makes each render step advance exactly one sample, so the state
    // can be checked after every sample.
    juce::AudioBuffer<float> buffer (2, 1);
    for (int i = 0; i < limit; ++i)
    {
        // The state is checked before rendering, so a voice already out of `from` gives 0. If the
        // loop runs out, -1 tells the caller the state never changed.
        if (rig.voice->envState != from)
            return i;
        rig.voice->renderNextBlock (buffer, 0, 1);
    }
    return -1;
}
} // namespace

// One velocity case: a sensitivity and a velocity, with the attack target and starting cutoff they
// should produce.
struct TargetCase
{
    float velocitySensitivity, velocity, envTarget, cutoff;
};

class VoiceEnvelopeTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P (VoiceEnvelopeTarget, VelocitySetsAttackTargetAndCutoff)
{
    const auto c = GetParam();
    VoiceTestRig rig (snapshotWith (c.velocitySensitivity));
    rig.noteOn (40, c.velocity);

    EXPECT_NEAR (rig.voice->envTarget, c.envTarget, 1e-5f);
    EXPECT_EQ (rig.voice->envState, SynthVoice::Attack);
    EXPECT_EQ (rig.voice->envLevel, 0.0f);
    // A fresh note jumps straight to its cutoff.
    EXPECT_FALSE (rig.voice->velocityCutoff.isSmoothing());
    EXPECT_NEAR (rig.voice->velocityCutoff.getCurrentValue(), c.cutoff, 0.01f);
}

// The targets fit 1 − 0.95·sensitivity·(1 − velocity): sensitivity 0.7 with velocity 0.5 gives 1 −
// 0.3325 = 0.6675, sensitivity 0 gives 1 at any velocity, and sensitivity 1 with velocity 0 gives
// the 0.05 floor. The cutoff is 3500 at full target and 200 at that floor.
INSTANTIATE_TEST_SUITE_P (Cases, VoiceEnvelopeTarget,
                          ::testing::Values (TargetCase { 0.7f, 1.0f, 1.0f, 3500.0f },
                                             TargetCase { 0.7f, 0.5f, 0.6675f, 1767.5f },
                                             TargetCase { 0.0f, 0.3f, 1.0f, 3500.0f },
                                             TargetCase { 1.0f, 0.0f, 0.05f, 200.0f }));

// percussive and arpOn choose the state after the attack, ampAttack is varied only to show it has
// no effect, and next is the state expected once the attack ends.
struct AttackCase
{
    bool percussive, arpOn;
    float ampAttack;
    SynthVoice::EnvState next;
};

class VoiceEnvelopeAttack : public ::testing::TestWithParam<AttackCase> {};

TEST_P (VoiceEnvelopeAttack, FixedTimeConstantThenNextState)
{
    const auto c = GetParam();
    auto s = snapshotWith (0.0f);
    s.percussive = c.percussive;
    s.arpOn = c.arpOn;
    s.ampAttack = c.ampAttack;
    VoiceTestRig rig (s);
    rig.noteOn (40, 1.0f);

    if (c.percussive)
    {
        // No attack: a fresh percussive note starts at full level.
        EXPECT_EQ (rig.voice->envState, SynthVoice::Pluck);
        EXPECT_EQ (rig.voice->envLevel, rig.voice->envTarget);
        return;
    }

    // One 12 ms time constant reaches 1 - 1/e of the target, whatever "AMP_ATTACK" says.
    const int tau = (int) std::lround (0.012 * rig.sampleRate);
    rig.render (tau);
    EXPECT_NEAR (rig.voice->envLevel, 1.0f - std::exp (-1.0f), 0.002f);

    // It leaves once within 0.5 % of the target: after ln(200) time constants.
    const int rest = samplesUntilStateLeaves (rig, SynthVoice::Attack, 20000);
    // ln(200) ≈ 5.298, so the full attack lasts about 63.6 ms for both ampAttack values. Three
    // samples of slack cover the step on which the 0.5 % test trips.
    EXPECT_NEAR (tau + rest, std::log (200.0) * 0.012 * rig.sampleRate, 3.0);
    EXPECT_EQ (rig.voice->envState, c.next);
    EXPECT_EQ (rig.voice->envLevel, rig.voice->envTarget);
}

// Both the 0.012 s and the 2.0 s ampAttack expect the same timing. An arpeggiated note goes from
// attack to Pluck instead of Decay, and a percussive one skips the attack.
INSTANTIATE_TEST_SUITE_P (Cases, VoiceEnvelopeAttack,
                          ::testing::Values (AttackCase { false, false, 0.012f, SynthVoice::Decay },
                                             AttackCase { false, false, 2.0f, SynthVoice::Decay },
                                             AttackCase { false, true, 0.012f, SynthVoice::Pluck },
                                             AttackCase { true, false, 0.012f, SynthVoice::Pluck }));

TEST (VoiceEnvelope, DecaySustainReleaseThenNoteEndClearsVoice)
{
    auto s = snapshotWith (0.0f);
    s.ampDecay = 0.1f;
    s.ampSustain = 0.5f;
    s.ampRelease = 0.2f;
    VoiceTestRig rig (s);
    rig.noteOn (40, 1.0f);

    // After 0.3 s with a 0.1 s decay the voice is still in Decay, with a level between sustain 0.5
    // and 0.6. The decay therefore approaches sustain gradually rather than arriving within the
    // decay time.
    rig.render ((int) (0.3 * rig.sampleRate));
    EXPECT_EQ (rig.voice->envState, SynthVoice::Decay);
    EXPECT_GT (rig.voice->envLevel, 0.5f);
    EXPECT_LT (rig.voice->envLevel, 0.6f);

    // A further 1.2 s lets the level settle exactly on the sustain value.
    rig.render ((int) (1.2 * rig.sampleRate));
    EXPECT_EQ (rig.voice->envState, SynthVoice::Sustain);
    EXPECT_EQ (rig.voice->envLevel, 0.5f);

    rig.noteOff (40);
    EXPECT_EQ (rig.voice->envState, SynthVoice::Sustain); // the key release acts on the next sample
    const int releaseSamples = rig.samplesUntilNoteEnds ((int) (5 * rig.sampleRate));
    // The release falls from sustain 0.5 to the 0.001 end level, a ratio of 500, so it takes
    // 0.2·ln(500) ≈ 1.24 s. The tolerance is 2 ms worth of samples.
    EXPECT_NEAR (releaseSamples, 0.2 * std::log (500.0) * rig.sampleRate, 0.002 * rig.sampleRate);

    EXPECT_FALSE (rig.voice->isVoiceActive());
    EXPECT_FALSE (rig.voice->envActive);
    EXPECT_EQ (rig.voice->envState, SynthVoice::Idle);
    EXPECT_EQ (rig.voice->envLevel, 0.0f);
    // Once the note has ended the voice adds nothing, so every rendered sample must be exactly
    // zero.
    for (float sample : rig.render (256))
        ASSERT_EQ (sample, 0.0f);
}

// sustain is the setting under test, and level is the value expected to be held after 1 s with a
// 0.05 s decay.
struct SustainCase
{
    float sustain;
    float level;
    int samplesToEndAfterKeyUp; // -1: not checked
};

class VoiceEnvelopeSustainEdge : public ::testing::TestWithParam<SustainCase> {};

TEST_P (VoiceEnvelopeSustainEdge, HoldsLevelWhileKeyIsDown)
{
    const auto c = GetParam();
    auto s = snapshotWith (0.0f);
    s.ampSustain = c.sustain;
    s.ampDecay = 0.05f;
    VoiceTestRig rig (s);
    rig.noteOn (40, 1.0f);
    rig.render ((int) (1.0 * rig.sampleRate));

    EXPECT_EQ (rig.voice->envState, SynthVoice::Sustain);
    EXPECT_EQ (rig.voice->envLevel, c.level);
    EXPECT_TRUE (rig.voice->isVoiceActive());

    if (c.samplesToEndAfterKeyUp >= 0)
    {
        rig.noteOff (40);
        EXPECT_EQ (rig.samplesUntilNoteEnds (1000), c.samplesToEndAfterKeyUp);
    }
}

// Sustain 0 holds a silent but active note, which ends on the first release sample.
INSTANTIATE_TEST_SUITE_P (Cases, VoiceEnvelopeSustainEdge,
                          ::testing::Values (SustainCase { 1.0f, 1.0f, -1 }, SustainCase { 0.0f, 0.0f, 2 }));

// seconds is the pluck time constant expected for this combination of percussive, arpOn and
// fastDecay.
struct PluckCase
{
    bool percussive, arpOn, fastDecay;
    float seconds;
};

class VoiceEnvelopePluck : public ::testing::TestWithParam<PluckCase> {};

TEST_P (VoiceEnvelopePluck, DecaysToTheEndWithTheKeyHeld)
{
    const auto c = GetParam();
    auto s = snapshotWith (0.0f);
    s.percussive = c.percussive;
    s.arpOn = c.arpOn;
    s.fastDecay = c.fastDecay;
    VoiceTestRig rig (s);
    // The coefficient is checked in every case, including the plain note, whose 0.05 s fast-decay
    // value never drives a pluck.
    EXPECT_FLOAT_EQ (rig.voice->getDecayCoeff(), rig.multiplier (c.seconds));

    if (! c.percussive && ! c.arpOn)
        return; // plain notes never pluck

    rig.noteOn (40, 1.0f);
    // A percussive note starts at full level, so only the arpeggiated note spends the ln(200)·12
    // ms attack first.
    const double attack = c.percussive ? 0.0 : std::log (200.0) * 0.012;
    // The pluck then falls from 1 to 0.001, which is ln(1000) ≈ 6.91 time constants. At 0.3 s that
    // is about 2.07 s; at 1.5 s it is about 10.36 s plus the attack, still inside the 12 s limit.
    const double expected = (attack + c.seconds * std::log (1000.0)) * rig.sampleRate;
    const int taken = rig.samplesUntilNoteEnds ((int) (12 * rig.sampleRate));
    // The tolerance is 0.2 % of the expected length plus 4 samples.
    EXPECT_NEAR (taken, expected, 0.002 * expected + 4);
}

INSTANTIATE_TEST_SUITE_P (Cases, VoiceEnvelopePluck,
                          ::testing::Values (PluckCase { true, false, true, 0.3f },
                                             PluckCase { true, false, false, 1.4f },
                                             PluckCase { false, true, true, 0.4f },
                                             PluckCase { false, true, false, 1.5f },
                                             PluckCase { false, false, true, 0.05f }));

// Key-up during an arpeggiated pluck: with fastDecay it ends the note quickly, and without it the
// pluck carries on untouched.
TEST (VoiceEnvelope, ArpeggiatedFastDecayKeyUpCutsPluckShort)
{
    for (const bool fastDecay : { true, false })
    {
        auto s = snapshotWith (0.0f);
        s.arpOn = true;
        s.fastDecay = fastDecay;
        VoiceTestRig rig (s);
        rig.noteOn (40, 1.0f);
        rig.render ((int) (0.1 * rig.sampleRate));
        ASSERT_EQ (rig.voice->envState, SynthVoice::Pluck);

        const float level = rig.voice->envLevel;
        rig.noteOff (40);

        if (fastDecay)
        {
            // 4 ms release from the present level, after the one sample that switches to it.
            const double expected = 1.0 + 0.004 * std::log (level / 0.001) * rig.sampleRate;
            EXPECT_NEAR (rig.samplesUntilNoteEnds (10000), expected, 2.0);
        }
        else
        {
            rig.render (100);
            EXPECT_EQ (rig.voice->envState, SynthVoice::Pluck);
            // Each sample multiplies the level by the 1.5 s pluck multiplier, so 100 samples scale
            // it by that multiplier to the 100th power.
            EXPECT_NEAR (rig.voice->envLevel, level * std::pow (rig.multiplier (1.5f), 100.0f), 1e-4f);
        }
    }
}

// Retriggering a sounding voice restarts the attack from the current level instead of zero. It
// keeps oscillator phase, output history and drift, so the new note carries on from the sound
// already playing.
TEST (VoiceEnvelope, TakeoverKeepsTheSoundingNoteGoing)
{
    VoiceTestRig rig (snapshotWith (0.7f));
    rig.noteOn (40, 1.0f);
    rig.render ((int) (0.2 * rig.sampleRate));

    const float level = rig.voice->envLevel;
    const float phase = rig.voice->osc1Phase;
    const float lastOut = rig.voice->lastOut;
    const auto drift = rig.voice->driftTime;
    ASSERT_GT (level, 0.9f);

    // The synthesiser stops the voice without tail-off and restarts it at once.
    rig.noteOn (45, 0.5f);
    EXPECT_EQ (rig.voice->envState, SynthVoice::Attack);
    EXPECT_TRUE (rig.voice->keyDown);
    EXPECT_EQ (rig.voice->envLevel, level);
    EXPECT_EQ (rig.voice->osc1Phase, phase);
    EXPECT_EQ (rig.voice->lastOut, lastOut);
    EXPECT_EQ (rig.voice->driftTime, drift);
    // 0.6675 matches the target for sensitivity 0.7 and velocity 0.5 in the velocity cases.
    EXPECT_NEAR (rig.voice->envTarget, 0.6675f, 1e-5f);
    // MIDI note 45 is 110 Hz.
    EXPECT_FLOAT_EQ (rig.voice->noteHz, 110.0f);

    // The cutoff glides to the new velocity's value over 20 ms.
    EXPECT_TRUE (rig.voice->velocityCutoff.isSmoothing());
    // Just after the retrigger, the cutoff still holds 3500, the value for the previous note's
    // velocity of 1.
    EXPECT_NEAR (rig.voice->velocityCutoff.getCurrentValue(), 3500.0f, 0.01f);
    // floor keeps the count at or under 20 ms, so arriving at 1767.5 within it shows the glide
    // takes no longer than that.
    rig.render ((int) std::floor (0.02 * rig.sampleRate));
    EXPECT_FALSE (rig.voice->velocityCutoff.isSmoothing());
    EXPECT_NEAR (rig.voice->velocityCutoff.getCurrentValue(), 1767.5f, 0.01f);
}

TEST (VoiceEnvelope, FreshNoteRestartsPhasesAndFilters)
{
    struct Case
    {
        const char* name;
        float sustain;
        bool releaseFirst;
    };

    // After the note ended, and while a note is held at silent sustain: both are fresh.
    for (const auto c : { Case { "after end", 1.0f, true }, Case { "silent sustain", 0.0f, false } })
    {
        SCOPED_TRACE (c.name);
        auto s = snapshotWith (0.0f);
        s.ampSustain = c.sustain;
        s.ampDecay = 0.01f;
        VoiceTestRig rig (s);
        rig.noteOn (40, 1.0f);
        rig.render ((int) (0.5 * rig.sampleRate));
        if (c.releaseFirst)
        {
            rig.noteOff (40);
            rig.render ((int) (0.5 * rig.sampleRate));
            ASSERT_FALSE (rig.voice->isVoiceActive());
        }
        else
        {
            ASSERT_TRUE (rig.voice->isVoiceActive());
        }

        // A new note on an ended or silent voice starts from level 0 with every oscillator phase
        // at 0.5. Output history, realism ramp and DC filter state are cleared, and the cutoff is
        // set without a glide.
        rig.noteOn (43, 1.0f);
        EXPECT_EQ (rig.voice->envLevel, 0.0f);
        EXPECT_EQ (rig.voice->osc1Phase, 0.5f);
        EXPECT_EQ (rig.voice->osc2Phase, 0.5f);
        EXPECT_EQ (rig.voice->subPhase, 0.5f);
        EXPECT_EQ (rig.voice->lastOut, 0.0f);
        EXPECT_EQ (rig.voice->realismRamp, 0.0f);
        EXPECT_EQ (rig.voice->dcY1, 0.0f);
        EXPECT_FALSE (rig.voice->velocityCutoff.isSmoothing());
    }
}

// stopNote without tail-off sends the envelope straight into a quick release toward 0.
TEST (VoiceEnvelope, QuickReleaseWithoutTailOffEndsTheNote)
{
    VoiceTestRig rig (snapshotWith (0.0f));
    rig.noteOn (40, 1.0f);
    rig.render ((int) (0.2 * rig.sampleRate));
    const float level = rig.voice->envLevel;

    rig.voice->stopNote (0.0f, false);
    EXPECT_EQ (rig.voice->envState, SynthVoice::QuickRelease);
    EXPECT_EQ (rig.voice->envTarget, 0.0f);
    EXPECT_FALSE (rig.voice->keyDown);

    // The level falls to 0.001 with a 2 ms time constant. For example, from 0.9 that takes
    // 0.002·ln(900) ≈ 13.6 ms.
    const double expected = 0.002 * std::log (level / 0.001) * rig.sampleRate;
    EXPECT_NEAR (rig.samplesUntilNoteEnds (10000), expected, 2.0);
    EXPECT_FALSE (rig.voice->isVoiceActive());
}
