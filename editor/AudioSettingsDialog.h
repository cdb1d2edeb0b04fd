#pragma once

#include <juce_audio_utils/juce_audio_utils.h>
#include <functional>
#include <memory>

#include "MenuItems.h"

// Dark colours for the framework's device selector, so it reads on the dialog's dark card.
class DarkLAF : public juce::LookAndFeel_V4
{
public:
    DarkLAF();
    ~DarkLAF() override;
};

// Overlay over the whole editor in which the standalone app's audio device, output channels
// and MIDI inputs are chosen; it works on the device manager directly, so closing only hides it.
class AudioSettingsDialog : public juce::Component
{
public:
    using DarkLAF = ::DarkLAF;

    AudioSettingsDialog();
    ~AudioSettingsDialog() override;

    // Builds a fresh selector on the manager: called at every opening.
    void setDeviceManager (juce::AudioDeviceManager& deviceManager);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // The centred card and its inner area for the current size.
    juce::Rectangle<int> getCardBounds() const;
    juce::Rectangle<int> getInnerBounds() const;

    std::function<void()> onClose;
    std::unique_ptr<juce::AudioDeviceSelectorComponent> deviceSelector;
    SettingsItemButton closeButton { "Close" };
    DividerLine topDivider;
    DividerLine bottomDivider;
    // The selector sizes itself to its rows, which with a multi-output device and MIDI inputs
    // outgrow the space between the dividers: it scrolls there instead of covering "Close".
    juce::Viewport selectorViewport;
    DarkLAF darkLaf;

private:
    void close();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSettingsDialog)
};
