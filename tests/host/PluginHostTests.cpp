// The built VST3 bundle as a DAW sees it: identity, parameters, state, latency, buses, audio.

#include "support/HostedPlugin.h"

#include <juce_dsp/juce_dsp.h>

#include <cstring>
#include <functional>

using namespace zivo::test;

namespace
{
// The plug-in's own state block inside a host-saved VST3 state, and the bytes the wrapper adds after it.
struct ComponentState
{
    // The plug-in's own state parsed back from binary XML; null when the host state has no
    // IComponent child, its base64 fails to decode, or the block does not parse.
    std::unique_ptr<juce::XmlElement> document;
    // Whatever follows the plug-in's own block inside the decoded component bytes; empty when
    // nothing follows or the stored length overruns the data.
    juce::MemoryBlock trailer;
};

// The host's state is itself a binary XML block whose IComponent child holds the component state
// as base64 text. That text is decoded, its leading binary XML block is parsed as the document,
// and the bytes after that block become the trailer.
ComponentState splitHostState (const juce::MemoryBlock& hostState)
{
    ComponentState result;
    auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    // An empty result leaves `document` null, so each caller's ASSERT_NE on it stops the test.
    if (head == nullptr || head->getChildByName ("IComponent") == nullptr)
        return result;

    juce::MemoryBlock component;
    if (! component.fromBase64Encoding (head->getChildByName ("IComponent")->getAllSubText()))
        return result;

    // getXmlFromBinary reads only the leading block, so the trailer bytes after it do not disturb
    // the parse.
    result.document = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
    const auto* bytes = static_cast<const char*> (component.getData());
    // The block's text length is the 32-bit little-endian value at offset 4, after 8 header bytes,
    // with one terminating zero byte after the text. A length of 100 gives 8 + 100 + 1 = 109, so
    // the trailer starts at byte 109.
    const auto ownSize = 8 + (size_t) juce::ByteOrder::littleEndianInt (bytes + 4) + 1;
    // A length that reaches past the decoded data leaves the trailer empty instead of reading
    // beyond it.
    if (ownSize <= component.getSize())
        result.trailer.append (bytes + ownSize, component.getSize() - ownSize);
    return result;
}

// Rebuilds a host state from `hostState` with its IComponent text replaced by the base64 of
// `document` followed by `trailer`, so a test can change the document, the trailer, or both.
// `hostState` must be one that splitHostState accepted: the head has to parse and carry an
// IComponent child.
juce::MemoryBlock joinHostState (const juce::MemoryBlock& hostState, const juce::XmlElement& document,
                                 const juce::MemoryBlock& trailer)
{
    auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    juce::MemoryBlock component;
    juce::AudioProcessor::copyXmlToBinary (document, component);
    component.append (trailer.getData(), trailer.getSize());
    // The old text is removed first because splitHostState reads all of the child's sub-text,
    // which would join the old base64 to the new.
    head->getChildByName ("IComponent")->deleteAllChildElements();
    head->getChildByName ("IComponent")->addTextElement (component.toBase64Encoding());

    juce::MemoryBlock out;
    juce::AudioProcessor::copyXmlToBinary (*head, out);
    return out;
}

// Moves each named parameter as a host's automation would, inside a change gesture.
void setNormalised (juce::AudioPluginInstance& instance, std::initializer_list<std::pair<const char*, float>> changes)
{
    for (const auto& [name, normalised] : changes)
    {
        auto* p = findParameter (instance, name);
        // ASSERT_NE returns only from this helper, so a missing name ends the remaining changes
        // and fails the test without a crash.
        ASSERT_NE (p, nullptr) << name;
        // The change sits inside a gesture so the host sees it the way it sees recorded
        // automation.
        p->beginChangeGesture();
        p->setValueNotifyingHost (normalised);
        p->endChangeGesture();
    }
}

// A fresh instance of the bundle with the host-saved `state` restored into it.
std::unique_ptr<juce::AudioPluginInstance> loadWithState (const juce::MemoryBlock& state)
{
    auto plugin = loadBundle();
    // A null instance is handed back as it is, so each caller's ASSERT_NE reports a bundle that
    // did not load.
    if (plugin != nullptr)
        plugin->setStateInformation (state.getData(), (int) state.getSize());
    return plugin;
}

// Compares the 25 plug-in parameters by their display text. Bypass and the wrapper's later
// parameters lie beyond index 24 and are left out. Values that differ below the display's
// precision still match.
void expectSameParameters (juce::AudioPluginInstance& restored, juce::AudioPluginInstance& saved)
{
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ (restored.getParameters()[i]->getCurrentValueAsText(), saved.getParameters()[i]->getCurrentValueAsText())
            << saved.getParameters()[i]->getName (100);
}

// Builds a 2-channel oversampler with factor 1 (2x), half-band polyphase IIR filters, maximum
// quality and no integer-latency setting. It is prepared for 512-sample blocks, like the plug-in
// in the latency test. Its fractional latency is rounded, because a host reports latency in whole
// samples.
int expectedLatency()
{
    juce::dsp::Oversampling<float> oversampler (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    oversampler.initProcessing (512);
    return (int) std::lround (oversampler.getLatencyInSamples());
}
} // namespace

TEST (PluginHost, BundleDescribesItselfAsTheInstrument)
{
    // The shared object sits under the bundle's x86_64-linux folder; without it, the scan below
    // has nothing to load.
    ASSERT_TRUE (bundleFile().getChildFile ("Contents/x86_64-linux/TARN Synth Zivo.so").existsAsFile())
        << "missing bundle " << bundleFile().getFullPathName();

    auto description = describeBundle();
    ASSERT_NE (description, nullptr) << "the bundle could not be scanned";
    EXPECT_EQ (description->name, "TARN Synth Zivo");
    EXPECT_EQ (description->manufacturerName, "TARNaudio");
    EXPECT_EQ (description->version, "1.0.0");
    EXPECT_EQ (description->category, "Instrument|Instrument|Synth");
    EXPECT_TRUE (description->isInstrument);

    auto moduleInfo = juce::JSON::parse (bundleFile().getChildFile ("Contents/Resources/moduleinfo.json"));
    ASSERT_TRUE (moduleInfo.isObject());
    auto* classes = moduleInfo["Classes"].getArray();
    ASSERT_NE (classes, nullptr);
    juce::StringArray ids;
    for (const auto& c : *classes)
    {
        ids.add (c["CID"].toString());
        // Only the processor and controller classes are checked for subcategories; other class
        // entries only add their CID.
        if (c["Category"] == "Audio Module Class" || c["Category"] == "Component Controller Class")
        {
            juce::StringArray sub;
            for (const auto& s : *c["Sub Categories"].getArray())
                sub.add (s.toString());
            EXPECT_EQ (sub.joinIntoString ("|"), "Instrument|Instrument|Synth");
        }
    }
    // Both class ids must appear, in any order.
    EXPECT_TRUE (ids.contains ("ABCDEF019182FAEB4B747A34446E6D72"));
    EXPECT_TRUE (ids.contains ("ABCDEF011234ABCD4B747A34446E6D72"));
}

TEST (PluginHost, ExposesItsParametersWithNamesDefaultsAndTexts)
{
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "TARN Synth Zivo");
    // An instrument with no audio input and one stereo output bus named "Output".
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");

