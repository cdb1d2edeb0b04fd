/*
 * Applies the movement stage in place on a stereo block. Each channel is mixed with a tap from its
 * own delay ring, and the length of that tap sweeps slowly. The result is then scaled by a slow
 * quadrature tremolo and by a dip that lowers one side at a time. Four phases, counted in cycles,
 * drive these sweeps. The phases and the write position live in the processor, so each block
 * continues where the last one ended.
 */
#include "PluginProcessor.h"
#include <cmath>

namespace
{
constexpr float twoPi = 6.2831855f;
constexpr int ringSize = 4096;
constexpr int ringMask = ringSize - 1;
// Both readBehind and the write loop wrap positions with this mask, which only works for a
// power-of-two size.
static_assert ((ringSize & ringMask) == 0, "the ring wraps with a mask");

// Reads a ring d samples behind the write position w, interpolating linearly between two taps.
float readBehind (const float* ring, int w, float d)
{
    const int whole = (int) d;
    const float fraction = d - (float) whole;
    // Keeping k at 1 or more stops the read from landing on slot w, which already holds the
    // current input sample.
    const int k = juce::jlimit (1, ringSize - 1, whole);
    return ring[(w - k) & ringMask] * (1.0f - fraction) + ring[(w - k - 1) & ringMask] * fraction;
}
} // namespace

void TARNSynthZivoProcessor::processMovement (juce::AudioBuffer<float>& buffer, float movement)
{
    const float sr = (float) getSampleRate();
    // Without a known rate the modulation speeds are meaningless: leave the signal alone.
    if (buffer.getNumChannels() != 2 || ! (sr > 0.0f))
        return;

    const int n = buffer.getNumSamples();
    // Wet rises with the square of movement, so the default of 0.2 gives 0.014 and full movement
    // gives 0.35.
    const float wet = 0.35f * movement * movement;
    const float dry = 1.0f - wet;
    // Left sweeps 8 ± 3 ms and right sweeps 11.5 ± 4 ms, so at 48 kHz the left delay runs from 240
    // to 528 samples.
    const float baseL = 0.008f * sr, depthL = 0.003f * sr;
    const float baseR = 0.0115f * sr, depthR = 0.004f * sr;
    const float wobble = 0.1f * movement;
    const float dip = 0.15f * movement;
    const float increments[4] { 0.21f / sr, 0.17f / sr, 0.35f / sr, 0.13f / sr };

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    int w = movementWriteIndex;

    for (int i = 0; i < n; ++i)
    {
        movementBufferL[w] = left[i];
        movementBufferR[w] = right[i];

        const float delayL = baseL + depthL * std::sin (twoPi * movementPhase[0]);
        const float delayR = baseR + depthR * std::sin (twoPi * movementPhase[1]);

        float l = left[i] * dry + wet * readBehind (movementBufferL, w, delayL);
        float r = right[i] * dry + wet * readBehind (movementBufferR, w, delayR);

        l *= 1.0f + wobble * std::sin (twoPi * movementPhase[2]);
        r *= 1.0f + wobble * std::cos (twoPi * movementPhase[2]);

        // One side at a time is lowered, so the image sways rather than pumps.
        const float s = dip * std::sin (twoPi * movementPhase[3]);
        l *= 1.0f - juce::jmax (s, 0.0f);
        r *= 1.0f - juce::jmax (-s, 0.0f);

        left[i] = l;
        right[i] = r;

        w = (w + 1) & ringMask;
        for (int k = 0; k < 4; ++k)
        {
            movementPhase[k] += increments[k];
            if (movementPhase[k] >= 1.0f)
                movementPhase[k] -= 1.0f;
        }
    }

    movementWriteIndex = w;
}
