/*
 * Checks the processor's parameters against the kExpected table. The table gives their order, ID,
 * name, parameter class, range and default, and the live value held by the state. Further tests
 * check how each kind of value is shown as text and how typed text is read back.
 */
#include <gtest/gtest.h>
#include "PluginProcessor.h"

namespace
{
// Switch, Choice and Continuous map to AudioParameterBool, AudioParameterInt and
// AudioParameterFloat in the switch below.
enum class Kind { Switch, Choice, Continuous };

struct ParamRow
{
    const char* id;
    const char* name;
    Kind kind;
    // A skew of 1 is linear. The 0.3 and 0.4 skews give finer steps at the short end of the time
    // ranges.
    float start, end, interval, skew, defaultValue;
};

// Every parameter in the order hosts see them.
const ParamRow kExpected[] = {
    { "TONE", "Tone (Mellow)", Kind::Switch, 0, 1, 1, 1, 0 },
    { "MODE", "Mode (Percuss)", Kind::Switch, 0, 1, 1, 1, 0 },
    { "DECAY", "Decay (Fast)", Kind::Switch, 0, 1, 1, 1, 1 },
    { "ZIVO_BOOST", "Zivo Booster", Kind::Continuous, 0, 1, 0.01f, 1, 0.5f },
    { "HARMONICS", "Harmonics", Kind::Continuous, 0, 1, 0.01f, 1, 0 },
    { "WARMTH", "Warmth", Kind::Continuous, 0, 1, 0.01f, 1, 0 },
    { "MOVEMENT", "Movement", Kind::Continuous, 0, 1, 0.01f, 1, 0.2f },
    { "WIDTH", "Width", Kind::Continuous, 0, 1, 0.01f, 1, 0 },
    { "VEL_SENS", "Velocity Sensitivity", Kind::Continuous, 0, 1, 0.01f, 1, 0.7f },
    { "ARP_ON", "Arp Enabled", Kind::Switch, 0, 1, 1, 1, 0 },
    { "ARP_BPM_OVERRIDE", "Arp BPM Override", Kind::Continuous, 0, 300, 0.5f, 1, 0 },
    { "ARP_RATE", "Arp Rate", Kind::Choice, 0, 2, 1, 1, 2 },
    { "MASTER_VOLUME", "Master Volume", Kind::Continuous, 0, 1, 0.01f, 1, 0.85f },
    { "SAT_INPUT", "Saturation Input", Kind::Continuous, 0, 1, 0.01f, 1, 0.5f },
    { "SATURATION", "Saturation", Kind::Continuous, 0, 1, 0.01f, 1, 0 },
    { "SAT_OUTPUT", "Saturation Output", Kind::Continuous, 0, 1, 0.01f, 1, 0.5f },
    { "SAT_MIX", "Saturation Mix", Kind::Continuous, 0, 1, 0.01f, 1, 0 },
    { "AMP_ATTACK", "Amp Attack", Kind::Continuous, 0.001f, 2.0f, 0.001f, 0.3f, 0.012f },
    { "AMP_DECAY", "Amp Decay", Kind::Continuous, 0.001f, 5.0f, 0.001f, 0.3f, 0.001f },
    { "AMP_SUSTAIN", "Amp Sustain", Kind::Continuous, 0, 1, 0.01f, 1, 1.0f },
    { "AMP_RELEASE", "Amp Release", Kind::Continuous, 0.001f, 5.0f, 0.001f, 0.3f, 0.05f },
    { "JUNO_CHORUS", "BBD Chorus", Kind::Choice, 0, 3, 1, 1, 0 },
    { "FILTER_RESO", "Filter Resonance", Kind::Continuous, 0, 1, 0.01f, 1, 0 },
    { "FILTER_ENV", "Filter Envelope", Kind::Continuous, 0, 1, 0.01f, 1, 0 },
    { "FILTER_DECAY", "Filter Decay", Kind::Continuous, 0.02f, 1.5f, 0.001f, 0.4f, 0.25f },
};
} // namespace