    // In creation order, each with its default's text; then the wrapper's own "Bypass".
    const std::pair<const char*, const char*> expected[] = {
        { "Tone (Mellow)", "Off" },         { "Mode (Percuss)", "Off" },        { "Decay (Fast)", "On" },
        { "Zivo Booster", "50 %" },         { "Harmonics", "0 %" },             { "Warmth", "0 %" },
        { "Movement", "20 %" },             { "Width", "0 %" },                 { "Velocity Sensitivity", "70 %" },
        { "Arp Enabled", "Off" },           { "Arp BPM Override", "Host" },     { "Arp Rate", "2" },
        { "Master Volume", "85 %" },        { "Saturation Input", "+0.0 dB" },  { "Saturation", "0 %" },
        { "Saturation Output", "+0.0 dB" }, { "Saturation Mix", "0 %" },        { "Amp Attack", "12 ms" },
        { "Amp Decay", "1 ms" },            { "Amp Sustain", "100 %" },         { "Amp Release", "50 ms" },
        { "BBD Chorus", "0" },              { "Filter Resonance", "0 %" },      { "Filter Envelope", "0 %" },
        { "Filter Decay", "250 ms" },
    };

    const auto& params = plugin->getParameters();
    // Strictly greater, because at least the wrapper's Bypass must follow the listed parameters.
    ASSERT_GT (params.size(), (int) std::size (expected));
    for (int i = 0; i < (int) std::size (expected); ++i)
    {
        SCOPED_TRACE (expected[i].first);
        EXPECT_EQ (params[i]->getName (100), expected[i].first);
        EXPECT_TRUE (params[i]->isAutomatable());
        // Both the default's text and the current text are checked, so a fresh instance must also
        // sit at its defaults.
        EXPECT_EQ (params[i]->getText (params[i]->getDefaultValue(), 100), expected[i].second);
        EXPECT_EQ (params[i]->getCurrentValueAsText(), expected[i].second);
    }

    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    // Bypass must come right after the last listed parameter.
    EXPECT_EQ (bypass, params[(int) std::size (expected)]);
    EXPECT_EQ (bypass->getName (100), "Bypass");

