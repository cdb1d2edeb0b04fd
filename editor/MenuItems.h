#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>

// The small components the editor's own menus and dialogs are built from. They draw with
// fixed colours and ask for "SF Pro Display" by name instead of going through the look-and-feel.

// The dark rounded box behind a menu.
class RoundedPanel : public juce::Component
{
public:
    ~RoundedPanel() override;

    void paint (juce::Graphics& g) override;

    juce::Colour fillColour { 0xFF2A2A2A };
    juce::Colour borderColour { 0x33FFFFFF };
    float cornerRadius = 14.0f;
    float borderThickness = 1.0f;

    // Where the border line is stroked: inset by half its thickness so the whole line stays inside.
    static juce::Rectangle<float> borderArea (juce::Rectangle<float> bounds, float thickness);
};

// A text-only clickable row; its label carries a dark outline so it reads on any backdrop.
class SettingsItemButton : public juce::Button
{
public:
    explicit SettingsItemButton (const juce::String& buttonText);
    ~SettingsItemButton() override;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    // Font height for a row of this height: follows the row up to a cap (20 for headers, 16 otherwise).
    static float fontHeightFor (int rowHeight, bool header);

    bool isHeader = false;
};

// A one-pixel rule across the component's vertical centre, clear at both ends.
class DividerLine : public juce::Component
{
public:
    ~DividerLine() override;

    void paint (juce::Graphics& g) override;
};

// A hit area over artwork: all of a button's behaviour, none of its drawing.
class InvisibleButton : public juce::Button
{
public:
    InvisibleButton();
    ~InvisibleButton() override;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};

// A user-preset row with a delete mark at its right end.
class UserPresetItemButton : public SettingsItemButton
{
public:
    using SettingsItemButton::SettingsItemButton;
    ~UserPresetItemButton() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    // The rightmost 26 pixels (or the whole row when narrower), full height.
    juce::Rectangle<int> getDeleteZone() const;

    std::function<void()> onDelete;
    bool deleteHovered = false;

    static constexpr int deleteZoneWidth = 26;

private:
    bool pressWentToDelete = false;
};
