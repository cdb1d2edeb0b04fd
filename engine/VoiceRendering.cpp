/*
 * Renders the monophonic voice one sample at a time. renderNextBlock splits each call into
 * scratch-sized pieces, and renderPiece takes every sample through pitch and modulation, the
 * oscillators, two cascaded filters, the body peak and warmth shaper, a DC blocker, the tone
 * filter, the shelf, output gain and a slew limit, then adds the scratch buffer into the host's
 * output. The percussive path swaps drift and morphing for a falling pitch sweep, a plain sine and
 * a click of tone plus filtered noise, driven through tanh. processRealism sets the increments and
 * modulation that renderPiece reads, and processEnvelope advances envLevel after each sample.
 */
#include "SynthVoice.h"
#include <cmath>

namespace
{
constexpr float kTwoPi = 6.2831855f;
// 0.07 Hz and 0.19 Hz both complete whole cycles in this time, so the drift's clock wraps here.
constexpr double kDriftPeriodSeconds = 100.0;

// Subtracts one only once, so it relies on steps below one cycle per sample: 1.3 becomes 0.3.
inline float wrapPhase (float phase)
{
    return phase >= 1.0f ? phase - 1.0f : phase;
}

// The filter works out tan() of the cutoff whenever it is set: skip that when the cutoff is the
// one it already has, which leaves its coefficients exactly as they are.
inline void setCutoff (juce::dsp::StateVariableTPTFilter<float>& filter, float hz)
{
    if (! juce::exactlyEqual (filter.getCutoffFrequency(), hz))
        filter.setCutoffFrequency (hz);
}

// Sine (h = 0) through triangle (h = 0.5) to the corrected saw (h = 1).
inline float morphOscillator (float phase, float increment, float h)
{
    // The two halves crossfade linearly: h = 0.25 gives half sine and half triangle, and h = 0.75
    // gives half triangle and half saw.
    const float triangle = SynthVoice::generateTriangle (phase);
    if (h < 0.5f)
        return (1.0f - 2.0f * h) * SynthVoice::generateSine (phase) + 2.0f * h * triangle;
    return (2.0f - 2.0f * h) * triangle + (2.0f * h - 1.0f) * SynthVoice::generateSaw (phase, increment);
}
} // namespace

float SynthVoice::generateSine (float phase)
{
    return std::sin (kTwoPi * phase);
}

float SynthVoice::generateTriangle (float phase)
{
    // Rises from 0 to 1 over the first quarter, falls to -1 at 0.75, then climbs back to 0 at the
    // wrap; phase 0.5 gives 0.
    if (phase < 0.25f)
        return 4.0f * phase;
    if (phase < 0.75f)
        return 2.0f - 4.0f * phase;
    return 4.0f * phase - 4.0f;
}

float SynthVoice::generateSaw (float phase, float increment)
{
    float value = 2.0f * phase - 1.0f;
    if (increment > 0.0f)
    {
        // Polynomial band-limiting around the wrap softens the saw's aliasing.
        if (phase < increment)
        {
            // Just after the wrap t runs from 0 to 1, and at t = 0 the correction lifts -1 to 0.
            // Just before it, t runs from -1 to 0 and pulls +1 down to 0, so both sides meet at
            // zero.
            const float t = phase / increment;
            value -= 2.0f * t - t * t - 1.0f;
        }
        else if (phase > 1.0f - increment)
        {
            const float t = (phase - 1.0f) / increment;
            value -= t * t + 2.0f * t + 1.0f;
        }
    }
    return value;
}

