/*
 * Gives the host the processor's fixed answers and saves and restores its state. The state is the
 * parameter tree as XML, with a presetIndex attribute added. Restoring it first checks the root
 * tag. It then rewrites any saved value that is not a finite number, and adds an entry for each
 * parameter the document leaves out. This way replaceState neither applies a bad value nor resets
 * a parameter it should keep.
 */
#include "PluginProcessor.h"
#include "PluginEditor.h"

#include <cmath>

bool isSavedParameterValue (const juce::String& text)
{
    const auto trimmed = text.trim();
    // Only digits, signs, the point and exponent letters pass the character test, so "nan", "inf"
    // and any other text are rejected before the number is parsed.
    return trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789+-.eE")
           && std::isfinite (trimmed.getDoubleValue());
}

TARNSynthZivoProcessor::TARNSynthZivoProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, kParametersType, createParameterLayout())
{
    // With one sound and one voice, SingleVoiceSynthesiser takes that single voice over directly.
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

    // The preset index travels on the root element, where setStateInformation reads it back with
    // getIntAttribute.
    xml->setAttribute ("presetIndex", factoryPresetIndex.load());
    copyXmlToBinary (*xml, destData);
}

void TARNSynthZivoProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);
    // Compared exactly, and with the constant: the live tree may be being replaced on another thread.
    if (xml == nullptr || xml->getTagName() != kParametersType)
        return;

    auto restored = juce::ValueTree::fromXml (*xml);

    // The framework sets a parameter from every child that names it, in order, and would reset
    // one the document does not name. A value that is not a finite number, wherever it stands,
    // leaves the parameter as it is at that point; an unnamed parameter keeps its current value.
    for (auto* param : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        if (ranged == nullptr)
            continue;

        const auto id = ranged->getParameterID();
        // Starts from the parameter's current value in real units, which is kept if nothing valid
        // follows.
        auto standing = ranged->convertFrom0to1 (ranged->getValue());
        bool named = false;
        // For example, if the current value is 0.3 and the children hold "0.4" then "abc", the
        // second is rewritten to 0.4, so applying both in order still ends at 0.4. A lone "nan"
        // would become 0.3.
        for (auto child : restored)
        {
            if (child.getProperty ("id").toString() != id)
                continue;

            named = true;
            // A child with no value stands for the default, so any later bad value falls back to
            // the default.
            if (! child.hasProperty ("value"))
                standing = ranged->convertFrom0to1 (ranged->getDefaultValue());
            else if (const auto text = child.getProperty ("value").toString(); isSavedParameterValue (text))
                standing = text.getFloatValue();
            else
                child.setProperty ("value", standing, nullptr);
        }

        if (! named)
        {
            juce::ValueTree child ("PARAM");
            child.setProperty ("id", id, nullptr);
            child.setProperty ("value", standing, nullptr);
            restored.appendChild (child, nullptr);
        }
    }

    parameters.replaceState (restored);
    // Read after the parameters are replaced; a document without the attribute selects index 0.
    factoryPresetIndex = xml->getIntAttribute ("presetIndex", 0);
}

bool TARNSynthZivoProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    // Mono is accepted as well as stereo; with one channel, processMovement returns at once and
    // leaves the signal unchanged.
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TARNSynthZivoProcessor();
}
