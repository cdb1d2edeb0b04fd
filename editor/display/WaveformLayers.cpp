/*
 * Draws the round display's layers, each as its own function over a Geometry made from the
 * display's bounds: the backdrop and bezel, the screen's background and grain, the glow band, the
 * scan lines, the wave with its streaks and glow strokes, the vignette, the glass with its rim
 * light, and the edges. The layer cache draws most of these once into separate images and then
 * composes the screen from them. fillScreen lays such a composed screen in through the screen
 * ellipse. glowBandRows and waveRows bound the rows a band or a wave can touch, so the cache
 * recomposes only those rows. The wave's shape, height, cycles and drift come from
 * WaveformDisplay's static rules.
 */
#include "WaveformLayers.h"
#include "PixelGrid.h"
#include "WaveformDisplay.h"

#include <array>
#include <cmath>

namespace WaveformLayers
{
namespace
{
constexpr float twoPi = 6.2831855f;
const juce::Colour warmTint { 0xFFFFD080 };
// Both grain colours are nearly transparent, so one speck only faintly tints the pixel beneath it.
const juce::Colour grainLight = juce::Colour (0xFFF5D8A8).withAlpha (0.025f);
const juce::Colour grainDark = juce::Colours::black.withAlpha (0.035f);

void fillEllipseWith (juce::Graphics& g, const juce::ColourGradient& gradient, juce::Rectangle<float> area)
{
    g.setGradientFill (gradient);
    g.fillEllipse (area);
}

juce::ColourGradient vertical (juce::Colour top, float x, float y0, juce::Colour bottom, float y1)
{
    return juce::ColourGradient (top, x, y0, bottom, x, y1, false);
}

// Half of 55% of the screen's height: a 200-unit-high screen gives a band of 110 units, 55 each
// side of the centre.
float glowBandHalfHeight (const Geometry& geo)
{
    return geo.S.getHeight() * 0.55f * 0.5f;
}

float streakLength (float noise, float level)
{
    // Noise 0..1 gives a base of 4..32 units, scaled by 0.5 at level 0 up to 1.9 at level 1; noise
    // 1 at level 1 gives 32 × 1.9 = 60.8, the longest streak that waveRows allows for.
    return (noise * 28.0f + 4.0f) * (0.5f + 1.4f * level);
}

// Glow strokes, widest and faintest first.
struct GlowStroke
{
    juce::Colour colour;
    float alpha, width;
};

// Each alpha and width grows with level; the first width, 44 + 18L, is the widest (62 at L = 1),
// so it sets the wave's outer reach.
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

// 8-9: the wave path, and per point a pair of streaks whose look is fixed per column.
juce::Path drawWaveAndStreaks (juce::Graphics& g, const Geometry& geo, juce::Colour c, const FrameValues& v)
{
    const auto L = v.level;
    const auto Hm = v.harmonics;
    const auto D = v.warmth;
    const auto Sx = geo.S.getX(), Sw = geo.S.getWidth(), Sh = geo.S.getHeight();

    juce::Path wave;
    const auto amp = WaveformDisplay::waveAmplitude (Sh, L);
    const auto x0 = Sx + 4.0f;
    const auto x1 = Sx + Sw - 4.0f;
    const auto span = x1 - x0;
    const auto cycles = WaveformDisplay::waveCycles (Hm, L, v.slowPhase);
    const auto yOff = WaveformDisplay::waveDrift (amp, L, v.slowPhase);

    // The shimmer is at most ±2, and (hk − 0.5) × 0.3 scales it to a sideways jitter of at most
    // ±0.3 units.
    const auto shimmer = 2.0f * std::sin (0.7f * v.phase);
    // Streak opacity scales with level, from 0.4 at L = 0 to 1.3 at L = 1.
    const auto q = 0.4f + 0.9f * L;

    // A screen with no width between its margins has no wave (and nothing to divide by).
    bool started = false;
    // One wave point and one pair of streaks per unit step; the span > 0 test comes first so that
    // t below never divides by zero.
    for (float x = x0; span > 0.0f && x <= x1; x += 1.0f)
    {
        // The fraction across the span times the cycles in turns, plus the phase: halfway across
        // with 3 cycles gives 3π + phase.
        const auto t = (x - x0) / span * twoPi * cycles + v.phase;
        const auto y = geo.cy + WaveformDisplay::waveShape (t, Hm, D) * amp + yOff;

        if (started)
            wave.lineTo (x, y);
        else
            wave.startNewSubPath (x, y);
        started = true;

        // The key depends only on x, so a column draws the same streaks every frame; the offsets
        // 11, 23 and 47 feed the hash different inputs for each length and alpha.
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
} // namespace

// R is the bezel's inner ring, 3.5 units in from the bounds; S is the screen ellipse's box.
Geometry::Geometry (juce::Rectangle<float> bounds)
    : B (bounds), R (bounds.reduced (3.5f)), S (WaveformDisplay::screenBounds (bounds)),
      cx (bounds.getCentreX()), cy (bounds.getCentreY())
{
}

void drawBackdrop (juce::Graphics& g, const Backdrop& backdrop)
{
    if (backdrop.paint != nullptr)
    {
        // The saved state keeps any clip or transform the backdrop sets from reaching the layers
        // drawn after it.
        juce::Graphics::ScopedSaveState save (g);
        backdrop.paint (g);
    }
}

juce::Colour drawingColour (const FrameValues& v)
{
    // Velocity pulls the accent toward the warm tint by 30% of its value; a velocity of 1 gives
    // 30% warm.
    return v.accent.interpolatedWith (warmTint, v.velocity * 0.3f);
}

void drawBezel (juce::Graphics& g, const Geometry& geo)
{
    const auto& B = geo.B;
    // The bezel's body, then a highlight that fades out by 35% of the height, then the inner ring
    // R, dark at the top and lighter at the bottom.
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

void drawScreenBackground (juce::Graphics& g, const Geometry& geo)
{
    const auto& S = geo.S;
    // These radial gradients fill everything; only the caller's clip or the screen ellipse bounds
    // them.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF141008), geo.cx, geo.cy - 0.18f * S.getHeight(),
                                             juce::Colour (0xFF080604), geo.cx, S.getBottom(), true));
    g.fillAll();
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, geo.cx, geo.cy,
                                             juce::Colour (0x90000000), geo.cx, S.getY(), true));
    g.fillAll();

