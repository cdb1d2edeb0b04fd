/*
 * Tests the plug-in editor as a host would open it. The EditorWindow fixture builds a VST3-form
 * processor and opens an editor on it through openEditor; most tests then resize that editor and
 * inspect its children, its constrainer, its look-and-feel scale or its painted pixels. Other
 * tests build their own processor and editor, chiefly to compare the standalone and plug-in forms.
 * Parameter tests go through the processor's parameter tree and count host gestures with a
 * listener on the processor, so they see what a host would see. Several tests open, close and
 * reopen editors to check what is read once at opening and what stays attached.
 */
#include <gtest/gtest.h>

#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "HostedEditor.h"
#include "ProcessorForWrapper.h"

#include "support/BareXServer.h"

using zivo::test::makeProcessor;
using zivo::test::openEditor;

namespace
{
struct EditorWindow : public ::testing::Test
{
    // Declared before editor, so the processor is built first and, by reverse member order, is
    // destroyed only after the editor that was opened on it.
    std::unique_ptr<TARNSynthZivoProcessor> processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    zivo::test::HostedEditor editor = openEditor (*processor);

    // Keeps the 883 by 589 design ratio: width 1000 gives 1000 × 589 / 883 ≈ 667.04, rounded to
    // 667, and width 1766 gives exactly 1178.
    void resizeToWidth (int width)
    {
        editor->setSize (width, juce::roundToInt ((double) width * 589.0 / 883.0));
    }

    // Looks the parameter up by its ID in the processor's tree and hands it back as a reference
    // for the test body.
    juce::RangedAudioParameter& param (const char* id) { return *processor->parameters.getParameter (id); }
};

// Builds a rectangle from its four edges; the brace form { x, y, w, h } used elsewhere in this
// file gives position and size instead.
juce::Rectangle<int> ltrb (int l, int t, int r, int b)
{
    return juce::Rectangle<int>::leftTopRightBottom (l, t, r, b);
}

// Renders the component at scale 1 into an image and reads one pixel in its local coordinates, so
// a test sees exactly what painting produced there.
juce::Colour pixelAt (juce::Component& c, int x, int y)
{
    return c.createComponentSnapshot (c.getLocalBounds(), false, 1.0f).getPixelAt (x, y);
}

// Counts the change gestures the processor reports to its host.
struct GestureCounter : public juce::AudioProcessorListener
{
    // -1 matches no parameter, so every count stays zero until a test sets the index it watches.
    int parameterIndex = -1;
    int begins = 0, ends = 0, changes = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        changes += index == parameterIndex ? 1 : 0;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        begins += index == parameterIndex ? 1 : 0;
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        ends += index == parameterIndex ? 1 : 0;
    }
};

// Builds a left-button event with the component as both event and originating component, so pos
// and downPos are in its local coordinates; press time and event time are equal, the click count
// is one, and dragged sets whether the event counts as moved since the press.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> pos, juce::Point<float> downPos, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos,
                             juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, downPos, now, 1, dragged);
}
} // namespace

