#include "WaveformDisplay.h"
#include "PixelScale.h"

#include <array>
#include <cmath>
#include <cstring>
#include <functional>

namespace
{
constexpr float twoPi = 6.2831855f;
const juce::Colour warmTint { 0xFFFFD080 };
const juce::Colour grainLight = juce::Colour (0xFFF5D8A8).withAlpha (0.025f);
const juce::Colour grainDark = juce::Colours::black.withAlpha (0.035f);

// The display's bounds (B), inner ring (R), screen ellipse (S) and centre.
struct Geometry
{
    explicit Geometry (juce::Rectangle<float> bounds)
        : B (bounds), R (bounds.reduced (3.5f)), S (WaveformDisplay::screenBounds (bounds)),
          cx (bounds.getCentreX()), cy (bounds.getCentreY())
    {
    }

    juce::Rectangle<float> B, R, S;
    float cx, cy;
};

void fillEllipseWith (juce::Graphics& g, const juce::ColourGradient& gradient, juce::Rectangle<float> area)
{
    g.setGradientFill (gradient);
    g.fillEllipse (area);
}

juce::ColourGradient vertical (juce::Colour top, float x, float y0, juce::Colour bottom, float y1)
{
    return juce::ColourGradient (top, x, y0, bottom, x, y1, false);
}

//==============================================================================
// One routine per layer, in paint order. Each draws the same whether it paints a frame directly
// or fills a layer that later frames lay in.

// 1-3: bezel, its highlight and the inner ring.
void drawBezel (juce::Graphics& g, const Geometry& geo)
{
    const auto& B = geo.B;
    auto bezel = vertical (juce::Colour (0xFF3A2E24), geo.cx, B.getY(), juce::Colour (0xFF14100C), B.getBottom());
    bezel.addColour (0.55, juce::Colour (0xFF1F1812));
    fillEllipseWith (g, bezel, B);
    fillEllipseWith (g, vertical (juce::Colour (0x70F0C898), geo.cx, B.getY(), juce::Colours::transparentBlack,
                                  B.getY() + 0.35f * B.getHeight()),
                     B.reduced (1.0f));
    fillEllipseWith (g, vertical (juce::Colour (0xFF0A0806), geo.cx, geo.R.getY(), juce::Colour (0xFF241C14),
                                  geo.R.getBottom()),
                     geo.R);
}

// 4-5: the screen's two background gradients, over the whole screen layer, and its grain.
void drawScreenBackground (juce::Graphics& g, const Geometry& geo)
{
    const auto& S = geo.S;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF141008), geo.cx, geo.cy - 0.18f * S.getHeight(),
                                             juce::Colour (0xFF080604), geo.cx, S.getBottom(), true));
    g.fillAll();
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, geo.cx, geo.cy,
                                             juce::Colour (0x90000000), geo.cx, S.getY(), true));
    g.fillAll();

    // Grain, a pure function of the pixel position so it stays put from frame to frame.
    int current = 0;
    const int rowEnd = (int) (S.getY() + S.getHeight()), colEnd = (int) (S.getX() + S.getWidth());
    for (int py = (int) S.getY(); py < rowEnd; py += 2)
    {
        for (int px = (int) S.getX(); px < colEnd; px += 2)
        {
            const auto speck = WaveformDisplay::grainAt (px, py);
            if (speck == 0)
                continue;
            if (speck != current)
            {
                g.setColour (speck > 0 ? grainLight : grainDark);
                current = speck;
            }
            g.fillRect (px, py, 1, 1);
        }
    }
}

// 6: the glow band around the centre line, in the drawing colour.
float glowBandHalfHeight (const Geometry& geo)
{
    return geo.S.getHeight() * 0.55f * 0.5f;
}

void drawGlowBand (juce::Graphics& g, const Geometry& geo, juce::Colour c, float level)
{
    const auto& S = geo.S;
    const auto half = glowBandHalfHeight (geo);
    const auto bandColour = c.withAlpha (0.18f + 0.2f * level);
    g.setGradientFill (vertical (bandColour, geo.cx, geo.cy, juce::Colours::transparentBlack, geo.cy - half));
    g.fillRect (juce::Rectangle<float> (S.getX(), geo.cy - half, S.getWidth(), half));
    g.setGradientFill (vertical (bandColour, geo.cx, geo.cy, juce::Colours::transparentBlack, geo.cy + half));
    g.fillRect (juce::Rectangle<float> (S.getX(), geo.cy, S.getWidth(), half));
}

