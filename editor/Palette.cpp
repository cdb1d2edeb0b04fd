/*
 * Chooses the display typeface once from a preference list and builds fonts in it, scaled to the
 * window.
 */
#include "Palette.h"

const juce::String& tarnDisplayFont()
{
    // Holds the first installed match; it stays empty when none is installed, so each later call
    // searches the list again.
    static juce::String cached;
    if (cached.isNotEmpty())
        return cached;

    const auto installed = juce::Font::findAllTypefaceNames();
    for (const char* candidate : { "Montserrat", "Futura", "Avenir Next", "Avenir", "SF Pro Display",
                                   "Helvetica Neue", "Segoe UI", "Tahoma", "Arial" })
    {
        if (installed.contains (candidate))
        {
            cached = candidate;
            break;
        }
    }
    return cached;
}

juce::Font tarnFont (float size, const char* style, float scale)
{
    // The height is size times scale: 15 at 1.5 gives 22.5.
    auto options = juce::FontOptions().withHeight (size * scale);

    const auto& name = tarnDisplayFont();
    if (name.trim().isNotEmpty())
        options = options.withName (name);

    const juce::String styleName (style);
    if (styleName.isNotEmpty())
        options = options.withStyle (styleName);

    return juce::Font (options);
}
