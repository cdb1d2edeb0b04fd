/*
 * Exercises the processor's saved state: a round trip, the byte layout of the saved block, and
 * what restoring does with empty, random, foreign, partial and malformed documents. The fixture
 * moves several parameters and the preset index off their defaults and snapshots every parameter,
 * so each case can tell a value left alone from one reset. Restoring reads a "Parameters" root
 * whose PARAM children carry an id and a plain value, plus a presetIndex attribute; a block that
 * does not parse or has another root changes nothing. The last two cases check the processor's
 * fixed identity, program and output bus answers.
 */
#include <gtest/gtest.h>
#include "PluginProcessor.h"

#include <cmath>
#include <map>
#include "support/Parameters.h"

using zivo::test::setReal;

namespace
{
using Values = std::map<juce::String, float>;

// Reads plain values by parameter ID through the state's raw values, the same units the saved XML
// holds.
Values readAll (TARNSynthZivoProcessor& processor)
{
    Values values;
    for (auto* p : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            values[withId->getParameterID()] = processor.parameters.getRawParameterValue (withId->getParameterID())->load();
    return values;
}

// Expects well-formed XML, and frames it the same way getStateInformation frames its own output.
juce::MemoryBlock blockFromXml (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    auto xml = juce::parseXML (xmlText);
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

void restore (TARNSynthZivoProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// A processor moved away from every default, so "unchanged" and "reset" can be told apart.
struct ProcessorStateTest : ::testing::Test
{
    void SetUp() override
    {
        setReal (processor, "TONE", 1.0f);
        setReal (processor, "WIDTH", 0.37f);
        setReal (processor, "ARP_BPM_OVERRIDE", 133.5f);
        setReal (processor, "ARP_RATE", 1.0f);
        setReal (processor, "JUNO_CHORUS", 3.0f);
        setReal (processor, "AMP_ATTACK", 0.5f);
        setReal (processor, "FILTER_DECAY", 1.2f);
        processor.factoryPresetIndex = 7;
        // Taken after every move, so it is the reference for all later "nothing changed" checks.
        before = readAll (processor);
    }

    TARNSynthZivoProcessor processor;
    Values before;
};
} // namespace

TEST_F (ProcessorStateTest, SavingThenRestoringGivesBackEveryParameterAndThePresetIndex)
{
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    TARNSynthZivoProcessor other;
    restore (other, saved);
    // Map equality compares every ID with exact floats, so any drift in the round trip fails here.
    EXPECT_EQ (readAll (other), before);
    EXPECT_EQ (other.factoryPresetIndex.load(), 7);
}

TEST_F (ProcessorStateTest, SavedBlockIsTheBinaryXmlDocument)
{
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto* bytes = static_cast<const juce::uint8*> (saved.getData());
    // At least the 8-byte header and the trailing zero byte must be present before reading.
    ASSERT_GT (saved.getSize(), 9u);

    // The layout is a 4-byte magic value, a 4-byte little-endian text length, the text and one
    // zero byte, so the total is length + 9.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    ASSERT_EQ (saved.getSize(), (size_t) length + 9);
    EXPECT_EQ (bytes[8 + length], 0);

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), (int) length);
    EXPECT_TRUE (text.startsWith ("<?xml"));
    // The XML is written on a single line.
    EXPECT_FALSE (text.containsChar ('\n'));

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Parameters");
    EXPECT_EQ (xml->getStringAttribute ("presetIndex"), "7");
    // One PARAM child per parameter, each holding its id and the plain value from the snapshot.
    EXPECT_EQ (xml->getNumChildElements(), 25);
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        const auto id = child->getStringAttribute ("id");
        ASSERT_TRUE (before.count (id)) << id;
        EXPECT_NEAR (child->getDoubleAttribute ("value"), before[id], 1e-6);
    }
}