TEST_F (EditorWindow, OpensAtDesignSizeResizableOnlyAtItsRatioWithinLimits)
{
    // The editor opens at 883 by 589, the design size that every expected rectangle in this file
    // is scaled from.
    EXPECT_EQ (editor->getWidth(), 883);
    EXPECT_EQ (editor->getHeight(), 589);
    EXPECT_TRUE (editor->isResizable());
    // Asserted rather than expected, because the checks below read the constrainer member and
    // would prove nothing if the editor used another constrainer.
    ASSERT_EQ (editor->getConstrainer(), &editor->constrainer);

    auto& c = editor->constrainer;
    EXPECT_DOUBLE_EQ (c.getFixedAspectRatio(), 883.0 / 589.0);
    // The limits are 0.6 and 2 times the design size: 883 × 0.6 = 529.8 rounds to 530, 589 × 0.6 =
    // 353.4 to 353, and 2 × 883 = 1766, 2 × 589 = 1178.
    EXPECT_EQ (c.getMinimumWidth(), 530);
    EXPECT_EQ (c.getMinimumHeight(), 353);
    EXPECT_EQ (c.getMaximumWidth(), 1766);
    EXPECT_EQ (c.getMaximumHeight(), 1178);

    // The four requests are too small, too large, too wide for the ratio and too tall for it, so
    // each limit and the ratio are forced to act.
    for (auto requested : { ltrb (0, 0, 100, 100), ltrb (0, 0, 3000, 3000), ltrb (0, 0, 1200, 589), ltrb (0, 0, 700, 900) })
    {
        auto bounds = requested;
        // Empty limits leave out any screen clamp; the two true flags say the bottom and right
        // edges are being dragged, so those are the edges the constrainer moves.
        c.checkBounds (bounds, editor->getBounds(), {}, false, false, true, true);
        EXPECT_GE (bounds.getWidth(), 530);
        EXPECT_LE (bounds.getWidth(), 1766);
        EXPECT_GE (bounds.getHeight(), 353);
        EXPECT_LE (bounds.getHeight(), 1178);
        // One pixel of slack allows for the height being rounded to whole pixels after the ratio
        // is applied.
        EXPECT_NEAR ((double) bounds.getWidth() / 883.0 * 589.0, (double) bounds.getHeight(), 1.0) << requested.toString();
    }
}

TEST_F (EditorWindow, ChildrenSitAtTheirScaledDesignRectangles)
{
    struct Case
    {
        int width;
        juce::Component* child;
        juce::Rectangle<int> expected;
    };

    auto& e = *editor;
    // Each case pairs a window width with a child and the bounds it must have there; at 1766 every
    // design edge doubles, so the harmonics knob's (39, 175, 94, 242) becomes (78, 350, 188, 484).
    const Case cases[] = {
        // Design size: exactly the design rectangles.
        { 883, &e.harmonicsKnob, ltrb (39, 175, 94, 242) },
        { 883, &e.widthKnob, ltrb (97, 343, 165, 403) },
        { 883, &e.warmthSlider, ltrb (148, 188, 247, 211) },
        { 883, &e.ampReleaseSlider, ltrb (693, 410, 784, 434) },
        { 883, &e.masterVolumeSlider, ltrb (821, 163, 847, 563) },
        { 883, &e.percussToggle, ltrb (41, 509, 151, 547) },
        { 883, &e.settingsButton, ltrb (824, 27, 861, 64) },
        { 883, &e.presetNameButton, ltrb (293, 25, 592, 103) },
        { 883, &e.presetDots, ltrb (389, 93, 489, 119) },
        { 883, &e.waveformDisplay, ltrb (302, 137, 563, 406) },
        { 883, &e.rateButtons[1], ltrb (519, 495, 604, 547) },
        { 883, &e.bpmBox, ltrb (346, 499, 398, 525) },
        { 883, &e.bpmDownButton, ltrb (395, 522, 413, 537) },
        { 883, &e.settingsPanel, ltrb (650, 46, 827, 142) },
        { 883, &e.presetMenuPanel, ltrb (321, 115, 550, 359) },
        // Minimum width: edges rounded one by one, so equal design heights may differ.
        { 530, &e.waveformDisplay, { 181, 82, 157, 162 } },
        { 530, &e.settingsButton, { 495, 16, 22, 22 } },
        { 530, &e.satInputSlider, ltrb (417, 104, 469, 118) },
        { 530, &e.satOutputSlider, ltrb (417, 124, 469, 137) },
        { 530, &e.satMixSlider, ltrb (417, 143, 469, 157) },
        // Width 1000: the settings button is not square.
        { 1000, &e.settingsButton, ltrb (933, 31, 975, 72) },
        // Maximum width: everything exactly doubled.
        { 1766, &e.harmonicsKnob, ltrb (78, 350, 188, 484) },
        { 1766, &e.masterVolumeSlider, ltrb (1642, 326, 1694, 1126) },
        { 1766, &e.rateButtons[2], ltrb (1204, 990, 1374, 1094) },
        { 1766, &e.settingsPanel, ltrb (1300, 92, 1654, 284) },
    };

    // At width 530 the scale is 530 / 883 ≈ 0.6002 and each edge is rounded on its own: the
    // waveform display's left 302 becomes 181.3 → 181 and its right 563 becomes 337.9 → 338, so
    // 157 wide. At 1000 the settings button's edges 824, 861, 27, 64 become 933, 975, 31, 72,
    // which is 42 wide by 41 high.
    for (const auto& c : cases)
    {
        // Resizes before every case, so each case sees the layout at its own width whatever the
        // previous case left behind.
        resizeToWidth (c.width);
        EXPECT_EQ (c.child->getBounds(), c.expected) << "width " << c.width << ", child " << c.child->getComponentID();
    }

    resizeToWidth (530);
    // The look-and-feel scale is the window width over the design width of 883.
    EXPECT_FLOAT_EQ (editor->laf.uiScale, 530.0f / 883.0f);
    // The saturator sliders share a design height, yet rounding their edges separately leaves them
    // 13 and 14 pixels tall here.
    EXPECT_EQ (editor->satOutputSlider.getHeight(), 13);
    EXPECT_EQ (editor->satInputSlider.getHeight(), 14);

    resizeToWidth (883);
    // Resizing back to the design width brings the scale back to exactly 1.
    EXPECT_FLOAT_EQ (editor->laf.uiScale, 1.0f);
}

