#include <gtest/gtest.h>

#include <functional>

#include "display/ImageRows.h"
#include "display/PixelGrid.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "ProcessorForWrapper.h"
#include "display/WaveformDisplay.h"
#include "display/WaveformLayerCache.h"
#include "OnDesktop.h"

// The display and the window behind it keep what never changes at a given size in images on the
// device's pixel grid and lay them in at every frame. These tests paint the same frames with every
// layer drawn afresh and require the same picture: at most 1 per channel apart, from compositing
// order. Screens of a host's content scale put the display between device pixels (1.25, 1.5) or
// shrink it (0.75).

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

const float kPixelScales[] { 0.75f, 1.0f, 1.25f, 1.5f, 2.0f };

void setState (WaveformDisplay& d, const DisplayState& s)
{
    d.smoothedLevel = s.level;
    d.smoothedVelocity = s.velocity;
    d.smoothedHarmonics = s.harmonics;
    d.smoothedWarmth = s.warmth;
}

// How a painter's pixels land on the device: device pixels per component pixel, and where on the
// device the painter's origin falls (a host may place a scaled view anywhere inside a pixel).
struct Placement
{
    Placement (float pixelScale, juce::Point<float> deviceOrigin = {}) : scale (pixelScale), origin (deviceOrigin) {}

    float scale;
    juce::Point<float> origin;

    std::string describe() const
    {
        return "pixel scale " + juce::String (scale).toStdString() + " at " + origin.toString().toStdString();
    }

    juce::AffineTransform transform() const { return juce::AffineTransform::scale (scale).translated (origin); }
};

// Device pixels that `area` (in the painter's coordinates) touches when placed so.
juce::Rectangle<int> devicePixels (juce::Rectangle<int> area, Placement placement)
{
    return area.toFloat().transformedBy (placement.transform()).getSmallestIntegerContainer();
}

// Paints into an image of the device pixels `area` covers when placed so, as a window on a screen
// of that scale would, with `area`'s origin at the placement's origin. A repaint region, as a
// window's is, is given in device pixels.
juce::Image render (juce::Rectangle<int> area, Placement placement, const std::function<void (juce::Graphics&)>& paint,
                    juce::Rectangle<int> deviceClip = {})
{
    const auto size = devicePixels (area.withZeroOrigin(), placement);
    juce::Image image (juce::Image::ARGB, size.getRight(), size.getBottom(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    if (! deviceClip.isEmpty())
        g.reduceClipRegion (deviceClip);
    g.addTransform (placement.transform());
    g.setOrigin (-area.getPosition());
    paint (g);
    return image;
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

std::string describe (const Placement& placement, const DisplayState& state, int frame)
{
    return placement.describe() + ", " + state.name + ", frame " + std::to_string (frame);
}

// A backdrop with some structure, so that compositing over it shows.
void paintBackdrop (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF6A8FB0), area.toFloat().getTopLeft(),
                                             juce::Colour (0xFFD8A040), area.toFloat().getBottomRight(), false));
    g.fillRect (area);
}

// The display over a backdrop of its own, as the editor sets one.
struct DisplayOverBackdrop
{
    DisplayOverBackdrop()
    {
        display.stopTimer();
        display.setBackdrop ([this] (juce::Graphics& g) { paintBackdrop (g, display.getLocalBounds().expanded (1)); });
    }

    // One pixel of backdrop around it, so that at 1.25 and 1.5 its edges fall between device pixels.
    juce::Rectangle<int> area() const { return display.getLocalBounds().expanded (1); }

    WaveformDisplay display;
};
} // namespace

