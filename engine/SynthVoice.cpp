/*
 * Runs the single voice: oscillator increments, filters and the amplitude envelope. updateState
 * copies the shared settings and retunes the filters. startNote arms the envelope, either afresh
 * or as a takeover of a note that is still sounding, and stopNote releases it. processEnvelope
 * then advances the level one sample at a time until endNote frees the voice.
 */
#include "SynthVoice.h"
#include <cmath>

namespace
{
constexpr float kShelfHz = 80.0f;
constexpr float kShelfQ = 0.707f;
constexpr float kFreshLevel = 0.001f;   // below this a note-on starts the voice afresh
constexpr float kEndLevel = 0.001f;     // below this a decaying note ends
} // namespace

bool SynthVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<SynthSound*> (sound) != nullptr;
}

float SynthVoice::multiplierFor (float seconds) const
{
    // Per-sample multiplier that shrinks a level by a factor of e every `seconds`; for example,
    // 0.05 s at 48 kHz gives exp(−1/2400) ≈ 0.99958.
    return std::exp (-1.0f / (seconds * sampleRate));
}

float SynthVoice::onePoleFor (float seconds) const
{
    // One-pole step that covers about 63 % of the distance to a target in `seconds`.
    return 1.0f - multiplierFor (seconds);
}

std::uint32_t SynthVoice::nextRandomState()
{
    rngState = rngState * 1664525u + 1013904223u;
    return rngState;
}

void SynthVoice::updateSampleSteps()
{
    steps.drift = 1.0 / (double) sampleRate;
    steps.ampLfo = 0.22f / sampleRate;
    steps.cutoffLfo1 = 0.17f / sampleRate;
    steps.cutoffLfo2 = 0.23f / sampleRate;
    steps.vibrato = 4.5f / sampleRate;
    steps.note = noteHz / sampleRate;
    steps.sub = 0.5f * noteHz / sampleRate;
}

void SynthVoice::prepareToPlay (double newSampleRate, int samplesPerBlock, int numOutputChannels)
{
    sampleRate = (float) newSampleRate;
    updateSampleSteps();

    // The filters keep one state per channel but the voice runs them on channel 0 only.
    const juce::dsp::ProcessSpec spec { newSampleRate,
                                        (juce::uint32) juce::jmax (1, samplesPerBlock),
                                        (juce::uint32) juce::jmax (1, numOutputChannels) };

    toneFilter.prepare (spec);
    toneFilter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    toneFilter.setCutoffFrequency (belowNyquist (800.0f));
    for (auto* lowpass : { &lowpass1, &lowpass2 })
    {
        lowpass->prepare (spec);
        lowpass->setType (juce::dsp::StateVariableTPTFilterType::lowpass);
        lowpass->setCutoffFrequency (belowNyquist (250.0f));
    }

    zivoShelf.coefficients = juce::dsp::IIR::Coefficients<float>::makeLowShelf (sampleRate, kShelfHz, kShelfQ, 1.0f);
    zivoShelf.reset();
    shelfGain = 1.0f;

    bodyPeak.coefficients = juce::dsp::IIR::Coefficients<float>::makePeakFilter (sampleRate, 280.0f, 1.5f, 0.6683439f);
    bodyPeak.reset();

    // Ramp lengths in whole samples, worked out in double so 0.02 s at 48 kHz is exactly 960.
    velocityCutoff.reset ((int) std::floor (newSampleRate * 0.02));
    toneCutoff.reset ((int) std::floor (newSampleRate * 0.05));
    toneCutoff.setCurrentAndTargetValue (20000.0f);

    realismRampCoeff = onePoleFor (0.3f);

    // Resized only when the shape changes, so a repeated prepare with the same sizes keeps the
    // existing buffer.
    if (scratch.getNumChannels() != numOutputChannels || scratch.getNumSamples() != samplesPerBlock)
        scratch.setSize (juce::jmax (0, numOutputChannels), juce::jmax (0, samplesPerBlock), false, true);
}