TEST_F (EditorWindow, HiddenControlsNeverGetAnArea)
{
    auto& e = *editor;
    // Checked at the design, minimum, an in-between and the maximum width, since every resize lays
    // out the children again.
    for (int width : { 883, 530, 1000, 1766 })
    {
        resizeToWidth (width);

        for (auto* c : std::initializer_list<juce::Component*> { &e.velSensKnob, &e.fastDecayToggle, &e.keyboard,
                                                                  &e.chorusButtons[0], &e.chorusButtons[3] })
        {
            // These controls stay children of the editor but are hidden and never given bounds at
            // any of the widths.
            EXPECT_EQ (c->getParentComponent(), &e);
            EXPECT_FALSE (c->isVisible());
            EXPECT_TRUE (c->getBounds().isEmpty()) << c->getBounds().toString();
        }

        // The value labels are visible children that still show nothing.
        for (auto* label : { e.widthValueLabel.get(), e.masterValueLabel.get() })
        {
            EXPECT_EQ (label->getParentComponent(), &e);
            EXPECT_TRUE (label->isVisible());
            EXPECT_TRUE (label->getBounds().isEmpty());
        }
    }
}

TEST (EditorForms, BackgroundAndSettingsChildrenFollowTheWrapperType)
{
    for (bool standalone : { false, true })
    {
        // Each pass makes a fresh processor of the wanted wrapper type and constructs the editor
        // directly instead of through openEditor.
        auto processor = makeProcessor (standalone ? juce::AudioProcessor::wrapperType_Standalone
                                                   : juce::AudioProcessor::wrapperType_VST3);
        TARNSynthZivoEditor editor (*processor);
        SCOPED_TRACE (standalone ? "standalone" : "plug-in");

        EXPECT_EQ (editor.isStandaloneForm(), standalone);
        // The background artwork differs by form: 1536 × 1024 in the standalone form, 1535 × 1025
        // in the plug-in form.
        EXPECT_EQ (editor.background.getWidth(), standalone ? 1536 : 1535);
        EXPECT_EQ (editor.background.getHeight(), standalone ? 1024 : 1025);

        for (auto* c : std::initializer_list<juce::Component*> { &editor.audioMidiItem, &editor.saveStateItem,
                                                                  &editor.loadStateItem, &editor.resetItem,
                                                                  &editor.settingsDivider1, &editor.settingsDivider2,
                                                                  &editor.settingsDivider3 })
        {
            // The standalone-only settings entries become children of the editor only in the
            // standalone form, and they start hidden in both forms.
            EXPECT_EQ (c->getParentComponent(), standalone ? &editor : nullptr);
            EXPECT_FALSE (c->isVisible());
        }

        // Set in both forms, although only the standalone form can reach them.
        EXPECT_TRUE (editor.audioMidiItem.onClick != nullptr);
        EXPECT_TRUE (editor.resetItem.onClick != nullptr);

        // The standalone panel is 220 pixels tall against 96 in the plug-in form, room for the
        // extra entries; in the plug-in form those entries have empty bounds, and the third
        // divider is empty in both.
        EXPECT_EQ (editor.settingsPanel.getBounds(), standalone ? ltrb (650, 46, 827, 266) : ltrb (650, 46, 827, 142));
        EXPECT_EQ (editor.audioMidiItem.getBounds(), standalone ? ltrb (643, 59, 835, 105) : juce::Rectangle<int>());
        EXPECT_EQ (editor.settingsDivider2.getBounds(), standalone ? ltrb (673, 198, 803, 202) : juce::Rectangle<int>());
        EXPECT_TRUE (editor.settingsDivider3.getBounds().isEmpty());
    }
}

