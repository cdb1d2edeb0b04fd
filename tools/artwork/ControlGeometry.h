#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

#include "DesignLayout.h"

// What the panel art needs beyond the editor's design rectangles: which kind of control sits in
// each, and where the look-and-feel draws inside one, so the art under it lines up.
namespace DesignLayout
{
enum class Kind { imageKnob, horizontalFader, verticalFader, pillToggle, segment, textBox, hitArea, display, panel };

struct Control
{
    Area area;
    Kind kind;
};

// Controls shown on the panel, in the order the editor lays them out.
inline const std::array<Control, 29> shownControls {{
    { harmonicsKnob, Kind::imageKnob },      { widthKnob, Kind::imageKnob },
    { saturationKnob, Kind::imageKnob },     { movementKnob, Kind::imageKnob },
    { warmthSlider, Kind::horizontalFader }, { zivoBoostSlider, Kind::horizontalFader },
    { satInputSlider, Kind::horizontalFader }, { satOutputSlider, Kind::horizontalFader },
    { satMixSlider, Kind::horizontalFader }, { ampAttackSlider, Kind::horizontalFader },
    { ampDecaySlider, Kind::horizontalFader }, { ampSustainSlider, Kind::horizontalFader },
    { ampReleaseSlider, Kind::horizontalFader }, { masterVolume, Kind::verticalFader },
    { mellowToggle, Kind::pillToggle },      { percussToggle, Kind::pillToggle },
    { prevPreset, Kind::hitArea },           { nextPreset, Kind::hitArea },
    { settingsButton, Kind::hitArea },       { presetName, Kind::display },
    { presetDots, Kind::display },           { waveformDisplay, Kind::display },
    { arpOnToggle, Kind::pillToggle },       { rate4, Kind::segment },
    { rate8, Kind::segment },                { rate16, Kind::segment },
    { bpmBox, Kind::textBox },               { bpmUp, Kind::hitArea },
    { bpmDown, Kind::hitArea },
}};

// The knob body is drawn as a square of the area's shorter side, centred on the area.
inline float knobRadius (const Area& a)
{
    return (float) juce::jmin (a.right - a.left, a.bottom - a.top) * 0.5f;
}

// A linear slider keeps its thumb centre this far inside each end: the look-and-feel base
// reserves min(12, half the slider's thickness) pixels.
inline int faderIndent (const Area& a, bool horizontal)
{
    const auto thickness = horizontal ? a.bottom - a.top : a.right - a.left;
    return juce::jmin (12, (int) ((float) thickness * 0.5f));
}

// The range the horizontal thumb centre travels over, in design pixels, on the centre line.
inline juce::Line<float> horizontalTravel (const Area& a)
{
    const auto indent = (float) faderIndent (a, true);
    const auto cy = ((float) a.top + (float) a.bottom) * 0.5f;
    return { (float) a.left + indent, cy, (float) a.right - indent, cy };
}

inline juce::Line<float> verticalTravel (const Area& a)
{
    const auto indent = (float) faderIndent (a, false);
    const auto cx = ((float) a.left + (float) a.right) * 0.5f;
    return { cx, (float) a.top + indent, cx, (float) a.bottom - indent };
}

// The rectangle the look-and-feel paints a pill or segment on: the bounds less 1.5 all round.
inline juce::Rectangle<float> pillRect (const Area& a)
{
    return a.toFloat().reduced (1.5f);
}

// The indicator lamp inside a pill toggle: a square of min(height - 10, 14) at the pill's left.
inline juce::Rectangle<float> indicatorRect (const Area& a)
{
    const auto r = pillRect (a);
    const auto size = juce::jmin (r.getHeight() - 10.0f, 14.0f);
    return { r.getX() + 10.0f, r.getY() + r.getHeight() * 0.5f - size * 0.5f, size, size };
}
} // namespace DesignLayout
