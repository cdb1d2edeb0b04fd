#include <gtest/gtest.h>

#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "HostedEditor.h"
#include "OnDesktop.h"
#include "ProcessorForWrapper.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
#include "support/BareXServer.h"
#include "support/Parameters.h"

using zivo::test::setReal;

using zivo::test::makeProcessor;
using zivo::test::openEditor;

namespace
{
using R = juce::Rectangle<int>;

R ltrb (int l, int t, int r, int b) { return R::leftTopRightBottom (l, t, r, b); }

std::vector<juce::Component*> standaloneRows (TARNSynthZivoEditor& e)
{
    return { &e.audioMidiItem, &e.saveStateItem, &e.loadStateItem, &e.resetItem,
             &e.settingsDivider1, &e.settingsDivider2, &e.settingsDivider3 };
}

int countSelectors (const juce::Component& parent)
{
    int n = 0;
    for (auto* child : parent.getChildren())
        n += (dynamic_cast<juce::AudioDeviceSelectorComponent*> (child) != nullptr ? 1 : 0) + countSelectors (*child);
    return n;
}

float paramValue (juce::AudioProcessor& p, const char* id)
{
    auto* vts = &dynamic_cast<TARNSynthZivoProcessor&> (p).parameters;
    return vts->getRawParameterValue (id)->load();
}

} // namespace

//==============================================================================
// Both forms: false = plug-in, true = standalone.
class SettingsMenuForms : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        processor = makeProcessor (GetParam() ? juce::AudioProcessor::wrapperType_Standalone
                                              : juce::AudioProcessor::wrapperType_VST3);
        editor = openEditor (*processor);
        editor->setVisible (true); // hit tests below need a showing editor
    }

    std::unique_ptr<TARNSynthZivoProcessor> processor;
    zivo::test::HostedEditor editor;
};

TEST_P (SettingsMenuForms, GlyphOpensAndClosesTheMenu)
{
    const bool standalone = GetParam();
    auto& e = *editor;
    ASSERT_FALSE (e.settingsPanel.isVisible());

    e.settingsButton.onClick();
    EXPECT_TRUE (e.settingsPanel.isVisible());
    EXPECT_EQ (e.settingsPanel.getBounds(), standalone ? ltrb (650, 46, 827, 266) : ltrb (650, 46, 827, 142));
    for (auto* row : standaloneRows (e))
    {
        // the plug-in form's menu is the empty panel: its rows are not even children
        EXPECT_EQ (row->getParentComponent(), standalone ? &e : nullptr);
        EXPECT_EQ (row->isVisible(), standalone);
    }

    e.settingsButton.onClick();
    EXPECT_FALSE (e.settingsPanel.isVisible());
    for (auto* row : standaloneRows (e))
        EXPECT_FALSE (row->isVisible());

    // opens again after closing
    e.settingsButton.onClick();
    EXPECT_TRUE (e.settingsPanel.isVisible());
}

// Which child takes a click at a design point once the menu is open: the rows lie on the
// panel, the panel over the controls it covers, and the glyph's button over the panel.
TEST_P (SettingsMenuForms, OpenMenuTakesTheClicksOnItsArea)
{
    const bool standalone = GetParam();
    auto& e = *editor;
    e.setSettingsVisible (true);

    struct Case { juce::Point<int> at; juce::Component* standaloneTarget; juce::Component* plugInTarget; };
    const Case cases[] {
        { { 825, 50 }, &e.settingsButton, &e.settingsButton },  // button and panel overlap
        { { 830, 61 }, &e.settingsButton, &e.settingsButton },  // button over the first row's right end
        { { 739, 82 }, &e.audioMidiItem, &e.settingsPanel },
        { { 733, 130 }, &e.saveStateItem, &e.settingsPanel },
        { { 737, 154 }, &e.loadStateItem, &e },                // the later row wins the shared 2 pixels
        { { 738, 226 }, &e.resetItem, &e.satOutputSlider },
        { { 738, 258 }, &e.settingsPanel, &e.satMixSlider },   // below the last row
        { { 700, 255 }, &e.settingsPanel, &e.satMixSlider },
        { { 823, 255 }, &e.settingsPanel, &e.masterVolumeSlider }, // the master fader's left edge
    };
    for (const auto& c : cases)
    {
        auto* expected = standalone ? c.standaloneTarget : c.plugInTarget;
        auto* hit = e.getComponentAt (c.at);
        // a slider's click may land on one of its own children
        while (hit != nullptr && hit != expected && hit != &e && hit->getParentComponent() != &e)
            hit = hit->getParentComponent();
        EXPECT_EQ (hit, expected) << c.at.toString();
    }
}

