// zivo_artwork: draws the editor's eight embedded images.
//
//   zivo_artwork OUT_DIR [--preview]
//
// writes blank_background.png, vst_background.png, UI_knob.png, knob_tick.png,
// slider_knob.png, indicator_on.png, indicator_off.png and settings_dropdown.png into
// OUT_DIR; with --preview also OUT_DIR/preview/*.png, the backgrounds at window sizes with
// the controls' rectangles outlined or with the controls drawn from the images.

#include <juce_graphics/juce_graphics.h>

#include "ControlArtwork.h"
#include "PanelArtwork.h"
#include "Preview.h"

#include <iostream>

namespace
{
// Creates the folder, then deletes any old file, because JUCE's FileOutputStream writes after
// existing content. Prints a status line either way.
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();

    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    // False if the stream failed to open or the PNG encoding failed.
    const bool ok = out.openedOk() && png.writeImageToStream (image, out);
    out.flush();

    std::cout << (ok ? "wrote " : "FAILED ") << file.getFullPathName() << " (" << image.getWidth() << " x "
              << image.getHeight() << (image.hasAlphaChannel() ? ", RGBA)" : ", RGB)") << std::endl;
    return ok;
}

// Returns 2 on a usage error, 1 if any write failed and 0 otherwise.
int run (const juce::StringArray& args)
{
    // A first argument starting with "-" is taken as an option, not as the output folder.
    if (args.isEmpty() || args[0].startsWith ("-"))
    {
        std::cerr << "usage: zivo_artwork OUT_DIR [--preview]" << std::endl;
        return 2;
    }

    // A relative OUT_DIR is resolved against the current working directory.
    const auto outDir = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    const bool preview = args.contains ("--preview");

    using Form = PanelArtwork::Form;
    Preview::Images images;
    images.knob = ControlArtwork::knobBody();
    images.pointer = ControlArtwork::knobPointer();
    images.thumb = ControlArtwork::sliderThumb();
    images.lampOn = ControlArtwork::indicator (true);
    images.lampOff = ControlArtwork::indicator (false);
    images.popup = ControlArtwork::popupBackground();

    // The two forms are drawn at different sizes: 1536 × 1024 and 1535 × 1025.
    const auto standalone = PanelArtwork::background (Form::standalone, 1536, 1024);
    const auto plugin = PanelArtwork::background (Form::plugin, 1535, 1025);

    // &= keeps going after a failure, so every file is still attempted.
    bool ok = true;
    ok &= writePng (standalone, outDir.getChildFile ("blank_background.png"));
    ok &= writePng (plugin, outDir.getChildFile ("vst_background.png"));
    ok &= writePng (images.knob, outDir.getChildFile ("UI_knob.png"));
    ok &= writePng (images.pointer, outDir.getChildFile ("knob_tick.png"));
    ok &= writePng (images.thumb, outDir.getChildFile ("slider_knob.png"));
    ok &= writePng (images.lampOn, outDir.getChildFile ("indicator_on.png"));
    ok &= writePng (images.lampOff, outDir.getChildFile ("indicator_off.png"));
    ok &= writePng (images.popup, outDir.getChildFile ("settings_dropdown.png"));

    if (preview)
    {
        const auto dir = outDir.getChildFile ("preview");
        // Each form at three widths gives 12 preview images, plus the control sheet; the
        // background is switched to the form's before its previews.
        for (auto [form, name, bg] : { std::tuple { Form::plugin, "plugin", &plugin }, { Form::standalone, "standalone", &standalone } })
        {
            images.background = *bg;
            for (int width : { 883, 530, 1766 })
            {
                const auto suffix = juce::String (name) + "_" + juce::String (width) + ".png";
                ok &= writePng (Preview::outlines (images, form, width), dir.getChildFile ("outlines_" + suffix));
                ok &= writePng (Preview::mockup (images, form, width), dir.getChildFile ("mockup_" + suffix));
            }
        }
        ok &= writePng (Preview::controlSheet (images), dir.getChildFile ("controls.png"));
    }

    return ok ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto result = run (args);
    // Frees objects registered for deletion at shutdown while the JUCE initialiser is still alive.
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
