#include "PluginProcessor.h"
#include "PluginEditor.h"

TARNSynthZivoProcessor::TARNSynthZivoProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Parameters", createParameterLayout())
{
    synth.addSound (new SynthSound());
    synth.addVoice (new SynthVoice());
}

TARNSynthZivoProcessor::~TARNSynthZivoProcessor() = default;

const juce::String TARNSynthZivoProcessor::getName() const { return "TARN Synth Zivo"; }

void TARNSynthZivoProcessor::releaseResources() {}

double TARNSynthZivoProcessor::getTailLengthSeconds() const { return 2.0; }
bool TARNSynthZivoProcessor::acceptsMidi() const { return true; }
bool TARNSynthZivoProcessor::producesMidi() const { return false; }
bool TARNSynthZivoProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* TARNSynthZivoProcessor::createEditor()
{
    return new TARNSynthZivoEditor (*this);
}

bool TARNSynthZivoProcessor::hasEditor() const { return true; }

int TARNSynthZivoProcessor::getNumPrograms() { return 1; }
int TARNSynthZivoProcessor::getCurrentProgram() { return 0; }
void TARNSynthZivoProcessor::setCurrentProgram (int) {}
const juce::String TARNSynthZivoProcessor::getProgramName (int) { return {}; }
void TARNSynthZivoProcessor::changeProgramName (int, const juce::String&) {}

void TARNSynthZivoProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto xml = parameters.copyState().createXml();
    if (xml == nullptr)
        return;

    xml->setAttribute ("presetIndex", factoryPresetIndex.load());
    copyXmlToBinary (*xml, destData);
}

void TARNSynthZivoProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()))
        return;

    parameters.replaceState (juce::ValueTree::fromXml (*xml));
    factoryPresetIndex = xml->getIntAttribute ("presetIndex", 0);
}

bool TARNSynthZivoProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TARNSynthZivoProcessor();
}
