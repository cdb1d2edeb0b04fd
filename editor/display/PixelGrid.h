#pragma once

#include <juce_graphics/juce_graphics.h>

// Where a component's pixels land on the device a Graphics paints to: how many device pixels a
// component pixel spans, and where inside its device pixel the component's origin falls. Images
// kept between frames are made on this grid, so laying them back in moves whole device pixels
// and resamples nothing, at any scale (1.25, 1.5, 0.75 as well as 1 and 2).
struct PixelGrid
{
    float scale = 1.0f;        // device pixels per component pixel
    juce::Point<float> offset; // the origin's place inside its device pixel, 0 up to 1 each way
    bool exact = false;        // read from the renderer; otherwise a whole-pixel origin is assumed
    bool skewed = false;       // rotated or stretched: no image lines up with device pixels

    // The grid of what `g` paints into. JUCE's software renderer (Linux windows, and images drawn
    // in software) tells its transform; any other context (macOS windows, and Windows windows,
    // which JUCE 8 draws through Direct2D by default) gives its scale with a whole-pixel origin,
    // so there images are kept only at whole scales.
    static PixelGrid of (juce::Graphics& g);

    // Whether images made on this grid land on whole device pixels: always on a grid read from the
    // renderer, and at whole scales on one that is assumed.
    bool keepsImagesSharp() const noexcept;

    // Device pixels (as an image's bounds) that a component of `size` covers on this grid.
    juce::Rectangle<int> imageBounds (juce::Point<int> size) const noexcept;

    // From component coordinates to the pixels of such an image.
    juce::AffineTransform toImage() const noexcept;

    // Device rows (of such an image) that some component rows touch, within `limit`.
    juce::Range<int> imageRows (juce::Range<float> rows, juce::Range<int> limit) const noexcept;

    // Component rows that cover the image rows given, rounded outwards.
    juce::Range<int> componentRows (juce::Range<int> imageRows) const noexcept;

    bool operator== (const PixelGrid& other) const noexcept;
    bool operator!= (const PixelGrid& other) const noexcept { return ! operator== (other); }
};

// Makes g draw in component coordinates onto an image made for `grid`.
void drawOnImage (juce::Graphics& g, const PixelGrid& grid);

// Lays an image made for `grid` back in at the component's place, pixel for pixel, at full opacity.
void layIn (juce::Graphics& g, const juce::Image& image, const PixelGrid& grid);