void SynthVoice::updateState (const TARNState& s)
{
    state = s;

    toneCutoff.setTargetValue (state.mellow ? 1400.0f : 20000.0f);

    // Detune of up to 7 cents, where full movement gives 2^(7/1200) ≈ 1.00405; startNote applies
    // it to the second oscillator's increment.
    detune = std::exp2 (7.0f * state.movement / 1200.0f);

    // Resonance runs from 0.707 to 4.0 on the first lowpass and from 0.707 to 1.2 on the second.
    lowpass1.setResonance (0.707f + 3.293f * state.filterResonance);
    lowpass2.setResonance (0.707f + 0.493f * state.filterResonance);

    // The shelf gain is 10^(0.6·boost), so 0.5 gives about 2 (+6 dB) and 1 gives about 3.98 (+12
    // dB). The 0.0001 tolerance stops an unchanged setting from rebuilding the coefficients on
    // every call.
    const float gain = std::pow (10.0f, 0.05f * 12.0f * state.zivoBoost);
    if (std::abs (gain - shelfGain) > 0.0001f)
    {
        shelfGain = gain;
        const auto shelf = juce::dsp::IIR::ArrayCoefficients<float>::makeLowShelf (sampleRate, kShelfHz, kShelfQ, gain);
        // Rewrite the existing coefficients in place: same order, so no allocation and the state stays.
        if (zivoShelf.coefficients != nullptr && zivoShelf.coefficients->getFilterOrder() == 2)
            *zivoShelf.coefficients = shelf;
        else
            zivoShelf.coefficients = new juce::dsp::IIR::Coefficients<float> (shelf);
        recomputeAmplitudeCompensation();
    }
}

void SynthVoice::recomputeAmplitudeCompensation()
{
    // This is the scale that cancels the shelf's gain at the note's fundamental. It stays 1 before
    // any note has set noteHz, and also when the magnitude is near zero.
    ampCompensation = 1.0f;
    if (zivoShelf.coefficients == nullptr || ! (noteHz > 0.0f))
        return;

    const double magnitude = zivoShelf.coefficients->getMagnitudeForFrequency ((double) noteHz, (double) sampleRate);
    if (magnitude > 1e-6)
        ampCompensation = (float) (1.0 / magnitude);
}

void SynthVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int)
{
    noteVelocity = velocity;
    noteHz = (float) juce::MidiMessage::getMidiNoteInHertz (midiNoteNumber, 440.0);
    updateSampleSteps();

    // A voice still sounding takes the new note over without a break.
    const bool fresh = envLevel < kFreshLevel;

    // Only a fresh note resets the phases, the filter states and the random LFO start points. A
    // takeover keeps them and changes only the increments, so the pitch moves without restarting
    // the waveform.
    if (fresh)
    {
        osc1Phase = 0.5f;
        lastOut = 0.0f;
    }

    osc1Inc = noteHz / sampleRate;
    osc2Inc = detune * noteHz / sampleRate;
    subInc = 0.5f * noteHz / sampleRate;

    if (fresh)
    {
        osc2Phase = 0.5f;
        subPhase = 0.5f;
    }

    keyDown = true;
    envActive = true;

    const float vs = state.velocitySensitivity;
    // Velocity scales the target between 1 − 0.95·vs and 1; at the default vs of 0.7, velocity 0.5
    // gives 0.335 + 0.665·0.5 ≈ 0.67.
    envTarget = (1.0f - 0.95f * vs) + 0.95f * vs * velocity;

    if (fresh)
    {
        envLevel = 0.0f;
        realismRamp = 0.0f;
    }

    decayCoeff = multiplierFor (juce::jmax (state.ampDecay, 0.001f));
    releaseCoeff = multiplierFor (juce::jmax (state.ampRelease, 0.001f));

    envState = Attack;

    if (fresh)
    {
        // The low 16 bits are scaled to 0..1, and the two draws seed the drift and LFO start
        // phases so successive fresh notes do not start in lockstep.
        const float r1 = (float) (nextRandomState() & 0xFFFFu) / 65535.0f;
        const float r2 = (float) (nextRandomState() & 0xFFFFu) / 65535.0f;
        driftTime = r1;
        ampLfoPhase = 0.7f * r2;
        cutoffLfoPhase1 = 0.25f + 0.5f * r1;
        cutoffLfoPhase2 = 0.15f + 0.6f * r2;
        vibratoPhase = 0.3f * r2;
    }

    // The attack is a one-pole of 1 ms for percussive notes and 12 ms otherwise.
    attackCoeff = onePoleFor (state.percussive ? 0.001f : 0.012f);

    // Percussive notes re-arm a decaying 200 Hz click and a short noise burst on every note, fresh
    // or not. A percussive takeover keeps its current level and reaches the new target through
    // Attack.
    if (state.percussive)
    {
        pitchEnv = 1.0f;
        pitchEnvCoeff = multiplierFor (0.014f);
        clickAmp = 0.55f;
        clickCoeff = multiplierFor (0.009f);
        clickPhase = 0.5f;
        clickInc = 200.0f / sampleRate;
        noiseAmp = 0.18f;
        noiseCoeff = multiplierFor (0.003f);
        noiseLp = 0.0f;

        if (fresh)
        {
            // A fresh percussive note starts at full level, without an attack.
            envLevel = envTarget;
            envState = Pluck;
        }
    }

    if (fresh)
    {
        lowpass1.reset();
        lowpass2.reset();
        toneFilter.reset();
        zivoShelf.reset();
        bodyPeak.reset();
        dcX1 = dcY1 = 0.0f;
    }

    recomputeAmplitudeCompensation();

    // At vs 0.7, velocity 1 gives 3500 Hz and velocity 0.5 gives 200 + 3300·0.475 ≈ 1768 Hz. A
    // fresh note starts on this cutoff, while a takeover glides to it over the 0.02 s ramp.
    const float cutoff = juce::jlimit (80.0f, 4000.0f, 200.0f + 3300.0f * (velocity * velocity * vs + 1.0f - vs));
    if (fresh)
        velocityCutoff.setCurrentAndTargetValue (cutoff);
    else
        velocityCutoff.setTargetValue (cutoff);

    filterEnv = 1.0f;
    filterEnvCoeff = multiplierFor (juce::jmax (state.filterDecay, 0.005f));
}

