#include "PluginProcessor.h"

void TARNSynthZivoProcessor::processWidth (juce::AudioBuffer<float>& buffer)
{
    widthSmoother.setTargetValue (rawParameters.width.load());
    if (buffer.getNumChannels() != 2 || widthScratch.getNumChannels() < 2)
        return;

    const int n = buffer.getNumSamples();
    jassert (n <= widthScratch.getNumSamples());

    widthScratch.copyFrom (0, 0, buffer, 0, 0, n);
    widthScratch.copyFrom (1, 0, buffer, 1, 0, n);

    // The buffer keeps the band below 80 Hz untouched; only the scratch band above is reshaped.
    auto lowBlock = juce::dsp::AudioBlock<float> (buffer).getSubBlock (0, (size_t) n);
    lowSplit.process (juce::dsp::ProcessContextReplacing<float> (lowBlock));

    // The band above is what the band below leaves, so the two add up to the input again. A separate
    // high-pass at the same corner would sum with the low-pass to a deep notch around 80 Hz, right on
    // the instrument's fundamentals.
    widthScratch.addFrom (0, 0, buffer, 0, 0, n, -1.0f);
    widthScratch.addFrom (1, 0, buffer, 1, 0, n, -1.0f);

    auto* highL = widthScratch.getWritePointer (0);
    auto* highR = widthScratch.getWritePointer (1);
    const float c1 = allpassCoeff[0];
    const float c2 = allpassCoeff[1];
    float s1 = allpassState[0];
    float s2 = allpassState[1];

    for (int i = 0; i < n; ++i)
    {
        const float width = widthSmoother.getNextValue();
        const float l = highL[i];
        const float r = highR[i];

        if (width < 0.005f)
        {
            highL[i] = highR[i] = (l + r) * 0.5f;
            continue;
        }

        const float q = width * width;
        const float mid = (l + r) * 0.5f;
        const float side = (l - r) * 0.5f;

        // Two all-passes decorrelate the widened side from the original one.
        const float a1 = c1 * side + s1;
        s1 = side - c1 * a1;
        const float a2 = c2 * a1 + s2;
        s2 = a1 - c2 * a2;

        const float newSide = (side * (1.0f - q) + q * a2) * (1.0f + 2.0f * q);
        const float newMid = mid * (1.0f - 0.4f * q);
        highL[i] = newMid + newSide;
        highR[i] = newMid - newSide;
    }

    allpassState[0] = s1;
    allpassState[1] = s2;

    buffer.addFrom (0, 0, widthScratch, 0, 0, n);
    buffer.addFrom (1, 0, widthScratch, 1, 0, n);
}
