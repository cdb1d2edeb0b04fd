/*
 * Checks KnobValueLabel and ReversedHorizontalSlider. The label follows a slider, showing its
 * position as a whole percent of the slider's range (halves round to even, "--" for an empty
 * range). Typed text is read as a percent, clamped, and sent to the slider, after which the label
 * shows the value the slider actually took. The reversed slider mirrors the proportion-to-value
 * mapping while keeping the skew.
 */
#include <gtest/gtest.h>

#include "EditorWidgets.h"

namespace
{
// Types into the label as a user would: the edit ends with the label's own notification.
struct TypingLabel : public KnobValueLabel
{
    using KnobValueLabel::KnobValueLabel;

    // Sets the text without notification and then calls the protected textWasEdited, so the edit
    // is handled once, the way a finished user edit is.
    void type (const juce::String& text)
    {
        setText (text, juce::dontSendNotification);
        textWasEdited();
    }
};
} // namespace

TEST (KnobValueLabel, ShowsTheSliderPositionAsAWholePercentHalvesToEven)
{
    struct Case
    {
        double value;
        const char* text;
    };

    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0, 0.0);
    KnobValueLabel label (slider);

    // 0.125 is 12.5 and shows 12, while 0.375 is 37.5 and shows 38: halves go to the even
    // neighbour.
    for (const auto& c : { Case { 0.0, "0%" }, Case { 1.0, "100%" }, Case { 0.29, "29%" },
                           Case { 0.125, "12%" }, Case { 0.375, "38%" } })
    {
        slider.setValue (c.value, juce::sendNotificationSync);
        EXPECT_EQ (label.getText(), c.text) << c.value;
    }

    // The percentage is of the slider's own range, not of zero to one.
    juce::Slider gain (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    gain.setRange (-20.0, 20.0, 0.0);
    gain.setValue (10.0);
    KnobValueLabel gainLabel (gain);
    // (10 - (-20)) / 40 = 0.75. The label is built after the value was set, so it shows the value
    // from construction, without any change notification.
    EXPECT_EQ (gainLabel.getText(), "75%");
}

TEST (KnobValueLabel, EmptyRangeShowsDashesAndAnEditGoesToTheMinimum)
{
    // The framework's range constructors refuse an empty range; its fields do not.
    juce::NormalisableRange<double> empty;
    // start == end == 0.5 gives a range where min equals max; a typed "40" leaves the slider at
    // 0.5, its minimum.
    empty.start = empty.end = 0.5;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setNormalisableRange (empty);
    ASSERT_EQ (slider.getMinimum(), slider.getMaximum());
    TypingLabel label (slider);
    EXPECT_EQ (label.getText(), "--");

    label.type ("40");
    EXPECT_EQ (slider.getValue(), 0.5);
    EXPECT_EQ (label.getText(), "--");
}

TEST (KnobValueLabel, TypedPercentMovesTheSliderClampedAndShowsWhereItLanded)
{
    struct Case
    {
        const char* typed;
        double value;
        const char* shown;
    };

    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0, 0.0);
    TypingLabel label (slider);

    // Text that does not read as a number ("abc", "", "nan") lands at the minimum; "inf" and "150"
    // clamp to the maximum; spaces, tabs and a percent sign are ignored.
    const Case cases[] = {
        { "50%", 0.5, "50%" },   { "50 %", 0.5, "50%" },   { "   50", 0.5, "50%" },
        { "150", 1.0, "100%" },  { "-20", 0.0, "0%" },     { "abc", 0.0, "0%" },
        { "", 0.0, "0%" },       { "nan", 0.0, "0%" },     { "inf", 1.0, "100%" },
        { "\t33.3%\t", 0.333, "33%" },
    };

    for (const auto& c : cases)
    {
        // Resets to 0.7 before each case, so an edit that did nothing would show up as 0.7.
        slider.setValue (0.7);
        label.type (c.typed);
        EXPECT_NEAR (slider.getValue(), c.value, 1.0e-6) << '"' << c.typed << '"';
        EXPECT_EQ (label.getText(), c.shown) << '"' << c.typed << '"';
    }
}

TEST (KnobValueLabel, ShowsTheValueTheSliderSnappedTo)
{
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0, 0.25);
    TypingLabel label (slider);

    // 40% is 0.4, which snaps to 0.5 with a 0.25 interval (0.1 away, against 0.15 from 0.25), and
    // the label shows 50%, not the typed 40.
    label.type ("40");
    EXPECT_EQ (slider.getValue(), 0.5);
    EXPECT_EQ (label.getText(), "50%");
}

TEST (KnobValueLabel, StopsListeningWhenDestroyed)
{
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0, 0.0);
    {
        KnobValueLabel label (slider);
    }
    // The label went out of scope above, so this change notifies no listener.
    slider.setValue (0.4, juce::sendNotificationSync); // would reach a dead listener otherwise
    EXPECT_EQ (slider.getValue(), 0.4);
}

TEST (ReversedHorizontalSlider, MaximumIsAtTheLeftEnd)
{
    ReversedHorizontalSlider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setRange (0.0, 10.0, 0.0);
    slider.setSkewFactor (0.5);

    // Proportion 0, the left end, gives the maximum of 10.
    EXPECT_DOUBLE_EQ (slider.proportionOfLengthToValue (0.0), 10.0);
    EXPECT_DOUBLE_EQ (slider.proportionOfLengthToValue (1.0), 0.0);
    EXPECT_DOUBLE_EQ (slider.valueToProportionOfLength (10.0), 0.0);
    EXPECT_DOUBLE_EQ (slider.valueToProportionOfLength (0.0), 1.0);

    juce::Slider plain (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    plain.setRange (0.0, 10.0, 0.0);
    plain.setSkewFactor (0.5);

    for (double p : { 0.1, 0.3, 0.5, 0.8 })
    {
        const double v = slider.proportionOfLengthToValue (p);
        EXPECT_NEAR (slider.valueToProportionOfLength (v), p, 1.0e-12);
        // The skew is kept, only mirrored.
        EXPECT_NEAR (v, plain.proportionOfLengthToValue (1.0 - p), 1.0e-12);
    }
}

TEST (ReversedHorizontalSlider, DraggingLeftRaisesTheValue)
{
    ReversedHorizontalSlider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0, 0.0);
    slider.setBounds (0, 0, 100, 20);
    slider.setValue (0.5);

    const auto now = juce::Time::getCurrentTime();
    const auto event = [&] (float x, bool dragged)
    {
        // The mouse-down position stays at x = 50, and each event carries its own x.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, 10.0f },
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &slider, &slider, now, { 50.0f, 10.0f }, now, 1, dragged);
    };

    slider.mouseDown (event (50.0f, false));
    // Dragging from 50 to 20 moves left, which must raise the value.
    slider.mouseDrag (event (20.0f, true));
    slider.mouseUp (event (20.0f, true));

    EXPECT_GT (slider.getValue(), 0.5);
}
