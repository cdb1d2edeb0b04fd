#pragma once

// A framework synthesiser with one prepared SynthVoice, driven the way the processor drives it:
// notes through the synthesiser (so the voice holds a current note), one snapshot per block.

#include <juce_audio_basics/juce_audio_basics.h>
#include <cmath>
#include <vector>
#include "SynthVoice.h"

struct VoiceTestRig
{
    explicit VoiceTestRig (const TARNState& snapshot = {}, double rate = 44100.0, int block = 512, int channels = 2)
        : sampleRate (rate), blockSize (block), numChannels (channels)
    {
        synth.addSound (new SynthSound());
        voice = new SynthVoice();
        synth.addVoice (voice);
        synth.setCurrentPlaybackSampleRate (rate);
        voice->prepareToPlay (rate, block, channels);
        voice->updateState (snapshot);
    }

    void noteOn (int note, float velocity) { synth.noteOn (1, note, velocity); }
    void noteOff (int note) { synth.noteOff (1, note, 0.0f, true); }

    // Renders numSamples in calls of at most the prepared block size; returns channel 0.
    std::vector<float> render (int numSamples)
    {
        std::vector<float> out;
        out.reserve ((size_t) numSamples);
        juce::AudioBuffer<float> buffer (numChannels, blockSize);
        for (int done = 0; done < numSamples;)
        {
            const int n = juce::jmin (blockSize, numSamples - done);
            buffer.clear();
            voice->renderNextBlock (buffer, 0, n);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
            done += n;
        }
        return out;
    }

    // Renders one sample at a time until the voice has let its note go; returns the samples taken.
    int samplesUntilNoteEnds (int limit)
    {
        juce::AudioBuffer<float> buffer (numChannels, 1);
        for (int i = 0; i < limit; ++i)
        {
            if (! voice->isVoiceActive())
                return i;
            voice->renderNextBlock (buffer, 0, 1);
        }
        return voice->isVoiceActive() ? -1 : limit;
    }

    float multiplier (float seconds) const { return std::exp (-1.0f / (seconds * (float) sampleRate)); }

    juce::Synthesiser synth;
    SynthVoice* voice = nullptr;
    double sampleRate;
    int blockSize;
    int numChannels;
};
