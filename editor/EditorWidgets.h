#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

// An editable label that shows a slider's position as a whole percentage of its range
// and moves the slider when a percentage is typed in.
class KnobValueLabel : public juce::Label, private juce::Slider::Listener
{
public:
    explicit KnobValueLabel (juce::Slider& s);
    ~KnobValueLabel() override;

    void syncToSlider();

protected:
    void textWasEdited() override;

private:
    void sliderValueChanged (juce::Slider*) override;

    juce::Slider& slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobValueLabel)
};

// A horizontal slider whose maximum lies at the left end.
class ReversedHorizontalSlider : public juce::Slider
{
public:
    using juce::Slider::Slider;

    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;
};

// The typed-tempo box. The framework reports a focus loss to onFocusLost through the message
// queue, so the text stays the user's from the moment the focus leaves until that report is taken.
class TempoBox : public juce::TextEditor
{
public:
    // While this holds, nothing but the user may change the text.
    bool holdsTypedText() const;

    // Called by the focus-lost callback once it has taken the text.
    void focusLossTaken() noexcept { focusLossPending = false; }

    void focusLost (FocusChangeType cause) override;

private:
    bool focusLossPending = false;
};

// The on-screen keyboard under the program's own name.
class TARNKeyboard : public juce::MidiKeyboardComponent
{
public:
    using juce::MidiKeyboardComponent::MidiKeyboardComponent;
    ~TARNKeyboard() override;
};
