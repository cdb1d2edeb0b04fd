/*
 * Menu building blocks that paint nothing of their own: each keeps empty paint overrides and
 * carries only public fields for the editor to set, such as the panel's colours, corner radius and
 * border thickness. The preset item button reuses the settings button's text constructor and adds
 * a delete callback and a hover flag.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

// Stand-ins for the menu building blocks until they land: construction and public fields only.
class RoundedPanel : public juce::Component
{
public:
    ~RoundedPanel() override = default;
    void paint (juce::Graphics&) override {}

    juce::Colour fillColour { 0xFF2A2A2A };
    juce::Colour borderColour { 0x33FFFFFF };
    float cornerRadius = 14.0f;
    float borderThickness = 1.0f;
};

class SettingsItemButton : public juce::Button
{
public:
    explicit SettingsItemButton (const juce::String& buttonText) : juce::Button ({}) { setButtonText (buttonText); }
    ~SettingsItemButton() override = default;
    void paintButton (juce::Graphics&, bool, bool) override {}

    // The editor sets this on its section headers, which it also disables.
    bool isHeader = false;
};

class DividerLine : public juce::Component
{
public:
    ~DividerLine() override = default;
    void paint (juce::Graphics&) override {}
};

class InvisibleButton : public juce::Button
{
public:
    InvisibleButton() : juce::Button ({}) {}
    ~InvisibleButton() override = default;
    void paintButton (juce::Graphics&, bool, bool) override {}
};

class UserPresetItemButton : public SettingsItemButton
{
public:
    using SettingsItemButton::SettingsItemButton;
    ~UserPresetItemButton() override = default;

    std::function<void()> onDelete;
    bool deleteHovered = false;
};
