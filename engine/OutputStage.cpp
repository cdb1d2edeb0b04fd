/*
 * Final output stages: a one-pole DC blocker on the first two channels, then the smoothed master
 * gain on every channel.
 */
#include "PluginProcessor.h"

void TARNSynthZivoProcessor::processDcBlocker (juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    const int numChannels = juce::jmin (buffer.getNumChannels(), 2);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);
        float lastIn = dcLastInput[ch];
        float lastOut = dcLastOutput[ch];
        for (int i = 0; i < n; ++i)
        {
            const float x = samples[i];
            // This is the high-pass y[n] = x[n] − x[n−1] + 0.998·y[n−1]; the pole at 0.998 puts
            // the corner near 15 Hz at 48 kHz, and the state carries across blocks.
            const float y = x - lastIn + 0.998f * lastOut;
            lastIn = x;
            lastOut = y;
            samples[i] = y;
        }
        dcLastInput[ch] = lastIn;
        dcLastOutput[ch] = lastOut;
    }
}

void TARNSynthZivoProcessor::processMasterVolume (juce::AudioBuffer<float>& buffer)
{
    masterVolumeSmoother.setTargetValue (rawParameters.masterVolume.load());

    // Once the ramp has ended, the whole block takes one gain. While it runs, each sample advances
    // the smoother once and every channel shares that gain.
    if (! masterVolumeSmoother.isSmoothing())
    {
        buffer.applyGain (masterVolumeSmoother.getCurrentValue());
        return;
    }

    const int n = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    auto* const* channels = buffer.getArrayOfWritePointers();
    for (int i = 0; i < n; ++i)
    {
        const float gain = masterVolumeSmoother.getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch][i] *= gain;
    }
}
