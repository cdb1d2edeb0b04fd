#include "AudioSettingsDialog.h"

#include <algorithm>

namespace
{
const juce::Colour highlightOrange { 0xFFE0892C };
const juce::Colour cardColour { 0xFF1F1F1F };
const juce::Colour white = juce::Colours::white;
} // namespace

DarkLAF::DarkLAF()
{
    setColour (juce::Label::textColourId, white.withAlpha (0.9f));
    setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::ComboBox::backgroundColourId, white.withAlpha (0.06f));
    setColour (juce::ComboBox::textColourId, white);
    setColour (juce::ComboBox::outlineColourId, white.withAlpha (0.15f));
    setColour (juce::ComboBox::arrowColourId, white.withAlpha (0.9f));
    setColour (juce::ComboBox::buttonColourId, juce::Colours::transparentBlack);
    setColour (juce::TextButton::buttonColourId, white.withAlpha (0.06f));
    setColour (juce::TextButton::buttonOnColourId, white.withAlpha (0.06f));
    setColour (juce::TextButton::textColourOffId, white);
    setColour (juce::TextButton::textColourOnId, highlightOrange);
    setColour (juce::ListBox::backgroundColourId, white.withAlpha (0.06f));
    setColour (juce::ListBox::textColourId, white);
    setColour (juce::ListBox::outlineColourId, white.withAlpha (0.15f));
    setColour (juce::ToggleButton::textColourId, white);
    setColour (juce::ToggleButton::tickColourId, highlightOrange);
    setColour (juce::ToggleButton::tickDisabledColourId, white.withAlpha (0.3f));
    setColour (juce::PopupMenu::backgroundColourId, cardColour);
    setColour (juce::PopupMenu::textColourId, white);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, white.withAlpha (0.12f));
    setColour (juce::PopupMenu::highlightedTextColourId, highlightOrange);
}

DarkLAF::~DarkLAF() = default;

AudioSettingsDialog::AudioSettingsDialog()
{
    addAndMakeVisible (closeButton);
    closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (topDivider);
    addAndMakeVisible (bottomDivider);
    selectorViewport.setScrollBarsShown (true, false);
    addAndMakeVisible (selectorViewport);
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);
}

AudioSettingsDialog::~AudioSettingsDialog()
{
    // darkLaf goes before the selector (reverse declaration order): detach it first.
    if (deviceSelector != nullptr)
        deviceSelector->setLookAndFeel (nullptr);
}

void AudioSettingsDialog::setDeviceManager (juce::AudioDeviceManager& deviceManager)
{
    int maxOutputs = 2;

    if (auto* device = deviceManager.getCurrentAudioDevice())
    {
        const int n = device->getOutputChannelNames().size();
        if (n > 2)
            maxOutputs = n;
    }

    if (deviceSelector != nullptr)
        deviceSelector->setLookAndFeel (nullptr);

    // No inputs (the instrument has none), stereo pairs, MIDI inputs and all options in view.
    std::unique_ptr<juce::AudioDeviceSelectorComponent> selector (
        new juce::AudioDeviceSelectorComponent (deviceManager, 0, 0, 2, maxOutputs, true, false, true, false));
    selectorViewport.setViewedComponent (selector.get(), false);
    deviceSelector = std::move (selector); // the previous one goes only now
    deviceSelector->setLookAndFeel (&darkLaf);
    resized();
}

juce::Rectangle<int> AudioSettingsDialog::getCardBounds() const
{
    const int w = getWidth();
    const int h = getHeight();
    const int cardWidth = std::min (w, 480) - 40;
    const int cardHeight = std::min (h, 420) - 40;
    return { (w - cardWidth) / 2, (h - cardHeight) / 2, cardWidth, cardHeight };
}

juce::Rectangle<int> AudioSettingsDialog::getInnerBounds() const
{
    const auto card = getCardBounds();
    return { card.getX() + 22, card.getY() + 18,
             std::max (card.getWidth() - 44, 0), std::max (card.getHeight() - 36, 0) };
}

void AudioSettingsDialog::mouseDown (const juce::MouseEvent& e)
{
    if (! getCardBounds().contains (e.getPosition()))
        close();
}

void AudioSettingsDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.55f));

    const auto card = getCardBounds().toFloat();
    g.setColour (cardColour);
    g.fillRoundedRectangle (card, 10.0f);
    g.setColour (white.withAlpha (0.06f));
    g.drawRoundedRectangle (card, 10.0f, 1.0f);

    const auto inner = getInnerBounds();
    g.setColour (white.withAlpha (0.95f));
    g.setFont (juce::Font (juce::FontOptions ("SF Pro Display", 20.0f, juce::Font::plain)));
    g.drawText ("Audio/MIDI Settings", inner.withHeight (std::min (inner.getHeight(), 28)),
                juce::Justification::centred, true);
}

bool AudioSettingsDialog::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        close();
        return true;
    }

    return false;
}

void AudioSettingsDialog::resized()
{
    auto area = getInnerBounds();
    const int cw = area.getWidth();
    const int x = area.getX();

    area.removeFromTop (28); // title, painted
    area.removeFromTop (6);
    topDivider.setBounds (area.removeFromTop (4));
    area.removeFromTop (10);

    const auto buttonRow = area.removeFromBottom (34);
    area.removeFromBottom (8);
    bottomDivider.setBounds (area.removeFromBottom (4));
    area.removeFromBottom (10);

    selectorViewport.setBounds (area);
    if (deviceSelector != nullptr)
    {
        deviceSelector->setBounds (0, 0, area.getWidth(), area.getHeight());
        if (deviceSelector->getHeight() > area.getHeight()) // leave room for the scroll bar
            deviceSelector->setSize (area.getWidth() - selectorViewport.getScrollBarThickness(), deviceSelector->getHeight());
    }

    closeButton.setBounds (x + (cw - 120) / 2, buttonRow.getY(), 120, buttonRow.getHeight());
}

void AudioSettingsDialog::close()
{
    if (onClose)
        onClose();
}