INSTANTIATE_TEST_SUITE_P (Forms, SettingsMenuForms, ::testing::Bool(),
                          [] (const auto& form) { return form.param ? "Standalone" : "PlugIn"; });

//==============================================================================
// A standalone-form editor that does not run inside the standalone app: no holder, no window.
TEST (SettingsMenuOutsideTheApp, ItemsDoNothingAndTheMenuStaysOpen)
{
    ASSERT_EQ (juce::StandalonePluginHolder::getInstance(), nullptr);

    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    juce::Component parent; // an ancestor that is not the standalone window
    auto editor = openEditor (*processor);
    parent.addAndMakeVisible (*editor);
    setReal (*processor, "WIDTH", 0.25f);
    const int windowsBefore = juce::TopLevelWindow::getNumTopLevelWindows();

    editor->setSettingsVisible (true);
    for (auto* item : { &editor->audioMidiItem, &editor->saveStateItem, &editor->loadStateItem, &editor->resetItem })
    {
        SCOPED_TRACE (item->getButtonText());
        item->onClick();
        EXPECT_TRUE (editor->settingsPanel.isVisible());
        EXPECT_TRUE (editor->audioMidiItem.isVisible());
        EXPECT_FALSE (editor->audioSettingsDialog.isVisible());
        EXPECT_EQ (editor->audioSettingsDialog.deviceSelector, nullptr);
        EXPECT_EQ (editor->getParentComponent(), &parent);
        EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), windowsBefore);
    }
    EXPECT_FLOAT_EQ (paramValue (*processor, "WIDTH"), 0.25f);
    parent.removeChildComponent (editor.get());
}

//==============================================================================
// The standalone app's holder, as the app creates it (no saved settings; on a machine without
// a sound card it opens no device), and the editor of its processor.
class SettingsMenuInTheApp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        holder = std::make_unique<juce::StandalonePluginHolder> (nullptr, false);
        editor = openEditor (*holder->processor);
        ASSERT_NE (editor, nullptr);
        ASSERT_TRUE (editor->isStandaloneForm());

        // On screen, as in the app: the device dialog takes the keyboard focus when it opens.
        zivo::test::tolerateXErrors();
        window = std::make_unique<zivo::test::OnDesktop> (*editor);
    }

    void TearDown() override
    {
        window.reset();
        editor.reset(); // before the holder's processor
        holder.reset();
    }

    void openDeviceDialog()
    {
        editor->settingsButton.onClick();
        ASSERT_TRUE (editor->settingsPanel.isVisible());
        editor->audioMidiItem.onClick();
    }

    std::unique_ptr<juce::StandalonePluginHolder> holder;
    zivo::test::HostedEditor editor;
    std::unique_ptr<zivo::test::OnDesktop> window;
};

