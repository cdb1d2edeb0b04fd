/*
 * Moves or blends whole pixel rows between two images of identical shape. forEachRow checks both
 * images, clips the row range to the target, locks both bitmaps over those rows and hands each
 * pair of row pointers to a callback. copyRows and blendRows are thin callbacks over it. A false
 * result means nothing was written.
 */
#include "ImageRows.h"

#include <cstring>

namespace
{
// Both images must be valid ARGB images with equal bounds; anything else makes every entry point
// return false untouched.
bool haveOneShape (const juce::Image& a, const juce::Image& b)
{
    return a.isValid() && b.isValid() && a.getBounds() == b.getBounds() && a.getFormat() == juce::Image::ARGB
           && b.getFormat() == juce::Image::ARGB;
}
} // namespace

bool forEachRow (juce::Image& target, const juce::Image& source, juce::Range<int> rows, const RowFunction& row)
{
    if (! haveOneShape (target, source))
        return false;

    // Out-of-range rows are dropped: rows {-3, 5} on a 4-row image become {0, 4}; an empty overlap
    // counts as success with nothing done.
    rows = rows.getIntersectionWith ({ 0, target.getHeight() });
    if (rows.isEmpty())
        return true;

    const juce::Image::BitmapData from (source, 0, rows.getStart(), source.getWidth(), rows.getLength());
    juce::Image::BitmapData to (target, 0, rows.getStart(), target.getWidth(), rows.getLength(),
                                juce::Image::BitmapData::readWrite);
    // Four-byte pixels are required before treating line pointers as PixelARGB rows.
    if (from.pixelStride != 4 || to.pixelStride != 4 || from.width != to.width)
        return false;

    for (int y = 0; y < rows.getLength(); ++y)
        row (rows.getStart() + y, reinterpret_cast<juce::PixelARGB*> (to.getLinePointer (y)),
             reinterpret_cast<const juce::PixelARGB*> (from.getLinePointer (y)), to.width);
    return true;
}

bool copyRows (const juce::Image& source, juce::Image& target, juce::Range<int> rows)
{
    return forEachRow (target, source, rows, [] (int, juce::PixelARGB* dest, const juce::PixelARGB* src, int pixels)
    {
        std::memcpy (dest, src, (size_t) pixels * sizeof (juce::PixelARGB));
    });
}

bool blendRows (juce::Image& target, const juce::Image& layer, juce::Range<int> rows)
{
    // out = min (255, src + dest * (256 - srcAlpha) / 256), truncated; written per byte so that
    // the compiler can vectorise it.
    static_assert (juce::PixelARGB::indexA == 3, "alpha is the fourth byte of a pixel");
    return forEachRow (target, layer, rows, [] (int, juce::PixelARGB* destPixels, const juce::PixelARGB* srcPixels, int pixels)
    {
        auto* __restrict dest = reinterpret_cast<std::uint8_t*> (destPixels);
        const auto* __restrict src = reinterpret_cast<const std::uint8_t*> (srcPixels);
        for (int i = 0; i < pixels; ++i)
        {
            // Source pixels are premultiplied: alpha 255 gives keep 1, so the destination almost
            // vanishes; alpha 0 gives 256, keeping it whole.
            const unsigned keep = 256u - src[4 * i + 3];
            for (int c = 0; c < 4; ++c)
            {
                // Source 100 with alpha 128 over destination 200: keep 128, 200*128>>8 = 100,
                // result 200; sums past 255 clamp.
                const unsigned v = src[4 * i + c] + ((dest[4 * i + c] * keep) >> 8);
                dest[4 * i + c] = (std::uint8_t) (v > 255u ? 255u : v);
            }
        }
    });
}
