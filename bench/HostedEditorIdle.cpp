// The editor's idle cost as a user meets it: the built bundle loaded through JUCE's own VST3
// hosting, as a DAW loads it, its editor open in a window on the X display at the host's content
// scale, nothing playing. Prints the process's CPU time over each measured stretch as a share of
// one core (nothing here runs audio, so all of it is the window's).
//
//   xvfb-run -a -s "-screen 0 3840x2400x24" zivo_bench_hosted --scale 1.5 --width 883
//
// --scale   the host's content scale (1, 1.25, 1.5, 2 ...)          default 1
// --width   the editor's own width, 530 to 1766                      default 883
// --settle  seconds before measuring (the first frames build caches) default 5
// --seconds length of one measured stretch                           default 10
// --repeat  measured stretches; the median is printed last           default 3
// --host-only  the same window with nothing in it: what the host costs without the plug-in
// --bundle  another build's VST3 bundle to load (to compare builds)    default this build's

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "support/BareXServer.h"

namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// The host's idle loop: sleeps until the window system or the plug-in has an event, and hands it
// on (the plug-in's 30 Hz timers wake it well within each stretch).
void pumpMessages (double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::detail::dispatchNextMessageOnSystemQueue (false);
}

double processCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

struct HostWindow : public juce::DocumentWindow
{
    HostWindow() : juce::DocumentWindow ("Zivo host", juce::Colours::darkgrey, 0) {}
    void closeButtonPressed() override {}
};

double argument (const juce::StringArray& args, const char* name, double fallback)
{
    const auto at = args.indexOf (name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1].getDoubleValue() : fallback;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    const auto scale = (float) argument (args, "--scale", 1.0);
    const auto width = (int) argument (args, "--width", 883.0);
    const auto settle = argument (args, "--settle", 5.0);
    const auto seconds = argument (args, "--seconds", 10.0);
    const auto repeat = juce::jmax (1, (int) argument (args, "--repeat", 3.0));

    juce::ScopedJuceInitialiser_GUI gui;
    zivo::test::tolerateXErrors();

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    const auto bundleAt = args.indexOf ("--bundle");
    const auto bundle = bundleAt >= 0 && bundleAt + 1 < args.size() ? args[bundleAt + 1] : juce::String (ZIVO_VST3_BUNDLE);
    format.findAllTypesForFile (types, bundle);
    if (types.isEmpty())
    {
        std::fprintf (stderr, "no plug-in in %s\n", bundle.toRawUTF8());
        return 1;
    }

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
    if (instance == nullptr)
    {
        std::fprintf (stderr, "cannot load the plug-in: %s\n", error.toRawUTF8());
        return 1;
    }
    instance->prepareToPlay (48000.0, 512);

    std::vector<double> shares;
    {
        const auto hostOnly = args.contains ("--host-only");
        std::unique_ptr<juce::Component> editor (hostOnly ? new juce::Component() : instance->createEditorIfNeeded());
        editor->setSize (883, 589);
        HostWindow window;
        window.setContentNonOwned (editor.get(), true);
        window.setVisible (true);
        pumpMessages (0.5);

        if (auto* hosted = dynamic_cast<juce::AudioProcessorEditor*> (editor.get()))
            hosted->setScaleFactor (scale);
        pumpMessages (0.5);
        // The plug-in's own size, in its own pixels: the host's window is that times the scale.
        editor->setSize (juce::roundToInt ((float) width * scale), juce::roundToInt ((float) width * scale * 589.0f / 883.0f));
        pumpMessages (settle);

        std::printf ("content scale %.2f, editor %d px wide (window %d x %d)%s\n", (double) scale, width,
                     editor->getWidth(), editor->getHeight(), hostOnly ? ", host only" : "");

        for (int i = 0; i < repeat; ++i)
        {
            const auto cpuBefore = processCpuSeconds();
            const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
            pumpMessages (seconds);
            const auto cpu = processCpuSeconds() - cpuBefore;
            const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallBefore) / 1000.0;
            shares.push_back (100.0 * cpu / wall);
            std::printf ("  %.1f %% of one core\n", shares.back());
            std::fflush (stdout);
        }

        window.clearContentComponent();
    }

    std::sort (shares.begin(), shares.end());
    std::printf ("median %.1f %% of one core\n", shares[shares.size() / 2]);

    instance->releaseResources();
    instance.reset();
    return 0;
}
