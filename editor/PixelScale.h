#pragma once

#include <juce_graphics/juce_graphics.h>
#include <cmath>

// Physical pixels per component pixel of what `g` paints into (2 on a high-density screen).
inline float physicalPixelScale (juce::Graphics& g)
{
    return juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
}

// Whether an image made at `scale` lands on whole device pixels wherever a component sits. At a
// fractional scale (1.25, 1.5) a component's edge can fall between pixels, and an image laid in
// there is resampled and blurs, so such frames are drawn directly instead.
inline bool landsOnWholePixels (float scale)
{
    return std::abs (scale - std::round (scale)) < 1.0e-3f;
}

// The pixel size of an image covering `area` at `scale`.
inline juce::Rectangle<int> layerPixelBounds (juce::Rectangle<int> area, float scale)
{
    return { juce::roundToInt ((float) area.getWidth() * scale), juce::roundToInt ((float) area.getHeight() * scale) };
}

// Lays an image made at `scale` for `area` (in g's coordinates) back in at its place, at full opacity.
inline void layIn (juce::Graphics& g, const juce::Image& layer, juce::Rectangle<int> area, float scale)
{
    if (! layer.isValid())
        return;
    g.setOpacity (1.0f);
    g.drawImageTransformed (layer, juce::AffineTransform::scale (1.0f / scale)
                                       .translated ((float) area.getX(), (float) area.getY()));
}
