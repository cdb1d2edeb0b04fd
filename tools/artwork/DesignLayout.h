#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The editor's design space and the rectangles its controls occupy in it. The panel art is
// drawn in these coordinates, so every label, track and legend lands where its control sits.
namespace DesignLayout
{
constexpr float width = 883.0f;
constexpr float height = 589.0f;

struct Area
{
    const char* name;
    int left, top, right, bottom;

    juce::Rectangle<float> toFloat() const
    {
        return juce::Rectangle<float>::leftTopRightBottom ((float) left, (float) top, (float) right, (float) bottom);
    }

    juce::Point<float> centre() const { return toFloat().getCentre(); }
};

enum class Kind { imageKnob, horizontalFader, verticalFader, pillToggle, segment, textBox, hitArea, display, panel };

struct Control
{
    Area area;
    Kind kind;
};

// Controls shown on the panel, in the order the editor lays them out.
inline const Area harmonicsKnob     { "harmonicsKnob",     39, 175,  94, 242 };
inline const Area widthKnob         { "widthKnob",         97, 343, 165, 403 };
inline const Area saturationKnob    { "saturationKnob",   593, 171, 649, 226 };
inline const Area movementKnob      { "movementKnob",     589, 342, 652, 398 };
inline const Area warmthSlider      { "warmthSlider",     148, 188, 247, 211 };
inline const Area zivoBoostSlider   { "zivoBoostSlider",  147, 233, 246, 256 };
inline const Area satInputSlider    { "satInputSlider",   694, 173, 782, 196 };
inline const Area satOutputSlider   { "satOutputSlider",  694, 206, 782, 229 };
inline const Area satMixSlider      { "satMixSlider",     694, 239, 782, 262 };
inline const Area ampAttackSlider   { "ampAttackSlider",  692, 327, 783, 350 };
inline const Area ampDecaySlider    { "ampDecaySlider",   693, 354, 784, 377 };
inline const Area ampSustainSlider  { "ampSustainSlider", 693, 382, 784, 405 };
inline const Area ampReleaseSlider  { "ampReleaseSlider", 693, 410, 784, 434 };
inline const Area masterVolume      { "masterVolumeSlider", 821, 163, 847, 563 };
inline const Area mellowToggle      { "mellowToggle",      40, 463, 152, 500 };
inline const Area percussToggle     { "percussToggle",     41, 509, 151, 547 };
inline const Area prevPreset        { "prevPresetButton", 252,  41, 286,  75 };
inline const Area nextPreset        { "nextPresetButton", 595,  40, 629,  74 };
inline const Area settingsButton    { "settingsButton",   824,  27, 861,  64 };
inline const Area presetName        { "presetNameButton", 293,  25, 592, 103 };
inline const Area presetDots        { "presetDots",       389,  93, 489, 119 };
inline const Area waveformDisplay   { "waveformDisplay",  302, 137, 563, 406 };
inline const Area arpOnToggle       { "arpOnToggle",      239, 500, 324, 538 };
inline const Area rate4             { "rateButtons[0]",   435, 495, 521, 547 };
inline const Area rate8             { "rateButtons[1]",   519, 495, 604, 547 };
inline const Area rate16            { "rateButtons[2]",   602, 495, 687, 547 };
inline const Area bpmBox            { "bpmBox",           346, 499, 398, 525 };
inline const Area bpmUp             { "bpmUpButton",      395, 505, 413, 520 };
inline const Area bpmDown           { "bpmDownButton",    395, 522, 413, 537 };
inline const Area settingsPanelPlugin     { "settingsPanel",  650, 46, 827, 142 };
inline const Area settingsPanelStandalone { "settingsPanel",  650, 46, 827, 266 };
inline const Area presetMenuPanel   { "presetMenuPanel",  321, 115, 550, 359 };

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
