#include "PluginEditor.h"

#include "BinaryData.h"
#include "presets/FactoryPresets.h"

#include <cmath>

const char* const TARNSynthZivoEditor::kChorusModeLabels[4] = { "OFF", "I", "II", "I+II" };

namespace
{
juce::Image embeddedImage (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

// Factory names are stored upper case; the list shows them in title case, a capital
// after every space or hyphen.
juce::String titleCase (const char* name)
{
    const juce::String source = juce::String::fromUTF8 (name);
    juce::String result;
    bool capitalise = true;

    for (auto p = source.getCharPointer(); ! p.isEmpty();)
    {
        const auto ch = p.getAndAdvance();
        const bool isBreak = ch == '-' || juce::CharacterFunctions::isWhitespace (ch);

        if (isBreak)
            result += juce::String::charToString (ch);
        else
            result += juce::String::charToString (capitalise ? juce::CharacterFunctions::toUpperCase (ch)
                                                             : juce::CharacterFunctions::toLowerCase (ch));
        capitalise = isBreak;
    }

    return result;
}

void setFlag (juce::Component& c, const juce::Identifier& key)
{
    c.getProperties().set (key, true);
}
} // namespace

TARNSynthZivoEditor::TARNSynthZivoEditor (TARNSynthZivoProcessor& p)
    : juce::AudioProcessorEditor (&p), processorRef (p)
{
    const bool standalone = isStandaloneForm();

    // 1. Background of the form.
    background = standalone ? embeddedImage (BinaryData::blank_background_png, BinaryData::blank_background_pngSize)
                            : embeddedImage (BinaryData::vst_background_png, BinaryData::vst_background_pngSize);

    // 2. Design size; this runs the first layout at scale 1.0, before any child is added.
    setSize (baseWidth, baseHeight);

    // 3. Resizable only at the design ratio, between 0.6 (rounded, halves away from zero) and 2 times
    //    the design size.
    const auto smallest = [] (int designSize) { return (int) std::lround (0.6 * designSize); };
    constrainer.setFixedAspectRatio ((double) baseWidth / (double) baseHeight);
    constrainer.setSizeLimits (smallest (baseWidth), smallest (baseHeight), 2 * baseWidth, 2 * baseHeight);
    setConstrainer (&constrainer);
    setResizable (true, true);

    // 4. Look-and-feel, inherited by every child.
    laf.images[0] = embeddedImage (BinaryData::UI_knob_png, BinaryData::UI_knob_pngSize);
    laf.images[1] = embeddedImage (BinaryData::knob_tick_png, BinaryData::knob_tick_pngSize);
    laf.images[2] = embeddedImage (BinaryData::slider_knob_png, BinaryData::slider_knob_pngSize);
    laf.images[3] = embeddedImage (BinaryData::indicator_on_png, BinaryData::indicator_on_pngSize);
    laf.images[4] = embeddedImage (BinaryData::indicator_off_png, BinaryData::indicator_off_pngSize);
    laf.images[5] = embeddedImage (BinaryData::settings_dropdown_png, BinaryData::settings_dropdown_pngSize);
    setLookAndFeel (&laf);

    // 5. The keyboard only carries the keyboard state; it is never shown.
    keyboard.setAvailableRange (12, 60);
    keyboard.setScrollButtonsVisible (false);
    keyboard.setVisible (false);
    addChildComponent (keyboard);

    // 6. Visible controls.
    for (auto* c : std::initializer_list<juce::Component*> { &waveformDisplay, &warmthSlider,
                                                            &zivoBoostSlider, &widthKnob, &satInputSlider,
                                                            &satOutputSlider, &satMixSlider,
                                                            &ampAttackSlider, &ampDecaySlider,
                                                            &ampSustainSlider, &ampReleaseSlider,
                                                            &masterVolumeSlider })
        addAndMakeVisible (c);

    // The display paints the artwork under itself, so the window need not paint beneath it at every frame.
    waveformDisplay.setBackdrop ([this] (juce::Graphics& g)
    {
        g.setOrigin (-waveformDisplay.getPosition());
        paintBackground (g);
    }, [this] { return WaveformLayers::Artwork { background, getLocalBounds() - waveformDisplay.getPosition() }; });

    // 7. Menu panels, hidden until opened; they swallow the clicks on their area.
    for (auto* panel : { &settingsPanel, &presetMenuPanel })
    {
        addChildComponent (panel);
        panel->setVisible (false);
        panel->setInterceptsMouseClicks (true, true);
    }

    // 8. Preset menu.
    addChildComponent (presetViewport);
    presetViewport.setViewedComponent (&presetListContent, false);
    presetViewport.setScrollBarsShown (true, false, false, false);
    presetViewport.setScrollBarThickness (8);
    presetViewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId,
                                                      TARNColours::textMid.withAlpha (0.55f));

