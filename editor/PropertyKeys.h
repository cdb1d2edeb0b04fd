#pragma once

#include <juce_core/juce_core.h>

// Keys of the component properties through which the editor picks how TARNLAF draws a control.
// Each counts by its presence alone, except segmentPos, which holds "left", "middle" or "right".
namespace TARNPropertyKeys
{
inline const juce::Identifier useImageKnob { "useImageKnob" };
inline const juce::Identifier useBackgroundStyle { "useBackgroundStyle" };
inline const juce::Identifier showIndicator { "showIndicator" };
inline const juce::Identifier segmentPos { "segmentPos" };
inline const juce::Identifier isInvisibleHit { "isInvisibleHit" };
inline const juce::Identifier isPresetArrow { "isPresetArrow" };
} // namespace TARNPropertyKeys
