#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <array>
#include <memory>
#include <vector>

#include "AudioSettingsDialog.h"
#include "EditorWidgets.h"
#include "LookAndFeel.h"
#include "MenuItems.h"
#include "Palette.h"
#include "display/PixelGrid.h"
#include "PluginProcessor.h"
#include "presets/PresetDialogs.h"
#include "presets/PresetDisplay.h"
#include "presets/UserPresetFile.h"
#include "display/WaveformDisplay.h"

// The plug-in's window. Every control, panel and overlay is a member, destroyed in reverse
// order of declaration. Each attachment and value label is declared after the control it
// listens to, so it is destroyed first and can still take itself off that control. Where the
// look-and-feel sits does not matter: the destructor detaches it before any member goes.
class TARNSynthZivoEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    using InvisibleButton = ::InvisibleButton;
    using SettingsItemButton = ::SettingsItemButton;
    using UserPresetItemButton = ::UserPresetItemButton;
    using DividerLine = ::DividerLine;
    using SavePresetDialog = ::SavePresetDialog;
    using ConfirmDialog = ::ConfirmDialog;
    using AudioSettingsDialog = ::AudioSettingsDialog;
    using NoticeDialog = ::NoticeDialog;

    explicit TARNSynthZivoEditor (TARNSynthZivoProcessor& p);
    ~TARNSynthZivoEditor() override;

    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // Factory presets.
    void applyPreset (int index);
    void showFactoryPreset (int index);
    void setNormalized (const juce::String& paramID, float value);

    // User-preset store.
    void loadUserPresets();
    juce::File getUserPresetsFile() const;
    void saveUserPresetsFile();
    juce::StringArray getUserPresetNames() const;
    void doSaveUserPreset (const juce::String& name);
    void applyUserPreset (int index);
    void deleteUserPreset (int index);

    // Settings menu and its standalone items.
    void setSettingsVisible (bool show);
    void openAudioMidiSettings();
    void saveStateFromMenu();
    void loadStateFromMenu();
    void resetStateFromMenu();

    // Preset menu.
    void setPresetMenuVisible (bool shouldBeVisible);
    void layoutPresetMenu();

    // Tempo box and tempo steps.
    void takeTypedBpm();
    void stepBpm (float step);

    // The three lines of the settings glyph drawn over the settings button's area.
    struct GlyphGeometry
    {
        std::array<juce::Line<float>, 3> lines;
        float thickness = 0.0f;
    };
    static GlyphGeometry settingsGlyph (juce::Rectangle<int> buttonArea);

    // The standalone application's form; every other wrapper gets the plug-in form.
    bool isStandaloneForm() const noexcept
    {
        return processorRef.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
    }

    static const char* const kChorusModeLabels[4];

    //==============================================================================
    InvisibleButton settingsButton;
    RoundedPanel settingsPanel;
    SettingsItemButton audioMidiItem { "Audio/MIDI Settings" };
    SettingsItemButton saveStateItem { "Save current state" };
    SettingsItemButton loadStateItem { "Load a saved state" };
    SettingsItemButton resetItem { "Reset to default" };
    DividerLine settingsDivider1, settingsDivider2, settingsDivider3;

    RoundedPanel presetMenuPanel;
    juce::Viewport presetViewport;
    juce::Component presetListContent;
    std::array<std::unique_ptr<SettingsItemButton>, 11> factoryItems;
    std::vector<std::unique_ptr<UserPresetItemButton>> userItems;
    SettingsItemButton factoryHeader { "FACTORY PRESETS" };
    SettingsItemButton userHeader { "MY PRESETS" };
    SettingsItemButton saveAsItem { "Save current as preset..." };
    DividerLine presetListDivider;
    DividerLine presetMenuDivider;

    SavePresetDialog savePresetDialog;
    ConfirmDialog confirmDialog;
    AudioSettingsDialog audioSettingsDialog;
    NoticeDialog presetNotice; // shown while user presets could not be written

    juce::Image background;
    TARNSynthZivoProcessor& processorRef;
    int currentPresetIndex = 0;

    juce::ToggleButton mellowToggle { "Mellow" };
    juce::ToggleButton percussToggle { "Percuss" };
    juce::ToggleButton fastDecayToggle { "Fast Decay" };

    ReversedHorizontalSlider warmthSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::Slider zivoBoostSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::Slider widthKnob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    juce::Slider satInputSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::Slider satOutputSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::Slider satMixSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::Slider ampAttackSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::Slider ampDecaySlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::Slider ampSustainSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::Slider ampReleaseSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::Slider masterVolumeSlider { juce::Slider::LinearVertical, juce::Slider::NoTextBox };
    juce::Slider harmonicsKnob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    juce::Slider movementKnob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    juce::Slider saturationKnob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    juce::Slider velSensKnob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };

    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    std::unique_ptr<ButtonAttachment> toneAttachment, modeAttachment, decayAttachment;
    std::unique_ptr<SliderAttachment> warmthAttachment, zivoBoostAttachment, widthAttachment,
        satInputAttachment, satOutputAttachment, satMixAttachment, saturationAttachment,
        ampAttackAttachment, ampDecayAttachment, ampSustainAttachment, ampReleaseAttachment,
        masterVolumeAttachment, harmonicsAttachment, movementAttachment, velSensAttachment;

    std::array<juce::TextButton, 4> chorusButtons;
    juce::ToggleButton arpOnToggle { "ON" };
    TempoBox bpmBox;
    std::unique_ptr<ButtonAttachment> arpOnAttachment;
    std::array<juce::TextButton, 3> rateButtons;
    juce::TextButton bpmUpButton, bpmDownButton;
    // What the timer shows of the arpeggiator, read as the audio thread reads it: a value that is
    // not a finite number (a host can set NaN) reads as the parameter's default.
    const RawParameter arpOnValue { processorRef.parameters, "ARP_ON" };
    const RawParameter arpRateValue { processorRef.parameters, "ARP_RATE" };
    const RawParameter arpBpmOverrideValue { processorRef.parameters, "ARP_BPM_OVERRIDE" };

    PresetNameButton presetNameButton;
    juce::TextButton prevPresetButton, nextPresetButton;

    juce::ValueTree userPresets { "TARNUserPresets" };
    // The store as this editor last read or wrote the file, and the changes it has made since
    // without managing to write them, in order: the next save or delete writes them again.
    juce::ValueTree userPresetsOnDisk { userPresets };
    std::vector<UserPresetChange> unwrittenUserPresetChanges;
    TARNKeyboard keyboard { processorRef.keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard };
    WaveformDisplay waveformDisplay;
    PresetDotsComponent presetDots;

    TARNLAF laf;

    std::unique_ptr<KnobValueLabel> widthValueLabel, masterValueLabel;

    int baseWidth = 883, baseHeight = 589;
    float uiScale = 1.0f;
    juce::ComponentBoundsConstrainer constrainer;

private:
    void paintBackground (juce::Graphics& g);

    juce::Image scaledBackground;       // `background` stretched to the window on the grid below
    PixelGrid scaledBackgroundGrid;
    juce::Image scaledBackgroundSource; // the image it was stretched from
    juce::Rectangle<int> scaledBackgroundArea; // the area it was stretched over

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TARNSynthZivoEditor)
};
