// zivo_snapshot: builds the processor and its editor without a host, sizes the editor and
// writes PNG screenshots of it, so the window can be looked at on a machine without a DAW.
//
//   xvfb-run -a zivo_snapshot OUT_DIR [--width W[,W...]] [--form plugin|standalone]
//                                     [--note N] [--settle MS]
//
// --width   editor widths to shoot (height follows the 883:589 design ratio); default 883
// --form    plug-in form (default) or the standalone form, chosen by the wrapper type the
//           processor is constructed under
// --note    MIDI note held on the processor's keyboard state while audio blocks run, so the
//           editor's displays show a sounding voice
// --settle  milliseconds the message loop and the audio run before each shot; default 700
//
// Files: OUT_DIR/zivo_<form>_<width>[_note<N>].png

#include "PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

struct Options
{
    juce::File outDir;
    juce::Array<int> widths;
    bool standalone = false;
    int note = -1;
    int settleMs = 700;
};

bool parse (const juce::StringArray& args, Options& o)
{
    if (args.isEmpty() || args[0].startsWith ("-"))
        return false;

    o.outDir = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);

    for (int i = 1; i < args.size(); ++i)
    {
        const auto& a = args[i];
        const auto value = args[i + 1];

        if (a == "--width" && value.isNotEmpty())
        {
            for (const auto& w : juce::StringArray::fromTokens (value, ",", {}))
                if (w.getIntValue() > 0)
                    o.widths.add (w.getIntValue());
            ++i;
        }
        else if (a == "--form" && (value == "plugin" || value == "standalone"))
        {
            o.standalone = (value == "standalone");
            ++i;
        }
        else if (a == "--note" && value.containsOnly ("0123456789") && value.isNotEmpty())
        {
            o.note = juce::jlimit (0, 127, value.getIntValue());
            ++i;
        }
        else if (a == "--settle" && value.containsOnly ("0123456789") && value.isNotEmpty())
        {
            o.settleMs = value.getIntValue();
            ++i;
        }
        else
        {
            std::cerr << "unknown or incomplete option: " << a << std::endl;
            return false;
        }
    }

    if (o.widths.isEmpty())
        o.widths.add (883);

    return true;
}

// Runs on the message loop: keeps audio flowing, lets the editor's timers settle, then
// sizes and shoots the editor once per requested width.
class SnapshotSession : private juce::Timer
{
public:
    SnapshotSession (const Options& o, TARNSynthZivoProcessor& p, juce::AudioProcessorEditor& e)
        : options (o), processor (p), editor (e)
    {
        audio.setSize (juce::jmax (1, processor.getTotalNumOutputChannels()), blockSize);
        sizeEditor();
        startTimer (tickMs);
    }

    bool succeeded() const { return ok; }

private:
    static constexpr int tickMs = 20;

    void sizeEditor()
    {
        const auto w = options.widths[current];
        editor.setSize (w, juce::roundToInt ((double) w * 589.0 / 883.0));
        elapsedMs = 0;
    }

    void runAudio (int ms)
    {
        auto blocks = juce::jmax (1, juce::roundToInt (sampleRate * ms / 1000.0 / blockSize));
        while (--blocks >= 0)
        {
            juce::MidiBuffer midi;
            audio.clear();
            processor.processBlock (audio, midi);
        }
    }

    void timerCallback() override
    {
        runAudio (tickMs);
        elapsedMs += tickMs;

        if (elapsedMs < options.settleMs)
            return;

        shoot();

        if (++current < options.widths.size())
        {
            sizeEditor();
            return;
        }

        stopTimer();
        juce::MessageManager::getInstance()->stopDispatchLoop();
    }

    void shoot()
    {
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        auto name = juce::String ("zivo_") + (options.standalone ? "standalone" : "plugin") + "_"
                    + juce::String (options.widths[current]);
        if (options.note >= 0)
            name << "_note" << options.note;

        const auto file = options.outDir.getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        const bool written = out.openedOk() && png.writeImageToStream (image, out);
        ok = ok && written;

        std::cout << (written ? "wrote " : "FAILED ") << file.getFullPathName() << " (editor " << editor.getWidth()
                  << " x " << editor.getHeight() << ")" << std::endl;
    }

    const Options& options;
    TARNSynthZivoProcessor& processor;
    juce::AudioProcessorEditor& editor;
    juce::AudioBuffer<float> audio;
    int current = 0, elapsedMs = 0;
    bool ok = true;
};

int run (const Options& o)
{
    if (! o.outDir.createDirectory())
    {
        std::cerr << "cannot create " << o.outDir.getFullPathName() << std::endl;
        return 1;
    }

    // The processor records the wrapper type current at its construction; the editor
    // picks its form from that record.
    const auto form = o.standalone ? juce::AudioProcessor::wrapperType_Standalone : juce::AudioProcessor::wrapperType_VST3;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = form;
    juce::AudioProcessor::setTypeOfNextNewPlugin (form);

    auto processor = std::make_unique<TARNSynthZivoProcessor>();
    processor->setPlayConfigDetails (0, 2, sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    if (o.note >= 0)
        processor->keyboardState.noteOn (1, o.note, 0.8f);

    bool ok = false;
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        if (editor == nullptr)
        {
            std::cerr << "the processor made no editor" << std::endl;
            return 1;
        }

        SnapshotSession session (o, *processor, *editor);
        juce::MessageManager::getInstance()->runDispatchLoop();
        ok = session.succeeded();

        // Closed as a host closes it: the processor lets go of the editor before it goes.
        processor->editorBeingDeleted (editor.get());
    }

    if (o.note >= 0)
        processor->keyboardState.noteOff (1, o.note, 0.0f);

    processor->releaseResources();
    return ok ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    Options options;
    if (! parse (args, options))
    {
        std::cerr << "usage: zivo_snapshot OUT_DIR [--width W[,W...]] [--form plugin|standalone] [--note N] [--settle MS]"
                  << std::endl;
        return 2;
    }

    int result = 1;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = run (options);
        juce::DeletedAtShutdown::deleteAll();
    }
    return result;
}
