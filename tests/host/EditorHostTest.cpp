#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/BareXServer.h"

#if JUCE_LINUX
namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
#endif

namespace
{
// Lets the window system and the plug-in's run-loop handlers do their work, as a host's idle loop would.
void pumpMessages (int milliseconds)
{
   #if JUCE_LINUX
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
   #else
    juce::Thread::sleep (milliseconds);
   #endif
}

std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, ZIVO_VST3_BUNDLE);
    if (types.isEmpty())
        return {};

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], 44100.0, 512, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

struct HostWindow : public juce::DocumentWindow
{
    HostWindow() : juce::DocumentWindow ("Zivo host", juce::Colours::darkgrey, juce::DocumentWindow::allButtons) {}
    void closeButtonPressed() override { setVisible (false); }
};
} // namespace

TEST (EditorHost, OpensResizesAndClosesInARealWindow)
{
    zivo::test::tolerateXErrors();
    auto instance = loadBuiltPlugin();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (44100.0, 512);

    for (int round = 0; round < 3; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 883);
        EXPECT_EQ (editor->getHeight(), 589);

        {
            HostWindow window;
            window.setContentNonOwned (editor.get(), true);
            window.setResizable (true, false);
            window.setVisible (true);
            pumpMessages (200);

            // The host asks for the maximum and then for more than the plug-in allows.
            editor->setSize (1766, 1178);
            pumpMessages (100);
            EXPECT_EQ (editor->getWidth(), 1766);
            EXPECT_EQ (editor->getHeight(), 1178);

            editor->setSize (530, 353);
            pumpMessages (100);
            EXPECT_EQ (editor->getWidth(), 530);

            // Sizes the plug-in does not allow are brought back within its limits and ratio.
            for (auto requested : { juce::Point<int> (3000, 2000), juce::Point<int> (1000, 1000), juce::Point<int> (200, 100) })
            {
                editor->setSize (requested.x, requested.y);
                pumpMessages (50);
                EXPECT_GE (editor->getWidth(), 530);
                EXPECT_LE (editor->getWidth(), 1766);
                EXPECT_GE (editor->getHeight(), 353);
                EXPECT_LE (editor->getHeight(), 1178);
                EXPECT_NEAR ((double) editor->getWidth() * 589.0 / 883.0, (double) editor->getHeight(), 1.0)
                    << requested.toString() << " gave " << editor->getBounds().toString();
            }

            // While open, the plug-in keeps playing and its parameters stay reachable.
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 0);
            instance->processBlock (buffer, midi);
            for (auto* p : instance->getParameters())
                p->setValueNotifyingHost (p->getDefaultValue());
            pumpMessages (100);

            window.clearContentComponent();
        }

        editor.reset();
        pumpMessages (50);
        EXPECT_EQ (instance->getActiveEditor(), nullptr);
    }

    instance->releaseResources();
    instance.reset();
}

// A host on a high-density screen hands the plug-in its content scale: the view grows by it, whole
// or fractional, above 1 or below, and the editor keeps painting its animated display there.
TEST (EditorHost, FollowsTheHostsContentScale)
{
    zivo::test::tolerateXErrors();
    auto instance = loadBuiltPlugin();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (44100.0, 512);

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    {
        HostWindow window;
        window.setContentNonOwned (editor.get(), true);
        window.setVisible (true);
        pumpMessages (200);

        for (const float scale : { 1.25f, 1.5f, 2.0f, 0.75f, 1.0f })
        {
            editor->setScaleFactor (scale);
            pumpMessages (300);
            // The wrapper rounds the view's size outwards by a pixel or two.
            EXPECT_NEAR ((float) editor->getWidth() / scale, 883.0f, 3.0f) << scale;
            EXPECT_NEAR ((float) editor->getHeight() / scale, 589.0f, 3.0f) << scale;
        }

        window.clearContentComponent();
    }
    editor.reset();
    instance->releaseResources();
}
