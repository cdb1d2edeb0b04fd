#pragma once

#include <juce_graphics/juce_graphics.h>

#include "Palette.h"

// Colours and type of the panel art: the editor's own palette, so the painted panel and the
// code-drawn widgets on it read as one surface, plus the few shades only the art uses.
namespace ArtworkStyle
{
const juce::Colour cream      = TARNColours::bgCream;
const juce::Colour creamLight { 0xFFF6F0E2 };
const juce::Colour panel      = TARNColours::bgPanel;
const juce::Colour panelDeep  { 0xFFE1D5BD };
const juce::Colour border     = TARNColours::panelBorder;
const juce::Colour borderDark { 0xFFB3A383 };
const juce::Colour textDark   = TARNColours::textDark;
const juce::Colour textMid    = TARNColours::textMid;
const juce::Colour textDim    = TARNColours::textDim;
const juce::Colour brownDark  = TARNColours::knobBody;
const juce::Colour brownLight = TARNColours::knobLight;
const juce::Colour brownMid   { 0xFF5A4A3A };
const juce::Colour pointer    = TARNColours::knobPtr;
const juce::Colour accent     = kAccent;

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
