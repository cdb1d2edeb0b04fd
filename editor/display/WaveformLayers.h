#pragma once

#include <juce_graphics/juce_graphics.h>
#include <functional>

struct PixelGrid;

// The round display's drawing, one routine per layer in paint order. Each draws the same whether
// a frame is drawn afresh or a kept image is filled once and laid in at later frames.
namespace WaveformLayers
{
// The display's bounds (B), inner ring (R), screen ellipse (S) and centre.
struct Geometry
{
    explicit Geometry (juce::Rectangle<float> bounds);

    juce::Rectangle<float> B, R, S;
    float cx, cy;
};

// What one frame is drawn from: the display's accent, phases and four eased values.
struct FrameValues
{
    juce::Colour accent;
    float phase = 0.0f, slowPhase = 0.0f;
    float velocity = 0.0f, level = 0.0f, harmonics = 0.0f, warmth = 0.0f;
};

// The image a backdrop is painted from and the area (in the display's coordinates) it is stretched
// over: the same bounds under a window one pixel wider show the image stretched anew.
struct Artwork
{
    juce::Image image;
    juce::Rectangle<int> area;

    bool operator== (const Artwork& other) const noexcept { return image == other.image && area == other.area; }
    bool operator!= (const Artwork& other) const noexcept { return ! operator== (other); }
};

// What lies under the display, painted in the display's coordinates, and the artwork it is painted
// from (none when it paints no image): what is kept of the backdrop follows that artwork.
struct Backdrop
{
    std::function<void (juce::Graphics&)> paint;
    std::function<Artwork()> artwork;

    Artwork artworkNow() const { return artwork != nullptr ? artwork() : Artwork(); }
};

// Paints the backdrop, if there is one, leaving g's state as it was.
void drawBackdrop (juce::Graphics& g, const Backdrop& backdrop);

// The colour the wave, its glow, the band and the streaks are drawn in.
juce::Colour drawingColour (const FrameValues& v);

// 1-3: bezel, its highlight and the inner ring.
void drawBezel (juce::Graphics& g, const Geometry& geo);

// 4-5: the screen's two background gradients over the whole layer, and its grain.
void drawScreenBackground (juce::Graphics& g, const Geometry& geo);

// 6: the glow band around the centre line.
void drawGlowBand (juce::Graphics& g, const Geometry& geo, juce::Colour c, float level);

// 7: scan lines.
void drawScanLines (juce::Graphics& g, const Geometry& geo);

// 8-10: the wave, a pair of streaks per wave point, and the six glow strokes of the wave.
void drawWave (juce::Graphics& g, const Geometry& geo, const FrameValues& v);

// 11: vignette over the whole layer.
void drawVignette (juce::Graphics& g, const Geometry& geo);

// 11-12: the glass reflection and the rim light along the upper 40 % of the inner rim.
void drawGlassAndRim (juce::Graphics& g, const Geometry& geo);

// 13: the edges of the bezel, the inner ring and the screen.
void drawEdges (juce::Graphics& g, const Geometry& geo);

// Fills the screen ellipse with a layer on which the screen was composed (made for `grid`).
void fillScreen (juce::Graphics& g, const Geometry& geo, const juce::Image& screen, const PixelGrid& grid);

// Rows (in display coordinates) that the glow band covers, and that the wave with its streaks
// and glow can touch in a frame of these values; both with a margin for antialiasing.
juce::Range<float> glowBandRows (const Geometry& geo);
juce::Range<float> waveRows (const Geometry& geo, const FrameValues& v);
} // namespace WaveformLayers