void SynthVoice::stopNote (float, bool allowTailOff)
{
    keyDown = false;

    // With tail-off, only keyDown changes. processEnvelope then moves Decay or Sustain on to
    // Release, and Pluck ends on its own.
    if (! allowTailOff)
    {
        // Only a takeover stops without tail-off, and startNote follows before any sample.
        envTarget = 0.0f;
        attackCoeff = onePoleFor (0.002f);
        envState = QuickRelease;
    }
}

float SynthVoice::pluckSeconds() const
{
    if (state.percussive)
        return state.fastDecay ? 0.3f : 1.4f;
    if (state.arpOn)
        return state.fastDecay ? 0.4f : 1.5f;
    // The 0.05 s case applies only when neither percussive nor arp is set. Attack then goes to
    // Decay, so Pluck meets this case only if updateState clears both flags in the middle of a
    // pluck.
    return 0.05f;
}

float SynthVoice::getDecayCoeff() const
{
    return multiplierFor (pluckSeconds());
}

float SynthVoice::pluckMultiplier()
{
    const float seconds = pluckSeconds();
    // The multiplier is cached so the per-sample Pluck step calls exp only when the time or the
    // sample rate changes.
    if (! juce::exactlyEqual (seconds, pluckCache.seconds) || ! juce::exactlyEqual (sampleRate, pluckCache.rate))
        pluckCache = { seconds, sampleRate, multiplierFor (seconds) };
    return pluckCache.multiplier;
}

void SynthVoice::endNote()
{
    envLevel = 0.0f;
    envActive = false;
    envState = Idle;
    // clearCurrentNote hands the voice back to the synthesiser.
    clearCurrentNote();
}

void SynthVoice::processEnvelope()
{
    if (! envActive)
        return;

    float& level = envLevel;
    const float target = envTarget;

    switch (envState)
    {
        case Idle:
            break;

        case Attack:
        {
            level += (target - level) * attackCoeff;
            // Arrival is checked from either side, because a takeover can start above the new
            // target and fall to it. A rising level ends within 0.5 % below the target, a falling
            // one within 0.5 % above it.
            const bool arrived = target >= level ? level >= 0.995f * target : level <= 1.005f * target;
            if (arrived)
            {
                level = target;
                envState = (state.percussive || state.arpOn) ? Pluck : Decay;
            }
            break;
        }

        case Decay:
        {
            if (! keyDown)
            {
                envState = Release;
                break;
            }
            // With the default sustain of 1, the sustain level equals the target, so Decay passes
            // to Sustain on its first sample.
            const float sustainLevel = target * state.ampSustain;
            level = sustainLevel + (level - sustainLevel) * decayCoeff;
            if (level <= sustainLevel + std::abs (target - sustainLevel) * 0.001f)
            {
                level = sustainLevel;
                envState = Sustain;
            }
            break;
        }

        case Sustain:
            if (! keyDown)
                envState = Release;
            break;

        case Release:
            // From level 1, a 0.05 s release falls below kEndLevel after ln(1000)·0.05 ≈ 0.35 s.
            level *= releaseCoeff;
            if (level < kEndLevel)
                endNote();
            break;

        case Pluck:
            if (! keyDown && state.arpOn && state.fastDecay)
            {
                // Arpeggiated fast-decay notes are cut short when their step releases them.
                releaseCoeff = multiplierFor (0.004f);
                envState = Release;
                break;
            }
            // A percussive pluck, or an arp pluck with the slow decay, ignores the key and rings
            // down at the pluck rate.
            level *= pluckMultiplier();
            if (level < kEndLevel)
                endNote();
            break;

        case QuickRelease:
            level += (0.0f - level) * attackCoeff;
            if (level < kEndLevel)
                endNote();
            break;
    }
}