// 7: scan lines.
void drawScanLines (juce::Graphics& g, const Geometry& geo)
{
    const auto& S = geo.S;
    g.setColour (juce::Colour (0x14000000));
    for (float row = S.getY(); row < S.getY() + S.getHeight(); row += 2.0f)
        g.fillRect (juce::Rectangle<float> (S.getX(), row, S.getWidth(), 1.0f));
}

// 8-9: the wave path, and per point a pair of streaks whose look is fixed per column.
float streakLength (float noise, float level)
{
    return (noise * 28.0f + 4.0f) * (0.5f + 1.4f * level);
}

juce::Path drawWaveAndStreaks (juce::Graphics& g, const Geometry& geo, juce::Colour c, const WaveformDisplay& d)
{
    const auto L = d.smoothedLevel;
    const auto Hm = d.smoothedHarmonics;
    const auto D = d.smoothedWarmth;
    const auto Sx = geo.S.getX(), Sw = geo.S.getWidth(), Sh = geo.S.getHeight();

    juce::Path wave;
    const auto amp = WaveformDisplay::waveAmplitude (Sh, L);
    const auto x0 = Sx + 4.0f;
    const auto x1 = Sx + Sw - 4.0f;
    const auto span = x1 - x0;
    const auto cycles = WaveformDisplay::waveCycles (Hm, L, d.slowPhase);
    const auto yOff = WaveformDisplay::waveDrift (amp, L, d.slowPhase);

    const auto shimmer = 2.0f * std::sin (0.7f * d.phase);
    const auto q = 0.4f + 0.9f * L;

    // A screen with no width between its margins has no wave (and nothing to divide by).
    bool started = false;
    for (float x = x0; span > 0.0f && x <= x1; x += 1.0f)
    {
        const auto t = (x - x0) / span * twoPi * cycles + d.phase;
        const auto y = geo.cy + WaveformDisplay::waveShape (t, Hm, D) * amp + yOff;

        if (started)
            wave.lineTo (x, y);
        else
            wave.startNewSubPath (x, y);
        started = true;

        const auto k = (std::uint32_t) (x * 7.0f);
        const auto hk = WaveformDisplay::streakNoise (k);
        const auto jx = x + shimmer * (hk - 0.5f) * 0.3f;

        const auto upLen = streakLength (hk, L);
        g.setColour (c.withAlpha ((WaveformDisplay::streakNoise (k + 23u) * 0.18f + 0.05f) * q));
        g.fillRect (juce::Rectangle<float> (jx, y - upLen, 1.0f, upLen));

        const auto downLen = streakLength (WaveformDisplay::streakNoise (k + 11u), L);
        g.setColour (c.withAlpha ((WaveformDisplay::streakNoise (k + 47u) * 0.18f + 0.05f) * q));
        g.fillRect (juce::Rectangle<float> (jx, y, 1.0f, downLen));
    }
    return wave;
}

// 10: glow, widest and faintest first.
struct GlowStroke
{
    juce::Colour colour;
    float alpha, width;
};

std::array<GlowStroke, 6> glowStrokes (juce::Colour c, float L)
{
    return { {
        { c, 0.018f + 0.055f * L, 44.0f + 18.0f * L },
        { c, 0.035f + 0.085f * L, 28.0f + 12.0f * L },
        { c, 0.08f + 0.18f * L, 14.0f + 8.0f * L },
        { c, 0.2f + 0.32f * L, 5.0f + 3.0f * L },
        { c.brighter (0.25f), 0.45f + 0.4f * L, 2.0f },
        { juce::Colour (0xFFFFF0DC), 0.55f + 0.4f * L, 0.8f },
    } };
}

