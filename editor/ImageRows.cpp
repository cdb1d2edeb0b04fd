/*
 * Copies or blends ranges of whole rows between two ARGB images of one size. Both operations go
 * through one helper. The helper checks the images' shape, clips the requested rows to the image
 * height, locks only those rows and hands each line pair to a row function. If the images differ
 * in size or format, or the locked data is not four bytes per pixel, nothing is written and the
 * answer is false. A range that clips to nothing returns true without touching pixels.
 */
#include "ImageRows.h"

#include <cstring>

bool haveOneShape (const juce::Image& a, const juce::Image& b)
{
    return a.isValid() && b.isValid() && a.getBounds() == b.getBounds() && a.getFormat() == juce::Image::ARGB
           && b.getFormat() == juce::Image::ARGB;
}

namespace
{
// Runs `row` (destination line, source line, pixels) over some rows of two images of one shape.
template <typename RowFunction>
bool forRows (juce::Image& target, const juce::Image& source, juce::Range<int> rows, RowFunction&& row)
{
    if (! haveOneShape (target, source))
        return false;

    // Rows outside the image are dropped; for example, 90..130 on a 100-row image becomes 90..100.
    rows = rows.getIntersectionWith ({ 0, target.getHeight() });
    if (rows.isEmpty())
        return true;

    const juce::Image::BitmapData from (source, 0, rows.getStart(), source.getWidth(), rows.getLength());
    juce::Image::BitmapData to (target, 0, rows.getStart(), target.getWidth(), rows.getLength(),
                                juce::Image::BitmapData::readWrite);
    // The row functions index raw bytes as four per pixel, so any other stride is refused before
    // they run.
    if (from.pixelStride != 4 || to.pixelStride != 4 || from.width != to.width)
        return false;

    for (int y = 0; y < rows.getLength(); ++y)
        row (to.getLinePointer (y), from.getLinePointer (y), to.width);
    return true;
}
} // namespace

bool copyRows (const juce::Image& source, juce::Image& target, juce::Range<int> rows)
{
    return forRows (target, source, rows, [] (std::uint8_t* dest, const std::uint8_t* src, int pixels)
    {
        std::memcpy (dest, src, (size_t) pixels * 4);
    });
}

bool blendRows (juce::Image& target, const juce::Image& layer, juce::Range<int> rows)
{
    // out = min (255, src + dest * (256 - srcAlpha) / 256), truncated; written per byte so that
    // the compiler can vectorise it.
    static_assert (juce::PixelARGB::indexA == 3, "alpha is the fourth byte of a pixel");
    return forRows (target, layer, rows, [] (std::uint8_t* __restrict dest, const std::uint8_t* __restrict src, int pixels)
    {
        for (int i = 0; i < pixels; ++i)
        {
            // Example: source channel 100 with alpha 128 over destination 200 gives keep 128 and
            // 100 + (200 × 128 >> 8) = 200; at alpha 255, keep is 1 and the destination term drops
            // to zero.
            const unsigned keep = 256u - src[4 * i + 3];
            for (int c = 0; c < 4; ++c)
            {
                const unsigned v = src[4 * i + c] + ((dest[4 * i + c] * keep) >> 8);
                // The sum can pass 255, for example a source channel of 200 at alpha 0 over 100
                // gives 300, so it is clamped.
                dest[4 * i + c] = (std::uint8_t) (v > 255u ? 255u : v);
            }
        }
    });
}
