#include "JunoChorus.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
constexpr int kRingMask = JunoChorus::kRingSize - 1;
constexpr double kPi = 3.14159265358979323846;

struct Sweep
{
    float centreMs, depthMs, rateHz;
};

constexpr Sweep kChorusI { 1.7f, 0.8f, 0.513f };
constexpr Sweep kChorusII { 1.5f, 1.0f, 0.863f };

// Triangle from -1 to 1 over one phase cycle, starting at -1.
float triangle (float phase) noexcept
{
    return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
}

float clampDelay (float samples) noexcept
{
    return std::clamp (samples, 1.0f, JunoChorus::kMaxDelaySamples);
}

// Reads the ring a fractional number of samples behind the index just written.
float tap (const float* ring, int written, float delay) noexcept
{
    const int whole = (int) delay;
    const float frac = delay - (float) whole;
    return ring[(written - whole) & kRingMask] * (1.0f - frac)
         + ring[(written - whole - 1) & kRingMask] * frac;
}
} // namespace

void JunoChorus::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    lpCoeff = (float) std::exp (-2.0 * kPi * 8000.0 / sampleRate);

    std::fill (std::begin (bufferL), std::end (bufferL), 0.0f);
    std::fill (std::begin (bufferR), std::end (bufferR), 0.0f);
    writeIndex = 0;
    lfoPhase1 = 0.0f;
    lfoPhase2 = 0.25f;
    inLpL = inLpR = 0.0f;
    outLpL = outLpR = 0.0f;
}

void JunoChorus::process (float* left, float* right, int numSamples)
{
    // Off (and any mode it does not know) passes the signal untouched and moves no state.
    if (mode < 1 || mode > 3 || numSamples < 1)
        return;

    const bool useI = mode == 1 || mode == 3;
    const bool useII = mode == 2 || mode == 3;

    const float sr = (float) sampleRate;
    const float ms = sr * 0.001f;
    const float a = lpCoeff;
    const float b = 1.0f - a;
    const float increment1 = kChorusI.rateHz / sr;
    const float increment2 = kChorusII.rateHz / sr;

    // Adds one chorus's left and right taps and moves its LFO on.
    auto addChorus = [ms] (const Sweep& sweep, float& phase, float increment, const float* ringL,
                           const float* ringR, int w, float& wetL, float& wetR)
    {
        const float t = triangle (phase);
        const float delayL = clampDelay (sweep.centreMs * ms + sweep.depthMs * ms * t);
        const float delayR = clampDelay (sweep.centreMs * ms - sweep.depthMs * ms * t);
        wetL += tap (ringL, w, delayL);
        wetR += tap (ringR, w, delayR);

        phase += increment;
        if (phase >= 1.0f)
            phase -= 1.0f;
    };

    for (int i = 0; i < numSamples; ++i)
    {
        const float xL = left[i];
        const float xR = right[i];
        const int w = writeIndex;

        inLpL = b * xL + a * inLpL;
        inLpR = b * xR + a * inLpR;
        bufferL[w] = inLpL;
        bufferR[w] = inLpR;

        float wetL = 0.0f;
        float wetR = 0.0f;

        if (useI)
            addChorus (kChorusI, lfoPhase1, increment1, bufferL, bufferR, w, wetL, wetR);
        if (useII)
            addChorus (kChorusII, lfoPhase2, increment2, bufferL, bufferR, w, wetL, wetR);

        // Both together at half level each, so I+II is no louder than one chorus.
        if (mode == 3)
        {
            wetL *= 0.5f;
            wetR *= 0.5f;
        }

        outLpL = b * wetL + a * outLpL;
        outLpR = b * wetR + a * outLpR;

        left[i] = 0.5f * xL + 0.5f * outLpL;
        right[i] = 0.5f * xR + 0.5f * outLpR;

        writeIndex = (w + 1) & kRingMask;
    }
}