TEST_F (SettingsMenuInTheApp, AudioMidiItemClosesTheMenuAndCoversTheEditorWithTheDialog)
{
    struct Case { int w, h; R card, selectorArea, close; };
    const Case cases[] {
        { 883, 589, { 221, 104, 440, 380 }, { 243, 170, 396, 240 }, { 381, 432, 120, 34 } },
        { 530, 353, { 45, 20, 440, 313 }, { 67, 86, 396, 173 }, { 205, 281, 120, 34 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        editor->setSize (c.w, c.h);
        openDeviceDialog();

        auto& dialog = editor->audioSettingsDialog;
        EXPECT_FALSE (editor->settingsPanel.isVisible());
        EXPECT_FALSE (editor->audioMidiItem.isVisible());
        EXPECT_TRUE (dialog.isVisible());
        EXPECT_EQ (dialog.getBounds(), editor->getLocalBounds());
        // in front of every other child but the framework's corner resizer, which stays on top
        for (int i = editor->getIndexOfChildComponent (&dialog) + 1; i < editor->getNumChildComponents(); ++i)
            EXPECT_NE (dynamic_cast<juce::ResizableCornerComponent*> (editor->getChildComponent (i)), nullptr)
                << "child " << i << " lies in front of the dialog";
        EXPECT_EQ (dialog.getCardBounds(), c.card);
        EXPECT_EQ (dialog.selectorViewport.getBounds(), c.selectorArea);
        EXPECT_EQ (dialog.closeButton.getBounds(), c.close);
        ASSERT_NE (dialog.deviceSelector, nullptr);
        EXPECT_EQ (&dialog.deviceSelector->deviceManager, &holder->deviceManager);

        dialog.closeButton.onClick();
        EXPECT_FALSE (dialog.isVisible());
        EXPECT_FALSE (editor->settingsPanel.isVisible()) << "closing the dialog reopened the menu";
    }
}

TEST_F (SettingsMenuInTheApp, ReopeningLeavesOneSelectorOnTheDarkLook)
{
    openDeviceDialog();
    juce::Component::SafePointer<juce::Component> first (editor->audioSettingsDialog.deviceSelector.get());
    editor->audioSettingsDialog.onClose();
    openDeviceDialog();

    auto& dialog = editor->audioSettingsDialog;
    EXPECT_EQ (first.getComponent(), nullptr) << "the first selector was kept";
    EXPECT_EQ (countSelectors (*editor), 1);
    ASSERT_NE (dialog.deviceSelector, nullptr);
    EXPECT_EQ (&dialog.deviceSelector->getLookAndFeel(), &dialog.darkLaf);
}

TEST_F (SettingsMenuInTheApp, EscapeClosesTheDialogReturnDoesNot)
{
    openDeviceDialog();
    auto& dialog = editor->audioSettingsDialog;

    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_FALSE (editor->settingsPanel.isVisible());
}

// Save and load only start the framework's asynchronous file chooser: the click returns at once
// and the menu stays open behind it.
TEST_F (SettingsMenuInTheApp, SaveAndLoadStartTheHoldersChooserAndLeaveTheMenuOpen)
{
    for (auto* item : { &editor->saveStateItem, &editor->loadStateItem })
    {
        SCOPED_TRACE (item->getButtonText());
        holder->stateFileChooser.reset();
        editor->setSettingsVisible (true);
        item->onClick();
        ASSERT_NE (holder->stateFileChooser, nullptr);
        EXPECT_TRUE (editor->settingsPanel.isVisible());
        EXPECT_FALSE (editor->audioSettingsDialog.isVisible());
    }
    holder->stateFileChooser.reset(); // cancels the pending chooser
}

//==============================================================================
// The whole standalone window: reset replaces the processor and the editor with fresh ones.
TEST (SettingsMenuInTheWindow, ResetReturnsThePlugInToItsDefaultState)
{
    juce::StandaloneFilterWindow window ("TARN Synth Zivo", juce::Colours::black, nullptr, false);
    auto* oldProcessor = window.getAudioProcessor();
    ASSERT_NE (oldProcessor, nullptr);
    auto* oldEditor = dynamic_cast<TARNSynthZivoEditor*> (oldProcessor->getActiveEditor());
    ASSERT_NE (oldEditor, nullptr);

    // the window's own "Options" button gives way to the menu
    bool optionsShown = false;
    for (auto* child : window.getChildren())
        if (auto* b = dynamic_cast<juce::Button*> (child))
            optionsShown |= (b->getButtonText() == "Options" && b->isVisible());
    EXPECT_FALSE (optionsShown);

    const float defaultWidth = paramValue (*oldProcessor, "WIDTH");
    setReal (*oldProcessor, "WIDTH", defaultWidth > 0.5f ? 0.1f : 0.9f);
    dynamic_cast<TARNSynthZivoProcessor&> (*oldProcessor).factoryPresetIndex = 3;
    ASSERT_NE (paramValue (*oldProcessor, "WIDTH"), defaultWidth);

    juce::Component::SafePointer<juce::Component> oldEditorWatch (oldEditor);
    oldEditor->setSettingsVisible (true);
    oldEditor->resetItem.onClick(); // deletes the editor it was called on

    EXPECT_EQ (oldEditorWatch.getComponent(), nullptr);
    auto* newProcessor = dynamic_cast<TARNSynthZivoProcessor*> (window.getAudioProcessor());
    ASSERT_NE (newProcessor, nullptr);
    EXPECT_FLOAT_EQ (paramValue (*newProcessor, "WIDTH"), defaultWidth);
    EXPECT_EQ (newProcessor->factoryPresetIndex.load(), 0);

    auto* newEditor = dynamic_cast<TARNSynthZivoEditor*> (newProcessor->getActiveEditor());
    ASSERT_NE (newEditor, nullptr);
    EXPECT_FALSE (newEditor->settingsPanel.isVisible()) << "a new editor starts with the menu closed";
}
