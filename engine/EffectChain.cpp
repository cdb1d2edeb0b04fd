/*
 * Holds the effect stages that processChunk runs after the voices; the width stage moves its
 * smoother's target to the WIDTH parameter on every block before checking for stereo.
 */
#include "PluginProcessor.h"

void TARNSynthZivoProcessor::processMovement (juce::AudioBuffer<float>&, float) {}

void TARNSynthZivoProcessor::processSaturator (juce::AudioBuffer<float>&) {}

void TARNSynthZivoProcessor::processWidth (juce::AudioBuffer<float>& buffer)
{
    widthSmoother.setTargetValue (parameters.getRawParameterValue ("WIDTH")->load());
    if (buffer.getNumChannels() != 2)
        return;
}

void TARNSynthZivoProcessor::processDcBlocker (juce::AudioBuffer<float>&) {}

void TARNSynthZivoProcessor::processMasterVolume (juce::AudioBuffer<float>&) {}
