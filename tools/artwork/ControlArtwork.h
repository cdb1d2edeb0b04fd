#pragma once

#include <juce_graphics/juce_graphics.h>

// The look-and-feel's six images: each drawn at its exact pixel size with an alpha channel.
namespace ControlArtwork
{
juce::Image knobBody();          // UI_knob.png, 120 x 120, the knob seen from above
juce::Image knobPointer();       // knob_tick.png, 170 x 150, pointing straight up from the centre
juce::Image sliderThumb();       // slider_knob.png, 100 x 100, round so it serves both fader directions
juce::Image indicator (bool lit); // indicator_on.png / indicator_off.png, 72 x 72
juce::Image popupBackground();   // settings_dropdown.png, 1310 x 1316, nine-sliced with 36-pixel corners
} // namespace ControlArtwork
