#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Stand-ins for the menu building blocks the device dialog uses, until their own branch lands.
class SettingsItemButton : public juce::Button
{
public:
    explicit SettingsItemButton (const juce::String& buttonText);
    ~SettingsItemButton() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    bool isHeader = false;
};

class DividerLine : public juce::Component
{
public:
    ~DividerLine() override;
    void paint (juce::Graphics& g) override;
};