TEST (ParameterLayout, EveryParameterHasItsIdNameKindRangeAndDefault)
{
    TARNSynthZivoProcessor processor;
    const auto& params = processor.getParameters();
    // The count must match exactly, so adding or removing a parameter fails here before any row is
    // compared.
    ASSERT_EQ (params.size(), (int) std::size (kExpected));

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& row = kExpected[i];
        SCOPED_TRACE (row.id);
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), row.id);
        EXPECT_EQ (withId->getVersionHint(), 0);
        // A length limit of 100 keeps the full names from being shortened.
        EXPECT_EQ (withId->getName (100), row.name);
        EXPECT_TRUE (withId->isAutomatable());

        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);
        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);
        EXPECT_FLOAT_EQ (range.interval, row.interval);
        EXPECT_FLOAT_EQ (range.skew, row.skew);
        EXPECT_FALSE (range.symmetricSkew);
        // The default is stored normalised, so it is mapped back into real units before
        // comparison. The same value must also be the one the state currently holds.
        EXPECT_NEAR (range.convertFrom0to1 (ranged->getDefaultValue()), row.defaultValue, 1e-6f);
        EXPECT_NEAR (processor.parameters.getRawParameterValue (row.id)->load(), row.defaultValue, 1e-6f);

        switch (row.kind)
        {
            case Kind::Switch:
                EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (params[i]), nullptr);
                break;
            case Kind::Choice:
                EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (params[i]), nullptr);
                break;
            case Kind::Continuous:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (params[i]), nullptr);
                // The empty label and generic category are required only of continuous parameters.
                EXPECT_EQ (withId->getLabel(), "");
                EXPECT_EQ (withId->getCategory(), juce::AudioProcessorParameter::genericParameter);
                break;
        }
    }
}

TEST (ParameterLayout, ValueTextsFollowTheirRules)
{
    struct Case { const char* id; float value; const char* text; };
    // Percentages come out as whole numbers. For the BPM override, 0 and 0.5 read "Host", and 99.5
    // reads "99 BPM". Saturation input and output map 0..1 linearly onto -12..+12 dB around 0.5,
    // so 0.49 gives (0.49 - 0.5) x 24 = -0.24, shown as "-0.2 dB". Times below one second show
    // whole milliseconds; from one second on they show seconds with two decimals. A switch at 1
    // reads "On", and a choice shows its number.
    const Case cases[] = {
        { "MASTER_VOLUME", 0.85f, "85 %" },      { "WIDTH", 0.0f, "0 %" },
        { "WIDTH", 1.0f, "100 %" },              { "ARP_BPM_OVERRIDE", 0.0f, "Host" },
        { "ARP_BPM_OVERRIDE", 0.5f, "Host" },    { "ARP_BPM_OVERRIDE", 1.0f, "1 BPM" },
        { "ARP_BPM_OVERRIDE", 99.5f, "99 BPM" }, { "ARP_BPM_OVERRIDE", 300.0f, "300 BPM" },
        { "SAT_INPUT", 0.5f, "+0.0 dB" },        { "SAT_INPUT", 1.0f, "+12.0 dB" },
        { "SAT_OUTPUT", 0.0f, "-12.0 dB" },      { "SAT_OUTPUT", 0.49f, "-0.2 dB" },
        { "AMP_ATTACK", 0.012f, "12 ms" },       { "FILTER_DECAY", 0.25f, "250 ms" },
        { "AMP_DECAY", 0.999f, "999 ms" },       { "AMP_DECAY", 1.0f, "1.00 s" },
        { "FILTER_DECAY", 1.5f, "1.50 s" },      { "AMP_RELEASE", 5.0f, "5.00 s" },
        { "TONE", 1.0f, "On" },                  { "ARP_RATE", 1.0f, "1" },
    };

    TARNSynthZivoProcessor processor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        auto* param = processor.parameters.getParameter (c.id);
        ASSERT_NE (param, nullptr);
        // getText takes a normalised value, so each real value is converted first.
        EXPECT_EQ (param->getText (param->convertTo0to1 (c.value), 100), c.text);
    }
}

TEST (ParameterLayout, TypedTextIsReadAsAPlainNumberInRealUnits)
{
    TARNSynthZivoProcessor processor;
    auto* volume = processor.parameters.getParameter ("MASTER_VOLUME");
    // Typed text is read as a plain number, not scaled: "85 %" is read as 85, which lands at the
    // range's top of 1.0, while "0.85" gives 0.85.
    EXPECT_NEAR (volume->convertFrom0to1 (volume->getValueForText ("0.85")), 0.85f, 1e-6f);
    EXPECT_NEAR (volume->convertFrom0to1 (volume->getValueForText ("85 %")), 1.0f, 1e-6f);
}