    // Whatever else the wrapper adds stands for MIDI controllers and is not automatable.
    for (int i = (int) std::size (expected) + 1; i < params.size(); ++i)
        EXPECT_FALSE (params[i]->isAutomatable()) << params[i]->getName (100);
}

TEST (PluginHost, StateSavedByTheHostRestoresIntoASecondInstance)
{
    auto first = loadBundle();
    ASSERT_NE (first, nullptr);

    // Values are normalised; for example Width at 0.62 reads back as "62 %".
    setNormalised (*first, { { "Width", 0.62f }, { "Arp Enabled", 1.0f }, { "BBD Chorus", 1.0f },
                             { "Amp Release", 0.3f }, { "Tone (Mellow)", 1.0f } });

    juce::MemoryBlock hostState;
    first->getStateInformation (hostState);
    auto parts = splitHostState (hostState);
    ASSERT_NE (parts.document, nullptr);
    EXPECT_EQ (parts.document->getTagName(), "Parameters");
    // A fresh instance saves preset index 0.
    EXPECT_EQ (parts.document->getIntAttribute ("presetIndex", -1), 0);
    // Strictly greater than 15, so the marker comparison below starts inside the trailer.
    ASSERT_GT (parts.trailer.getSize(), 15u);
    EXPECT_EQ (std::memcmp (static_cast<const char*> (parts.trailer.getData()) + parts.trailer.getSize() - 15,
                            "JUCEPrivateData", 15), 0);

    // A state whose document carries another preset index, as one saved after stepping presets would.
    parts.document->setAttribute ("presetIndex", 9);
    auto second = loadWithState (joinHostState (hostState, *parts.document, parts.trailer));
    ASSERT_NE (second, nullptr);
    expectSameParameters (*second, *first);
    EXPECT_EQ (findParameter (*second, "Width")->getCurrentValueAsText(), "62 %");
    // Normalised 1.0 on BBD Chorus shows its top setting, "3"; its default is "0".
    EXPECT_EQ (findParameter (*second, "BBD Chorus")->getCurrentValueAsText(), "3");

    juce::MemoryBlock secondState;
    second->getStateInformation (secondState);
    auto secondParts = splitHostState (secondState);
    ASSERT_NE (secondParts.document, nullptr);
    // The edited index survives a restore and is written back by the next save.
    EXPECT_EQ (secondParts.document->getIntAttribute ("presetIndex", -1), 9);
}

// A damaged size in the wrapper's trailer once sent it reading through a wild pointer; a size that
// does not fit must leave the trailer unread and the document restored as usual.
TEST (PluginHost, StateWhoseTrailerSizeIsDamagedRestoresTheParametersWithoutACrash)
{
    auto first = loadBundle();
    ASSERT_NE (first, nullptr);
    // Bypass is switched on so that the intact-trailer case can show the wrapper still reads its
    // trailer.
    setNormalised (*first, { { "Width", 0.62f }, { "BBD Chorus", 1.0f }, { "Amp Release", 0.3f },
                             { "Filter Resonance", 0.4f }, { "Bypass", 1.0f } });

    juce::MemoryBlock hostState;
    first->getStateInformation (hostState);
    auto parts = splitHostState (hostState);
    ASSERT_NE (parts.document, nullptr);
    // The trailer ends with the private data's 64-bit size and the 15-byte marker.
    ASSERT_GT (parts.trailer.getSize(), (size_t) (8 + 8 + 15));
    // Offset of the 64-bit size field, 23 bytes before the end; a 60-byte trailer puts it at 37.
    const auto sizeField = parts.trailer.getSize() - 15 - 8;
    // Each restore pairs the saved document with a given trailer, so only the trailer varies
    // between cases.
    auto restore = [&] (const juce::MemoryBlock& trailer)
    {
        return loadWithState (joinHostState (hostState, *parts.document, trailer));
    };

    {
        SCOPED_TRACE ("the trailer as saved");
        auto second = restore (parts.trailer);
        ASSERT_NE (second, nullptr);
        expectSameParameters (*second, *first);
        // The wrapper still reads an intact trailer: it carries the bypass switch.
        EXPECT_EQ (second->getBypassParameter()->getValue(), 1.0f);
    }

    // Four edits per byte; with all 8 bytes of the size field this makes up to 32 damaged
    // trailers.
    const std::pair<const char*, std::function<juce::uint8 (juce::uint8)>> changes[] = {
        { "set to 0xFF", [] (juce::uint8) { return (juce::uint8) 0xff; } },
        { "set to 0x00", [] (juce::uint8) { return (juce::uint8) 0x00; } },
        { "lowest bit flipped", [] (juce::uint8 b) { return (juce::uint8) (b ^ 0x01); } },
        { "highest bit flipped", [] (juce::uint8 b) { return (juce::uint8) (b ^ 0x80); } },
    };
    for (size_t byte = 0; byte < 8; ++byte)
        for (const auto& [label, change] : changes)
        {
            // A fresh copy for each case, so exactly one byte differs from the saved trailer.
            auto trailer = parts.trailer;
            auto& b = static_cast<juce::uint8*> (trailer.getData())[sizeField + byte];
            // For example, "set to 0x00" on a byte that is already zero gives back the saved
            // trailer, so that case is skipped.
            if (change (b) == b)
                continue; // the saved state itself, restored above
            b = change (b);

            SCOPED_TRACE ("size byte " + juce::String ((int) byte) + " " + label);
            auto second = restore (trailer);
            ASSERT_NE (second, nullptr);
            // Bypass is not compared here, because it is carried in the damaged trailer.
            expectSameParameters (*second, *first);
        }
}

