#include "WaveformDisplay.h"

#include <cmath>

namespace
{
constexpr float twoPi = 6.2831855f;
const juce::Colour warmTint { 0xFFFFD080 };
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

void WaveformDisplay::paint (juce::Graphics& g)
{
    const auto L = smoothedLevel;
    const auto V = smoothedVelocity;
    const auto Hm = smoothedHarmonics;
    const auto D = smoothedWarmth;

    const auto B = getLocalBounds().toFloat();
    const auto cx = B.getCentreX();
    const auto cy = B.getCentreY();
    const auto R = B.reduced (3.5f);
    const auto S = screenBounds (B);
    const auto Sx = S.getX(), Sy = S.getY(), Sw = S.getWidth(), Sh = S.getHeight();

    // 1-3: bezel, its highlight and the inner ring.
    auto bezel = vertical (juce::Colour (0xFF3A2E24), cx, B.getY(), juce::Colour (0xFF14100C), B.getBottom());
    bezel.addColour (0.55, juce::Colour (0xFF1F1812));
    fillEllipseWith (g, bezel, B);
    fillEllipseWith (g, vertical (juce::Colour (0x70F0C898), cx, B.getY(), juce::Colours::transparentBlack,
                                  B.getY() + 0.35f * B.getHeight()),
                     B.reduced (1.0f));
    fillEllipseWith (g, vertical (juce::Colour (0xFF0A0806), cx, R.getY(), juce::Colour (0xFF241C14), R.getBottom()), R);

    // 4-12: the screen. Everything up to the rim light stays inside the screen ellipse; it is
    // composed on a layer of its own and laid in through the ellipse once, because clipping
    // each of its many fills to the ellipse costs the renderer several times more.
    juce::Path screen;
    screen.addEllipse (S);
    const auto layerArea = S.getSmallestIntegerContainer();
    if (! layerArea.isEmpty())
    {
        // The layer has the screen's physical resolution, so it stays as sharp as direct drawing
        // on high-density displays.
        const float pixelScale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
        const int layerW = juce::roundToInt ((float) layerArea.getWidth() * pixelScale);
        const int layerH = juce::roundToInt ((float) layerArea.getHeight() * pixelScale);
        if (screenLayer.getWidth() != layerW || screenLayer.getHeight() != layerH)
            screenLayer = juce::Image (juce::Image::ARGB, layerW, layerH, false);

        {
            juce::Graphics sg (screenLayer);
            sg.addTransform (juce::AffineTransform::scale (pixelScale));
            sg.setOrigin (-layerArea.getPosition());

            sg.setGradientFill (juce::ColourGradient (juce::Colour (0xFF141008), cx, cy - 0.18f * Sh,
                                                      juce::Colour (0xFF080604), cx, Sy + Sh, true));
            sg.fillAll();
            sg.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, cx, cy,
                                                      juce::Colour (0x90000000), cx, Sy, true));
            sg.fillAll();

            // 5: grain, a pure function of the pixel position so it stays put from frame to frame.
            {
                int current = 0;
                const int rowEnd = (int) (Sy + Sh), colEnd = (int) (Sx + Sw);
                for (int py = (int) Sy; py < rowEnd; py += 2)
                {
                    for (int px = (int) Sx; px < colEnd; px += 2)
                    {
                        const auto speck = grainAt (px, py);
                        if (speck == 0)
                            continue;
                        if (speck != current)
                        {
                            sg.setColour (speck > 0 ? grainLight : grainDark);
                            current = speck;
                        }
                        sg.fillRect (px, py, 1, 1);
                    }
                }
            }

            // 6: drawing colour and the glow band around the centre line.
            const auto c = accent.interpolatedWith (warmTint, V * 0.3f);
            {
                const auto half = Sh * 0.55f * 0.5f;
                const auto bandColour = c.withAlpha (0.18f + 0.2f * L);
                sg.setGradientFill (vertical (bandColour, cx, cy, juce::Colours::transparentBlack, cy - half));
                sg.fillRect (juce::Rectangle<float> (Sx, cy - half, Sw, half));
                sg.setGradientFill (vertical (bandColour, cx, cy, juce::Colours::transparentBlack, cy + half));
                sg.fillRect (juce::Rectangle<float> (Sx, cy, Sw, half));
            }

            // 7: scan lines.
            sg.setColour (juce::Colour (0x14000000));
            for (float row = Sy; row < Sy + Sh; row += 2.0f)
                sg.fillRect (juce::Rectangle<float> (Sx, row, Sw, 1.0f));

            // 8-9: the wave path, and per point a pair of streaks whose look is fixed per column.
            juce::Path wave;
            {
                const auto amp = waveAmplitude (Sh, L);
                const auto x0 = Sx + 4.0f;
                const auto x1 = Sx + Sw - 4.0f;
                const auto span = x1 - x0;
                const auto cycles = waveCycles (Hm, L, slowPhase);
                const auto yOff = waveDrift (amp, L, slowPhase);

                const auto shimmer = 2.0f * std::sin (0.7f * phase);
                const auto gain = 0.5f + 1.4f * L;
                const auto q = 0.4f + 0.9f * L;

                // A screen with no width between its margins has no wave (and nothing to divide by).
                bool started = false;
                for (float x = x0; span > 0.0f && x <= x1; x += 1.0f)
                {
                    const auto t = (x - x0) / span * twoPi * cycles + phase;
                    const auto y = cy + waveShape (t, Hm, D) * amp + yOff;

                    if (started)
                        wave.lineTo (x, y);
                    else
                        wave.startNewSubPath (x, y);
                    started = true;

                    const auto k = (std::uint32_t) (x * 7.0f);
                    const auto hk = streakNoise (k);
                    const auto jx = x + shimmer * (hk - 0.5f) * 0.3f;

                    const auto upLen = (hk * 28.0f + 4.0f) * gain;
                    sg.setColour (c.withAlpha ((streakNoise (k + 23u) * 0.18f + 0.05f) * q));
                    sg.fillRect (juce::Rectangle<float> (jx, y - upLen, 1.0f, upLen));

                    const auto downLen = (streakNoise (k + 11u) * 28.0f + 4.0f) * gain;
                    sg.setColour (c.withAlpha ((streakNoise (k + 47u) * 0.18f + 0.05f) * q));
                    sg.fillRect (juce::Rectangle<float> (jx, y, 1.0f, downLen));
                }
            }

            // 10: glow, widest and faintest first.
            struct Stroke { juce::Colour colour; float alpha, width; };
            const Stroke strokes[] {
                { c, 0.018f + 0.055f * L, 44.0f + 18.0f * L },
                { c, 0.035f + 0.085f * L, 28.0f + 12.0f * L },
                { c, 0.08f + 0.18f * L, 14.0f + 8.0f * L },
                { c, 0.2f + 0.32f * L, 5.0f + 3.0f * L },
                { c.brighter (0.25f), 0.45f + 0.4f * L, 2.0f },
                { juce::Colour (0xFFFFF0DC), 0.55f + 0.4f * L, 0.8f },
            };
            for (const auto& s : strokes)
            {
                sg.setColour (s.colour.withAlpha (s.alpha));
                sg.strokePath (wave, juce::PathStrokeType (s.width, juce::PathStrokeType::curved,
                                                           juce::PathStrokeType::rounded));
            }

            // 11: vignette and glass reflection.
            sg.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, cx, cy,
                                                      juce::Colour (0x80000000), cx, Sy + Sh, true));
            sg.fillAll();
            {
                const juce::Rectangle<float> glass (Sx + 0.08f * Sw, Sy + 0.04f * Sh, 0.84f * Sw, 0.44f * Sh);
                fillEllipseWith (sg, vertical (juce::Colours::white.withAlpha (0.055f), glass.getCentreX(),
                                               glass.getY(), juce::Colours::transparentWhite, glass.getBottom()),
                                 glass);
            }

            // 12: rim light along the upper 40 % of the inner rim.
            sg.saveState();
            sg.reduceClipRegion (juce::Rectangle<int> (juce::roundToInt (Sx + 1.5f), juce::roundToInt (Sy + 1.5f),
                                                      juce::roundToInt (juce::jmax (Sw - 3.0f, 0.0f)),
                                                      juce::roundToInt (0.4f * juce::jmax (Sh - 3.0f, 0.0f))));
            sg.setColour (juce::Colours::white.withAlpha (0.1f));
            sg.drawEllipse (S.reduced (1.5f), 1.2f);
            sg.restoreState();
        }

        g.setFillType (juce::FillType (screenLayer, juce::AffineTransform::scale (1.0f / pixelScale)
                                                        .translated ((float) layerArea.getX(), (float) layerArea.getY())));
        g.fillPath (screen);
    }

    // 13: edges, unclipped.
    g.setColour (juce::Colour (0x44FFFFFF));
    g.drawEllipse (B.reduced (0.5f), 1.0f);
    g.setColour (juce::Colour (0x60000000));
    g.drawEllipse (R.reduced (0.5f), 1.0f);
    g.setColour (juce::Colour (0x90000000));
    g.drawEllipse (S.reduced (0.5f), 1.25f);
}