void drawGlow (juce::Graphics& g, const juce::Path& wave, juce::Colour c, float L)
{
    for (const auto& s : glowStrokes (c, L))
    {
        g.setColour (s.colour.withAlpha (s.alpha));
        g.strokePath (wave, juce::PathStrokeType (s.width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

// 11: vignette over the whole screen layer, then the glass reflection.
void drawVignette (juce::Graphics& g, const Geometry& geo)
{
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, geo.cx, geo.cy,
                                             juce::Colour (0x80000000), geo.cx, geo.S.getBottom(), true));
    g.fillAll();
}

void drawGlass (juce::Graphics& g, const Geometry& geo)
{
    const auto& S = geo.S;
    const juce::Rectangle<float> glass (S.getX() + 0.08f * S.getWidth(), S.getY() + 0.04f * S.getHeight(),
                                        0.84f * S.getWidth(), 0.44f * S.getHeight());
    fillEllipseWith (g, vertical (juce::Colours::white.withAlpha (0.055f), glass.getCentreX(), glass.getY(),
                                  juce::Colours::transparentWhite, glass.getBottom()),
                     glass);
}

// 12: rim light along the upper 40 % of the inner rim.
void drawRimLight (juce::Graphics& g, const Geometry& geo)
{
    const auto& S = geo.S;
    g.saveState();
    g.reduceClipRegion (juce::Rectangle<int> (juce::roundToInt (S.getX() + 1.5f), juce::roundToInt (S.getY() + 1.5f),
                                              juce::roundToInt (juce::jmax (S.getWidth() - 3.0f, 0.0f)),
                                              juce::roundToInt (0.4f * juce::jmax (S.getHeight() - 3.0f, 0.0f))));
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.drawEllipse (S.reduced (1.5f), 1.2f);
    g.restoreState();
}

// 13: the edges of the bezel, the inner ring and the screen, unclipped.
void drawEdges (juce::Graphics& g, const Geometry& geo)
{
    g.setColour (juce::Colour (0x44FFFFFF));
    g.drawEllipse (geo.B.reduced (0.5f), 1.0f);
    g.setColour (juce::Colour (0x60000000));
    g.drawEllipse (geo.R.reduced (0.5f), 1.0f);
    g.setColour (juce::Colour (0x90000000));
    g.drawEllipse (geo.S.reduced (0.5f), 1.25f);
}

//==============================================================================
juce::Image emptyLayer (juce::Rectangle<int> area, float pixelScale)
{
    const auto size = layerPixelBounds (area, pixelScale);
    return juce::Image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true, juce::SoftwareImageType());
}

// Whole-pixel rectangles inside the ellipse e, in horizontal bands.
juce::RectangleList<int> rectanglesInside (juce::Rectangle<float> e)
{
    juce::RectangleList<int> inside;
    const auto a = e.getWidth() * 0.5f, b = e.getHeight() * 0.5f;
    if (a <= 0.0f || b <= 0.0f)
        return inside;

    constexpr int bands = 8;
    for (int i = 0; i < bands; ++i)
    {
        const auto top = e.getY() + e.getHeight() * (float) i / (float) bands;
        const auto bottom = e.getY() + e.getHeight() * (float) (i + 1) / (float) bands;
        const auto farthest = juce::jmax (std::abs (top - e.getCentreY()), std::abs (bottom - e.getCentreY())) / b;
        if (farthest >= 1.0f)
            continue;
        const auto halfWidth = a * std::sqrt (1.0f - farthest * farthest);
        const auto area = juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (e.getCentreX() - halfWidth), (int) std::ceil (top),
                                                                    (int) std::floor (e.getCentreX() + halfWidth), (int) std::floor (bottom));
        if (! area.isEmpty())
            inside.addWithoutMerging (area);
    }
    return inside;
}

// Lets g draw in the display's own coordinates onto an image that covers `area`.
void drawInDisplayCoordinates (juce::Graphics& g, juce::Rectangle<int> area, float pixelScale)
{
    g.addTransform (juce::AffineTransform::scale (pixelScale));
    g.setOrigin (-area.getPosition());
}

// One row of premultiplied ARGB pixels over another, channel by channel as the renderer blends
// an image drawn in place: out = min (255, src + dest * (256 - srcAlpha) / 256), truncated.
// Written per byte so that the compiler can vectorise it.
void blendRow (std::uint8_t* __restrict dest, const std::uint8_t* __restrict src, int pixels) noexcept
{
    static_assert (juce::PixelARGB::indexA == 3, "alpha is the fourth byte of a pixel");
    for (int i = 0; i < pixels; ++i)
    {
        const unsigned keep = 256u - src[4 * i + 3];
        for (int c = 0; c < 4; ++c)
        {
            const unsigned v = src[4 * i + c] + ((dest[4 * i + c] * keep) >> 8);
            dest[4 * i + c] = (std::uint8_t) (v > 255u ? 255u : v);
        }
    }
}

