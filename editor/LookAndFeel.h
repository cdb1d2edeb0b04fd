#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <vector>

#include "Palette.h"
#include "PropertyKeys.h"

// The editor's painted hardware look: image knobs, bare image thumbs, pill and segment
// buttons, lamp toggles and an image-backed popup menu. Per-control variants are picked by
// the component property keys of TARNPropertyKeys, which the editor sets.
class TARNLAF : public juce::LookAndFeel_V4
{
public:
    // Slots of `images`, filled by the editor; an invalid image selects the vector fallback.
    enum ImageSlot
    {
        knobBodyImage = 0,
        knobPointerImage,
        sliderThumbImage,
        indicatorOnImage,
        indicatorOffImage,
        popupBackgroundImage,
        numImages
    };

    TARNLAF();
    ~TARNLAF() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    int getPopupMenuBorderSize() override;
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle style, juce::Slider& slider) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;

    // Nine-slice of the popup image over a menu of this size; nothing when the image is missing.
    void drawPopupBgImage (juce::Graphics& g, int width, int height) const;

    // Text with a one-pixel dark outline, in the font already set on g.
    static void drawOutlinedMenuText (juce::Graphics& g, const juce::String& text, int x, int y, int width, int height,
                                      juce::Justification justification, juce::Colour colour);

    juce::Colour accent { kAccent };
    std::array<juce::Image, numImages> images;

    // The scale of the window this look-and-feel draws, which its editor's layout sets: the texts
    // it draws follow it, its other sizes do not.
    float uiScale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TARNLAF)
};

// The scale that c's painted texts follow: that of the TARNLAF it draws with, else 1.0.
float uiScaleOf (const juce::Component& c);

// The geometry rules behind TARNLAF's drawing, kept apart so that they can be checked alone.
namespace TARNLAFGeometry
{
// Fill and outline of a pill, segment or toggle background; draws nothing when !visible.
struct StateStyle
{
    bool visible = false;
    juce::Colour fill, outline;
    float thickness = 0.0f;
};
StateStyle stateStyle (bool on, bool down, bool highlighted, juce::Colour accent, float onOutlineAlpha);

// Shape of a text-button background: a pill (corner = half the height) or, when segmentPos is
// not empty, a segment with corner 5.5 whose left/right corners are rounded per position.
struct ButtonShape
{
    juce::Rectangle<float> area;
    float corner = 0.0f;
    bool isSegment = false;
    bool roundLeft = true, roundRight = true;
};
ButtonShape buttonShape (juce::Rectangle<int> localBounds, const juce::String& segmentPos);

// Where the indicator image of a pill toggle goes (scaled to `size` pixels high).
struct IndicatorPlacement
{
    float size = 0.0f;
    juce::Point<float> topLeft;
};
IndicatorPlacement indicatorPlacement (juce::Rectangle<float> pill);

// The vector knob's circle: inner box inset by 4, radius R, arc radius 0.9 R, ticks above R 14.
struct VectorKnob
{
    float cx = 0, cy = 0, radius = 0, arcRadius = 0;
    bool showTicks = false;
};
VectorKnob vectorKnob (int x, int y, int width, int height);
bool showsValueArc (float sliderPos);

// Transforms of the image knob's body and pointer; the pointer uses the body's scale.
struct ImageKnob
{
    juce::AffineTransform body, pointer;
};
ImageKnob imageKnob (int x, int y, int width, int height, int bodyW, int bodyH, int pointerW, int pointerH, float angle);

// The linear slider's thumb: destination box of the image (thumbImageWidth > 0) or the fallback bar.
juce::Rectangle<float> linearThumb (bool horizontal, int x, int y, int width, int height, float sliderPos,
                                    int thumbImageWidth);
float linearThumbFallbackCorner (bool horizontal);

// Nine-slice of an iw x ih image onto a width x height menu, pieces in drawing order.
int nineSliceCorner (int width, int height, int iw, int ih);
struct SlicePiece
{
    juce::Rectangle<int> dest, source;
};
std::vector<SlicePiece> nineSlice (int width, int height, int iw, int ih);

// Popup-menu item geometry.
juce::Rectangle<int> separatorLine (juce::Rectangle<int> area);
juce::Rectangle<float> tickBar (juce::Rectangle<int> area);
} // namespace TARNLAFGeometry
