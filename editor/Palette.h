#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's warm cream-and-brown palette.
namespace TARNColours
{
const juce::Colour bgCream     { 0xFFF0E8D4 };
const juce::Colour bgPanel     { 0xFFE8DECA };
const juce::Colour bgPanelTop  { 0xFFEEE4D0 };
const juce::Colour panelBorder { 0xFFCEC0A0 };
const juce::Colour bgWave      { 0xFF0E0C0A };
const juce::Colour textDark    { 0xFF241C14 };
const juce::Colour textMid     { 0xFF7A6E5A };
const juce::Colour textDim     { 0xFFAA9E8E };
const juce::Colour knobBody    { 0xFF2A2218 };
const juce::Colour knobLight   { 0xFF3E3028 };
const juce::Colour knobPtr     { 0xFFE8E0D0 };
const juce::Colour tickMajor   { 0x50241C14 };
const juce::Colour tickMinor   { 0x28241C14 };
const juce::Colour faderTrack  { 0xFFC0B098 };
const juce::Colour faderThumb  { 0xFF3A3028 };
const juce::Colour menuBg      { 0xFFEEE4D0 };
} // namespace TARNColours

// The single orange accent.
const juce::Colour kAccent { 0xFFC27016 };

// The first installed display typeface of the preferred list, or empty when none is.
const juce::String& tarnDisplayFont();

// A font of `size` design pixels in the display typeface, for a window drawn at `scale` (its width
// over the design width); style is a typeface style name such as "Bold", or "" for none.
juce::Font tarnFont (float size, const char* style, float scale);
