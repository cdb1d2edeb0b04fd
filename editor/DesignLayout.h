#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's design space and the rectangle each child occupies in it. The editor places its
// children from this table, and the panel art is drawn from it too (tools/artwork), so every
// label, track and legend lands where its control sits.
namespace DesignLayout
{
constexpr float width = 883.0f;
constexpr float height = 589.0f;

// A child's place in design pixels: right and bottom exclusive, so width = right - left.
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

// Controls shown on the panel, in the order the editor lays them out.
inline constexpr Area harmonicsKnob     { "harmonicsKnob",     39, 175,  94, 242 };
inline constexpr Area widthKnob         { "widthKnob",         97, 343, 165, 403 };
inline constexpr Area saturationKnob    { "saturationKnob",   593, 171, 649, 226 };
inline constexpr Area movementKnob      { "movementKnob",     589, 342, 652, 398 };
inline constexpr Area warmthSlider      { "warmthSlider",     148, 188, 247, 211 };
inline constexpr Area zivoBoostSlider   { "zivoBoostSlider",  147, 233, 246, 256 };
inline constexpr Area satInputSlider    { "satInputSlider",   694, 173, 782, 196 };
inline constexpr Area satOutputSlider   { "satOutputSlider",  694, 206, 782, 229 };
inline constexpr Area satMixSlider      { "satMixSlider",     694, 239, 782, 262 };
inline constexpr Area ampAttackSlider   { "ampAttackSlider",  692, 327, 783, 350 };
inline constexpr Area ampDecaySlider    { "ampDecaySlider",   693, 354, 784, 377 };
inline constexpr Area ampSustainSlider  { "ampSustainSlider", 693, 382, 784, 405 };
inline constexpr Area ampReleaseSlider  { "ampReleaseSlider", 693, 410, 784, 434 };
inline constexpr Area masterVolume      { "masterVolumeSlider", 821, 163, 847, 563 };
inline constexpr Area mellowToggle      { "mellowToggle",      40, 463, 152, 500 };
inline constexpr Area percussToggle     { "percussToggle",     41, 509, 151, 547 };
inline constexpr Area prevPreset        { "prevPresetButton", 252,  41, 286,  75 };
inline constexpr Area nextPreset        { "nextPresetButton", 595,  40, 629,  74 };
inline constexpr Area settingsButton    { "settingsButton",   824,  27, 861,  64 };
inline constexpr Area presetName        { "presetNameButton", 293,  25, 592, 103 };
inline constexpr Area presetDots        { "presetDots",       389,  93, 489, 119 };
inline constexpr Area waveformDisplay   { "waveformDisplay",  302, 137, 563, 406 };
inline constexpr Area arpOnToggle       { "arpOnToggle",      239, 500, 324, 538 };
inline constexpr Area rate4             { "rateButtons[0]",   435, 495, 521, 547 };
inline constexpr Area rate8             { "rateButtons[1]",   519, 495, 604, 547 };
inline constexpr Area rate16            { "rateButtons[2]",   602, 495, 687, 547 };
inline constexpr Area bpmBox            { "bpmBox",           346, 499, 398, 525 };
inline constexpr Area bpmUp             { "bpmUpButton",      395, 505, 413, 520 };
inline constexpr Area bpmDown           { "bpmDownButton",    395, 522, 413, 537 };

// The menus, open or not: the settings panel is taller in the standalone form, whose items
// (and the dividers between them) reach past the panel's sides.
inline constexpr Area settingsPanelPlugin     { "settingsPanel",    650,  46, 827, 142 };
inline constexpr Area settingsPanelStandalone { "settingsPanel",    650,  46, 827, 266 };
inline constexpr Area audioMidiItem           { "audioMidiItem",    643,  59, 835, 105 };
inline constexpr Area saveStateItem           { "saveStateItem",    640, 110, 827, 155 };
inline constexpr Area loadStateItem           { "loadStateItem",    650, 153, 825, 194 };
inline constexpr Area resetItem               { "resetItem",        646, 203, 831, 249 };
inline constexpr Area settingsDivider1        { "settingsDivider1", 673, 107, 803, 111 };
inline constexpr Area settingsDivider2        { "settingsDivider2", 673, 198, 803, 202 };
inline constexpr Area presetMenuPanel         { "presetMenuPanel",  321, 115, 550, 359 };

// Where an area lands in a window `scale` times the design size. Each edge is rounded on its
// own, so neighbours that touch in the design still touch.
inline juce::Rectangle<int> scaled (const Area& a, float scale)
{
    return juce::Rectangle<int>::leftTopRightBottom (juce::roundToInt (scale * (float) a.left),
                                                     juce::roundToInt (scale * (float) a.top),
                                                     juce::roundToInt (scale * (float) a.right),
                                                     juce::roundToInt (scale * (float) a.bottom));
}
} // namespace DesignLayout
