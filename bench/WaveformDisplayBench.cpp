#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "PluginEditor.h"
#include "WaveformDisplay.h"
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

// Argument 0 is the size factor over the design size, argument 1 the level in percent.
void sizesAndLevels (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "size", "levelPct" })
        ->Args ({ 1, 0 })
        ->Args ({ 1, 100 })
        ->Args ({ 2, 0 })
        ->Args ({ 2, 100 })
        ->Unit (benchmark::kMillisecond);
}
} // namespace

// One frame of the display alone into a software image, as its 30 Hz repaint draws it.
static void BM_WaveformDisplayPaint (benchmark::State& state)
{
    const auto factor = (int) state.range (0);
    const int width = 261 * factor, height = 269 * factor;

    WaveformDisplay display;
    display.setSize (width, height);
    setUp (display, state);

    juce::Image frame (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    timeFrames (state, display, [&]
    {
        juce::Graphics g (frame);
        display.paint (g);
    });
}
BENCHMARK (BM_WaveformDisplayPaint)->Apply (sizesAndLevels);

// One whole 30 Hz tick as the window repaints it: the display's area, with the editor's stretched
// background under it (the display is not opaque), into a software image of that area, ARGB like
// the window's back buffer on Linux (X shared memory images).
static void BM_WindowTick (benchmark::State& state)
{
    const auto factor = (int) state.range (0);

    auto processor = zivo::test::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    TARNSynthZivoEditor editor (*processor);
    editor.setSize (883 * factor, 589 * factor);
    setUp (editor.waveformDisplay, state);

    const auto area = editor.waveformDisplay.getBounds();
    juce::Image frame (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
    timeFrames (state, editor.waveformDisplay, [&]
    {
        juce::Graphics g (frame);
        g.setOrigin (-area.getPosition());
        editor.paintEntireComponent (g, true);
    });
}
BENCHMARK (BM_WindowTick)->Apply (sizesAndLevels);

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
