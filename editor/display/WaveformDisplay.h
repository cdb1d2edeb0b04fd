#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Palette.h"
#include "WaveformLayers.h"

class WaveformLayerCache;
struct PixelGrid;

// The round oscilloscope-style screen: a synthetic wave whose shape, height, speed and glow
// follow four eased display values, over a dark glass screen with grain, scan lines, streaks
// and a bezel. Fully procedural; it animates and repaints itself at 30 Hz.
class WaveformDisplay : public juce::Component,
                        public juce::Timer
{
public:
    WaveformDisplay();
    ~WaveformDisplay() override;

    // Paints the frame the last tick asked for, from the values as they stood then (or as they
    // stand at the first paint), so that whatever part of the window is painted holds one frame.
    // Over a backdrop, lays the frame in from images kept between frames; draws it afresh where
    // they would not land on whole device pixels, and without a backdrop.
    void paint (juce::Graphics& g) override;

    // Advances the phases, takes the values the next frame is drawn from, and asks for the area
    // where it differs from the last.
    void timerCallback() override;

    // The same frame with every layer drawn afresh: what paint must look like.
    void paintDirect (juce::Graphics& g);

    // What lies under the display, painted in the display's coordinates, and the artwork it is
    // painted from with where it is stretched, which what the display keeps of it follows. While one
    // is set the display paints it first and is opaque, so its parent need not paint beneath it
    // every frame.
    void setBackdrop (std::function<void (juce::Graphics&)> paintBackdrop,
                      std::function<WaveformLayers::Artwork()> artwork = nullptr);

    // Bytes of the images kept between frames (none while frames are drawn directly).
    size_t keptImageBytes() const;

    // The values the members hold now, as a frame is drawn from them.
    WaveformLayers::FrameValues currentValues() const;

    // Written directly by the editor; frames show them from the next tick on.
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
    const WaveformLayers::FrameValues& askedValues();
    void drawDirect (juce::Graphics& g, const WaveformLayers::FrameValues& values, const PixelGrid& grid) const;

    WaveformLayers::Backdrop backdrop;
    std::optional<WaveformLayers::FrameValues> asked; // what the last tick asked to be painted
    std::unique_ptr<WaveformLayerCache> layers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformDisplay)
};
