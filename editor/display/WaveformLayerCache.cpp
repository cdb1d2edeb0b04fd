#include "WaveformLayerCache.h"
#include "ImageRows.h"

#include <cstring>

namespace
{
using Rows = juce::Range<int>;

// The smallest run of rows holding both; an empty one holds nothing.
Rows hull (Rows a, Rows b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a.getUnionWith (b);
}

// Draws on `image` in the display's coordinates, only within some of its rows.
template <typename Draw>
void drawOn (juce::Image& image, const PixelGrid& grid, Rows rows, Draw&& draw)
{
    juce::Graphics g (image);
    g.reduceClipRegion (juce::Rectangle<int> (0, rows.getStart(), image.getWidth(), rows.getLength()));
    drawOnImage (g, grid);
    draw (g);
}

// Takes down the coverage the renderer gives each pixel of a path, and how it lays an image in
// there: a run at 254 or more, or a pixel it calls full, is laid in whole.
struct CoverageRecorder
{
    std::uint8_t* levels;
    int width;
    std::uint8_t* line = nullptr;

    void setEdgeTableYPos (int y) noexcept { line = levels + (size_t) y * (size_t) width; }
    void handleEdgeTablePixel (int x, int level) noexcept { line[x] = (std::uint8_t) juce::jmin (level, 254); }
    void handleEdgeTablePixelFull (int x) noexcept { line[x] = 255; }
    void handleEdgeTableLine (int x, int w, int level) noexcept { std::memset (line + x, level < 0xfe ? level : 255, (size_t) w); }
    void handleEdgeTableLineFull (int x, int w) noexcept { std::memset (line + x, 255, (size_t) w); }
};

// Images no wider or taller than this many pixels; a larger display is drawn directly.
constexpr int largestImageSide = 8192;

// Bytes one display may keep: the largest window on a screen of twice the density needs about
// 41 MB; a host's absurd scale (hundreds of MB) is drawn directly instead.
constexpr size_t largestKeptBytes = (size_t) 64 << 20;
} // namespace

bool WaveformLayerCache::Look::operator== (const Look& other) const noexcept
{
    return colour == other.colour && juce::exactlyEqual (level, other.level);
}

WaveformLayerCache::Look WaveformLayerCache::lookOf (const WaveformLayers::FrameValues& values)
{
    return { WaveformLayers::drawingColour (values), values.level };
}

void WaveformLayerCache::release()
{
    *this = {};
}

std::array<const juce::Image*, 9> WaveformLayerCache::images() const
{
    return { &under, &base, &backing, &vignette, &glass, &edges, &screen, &still, &frame };
}

size_t WaveformLayerCache::imageBytes() const
{
    size_t bytes = 0;
    for (const auto* image : images())
        if (image->isValid())
            bytes += (size_t) image->getWidth() * (size_t) image->getHeight() * 4;
    return bytes;
}

