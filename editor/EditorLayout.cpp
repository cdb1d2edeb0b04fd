#include "PluginEditor.h"
#include "DesignLayout.h"
#include "display/PixelGrid.h"

namespace DL = DesignLayout;

namespace
{
// Hides the standalone window's own "Options" button wherever it sits below root.
void hideOptionsButtonRecursive (juce::Component* root)
{
    for (auto* child : root->getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*> (child))
            if (button->getButtonText() == "Options")
                button->setVisible (false);

        hideOptionsButtonRecursive (child);
    }
}
} // namespace

TARNSynthZivoEditor::GlyphGeometry TARNSynthZivoEditor::settingsGlyph (juce::Rectangle<int> r)
{
    const float x = (float) r.getX() + 3.0f;
    const float y = (float) r.getY() + 3.0f;
    const float w = (float) juce::jmax (r.getWidth() - 6, 0);
    const float h = (float) juce::jmax (r.getHeight() - 6, 0);

    const float dx = 0.16f * w;
    const float dy = 0.26f * h;
    const float left = x + dx;
    const float right = left + juce::jmax (w - 2.0f * dx, 0.0f);
    const float top = y + dy;
    const float innerHeight = juce::jmax (h - 2.0f * dy, 0.0f);
    const float middle = top + innerHeight / 2.0f;
    const float bottom = top + innerHeight;

    GlyphGeometry glyph;
    glyph.lines = { juce::Line<float> (left, top, right, top),
                    juce::Line<float> (left, middle, right, middle),
                    juce::Line<float> (left, bottom, right, bottom) };
    glyph.thickness = juce::jmax (0.08f * w, 1.0f);
    return glyph;
}

void TARNSynthZivoEditor::resized()
{
    // The width alone sets the scale; the constrainer keeps the height at the design ratio.
    if (baseWidth >= 1)
        uiScale = (float) getWidth() / (float) baseWidth;

    // This window's texts follow its own scale, whatever size other windows have.
    laf.uiScale = uiScale;

    const auto place = [this] (juce::Component& c, const DL::Area& area) { c.setBounds (DL::scaled (area, uiScale)); };

    place (harmonicsKnob, DL::harmonicsKnob);
    place (widthKnob, DL::widthKnob);
    place (saturationKnob, DL::saturationKnob);
    place (movementKnob, DL::movementKnob);
    place (warmthSlider, DL::warmthSlider);
    place (zivoBoostSlider, DL::zivoBoostSlider);
    place (satInputSlider, DL::satInputSlider);
    place (satOutputSlider, DL::satOutputSlider);
    place (satMixSlider, DL::satMixSlider);
    place (ampAttackSlider, DL::ampAttackSlider);
    place (ampDecaySlider, DL::ampDecaySlider);
    place (ampSustainSlider, DL::ampSustainSlider);
    place (ampReleaseSlider, DL::ampReleaseSlider);
    place (masterVolumeSlider, DL::masterVolume);
    place (mellowToggle, DL::mellowToggle);
    place (percussToggle, DL::percussToggle);
    place (prevPresetButton, DL::prevPreset);
    place (nextPresetButton, DL::nextPreset);
    place (settingsButton, DL::settingsButton);
    place (presetNameButton, DL::presetName);
    place (presetDots, DL::presetDots);
    place (waveformDisplay, DL::waveformDisplay);
    place (arpOnToggle, DL::arpOnToggle);
    place (rateButtons[0], DL::rate4);
    place (rateButtons[1], DL::rate8);
    place (rateButtons[2], DL::rate16);
    place (bpmBox, DL::bpmBox);
    place (bpmUpButton, DL::bpmUp);
    place (bpmDownButton, DL::bpmDown);

    if (isStandaloneForm())
    {
        place (settingsPanel, DL::settingsPanelStandalone);
        place (audioMidiItem, DL::audioMidiItem);
        place (saveStateItem, DL::saveStateItem);
        place (loadStateItem, DL::loadStateItem);
        place (resetItem, DL::resetItem);
        place (settingsDivider1, DL::settingsDivider1);
        place (settingsDivider2, DL::settingsDivider2);
    }
    else
    {
        place (settingsPanel, DL::settingsPanelPlugin);
    }

    place (presetMenuPanel, DL::presetMenuPanel);
    if (presetMenuPanel.isVisible())
        layoutPresetMenu();

    // Children that must never show get no area at all.
    for (auto* c : std::initializer_list<juce::Component*> { &velSensKnob, &fastDecayToggle, &keyboard,
                                                              &settingsDivider3, &chorusButtons[0],
                                                              &chorusButtons[1], &chorusButtons[2],
                                                              &chorusButtons[3] })
        c->setBounds (0, 0, 0, 0);

    // Open overlays cover the whole window; hidden ones are placed by whoever shows them.
    for (auto* dialog : std::initializer_list<juce::Component*> { &savePresetDialog, &confirmDialog,
                                                                   &audioSettingsDialog, &presetNotice })
        if (dialog->isVisible())
            dialog->setBounds (getLocalBounds());
}

void TARNSynthZivoEditor::paint (juce::Graphics& g)
{
    paintBackground (g);

    // The standalone artwork carries its own glyph.
    if (isStandaloneForm())
        return;

    const auto glyph = settingsGlyph (DL::scaled (DL::settingsButton, uiScale));

    g.setColour (TARNColours::textMid);
    for (const auto& line : glyph.lines)
        g.drawLine (line, glyph.thickness);
}

// The artwork stretched over the whole window. The display repaints over it 30 times a second, so
// it is stretched once per size and pixel grid onto the device's own pixels and only copied after.
void TARNSynthZivoEditor::paintBackground (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);

    if (! background.isValid())
    {
        g.fillAll (juce::Colours::black);
        return;
    }

    const auto grid = PixelGrid::of (g);
    const auto pixels = grid.imageBounds ({ getWidth(), getHeight() });

    if (! grid.keepsImagesSharp() || pixels.isEmpty())
    {
        scaledBackground = {};
        scaledBackgroundSource = {};
        g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, false);
        return;
    }

    // Below one device pixel per pixel, a window one pixel wider can cover the same device pixels.
    if (scaledBackground.getBounds() != pixels || scaledBackgroundGrid != grid || scaledBackgroundSource != background
        || scaledBackgroundArea != getLocalBounds())
    {
        scaledBackground = juce::Image (background.getFormat(), pixels.getWidth(), pixels.getHeight(), true,
                                        juce::SoftwareImageType());
        scaledBackgroundGrid = grid;
        scaledBackgroundSource = background;
        scaledBackgroundArea = getLocalBounds();
        juce::Graphics sg (scaledBackground);
        drawOnImage (sg, grid);
        sg.setColour (juce::Colours::white);
        sg.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, false);
    }

    layIn (g, scaledBackground, grid);
}

void TARNSynthZivoEditor::parentHierarchyChanged()
{
    juce::Component::parentHierarchyChanged();

    if (auto* top = getTopLevelComponent())
        hideOptionsButtonRecursive (top);
}
