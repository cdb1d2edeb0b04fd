/*
 * Tests WaveformDisplay's static helpers and a few of its members. These cover the hash and the
 * grain and streak noise, the timer tick that advances two phases, the wave shape, cycles,
 * amplitude and drift, phase wrapping, and painting into a software image. Tests set members such
 * as phase, slowPhase, smoothedLevel and smoothedHarmonics directly, and stop the component's
 * timer first so the values stay as set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "display/WaveformDisplay.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Sizes the component and paints it into an image of at least 1×1, so a zero size still has a
// target. The image starts transparent, so pixels left unpainted read alpha 0.
juce::Image paintDisplay (WaveformDisplay& d, int w, int h)
{
    d.setSize (w, h);
    juce::Image img (juce::Image::ARGB, juce::jmax (w, 1), juce::jmax (h, 1), true, juce::SoftwareImageType());
    juce::Graphics g (img);
    d.paint (g);
    return img;
}
} // namespace

TEST (WaveformDisplay, StartsAtRestWithItsOwnThirtyHertzTimer)
{
    WaveformDisplay d;
    EXPECT_EQ (d.accent.getARGB(), 0xFFC27016u);
    EXPECT_EQ (d.phase, 0.0f);
    EXPECT_EQ (d.slowPhase, 0.0f);
    EXPECT_EQ (d.smoothedLevel, 0.0f);
    EXPECT_TRUE (d.isTimerRunning());
    // Integer division: 33 ms.
    EXPECT_EQ (d.getTimerInterval(), 1000 / 30);
}

// Pins the exact outputs, including the largest input.
TEST (WaveformDisplay, HashMatchesReferenceValues)
{
    struct Case { std::uint32_t in, out; };
    const Case cases[] {
        { 0u, 0xC0A9496Au },
        { 1u, 0x27922C9Du },
        { 61u, 0x00000000u }, // 61 xor 61 is zero, and zero stays zero
        { 1031u, 0x6F3B6AD5u },
        { 123456789u, 0xB14E17D1u },
        { 0xFFFFFFFFu, 0x70F499D3u }, // wraps without overflow faults
    };
    for (const auto& c : cases)
        EXPECT_EQ (WaveformDisplay::hash (c.in), c.out) << c.in;
}

// The fixed pixels give +1 for light, -1 for dark and 0 for none.
TEST (WaveformDisplay, GrainSpecksAtFixedPixels)
{
    struct Case { int px, py, speck; };
    const Case cases[] {
        { 8, 0, 1 }, { 12, 2, 1 }, { 16, 4, 1 },
        { 18, 0, -1 }, { 26, 2, -1 }, { 38, 2, -1 },
        { 0, 0, 0 }, { 2, 2, 0 }, { 4, 4, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WaveformDisplay::grainAt (c.px, c.py), c.speck) << c.px << "," << c.py;

    // About one visited pixel in sixteen gets each kind of speck.
    int light = 0, dark = 0, total = 0;
    // Visits only even coordinates: a 256 × 256 grid, so about 4096 of each speck kind are
    // expected.
    for (int py = 0; py < 512; py += 2)
        for (int px = 0; px < 512; px += 2, ++total)
        {
            const auto s = WaveformDisplay::grainAt (px, py);
            light += s > 0 ? 1 : 0;
            dark += s < 0 ? 1 : 0;
        }
    EXPECT_NEAR ((double) light / total, 1.0 / 16.0, 0.01);
    EXPECT_NEAR ((double) dark / total, 1.0 / 16.0, 0.01);
}

TEST (WaveformDisplay, StreakNoiseUsesTheLow16Bits)
{
    EXPECT_NEAR (WaveformDisplay::streakNoise (0u), 0.28677806f, 1e-6f);
    EXPECT_NEAR (WaveformDisplay::streakNoise (23u), 0.85180438f, 1e-6f);
    EXPECT_NEAR (WaveformDisplay::streakNoise (100u), 0.11050584f, 1e-6f);
    // Input 61 gives zero here, as in the hash.
    EXPECT_EQ (WaveformDisplay::streakNoise (61u), 0.0f);
}

TEST (WaveformDisplay, TickAdvancesAndWrapsOnlyAtTheOuterEnds)
{
    WaveformDisplay d;
    d.stopTimer();

    struct Case { float level, phase, slowPhase, phaseAfter, slowAfter; };
    const Case cases[] {
        { 0.0f, 0.0f, 0.0f, -0.027f, 0.008f },
        { 1.0f, 0.0f, 0.0f, -0.125f, 0.008f },
        { 0.0f, -628.3f, 628.315f, -628.327f + 628.31854f, 628.323f - 628.31854f },
        { 0.0f, 700.0f, -700.0f, 699.973f, -699.992f }, // no wrap at the other ends
    };
    for (const auto& c : cases)
    {
        d.smoothedLevel = c.level;
        d.phase = c.phase;
        d.slowPhase = c.slowPhase;
        // One tick for each case.
        d.timerCallback();
        EXPECT_NEAR (d.phase, c.phaseAfter, 1e-4f) << c.phase;
        EXPECT_NEAR (d.slowPhase, c.slowAfter, 1e-4f) << c.slowPhase;
    }
}

// hm 0 is a sine, 0.5 a triangle and 1 a saw. The saw is 2u − 1 of the cycle fraction, so π/2 (u =
// 0.25) gives -0.5. At full warmth the positive side goes through tanh(3x) and the negative side
// through tanh(2.2x).
TEST (WaveformDisplay, ShapeMorphsSineTriangleSaw)
{
    struct Case { float t, hm, d, v; };
    const Case cases[] {
        { pi / 2, 0.0f, 0.0f, 1.0f },        // sine
        { pi / 6, 0.0f, 0.0f, 0.5f },
        { pi / 4, 0.5f, 0.0f, 0.5f },        // triangle
        { pi / 2, 0.5f, 0.0f, 1.0f },
        { -pi / 2, 0.5f, 0.0f, -1.0f },      // negative angles wrap into 0..1
        { pi / 2, 1.0f, 0.0f, -0.5f },       // saw
        { 3 * pi / 2, 1.0f, 0.0f, 0.5f },
        { pi / 2, 0.0f, 0.01f, 1.0f },       // warmth at 0.01 leaves it unshaped
        { pi / 2, 0.0f, 1.0f, std::tanh (3.0f) },    // full warmth: tanh on the positive side
        { -pi / 2, 0.0f, 1.0f, std::tanh (-2.2f) },  // and a gentler drive on the negative side
    };
    for (const auto& c : cases)
        EXPECT_NEAR (WaveformDisplay::waveShape (c.t, c.hm, c.d), c.v, 1e-5f) << c.t << " " << c.hm << " " << c.d;

    // Just below a triangle the shape is already almost one: no jump at 0.5.
    for (float t = 0.1f; t < 6.2f; t += 0.37f)
        EXPECT_NEAR (WaveformDisplay::waveShape (t, 0.4999f, 0.0f), WaveformDisplay::waveShape (t, 0.5f, 0.0f), 1e-3f);
}

TEST (WaveformDisplay, CyclesAmplitudeAndDrift)
{
    // At rest the cycle count wobbles ±0.18 around 1 with the slow phase.
    EXPECT_NEAR (WaveformDisplay::waveCycles (0.0f, 0.0f, pi / 2), 1.18f, 1e-5f);
    EXPECT_NEAR (WaveformDisplay::waveCycles (0.0f, 0.0f, -pi / 2), 0.82f, 1e-5f);
    EXPECT_NEAR (WaveformDisplay::waveCycles (1.0f, 1.0f, 1.3f), 6.2f, 1e-5f); // loud: no wobble

    // Amplitude grows from 6 % of the height at rest to 34 % at full level.
    EXPECT_NEAR (WaveformDisplay::waveAmplitude (100.0f, 0.0f), 6.0f, 1e-5f);
    EXPECT_NEAR (WaveformDisplay::waveAmplitude (100.0f, 1.0f), 34.0f, 1e-5f);

    // π/2 / 0.63 puts the drift sine at its peak: 12 % of 10 is 1.2.
    EXPECT_NEAR (WaveformDisplay::waveDrift (10.0f, 0.0f, pi / 2 / 0.63f), 1.2f, 1e-5f); // at most 12 %
    EXPECT_NEAR (WaveformDisplay::waveDrift (10.0f, 1.0f, pi / 2 / 0.63f), 0.0f, 1e-6f);
}

// Shifting slowPhase by phaseWrap must leave drift and cycles unchanged. The sine check holds when
// 0.7 · phaseWrap is whole turns, as 0.7 · 200π = 70 · 2π is.
TEST (WaveformDisplay, PhaseWrapDoesNotMoveThePicture)
{
    const auto slow = WaveformDisplay::phaseWrap + 0.005f;
    EXPECT_NEAR (WaveformDisplay::waveDrift (10.0f, 0.0f, slow),
                 WaveformDisplay::waveDrift (10.0f, 0.0f, slow - WaveformDisplay::phaseWrap), 1e-3f);
    EXPECT_NEAR (WaveformDisplay::waveCycles (0.0f, 0.0f, slow),
                 WaveformDisplay::waveCycles (0.0f, 0.0f, slow - WaveformDisplay::phaseWrap), 1e-4f);
    const auto ph = -WaveformDisplay::phaseWrap - 0.01f;
    EXPECT_NEAR (std::sin (0.7f * ph), std::sin (0.7f * (ph + WaveformDisplay::phaseWrap)), 1e-3f);
}

// A non-square size: the corners stay transparent and the centre is fully opaque.
TEST (WaveformDisplay, PaintsARoundScreenInsideItsBounds)
{
    WaveformDisplay d;
    d.stopTimer();
    const auto img = paintDisplay (d, 261, 269);

    EXPECT_EQ (img.getPixelAt (0, 0).getAlpha(), 0);     // corners lie outside the bezel
    EXPECT_EQ (img.getPixelAt (260, 268).getAlpha(), 0);
    EXPECT_EQ (img.getPixelAt (130, 134).getAlpha(), 255); // the screen is opaque
}

TEST (WaveformDisplay, TinySizesPaintWithoutFaults)
{
    WaveformDisplay d;
    d.stopTimer();
    d.smoothedLevel = 1.0f;
    d.smoothedHarmonics = 1.0f;
    // The test passes if painting completes at every size.
    for (int size : { 0, 1, 10, 21, 22, 23, 30 }) // 22 wide gives a screen whose wave span is exactly 0
        paintDisplay (d, size, size);
    SUCCEED();
}