// Blends some rows of a layer over the screen layer, which covers the same area at the same scale.
void blendOver (juce::Image& target, const juce::Image& layer, juce::Range<int> rows)
{
    jassert (target.getBounds() == layer.getBounds() && target.getFormat() == juce::Image::ARGB
             && layer.getFormat() == juce::Image::ARGB);

    const juce::Image::BitmapData from (layer, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target, juce::Image::BitmapData::readWrite);
    jassert (from.pixelStride == 4 && to.pixelStride == 4);
    for (int y = rows.getStart(); y < rows.getEnd(); ++y)
        blendRow (to.getLinePointer (y), from.getLinePointer (y), from.width);
}

// Copies some rows of source into target, which is made the same size and format when it is not.
void copyRows (const juce::Image& source, juce::Image& target, juce::Range<int> rows)
{
    if (target.getBounds() != source.getBounds() || target.getFormat() != source.getFormat())
        target = juce::Image (source.getFormat(), source.getWidth(), source.getHeight(), true, juce::SoftwareImageType());

    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target, juce::Image::BitmapData::writeOnly);
    for (int y = rows.getStart(); y < rows.getEnd(); ++y)
        std::memcpy (to.getLinePointer (y), from.getLinePointer (y), (size_t) (from.width * from.pixelStride));
}

// The rows of the screen layer (covering `area`) that the glow band, the streaks and the glow can
// touch in this frame: the band, or the wave's reach (its height and drift, the longest streak or
// half the widest stroke, whichever is more) if that is taller, with a margin for antialiasing.
juce::Range<int> rowsReachedByMovingLayers (const Geometry& geo, const WaveformDisplay& d,
                                            juce::Rectangle<int> area, float pixelScale)
{
    const auto L = d.smoothedLevel;
    const auto amp = WaveformDisplay::waveAmplitude (geo.S.getHeight(), L);
    const auto drift = std::abs (WaveformDisplay::waveDrift (amp, L, d.slowPhase));
    const auto longestStreak = streakLength (1.0f, L);
    const auto halfWidestStroke = 0.5f * glowStrokes (d.accent, L).front().width;
    const auto reach = juce::jmax (glowBandHalfHeight (geo), amp + drift + juce::jmax (longestStreak, halfWidestStroke)) + 2.0f;

    const auto top = (int) std::floor ((geo.cy - reach - (float) area.getY()) * pixelScale);
    const auto bottom = (int) std::ceil ((geo.cy + reach - (float) area.getY()) * pixelScale);
    const auto height = layerPixelBounds (area, pixelScale).getHeight();
    return juce::Range<int> (top, bottom).getIntersectionWith ({ 0, height });
}

} // namespace

WaveformDisplay::WaveformDisplay()
{
    startTimerHz (30);
}

WaveformDisplay::~WaveformDisplay()
{
    stopTimer();
}

//==============================================================================
std::uint32_t WaveformDisplay::hash (std::uint32_t n) noexcept
{
    n = n ^ (n >> 16);
    n = n ^ 61u;
    n = n * 9u;
    n = n ^ (n >> 4);
    n = n * 0x27D4EB2Du;
    n = n ^ (n >> 15);
    return n;
}

int WaveformDisplay::grainAt (int px, int py) noexcept
{
    const auto n = (std::uint32_t) py * 1031u + (std::uint32_t) px;
    const auto v = (float) (hash (n) & 255u) / 255.0f;
    if (v > 0.94f)
        return 1;
    if (v < 0.06f)
        return -1;
    return 0;
}

float WaveformDisplay::streakNoise (std::uint32_t n) noexcept
{
    return (float) (hash (n) & 0xFFFFu) / 65535.0f;
}

float WaveformDisplay::tickSpeed (float level) noexcept
{
    return 0.015f + 0.012f * (1.0f - level) + 0.11f * level;
}

