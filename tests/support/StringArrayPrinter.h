#pragma once

#include <juce_core/juce_core.h>
#include <ostream>

// Lets a failing comparison of two lists of names show the names, not the object's bytes.
namespace juce
{
inline void PrintTo (const StringArray& strings, std::ostream* out)
{
    *out << "{ ";
    for (int i = 0; i < strings.size(); ++i)
        *out << (i > 0 ? ", \"" : "\"") << strings[i] << "\"";
    *out << " }";
}
} // namespace juce
