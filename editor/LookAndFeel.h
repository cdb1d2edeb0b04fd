#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>

#include "Palette.h"

// Stand-in for the editor's look-and-feel until the drawing lands: the members the editor fills.
class TARNLAF : public juce::LookAndFeel_V4
{
public:
    TARNLAF() = default;
    ~TARNLAF() override = default;

    juce::Colour accent { kAccent };
    std::array<juce::Image, 6> images;
};
