#pragma once

// The sounds the regression test and the benchmark play: a factory preset applied as the editor
// applies it, and the setting with every stage at work.

#include "presets/FactoryPresets.h"
#include "PluginProcessor.h"
#include "support/Parameters.h"

#include <utility>

namespace zivo::test
{
// The values a factory preset writes, each converted by its parameter, in the editor's order (chorus last).
inline void applyFactoryPreset (TARNSynthZivoProcessor& processor, const FactoryPreset& p)
{
    for (const auto& [id, value] : presetParameterValues (p))
        setReal (processor, id, value);
}

// Every stage at work: both choruses, full movement, saturation and width, a fast arpeggio.
inline void applyHeaviest (TARNSynthZivoProcessor& processor)
{
    setReal (processor, "JUNO_CHORUS", 3.0f);
    setReal (processor, "MOVEMENT", 1.0f);
    setReal (processor, "SAT_MIX", 1.0f);
    setReal (processor, "WIDTH", 1.0f);
    setReal (processor, "ARP_ON", 1.0f);
    setReal (processor, "ARP_BPM_OVERRIDE", 300.0f);
    setReal (processor, "ARP_RATE", 2.0f);
}
} // namespace zivo::test