    // Grain, a pure function of the pixel position so it stays put from frame to frame.
    int current = 0;
    // Grain falls on every other pixel each way within S's box; the colour is set only when the
    // speck's sign changes.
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

void drawGlowBand (juce::Graphics& g, const Geometry& geo, juce::Colour c, float level)
{
    const auto& S = geo.S;
    const auto half = glowBandHalfHeight (geo);
    // The band's alpha runs from 0.18 at level 0 to 0.38 at level 1, fading to transparent over
    // each half.
    const auto bandColour = c.withAlpha (0.18f + 0.2f * level);
    g.setGradientFill (vertical (bandColour, geo.cx, geo.cy, juce::Colours::transparentBlack, geo.cy - half));
    g.fillRect (juce::Rectangle<float> (S.getX(), geo.cy - half, S.getWidth(), half));
    g.setGradientFill (vertical (bandColour, geo.cx, geo.cy, juce::Colours::transparentBlack, geo.cy + half));
    g.fillRect (juce::Rectangle<float> (S.getX(), geo.cy, S.getWidth(), half));
}

void drawScanLines (juce::Graphics& g, const Geometry& geo)
{
    const auto& S = geo.S;
    g.setColour (juce::Colour (0x14000000));
    // A 1-unit line every 2 units, black at alpha 0x14 (about 8%).
    for (float row = S.getY(); row < S.getY() + S.getHeight(); row += 2.0f)
        g.fillRect (juce::Rectangle<float> (S.getX(), row, S.getWidth(), 1.0f));
}

void drawWave (juce::Graphics& g, const Geometry& geo, const FrameValues& v)
{
    const auto c = drawingColour (v);
    const auto wave = drawWaveAndStreaks (g, geo, c, v);

    // The strokes are drawn after the streaks, so the glow lies over them, widest and faintest
    // first.
    for (const auto& s : glowStrokes (c, v.level))
    {
        g.setColour (s.colour.withAlpha (s.alpha));
        g.strokePath (wave, juce::PathStrokeType (s.width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void drawVignette (juce::Graphics& g, const Geometry& geo)
{
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, geo.cx, geo.cy,
                                             juce::Colour (0x80000000), geo.cx, geo.S.getBottom(), true));
    g.fillAll();
}

void drawGlassAndRim (juce::Graphics& g, const Geometry& geo)
{
    const auto& S = geo.S;
    const juce::Rectangle<float> glass (S.getX() + 0.08f * S.getWidth(), S.getY() + 0.04f * S.getHeight(),
                                        0.84f * S.getWidth(), 0.44f * S.getHeight());
    fillEllipseWith (g, vertical (juce::Colours::white.withAlpha (0.055f), glass.getCentreX(), glass.getY(),
                                  juce::Colours::transparentWhite, glass.getBottom()),
                     glass);

    juce::Graphics::ScopedSaveState save (g);
    // The clip keeps the rim light to the top 40% of the inset screen; jmax stops a tiny screen
    // from giving a negative size.
    g.reduceClipRegion (juce::Rectangle<int> (juce::roundToInt (S.getX() + 1.5f), juce::roundToInt (S.getY() + 1.5f),
                                              juce::roundToInt (juce::jmax (S.getWidth() - 3.0f, 0.0f)),
                                              juce::roundToInt (0.4f * juce::jmax (S.getHeight() - 3.0f, 0.0f))));
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.drawEllipse (S.reduced (1.5f), 1.2f);
}

void drawEdges (juce::Graphics& g, const Geometry& geo)
{
    // Three thin outlines: light at the outer edge, darker at R and darkest at the screen.
    g.setColour (juce::Colour (0x44FFFFFF));
    g.drawEllipse (geo.B.reduced (0.5f), 1.0f);
    g.setColour (juce::Colour (0x60000000));
    g.drawEllipse (geo.R.reduced (0.5f), 1.0f);
    g.setColour (juce::Colour (0x90000000));
    g.drawEllipse (geo.S.reduced (0.5f), 1.25f);
}

void fillScreen (juce::Graphics& g, const Geometry& geo, const juce::Image& screen, const PixelGrid& grid)
{
    // Composing the screen on a layer and filling the ellipse with it once costs the renderer far
    // less than clipping each of the screen's many fills to the ellipse.
    juce::Path ellipse;
    ellipse.addEllipse (geo.S);
    juce::Graphics::ScopedSaveState save (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // The image is mapped through the inverse of grid.toImage(), so its pixels land where the grid
    // placed them; low-quality resampling keeps pixels from being smoothed together.
    g.setFillType (juce::FillType (screen, grid.toImage().inverted()));
    g.fillPath (ellipse);
}

juce::Range<float> glowBandRows (const Geometry& geo)
{
    // Two units past the band's half height on each side, as a margin.
    const auto half = glowBandHalfHeight (geo) + 2.0f;
    return { geo.cy - half, geo.cy + half };
}

juce::Range<float> waveRows (const Geometry& geo, const FrameValues& v)
{
    // The wave's height and drift, then the longest streak or half the widest stroke, whichever is more.
    const auto L = v.level;
    const auto amp = WaveformDisplay::waveAmplitude (geo.S.getHeight(), L);
    const auto drift = std::abs (WaveformDisplay::waveDrift (amp, L, v.slowPhase));
    // Only the stroke's width is read, so the accent serves here in place of the drawing colour.
    const auto halfWidestStroke = 0.5f * glowStrokes (v.accent, L).front().width;
    // At L = 0.5 the longest streak is 32 × 1.2 = 38.4, which beats half the widest stroke, (44 +
    // 9) / 2 = 26.5, so the reach is amp + drift + 38.4 + 2.
    const auto reach = amp + drift + juce::jmax (streakLength (1.0f, L), halfWidestStroke) + 2.0f;
    return { geo.cy - reach, geo.cy + reach };
}
} // namespace WaveformLayers
