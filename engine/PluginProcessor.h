#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_dsp/juce_dsp.h>
#include <array>
#include <atomic>
#include <memory>

#include "Arpeggiator.h"
#include "JunoChorus.h"
#include "RawParameters.h"
#include "SingleVoiceSynthesiser.h"
#include "SynthVoice.h"
#include "TARNState.h"

// True for a parameter value as this processor saves it: a plain finite number. Anything else in
// a saved state or preset (text, "nan", "inf") must not reach a parameter.
bool isSavedParameterValue (const juce::String& text);

// The parameter tree's type, and so the root tag of a saved state and of a user preset as applied.
inline constexpr const char* kParametersType = "Parameters";

class TARNSynthZivoProcessor : public juce::AudioProcessor
{
public:
    TARNSynthZivoProcessor();
    ~TARNSynthZivoProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    juce::AudioProcessorValueTreeState parameters;
    juce::MidiKeyboardState keyboardState;

    std::atomic<float> displayVelocity { 0.0f };
    std::atomic<float> displayLevel { 0.0f };
    std::atomic<float> displayHarmonics { 0.0f };
    std::atomic<float> displayWarmth { 0.0f };
    std::atomic<int> factoryPresetIndex { 0 };
    std::atomic<double> hostBpm { 120.0 };

    SingleVoiceSynthesiser synth;
    Arpeggiator arpeggiator;
    JunoChorus chorus;

    // Width stage: the band above 80 Hz is widened, the band below stays as it is.
    // No high-pass beside it: the band above is the input less this band, so the two always add up again.
    juce::dsp::StateVariableTPTFilter<float> lowSplit;
    juce::AudioBuffer<float> widthScratch;
    float allpassState[2] { 0.0f, 0.0f };
    float allpassCoeff[2] { 0.0f, 0.0f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> widthSmoother { 0.0f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> masterVolumeSmoother { 0.85f };

    // Movement ensemble: fixed rings, never resized on the audio thread.
    float movementBufferL[4096] {};
    float movementBufferR[4096] {};
    int movementWriteIndex = 0;
    float movementPhase[4] { 0.0f, 0.5f, 0.0f, 0.25f };

    // Saturator: dry copy, dry delay matching the oversampler's latency, and the oversampler.
    juce::AudioBuffer<float> dryBuffer;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> dryDelay { 128 };
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;

    // Output DC blocker, left and right.
    float dcLastInput[2] { 0.0f, 0.0f };
    float dcLastOutput[2] { 0.0f, 0.0f };

    // Effect stages, each in place on the block.
    void processMovement (juce::AudioBuffer<float>& buffer, float movement);
    // With the mix that the block's gate already loaded, so one block sees one value.
    void processSaturator (juce::AudioBuffer<float>& buffer, float mix);
    void processWidth (juce::AudioBuffer<float>& buffer);
    void processDcBlocker (juce::AudioBuffer<float>& buffer);
    void processMasterVolume (juce::AudioBuffer<float>& buffer);

private:
    // One stretch of at most the prepared block size.
    void processChunk (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    void publishDisplayValues (int numSamples);

    // Buffers kept from prepareToPlay so the audio thread does not allocate.
    juce::AudioBuffer<float> monoChorusScratch;
    juce::MidiBuffer chunkMidi;
    juce::MidiBuffer rangeFilterScratch;
    int preparedBlockSize = 0;

    // Built after `parameters` (declared above), from which it takes the values' addresses.
    const RawParameters rawParameters { parameters };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TARNSynthZivoProcessor)
};
