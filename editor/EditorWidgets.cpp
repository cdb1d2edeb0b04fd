/*
 * Three small editor widgets built on framework controls. The first is an editable label that
 * shows a slider's position as a whole percentage and writes typed percentages back. The second is
 * a horizontal slider with its value-to-position mapping mirrored. The third is a tempo box that
 * keeps the user's text until the deferred focus-lost report has been handled. The label listens
 * to its slider for its whole life, so every slider change, including one its own edit causes,
 * re-syncs the shown text.
 */
#include "EditorWidgets.h"

#include <cmath>

#include "Palette.h"

KnobValueLabel::KnobValueLabel (juce::Slider& s)
    : juce::Label ({}, {}), slider (s)
{
    // Removed again in the destructor, so the slider must outlive the label.
    slider.addListener (this);

    setEditable (true, true, false);
    setJustificationType (juce::Justification::centred);
    setMouseCursor (juce::MouseCursor::IBeamCursor);

    setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::Label::textColourId, TARNColours::textMid);
    setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xE0F0E8D4));
    setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0x70C87820));
    setColour (juce::Label::textWhenEditingColourId, TARNColours::textDark);

    // Made once, at the design size: resizing the window leaves it.
    setFont (tarnFont (10.0f, "", 1.0f));

    syncToSlider();
}

KnobValueLabel::~KnobValueLabel()
{
    slider.removeListener (this);
}

void KnobValueLabel::syncToSlider()
{
    const double minimum = slider.getMinimum();
    const double range = slider.getMaximum() - minimum;

    // A zero or inverted range would divide by zero, so a dash is shown instead.
    if (range <= 0.0)
    {
        setText ("--", juce::dontSendNotification);
        return;
    }

    // Default rounding mode: halves go to the even neighbour.
    const double percent = std::nearbyint ((slider.getValue() - minimum) / range * 100.0);
    // Example: minimum 20, maximum 220, value 70 gives 50 / 200 × 100 = 25, shown as "25%"; an
    // exact 12.5 would show "12%".
    setText (juce::String ((juce::int64) percent) + "%", juce::dontSendNotification);
}

void KnobValueLabel::textWasEdited()
{
    // Percent signs, spaces and tabs are stripped, so "40 %" and "40%" both read as 40.
    float typed = getText().trim().removeCharacters ("% \t").getFloatValue();

    // The framework reads "nan" as a number; it must not reach the slider and its parameter.
    if (std::isnan (typed))
        typed = 0.0f;

    // Out-of-range input is clamped: "150" sets the maximum and "-5" the minimum.
    const float p = juce::jlimit (0.0f, 100.0f, typed);

    const double minimum = slider.getMinimum();
    const double maximum = slider.getMaximum();
    // Example: range 0 to 10 and typed 35 gives 0 + 0.35 × 10 = 3.5.
    slider.setValue (minimum + (double) p / 100.0 * (maximum - minimum), juce::sendNotificationSync);

    // Show what the slider actually took after snapping to its interval.
    syncToSlider();
}

void KnobValueLabel::sliderValueChanged (juce::Slider*)
{
    syncToSlider();
}

double ReversedHorizontalSlider::proportionOfLengthToValue (double proportion)
{
    // Both overrides mirror the proportion, so they stay inverse to each other; overriding only
    // one would make dragging and drawing disagree.
    return juce::Slider::proportionOfLengthToValue (1.0 - proportion);
}

double ReversedHorizontalSlider::valueToProportionOfLength (double value)
{
    return 1.0 - juce::Slider::valueToProportionOfLength (value);
}

bool TempoBox::holdsTypedText() const
{
    // True while focused, and still true after the focus leaves until focusLossTaken clears the
    // flag.
    return focusLossPending || hasKeyboardFocus (true);
}

void TempoBox::focusLost (FocusChangeType cause)
{
    // Set before the base handler runs, so holdsTypedText already holds when the deferred report
    // is queued.
    focusLossPending = true;
    juce::TextEditor::focusLost (cause);
}

TARNKeyboard::~TARNKeyboard() = default;
