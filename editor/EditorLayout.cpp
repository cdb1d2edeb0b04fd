#include "PluginEditor.h"
#include "PixelScale.h"

namespace
{
// A child's place in the 883 x 589 design space: left, top, right, bottom (right and bottom exclusive).
struct DesignRect
{
    int left, top, right, bottom;
};

constexpr DesignRect kSettingsButtonRect { 824, 27, 861, 64 };
constexpr DesignRect kSettingsPanelPlugIn { 650, 46, 827, 142 };
constexpr DesignRect kSettingsPanelStandalone { 650, 46, 827, 266 };
constexpr DesignRect kPresetMenuPanelRect { 321, 115, 550, 359 };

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

juce::Rectangle<int> TARNSynthZivoEditor::scaleDesignRect (int left, int top, int right, int bottom, float scale)
{
    // Each edge is rounded on its own, so neighbours that touch in the design still touch.
    return juce::Rectangle<int>::leftTopRightBottom (juce::roundToInt (scale * (float) left),
                                                     juce::roundToInt (scale * (float) top),
                                                     juce::roundToInt (scale * (float) right),
                                                     juce::roundToInt (scale * (float) bottom));
}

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

    const auto place = [this] (juce::Component& c, const DesignRect& d)
    {
        c.setBounds (scaleDesignRect (d.left, d.top, d.right, d.bottom, uiScale));
    };

    place (harmonicsKnob, { 39, 175, 94, 242 });
    place (widthKnob, { 97, 343, 165, 403 });
    place (saturationKnob, { 593, 171, 649, 226 });
    place (movementKnob, { 589, 342, 652, 398 });
    place (warmthSlider, { 148, 188, 247, 211 });
    place (zivoBoostSlider, { 147, 233, 246, 256 });
    place (satInputSlider, { 694, 173, 782, 196 });
    place (satOutputSlider, { 694, 206, 782, 229 });
    place (satMixSlider, { 694, 239, 782, 262 });
    place (ampAttackSlider, { 692, 327, 783, 350 });
    place (ampDecaySlider, { 693, 354, 784, 377 });
    place (ampSustainSlider, { 693, 382, 784, 405 });
    place (ampReleaseSlider, { 693, 410, 784, 434 });
    place (masterVolumeSlider, { 821, 163, 847, 563 });
    place (mellowToggle, { 40, 463, 152, 500 });
    place (percussToggle, { 41, 509, 151, 547 });
    place (prevPresetButton, { 252, 41, 286, 75 });
    place (nextPresetButton, { 595, 40, 629, 74 });
    place (settingsButton, kSettingsButtonRect);
    place (presetNameButton, { 293, 25, 592, 103 });
    place (presetDots, { 389, 93, 489, 119 });
    place (waveformDisplay, { 302, 137, 563, 406 });
    place (arpOnToggle, { 239, 500, 324, 538 });
    place (rateButtons[0], { 435, 495, 521, 547 });
    place (rateButtons[1], { 519, 495, 604, 547 });
    place (rateButtons[2], { 602, 495, 687, 547 });
    place (bpmBox, { 346, 499, 398, 525 });
    place (bpmUpButton, { 395, 505, 413, 520 });
    place (bpmDownButton, { 395, 522, 413, 537 });

    if (isStandaloneForm())
    {
        place (settingsPanel, kSettingsPanelStandalone);
        place (audioMidiItem, { 643, 59, 835, 105 });
        place (saveStateItem, { 640, 110, 827, 155 });
        place (loadStateItem, { 650, 153, 825, 194 });
        place (resetItem, { 646, 203, 831, 249 });
        place (settingsDivider1, { 673, 107, 803, 111 });
        place (settingsDivider2, { 673, 198, 803, 202 });
    }
    else
    {
        place (settingsPanel, kSettingsPanelPlugIn);
    }

    place (presetMenuPanel, kPresetMenuPanelRect);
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
    g.setColour (juce::Colours::white);

    if (background.isValid())
    {
        // The display's 30 Hz repaints uncover the artwork under it every time: it is stretched
        // once per size, at the physical resolution painted at, and only copied per frame.
        const auto pixelScale = physicalPixelScale (g);
        if (! landsOnWholePixels (pixelScale))
        {
            scaledBackground = {};
            g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, false);
        }
        else
        {
            const auto pixels = layerPixelBounds (getLocalBounds(), pixelScale);
            if (! pixels.isEmpty()
                && (scaledBackground.getBounds() != pixels || ! juce::exactlyEqual (scaledBackgroundScale, pixelScale)))
            {
                scaledBackground = juce::Image (background.getFormat(), pixels.getWidth(), pixels.getHeight(), true,
                                                juce::SoftwareImageType());
                scaledBackgroundScale = pixelScale;
                juce::Graphics sg (scaledBackground);
                sg.addTransform (juce::AffineTransform::scale (pixelScale));
                sg.setColour (juce::Colours::white);
                sg.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, false);
            }

            // The display covers its middle opaquely in every frame: no artwork is copied there.
            juce::Graphics::ScopedSaveState save (g);
            if (waveformDisplay.isVisible())
                for (const auto& r : waveformDisplay.opaqueArea())
                    g.excludeClipRegion (r + waveformDisplay.getPosition());
            layIn (g, scaledBackground, getLocalBounds(), pixelScale);
        }
    }
    else
    {
        g.fillAll (juce::Colours::black);
    }

    // The standalone artwork carries its own glyph.
    if (isStandaloneForm())
        return;

    const auto& d = kSettingsButtonRect;
    const auto glyph = settingsGlyph (scaleDesignRect (d.left, d.top, d.right, d.bottom, uiScale));

    g.setColour (TARNColours::textMid);
    for (const auto& line : glyph.lines)
        g.drawLine (line, glyph.thickness);
}

void TARNSynthZivoEditor::parentHierarchyChanged()
{
    juce::Component::parentHierarchyChanged();

    if (auto* top = getTopLevelComponent())
        hideOptionsButtonRecursive (top);
}
