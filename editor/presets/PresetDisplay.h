#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

#include "Palette.h"

// The descriptive tag line under each factory preset's name (UTF-8), one per kPresets row.
extern const char* const kPresetTags[11];

// The current preset's name in large type with, for a factory preset, its tag line under it.
// A press runs onClick. The editor writes the members and repaints.
class PresetNameButton : public juce::Component
{
public:
    PresetNameButton();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

    std::function<void()> onClick;
    int factoryIndex = 0;
    bool hovered = false;
    juce::String currentUserPresetName;

    // What paint shows: the user preset's name when there is one, else the factory row's name
    // and its tag line (none in user mode).
    juce::String getShownName() const;
    juce::String getShownTagLine() const;

private:
    int safeFactoryIndex() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameButton)
};

// Eleven dots, one per factory preset, with the selected one lit in the accent colour.
class PresetDotsComponent : public juce::Component
{
public:
    PresetDotsComponent() = default;

    void paint (juce::Graphics& g) override;
    void drawDot (juce::Graphics& g, float x, float y, float r, bool active);

    int selectedIndex = 0;
    juce::Colour accent { kAccent };

    // Spacing between dot centres for a component this wide: 16, closer when narrower than 172.
    static float dotStep (float width) noexcept;
    // Centre of dot i in a component of this size.
    static juce::Point<float> dotCentre (int i, float width, float height) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetDotsComponent)
};
