#include <gtest/gtest.h>

#include <functional>

#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "ProcessorForWrapper.h"
#include "WaveformDisplay.h"

// The display and the window behind it keep what never changes at a given size in images and lay
// them in at every frame. These tests paint the same frames with every layer drawn afresh and
// require the same picture: at most 1 per channel apart, from compositing order.

using zivo::test::makeProcessor;

namespace
{
struct DisplayState
{
    const char* name;
    float level, velocity, harmonics, warmth;
};

const DisplayState kStates[] {
    { "idle", 0.0f, 0.0f, 0.0f, 0.0f },
    { "fading", 0.4f, 0.3f, 0.2f, 0.1f }, // the wave reaches just past the glow band
    { "sounding", 0.8f, 0.7f, 0.6f, 0.5f },
};

void setState (WaveformDisplay& d, const DisplayState& s)
{
    d.smoothedLevel = s.level;
    d.smoothedVelocity = s.velocity;
    d.smoothedHarmonics = s.harmonics;
    d.smoothedWarmth = s.warmth;
}

// Paints `area` (in the painter's coordinates) at a physical pixel scale, as a window on a
// screen of that scale would.
juce::Image render (juce::Rectangle<int> area, float pixelScale, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) area.getWidth() * pixelScale),
                       juce::roundToInt ((float) area.getHeight() * pixelScale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (pixelScale));
    g.setOrigin (-area.getPosition());
    paint (g);
    return image;
}

juce::Rectangle<int> scaled (juce::Rectangle<int> area, float pixelScale)
{
    return area.toFloat().transformedBy (juce::AffineTransform::scale (pixelScale)).toNearestInt();
}

struct Difference
{
    int largest = 0; // per channel, premultiplied as composited
    int pixels = 0;  // pixels that differ at all
    juce::Point<int> where;
};

Difference compare (const juce::Image& a, const juce::Image& b)
{
    Difference d;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < da.height; ++y)
        for (int x = 0; x < da.width; ++x)
        {
            const auto pa = *reinterpret_cast<const juce::PixelARGB*> (da.getPixelPointer (x, y));
            const auto pb = *reinterpret_cast<const juce::PixelARGB*> (db.getPixelPointer (x, y));
            const int channel = juce::jmax (std::abs (pa.getAlpha() - pb.getAlpha()), std::abs (pa.getRed() - pb.getRed()),
                                            std::abs (pa.getGreen() - pb.getGreen()), std::abs (pa.getBlue() - pb.getBlue()));
            d.pixels += channel > 0 ? 1 : 0;
            if (channel > d.largest)
            {
                d.largest = channel;
                d.where = { x, y };
            }
        }
    return d;
}

void expectSamePicture (const juce::Image& layered, const juce::Image& direct, const std::string& what)
{
    ASSERT_EQ (layered.getBounds(), direct.getBounds()) << what;
    const auto d = compare (layered, direct);
    EXPECT_LE (d.largest, 1) << what << ": " << d.pixels << " pixels differ, the most by " << d.largest
                             << " at " << d.where.toString();
}

// A backdrop with some structure, so that compositing over it shows.
void paintBackdrop (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF6A8FB0), area.toFloat().getTopLeft(),
                                             juce::Colour (0xFFD8A040), area.toFloat().getBottomRight(), false));
    g.fillRect (area);
}
} // namespace

// Every case runs on the same display, one after another, so its layers must follow each change
// of size and of pixel scale; each case paints two frames, so reused layers are checked as well
// as fresh ones. At a fractional scale the layers would land between device pixels and blur.
TEST (FrameLayers, DisplayLooksTheSameAsDrawnDirectly)
{
    WaveformDisplay display;
    display.stopTimer();

    for (const int size : { 1, 2 })
        for (const float pixelScale : { 1.0f, 1.5f, 2.0f })
            for (const auto& state : kStates)
            {
                display.setSize (261 * size, 269 * size);
                setState (display, state);
                display.phase = -1.3f;
                display.slowPhase = 2.1f;

                for (int frame = 0; frame < 2; ++frame)
                {
                    // One pixel of backdrop around it, so that at 1.5 its edges fall between device pixels.
                    const auto area = display.getLocalBounds().expanded (1);
                    const auto layered = render (area, pixelScale, [&] (juce::Graphics& g)
                    {
                        paintBackdrop (g, area);
                        display.paint (g);
                    });
                    const auto direct = render (area, pixelScale, [&] (juce::Graphics& g)
                    {
                        paintBackdrop (g, area);
                        display.paintDirect (g);
                    });
                    expectSamePicture (layered, direct, "size " + std::to_string (size) + "x, pixel scale "
                                                            + std::to_string (pixelScale) + ", " + state.name
                                                            + ", frame " + std::to_string (frame));
                    display.timerCallback();
                }
            }
}

// The window's 30 Hz repaint: the display's area, with the editor's stretched artwork under it,
// painted by the editor as the window does and, for reference, with the artwork stretched and
// the display drawn directly. Stretched directly, the artwork varies by a step or two with where
// the repainted region begins (the renderer resamples each span walking from its left end), so
// the reference stretches it over the whole window, as a full repaint does.
TEST (FrameLayers, WindowTickLooksTheSameAsDrawnDirectly)
{
    for (const auto form : { juce::AudioProcessor::wrapperType_Standalone, juce::AudioProcessor::wrapperType_VST3 })
    {
        auto processor = makeProcessor (form);
        TARNSynthZivoEditor editor (*processor);
        auto& display = editor.waveformDisplay;
        display.stopTimer();
        ASSERT_TRUE (editor.background.isValid());

        for (const int size : { 1, 2 })
            for (const float pixelScale : { 1.0f, 2.0f })
                for (const auto& state : kStates)
                {
                    editor.setSize (883 * size, 589 * size);
                    setState (display, state);

                    for (int frame = 0; frame < 2; ++frame)
                    {
                        const auto area = display.getBounds();
                        const auto layered = render (area, pixelScale, [&] (juce::Graphics& g)
                        {
                            editor.paintEntireComponent (g, true);
                        });
                        const auto direct = render (editor.getLocalBounds(), pixelScale, [&] (juce::Graphics& g)
                        {
                            g.setColour (juce::Colours::white);
                            g.drawImage (editor.background, editor.getLocalBounds().toFloat(),
                                         juce::RectanglePlacement::stretchToFit, false);
                            g.setOrigin (area.getPosition());
                            display.paintDirect (g);
                        }).getClippedImage (scaled (area, pixelScale));
                        expectSamePicture (layered, direct,
                                           std::string (form == juce::AudioProcessor::wrapperType_Standalone ? "standalone"
                                                                                                           : "plug-in")
                                               + " window " + std::to_string (883 * size) + " wide, pixel scale "
                                               + std::to_string (pixelScale) + ", " + state.name + ", frame "
                                               + std::to_string (frame));
                        display.timerCallback();
                    }
                }
    }
}
