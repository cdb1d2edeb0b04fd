#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

#include "Palette.h"

// Stand-in for the preset name display until the drawing lands.
class PresetNameButton : public juce::Component
{
public:
    PresetNameButton()
    {
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
        setRepaintsOnMouseActivity (true);
    }

    void mouseEnter (const juce::MouseEvent&) override { hovered = true; }
    void mouseExit (const juce::MouseEvent&) override { hovered = false; }
    void mouseDown (const juce::MouseEvent&) override { if (onClick) onClick(); }
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override {}

    std::function<void()> onClick;
    int factoryIndex = 0;
    bool hovered = false;
    juce::String currentUserPresetName;
};

// Stand-in for the row of preset dots until the drawing lands.
class PresetDotsComponent : public juce::Component
{
public:
    void paint (juce::Graphics&) override {}

    int selectedIndex = 0;
    juce::Colour accent { kAccent };
};