bool WaveformLayerCache::build (const WaveformLayers::Backdrop& backdrop, juce::Rectangle<int> boundsToUse,
                                const PixelGrid& gridToUse)
{
    using namespace WaveformLayers;
    release();

    const auto size = gridToUse.imageBounds ({ boundsToUse.getWidth(), boundsToUse.getHeight() });
    if (size.isEmpty() || size.getWidth() > largestImageSide || size.getHeight() > largestImageSide)
        return false;

    // Each image and the screen's coverage, a byte a pixel.
    const auto pixels = (size_t) size.getWidth() * (size_t) size.getHeight();
    if (pixels * (images().size() * 4 + 1) > largestKeptBytes)
        return false;

    bounds = boundsToUse;
    grid = gridToUse;
    backdropArtwork = backdrop.artworkNow();

    const Geometry geo (bounds.withZeroOrigin().toFloat());
    const Rows all (0, size.getHeight());
    const auto blank = [&] { return juce::Image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true, juce::SoftwareImageType()); };
    const auto drawn = [&] (auto&& draw)
    {
        auto image = blank();
        drawOn (image, grid, all, draw);
        return image;
    };

    under = drawn ([&] (juce::Graphics& g)
    {
        drawBackdrop (g, backdrop);
        drawBezel (g, geo);
    });
    base = drawn ([&] (juce::Graphics& g) { drawScreenBackground (g, geo); });
    backing = base.createCopy();
    drawOn (backing, grid, all, [&] (juce::Graphics& g) { drawScanLines (g, geo); });
    // Vignette and glass stay apart: laid in as one they would differ from drawing by rounding.
    vignette = drawn ([&] (juce::Graphics& g) { drawVignette (g, geo); });
    glass = drawn ([&] (juce::Graphics& g) { drawGlassAndRim (g, geo); });
    edges = drawn ([&] (juce::Graphics& g) { drawEdges (g, geo); });
    screen = blank();
    still = blank();
    frame = blank();

    // Where and how strongly the screen ellipse covers each pixel, exactly as the renderer fills it.
    screenCoverage.assign ((size_t) size.getWidth() * (size_t) size.getHeight(), 0);
    {
        juce::Path ellipse;
        ellipse.addEllipse (geo.S);
        const juce::EdgeTable table (size, ellipse, grid.toImage());
        CoverageRecorder recorder { screenCoverage.data(), size.getWidth() };
        table.iterate (recorder);
    }
    screenSpans.assign ((size_t) size.getHeight(), {});
    for (int y = 0; y < size.getHeight(); ++y)
    {
        const auto* line = screenCoverage.data() + (size_t) y * (size_t) size.getWidth();
        int first = 0, end = size.getWidth();
        while (first < end && line[first] == 0)
            ++first;
        while (end > first && line[end - 1] == 0)
            --end;
        screenSpans[(size_t) y] = { first, end };
    }

    // Nothing of the frame is known yet.
    frameWaveRows = all;
    return true;
}

// The band's rows of the backing: the screen's background again, the band in the look's colour
// and level, and the scan lines over it.
bool WaveformLayerCache::updateBacking (const WaveformLayers::Geometry& geo, Rows band, const Look& look)
{
    using namespace WaveformLayers;
    if (! copyRows (base, backing, band))
        return false;

    drawOn (backing, grid, band, [&] (juce::Graphics& g)
    {
        drawGlowBand (g, geo, look.colour, look.level);
        drawScanLines (g, geo);
    });
    backingLook = look;
    return true;
}

// Some rows of a frame, in paint order: the screen on its layer (with the wave when there is one),
// vignette and glass over it, then the bezel under it and the edges over it.
bool WaveformLayerCache::compose (juce::Image& target, Rows rows, const WaveformLayers::Geometry& geo,
                                  const WaveformLayers::FrameValues* withWave)
{
    using namespace WaveformLayers;
    if (rows.isEmpty())
        return true;

    if (! copyRows (backing, screen, rows))
        return false;

    if (withWave != nullptr)
        drawOn (screen, grid, rows, [&] (juce::Graphics& g) { drawWave (g, geo, *withWave); });

    if (! (blendRows (screen, vignette, rows) && blendRows (screen, glass, rows) && copyRows (under, target, rows)))
        return false;

    return layScreenIn (target, rows) && blendRows (target, edges, rows);
}

// The screen's rows laid into the target's through the screen ellipse, pixel for pixel as the
// renderer fills the ellipse with the screen's image. The screen is opaque (its background fills
// it whole), so where the ellipse covers a pixel fully the screen's pixel simply replaces it.
bool WaveformLayerCache::layScreenIn (juce::Image& target, Rows rows) const
{
    if (screenSpans.size() != (size_t) target.getHeight()
        || screenCoverage.size() != (size_t) target.getWidth() * (size_t) target.getHeight())
        return false;

    return forEachRow (target, screen, rows, [this] (int y, juce::PixelARGB* dest, const juce::PixelARGB* src, int width)
    {
        const auto* coverage = screenCoverage.data() + (size_t) y * (size_t) width;
        const auto span = screenSpans[(size_t) y];

        for (int x = span.getStart(); x < span.getEnd();)
        {
            if (coverage[x] == 255)
            {
                int end = x + 1;
                while (end < span.getEnd() && coverage[end] == 255)
                    ++end;
                std::memcpy (dest + x, src + x, (size_t) (end - x) * sizeof (juce::PixelARGB));
                x = end;
            }
            else
            {
                if (coverage[x] != 0)
                    dest[x].blend (src[x], coverage[x]);
                ++x;
            }
        }
    });
}

