#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "PluginEditor.h"
#include "WaveformDisplay.h"
#include "unit/ProcessorForWrapper.h"

// One frame of the display into a software image, as the 30 Hz repaint draws it.
// Argument 0 is the size factor over the 261 x 269 design size; argument 1 the level in percent.
static void BM_WaveformDisplayPaint (benchmark::State& state)
{
    const auto factor = (int) state.range (0);
    const int width = 261 * factor, height = 269 * factor;

    WaveformDisplay display;
    display.stopTimer();
    display.setSize (width, height);
    display.smoothedLevel = (float) state.range (1) / 100.0f;
    display.smoothedVelocity = 0.8f;
    display.smoothedHarmonics = 0.6f;
    display.smoothedWarmth = 0.5f;

    juce::Image frame (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (frame);
        display.paint (g); // the first frame at a size also draws what stays the same at that size
    }

    for (auto _ : state)
    {
        juce::Graphics g (frame);
        display.paint (g);
        display.timerCallback(); // next frame's phases, as the animation would move them
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_WaveformDisplayPaint)
    ->ArgNames ({ "size", "levelPct" })
    ->Args ({ 1, 0 })
    ->Args ({ 1, 100 })
    ->Args ({ 2, 0 })
    ->Args ({ 2, 100 })
    ->Unit (benchmark::kMillisecond);

// One whole 30 Hz tick as the window repaints it: the display's area, with the editor's stretched
// background under it (the display is not opaque), into a software image of that area.
// Argument 0 is the window's size factor over the 883 x 589 design size; argument 1 the level in percent.
static void BM_WindowTick (benchmark::State& state)
{
    const auto factor = (int) state.range (0);

    auto processor = zivo::test::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    TARNSynthZivoEditor editor (*processor);
    editor.setSize (883 * factor, 589 * factor);

    auto& display = editor.waveformDisplay;
    display.stopTimer();
    display.smoothedLevel = (float) state.range (1) / 100.0f;
    display.smoothedVelocity = 0.8f;
    display.smoothedHarmonics = 0.6f;
    display.smoothedWarmth = 0.5f;

    // The window's back buffer on Linux is ARGB (X shared memory images).
    const auto area = display.getBounds();
    juce::Image frame (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
    const auto paintTick = [&]
    {
        juce::Graphics g (frame);
        g.setOrigin (-area.getPosition());
        editor.paintEntireComponent (g, true);
    };
    paintTick(); // the first frame at a size also draws what stays the same at that size

    for (auto _ : state)
    {
        paintTick();
        display.timerCallback();
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_WindowTick)
    ->ArgNames ({ "size", "levelPct" })
    ->Args ({ 1, 0 })
    ->Args ({ 1, 100 })
    ->Args ({ 2, 0 })
    ->Args ({ 2, 100 })
    ->Unit (benchmark::kMillisecond);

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
