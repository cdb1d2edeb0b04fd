#pragma once

// Opens and closes a processor's editor as a host's plug-in wrapper does: the processor makes
// it through createEditorIfNeeded, and lets go of it (editorBeingDeleted) before it is deleted.

#include "PluginEditor.h"
#include "PluginProcessor.h"

#include <memory>

namespace zivo::test
{
struct CloseAsHost
{
    void operator() (juce::AudioProcessorEditor* editor) const
    {
        if (editor == nullptr)
            return;

        editor->processor.editorBeingDeleted (editor);
        delete editor;
    }
};

using HostedEditor = std::unique_ptr<TARNSynthZivoEditor, CloseAsHost>;

inline HostedEditor openEditor (juce::AudioProcessor& processor)
{
    return HostedEditor (dynamic_cast<TARNSynthZivoEditor*> (processor.createEditorIfNeeded()));
}
} // namespace zivo::test
