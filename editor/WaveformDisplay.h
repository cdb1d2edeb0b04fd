#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Palette.h"

// Stand-in for the round display until the drawing lands: its public values and its own timer.
class WaveformDisplay : public juce::Component, public juce::Timer
{
public:
    WaveformDisplay() { startTimerHz (30); }
    ~WaveformDisplay() override { stopTimer(); }

    void paint (juce::Graphics& g) override { g.setColour (juce::Colours::black); g.fillEllipse (getLocalBounds().toFloat()); }
    void timerCallback() override {}

    juce::Colour accent { kAccent };
    float phase = 0.0f;
    float slowPhase = 0.0f;
    float smoothedVelocity = 0.0f;
    float smoothedLevel = 0.0f;
    float smoothedHarmonics = 0.0f;
    float smoothedWarmth = 0.0f;
};
