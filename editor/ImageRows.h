#pragma once

#include <juce_graphics/juce_graphics.h>

// Whole rows of pixels moved between two ARGB images of one size, for images kept between frames.
// Both check the images first: when they differ in size or format nothing is touched and the
// answer is false, so a caller draws another way instead of writing past an image.

// Whether two images are valid ARGB images of one size, between which rows can move.
bool haveOneShape (const juce::Image& a, const juce::Image& b);

// Copies rows of `source` over the same rows of `target`.
bool copyRows (const juce::Image& source, juce::Image& target, juce::Range<int> rows);

// Blends rows of `layer` over the same rows of `target`, channel by channel as the renderer blends
// an image drawn in place.
bool blendRows (juce::Image& target, const juce::Image& layer, juce::Range<int> rows);
