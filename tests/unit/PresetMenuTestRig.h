#pragma once

// A real processor and editor with the user-data folder pointed at a temporary folder, a record
// of what the host hears, and (from OnDesktop.h) a driver that shows the editor in its own window
// and feeds it mouse and key events through that window.

#include <gtest/gtest.h>

#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "presets/UserPresetFile.h"
#include "presets/UserPresetStore.h"
#include "support/StringArrayPrinter.h"

#include "HostedEditor.h"
#include "OnDesktop.h"

#include <memory>
#include <vector>

namespace zivo::test
{
// A fresh user-data folder for as long as it lives; editors built meanwhile read and write only there.
class TempUserFolder
{
public:
    TempUserFolder() { folder.createDirectory(); }
    ~TempUserFolder() { folder.deleteRecursively(); }

    juce::File presetFile() const { return folder.getChildFile ("CorvinTessalyAudio/TARNSynthZivo/UserPresets.xml"); }
    juce::ValueTree storedPresets() const { return UserPresetFile (presetFile()).load(); }
    juce::StringArray storedNames() const { return UserPresetStore::getNames (storedPresets()); }

    // Puts a file in place as another program could have written it.
    bool writePresets (const juce::ValueTree& store) const
    {
        return presetFile().getParentDirectory().createDirectory().wasOk()
               && presetFile().replaceWithText (store.toXmlString());
    }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("zivo-editor-presets", "");

private:
    UserPresetFile::ScopedBaseFolder scope { folder };
};

// What the host hears from the processor: change gestures and value changes, by parameter ID.
class HostLog : public juce::AudioProcessorListener
{
public:
    struct Event
    {
        char kind; // 'b' gesture begin, 'e' gesture end, 'c' value change
        juce::String id;
    };

    explicit HostLog (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostLog() override { processor.removeListener (this); }

    std::vector<Event> events;

    // Gesture events only, as "b:ID" and "e:ID".
    juce::StringArray gestures() const
    {
        juce::StringArray result;
        for (const auto& e : events)
            if (e.kind != 'c')
                result.add (juce::String::charToString ((juce::juce_wchar) e.kind) + ":" + e.id);
        return result;
    }

    bool touched (const juce::String& id) const
    {
        for (const auto& e : events)
            if (e.id == id)
                return true;
        return false;
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { add ('c', index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add ('b', index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add ('e', index); }

private:
    void add (char kind, int index)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
        events.push_back ({ kind, p != nullptr ? p->getParameterID() : juce::String (index) });
    }

    juce::AudioProcessor& processor;
};

// A processor and its editor, reading and writing user presets in a temporary folder.
struct EditorRig
{
    TempUserFolder user;
    std::unique_ptr<TARNSynthZivoProcessor> processor = std::make_unique<TARNSynthZivoProcessor>();
    HostedEditor editor = openEditor (*processor);

    void rebuildEditor()
    {
        editor.reset();
        editor = openEditor (*processor);
    }

    juce::RangedAudioParameter& param (const juce::String& id) { return *processor->parameters.getParameter (id); }
    float value (const juce::String& id) { return param (id).convertFrom0to1 (param (id).getValue()); }
    void set (const juce::String& id, float plain) { param (id).setValueNotifyingHost (param (id).convertTo0to1 (plain)); }
};
} // namespace zivo::test
