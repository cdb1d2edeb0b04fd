#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>

#include "PluginEditor.h"
#include "display/WaveformDisplay.h"
#include "unit/ProcessorForWrapper.h"

namespace
{
// The display's values for a benchmark; the level in percent is its second argument.
void setUp (WaveformDisplay& display, const benchmark::State& state)
{
    display.stopTimer();
    display.smoothedLevel = (float) state.range (1) / 100.0f;
    display.smoothedVelocity = 0.8f;
    display.smoothedHarmonics = 0.6f;
    display.smoothedWarmth = 0.5f;
}

// Times the frames after the first (which at a size also draws what stays the same at that
// size), moving the display's phases between frames as its animation does.
void timeFrames (benchmark::State& state, WaveformDisplay& display, const std::function<void()>& paintFrame)
{
    paintFrame();

    for (auto _ : state)
    {
        paintFrame();
        display.timerCallback();
        benchmark::ClobberMemory();
    }
}

// Argument 0 is the size factor over the design size, argument 1 the level in percent, argument 2
// the screen's pixel scale in percent (a host's content scale: 125 and 150 put the display
// between device pixels).
void sizesLevelsAndScales (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "size", "levelPct", "scalePct" });
    for (const auto& sizeAndScale : { std::pair { 1, 100 }, { 1, 125 }, { 1, 150 }, { 1, 200 }, { 2, 100 } })
        for (const int level : { 0, 100 })
            b->Args ({ sizeAndScale.first, level, sizeAndScale.second });
    b->Unit (benchmark::kMillisecond);
}

// Paints `area` (in the painter's coordinates) at the benchmark's pixel scale into a frame of the
// device pixels it covers, at the same place inside its device pixel as in the window.
float pixelScale (const benchmark::State& state)
{
    return (float) state.range (2) / 100.0f;
}

juce::Graphics& scaledTo (juce::Graphics& g, juce::Rectangle<int> area, const benchmark::State& state)
{
    const auto k = pixelScale (state);
    const auto origin = area.getPosition().toFloat() * k;
    g.addTransform (juce::AffineTransform::scale (k).translated (-std::floor (origin.x), -std::floor (origin.y)));
    return g;
}

juce::Image frameFor (juce::Rectangle<int> area, const benchmark::State& state)
{
    const auto k = pixelScale (state);
    return juce::Image (juce::Image::ARGB, (int) std::ceil ((float) area.getWidth() * k) + 1,
                        (int) std::ceil ((float) area.getHeight() * k) + 1, true, juce::SoftwareImageType());
}
} // namespace

// One frame of the display alone over a plain backdrop, as its 30 Hz repaint draws it.
static void BM_WaveformDisplayPaint (benchmark::State& state)
{
    const auto factor = (int) state.range (0);

    WaveformDisplay display;
    display.setBounds (302 * factor, 137 * factor, 261 * factor, 269 * factor); // its place in the window
    display.setBackdrop ([] (juce::Graphics& g) { g.fillAll (juce::Colours::darkgrey); });
    setUp (display, state);

    auto frame = frameFor (display.getLocalBounds(), state);
    timeFrames (state, display, [&]
    {
        juce::Graphics g (frame);
        display.paint (scaledTo (g, display.getBounds(), state));
    });
}
BENCHMARK (BM_WaveformDisplayPaint)->Apply (sizesLevelsAndScales);

// One whole 30 Hz tick as the window repaints it: the display's area, where the display paints its
// part of the editor's stretched background under itself, into a software image of that area,
// ARGB like the window's back buffer on Linux (X shared memory images). The display is where the
// tick's pixels come from; the timing covers the whole display, not only the rows that changed.
static void BM_WindowTick (benchmark::State& state)
{
    const auto factor = (int) state.range (0);

    auto processor = zivo::test::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    TARNSynthZivoEditor editor (*processor);
    editor.setSize (883 * factor, 589 * factor);
    setUp (editor.waveformDisplay, state);

    const auto area = editor.waveformDisplay.getBounds();
    auto frame = frameFor (area, state);
    timeFrames (state, editor.waveformDisplay, [&]
    {
        juce::Graphics g (frame);
        editor.paintEntireComponent (scaledTo (g, area, state), true);
    });
}
BENCHMARK (BM_WindowTick)->Apply (sizesLevelsAndScales);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    juce::DeletedAtShutdown::deleteAll();
    return 0;
}