// Every case runs on the same display, one after another, so its layers must follow each change
// of size and of pixel scale; each case paints two frames, so reused layers are checked as well
// as fresh ones.
TEST (FrameLayers, DisplayLooksTheSameAsDrawnDirectly)
{
    DisplayOverBackdrop rig;
    auto& display = rig.display;

    // Whole device pixels at every scale, and origins inside a device pixel that the renderer's
    // 1/256 steps do not reach.
    std::vector<Placement> placements (std::begin (kPixelScales), std::end (kPixelScales));
    placements.push_back ({ 1.333f, { 0.30f, 0.70f } });
    placements.push_back ({ 2.5f, { 0.87f, 0.13f } });

    for (const int size : { 1, 2 })
        for (const auto& placement : placements)
            for (const auto& state : kStates)
            {
                display.setSize (261 * size, 269 * size);
                setState (display, state);
                display.phase = -1.3f;
                display.slowPhase = 2.1f;

                for (int frame = 0; frame < 2; ++frame)
                {
                    display.timerCallback();
                    const auto layered = render (rig.area(), placement, [&] (juce::Graphics& g)
                    {
                        g.reduceClipRegion (display.getLocalBounds());
                        display.paint (g);
                    });
                    const auto direct = render (rig.area(), placement, [&] (juce::Graphics& g)
                    {
                        g.reduceClipRegion (display.getLocalBounds());
                        display.paintDirect (g);
                    });
                    expectSamePicture (layered, direct, "size " + std::to_string (size) + "x, " + describe (placement, state, frame));
                }
            }
}

// A window shows what its repaints left: each frame the kept layers are asked where the frame of
// the display's values differs from the last one, and only that area is painted. Over a note's
// life (rest, attack, hold, release, rest) the pixels shown must be the frame drawn afresh.
TEST (FrameLayers, PartialRepaintsAddUpToTheWholeFrame)
{
    for (const float pixelScale : { 1.0f, 1.5f })
    {
        DisplayOverBackdrop rig;
        auto& display = rig.display;
        display.setSize (261, 269);

        WaveformLayerCache layers;
        const WaveformLayers::Backdrop backdrop { [&] (juce::Graphics& g) { paintBackdrop (g, rig.area()); }, {} };
        const auto area = rig.area();
        auto shown = render (area, pixelScale, [&] (juce::Graphics& g)
        {
            g.reduceClipRegion (display.getLocalBounds());
            ASSERT_TRUE (layers.paint (g, display.currentValues(), backdrop, display.getBounds(), PixelGrid::of (g)));
        });

        const auto repaintShown = [&] (juce::Rectangle<int> region)
        {
            std::optional<juce::Rectangle<int>> changed;
            const auto deviceClip = devicePixels (region - area.getPosition(), pixelScale);
            const auto painted = render (area, pixelScale, [&] (juce::Graphics& g)
            {
                g.reduceClipRegion (display.getLocalBounds());
                changed = layers.paint (g, display.currentValues(), backdrop, display.getBounds(), PixelGrid::of (g));
            }, deviceClip);
            juce::Graphics (shown).drawImageAt (painted.getClippedImage (deviceClip), deviceClip.getX(), deviceClip.getY(), false);
            return changed;
        };

        // Level per frame: at rest, a note's attack, its hold, its release, at rest again.
        std::vector<float> levels (10, 0.0f);
        for (int i = 1; i <= 8; ++i)
            levels.push_back (1.0f - std::pow (0.85f, (float) i));
        levels.insert (levels.end(), 6, levels.back());
        for (int i = 1; i <= 12; ++i)
            levels.push_back (levels.back() * 0.85f);
        levels.insert (levels.end(), 6, levels.back());

        for (size_t frame = 0; frame < levels.size(); ++frame)
        {
            display.smoothedLevel = levels[frame];
            display.smoothedVelocity = levels[frame] > 0.0f ? 0.8f : 0.0f;
            display.smoothedHarmonics = 0.3f;
            display.timerCallback();
            const auto asked = layers.changedArea (display.currentValues(), backdrop, display.getBounds());

            const auto changed = repaintShown (asked);
            ASSERT_TRUE (changed.has_value());
            EXPECT_TRUE (asked.contains (*changed)) << "frame " << frame;

            const auto direct = render (area, pixelScale, [&] (juce::Graphics& g)
            {
                g.reduceClipRegion (display.getLocalBounds());
                display.paintDirect (g);
            });
            expectSamePicture (shown, direct, "pixel scale " + juce::String (pixelScale).toStdString() + ", frame "
                                                  + std::to_string (frame) + ", level " + std::to_string (levels[frame]));
            if (::testing::Test::HasFailure())
                return;
        }

        // At rest only a band around the wave is repainted, not the whole display.
        EXPECT_LT (layers.changedArea (display.currentValues(), backdrop, display.getBounds()).getHeight(), display.getHeight() / 2);
    }
}

