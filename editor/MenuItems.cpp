#include "MenuItems.h"

namespace
{
const juce::String itemTypeface { "SF Pro Display" };
const juce::Colour hotText { 0xFFE0892C };
} // namespace

//==============================================================================
RoundedPanel::~RoundedPanel() = default;

juce::Rectangle<float> RoundedPanel::borderArea (juce::Rectangle<float> bounds, float thickness)
{
    const auto half = thickness * 0.5f;
    return { bounds.getX() + half,
             bounds.getY() + half,
             juce::jmax (0.0f, bounds.getWidth() - thickness),
             juce::jmax (0.0f, bounds.getHeight() - thickness) };
}

void RoundedPanel::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();

    g.setColour (fillColour);
    g.fillRoundedRectangle (b, cornerRadius);

    if (borderThickness > 0.0f)
    {
        g.setColour (borderColour);
        g.drawRoundedRectangle (borderArea (b, borderThickness), cornerRadius, borderThickness);
    }
}

//==============================================================================
SettingsItemButton::SettingsItemButton (const juce::String& buttonText)
    : juce::Button ({})
{
    setButtonText (buttonText);
}

SettingsItemButton::~SettingsItemButton() = default;

float SettingsItemButton::fontHeightFor (int rowHeight, bool header)
{
    return (float) juce::jmin (rowHeight - 6, header ? 20 : 16);
}

void SettingsItemButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto r = getLocalBounds();
    const auto height = fontHeightFor (r.getHeight(), isHeader);

    // A row of six pixels or less has no room for any text.
    if (height <= 0.0f)
        return;

    g.setFont (juce::Font (juce::FontOptions (itemTypeface, height, juce::Font::plain)));
    const auto label = getButtonText();

    g.setColour (juce::Colours::black.withAlpha (0.45f));
    for (const auto offset : { juce::Point<int> (-1, 0), juce::Point<int> (1, 0),
                               juce::Point<int> (0, -1), juce::Point<int> (0, 1) })
        g.drawText (label, r + offset, juce::Justification::centred, true);

    if (isHeader)
        g.setColour (juce::Colours::white.withAlpha (0.95f));
    else if (highlighted || down)
        g.setColour (hotText);
    else
        g.setColour (juce::Colours::white.withAlpha (0.8f));

    g.drawText (label, r, juce::Justification::centred, true);
}

//==============================================================================
DividerLine::~DividerLine() = default;

void DividerLine::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds();
    const auto x = (float) b.getX();
    const auto w = (float) b.getWidth();
    const auto cy = (float) b.getY() + (float) b.getHeight() / 2.0f;

    if (w <= 0.0f)
        return;

    const auto clear = juce::Colours::white.withAlpha (0.0f);
    juce::ColourGradient gradient (clear, x, cy, clear, x + w, cy, false);
    gradient.addColour (0.18, juce::Colours::white.withAlpha (0.3f));
    gradient.addColour (0.82, juce::Colours::white.withAlpha (0.3f));

    g.setGradientFill (gradient);
    g.fillRect (juce::Rectangle<float> (x, cy - 0.5f, w, 1.0f));
}

//==============================================================================
InvisibleButton::InvisibleButton()
    : juce::Button ({})
{
}

InvisibleButton::~InvisibleButton() = default;

void InvisibleButton::paintButton (juce::Graphics&, bool, bool)
{
}

//==============================================================================
UserPresetItemButton::~UserPresetItemButton() = default;

juce::Rectangle<int> UserPresetItemButton::getDeleteZone() const
{
    const auto zoneWidth = juce::jmin (getWidth(), deleteZoneWidth);
    return { getWidth() - zoneWidth, 0, zoneWidth, getHeight() };
}

void UserPresetItemButton::mouseMove (const juce::MouseEvent& e)
{
    const auto inside = getDeleteZone().contains (e.getPosition());

    if (inside != deleteHovered)
    {
        deleteHovered = inside;
        repaint();
    }

    juce::Component::mouseMove (e);
}

void UserPresetItemButton::mouseExit (const juce::MouseEvent& e)
{
    if (deleteHovered)
    {
        deleteHovered = false;
        repaint();
    }

    juce::Button::mouseExit (e);
}

void UserPresetItemButton::mouseDown (const juce::MouseEvent& e)
{
    pressWentToDelete = false;

    if (e.mods.isLeftButtonDown() && getDeleteZone().contains (e.getPosition()) && onDelete)
    {
        // The press is the delete mark's alone: the row is never pressed, so no click follows.
        pressWentToDelete = true;
        auto callback = onDelete;
        callback();
        return;
    }

    juce::Button::mouseDown (e);
}

void UserPresetItemButton::mouseDrag (const juce::MouseEvent& e)
{
    // A drag after a press on the delete mark must not press the row, or its release would apply the preset.
    if (! pressWentToDelete)
        juce::Button::mouseDrag (e);
}

void UserPresetItemButton::mouseUp (const juce::MouseEvent& e)
{
    if (std::exchange (pressWentToDelete, false))
        return;

    juce::Button::mouseUp (e);
}

void UserPresetItemButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    SettingsItemButton::paintButton (g, highlighted, down);

    if (! highlighted)
        return;

    const auto zoneWidth = (float) juce::jmin (getWidth(), deleteZoneWidth);
    const auto x0 = (float) getWidth() - zoneWidth + 9.0f;
    const auto y0 = 9.0f;
    const auto dx = juce::jmax (zoneWidth - 18.0f, 0.0f);
    const auto dy = juce::jmax ((float) getHeight() - 18.0f, 0.0f);

    g.setColour (juce::Colours::white.withAlpha (deleteHovered ? 0.95f : 0.55f));
    g.drawLine (x0, y0, x0 + dx, y0 + dy, 1.5f);
    g.drawLine (x0, y0 + dy, x0 + dx, y0, 1.5f);
}