TEST_F (ProcessorStateTest, UnreadableBlocksChangeNothing)
{
    // A fixed seed makes the noise block the same on every run.
    juce::Random random (42);
    juce::MemoryBlock noise (512);
    random.fillBitsRandomly (noise.getData(), noise.getSize());

    juce::MemoryBlock magicOnly;
    // The nine header bytes with an empty document.
    magicOnly.append ("\x56\x43\x32\x21\x00\x00\x00\x00\x00", 9);

    // The first three fail to parse; the rest parse but have a root other than exactly
    // "Parameters".
    const juce::MemoryBlock blocks[] = {
        {},
        noise,
        magicOnly,
        blockFromXml (R"(<TARNUserPresets><PARAM id="WIDTH" value="0.9"/></TARNUserPresets>)"),
        blockFromXml (R"(<DunmirZivoUserPresets presetIndex="3"/>)"),
        // The root's tag is compared exactly: another spelling is a foreign document.
        blockFromXml (R"(<parameters presetIndex="3"><PARAM id="WIDTH" value="0.9"/></parameters>)"),
        blockFromXml (R"(<PARAMETERS presetIndex="3"><PARAM id="WIDTH" value="0.9"/></PARAMETERS>)"),
    };

    for (const auto& block : blocks)
    {
        restore (processor, block);
        EXPECT_EQ (readAll (processor), before);
        EXPECT_EQ (processor.factoryPresetIndex.load(), 7);
    }
    // A null pointer with zero size is ignored as well.
    processor.setStateInformation (nullptr, 0);
    EXPECT_EQ (readAll (processor), before);

    // After all the rejected blocks a save still writes a "Parameters" root, so no foreign tree
    // replaced the state.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Parameters");
}

TEST_F (ProcessorStateTest, PartialDocumentsSetWhatTheyNameAndReadThePresetIndex)
{
    struct Case { const char* xml; float width; int presetIndex; };
    // A missing or non-numeric presetIndex reads as 0, and 12 is kept as given even though it lies
    // beyond the eleven presets.
    const Case cases[] = {
        { R"(<Parameters><PARAM id="WIDTH" value="0.8"/></Parameters>)", 0.8f, 0 },
        { R"(<Parameters presetIndex="12"><PARAM id="WIDTH" value="0.1"/></Parameters>)", 0.1f, 12 },
        { R"(<Parameters presetIndex="4"/>)", 0.37f, 4 },
        { R"(<Parameters presetIndex="abc"/>)", 0.37f, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        // Reset each case so the last two documents, which name no parameter, leave WIDTH at 0.37.
        setReal (processor, "WIDTH", 0.37f);
        processor.factoryPresetIndex = 7;
        restore (processor, blockFromXml (c.xml));

        auto expected = before;
        expected["WIDTH"] = c.width;
        const auto after = readAll (processor);
        for (const auto& [id, value] : expected)
            EXPECT_NEAR (after.at (id), value, 1e-6f) << id;
        EXPECT_EQ (processor.factoryPresetIndex.load(), c.presetIndex);
    }
}

TEST_F (ProcessorStateTest, ForeignValuesInARestoredDocumentStayWithinTheRanges)
{
    restore (processor, blockFromXml (R"(<Parameters>)"
                                      R"(<PARAM id="WIDTH" value="1e30"/><PARAM id="AMP_ATTACK" value="-5"/>)"
                                      R"(<PARAM id="SAT_MIX" value="nan"/><PARAM id="JUNO_CHORUS" value="inf"/>)"
                                      R"(<PARAM id="TONE" value="garbage"/></Parameters>)"));
    // Whatever the document says, every parameter ends finite and between its range's start and
    // end.
    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        const auto raw = processor.parameters.getRawParameterValue (ranged->getParameterID())->load();
        const auto& range = ranged->getNormalisableRange();
        EXPECT_TRUE (std::isfinite (raw)) << ranged->getParameterID();
        EXPECT_GE (raw, range.start) << ranged->getParameterID();
        EXPECT_LE (raw, range.end) << ranged->getParameterID();
    }
}

