#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <cstdint>
#include "TARNState.h"

// The one sound of the synthesiser: it plays every note on every channel.
struct SynthSound : public juce::SynthesiserSound
{
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};

// The single monophonic voice: oscillators, envelope, filters and the percussive path.
// The processor prepares it and hands it one parameter snapshot per block; the framework's
// synthesiser starts, stops and renders it. All members are read by the processor's display
// values and by the tests, so they stay public.
class SynthVoice : public juce::SynthesiserVoice
{
public:
    enum EnvState : int
    {
        Idle = 0,
        Attack = 1,
        Decay = 2,
        Sustain = 3,
        Release = 4,
        Pluck = 5,
        QuickRelease = 6
    };

    ~SynthVoice() override = default;

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    void prepareToPlay (double newSampleRate, int samplesPerBlock, int numOutputChannels);
    void updateState (const TARNState& s);

    void processEnvelope();
    float getDecayCoeff() const;
    void recomputeAmplitudeCompensation();
    void processRealism();

    static float generateSine (float phase);
    static float generateTriangle (float phase);
    static float generateSaw (float phase, float increment);

    // Linear congruential generator shared by the note-start randomisation and the click noise.
    std::uint32_t nextRandomState();

    EnvState envState = Idle;
    TARNState state;

    float osc1Phase = 0.0f;
    float osc1Inc = 0.0f;
    float osc2Phase = 0.5f;
    float osc2Inc = 0.0f;
    float subPhase = 0.5f;
    float subInc = 0.0f;

    float noteVelocity = 0.0f;
    float envLevel = 0.0f;
    float envTarget = 0.0f;
    float attackCoeff = 0.0f;
    float decayCoeff = 0.0f;
    float releaseCoeff = 0.0f;
    bool keyDown = false;
    bool envActive = false;

    float sampleRate = 44100.0f;

    juce::dsp::StateVariableTPTFilter<float> toneFilter;
    juce::dsp::IIR::Filter<float> zivoShelf;
    juce::dsp::IIR::Filter<float> bodyPeak;
    juce::dsp::StateVariableTPTFilter<float> lowpass1;
    juce::dsp::StateVariableTPTFilter<float> lowpass2;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> velocityCutoff { 250.0f };

    float filterEnv = 0.0f;
    float filterEnvCoeff = 0.0f;
    float dcX1 = 0.0f;
    float dcY1 = 0.0f;
    float lastOut = 0.0f;

    // Percussive path: pitch sweep, noise burst and click.
    float pitchEnv = 0.0f;
    float pitchEnvCoeff = 0.0f;
    float noiseAmp = 0.0f;
    float noiseCoeff = 0.0f;
    float clickAmp = 0.0f;
    float clickCoeff = 0.0f;
    float clickPhase = 0.0f;
    float clickInc = 0.0f;
    float noiseLp = 0.0f;

    // "MOVEMENT": drift, vibrato and slow amplitude and cutoff modulation. The drift's clock is a
    // double that wraps every 100 s, when both drift sines complete whole cycles: a float clock
    // loses its step within a minute of a held note and stops within minutes.
    double driftTime = 0.0;
    float noteHz = 440.0f;
    float ampLfoPhase = 0.0f;
    float cutoffLfoPhase1 = 0.25f;
    float cutoffLfoPhase2 = 0.33f;
    float vibratoPhase = 0.0f;
    float realismRamp = 0.0f;
    float realismRampCoeff = 0.0f;
    float ampMod = 1.0f;
    float cutoffMod = 0.0f;

    std::uint32_t rngState = 12345;
    float shelfGain = -1.0f;
    float detune = 1.0f;
    float ampCompensation = 1.0f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> toneCutoff { 20000.0f };
    juce::AudioBuffer<float> scratch;

private:
    // Per-sample steps that depend only on the sample rate or the note, divided out when one of
    // those changes instead of on every sample (the same quotients, so the same sound).
    struct SampleSteps
    {
        double drift = 1.0 / 44100.0;           // 1 / sr
        float ampLfo = 0.22f / 44100.0f;        // 0.22 Hz
        float cutoffLfo1 = 0.17f / 44100.0f;    // 0.17 Hz
        float cutoffLfo2 = 0.23f / 44100.0f;    // 0.23 Hz
        float vibrato = 4.5f / 44100.0f;        // 4.5 Hz
        float note = 440.0f / 44100.0f;         // noteHz / sr
        float sub = 0.5f * 440.0f / 44100.0f;   // 0.5 * noteHz / sr
    };
    SampleSteps steps;
    void updateSampleSteps();

    // Pluck's time constant from the present switches, and its multiplier, whose exp() is
    // worked out again only when the time constant or the sample rate is not the last one's.
    float pluckSeconds() const;
    float pluckMultiplier();
    struct PluckCache
    {
        float seconds = -1.0f;
        float rate = 0.0f;
        float multiplier = 1.0f;
    };
    PluckCache pluckCache;

    // exp(-1 / (tau * sr)): the per-sample multiplier that decays by 1/e in tau seconds.
    float multiplierFor (float seconds) const;
    // 1 - multiplierFor(tau): the one-pole smoothing coefficient for tau seconds.
    float onePoleFor (float seconds) const;
    // The state-variable filters need a cutoff below half the sample rate. Inline: it runs
    // twice per sample. 0.49 leaves every cutoff untouched from 44.1 kHz up and keeps tan() finite below it.
    float belowNyquist (float cutoffHz) const { return juce::jmin (cutoffHz, 0.49f * sampleRate); }
    void endNote();
    void renderPiece (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples, float morph);

    JUCE_LEAK_DETECTOR (SynthVoice)
};
