#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The framework's synthesiser, with a voice take-over that allocates nothing on the audio thread.
// The base class re-sorts its candidates at every take-over into an array that it frees and grows
// again each time; with a single voice the answer is always that voice, so it is picked directly.
class SingleVoiceSynthesiser : public juce::Synthesiser
{
protected:
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* sound, int midiChannel, int midiNoteNumber) const override
    {
        if (voices.size() != 1)
            return juce::Synthesiser::findVoiceToSteal (sound, midiChannel, midiNoteNumber);

        auto* voice = voices.getUnchecked (0);
        return voice->canPlaySound (sound) ? voice : nullptr;
    }
};