TEST_F (ProcessorStateTest, ValuesThatAreNotNumbersKeepTheCurrentValue)
{
    restore (processor, blockFromXml (R"(<Parameters><PARAM id="WIDTH" value="abc"/><PARAM id="AMP_ATTACK" value=""/>)"
                                      R"(<PARAM id="FILTER_DECAY" value="nan"/><PARAM id="TONE" value="0"/></Parameters>)"));
    auto expected = before;
    // "abc", an empty string and "nan" keep the current values, while "0" is a number and sets
    // TONE, so zero is not taken for a failed parse.
    expected["TONE"] = 0.0f;
    EXPECT_EQ (readAll (processor), expected);
}

TEST_F (ProcessorStateTest, EveryOccurrenceOfARepeatedParameterFollowsTheFiniteValueRule)
{
    // The framework applies a document's children in order, so a parameter named twice takes
    // the later value; one that is not a finite number leaves the value as it then stands.
    for (const char* bad : { "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "1e999", "-1e999", "0x1p2000" })
    {
        SCOPED_TRACE (bad);
        const juce::String badValue (bad);
        // HARMONICS takes 0.4 and then ignores the bad value, WIDTH ignores it and then takes 0.6,
        // and AMP_DECAY, bad both times, keeps its snapshot value.
        restore (processor, blockFromXml ("<Parameters>"
                                          "<PARAM id=\"HARMONICS\" value=\"0.4\"/><PARAM id=\"HARMONICS\" value=\"" + badValue + "\"/>"
                                          "<PARAM id=\"WIDTH\" value=\"" + badValue + "\"/><PARAM id=\"WIDTH\" value=\"0.6\"/>"
                                          "<PARAM id=\"AMP_DECAY\" value=\"" + badValue + "\"/><PARAM id=\"AMP_DECAY\" value=\"" + badValue + "\"/>"
                                          "</Parameters>"));
        auto expected = before;
        expected["HARMONICS"] = 0.4f;
        expected["WIDTH"] = 0.6f;
        const auto after = readAll (processor);
        for (const auto& [id, value] : expected)
            EXPECT_NEAR (after.at (id), value, 1e-6f) << id;
        // The displayed text must agree with the stored 0.4.
        EXPECT_EQ (processor.parameters.getParameter ("HARMONICS")->getCurrentValueAsText(), "40 %");

        // Moving both away again gives the next spelling something to change.
        setReal (processor, "HARMONICS", 0.0f);
        setReal (processor, "WIDTH", 0.37f);
    }
}

TEST_F (ProcessorStateTest, RootAttributesOfARestoredDocumentAreSavedAgain)
{
    // userPresetName is not a parameter, yet it is kept and written out again; presetIndex is
    // written from the current 5, not the restored 2.
    restore (processor, blockFromXml (R"(<Parameters presetIndex="2" userPresetName="Mine"/>)"));
    processor.factoryPresetIndex = 5;

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("userPresetName"), "Mine");
    EXPECT_EQ (xml->getIntAttribute ("presetIndex"), 5);
}

TEST (ProcessorShell, IdentityProgramsAndTail)
{
    TARNSynthZivoProcessor processor;
    EXPECT_EQ (processor.getName(), "TARN Synth Zivo");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 2.0);
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");

    // Program calls are accepted and ignored: there is one program, its index stays 0, and every
    // name, even for out-of-range indices, is empty.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    for (int index : { -1, 0, 1, 7 })
        EXPECT_EQ (processor.getProgramName (index), "");
}

TEST (ProcessorShell, OnlyMonoAndStereoOutputsAreAccepted)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set set; bool accepted; };
    // Only mono and stereo outputs are accepted; disabled, surround and three discrete channels
    // are refused.
    const Case cases[] = {
        { Set::mono(), true },       { Set::stereo(), true },          { Set::disabled(), false },
        { Set::quadraphonic(), false }, { Set::create5point1(), false }, { Set::discreteChannels (3), false },
    };

    TARNSynthZivoProcessor processor;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (c.set);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted) << c.set.getDescription();
    }

    juce::AudioProcessor::BusesLayout mono;
    mono.outputBuses.add (Set::mono());
    // Switching to mono takes effect and leaves one output channel.
    ASSERT_TRUE (processor.setBusesLayout (mono));
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 1);
}