std::optional<juce::Rectangle<int>> WaveformLayerCache::paint (juce::Graphics& g, const WaveformLayers::FrameValues& values,
                                                              const WaveformLayers::Backdrop& backdrop,
                                                              juce::Rectangle<int> boundsToUse, const PixelGrid& gridToUse)
{
    using namespace WaveformLayers;

    if ((! madeFor (backdrop, boundsToUse) || grid != gridToUse) && ! build (backdrop, boundsToUse, gridToUse))
        return {};

    const Geometry geo (bounds.withZeroOrigin().toFloat());
    const Rows all (0, frame.getHeight());
    const auto look = lookOf (values);
    const auto band = grid.imageRows (glowBandRows (geo), all);
    const auto wave = grid.imageRows (waveRows (geo, values), all);

    const auto ok = [this] (bool done)
    {
        if (! done)
            release();
        return done;
    };

    if (backingLook != look && ! ok (updateBacking (geo, band, look)))
        return {};

    // The frame without the wave follows a new look once it has held for a frame: while the level
    // eases every frame, the band's rows are composed with the wave instead of twice.
    if (! stillLook.has_value() || (stillLook != look && frameLook == look))
    {
        if (! ok (compose (still, stillLook.has_value() ? band : all, geo, nullptr)))
            return {};
        stillLook = look;
    }

    const auto rows = stillLook == look ? wave : hull (wave, band);

    // Rows that held the wave (or an older band) and now show the kept frame again.
    const auto changed = hull (frameWaveRows, rows);
    for (const auto& restore : { Rows (frameWaveRows.getStart(), juce::jmin (frameWaveRows.getEnd(), rows.getStart())),
                                 Rows (juce::jmax (frameWaveRows.getStart(), rows.getEnd()), frameWaveRows.getEnd()) })
        if (! restore.isEmpty() && ! ok (copyRows (still, frame, restore)))
            return {};

    if (! ok (compose (frame, rows, geo, &values)))
        return {};

    frameWaveRows = rows;
    frameLook = look;
    layIn (g, frame, grid);
    return componentArea (changed);
}

bool WaveformLayerCache::madeFor (const WaveformLayers::Backdrop& backdrop, juce::Rectangle<int> boundsNow) const
{
    return frame.isValid() && bounds == boundsNow && backdropArtwork == backdrop.artworkNow();
}

juce::Rectangle<int> WaveformLayerCache::changedArea (const WaveformLayers::FrameValues& values,
                                                     const WaveformLayers::Backdrop& backdrop,
                                                     juce::Rectangle<int> boundsNow) const
{
    const auto whole = boundsNow.withZeroOrigin();
    if (! madeFor (backdrop, boundsNow) || frameLook != lookOf (values))
        return whole;

    const auto reach = WaveformLayers::waveRows (WaveformLayers::Geometry (whole.toFloat()), values);
    return componentArea (hull (frameWaveRows, grid.imageRows (reach, { 0, frame.getHeight() })));
}

juce::Rectangle<int> WaveformLayerCache::componentArea (Rows rows) const
{
    // A row more each way covers what rounding between the grids may leave.
    const auto covered = grid.componentRows (rows);
    return juce::Rectangle<int> (0, covered.getStart() - 1, bounds.getWidth(), covered.getLength() + 2)
        .getIntersection ({ bounds.getWidth(), bounds.getHeight() });
}
