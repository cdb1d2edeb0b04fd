/*
 * Draws the preset name plate and the row of preset dots. The name button shows the user preset's
 * name when one is set. Otherwise it shows the factory row's name and its tag line, each read
 * through a clamped index. The dots' positions come from two static functions that need only the
 * component's size.
 */
#include "PresetDisplay.h"

#include "FactoryPresets.h"
#include "LookAndFeel.h"

// Tag lines in kPresets row order, kept as UTF-8 byte escapes and turned into juce::String by
// fromUTF8 when shown.
const char* const kPresetTags[11] = {
    "DEEP  \xC2\xB7  WARM  \xC2\xB7  WIDE",
    "SMOOTH  \xC2\xB7  ROUND  \xC2\xB7  SOFT",
    "BRIGHT  \xC2\xB7  CUTTING  \xC2\xB7  MODERN",
    "HEAVY  \xC2\xB7  GROOVY  \xC2\xB7  GOSPEL",
    "MASSIVE  \xC2\xB7  SUB  \xC2\xB7  RUMBLE",
    "VINTAGE  \xC2\xB7  ANALOG  \xC2\xB7  CHORUS",
    "FAT  \xC2\xB7  FUNK  \xC2\xB7  LADDER",
    "DETUNED  \xC2\xB7  GROWL  \xC2\xB7  WIDE",
    "BRASSY  \xC2\xB7  POLY  \xC2\xB7  80s",
    "RUBBER  \xC2\xB7  ROUND  \xC2\xB7  FUNK",
    "ACID  \xC2\xB7  SQUELCH  \xC2\xB7  RESONANT",
};

// Ties this table's length to the preset count; the header declares the array with a literal 11,
// which must change along with it.
static_assert (sizeof (kPresetTags) / sizeof (kPresetTags[0]) == kNumFactoryPresets,
               "one tag line per factory preset");

//==============================================================================
PresetNameButton::PresetNameButton()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setRepaintsOnMouseActivity (true);
}

void PresetNameButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void PresetNameButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void PresetNameButton::mouseDown (const juce::MouseEvent&)
{
    repaint();
    // The action runs on the press, not on the release; mouseUp only repaints.
    if (onClick)
        onClick();
}

void PresetNameButton::mouseUp (const juce::MouseEvent&)
{
    repaint();
}

// A factoryIndex of 14 reads row 10, and one of -1 reads row 0.
int PresetNameButton::safeFactoryIndex() const
{
    // The tables are read by this index; never read past them whatever was written.
    return juce::jlimit (0, kNumFactoryPresets - 1, factoryIndex);
}

juce::String PresetNameButton::getShownName() const
{
    if (currentUserPresetName.isNotEmpty())
        return currentUserPresetName;
    return kPresets[safeFactoryIndex()].name;
}

juce::String PresetNameButton::getShownTagLine() const
{
    if (currentUserPresetName.isNotEmpty())
        return {};
    return juce::String::fromUTF8 (kPresetTags[safeFactoryIndex()]);
}

void PresetNameButton::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds();
    const int x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    // Everything is placed from the vertical middle: the name's 40-pixel box starts 30 above it
    // and the tag line's 16-pixel row starts 14 below it.
    const int my = y + h / 2;

    const auto name = getShownName();
    const auto tags = getShownTagLine();
    const auto scale = uiScaleOf (*this); // the texts follow the window of the look-and-feel it draws with

    g.setFont (tarnFont (27.0f, "Bold", scale).withExtraKerningFactor (0.18f));

    // A light copy one pixel lower reads as an engraved highlight under the letters.
    g.setColour (TARNColours::bgPanelTop.withAlpha (0.55f));
    g.drawText (name, x, my - 29, w, 40, juce::Justification::centred, true);

    g.setColour (hovered ? TARNColours::textDark : juce::Colour (0xFF1F1810));
    g.drawText (name, x, my - 30, w, 40, juce::Justification::centred, true);

    if (tags.isNotEmpty())
    {
        g.setFont (tarnFont (11.0f, "Bold", scale).withExtraKerningFactor (0.3f));
        g.setColour (TARNColours::textMid.withAlpha (0.85f));
        g.drawText (tags, x, my + 14, w, 16, juce::Justification::centred, true);
    }
}

//==============================================================================
float PresetDotsComponent::dotStep (float width) noexcept
{
    // Below 160 the eleven dots' ten gaps share the span exactly, so width 100 leaves 88 and a
    // step of 8.8. At width 172 both branches give 16, so the step never jumps.
    const auto span = width - 12.0f;
    return span < 160.0f ? span / 10.0f : 16.0f;
}

juce::Point<float> PresetDotsComponent::dotCentre (int i, float width, float height) noexcept
{
    const auto step = dotStep (width);
    // Dot 5 sits on the middle and dot 0 five steps to its left: width 200 with step 16 puts dot 0
    // at 20 and dot 10 at 180.
    return { width / 2.0f - 5.0f * step + (float) i * step, height / 2.0f };
}

void PresetDotsComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // selectedIndex is only compared: a value outside the row lights no dot.
    for (int i = 0; i < kNumFactoryPresets; ++i)
    {
        const auto centre = dotCentre (i, w, h);
        drawDot (g, centre.x, centre.y, 4.0f, i == selectedIndex);
    }
}

void PresetDotsComponent::drawDot (juce::Graphics& g, float x, float y, float r, bool active)
{
    if (active)
    {
        // The lit dot gets a radial halo twice its radius, fading from the accent to transparent:
        // r 4 gives a 16-pixel disc under the 8-pixel dot.
        g.setGradientFill (juce::ColourGradient (accent.withAlpha (0.18f), x, y,
                                                 juce::Colours::transparentBlack, x + 2.0f * r, y, true));
        g.fillEllipse (x - 2.0f * r, y - 2.0f * r, 4.0f * r, 4.0f * r);
    }

    const auto light = active ? accent.brighter (0.25f) : juce::Colour (0xFFBAB1A0);
    const auto dark = active ? accent.darker (0.55f) : juce::Colour (0xFF7A7268);
    // The light centre of this radial gradient sits up and to the left of the middle, which domes
    // the dot; the white ellipse drawn next is its highlight.
    g.setGradientFill (juce::ColourGradient (light, x - 0.35f * r, y - 0.45f * r,
                                             dark, x + 0.5f * r, y + 0.6f * r, true));
    g.fillEllipse (x - r, y - r, 2.0f * r, 2.0f * r);

    g.setColour (juce::Colours::white.withAlpha (active ? 0.65f : 0.34f));
    g.fillEllipse (x - 0.5f * r, y - 0.72f * r, 0.62f * r, 0.42f * r);

    g.setColour (juce::Colour (active ? 0x70000000u : 0x60000000u));
    g.drawEllipse (x - r, y - r, 2.0f * r, 2.0f * r, 0.8f);
}
