#pragma once

#include <juce_graphics/juce_graphics.h>

#include "PanelArtwork.h"

// Alignment previews of the art at a window width: the background stretched as the editor
// stretches it, and on top either every control's design rectangle as an outline, or the
// controls drawn from the generated images the way the look-and-feel places them.
namespace Preview
{
struct Images
{
    juce::Image background, knob, pointer, thumb, lampOn, lampOff, popup;
};

juce::Image outlines (const Images& images, PanelArtwork::Form form, int windowWidth);
juce::Image mockup (const Images& images, PanelArtwork::Form form, int windowWidth);
juce::Image controlSheet (const Images& images);
} // namespace Preview
