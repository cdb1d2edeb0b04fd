#pragma once

#include <juce_graphics/juce_graphics.h>
#include <functional>

// Whole rows of pixels moved between two ARGB images of one size, for images kept between frames.
// Each checks the images first: when they differ in size or format nothing is touched and the
// answer is false, so a caller draws another way instead of writing past an image.

// Runs `row` over some rows of two such images, with the row's index, the target's pixels and the
// source's. Rows past either end are left out; nothing is touched when the shapes differ.
using RowFunction = std::function<void (int y, juce::PixelARGB* target, const juce::PixelARGB* source, int pixels)>;
bool forEachRow (juce::Image& target, const juce::Image& source, juce::Range<int> rows, const RowFunction& row);

// Copies rows of `source` over the same rows of `target`.
bool copyRows (const juce::Image& source, juce::Image& target, juce::Range<int> rows);

// Blends rows of `layer` over the same rows of `target`, channel by channel as the renderer blends
// an image drawn in place.
bool blendRows (juce::Image& target, const juce::Image& layer, juce::Range<int> rows);
