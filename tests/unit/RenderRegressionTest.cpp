#include <gtest/gtest.h>
#include "presets/FactoryPresets.h"
#include "PluginProcessor.h"
#include "support/Sounds.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Every sound renders a fixed performance and the exact bits of its output are compared with
// the values recorded before the engine was tuned for speed: a faster engine must not change
// a single sample. The reference values hold for this platform's maths library and compiler
// settings; a deliberate change of the sound means recording them again.

using zivo::test::applyFactoryPreset;
using zivo::test::applyHeaviest;
using zivo::test::setReal;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kPreparedBlock = 512;
constexpr int kLength = 72000; // 1.5 seconds

// Block lengths cycled through: single samples, odd sizes, the prepared size, and one longer
// than the prepared size, which the processor splits.
constexpr int kBlockSizes[] = { 512, 1, 64, 333, 7, 512, 128, 700, 500, 31 };

struct TimedEvent
{
    int sample;
    juce::MidiMessage message;
};

// A few notes: a legato takeover while the first key is held, a gap long enough for the release
// to end, a takeover during a release, an out-of-range note, and one mid-run move of the
// smoothed controls.
std::vector<TimedEvent> performance()
{
    using M = juce::MidiMessage;
    return {
        { 100, M::noteOn (1, 36, (juce::uint8) 100) },
        { 9000, M::noteOn (1, 40, (juce::uint8) 64) },
        { 12000, M::noteOff (1, 36) },
        { 20000, M::noteOff (1, 40) },
        { 30000, M::noteOn (1, 60, (juce::uint8) 100) },
        { 30500, M::noteOff (1, 60) },
        { 40000, M::noteOn (1, 31, (juce::uint8) 127) },
        { 44000, M::noteOn (2, 43, (juce::uint8) 20) },
        { 46000, M::noteOff (1, 31) },
        { 52000, M::noteOff (2, 43) },
        { 53000, M::noteOn (1, 12, (juce::uint8) 90) },
        { 60000, M::noteOff (1, 12) },
        { 61000, M::noteOn (1, 48, (juce::uint8) 110) },
        { 70000, M::noteOff (1, 48) },
    };
}

constexpr int kControlMoveSample = 26000;


struct Sound
{
    std::string name;
    int preset;    // row of kPresets, -1 for the default sound, -2 for the heaviest setting
    std::uint64_t stereoHash;
    std::uint64_t monoHash;
};

std::uint64_t fnv1a (std::uint64_t hash, const float* samples, int count)
{
    for (int i = 0; i < count; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, samples + i, sizeof bits);
        for (int b = 0; b < 4; ++b)
        {
            hash ^= (bits >> (8 * b)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

struct Render
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    int nonZero = 0;
};

Render render (const Sound& sound, int channels)
{
    TARNSynthZivoProcessor processor;
    auto layout = processor.getBusesLayout();
    layout.outputBuses.getReference (0) = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    EXPECT_TRUE (processor.setBusesLayout (layout));

    if (sound.preset >= 0)
        applyFactoryPreset (processor, kPresets[sound.preset]);
    else if (sound.preset == -2)
        applyHeaviest (processor);

    // As a host's wrapper does: the processor's own rate first, which the movement stage reads.
    processor.setRateAndBufferSizeDetails (kRate, kPreparedBlock);
    processor.prepareToPlay (kRate, kPreparedBlock);

    const auto events = performance();
    Render result;
    juce::AudioBuffer<float> buffer (channels, 700);
    size_t nextEvent = 0;
    bool controlsMoved = false;

    for (int start = 0, block = 0; start < kLength; ++block)
    {
        const int n = juce::jmin (kBlockSizes[block % (int) std::size (kBlockSizes)], kLength - start);

        if (! controlsMoved && start >= kControlMoveSample)
        {
            setReal (processor, "MASTER_VOLUME", 0.6f);
            setReal (processor, "WIDTH", 0.4f);
            controlsMoved = true;
        }

        juce::MidiBuffer midi;
        while (nextEvent < events.size() && events[nextEvent].sample < start + n)
        {
            midi.addEvent (events[nextEvent].message, events[nextEvent].sample - start);
            ++nextEvent;
        }

        buffer.setSize (channels, n, false, false, true);
        processor.processBlock (buffer, midi);

        for (int c = 0; c < channels; ++c)
        {
            const float* samples = buffer.getReadPointer (c);
            result.hash = fnv1a (result.hash, samples, n);
            for (int i = 0; i < n; ++i)
                result.nonZero += std::abs (samples[i]) > 0.0f ? 1 : 0;
        }
        start += n;
    }
    return result;
}

std::string hex (std::uint64_t value)
{
    char text[20];
    std::snprintf (text, sizeof text, "%016llx", (unsigned long long) value);
    return text;
}

// Recorded from the engine as it was before any speed work; the sounds with movement recorded
// again when the drift's clock became exact over long notes.
const Sound kSounds[] = {
    { "default", -1, 0xfb9635b1754dbdfeull, 0x1a82210823124d51ull },
    { "WORSHIP SUB", 0, 0x507a3e99d535d729ull, 0x1804b93ac85507abull },
    { "SOFT ZIVO", 1, 0xb5ed8e4fc259e747ull, 0xc9b53c92d3556703ull },
    { "SYNTH SAW", 2, 0xe8ec3f44d5bfee22ull, 0x7692e62dbb91455aull },
    { "GOSPEL 808", 3, 0x2c245fb7a13dc707ull, 0x86b083423648c48eull },
    { "DEEP SUB", 4, 0xb14fb974628c6361ull, 0x3c4113c2eb8a9271ull },
    { "VINTAGE 60", 5, 0x19db00742bc841a8ull, 0x0ca84784d9bfc80cull },
    { "LADDER FUNK", 6, 0xbe2218dbbb33c63bull, 0x395f6852492184d2ull },
    { "REESE", 7, 0x6623985e7c90ba1full, 0xf9e4550f49fbdffdull },
    { "BRASS POLY", 8, 0x985012af6993d51dull, 0x0807c079ea85d971ull },
    { "RUBBER FUNK", 9, 0x4a934ff0953841edull, 0xd400711c5fab19f6ull },
    { "ACID", 10, 0x0fb92cc0e54c7868ull, 0xde1f4ce372be47e1ull },
    { "heaviest", -2, 0xce6f3ded2c23da88ull, 0x8c5e92a7b9a543e2ull },
};

void PrintTo (const Sound& sound, std::ostream* os) { *os << sound.name; }
} // namespace

class RenderRegression : public ::testing::TestWithParam<Sound> {};

TEST_P (RenderRegression, OutputBitsMatchTheRecordedRender)
{
#if ! (defined (__linux__) && defined (__x86_64__))
    GTEST_SKIP() << "references recorded with the x86-64 Linux maths library";
#endif
    const auto& sound = GetParam();
    for (const int channels : { 2, 1 })
    {
        const auto result = render (sound, channels);
        EXPECT_GT (result.nonZero, kLength / 4) << sound.name << ", " << channels << " channel(s)";
        EXPECT_EQ (hex (result.hash), hex (channels == 2 ? sound.stereoHash : sound.monoHash))
            << sound.name << ", " << channels << " channel(s)";
    }
}

static std::string soundTestName (const ::testing::TestParamInfo<Sound>& sound)
{
    auto name = sound.param.name;
    for (auto& c : name)
        if (! std::isalnum ((unsigned char) c))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P (Sounds, RenderRegression, ::testing::ValuesIn (kSounds), soundTestName);
