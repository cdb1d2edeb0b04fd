#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <cstdint>

#include "Palette.h"

// The round oscilloscope-style screen: a synthetic wave whose shape, height, speed and glow
// follow four eased display values, over a dark glass screen with grain, scan lines, streaks
// and a bezel. Fully procedural; it animates and repaints itself at 30 Hz.
class WaveformDisplay : public juce::Component,
                        public juce::Timer
{
public:
    WaveformDisplay();
    ~WaveformDisplay() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    // Where every frame is fully opaque, in the display's own coordinates: whatever lies under
    // it there never shows.
    juce::RectangleList<int> opaqueArea() const;

    // The same frame with every layer drawn afresh instead of laid in from the layers kept per
    // size: what paint must look like.
    void paintDirect (juce::Graphics& g);

    // Written directly by the editor.
    juce::Colour accent { kAccent };
    float phase = 0.0f;
    float slowPhase = 0.0f;
    float smoothedVelocity = 0.0f;
    float smoothedLevel = 0.0f;
    float smoothedHarmonics = 0.0f;
    float smoothedWarmth = 0.0f;

    //==============================================================================
    // The drawing rules, callable on their own.

    // Integer hash behind the grain and the streaks: the same input always gives the same dot.
    static std::uint32_t hash (std::uint32_t n) noexcept;

    // Grain at the visited pixel (px, py): +1 light speck, -1 dark speck, 0 nothing.
    static int grainAt (int px, int py) noexcept;

    // Streak randomness H(n) in 0..1.
    static float streakNoise (std::uint32_t n) noexcept;

    // Phase advance per tick at envelope level `level`.
    static float tickSpeed (float level) noexcept;

    // Wave value in about -1..1 at wave angle t for harmonics hm (sine, triangle, saw) and warmth d.
    static float waveShape (float t, float hm, float d) noexcept;

    // Number of wave cycles across the screen and vertical drift.
    static float waveCycles (float hm, float level, float slowPhase) noexcept;
    static float waveAmplitude (float screenHeight, float level) noexcept;
    static float waveDrift (float amplitude, float level, float slowPhase) noexcept;

    // The screen ellipse's bounds inside a display of these bounds.
    static juce::Rectangle<float> screenBounds (juce::Rectangle<float> bounds) noexcept;

    static constexpr float phaseWrap = 628.31854f; // 200 pi: a whole number of turns for every phase multiple used

private:
    void paintFrame (juce::Graphics& g, bool fromLayers);
    void refreshLayers (float pixelScale);

    // Everything that depends only on the size and the physical pixel scale, drawn once for
    // them: under the screen (bezel, highlight, inner ring), the screen's background with its
    // grain, the scan lines, the vignette, the glass with the rim light, and the edges on top.
    struct Layers
    {
        juce::Rectangle<int> bounds;
        float pixelScale = 0.0f;
        juce::Image under, screenBase, scanLines, vignette, glassAndRim, edges;
        juce::Image screenStill; // the screen's layers composed where nothing moves
        juce::RectangleList<int> screenInside;
    };
    Layers layers;

    juce::Image screenLayer; // scratch for composing the screen each frame; holds nothing between frames

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformDisplay)
};