TEST (EditorGlyph, ThreeLinesInTheSettingsButtonArea)
{
    struct Case
    {
        juce::Rectangle<int> area;
        float left, right, top, middle, bottom, thickness;
    };

    const Case cases[] = {
        { ltrb (824, 27, 861, 64), 831.96f, 853.04f, 38.06f, 45.5f, 52.94f, 2.48f },
        { { 495, 16, 22, 22 }, 500.56f, 511.44f, 23.16f, 27.0f, 30.84f, 1.28f },
        { { 10, 10, 8, 8 }, 13.32f, 14.68f, 13.52f, 14.0f, 14.48f, 1.0f }, // thickness floor
    };

    for (const auto& c : cases)
    {
        // settingsGlyph is static and derives three horizontal lines and a stroke thickness from
        // the area alone: for the design-size area (824, 27) to (861, 64) the middle line sits on
        // the centre y 45.5 and each line runs from 831.96 to 853.04, 7.96 in from either side;
        // the 8 × 8 area is centred on y 14 with its thickness at the floor of 1.0.
        const auto glyph = TARNSynthZivoEditor::settingsGlyph (c.area);
        const float ys[] = { c.top, c.middle, c.bottom };

        for (size_t i = 0; i < 3; ++i)
        {
            // A tolerance of 1e-3 suits expected values given to two decimals.
            EXPECT_NEAR (glyph.lines[i].getStartX(), c.left, 1.0e-3f);
            EXPECT_NEAR (glyph.lines[i].getEndX(), c.right, 1.0e-3f);
            EXPECT_NEAR (glyph.lines[i].getStartY(), ys[i], 1.0e-3f);
            EXPECT_NEAR (glyph.lines[i].getEndY(), ys[i], 1.0e-3f);
        }
        EXPECT_NEAR (glyph.thickness, c.thickness, 1.0e-3f);
    }
}

TEST_F (EditorWindow, PaintStretchesTheArtworkAndDrawsTheGlyphOverIt)
{
    // Children would hide what the editor itself paints.
    editor->removeAllChildren();

    // (842, 45) lies inside the middle line, which at design size covers y 44.26 to 46.74 (45.5 ±
    // 2.48 / 2); y 42 falls in the gap between it and the top line, which ends at 39.3.
    const auto glyphColour = TARNColours::textMid;
    EXPECT_EQ (pixelAt (*editor, 842, 45), glyphColour);
    EXPECT_NE (pixelAt (*editor, 842, 42), glyphColour);
    // A fully opaque corner pixel shows the artwork covers the window.
    EXPECT_EQ (pixelAt (*editor, 5, 5).getAlpha(), 255);

    // Without artwork the window is black, and the glyph is still there.
    editor->background = {};
    EXPECT_EQ (pixelAt (*editor, 5, 5), juce::Colours::black);
    EXPECT_EQ (pixelAt (*editor, 842, 45), glyphColour);

    // At twice the design size the glyph follows the scaled button area.
    resizeToWidth (1766);
    // At width 1766 the glyph doubles: the middle line is centred on y 91 with thickness 4.96,
    // covering y 88.52 to 93.48, and the top line ends at 78.6, so y 90 is on the glyph and y 84
    // is not.
    EXPECT_EQ (pixelAt (*editor, 1690, 90), glyphColour);
    EXPECT_NE (pixelAt (*editor, 1690, 84), glyphColour);
}