float WaveformDisplay::waveShape (float t, float hm, float d) noexcept
{
    auto p = std::fmod (t, twoPi);
    if (p < 0.0f)
        p += twoPi;
    p /= twoPi;

    const auto triangle = p < 0.25f ? 4.0f * p : (p < 0.75f ? 2.0f - 4.0f * p : 4.0f * p - 4.0f);
    const auto saw = 2.0f * p - 1.0f;

    float v;
    if (hm < 0.5f)
    {
        const auto m = hm;
        v = std::sin (t) * (1.0f - 2.0f * m) + triangle * 2.0f * m;
    }
    else
    {
        const auto m = hm - 0.5f;
        v = triangle * (1.0f - 2.0f * m) + saw * 2.0f * m;
    }

    if (d > 0.01f)
    {
        // Asymmetric soft clip: the positive half is driven harder than the negative one.
        const auto s = v > 0.0f ? std::tanh ((1.0f + 2.0f * d) * v) : std::tanh ((1.0f + 1.2f * d) * v);
        v = v * (1.0f - d) + d * s;
    }
    return v;
}

float WaveformDisplay::waveCycles (float hm, float level, float slow) noexcept
{
    return (1.0f + 2.2f * hm + 3.0f * level) * (1.0f + std::sin (slow) * 0.18f * (1.0f - level));
}

float WaveformDisplay::waveAmplitude (float screenHeight, float level) noexcept
{
    return 0.06f * screenHeight + (0.34f * screenHeight - 0.06f * screenHeight) * level;
}

float WaveformDisplay::waveDrift (float amplitude, float level, float slow) noexcept
{
    return amplitude * std::sin (0.63f * slow) * 0.12f * (1.0f - level);
}

juce::Rectangle<float> WaveformDisplay::screenBounds (juce::Rectangle<float> bounds) noexcept
{
    return bounds.reduced (7.0f);
}

//==============================================================================
void WaveformDisplay::timerCallback()
{
    phase -= tickSpeed (smoothedLevel);
    slowPhase += 0.008f;

    // 200 pi keeps every multiple of the phases used in painting on whole turns, so the wrap is invisible.
    if (phase < -phaseWrap)
        phase += phaseWrap;
    if (slowPhase > phaseWrap)
        slowPhase -= phaseWrap;

    repaint();
}


//==============================================================================
void WaveformDisplay::paint (juce::Graphics& g)
{
    paintFrame (g, landsOnWholePixels (physicalPixelScale (g)));
}

void WaveformDisplay::paintDirect (juce::Graphics& g)
{
    paintFrame (g, false);
}

juce::RectangleList<int> WaveformDisplay::opaqueArea() const
{
    // The bezel is an opaque fill of the whole ellipse; the margin keeps clear of its antialiased rim.
    return rectanglesInside (getLocalBounds().toFloat().reduced (2.0f));
}

void WaveformDisplay::refreshLayers (float pixelScale)
{
    if (layers.bounds == getLocalBounds() && juce::exactlyEqual (layers.pixelScale, pixelScale))
        return;

    layers = {};
    layers.bounds = getLocalBounds();
    layers.pixelScale = pixelScale;

    const Geometry geo (getLocalBounds().toFloat());
    const auto whole = getLocalBounds();
    const auto screen = geo.S.getSmallestIntegerContainer();

    const auto drawn = [pixelScale] (juce::Rectangle<int> area, const std::function<void (juce::Graphics&)>& draw)
    {
        if (area.isEmpty())
            return juce::Image();
        auto image = emptyLayer (area, pixelScale);
        juce::Graphics lg (image);
        drawInDisplayCoordinates (lg, area, pixelScale);
        draw (lg);
        return image;
    };

    layers.under = drawn (whole, [&] (juce::Graphics& lg) { drawBezel (lg, geo); });
    layers.screenBase = drawn (screen, [&] (juce::Graphics& lg) { drawScreenBackground (lg, geo); });
    layers.scanLines = drawn (screen, [&] (juce::Graphics& lg) { drawScanLines (lg, geo); });
    // Vignette and glass stay apart: laid in as one they would differ from drawing by rounding.
    layers.vignette = drawn (screen, [&] (juce::Graphics& lg) { drawVignette (lg, geo); });
    layers.glassAndRim = drawn (screen, [&] (juce::Graphics& lg)
    {
        drawGlass (lg, geo);
        drawRimLight (lg, geo);
    });
    layers.edges = drawn (whole, [&] (juce::Graphics& lg) { drawEdges (lg, geo); });

    // Rows of the screen that no moving layer reaches look the same in every frame.
    if (layers.screenBase.isValid())
    {
        const juce::Range<int> allRows (0, layers.screenBase.getHeight());
        copyRows (layers.screenBase, layers.screenStill, allRows);
        for (const auto* layer : { &layers.scanLines, &layers.vignette, &layers.glassAndRim })
            blendOver (layers.screenStill, *layer, allRows);
    }

    // Whole pixels well inside the screen, clear of its antialiased rim and its edge line.
    layers.screenInside = rectanglesInside (geo.S.reduced (2.0f));
}

