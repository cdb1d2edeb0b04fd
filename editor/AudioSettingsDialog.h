#pragma once

#include <juce_audio_utils/juce_audio_utils.h>
#include <functional>
#include <memory>

#include "MenuItems.h"

// Stand-in for the device overlay until it lands: the fields and the call the editor uses.
class AudioSettingsDialog : public juce::Component
{
public:
    class DarkLAF : public juce::LookAndFeel_V4
    {
    public:
        ~DarkLAF() override = default;
    };

    ~AudioSettingsDialog() override
    {
        if (deviceSelector != nullptr)
            deviceSelector->setLookAndFeel (nullptr);
    }

    void setDeviceManager (juce::AudioDeviceManager&) {}

    std::function<void()> onClose;
    std::unique_ptr<juce::AudioDeviceSelectorComponent> deviceSelector;
    SettingsItemButton closeButton { "Close" };
    DividerLine topDivider, bottomDivider;
    DarkLAF darkLaf;
};
