/*
 * Shapes the block with tanh at the oversampled rate and blends it with a delayed dry copy. The
 * dry copy has to be taken before the oversampler overwrites the buffer in place. It is delayed so
 * that both paths line up when they are mixed.
 */
#include "PluginProcessor.h"
#include <cmath>

void TARNSynthZivoProcessor::processSaturator (juce::AudioBuffer<float>& buffer, float mix)
{
    const float inputParam = rawParameters.satInput.load();
    const float saturation = rawParameters.saturation.load();
    const float outputParam = rawParameters.satOutput.load();

    if (oversampler == nullptr)
        return;

    const int n = buffer.getNumSamples();
    // Channels beyond the dry buffer's channel count are left unprocessed.
    const int numChannels = juce::jmin (buffer.getNumChannels(), dryBuffer.getNumChannels());
    jassert (n <= dryBuffer.getNumSamples());
    if (numChannels <= 0 || n <= 0)
        return;

    // Both trims map 0 to 1 onto −12 to +12 dB, so 0.5 is unity gain.
    const float inputGain = juce::Decibels::decibelsToGain ((inputParam - 0.5f) * 24.0f);
    const float outputGain = juce::Decibels::decibelsToGain ((outputParam - 0.5f) * 24.0f);
    // Drive grows with the square of saturation: 0 gives 1, 0.5 gives 2.75 and 1 gives 8.
    const float drive = 1.0f + 7.0f * saturation * saturation;
    const float pre = drive * inputGain;
    // Normalised so that a quiet signal at 0 dB keeps roughly its level whatever the drive.
    const float post = (0.12f * drive / std::tanh (0.12f * drive)) * outputGain;

    for (int ch = 0; ch < numChannels; ++ch)
        dryBuffer.copyFrom (ch, 0, buffer, ch, 0, n);

    // The dry copy waits as long as the oversampler's filters delay the wet path.
    auto dryBlock = juce::dsp::AudioBlock<float> (dryBuffer)
                        .getSubsetChannelBlock (0, (size_t) numChannels)
                        .getSubBlock (0, (size_t) n);
    dryDelay.process (juce::dsp::ProcessContextReplacing<float> (dryBlock));

    auto block = juce::dsp::AudioBlock<float> (buffer)
                     .getSubsetChannelBlock (0, (size_t) numChannels)
                     .getSubBlock (0, (size_t) n);
    auto upsampled = oversampler->processSamplesUp (block);

    const auto upChannels = juce::jmin (upsampled.getNumChannels(), (size_t) numChannels);
    for (size_t ch = 0; ch < upChannels; ++ch)
    {
        auto* samples = upsampled.getChannelPointer (ch);
        for (size_t i = 0; i < upsampled.getNumSamples(); ++i)
            samples[i] = std::tanh (pre * samples[i]) * post;
    }

    oversampler->processSamplesDown (block);

    // Mix 0 outputs only the delayed dry signal and mix 1 only the shaped one. The wet path runs
    // at every mix, so the oversampler's filters keep following the signal.
    const float dryGain = 1.0f - mix;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* out = buffer.getWritePointer (ch);
        const auto* delayedDry = dryBuffer.getReadPointer (ch);
        for (int i = 0; i < n; ++i)
            out[i] = delayedDry[i] * dryGain + out[i] * mix;
    }
}
