#include "WaveformDisplay.h"
#include "PixelGrid.h"
#include "WaveformLayerCache.h"
#include "WaveformLayers.h"

#include <cmath>

namespace
{
constexpr float twoPi = 6.2831855f;
} // namespace

WaveformDisplay::WaveformDisplay()
    : layers (std::make_unique<WaveformLayerCache>())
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

    // The frame is drawn from these values even if the editor's timer moves them before it is
    // painted: the area asked for is where they differ, and the rest of the window keeps the last.
    asked = currentValues();

    // Only what moved since the last frame needs painting again; the kept layers know where that is.
    repaint (layers->changedArea (*asked, backdrop, getBoundsInParent()));
}

const WaveformLayers::FrameValues& WaveformDisplay::askedValues()
{
    if (! asked.has_value())
        asked = currentValues();
    return *asked;
}

WaveformLayers::FrameValues WaveformDisplay::currentValues() const
{
    return { accent, phase, slowPhase, smoothedVelocity, smoothedLevel, smoothedHarmonics, smoothedWarmth };
}

void WaveformDisplay::setBackdrop (std::function<void (juce::Graphics&)> paintBackdrop,
                                   std::function<WaveformLayers::Artwork()> artwork)
{
    backdrop = { std::move (paintBackdrop), std::move (artwork) };
    setOpaque (backdrop.paint != nullptr);
    layers->release();
    repaint();
}

size_t WaveformDisplay::keptImageBytes() const
{
    return layers->imageBytes();
}

//==============================================================================
void WaveformDisplay::paint (juce::Graphics& g)
{
    const auto grid = PixelGrid::of (g);
    const auto& values = askedValues();

    // Frames are kept whole, the backdrop included, so only an opaque display lays them in.
    if (backdrop.paint != nullptr && grid.keepsImagesSharp())
    {
        const auto painted = layers->paint (g, values, backdrop, getBoundsInParent(), grid);

        if (painted.has_value())
        {
            // The frame changed beyond what was asked to be painted (the kept images were made
            // again): paint the rest too.
            if (! g.getClipBounds().contains (*painted))
                repaint (*painted);
            return;
        }
    }

    // Kept images would land between device pixels here, or could not be made: free them and draw.
    layers->release();
    drawDirect (g, values, grid);
}

void WaveformDisplay::paintDirect (juce::Graphics& g)
{
    drawDirect (g, askedValues(), PixelGrid::of (g));
}

void WaveformDisplay::drawDirect (juce::Graphics& g, const WaveformLayers::FrameValues& values, const PixelGrid& grid) const
{
    using namespace WaveformLayers;
    const Geometry geo (getLocalBounds().toFloat());

    drawBackdrop (g, backdrop);
    drawBezel (g, geo);

    // 4-12: the screen, composed on a layer of its own on the device's pixel grid and laid in
    // through the screen ellipse.
    const auto size = grid.imageBounds ({ getWidth(), getHeight() });
    if (! size.isEmpty())
    {
        juce::Image screen (juce::Image::ARGB, size.getWidth(), size.getHeight(), true, juce::SoftwareImageType());
        {
            juce::Graphics sg (screen);
            drawOnImage (sg, grid);
            drawScreenBackground (sg, geo);
            drawGlowBand (sg, geo, drawingColour (values), values.level);
            drawScanLines (sg, geo);
            drawWave (sg, geo, values);
            drawVignette (sg, geo);
            drawGlassAndRim (sg, geo);
        }
        fillScreen (g, geo, screen, grid);
    }

    drawEdges (g, geo);
}