namespace
{
const char* formName (juce::AudioProcessor::WrapperType form)
{
    return form == juce::AudioProcessor::wrapperType_Standalone ? "standalone" : "plug-in";
}

// The display's device pixels as the window shows them: painted by the editor as the window does,
// clipped to them when `onlyDisplay` (its 30 Hz repaint) or whole (after a resize).
juce::Image windowShowsDisplay (TARNSynthZivoEditor& editor, float pixelScale, bool onlyDisplay)
{
    const auto deviceArea = devicePixels (editor.waveformDisplay.getBounds(), pixelScale);
    return render (editor.getLocalBounds(), pixelScale, [&] (juce::Graphics& g) { editor.paintEntireComponent (g, true); },
                   onlyDisplay ? deviceArea : juce::Rectangle<int>())
        .getClippedImage (deviceArea);
}

// The same pixels with the artwork stretched over the whole window and the display drawn directly.
juce::Image displayDrawnDirectly (TARNSynthZivoEditor& editor, float pixelScale)
{
    auto& display = editor.waveformDisplay;
    const auto window = editor.getLocalBounds();
    return render (window, pixelScale, [&] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::white);
        g.drawImage (editor.background, window.toFloat(), juce::RectanglePlacement::stretchToFit, false);
        g.setOrigin (display.getPosition());
        display.paintDirect (g);
    }).getClippedImage (devicePixels (display.getBounds(), pixelScale));
}

void setWindowWidth (TARNSynthZivoEditor& editor, int width)
{
    editor.setSize (width, juce::roundToInt (width * 589.0 / 883.0));
}
} // namespace

// The window's 30 Hz repaint: the display's area, with the editor's stretched artwork under it,
// painted by the editor as the window does (clipped to the display's device pixels) and, for
// reference, the whole window with the artwork stretched over it and the display drawn directly.
TEST (FrameLayers, WindowTickLooksTheSameAsDrawnDirectly)
{
    for (const auto form : { juce::AudioProcessor::wrapperType_Standalone, juce::AudioProcessor::wrapperType_VST3 })
    {
        auto processor = makeProcessor (form);
        TARNSynthZivoEditor editor (*processor);
        auto& display = editor.waveformDisplay;
        display.stopTimer();
        ASSERT_TRUE (editor.background.isValid());
        ASSERT_TRUE (display.isOpaque());

        // Window widths on screens of whole and fractional pixel scales; the last ones put the
        // display's origin inside a device pixel where the renderer's 1/256 steps do not reach.
        std::vector<std::pair<int, float>> windows;
        for (const int width : { 883, 1766 })
            for (const float pixelScale : kPixelScales)
                windows.push_back ({ width, pixelScale });
        windows.insert (windows.end(), { { 883, 1.1f }, { 947, 1.333f }, { 1237, 0.9f } });

        for (const auto& [width, pixelScale] : windows)
            for (const auto& state : kStates)
            {
                setWindowWidth (editor, width);
                setState (display, state);

                for (int frame = 0; frame < 2; ++frame)
                {
                    display.timerCallback();
                    expectSamePicture (windowShowsDisplay (editor, pixelScale, true), displayDrawnDirectly (editor, pixelScale),
                                       std::string (formName (form)) + " window " + std::to_string (width) + " wide, "
                                           + describe (pixelScale, state, frame));
                }
            }
    }
}

// A window made one pixel wider may leave the display's bounds as they were while the artwork is
// stretched anew: the ring of artwork the display paints round its bezel must follow, and so must
// the window's own stretched artwork where it covers as many device pixels as before (below 1).
TEST (FrameLayers, WindowMadeOnePixelWiderShowsItsArtworkStretchedAnew)
{
    // Widths whose next width rounds the display to the same bounds; at 1019, 1259 and 1731 the
    // window also covers as many device pixels at 0.75.
    const int kWidths[] { 547, 608, 652, 1019, 1259, 1731 };

    for (const auto form : { juce::AudioProcessor::wrapperType_Standalone, juce::AudioProcessor::wrapperType_VST3 })
    {
        auto processor = makeProcessor (form);
        TARNSynthZivoEditor editor (*processor);
        auto& display = editor.waveformDisplay;
        display.stopTimer();

        for (const float pixelScale : { 1.0f, 2.0f, 0.75f })
            for (const int width : kWidths)
            {
                setWindowWidth (editor, width);
                windowShowsDisplay (editor, pixelScale, false);
                const auto bounds = display.getBounds();

                setWindowWidth (editor, width + 1);
                ASSERT_EQ (display.getBounds(), bounds) << width;

                display.timerCallback();
                const auto what = std::string (formName (form)) + " window " + std::to_string (width) + " made "
                                  + std::to_string (width + 1) + " wide, pixel scale " + juce::String (pixelScale).toStdString();
                expectSamePicture (windowShowsDisplay (editor, pixelScale, false), displayDrawnDirectly (editor, pixelScale), what);

                // The window's own painting, as a window opened at that width paints it.
                TARNSynthZivoEditor opened (*processor);
                opened.waveformDisplay.stopTimer();
                setWindowWidth (opened, width + 1);
                const auto ownPainting = [pixelScale] (TARNSynthZivoEditor& e)
                {
                    return render (e.getLocalBounds(), pixelScale, [&] (juce::Graphics& g) { e.paint (g); });
                };
                expectSamePicture (ownPainting (editor), ownPainting (opened), what + ", the window's own painting");
            }
    }
}

