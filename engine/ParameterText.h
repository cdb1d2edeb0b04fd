#pragma once

#include <juce_core/juce_core.h>

// The value-to-text rules of the continuous parameters (the length limit is not used).
namespace ParameterText
{
juce::String percent (float value, int maximumLength);
juce::String tempo (float value, int maximumLength);
juce::String decibel (float value, int maximumLength);
juce::String time (float value, int maximumLength);
} // namespace ParameterText
