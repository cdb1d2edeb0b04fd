#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "presets/FactoryPresets.h"
#include "JunoChorus.h"
#include "PluginProcessor.h"
#include "SynthVoice.h"
#include "support/Sounds.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

// The sound engine's cost at 48 kHz in 512-sample blocks. Each benchmark iteration renders one
// second of audio (94 blocks); a note is held throughout and struck anew at the start of every
// second, so sounds that decay by themselves still play. Counters: "rtf" is audio seconds per
// CPU second (the real-time factor), "worstBlockUs" the longest single block in wall time.

using zivo::test::applyFactoryPreset;
using zivo::test::applyHeaviest;
using zivo::test::setReal;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocksPerSecond = 94;
constexpr double kAudioSecondsPerIteration = kBlocksPerSecond * kBlock / kRate;

using Clock = std::chrono::steady_clock;

std::unique_ptr<TARNSynthZivoProcessor> makeProcessor (int channels, const std::function<void (TARNSynthZivoProcessor&)>& setUp)
{
    auto processor = std::make_unique<TARNSynthZivoProcessor>();
    auto layout = processor->getBusesLayout();
    layout.outputBuses.getReference (0) = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    processor->setBusesLayout (layout);
    if (setUp)
        setUp (*processor);
    // As a host's wrapper does: the processor's own rate first, which the movement stage reads.
    processor->setRateAndBufferSizeDetails (kRate, kBlock);
    processor->prepareToPlay (kRate, kBlock);
    return processor;
}

// A bass-like test signal for the stages that are measured on their own: saw plus sub.
juce::AudioBuffer<float> makeSource (int channels)
{
    juce::AudioBuffer<float> source (channels, kBlock);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < kBlock; ++i)
        {
            const double t = i / kRate;
            const double saw = 2.0 * std::fmod (t * 110.0 + 0.1 * c, 1.0) - 1.0;
            source.setSample (c, i, (float) (0.3 * saw + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * t)));
        }
    return source;
}

void reportCounters (benchmark::State& state, double worstBlockSeconds)
{
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * kAudioSecondsPerIteration,
                                                benchmark::Counter::kIsRate);
    state.counters["worstBlockUs"] = worstBlockSeconds * 1.0e6;
}

// The benchmark loop: each iteration runs one second of blocks through `block` (given the
// block's index within that second), timing each block; then the counters are reported.
template <typename BlockFn>
void runSeconds (benchmark::State& state, const juce::AudioBuffer<float>& output, BlockFn&& block)
{
    double worst = 0.0;
    for (auto _ : state)
    {
        for (int b = 0; b < kBlocksPerSecond; ++b)
        {
            const auto start = Clock::now();
            block (b);
            worst = std::max (worst, std::chrono::duration<double> (Clock::now() - start).count());
        }
        benchmark::DoNotOptimize (output.getReadPointer (0));
    }
    reportCounters (state, worst);
}

//==============================================================================
// The whole processBlock, as a host calls it.
void processBlockBench (benchmark::State& state, int channels, std::function<void (TARNSynthZivoProcessor&)> setUp)
{
    auto processor = makeProcessor (channels, setUp);
    juce::AudioBuffer<float> buffer (channels, kBlock);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    int note = 36;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    processor->processBlock (buffer, midi);

    runSeconds (state, buffer, [&] (int b)
    {
        midi.clear();
        if (b == 0)
        {
            // Strike the next note legato, so the note never stops.
            const int next = note == 36 ? 43 : 36;
            midi.addEvent (juce::MidiMessage::noteOn (1, next, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, note), 1);
            note = next;
        }
        processor->processBlock (buffer, midi);
    });
}

//==============================================================================
// The voice alone, driven by the framework's synthesiser the way the processor drives it.
void voiceBench (benchmark::State& state, TARNState snapshot)
{
    juce::Synthesiser synth;
    synth.addSound (new SynthSound());
    auto* voice = new SynthVoice();
    synth.addVoice (voice);
    synth.setCurrentPlaybackSampleRate (kRate);
    voice->prepareToPlay (kRate, kBlock, 2);
    voice->updateState (snapshot);

    juce::AudioBuffer<float> buffer (2, kBlock);
    int note = 36;
    synth.noteOn (1, note, 0.8f);

    runSeconds (state, buffer, [&] (int b)
    {
        if (b == 0)
        {
            const int next = note == 36 ? 43 : 36;
            synth.noteOn (1, next, 0.8f);
            synth.noteOff (1, note, 0.0f, true);
            note = next;
        }
        buffer.clear();
        voice->updateState (snapshot);
        voice->renderNextBlock (buffer, 0, kBlock);
    });
}