TEST (EditorForms, StandaloneFormDrawsNoGlyph)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    TARNSynthZivoEditor editor (*processor);
    editor.removeAllChildren();
    editor.background = {};

    // With children and artwork gone, the spot where the plug-in form draws its middle glyph line
    // is plain black.
    EXPECT_EQ (pixelAt (editor, 842, 45), juce::Colours::black);
}

TEST_F (EditorWindow, OptionsButtonsOfTheEnclosingWindowAreHidden)
{
    juce::Component window, titleBar;
    juce::TextButton options ("Options"), nestedOptions ("Options"), lowerCase ("options");
    window.addAndMakeVisible (titleBar);
    titleBar.addAndMakeVisible (options);
    titleBar.addAndMakeVisible (lowerCase);
    window.addAndMakeVisible (nestedOptions);

    // Adding the editor to a window hides the buttons labelled exactly "Options", both under the
    // nested title bar and directly in the window; the lowercase "options" button stays visible,
    // so the match is case-sensitive.
    window.addAndMakeVisible (*editor);

    EXPECT_FALSE (options.isVisible());
    EXPECT_FALSE (nestedOptions.isVisible());
    EXPECT_TRUE (lowerCase.isVisible());

    // Detaches the fixture's editor before the local window goes out of scope at the end of the
    // test.
    window.removeChildComponent (editor.get());
}