TEST (PluginHost, ReportsLatencyAndTailAndRendersSilenceOnMonoAndStereo)
{
    // A fresh instance for each layout, so no state from the stereo run carries into the mono run.
    for (auto set : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() })
    {
        SCOPED_TRACE (set.getDescription());
        auto plugin = loadBundle();
        ASSERT_NE (plugin, nullptr);

        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (set);
        ASSERT_TRUE (plugin->setBusesLayout (layout));

        plugin->prepareToPlay (48000.0, 512);
        EXPECT_EQ (plugin->getLatencySamples(), expectedLatency());
        // The plug-in reports exactly a 2-second tail.
        EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 2.0);

        // Twenty 512-sample blocks with no MIDI must come out finite and exactly zero on every
        // channel.
        auto out = render (*plugin, set.size(), 512, 20, [] (int, juce::MidiBuffer&) {});
        EXPECT_TRUE (allFinite (out));
        EXPECT_EQ (out.getMagnitude (0, out.getNumSamples()), 0.0f);
        plugin->releaseResources();
    }
}

TEST (PluginHost, AParameterNamedAgainWithAValueThatIsNotANumberKeepsItsValue)
{
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    // Changed without a gesture, which is enough to move values away from their defaults before
    // saving.
    for (const auto& [name, normalised] : { std::pair { "Harmonics", 0.7f }, { "Filter Resonance", 0.6f },
                                            { "Amp Sustain", 0.5f }, { "Amp Decay", 0.4f } })
        findParameter (*plugin, name)->setValueNotifyingHost (normalised);

    // The text of each of the 25 parameters before any restore, which both states must reproduce.
    juce::StringArray texts;
    for (int i = 0; i < 25; ++i)
        texts.add (plugin->getParameters()[i]->getCurrentValueAsText());

    juce::MemoryBlock goodState;
    plugin->getStateInformation (goodState);
    auto parts = splitHostState (goodState);
    ASSERT_NE (parts.document, nullptr);

    // Every parameter named a second time, with "nan".
    juce::StringArray ids;
    for (auto* param : parts.document->getChildIterator())
        ids.add (param->getStringAttribute ("id"));
    // One PARAM per plug-in parameter, so each id gets exactly one duplicate below.
    ASSERT_EQ (ids.size(), 25);
    for (const auto& id : ids)
    {
        // The duplicates are appended after the originals, so each id is met first with its good
        // value and then with "nan".
        auto* again = parts.document->createNewChildElement ("PARAM");
        again->setAttribute ("id", id);
        again->setAttribute ("value", "nan");
    }
    const auto badState = joinHostState (goodState, *parts.document, parts.trailer);

    // Prepares and renders 40 blocks of 512 at 48 kHz: note 36 on at block 0 and off at block 30.
    auto playNote = [&plugin]
    {
        plugin->prepareToPlay (48000.0, 512);
        return render (*plugin, 2, 512, 40, [] (int block, juce::MidiBuffer& midi)
        {
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 0);
            if (block == 30)
                midi.addEvent (juce::MidiMessage::noteOff (1, 36), 0);
        });
    };

    // The bad state comes first; reloading the good state afterwards checks the instance still
    // restores and plays normally after it.
    const juce::MemoryBlock* states[] = { &badState, &goodState };
    for (const auto* state : states)
    {
        SCOPED_TRACE (state == &badState ? "with nan" : "good state again");
        // Both states must leave every parameter at the text saved before, so the "nan" duplicates
        // change nothing.
        plugin->setStateInformation (state->getData(), (int) state->getSize());
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ (plugin->getParameters()[i]->getCurrentValueAsText(), texts[i]) << plugin->getParameters()[i]->getName (100);

        const auto out = playNote();
        EXPECT_TRUE (allFinite (out));
        // The note must be audible, so the restore left no parameter that silences the voice.
        EXPECT_GT (out.getMagnitude (0, out.getNumSamples()), 0.01f);
        plugin->releaseResources();
    }
}