void SynthVoice::processRealism()
{
    const float m = state.movement;

    // Below this threshold the ramp and drift clock are not advanced, and both oscillators take
    // the plain note step.
    if (m < 0.001f)
    {
        osc1Inc = osc2Inc = steps.note;
        subInc = steps.sub;
        ampMod = 1.0f;
        cutoffMod = 0.0f;
        return;
    }

    // The depth eases toward 1 by realismRampCoeff each sample, so modulation fades in rather than
    // starting at full depth.
    realismRamp += (1.0f - realismRamp) * realismRampCoeff;
    const float d = m * realismRamp;

    driftTime += steps.drift;
    if (driftTime >= kDriftPeriodSeconds)
        driftTime -= kDriftPeriodSeconds;
    const float w = kTwoPi * (float) driftTime;
    // The mean of two sines stays within ±1, so at full depth the drift spans ±12 cents.
    const float cents = d * 12.0f * (std::sin (0.07f * w) + std::sin (0.19f * w)) * 0.5f;

    // The sub follows the drift an octave down but gets no vibrato.
    subInc = noteHz * std::exp2 (cents / 1200.0f) * 0.5f / sampleRate;

    ampLfoPhase = wrapPhase (ampLfoPhase + steps.ampLfo);
    cutoffLfoPhase1 = wrapPhase (cutoffLfoPhase1 + steps.cutoffLfo1);
    cutoffLfoPhase2 = wrapPhase (cutoffLfoPhase2 + steps.cutoffLfo2);
    vibratoPhase = wrapPhase (vibratoPhase + steps.vibrato);

    // Vibrato adds up to ±10·d cents on top of the drift: 440 Hz at full depth and a vibrato peak
    // gives about 442.5 Hz.
    const float f = noteHz * std::exp2 ((cents + 10.0f * d * std::sin (kTwoPi * vibratoPhase)) / 1200.0f);
    osc1Inc = f / sampleRate;
    osc2Inc = detune * f / sampleRate;

    // At full depth this gives ±10% amplitude, and the cutoff moves by at most ±650 Hz.
    ampMod = 1.0f + 0.1f * d * std::sin (kTwoPi * ampLfoPhase);
    cutoffMod = d * (500.0f * std::sin (kTwoPi * cutoffLfoPhase1) - 150.0f * std::sin (kTwoPi * cutoffLfoPhase2));
}

void SynthVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    if (! isVoiceActive() || ! envActive)
        return;

    // Nothing to render into before prepareToPlay sized the scratch buffer.
    const int capacity = scratch.getNumSamples();
    if (capacity <= 0 || scratch.getNumChannels() <= 0)
        return;

    const float vs = state.velocitySensitivity;
    // Velocity scales the harmonics: with sensitivity 0.7 and velocity 0.5 the factor is 0.35 +
    // 0.3 = 0.65.
    const float morph = state.harmonics * (vs * noteVelocity + 1.0f - vs);

    // Longer calls are rendered in scratch-sized pieces, so the audio thread never allocates.
    while (numSamples > 0)
    {
        const int length = juce::jmin (numSamples, capacity);
        renderPiece (outputBuffer, startSample, length, morph);
        startSample += length;
        numSamples -= length;
    }
}

