/*
 * Builds an AudioDeviceManager whose only device type offers one fake eight-output device, opens
 * that device, and checks how AudioSettingsDialog lays out with it in place. SilentDevice records
 * what open asks for and only flags start and stop, so the selector has a real device to size
 * without any sound hardware.
 */
#include <gtest/gtest.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include "AudioSettingsDialog.h"

namespace
{
// A sound card with eight outputs that plays nothing, so the selector has a device to show.
class SilentDevice : public juce::AudioIODevice
{
public:
    SilentDevice() : juce::AudioIODevice ("Eight Out", "Silent") {}
    juce::StringArray getOutputChannelNames() override { return { "1", "2", "3", "4", "5", "6", "7", "8" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 256, 512 }; }
    int getDefaultBufferSize() override { return 512; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger& outs, double rate, int size) override
    {
        // Stores the channels, rate and size asked for and returns an empty error, so the getters
        // echo them back.
        outputs = outs; sampleRate = rate; bufferSize = size; opened = true; return {};
    }
    void close() override { opened = false; }
    bool isOpen() override { return opened; }
    // Starting only sets a flag; the callback is never called.
    void start (juce::AudioIODeviceCallback*) override { playing = true; }
    void stop() override { playing = false; }
    bool isPlaying() override { return playing; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return outputs; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    juce::BigInteger outputs;
    double sampleRate = 44100.0;
    int bufferSize = 512;
    bool opened = false, playing = false;
};

class SilentDeviceType : public juce::AudioIODeviceType
{
public:
    SilentDeviceType() : juce::AudioIODeviceType ("Silent") {}
    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override
    {
        return wantInputNames ? juce::StringArray() : juce::StringArray ("Eight Out");
    }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    // Any non-null device counts as output index 0; inputs have no devices and give -1.
    int getIndexOfDevice (juce::AudioIODevice* d, bool asInput) const override { return d != nullptr && ! asInput ? 0 : -1; }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& out, const juce::String&) override
    {
        // An empty name also gets the device, so opening the default output works.
        return out == "Eight Out" || out.isEmpty() ? new SilentDevice() : nullptr;
    }
};

struct OnlySilentDevices : juce::AudioDeviceManager
{
    // Replacing the device types means initialise finds only the silent device, whatever the
    // machine has.
    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override
    {
        types.add (new SilentDeviceType());
    }
};
} // namespace

// With a real device the selector shows output pairs, rates and buffer sizes besides the MIDI
// inputs and grows taller than its area: it scrolls there, and "Close" stays visible and clickable.
TEST (AudioSettingsDialogWithDevice, TallSelectorScrollsAndLeavesCloseReachable)
{
    OnlySilentDevices manager;
    // No inputs, two outputs and no saved state, falling back to the default device, which here is
    // Eight Out.
    manager.initialise (0, 2, nullptr, true);
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);

    AudioSettingsDialog dialog;
    dialog.setBounds (0, 0, 883, 589);
    dialog.setDeviceManager (manager);

    // At 883 × 589 the selector gets this fixed area. Its content must be taller than the 240
    // pixels and no wider than the viewport can show.
    const juce::Rectangle<int> area (243, 170, 396, 240);
    EXPECT_EQ (dialog.selectorViewport.getBounds(), area);
    EXPECT_GT (dialog.deviceSelector->getHeight(), area.getHeight());
    EXPECT_TRUE (dialog.selectorViewport.canScrollVertically());
    EXPECT_LE (dialog.deviceSelector->getWidth(), dialog.selectorViewport.getMaximumVisibleWidth());

    dialog.setVisible (true);
    const auto closeCentre = dialog.closeButton.getBounds().getCentre();
    // The hit test at the button's centre proves no scrolled content covers Close.
    EXPECT_EQ (dialog.getComponentAt (closeCentre), &dialog.closeButton);

    // Undone before the dialog and then the manager are destroyed, in reverse order of
    // declaration.
    dialog.deviceSelector->setLookAndFeel (nullptr);
    manager.closeAudioDevice();
}