// Kept images are keyed by the grid they were made on: one place reached through different sums of
// origins is one grid (else they would be made again at every frame), while places a renderer step
// apart are not.
TEST (FrameLayers, GridsTellPlacesApartOnlyWhereTheRendererDoes)
{
    juce::Image image (juce::Image::ARGB, 8, 8, true, juce::SoftwareImageType());
    const auto gridAt = [&] (const Placement& placement, const std::vector<juce::Point<int>>& origins)
    {
        juce::Graphics g (image);
        g.addTransform (placement.transform());
        for (const auto& o : origins)
            g.setOrigin (o);
        return PixelGrid::of (g);
    };

    for (const Placement& placement : { Placement (1.1f, { 0.3f, 0.7f }), Placement (1.333f, { 0.87f, 0.13f }),
                                        Placement (0.9f), Placement (2.5f, { 0.5f, 0.25f }) })
    {
        const auto window = gridAt (placement, {});
        EXPECT_EQ (gridAt (placement, { { 302, 137 }, { -302, -137 } }), window) << placement.describe();
        EXPECT_EQ (gridAt (placement, { { 331, 161 }, { 95, 48 }, { -426, -209 } }), window) << placement.describe();

        const Placement halfStepOn (placement.scale, placement.origin + juce::Point<float> (1.0f / 512.0f, 0.0f));
        EXPECT_NE (gridAt (halfStepOn, {}), window) << placement.describe();
    }
}

namespace
{
// A window on the desktop that takes down what its peer paints, region by region, as the screen
// shows it: the peer paints only the regions asked for, and the rest keeps what it showed.
class RecordedWindow : public juce::Component
{
public:
    explicit RecordedWindow (juce::Component& contentToShow) : content (contentToShow)
    {
        setLookAndFeel (&recorder);
        addAndMakeVisible (content);
    }

    ~RecordedWindow() override { setLookAndFeel (nullptr); }

    void resized() override
    {
        content.setBounds (getLocalBounds());
        shown = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true, juce::SoftwareImageType());
        painted.clear();
    }

    // Runs the message loop until the peer has painted (a bounded number of turns).
    bool runUntilPainted()
    {
        for (int turn = 0; turn < 2000; ++turn)
        {
            if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
            else if (takePaints())
                return true;
        }
        return false;
    }

    bool paintedWhole() const { return painted.containsRectangle (getLocalBounds()); }

    // The region of the window painted last.
    juce::RectangleList<int> lastPainted;

    juce::Image shown;

private:
    // The peer makes its drawing context through its component's look-and-feel, just before painting.
    struct Recorder : juce::LookAndFeel_V4
    {
        std::unique_ptr<juce::LowLevelGraphicsContext> createGraphicsContext (const juce::Image& image, juce::Point<int> origin,
                                                                              const juce::RectangleList<int>& clip) override
        {
            paints.push_back ({ image, origin, clip });
            return LookAndFeel_V4::createGraphicsContext (image, origin, clip);
        }

        struct Paint
        {
            juce::Image image;
            juce::Point<int> origin;
            juce::RectangleList<int> clip;
        };
        std::vector<Paint> paints;
    };