TEST_F (EditorWindow, ControlsCarryTheirStylesPropertiesAndTexts)
{
    auto& e = *editor;
    namespace keys = TARNPropertyKeys;

    EXPECT_EQ (e.warmthSlider.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (e.masterVolumeSlider.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (e.velSensKnob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (e.harmonicsKnob.getTextBoxPosition(), juce::Slider::NoTextBox);

    struct Flag
    {
        juce::Component* c;
        const juce::Identifier& key;
        bool present;
    };
    // Only the presence of each key is checked here, not the value it holds.
    const Flag flags[] = {
        { &e.widthKnob, keys::useImageKnob, true },      { &e.movementKnob, keys::useImageKnob, true },
        { &e.velSensKnob, keys::useImageKnob, false },   { &e.mellowToggle, keys::showIndicator, true },
        { &e.arpOnToggle, keys::useBackgroundStyle, true }, { &e.fastDecayToggle, keys::useBackgroundStyle, false },
        { &e.rateButtons[0], keys::useBackgroundStyle, true }, { &e.rateButtons[2], keys::showIndicator, false },
        { &e.bpmUpButton, keys::isInvisibleHit, true },  { &e.nextPresetButton, keys::isPresetArrow, true },
    };
    for (const auto& f : flags)
        EXPECT_EQ (f.c->getProperties().contains (f.key), f.present) << f.key.toString();

    // The three rate segments are marked left, middle and right in index order.
    EXPECT_EQ (e.rateButtons[0].getProperties()[keys::segmentPos].toString(), "left");
    EXPECT_EQ (e.rateButtons[1].getProperties()[keys::segmentPos].toString(), "middle");
    EXPECT_EQ (e.rateButtons[2].getProperties()[keys::segmentPos].toString(), "right");

    EXPECT_EQ (e.rateButtons[2].getButtonText(), "1/16");
    EXPECT_EQ (e.chorusButtons[3].getButtonText(), "I+II");
    // Clicking these segment buttons does not toggle them; the unbound-segments test shows their
    // onClick writes a parameter instead.
    EXPECT_FALSE (e.rateButtons[1].getClickingTogglesState());
    EXPECT_FALSE (e.chorusButtons[1].getClickingTogglesState());
    EXPECT_EQ (e.arpOnToggle.getButtonText(), "ON");
    EXPECT_EQ (e.bpmBox.getTooltip(), "Type a BPM to override host sync.");
    EXPECT_EQ (e.prevPresetButton.getTooltip(), "Previous preset");
    EXPECT_EQ (e.settingsButton.getTooltip(), "Settings");
    // The factory preset items keep their list order, index 0 before index 3.
    EXPECT_EQ (e.factoryItems[3]->getButtonText(), "Gospel 808");
    EXPECT_EQ (e.factoryItems[0]->getButtonText(), "Worship Sub");
    EXPECT_TRUE (e.factoryHeader.isHeader);
    EXPECT_FALSE (e.userHeader.isEnabled());
}

TEST_F (EditorWindow, TempoBoxTakesAtMostFiveDigitsOrPoints)
{
    auto& box = editor->bpmBox;

    box.setText ({}, false);
    box.insertTextAtCaret ("123456");
    // Input is capped at five characters, so "123456" keeps only its first five.
    EXPECT_EQ (box.getText(), "12345");

    box.setText ({}, false);
    box.insertTextAtCaret ("12a.5b");
    // Characters other than digits and points are dropped, so "12a.5b" becomes "12.5".
    EXPECT_EQ (box.getText(), "12.5");
}

TEST_F (EditorWindow, BoundControlFollowsTheHostAndSendsOneGestureWhenDragged)
{
    auto& harmonics = param ("HARMONICS");

    // The host moves the parameter: the knob follows.
    harmonics.setValueNotifyingHost (0.25f);
    // Checked at once, with no message loop run, so the knob follows the host's change
    // synchronously, showing the value in the parameter's own range.
    EXPECT_NEAR (editor->harmonicsKnob.getValue(), harmonics.convertFrom0to1 (0.25f), 1.0e-6);

    // The user drags the knob: the host sees its changes inside exactly one gesture.
    GestureCounter counter;
    counter.parameterIndex = harmonics.getParameterIndex();
    processor->addListener (&counter);

    auto& knob = editor->harmonicsKnob;
    const juce::Point<float> start (knob.getWidth() / 2.0f, knob.getHeight() / 2.0f);
    // The press is at the knob's centre, each of four drags moves 10 pixels further up, and the
    // release is 40 pixels above the press.
    knob.mouseDown (mouseAt (knob, start, start, false));
    for (int step = 1; step <= 4; ++step)
        knob.mouseDrag (mouseAt (knob, start.translated (0.0f, -10.0f * (float) step), start, true));
    knob.mouseUp (mouseAt (knob, start.translated (0.0f, -40.0f), start, true));

    // Removed before the counter leaves scope, so the processor keeps no pointer to it.
    processor->removeListener (&counter);

    EXPECT_GT (harmonics.getValue(), 0.25f);
    EXPECT_GT (counter.changes, 0);
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);
}

TEST_F (EditorWindow, UnboundSegmentsWriteTheirParameterInOneGesture)
{
    GestureCounter counter;
    // Only ARP_RATE is counted, so the single begin and end come from the rate segment's click;
    // the chorus segment's write is checked through its raw value.
    counter.parameterIndex = param ("ARP_RATE").getParameterIndex();
    processor->addListener (&counter);

    // Calls onClick directly, without mouse events, to select rate segment 1 and chorus segment 2.
    editor->rateButtons[1].onClick();
    editor->chorusButtons[2].onClick();

    processor->removeListener (&counter);

    EXPECT_EQ (processor->parameters.getRawParameterValue ("ARP_RATE")->load(), 1.0f);
    EXPECT_EQ (processor->parameters.getRawParameterValue ("JUNO_CHORUS")->load(), 2.0f);
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);
    // The segment's own click leaves its toggle state off.
    EXPECT_FALSE (editor->rateButtons[1].getToggleState());
}

TEST_F (EditorWindow, PresetIndexIsReadOnceAndShownClamped)
{
    struct Case
    {
        int stored, shown;
    };

    for (const auto& c : { Case { 4, 4 }, Case { 12, 10 }, Case { -3, 0 } })
    {
        // Closes the old editor before changing the stored index, so the next editor reads the new
        // value when it opens.
        editor.reset();
        processor->factoryPresetIndex = c.stored;
        editor = openEditor (*processor);

        EXPECT_EQ (editor->currentPresetIndex, c.stored);
        // The stored index is kept as it is, but the display is clamped to 0..10: 12 shows as 10
        // and -3 as 0.
        EXPECT_EQ (editor->presetNameButton.factoryIndex, c.shown);
        EXPECT_EQ (editor->presetDots.selectedIndex, c.shown);
        EXPECT_TRUE (editor->presetNameButton.currentUserPresetName.isEmpty());
    }
}

TEST (EditorLifecycle, OpeningAndClosingManyTimesKeepsTheParametersAttached)
{
    // Called before any editor opens, since some rounds place the editor in a real desktop window.
    zivo::test::tolerateXErrors();
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    auto& width = *processor->parameters.getParameter ("WIDTH");

    for (int round = 0; round < 30; ++round)
    {
        // Each round's editor is destroyed at the end of the loop body, so thirty editors open and
        // close in turn on one processor.
        auto editor = openEditor (*processor);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (processor->getActiveEditor(), editor.get());

        // Some rounds live in a real window, at another size.
        if (round % 3 == 0)
        {
            editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            editor->setVisible (true);
            editor->setSize (1000, 667);
        }

        // Values cycle from 0.0 to 0.9; round 17 sets 0.7, which the label must show as "70%".
        const float normalised = (float) (round % 10) / 10.0f;
        width.setValueNotifyingHost (normalised);

        EXPECT_NEAR (editor->widthKnob.getValue(), width.convertFrom0to1 (normalised), 1.0e-6);
        EXPECT_EQ (editor->widthValueLabel->getText(), juce::String (juce::roundToInt (normalised * 100.0f)) + "%");
    }

    // Once the last editor is closed the processor reports no active editor.
    EXPECT_EQ (processor->getActiveEditor(), nullptr);

    // With every editor gone, changes from the host reach no stale listener.
    width.setValueNotifyingHost (0.9f);
    EXPECT_FLOAT_EQ (processor->parameters.getRawParameterValue ("WIDTH")->load(), width.convertFrom0to1 (0.9f));
}

TEST_F (EditorWindow, StateRestoredWhileOpenMovesControlsButNotThePresetDisplay)
{
    auto other = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    other->parameters.getParameter ("HARMONICS")->setValueNotifyingHost (0.75f);
    other->parameters.getParameter ("MODE")->setValueNotifyingHost (1.0f);
    other->factoryPresetIndex = 7;

    juce::MemoryBlock state;
    other->getStateInformation (state);
    // The restored state comes from another processor with HARMONICS at 0.75, MODE at 1 and preset
    // index 7.
    processor->setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_NEAR (editor->harmonicsKnob.getValue(), 0.75, 1.0e-6);
    // MODE at 1 shows up as the percussion toggle being on.
    EXPECT_TRUE (editor->percussToggle.getToggleState());

    EXPECT_EQ (processor->factoryPresetIndex.load(), 7);
    // The preset index is read only when the editor opens, so the open editor still shows 0
    // although the processor now holds 7.
    EXPECT_EQ (editor->currentPresetIndex, 0);
    EXPECT_EQ (editor->presetNameButton.factoryIndex, 0);

    // The restored tree is the one the controls now talk to.
    editor->harmonicsKnob.setValue (0.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor->parameters.getRawParameterValue ("HARMONICS")->load(), 0.5f);

    editor.reset();
    // Closing the editor leaves the processor's stored index at 7 and does not write the shown 0
    // back.
    EXPECT_EQ (processor->factoryPresetIndex.load(), 7);
}
