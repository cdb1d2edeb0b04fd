/*
 * Prepares the processor's stages for a sample rate and block size, and renders audio blocks
 * through them. prepareToPlay resets the arpeggiator, filters, smoothers and delay lines, sizes
 * the scratch buffers for the announced block and records that size in preparedBlockSize.
 * processBlock stays silent until that size is set, and splits larger host blocks into chunks no
 * bigger than it. Each chunk snapshots the parameters into the voices and passes MIDI through the
 * range filter, keyboard state, arpeggiator and range filter again. It then renders the voices and
 * runs chorus, movement, saturator, width, DC blocker and master volume in that order.
 */
#include "PluginProcessor.h"
#include "MidiRangeFilter.h"
#include <cmath>

void TARNSynthZivoProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // Hosts announce the rate before preparing; callers that prepare directly get it recorded too,
    // since the movement ensemble reads it from the processor.
    setRateAndBufferSizeDetails (sampleRate, samplesPerBlock);

    // A host that announces a block of 0 still gets buffers and an oversampler of one sample, and
    // the spec always has at least one channel.
    const int maxBlock = juce::jmax (1, samplesPerBlock);
    const int numOut = getTotalNumOutputChannels();
    const int numChannels = juce::jmax (1, numOut);

    synth.setCurrentPlaybackSampleRate (sampleRate);
    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (auto* voice = dynamic_cast<SynthVoice*> (synth.getVoice (i)))
            voice->prepareToPlay (sampleRate, maxBlock, numOut);

    // The step clock restarts at the first step, and no held key or sounding note carries over
    // from before preparing.
    arpeggiator.sampleRate = sampleRate;
    arpeggiator.stepPhase = 0.0;
    arpeggiator.step = 0;
    arpeggiator.currentNote = -1;
    arpeggiator.pendingStop = false;
    arpeggiator.heldNotes.clear();

    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) maxBlock, (juce::uint32) numChannels };

    lowSplit.prepare (spec);
    lowSplit.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    lowSplit.setCutoffFrequency (80.0f);

    allpassState[0] = allpassState[1] = 0.0f;
    dcLastInput[0] = dcLastInput[1] = 0.0f;
    dcLastOutput[0] = dcLastOutput[1] = 0.0f;
    const double allpassHz[2] { 800.0, 2200.0 };
    for (int i = 0; i < 2; ++i)
    {
        // This is a first-order allpass coefficient from t = tan(pi f / rate). At 48000 Hz, 800 Hz
        // gives t ≈ 0.0524 and a coefficient of about -0.900.
        const double t = std::tan (juce::MathConstants<double>::pi * allpassHz[i] / sampleRate);
        allpassCoeff[i] = (float) ((t - 1.0) / (t + 1.0));
    }

    // Both ramp over 20 ms, which is 960 samples at 48000 Hz.
    widthSmoother.reset (sampleRate, 0.02);
    masterVolumeSmoother.reset (sampleRate, 0.02);

    std::fill (std::begin (movementBufferL), std::end (movementBufferL), 0.0f);
    std::fill (std::begin (movementBufferR), std::end (movementBufferR), 0.0f);
    movementWriteIndex = 0;

    widthScratch.setSize (numOut, maxBlock);
    chorus.prepare (sampleRate);
    dryBuffer.setSize (numOut, maxBlock);
    monoChorusScratch.setSize (2, maxBlock);
    // Reserving 4096 bytes of event storage up front lets each chunk refill these buffers without
    // allocating until that size is exceeded.
    chunkMidi.ensureSize (4096);
    rangeFilterScratch.ensureSize (4096);

    oversampler = std::make_unique<juce::dsp::Oversampling<float>> (
        (size_t) numChannels, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    oversampler->initProcessing ((size_t) maxBlock);

    // Non-integer latency is allowed, so the latency is rounded. The same whole number sets the
    // dry delay and the latency reported to the host.
    const int latency = (int) std::lround (oversampler->getLatencyInSamples());

    dryDelay.prepare (spec);
    dryDelay.setMaximumDelayInSamples (128);
    dryDelay.setDelay ((float) latency);

    preparedBlockSize = maxBlock;
    setLatencySamples (latency);
}

void TARNSynthZivoProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    const int total = buffer.getNumSamples();
    // Only prepareToPlay sets this, always to at least 1.
    if (preparedBlockSize <= 0)
    {
        // Not prepared yet: nothing is sized for a block, so stay silent.
        buffer.clear();
        midi.clear();
        return;
    }

    if (total <= preparedBlockSize)
    {
        processChunk (buffer, midi);
    }
    else
    {
        // A host sent more than it announced: render it in pieces the stages were sized for,
        // each with the MIDI events that fall inside it.
        for (int start = 0; start < total; start += preparedBlockSize)
        {
            // With 512 prepared and 1200 sent, the chunks are 512, 512 and 176 samples. Events
            // shift to each chunk's start, and any placed at or past the block's end fall in no
            // chunk.
            const int length = juce::jmin (preparedBlockSize, total - start);
            chunkMidi.clear();
            for (const auto metadata : midi)
                if (metadata.samplePosition >= start && metadata.samplePosition < start + length)
                    chunkMidi.addEvent (metadata.getMessage(), metadata.samplePosition - start);

            // This buffer refers to the host's channel memory from start onward, so each chunk
            // renders in place.
            juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
            processChunk (chunk, chunkMidi);
        }
    }

    // The plug-in sends no MIDI: events left here (the arpeggio's, the keyboard's) would be
    // thrown away by the wrapper, which takes any that are left as a mistake.
    midi.clear();
}

