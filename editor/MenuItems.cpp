#include "MenuItems.h"

#include <algorithm>

SettingsItemButton::SettingsItemButton (const juce::String& buttonText) : juce::Button ({})
{
    setButtonText (buttonText);
}

SettingsItemButton::~SettingsItemButton() = default;

void SettingsItemButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto r = getLocalBounds();
    const int size = std::min (r.getHeight() - 6, isHeader ? 20 : 16);
    g.setFont (juce::Font (juce::FontOptions ("SF Pro Display", (float) size, juce::Font::plain)));
    g.setColour (isHeader ? juce::Colours::white.withAlpha (0.95f)
                          : (highlighted || down) ? juce::Colour (0xFFE0892C)
                                                  : juce::Colours::white.withAlpha (0.8f));
    g.drawText (getButtonText(), r, juce::Justification::centred, true);
}

DividerLine::~DividerLine() = default;

void DividerLine::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    const float cy = b.getY() + b.getHeight() / 2.0f;
    juce::ColourGradient grad (juce::Colours::white.withAlpha (0.0f), b.getX(), cy,
                               juce::Colours::white.withAlpha (0.0f), b.getRight(), cy, false);
    grad.addColour (0.18, juce::Colours::white.withAlpha (0.3f));
    grad.addColour (0.82, juce::Colours::white.withAlpha (0.3f));
    g.setGradientFill (grad);
    g.fillRect (b.getX(), cy - 0.5f, b.getWidth(), 1.0f);
}