void chorusBench (benchmark::State& state, int mode)
{
    auto chorus = std::make_unique<JunoChorus>();
    chorus->prepare (kRate);
    chorus->mode = mode;
    const auto source = makeSource (2);
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::ScopedNoDenormals noDenormals;

    runSeconds (state, buffer, [&] (int)
    {
        buffer.makeCopyOf (source, true);
        chorus->process (buffer.getWritePointer (0), buffer.getWritePointer (1), kBlock);
    });
}

// One effect stage of a prepared processor, on a copy of the test signal each block.
void stageBench (benchmark::State& state, int channels, std::function<void (TARNSynthZivoProcessor&)> setUp,
                 std::function<void (TARNSynthZivoProcessor&, juce::AudioBuffer<float>&)> stage)
{
    auto processor = makeProcessor (channels, setUp);
    const auto source = makeSource (channels);
    juce::AudioBuffer<float> buffer (channels, kBlock);
    juce::ScopedNoDenormals noDenormals;

    runSeconds (state, buffer, [&] (int)
    {
        buffer.makeCopyOf (source, true);
        stage (*processor, buffer);
    });
}

const char* layoutName (int channels) { return channels == 1 ? "mono" : "stereo"; }

void registerAll()
{
    auto add = [] (const std::string& name, auto&& fn)
    {
        benchmark::RegisterBenchmark (name.c_str(), std::forward<decltype (fn)> (fn))->Unit (benchmark::kMillisecond);
    };

    for (const int channels : { 2, 1 })
    {
        const std::string layout = layoutName (channels);
        add ("ProcessBlock/" + layout + "/default", [channels] (benchmark::State& s) { processBlockBench (s, channels, {}); });
        for (int i = 0; i < kNumFactoryPresets; ++i)
        {
            std::string name = kPresets[i].name;
            std::replace (name.begin(), name.end(), ' ', '_');
            add ("ProcessBlock/" + layout + "/" + name, [channels, i] (benchmark::State& s)
                 { processBlockBench (s, channels, [i] (TARNSynthZivoProcessor& p) { applyFactoryPreset (p, kPresets[i]); }); });
        }
        add ("ProcessBlock/" + layout + "/heaviest", [channels] (benchmark::State& s) { processBlockBench (s, channels, applyHeaviest); });
    }

    TARNState plain;
    plain.fastDecay = false;
    plain.ampSustain = 1.0f;
    TARNState rich = plain;
    rich.harmonics = 1.0f;
    rich.warmth = 0.85f;
    rich.movement = 1.0f;
    rich.filterResonance = 0.9f;
    rich.filterEnvAmount = 0.92f;
    rich.filterDecay = 0.42f;
    TARNState percussive = plain;
    percussive.percussive = true;
    add ("Voice/default", [plain] (benchmark::State& s) { voiceBench (s, plain); });
    add ("Voice/saw_movement_warmth_filterenv", [rich] (benchmark::State& s) { voiceBench (s, rich); });
    add ("Voice/percussive", [percussive] (benchmark::State& s) { voiceBench (s, percussive); });

    const char* chorusNames[] = { "", "I", "II", "I+II" };
    for (const int mode : { 1, 2, 3 })
        add (std::string ("Chorus/") + chorusNames[mode], [mode] (benchmark::State& s) { chorusBench (s, mode); });

    for (const int channels : { 2, 1 })
        add (std::string ("Saturator/") + layoutName (channels), [channels] (benchmark::State& s)
             {
                 stageBench (s, channels, [] (TARNSynthZivoProcessor& p) { setReal (p, "SATURATION", 1.0f); },
                             [] (TARNSynthZivoProcessor& p, juce::AudioBuffer<float>& b) { p.processSaturator (b, 1.0f); });
             });

    add ("Width/stereo", [] (benchmark::State& s)
         {
             stageBench (s, 2, [] (TARNSynthZivoProcessor& p) { setReal (p, "WIDTH", 1.0f); },
                         [] (TARNSynthZivoProcessor& p, juce::AudioBuffer<float>& b) { p.processWidth (b); });
         });
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    juce::DeletedAtShutdown::deleteAll();
    return 0;
}
