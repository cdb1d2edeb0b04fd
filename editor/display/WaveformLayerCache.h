#pragma once

#include <juce_graphics/juce_graphics.h>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "PixelGrid.h"
#include "WaveformLayers.h"

// The round display's painter for its 30 Hz frames. What depends only on the display's size, place,
// pixel grid and backdrop artwork with the area it is stretched over (the backdrop with the bezel,
// the screen's background and grain, the scan lines, vignette, glass, rim light and edges) is drawn
// once into images on the device's pixel grid; the glow band once per colour and level; the frame
// without the wave is kept whole. Each frame then composes only the rows the wave reaches, the rest
// staying as the kept frame holds them, and lays the frame in without resampling. Every image is
// checked against the others before pixels are copied between them, and images past a bound of
// bytes are not made at all.
class WaveformLayerCache
{
public:
    // Paints the frame of these values over the backdrop, for a display of `bounds` (in its parent).
    // Gives the area (in the display's coordinates) where it differs from the frame painted before,
    // or nothing when images cannot serve: then nothing was drawn and the caller draws directly.
    std::optional<juce::Rectangle<int>> paint (juce::Graphics& g, const WaveformLayers::FrameValues& values,
                                               const WaveformLayers::Backdrop& backdrop,
                                               juce::Rectangle<int> bounds, const PixelGrid& grid);

    // Where the frame of these values will differ from the last one painted: the rows the wave
    // left and reaches, or the whole display.
    juce::Rectangle<int> changedArea (const WaveformLayers::FrameValues& values, const WaveformLayers::Backdrop& backdrop,
                                      juce::Rectangle<int> bounds) const;

    // Frees every image; the next paint makes them again.
    void release();

    // Bytes of the images kept.
    size_t imageBytes() const;

private:
    struct Look
    {
        juce::Colour colour;
        float level;

        bool operator== (const Look& other) const noexcept;
        bool operator!= (const Look& other) const noexcept { return ! operator== (other); }
    };

    std::array<const juce::Image*, 9> images() const;
    static Look lookOf (const WaveformLayers::FrameValues& values);
    bool build (const WaveformLayers::Backdrop& backdrop, juce::Rectangle<int> bounds, const PixelGrid& grid);
    bool madeFor (const WaveformLayers::Backdrop& backdrop, juce::Rectangle<int> bounds) const;
    bool updateBacking (const WaveformLayers::Geometry& geo, juce::Range<int> band, const Look& look);
    bool compose (juce::Image& target, juce::Range<int> rows, const WaveformLayers::Geometry& geo,
                  const WaveformLayers::FrameValues* withWave);
    juce::Rectangle<int> componentArea (juce::Range<int> rows) const;

    // What the images were made for.
    juce::Rectangle<int> bounds; // the display's bounds in its parent
    PixelGrid grid;
    WaveformLayers::Artwork backdropArtwork; // what the backdrop was painted from, and where

    juce::Image under;           // the backdrop with the bezel
    juce::Image base;            // the screen's background and grain
    juce::Image backing;         // base, glow band and scan lines, for backingLook
    juce::Image vignette, glass; // laid over the screen
    juce::Image edges;           // laid over everything
    juce::Image screen;          // where a frame's screen is composed
    juce::Image still;           // a whole frame without the wave, for stillLook
    juce::Image frame;           // the frame last painted

    // The screen ellipse's coverage of each pixel as the renderer fills it: 0 outside, 255 where
    // the screen is laid in whole, 1 to 254 where it is blended in at that level.
    std::vector<std::uint8_t> screenCoverage;
    std::vector<juce::Range<int>> screenSpans; // per row, the pixels with any coverage
    bool layScreenIn (juce::Image& target, juce::Range<int> rows) const;

    std::optional<Look> backingLook, stillLook, frameLook;
    juce::Range<int> frameWaveRows; // rows (image pixels) where frame differs from still
};
