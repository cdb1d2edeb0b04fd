#include "PixelGrid.h"

#include <cmath>

namespace
{
using SoftwareContext = juce::RenderingHelpers::StackBasedLowLevelGraphicsContext<juce::RenderingHelpers::SoftwareRendererSavedState>;

// The software renderer keeps its transform in a protected stack of saved states. A pointer to
// that member, formed in a class derived from the renderer, reads it from any renderer.
struct SavedStates : SoftwareContext
{
    static constexpr auto member = &SavedStates::stack;
};

// The part of a device position past its whole pixel, exactly as the renderer has it: kept images
// drawn there land where drawing directly puts things, to the renderer's last 1/256 step.
float fractionOf (float position) noexcept
{
    const auto fraction = position - std::floor (position);
    return fraction < 1.0f ? fraction : 0.0f;
}

// Origins closer than this are one place: different sums of the same transforms (a child's origin
// reached through its parent's, say) differ in their last bits, far below the renderer's 1/256 steps.
constexpr float samePlace = 1.0f / 4096.0f;

bool isWhole (float v) noexcept
{
    return std::abs (v - std::round (v)) < 1.0e-3f;
}

// Device pixels are at most this many per component pixel, and at least its inverse: beyond, a
// kept image would be absurdly large or small, and direct drawing serves.
constexpr float largestScale = 16.0f;
} // namespace

PixelGrid PixelGrid::of (juce::Graphics& g)
{
    PixelGrid grid;
    auto& context = g.getInternalContext();
    grid.scale = context.getPhysicalPixelScaleFactor();

    if (auto* software = dynamic_cast<SoftwareContext*> (&context))
    {
        const auto t = (software->*SavedStates::member)->transform.getTransform();

        // Only a plain scale with a shift puts component pixels on a grid of device pixels.
        if (juce::exactlyEqual (t.mat01, 0.0f) && juce::exactlyEqual (t.mat10, 0.0f) && t.mat00 > 0.0f
            && std::abs (t.mat00 - t.mat11) <= 1.0e-5f * t.mat00)
        {
            grid.scale = t.mat00;
            grid.offset = { fractionOf (t.mat02), fractionOf (t.mat12) };
            grid.exact = true;
        }
        else
        {
            grid.skewed = true;
        }
    }

    return grid;
}

bool PixelGrid::keepsImagesSharp() const noexcept
{
    if (skewed || ! (scale >= 1.0f / largestScale && scale <= largestScale))
        return false;

    return exact || isWhole (scale);
}

juce::Rectangle<int> PixelGrid::imageBounds (juce::Point<int> size) const noexcept
{
    return { (int) std::ceil (offset.x + (float) size.x * scale), (int) std::ceil (offset.y + (float) size.y * scale) };
}

juce::AffineTransform PixelGrid::toImage() const noexcept
{
    return juce::AffineTransform::scale (scale).translated (offset);
}

juce::Range<int> PixelGrid::imageRows (juce::Range<float> rows, juce::Range<int> limit) const noexcept
{
    const auto first = (int) std::floor (rows.getStart() * scale + offset.y);
    const auto end = (int) std::ceil (rows.getEnd() * scale + offset.y);
    return juce::Range<int> (first, juce::jmax (first, end)).getIntersectionWith (limit);
}

juce::Range<int> PixelGrid::componentRows (juce::Range<int> rows) const noexcept
{
    if (rows.isEmpty())
        return {};

    const auto first = (int) std::floor (((float) rows.getStart() - offset.y) / scale);
    const auto end = (int) std::ceil (((float) rows.getEnd() - offset.y) / scale);
    return { first, juce::jmax (first, end) };
}

bool PixelGrid::operator== (const PixelGrid& other) const noexcept
{
    return juce::exactlyEqual (scale, other.scale) && std::abs (offset.x - other.offset.x) < samePlace
           && std::abs (offset.y - other.offset.y) < samePlace && exact == other.exact && skewed == other.skewed;
}

void drawOnImage (juce::Graphics& g, const PixelGrid& grid)
{
    g.addTransform (grid.toImage());
}

void layIn (juce::Graphics& g, const juce::Image& image, const PixelGrid& grid)
{
    if (! image.isValid())
        return;

    juce::Graphics::ScopedSaveState save (g);
    g.setOpacity (1.0f);
    // The image's pixels already are device pixels; low quality makes the renderer take the
    // shift to the nearest whole pixel instead of resampling for a rounding error.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (image, grid.toImage().inverted());
}
