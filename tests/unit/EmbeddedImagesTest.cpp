/*
 * Decodes each embedded PNG from its in-memory bytes and checks it against a table of expected
 * width, height and alpha. Each row goes through JUCE's PNG reader twice: first the header check,
 * then a full decode from the start of the same stream.
 */
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "BinaryData.h"

// The editor hands these straight to the image cache: names, sizes and alpha must be what it expects.
TEST (EmbeddedImages, EveryImageHasItsSizeAndFormat)
{
    // size is the byte count of the embedded data; width, height and alpha are what the decoded
    // image must report.
    struct Row { const char* data; int size; int width, height; bool alpha; };
    const Row rows[] = {
        { BinaryData::blank_background_png, BinaryData::blank_background_pngSize, 1536, 1024, false },
        { BinaryData::vst_background_png, BinaryData::vst_background_pngSize, 1535, 1025, false },
        { BinaryData::UI_knob_png, BinaryData::UI_knob_pngSize, 120, 120, true },
        { BinaryData::knob_tick_png, BinaryData::knob_tick_pngSize, 170, 150, true },
        { BinaryData::slider_knob_png, BinaryData::slider_knob_pngSize, 100, 100, true },
        { BinaryData::indicator_on_png, BinaryData::indicator_on_pngSize, 72, 72, true },
        { BinaryData::indicator_off_png, BinaryData::indicator_off_pngSize, 72, 72, true },
        { BinaryData::settings_dropdown_png, BinaryData::settings_dropdown_pngSize, 1310, 1316, true },
    };

    for (const auto& row : rows)
    {
        // false keeps the stream reading the embedded bytes in place instead of taking its own
        // copy.
        juce::MemoryInputStream stream (row.data, (size_t) row.size, false);
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.canUnderstand (stream));
        // canUnderstand reads the header and moves the position, so the stream is rewound before
        // decoding.
        stream.setPosition (0);
        const auto image = png.decodeImage (stream);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), row.width);
        EXPECT_EQ (image.getHeight(), row.height);
        EXPECT_EQ (image.hasAlphaChannel(), row.alpha);
    }
}