    presetListContent.addAndMakeVisible (factoryHeader);
    presetListContent.addAndMakeVisible (userHeader);
    presetListContent.addAndMakeVisible (presetListDivider);
    addChildComponent (presetMenuDivider);

    for (auto* header : { &factoryHeader, &userHeader })
    {
        header->isHeader = true;
        header->setEnabled (false);
    }

    for (int i = 0; i < (int) factoryItems.size(); ++i)
    {
        auto& item = factoryItems[(size_t) i];
        item = std::make_unique<SettingsItemButton> (titleCase (kPresets[i].name));
        item->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        item->onClick = [this, i]
        {
            setPresetMenuVisible (false);
            applyPreset (i);
        };
        presetListContent.addAndMakeVisible (*item);
    }

    addChildComponent (saveAsItem);
    saveAsItem.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    saveAsItem.onClick = [this]
    {
        setPresetMenuVisible (false);
        savePresetDialog.setBounds (getLocalBounds());
        savePresetDialog.show();
    };

    // 9. Settings items exist as children only in the standalone application.
    if (standalone)
    {
        for (auto* item : { &audioMidiItem, &saveStateItem, &loadStateItem, &resetItem })
        {
            addChildComponent (item);
            item->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        }

        for (auto* divider : { &settingsDivider1, &settingsDivider2, &settingsDivider3 })
            addChildComponent (divider);
    }

    audioMidiItem.onClick = [this] { openAudioMidiSettings(); };
    saveStateItem.onClick = [this] { saveStateFromMenu(); };
    loadStateItem.onClick = [this] { loadStateFromMenu(); };
    resetItem.onClick = [this] { resetStateFromMenu(); };

    // 10. Settings button over the glyph.
    settingsButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    settingsButton.setTooltip ("Settings");
    settingsButton.onClick = [this] { setSettingsVisible (! settingsPanel.isVisible()); };
    addAndMakeVisible (settingsButton);

    // 11. Controls that follow their parameters but are never shown.
    velSensKnob.setVisible (false);
    fastDecayToggle.setVisible (false);
    addChildComponent (velSensKnob);
    addChildComponent (fastDecayToggle);

    // 12. Image knobs.
    for (auto* knob : { &harmonicsKnob, &widthKnob, &saturationKnob, &movementKnob })
        setFlag (*knob, TARNPropertyKeys::useImageKnob);

    addAndMakeVisible (harmonicsKnob);
    addAndMakeVisible (saturationKnob);
    addAndMakeVisible (movementKnob);

    // 13. Tone switches.
    for (auto* toggle : { &mellowToggle, &percussToggle })
    {
        setFlag (*toggle, TARNPropertyKeys::useBackgroundStyle);
        setFlag (*toggle, TARNPropertyKeys::showIndicator);
        toggle->setRepaintsOnMouseActivity (true);
    }

    addAndMakeVisible (mellowToggle);
    addAndMakeVisible (percussToggle);

