#pragma once

#include <juce_graphics/juce_graphics.h>

// Colours and type of the panel art. The values follow the editor's own palette so the
// painted panel and the code-drawn widgets on it read as one surface.
namespace ArtworkStyle
{
const juce::Colour cream      { 0xFFF0E8D4 };
const juce::Colour creamLight { 0xFFF6F0E2 };
const juce::Colour panel      { 0xFFE8DECA };
const juce::Colour panelDeep  { 0xFFE1D5BD };
const juce::Colour border     { 0xFFCEC0A0 };
const juce::Colour borderDark { 0xFFB3A383 };
const juce::Colour textDark   { 0xFF241C14 };
const juce::Colour textMid    { 0xFF7A6E5A };
const juce::Colour textDim    { 0xFFAA9E8E };
const juce::Colour brownDark  { 0xFF2A2218 };
const juce::Colour brownLight { 0xFF3E3028 };
const juce::Colour brownMid   { 0xFF5A4A3A };
const juce::Colour pointer    { 0xFFE8E0D0 };
const juce::Colour accent     { 0xFFC27016 };

// The panel's typeface: Montserrat when installed, else the system's sans serif.
inline juce::Font font (float height, const juce::String& style, float kerning = 0.0f)
{
    static const bool haveMontserrat = juce::Font::findAllTypefaceNames().contains ("Montserrat");

    auto options = juce::FontOptions().withHeight (height);

    if (haveMontserrat)
        options = options.withName ("Montserrat").withStyle (style);
    else if (style.containsIgnoreCase ("bold"))
        options = options.withStyle ("Bold");

    return juce::Font (options).withExtraKerningFactor (kerning);
}
} // namespace ArtworkStyle