    bool takePaints()
    {
        const auto any = ! recorder.paints.empty();
        if (any)
            lastPainted.clear();
        for (const auto& paint : recorder.paints)
            for (const auto& r : paint.clip)
            {
                const auto inWindow = r - paint.origin;
                shown.clear (inWindow);
                juce::Graphics (shown).drawImageAt (paint.image.getClippedImage (r), inWindow.getX(), inWindow.getY());
                painted.add (inWindow);
                lastPainted.add (inWindow);
            }
        recorder.paints.clear();
        return any;
    }

    juce::Component& content;
    Recorder recorder;
    juce::RectangleList<int> painted;
};
} // namespace

// A running message loop wakes once per tick for both timers, in either order. When the editor's
// timer eases the values after the display has asked for its repaint, the window must still show
// one whole frame, the one asked for: also in the rows just outside the repaint, which keep the
// frame before. First the harmonics are turned up at rest (the wave changes shape within the rows
// it reaches, repainted alone), then a note starts (its attack grows the wave meanwhile).
TEST (FrameLayers, WindowShowsOneWholeFrameWhenTheEditorsTimerRunsAfterTheDisplays)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    TARNSynthZivoEditor editor (*processor);
    auto& display = editor.waveformDisplay;
    display.stopTimer();

    RecordedWindow window (editor);
    zivo::test::OnDesktop desktop (window);
    ASSERT_NE (window.getPeer(), nullptr);
    ASSERT_EQ (window.getPeer()->getPlatformScaleFactor(), 1.0);
    for (int i = 0; i < 20 && ! window.paintedWhole(); ++i)
        ASSERT_TRUE (window.runUntilPainted());
    ASSERT_TRUE (window.paintedWhole());

    const auto tick = [&] (const std::string& what)
    {
        display.timerCallback();
        const auto asked = display.currentValues();
        editor.timerCallback();
        ASSERT_TRUE (window.runUntilPainted()) << what;

        // The frame asked for, drawn afresh over the window's artwork.
        WaveformDisplay reference;
        reference.stopTimer();
        reference.setBounds (display.getBounds());
        reference.accent = asked.accent;
        reference.phase = asked.phase;
        reference.slowPhase = asked.slowPhase;
        reference.smoothedVelocity = asked.velocity;
        reference.smoothedLevel = asked.level;
        reference.smoothedHarmonics = asked.harmonics;
        reference.smoothedWarmth = asked.warmth;
        const auto direct = render (editor.getLocalBounds(), 1.0f, [&] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::white);
            g.drawImage (editor.background, editor.getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, false);
            g.setOrigin (reference.getPosition());
            reference.paintDirect (g);
        });

        expectSamePicture (window.shown.getClippedImage (display.getBounds()), direct.getClippedImage (display.getBounds()), what);
    };

    processor->displayHarmonics = 0.8f;
    processor->displayWarmth = 0.6f;
    int waveRowsAlone = 0;
    for (int frame = 0; frame < 8 && ! ::testing::Test::HasFailure(); ++frame)
    {
        tick ("frame " + std::to_string (frame) + " of the harmonics turned up");
        auto repainted = window.lastPainted;
        repainted.clipTo (display.getBounds());
        waveRowsAlone += repainted.getBounds().getHeight() < display.getHeight() / 2 ? 1 : 0;
    }
    EXPECT_GE (waveRowsAlone, 4) << "the display repaints only the rows its wave reaches";

    processor->displayVelocity = 0.9f;
    processor->displayLevel = 1.0f;
    for (int frame = 0; frame < 12 && ! ::testing::Test::HasFailure(); ++frame)
        tick ("frame " + std::to_string (frame) + " of a note's attack");
}