// The caller keeps numSamples within the scratch buffer's length.
void SynthVoice::renderPiece (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples, float h)
{
    // Every sample of channels 0 and 1 is written below, so only further channels need zeros.
    for (int channel = 2; channel < scratch.getNumChannels(); ++channel)
        scratch.clear (channel, 0, numSamples);

    float* left = scratch.getWritePointer (0);
    float* right = scratch.getNumChannels() > 1 ? scratch.getWritePointer (1) : nullptr;

    // Dividing by tanh(1.8) makes the percussive shaper map an input of 1 to 1.
    const float tanhDrive = std::tanh (1.8f);

    // "WARMTH" holds still for the whole call, and so do the shaper's drive, bias and the
    // shaped bias that is taken off again.
    const float warmth = state.warmth;
    const bool shapeWarmth = warmth > 0.01f;
    const float warmthDrive = 1.0f + 1.5f * warmth * warmth;
    const float warmthBias = 0.06f * warmth;
    // Subtracting the shaped bias makes a silent input come out of the shaper as zero.
    const float shapedBias = shapeWarmth ? std::tanh (warmthBias * warmthDrive) : 0.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        const bool percussive = state.percussive;

        if (percussive)
        {
            // The pitch sweep starts about an octave up and falls with a 14 ms time constant.
            pitchEnv *= pitchEnvCoeff;
            // 0.6931 is ln 2, so the factor is 2 to the power of pitchEnv.
            const float f = noteHz * std::exp (0.6931f * pitchEnv);
            osc1Inc = osc2Inc = f / sampleRate;
            subInc = steps.sub;
            ampMod = 1.0f;
            cutoffMod = 0.0f;
        }
        else
        {
            processRealism();
        }

        osc1Phase = wrapPhase (osc1Phase + osc1Inc);
        osc2Phase = wrapPhase (osc2Phase + osc2Inc);
        subPhase = wrapPhase (subPhase + subInc);

        float x = 0.0f;
        float click = 0.0f;
        if (percussive)
        {
            clickPhase = wrapPhase (clickPhase + clickInc);
            const float tone = clickAmp * std::sin (kTwoPi * clickPhase);
            clickAmp *= clickCoeff;

            // Reads the 32-bit state as signed and scales it into [-1, 1).
            const float noise = (float) (std::int32_t) nextRandomState() / 2147483648.0f;
            // A one-pole low-pass with coefficient 0.21 takes the top off the noise before the
            // burst gain.
            noiseLp += (noise - noiseLp) * 0.21f;
            const float burst = noiseAmp * noiseLp;
            noiseAmp *= noiseCoeff;

            click = envTarget * (tone + burst);
            x = std::sin (kTwoPi * osc1Phase);
        }
        else
        {
            // Only this path hears the morphing oscillators; the percussive one plays a plain sine.
            const float m1 = morphOscillator (osc1Phase, osc1Inc, h);
            const float m2 = morphOscillator (osc2Phase, osc2Inc, h);
            // The oscillator pair is mixed 55/45 and weighted 0.78, and the sub takes 0.22, so
            // sources within ±1 sum to within ±1.
            x = 0.78f * (0.55f * m1 + 0.45f * m2) + 0.22f * std::sin (kTwoPi * subPhase);
        }

        const float velocityHz = velocityCutoff.getNextValue();
        const float envelope = filterEnv;
        filterEnv *= filterEnvCoeff;

        float cutoff = 16000.0f;
        if (! percussive)
        {
            // With full envelope amount and a fresh envelope, the base is 220 + 3600 = 3820 Hz.
            // Otherwise the smoothed velocity cutoff is used, and either way the result is clamped
            // to 80–4200 Hz.
            const float base = state.filterEnvAmount > 0.001f ? 220.0f + state.filterEnvAmount * envelope * 3600.0f
                                                                : velocityHz;
            cutoff = juce::jlimit (80.0f, 4200.0f, base + cutoffMod);
        }
        cutoff = belowNyquist (cutoff);

        setCutoff (lowpass1, cutoff);
        setCutoff (lowpass2, cutoff);
        float y = lowpass2.processSample (0, lowpass1.processSample (0, x));

        // The body filter runs on every sample, so its state keeps moving while the percussive
        // path discards its output.
        const float body = bodyPeak.processSample (y);
        if (! percussive)
        {
            y = body;
            if (shapeWarmth)
            {
                const float shaped = (std::tanh ((y + warmthBias) * warmthDrive) - shapedBias) / warmthDrive;
                y = (1.0f - warmth) * y + warmth * shaped;
            }
        }

        // A one-pole DC blocker, y = x − x₁ + 0.995·y₁, whose corner is about 35 Hz at 44.1 kHz.
        const float dcOut = y - dcX1 + 0.995f * dcY1;
        dcX1 = y;
        dcY1 = dcOut;
        y = dcOut;

        const float toneHz = toneCutoff.getNextValue();
        // The percussive path opens the tone filter to 20 kHz instead of following toneCutoff.
        setCutoff (toneFilter, belowNyquist (percussive ? 20000.0f : toneHz));
        y = toneFilter.processSample (0, y);

        // Only the sustained path uses the shelf's output; the percussive one takes y as it is.
        const float shelved = zivoShelf.processSample (y);

        float out = 0.0f;
        float limit = 0.0f;
        if (percussive)
        {
            out = std::tanh (1.8f * (click + y * envLevel)) / tanhDrive;
            limit = 0.8f;
        }
        else
        {
            out = shelved * envLevel * 0.45f * ampMod * ampCompensation;
            limit = 0.2f;
        }

        // Limits each step between samples to 0.2, or 0.8 when percussive: from 0 a target of 0.5
        // becomes 0.2.
        if (out - lastOut > limit)
            out = lastOut + limit;
        else if (out - lastOut < -limit)
            out = lastOut - limit;
        lastOut = out;

        left[i] = out;
        if (right != nullptr)
            right[i] = out;

        // The envelope advances after the sample is written, so each sample uses the level set at
        // the end of the previous one.
        processEnvelope();
    }

    // Only channels present in both buffers are added, so a mono output receives the left channel
    // only.
    const int channels = juce::jmin (outputBuffer.getNumChannels(), scratch.getNumChannels());
    for (int channel = 0; channel < channels; ++channel)
        outputBuffer.addFrom (channel, startSample, scratch, channel, 0, numSamples);
}