void WaveformDisplay::paintFrame (juce::Graphics& g, bool fromLayers)
{
    const Geometry geo (getLocalBounds().toFloat());
    const auto whole = getLocalBounds();

    // Layers have the physical resolution the context paints at, so they stay as sharp as direct
    // drawing on high-density displays.
    const float pixelScale = physicalPixelScale (g);
    if (fromLayers)
        refreshLayers (pixelScale);

    // The screen is opaque: nothing drawn before it shows through its middle, and the layers
    // around it are empty there, so they are laid in around it.
    const auto excludeScreenMiddle = [&]
    {
        for (const auto& r : layers.screenInside)
            g.excludeClipRegion (r);
    };
    const auto layInAroundScreen = [&] (const juce::Image& layer)
    {
        juce::Graphics::ScopedSaveState save (g);
        excludeScreenMiddle();
        layIn (g, layer, whole, pixelScale);
    };

    // 1-3: bezel, its highlight and the inner ring.
    if (fromLayers)
        layInAroundScreen (layers.under);
    else
        drawBezel (g, geo);

    // 4-12: the screen. Everything up to the rim light stays inside the screen ellipse; it is
    // composed on a layer of its own and laid in through the ellipse once, because clipping
    // each of its many fills to the ellipse costs the renderer several times more.
    const auto screenArea = geo.S.getSmallestIntegerContainer();
    if (! screenArea.isEmpty())
    {
        // In the frame's moving rows the screen is composed layer by layer; the other rows are
        // the same in every frame and are copied whole.
        const auto movingRows = fromLayers ? rowsReachedByMovingLayers (geo, *this, screenArea, pixelScale)
                                           : juce::Range<int>();
        if (fromLayers)
        {
            copyRows (layers.screenStill, screenLayer, { 0, movingRows.getStart() });
            copyRows (layers.screenBase, screenLayer, movingRows);
            copyRows (layers.screenStill, screenLayer, { movingRows.getEnd(), layers.screenStill.getHeight() });
        }
        else if (screenLayer.getBounds() != layerPixelBounds (screenArea, pixelScale))
            screenLayer = emptyLayer (screenArea, pixelScale);

        {
            juce::Graphics sg (screenLayer);
            drawInDisplayCoordinates (sg, screenArea, pixelScale);

            if (! fromLayers)
                drawScreenBackground (sg, geo);

            const auto c = accent.interpolatedWith (warmTint, smoothedVelocity * 0.3f);
            drawGlowBand (sg, geo, c, smoothedLevel);

            if (fromLayers)
                blendOver (screenLayer, layers.scanLines, movingRows);
            else
                drawScanLines (sg, geo);

            drawGlow (sg, drawWaveAndStreaks (sg, geo, c, *this), c, smoothedLevel);

            if (fromLayers)
            {
                blendOver (screenLayer, layers.vignette, movingRows);
                blendOver (screenLayer, layers.glassAndRim, movingRows);
            }
            else
            {
                drawVignette (sg, geo);
                drawGlass (sg, geo);
                drawRimLight (sg, geo);
            }
        }

        juce::Path screen;
        screen.addEllipse (geo.S);
        const auto fillScreen = [&]
        {
            g.setFillType (juce::FillType (screenLayer, juce::AffineTransform::scale (1.0f / pixelScale)
                                                            .translated ((float) screenArea.getX(), (float) screenArea.getY())));
            g.fillPath (screen);
        };

        if (fromLayers)
        {
            // The middle is copied in plainly and only the rim is filled through the ellipse,
            // which together cost the renderer less than filling all of it.
            {
                juce::Graphics::ScopedSaveState save (g);
                g.reduceClipRegion (layers.screenInside);
                layIn (g, screenLayer, screenArea, pixelScale);
            }
            juce::Graphics::ScopedSaveState save (g);
            excludeScreenMiddle();
            fillScreen();
        }
        else
        {
            fillScreen();
        }
    }

    // 13: edges, unclipped.
    if (fromLayers)
        layInAroundScreen (layers.edges);
    else
        drawEdges (g, geo);
}
