// A person's way through the preset menu, in the loaded bundle's own window: click the preset
// name, pick a factory preset, save the sound under a typed name, and find it in the user's file.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/BareXServer.h"
#include "support/HostedPlugin.h"

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#if JUCE_LINUX
 #include <dlfcn.h>

namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// Lets the window system and the plug-in's run-loop handlers work, as a host's idle loop would.
void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
}

// Polls (pumping messages) until the condition holds or two seconds have gone.
template <typename Condition>
bool pumpUntil (Condition&& condition)
{
    for (int i = 0; i < 100 && ! condition(); ++i)
        pumpMessages (20);
    return condition();
}

// The plug-in's window lives in the plug-in's own copy of the framework, out of the host's reach:
// the test presses and types through the X server, as a person would.
class XInput
{
public:
    XInput()
    {
        x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst = dlopen ("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11 == nullptr || xtst == nullptr)
            return;

        openDisplay = reinterpret_cast<void* (*) (const char*)> (dlsym (x11, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<int (*) (void*)> (dlsym (x11, "XCloseDisplay"));
        sync = reinterpret_cast<int (*) (void*, int)> (dlsym (x11, "XSync"));
        defaultScreen = reinterpret_cast<int (*) (void*)> (dlsym (x11, "XDefaultScreen"));
        stringToKeysym = reinterpret_cast<unsigned long (*) (const char*)> (dlsym (x11, "XStringToKeysym"));
        keysymToKeycode = reinterpret_cast<unsigned char (*) (void*, unsigned long)> (dlsym (x11, "XKeysymToKeycode"));
        motion = reinterpret_cast<int (*) (void*, int, int, int, unsigned long)> (dlsym (xtst, "XTestFakeMotionEvent"));
        button = reinterpret_cast<int (*) (void*, unsigned int, int, unsigned long)> (dlsym (xtst, "XTestFakeButtonEvent"));
        key = reinterpret_cast<int (*) (void*, unsigned int, int, unsigned long)> (dlsym (xtst, "XTestFakeKeyEvent"));

        if (openDisplay && closeDisplay && sync && defaultScreen && stringToKeysym && keysymToKeycode && motion && button && key)
            display = openDisplay (nullptr);
    }

    ~XInput()
    {
        if (display != nullptr)
            closeDisplay (display);
        if (xtst != nullptr)
            dlclose (xtst);
        if (x11 != nullptr)
            dlclose (x11);
    }

    bool isReady() const { return display != nullptr; }

    void click (juce::Point<int> screen)
    {
        motion (display, defaultScreen (display), screen.x, screen.y, 0);
        sync (display, 0);
        pumpMessages (60);
        button (display, 1, 1, 0);
        sync (display, 0);
        pumpMessages (40);
        button (display, 1, 0, 0);
        sync (display, 0);
        pumpMessages (100);
    }

    // Keys by their X names ("a", "space", "Return").
    void type (std::initializer_list<const char*> keysymNames)
    {
        for (auto* name : keysymNames)
        {
            const auto code = keysymToKeycode (display, stringToKeysym (name));
            key (display, code, 1, 0);
            key (display, code, 0, 0);
            sync (display, 0);
            pumpMessages (30);
        }
    }

private:
    void* x11 = nullptr;
    void* xtst = nullptr;
    void* display = nullptr;

    void* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (void*) = nullptr;
    int (*sync) (void*, int) = nullptr;
    int (*defaultScreen) (void*) = nullptr;
    unsigned long (*stringToKeysym) (const char*) = nullptr;
    unsigned char (*keysymToKeycode) (void*, unsigned long) = nullptr;
    int (*motion) (void*, int, int, int, unsigned long) = nullptr;
    int (*button) (void*, unsigned int, int, unsigned long) = nullptr;
    int (*key) (void*, unsigned int, int, unsigned long) = nullptr;
};

// Points the user's folders at a fresh temporary home for as long as it lives. This framework
// finds the application-data folder below the home folder, so both are set.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        remember ("HOME");
        remember ("XDG_CONFIG_HOME");
        folder.getChildFile (".config").createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", configFolder().getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        for (const auto& [name, value] : saved)
            if (value.has_value())
                setenv (name.toRawUTF8(), value->toRawUTF8(), 1);
            else
                unsetenv (name.toRawUTF8());

        folder.deleteRecursively();
    }

    juce::File configFolder() const { return folder.getChildFile (".config"); }

private:
    void remember (const char* name)
    {
        const char* value = getenv (name);
        saved.emplace_back (juce::String (name), value != nullptr ? std::optional<juce::String> (value) : std::nullopt);
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("zivo-host-home", "");
    std::vector<std::pair<juce::String, std::optional<juce::String>>> saved;
};

struct HostWindow : public juce::DocumentWindow
{
    HostWindow() : juce::DocumentWindow ("Zivo host", juce::Colours::darkgrey, juce::DocumentWindow::allButtons) {}
    void closeButtonPressed() override { setVisible (false); }
};
} // namespace

TEST (PresetWindowHost, PickAFactoryPresetAndSaveItAsAUserPresetThroughTheWindow)
{
    zivo::test::tolerateXErrors();
    TemporaryHome home;
    const auto presetFile = home.configFolder().getChildFile ("CorvinTessalyAudio/TARNSynthZivo/UserPresets.xml");

    XInput input;
    ASSERT_TRUE (input.isReady()) << "needs an X server and libXtst";

    auto instance = zivo::test::loadBundle (44100.0, 512);
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (44100.0, 512);
    auto* harmonics = zivo::test::findParameter (*instance, "Harmonics");
    auto* saturation = zivo::test::findParameter (*instance, "Saturation");
    ASSERT_NE (harmonics, nullptr);
    ASSERT_NE (saturation, nullptr);

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        HostWindow window;
        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (20, 20);
        window.setVisible (true);
        pumpMessages (400);

        // Design positions, scaled to the window the plug-in opened at.
        const double scale = editor->getWidth() / 883.0;
        const auto at = [&] (int x, int y)
        {
            return editor->getScreenPosition()
                 + juce::Point<int> (juce::roundToInt (x * scale), juce::roundToInt (y * scale));
        };

        // The preset name opens the menu; "Synth Saw" is the third factory row (list y 30 + 26 * 2).
        input.click (at (442, 64));
        input.click ({ at (337, 127).x + 90, at (337, 127).y + 30 + 52 + 12 });
        EXPECT_TRUE (pumpUntil ([&] { return harmonics->getValue() > 0.99f; }))
            << "the factory row did not apply its preset";
        EXPECT_NEAR (saturation->getValue(), 1.0f, 1.0e-4f);

        // Open the menu again and take its save row (below the 238-pixel list), then name the sound.
        input.click (at (442, 64));
        input.click ({ at (337, 127).x + 90, at (337, 127).y + 238 + 24 + 12 });
        input.type ({ "b", "r", "i", "g", "h", "t", "space", "s", "a", "w", "Return" });

        EXPECT_TRUE (pumpUntil ([&] { return presetFile.existsAsFile(); }))
            << "no preset file at " << presetFile.getFullPathName();

        window.clearContentComponent();
    }

    const auto xml = juce::XmlDocument::parse (presetFile);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("TARNUserPresets"));
    ASSERT_EQ (xml->getNumChildElements(), 1);

    const auto* preset = xml->getChildElement (0);
    EXPECT_EQ (preset->getStringAttribute ("userPresetName"), "bright saw");

    const auto* harmonicsParam = preset->getChildByAttribute ("id", "HARMONICS");
    ASSERT_NE (harmonicsParam, nullptr);
    EXPECT_FLOAT_EQ ((float) harmonicsParam->getDoubleAttribute ("value"), 1.0f);

    instance->releaseResources();
    instance.reset();
}
#endif