// Kept images follow the image they were made from, and go when frames are drawn directly.
TEST (FrameLayers, KeptImagesFollowTheirSourceAndGoWhenDrawingDirectly)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    TARNSynthZivoEditor editor (*processor);
    editor.waveformDisplay.stopTimer();

    const auto pixelAt = [&] (juce::Point<int> p)
    {
        return render (editor.getLocalBounds(), 1.0f, [&] (juce::Graphics& g) { editor.paintEntireComponent (g, true); })
            .getPixelAt (p.x, p.y);
    };

    // Another artwork at the same size shows at once, beside the display and in its corners, which
    // it paints itself.
    const auto displayCorner = editor.waveformDisplay.getPosition() + juce::Point<int> (2, 2);
    EXPECT_NE (pixelAt ({ 5, 300 }), juce::Colours::red);
    EXPECT_NE (pixelAt (displayCorner), juce::Colours::red);
    juce::Image red (juce::Image::RGB, 64, 64, true);
    red.clear (red.getBounds(), juce::Colours::red);
    editor.background = red;
    EXPECT_EQ (pixelAt ({ 5, 300 }), juce::Colours::red);
    EXPECT_EQ (pixelAt (displayCorner), juce::Colours::red);

    // Drawn through a rotation nothing lines up with device pixels: the display keeps no images.
    EXPECT_GT (editor.waveformDisplay.keptImageBytes(), 0u);
    render (editor.getLocalBounds(), 1.0f, [&] (juce::Graphics& g)
    {
        g.addTransform (juce::AffineTransform::rotation (0.1f));
        editor.paintEntireComponent (g, true);
    });
    EXPECT_EQ (editor.waveformDisplay.keptImageBytes(), 0u);

    // Drawn directly through a rotation, the screen is still there: its glow band lights the middle.
    auto& display = editor.waveformDisplay;
    display.smoothedLevel = 1.0f;
    display.timerCallback();
    const auto centre = display.getLocalBounds().getCentre();
    const auto rotated = render (display.getLocalBounds(), 1.0f, [&] (juce::Graphics& g)
    {
        g.addTransform (juce::AffineTransform::rotation (0.1f, (float) centre.x, (float) centre.y));
        display.paint (g);
    });
    EXPECT_GT (rotated.getPixelAt (centre.x, centre.y).getRed(), 100);
}

// A display keeps images only up to a bound on their bytes: the largest window on a screen of
// twice the density keeps them; at a host's absurd scale frames are drawn directly, looking the same.
TEST (FrameLayers, KeptImagesStayWithinABoundOfBytes)
{
    {
        auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        TARNSynthZivoEditor editor (*processor);
        editor.waveformDisplay.stopTimer();
        editor.setSize (1766, 1178);
        render (editor.getLocalBounds(), 2.0f, [&] (juce::Graphics& g) { editor.paintEntireComponent (g, true); });
        EXPECT_GT (editor.waveformDisplay.keptImageBytes(), 0u);
    }

    DisplayOverBackdrop rig;
    auto& display = rig.display;
    display.setSize (261, 269);
    setState (display, kStates[2]);
    const auto paintAt = [&] (float pixelScale, bool direct)
    {
        return render (rig.area(), pixelScale, [&] (juce::Graphics& g)
        {
            g.reduceClipRegion (display.getLocalBounds());
            direct ? display.paintDirect (g) : display.paint (g);
        });
    };

    paintAt (1.0f, false);
    EXPECT_GT (display.keptImageBytes(), 0u);

    const auto layered = paintAt (16.0f, false);
    EXPECT_EQ (display.keptImageBytes(), 0u);
    expectSamePicture (layered, paintAt (16.0f, true), "pixel scale 16");
}

// Rows move only between images of one size and format; anything else is refused untouched.
TEST (FrameLayers, RowsMoveOnlyBetweenImagesOfOneShape)
{
    const auto filled = [] (int w, int h, juce::Image::PixelFormat format, juce::Colour c)
    {
        juce::Image image (format, w, h, false, juce::SoftwareImageType());
        image.clear (image.getBounds(), c);
        return image;
    };
    const auto blue = juce::Colours::blue, red = juce::Colours::red;

    auto target = filled (40, 30, juce::Image::ARGB, blue);
    for (const auto& other : { filled (40, 31, juce::Image::ARGB, red), filled (39, 30, juce::Image::ARGB, red),
                               filled (40, 30, juce::Image::RGB, red), juce::Image() })
    {
        EXPECT_FALSE (copyRows (other, target, { 0, 30 }));
        EXPECT_FALSE (blendRows (target, other, { 0, 30 }));
    }
    EXPECT_EQ (target.getPixelAt (39, 29), blue);

    // Rows past either end are left out.
    const auto source = filled (40, 30, juce::Image::ARGB, red);
    EXPECT_TRUE (copyRows (source, target, { 25, 1000 }));
    EXPECT_TRUE (blendRows (target, source, { -1000, 2 }));
    EXPECT_EQ (target.getPixelAt (0, 1), red);
    EXPECT_EQ (target.getPixelAt (0, 10), blue);
    EXPECT_EQ (target.getPixelAt (0, 29), red);
}