    // 14. Attachments, in declaration order.
    auto& apvts = processorRef.parameters;
    toneAttachment = std::make_unique<ButtonAttachment> (apvts, "TONE", mellowToggle);
    modeAttachment = std::make_unique<ButtonAttachment> (apvts, "MODE", percussToggle);
    decayAttachment = std::make_unique<ButtonAttachment> (apvts, "DECAY", fastDecayToggle);
    warmthAttachment = std::make_unique<SliderAttachment> (apvts, "WARMTH", warmthSlider);
    zivoBoostAttachment = std::make_unique<SliderAttachment> (apvts, "ZIVO_BOOST", zivoBoostSlider);
    widthAttachment = std::make_unique<SliderAttachment> (apvts, "WIDTH", widthKnob);
    satInputAttachment = std::make_unique<SliderAttachment> (apvts, "SAT_INPUT", satInputSlider);
    satOutputAttachment = std::make_unique<SliderAttachment> (apvts, "SAT_OUTPUT", satOutputSlider);
    satMixAttachment = std::make_unique<SliderAttachment> (apvts, "SAT_MIX", satMixSlider);
    saturationAttachment = std::make_unique<SliderAttachment> (apvts, "SATURATION", saturationKnob);
    ampAttackAttachment = std::make_unique<SliderAttachment> (apvts, "AMP_ATTACK", ampAttackSlider);
    ampDecayAttachment = std::make_unique<SliderAttachment> (apvts, "AMP_DECAY", ampDecaySlider);
    ampSustainAttachment = std::make_unique<SliderAttachment> (apvts, "AMP_SUSTAIN", ampSustainSlider);
    ampReleaseAttachment = std::make_unique<SliderAttachment> (apvts, "AMP_RELEASE", ampReleaseSlider);
    masterVolumeAttachment = std::make_unique<SliderAttachment> (apvts, "MASTER_VOLUME", masterVolumeSlider);
    harmonicsAttachment = std::make_unique<SliderAttachment> (apvts, "HARMONICS", harmonicsKnob);
    movementAttachment = std::make_unique<SliderAttachment> (apvts, "MOVEMENT", movementKnob);
    velSensAttachment = std::make_unique<SliderAttachment> (apvts, "VEL_SENS", velSensKnob);

    // 15. Chorus segments: they write the mode but are never shown.
    for (int i = 0; i < (int) chorusButtons.size(); ++i)
    {
        auto& button = chorusButtons[(size_t) i];
        button.setButtonText (kChorusModeLabels[i]);
        button.setClickingTogglesState (false);
        button.onClick = [this, i] { setNormalized ("JUNO_CHORUS", (float) i); };
        addChildComponent (button);
    }

    // 16. Arpeggiator switch.
    setFlag (arpOnToggle, TARNPropertyKeys::useBackgroundStyle);
    setFlag (arpOnToggle, TARNPropertyKeys::showIndicator);
    arpOnToggle.setRepaintsOnMouseActivity (true);
    addAndMakeVisible (arpOnToggle);
    arpOnAttachment = std::make_unique<ButtonAttachment> (apvts, "ARP_ON", arpOnToggle);

    // 17. Rate segments; the timer lights the one in use.
    static const char* const rateTexts[] = { "1/4", "1/8", "1/16" };
    static const char* const segmentPositions[] = { "left", "middle", "right" };

    for (int i = 0; i < (int) rateButtons.size(); ++i)
    {
        auto& button = rateButtons[(size_t) i];
        button.setButtonText (rateTexts[i]);
        setFlag (button, TARNPropertyKeys::useBackgroundStyle);
        button.getProperties().set (TARNPropertyKeys::segmentPos, juce::String (segmentPositions[i]));
        button.setClickingTogglesState (false);
        button.onClick = [this, i] { setNormalized ("ARP_RATE", (float) i); };
        addAndMakeVisible (button);
    }

    // 18. Tempo box: the font is made once, at the design size; resizing the window leaves it.
    bpmBox.setMultiLine (false);
    bpmBox.setReturnKeyStartsNewLine (false);
    bpmBox.setInputRestrictions (5, "0123456789.");
    bpmBox.setJustification (juce::Justification::centred);
    bpmBox.setFont (tarnFont (15.0f, "Bold", 1.0f));
    bpmBox.setTooltip ("Type a BPM to override host sync.");
    bpmBox.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    bpmBox.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    bpmBox.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    bpmBox.onReturnKey = [this] { takeTypedBpm(); };
    bpmBox.onFocusLost = [this]
    {
        takeTypedBpm();
        bpmBox.focusLossTaken();
    };
    addAndMakeVisible (bpmBox);