void TARNSynthZivoProcessor::processChunk (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int n = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();

    // The synth adds its voices onto the buffer, so whatever the host passed in is cleared first.
    buffer.clear();

    const auto& raw = rawParameters;

    // Parameters are read once per chunk, so every voice sees the same values throughout it.
    TARNState snapshot;
    snapshot.percussive = raw.mode.isOn();
    snapshot.fastDecay = raw.decay.isOn();
    snapshot.mellow = raw.tone.isOn();
    snapshot.arpOn = raw.arpOn.isOn();
    snapshot.zivoBoost = raw.zivoBoost.load();
    snapshot.harmonics = raw.harmonics.load();
    snapshot.warmth = raw.warmth.load();
    snapshot.movement = raw.movement.load();
    snapshot.velocitySensitivity = raw.velSens.load();
    snapshot.ampAttack = raw.ampAttack.load();
    snapshot.ampDecay = raw.ampDecay.load();
    snapshot.ampSustain = raw.ampSustain.load();
    snapshot.ampRelease = raw.ampRelease.load();
    snapshot.filterResonance = raw.filterReso.load();
    snapshot.filterEnvAmount = raw.filterEnv.load();
    snapshot.filterDecay = raw.filterDecay.load();
    chorus.mode = (int) raw.junoChorus.load();

    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (auto* voice = dynamic_cast<SynthVoice*> (synth.getVoice (i)))
            voice->updateState (snapshot);

    auto* currentPlayHead = getPlayHead();
    if (currentPlayHead != nullptr)
        if (const auto position = currentPlayHead->getPosition())
        {
            // A tempo that is not a number counts as none, as it does for the arpeggiator.
            const auto bpm = position->getBpm().orFallback (120.0);
            hostBpm = std::isnan (bpm) ? 120.0 : bpm;
        }

    const bool arpOn = raw.arpOn.isOn();
    // Only the switch from on to off raises pendingStop, so the arpeggiator ends its sounding note
    // once.
    if (arpeggiator.enabled && ! arpOn)
        arpeggiator.pendingStop = true;
    arpeggiator.enabled = arpOn;
    arpeggiator.bpmOverride = raw.arpBpmOverride.load();
    arpeggiator.rate = (int) raw.arpRate.load();
    // These three are fixed here on every chunk, whatever values the arpeggiator held before.
    arpeggiator.mode = 0;
    arpeggiator.octaves = 1;
    arpeggiator.gate = 0.75f;

    filterToZivoRange (midi, rangeFilterScratch);
    // The on-screen keyboard's events are injected before the arpeggiator runs, so clicked keys
    // are arpeggiated like played ones. The range filter then runs again over the events the
    // arpeggiator leaves.
    keyboardState.processNextMidiBuffer (midi, 0, n, true);
    arpeggiator.process (midi, n, currentPlayHead);
    filterToZivoRange (midi, rangeFilterScratch);
    synth.renderNextBlock (buffer, midi, 0, n);

    if (numChannels >= 2)
    {
        chorus.process (buffer.getWritePointer (0), buffer.getWritePointer (1), n);
    }
    else if (numChannels == 1)
    {
        // The chorus needs two channels, so the mono signal is copied to both scratch channels,
        // chorused and averaged back.
        auto* mono = buffer.getWritePointer (0);
        auto* left = monoChorusScratch.getWritePointer (0);
        auto* right = monoChorusScratch.getWritePointer (1);
        std::copy (mono, mono + n, left);
        std::copy (mono, mono + n, right);
        chorus.process (left, right, n);
        for (int i = 0; i < n; ++i)
            mono[i] = (left[i] + right[i]) * 0.5f;
    }

    if (snapshot.movement > 0.001f && numChannels == 2)
        processMovement (buffer, snapshot.movement);

    publishDisplayValues (n);

    // The saturator is skipped below a mix of 0.001 and while no oversampler has been made.
    if (const float satMix = raw.satMix.load(); satMix > 0.001f && oversampler != nullptr)
        processSaturator (buffer, satMix);

    processWidth (buffer);
    processDcBlocker (buffer);
    processMasterVolume (buffer);
}

void TARNSynthZivoProcessor::publishDisplayValues (int numSamples)
{
    // The first active voice found supplies all four display values.
    for (int i = 0; i < synth.getNumVoices(); ++i)
    {
        auto* voice = dynamic_cast<SynthVoice*> (synth.getVoice (i));
        if (voice != nullptr && voice->isVoiceActive())
        {
            displayVelocity = voice->noteVelocity;
            displayLevel = voice->envLevel;
            displayHarmonics = voice->state.harmonics;
            displayWarmth = voice->state.warmth;
            return;
        }
    }

    // With no active voice, the level falls by 0.95 per 512 samples, scaled to the chunk. A
    // 256-sample chunk multiplies it by about 0.975, and once it is at or below 0.001 it stays
    // put.
    if (displayLevel.load() > 0.001f)
        displayLevel = displayLevel.load() * std::pow (0.95f, (float) numSamples / 512.0f);
}