    // 19. Tempo steps: hit areas over the artwork's arrows.
    setFlag (bpmUpButton, TARNPropertyKeys::isInvisibleHit);
    bpmUpButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    bpmUpButton.setTooltip ("Increase BPM");
    bpmUpButton.onClick = [this] { stepBpm (1.0f); };

    setFlag (bpmDownButton, TARNPropertyKeys::isInvisibleHit);
    bpmDownButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    bpmDownButton.setTooltip ("Decrease BPM");
    bpmDownButton.onClick = [this] { stepBpm (-1.0f); };

    addAndMakeVisible (bpmUpButton);
    addAndMakeVisible (bpmDownButton);

    // 20. Preset arrows step round the ring of eleven factory presets, from the one shown
    //     (a restored index outside the ring shows clamped, and would otherwise leave an arrow dead).
    prevPresetButton.setButtonText ({});
    setFlag (prevPresetButton, TARNPropertyKeys::isPresetArrow);
    prevPresetButton.setTooltip ("Previous preset");
    prevPresetButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    prevPresetButton.onClick = [this] { applyPreset ((juce::jlimit (0, 10, currentPresetIndex) + 10) % 11); };
    addAndMakeVisible (prevPresetButton);

    nextPresetButton.setButtonText ({});
    setFlag (nextPresetButton, TARNPropertyKeys::isPresetArrow);
    nextPresetButton.setTooltip ("Next preset");
    nextPresetButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    nextPresetButton.onClick = [this] { applyPreset ((juce::jlimit (0, 10, currentPresetIndex) + 1) % 11); };
    addAndMakeVisible (nextPresetButton);

    // 21. Preset name and dots.
    presetNameButton.onClick = [this] { setPresetMenuVisible (! presetMenuPanel.isVisible()); };
    presetNameButton.setLookAndFeel (&laf);
    addAndMakeVisible (presetNameButton);
    addAndMakeVisible (presetDots);

    // 22. The preset this processor last applied; shown clamped, kept as it is for stepping.
    currentPresetIndex = processorRef.factoryPresetIndex.load();
    showFactoryPreset (juce::jlimit (0, 10, currentPresetIndex));

    // 23. The user's own presets, as they are on disk now.
    loadUserPresets();

    // 24. Value labels: children without an area, still following their sliders.
    widthValueLabel = std::make_unique<KnobValueLabel> (widthKnob);
    masterValueLabel = std::make_unique<KnobValueLabel> (masterVolumeSlider);
    widthValueLabel->setVisible (false);
    masterValueLabel->setVisible (false);
    addAndMakeVisible (*widthValueLabel);
    addAndMakeVisible (*masterValueLabel);

    // 25. Overlays; the dialogs never hide themselves.
    addChildComponent (savePresetDialog);
    savePresetDialog.onSave = [this] (const juce::String& name)
    {
        if (name.isNotEmpty())
            doSaveUserPreset (name);

        savePresetDialog.setVisible (false);
    };
    savePresetDialog.onCancel = [this] { savePresetDialog.setVisible (false); };

    addChildComponent (confirmDialog);
    confirmDialog.onCancel = [this] { confirmDialog.setVisible (false); };

    addChildComponent (audioSettingsDialog);
    audioSettingsDialog.onClose = [this] { audioSettingsDialog.setVisible (false); };

    addChildComponent (presetNotice);
    presetNotice.onClose = [this] { presetNotice.setVisible (false); };

    // 26. The editor's own 30 Hz timer.
    startTimerHz (30);
    // The display's own 30 Hz timer restarts with it, so both fall due together and the window
    // wakes once per tick instead of twice.
    waveformDisplay.startTimerHz (30);
}

TARNSynthZivoEditor::~TARNSynthZivoEditor()
{
    stopTimer();

    // Presets this window showed but could not write would go with it: one more try, nothing shown.
    if (! unwrittenUserPresetChanges.empty())
        UserPresetFile (getUserPresetsFile()).write (userPresetsOnDisk, unwrittenUserPresetChanges);

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    presetNameButton.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}
