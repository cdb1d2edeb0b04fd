/*
 * Builds the three overlay cards the presets use: one saves a name, one confirms an action and one
 * shows a notice, all on shared helpers in the anonymous namespace. Each dialog works out its card
 * from its own size with cardIn, paints the dimmed backdrop and the card, and places its children
 * from the card's top-left corner in resized. Buttons, keys and presses outside the card all end
 * in the owner's callbacks through notify, so a callback left unset makes that action do nothing.
 */
#include "PresetDialogs.h"

#include <utility>

namespace
{
const juce::Colour cardFill { 0xFF1F1F1F };
// Cap on the width a card is fitted into: the card is 40 narrower and its content 88 narrower,
// which leaves a 24-pixel margin inside each side of the card.
constexpr int maxCardSpan = 460;

juce::Font dialogFont (float size)
{
    return juce::Font (juce::FontOptions ("SF Pro Display", size, juce::Font::plain));
}

// The card is centred and keeps its size whatever the UI scale; it narrows only in a narrow window.
juce::Rectangle<int> cardIn (int width, int height, int cardHeight)
{
    // For an 800-wide window jmin gives 460, so the card is 420 wide at x 190; for a 300-wide
    // window it is 260 wide at x 20.
    const auto cardWidth = juce::jmin (width, maxCardSpan) - 40;
    return { (width - cardWidth) / 2, (height - cardHeight) / 2, cardWidth, cardHeight };
}

int contentWidth (int width)
{
    // Clamped at zero so that a window narrower than 88 gives the children an empty width rather
    // than a negative one.
    return juce::jmax (juce::jmin (width, maxCardSpan) - 88, 0);
}

// Lays a left and a right button side by side with an 8-pixel gap.
void layOutButtonRow (juce::Component& left, juce::Component& right, int x, int y, int cw)
{
    // The left button takes half of what is left after the gap and the right takes the rest, so an
    // odd remainder goes right: cw 373 gives 182, a gap of 8 and 183.
    const auto s = juce::jmin (cw, (cw - 8) / 2);
    const auto gap = juce::jmin (cw - s, 8);
    left.setBounds (x, y, s, 40);
    right.setBounds (x + s + gap, y, cw - s - gap, 40);
}

void paintBackdropAndCard (juce::Graphics& g, juce::Rectangle<int> card)
{
    // Dims everything the overlay covers, not only the area around the card; presses on this
    // dimmed area are what the dialogs' mouseDown handles.
    g.fillAll (juce::Colours::black.withAlpha (0.55f));

    const auto c = card.toFloat();
    g.setColour (cardFill);
    g.fillRoundedRectangle (c, 10.0f);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.drawRoundedRectangle (c, 10.0f, 1.0f);
}

void drawLine (juce::Graphics& g, const juce::String& text, float size, float alpha, juce::Rectangle<int> area)
{
    g.setFont (dialogFont (size));
    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.drawText (text, area, juce::Justification::centred, true);
}

juce::Rectangle<int> textRow (juce::Rectangle<int> card, int dy, int height)
{
    return { card.getX() + 24, card.getY() + dy, juce::jmax (card.getWidth() - 48, 0), height };
}

// A card's title on one line and its message fitted into the box below, in at most `maxLines` lines.
void drawTitleAndMessage (juce::Graphics& g, juce::Rectangle<int> card, const juce::String& title,
                          const juce::String& message, int messageHeight, int maxLines)
{
    drawLine (g, title, 20.0f, 0.95f, textRow (card, 22, 28));

    g.setFont (dialogFont (14.0f));
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    g.drawFittedText (message, textRow (card, 76, messageHeight), juce::Justification::centred, maxLines, 0.0f);
}

// Runs an owner's callback; the owner may not have set it.
void notify (const std::function<void()>& callback)
{
    // Calling an empty std::function throws, so an unset callback is skipped.
    if (callback)
        callback();
}

// Shows one of the card's buttons, with a pointing hand over it.
void addCardButton (juce::Component& dialog, juce::Button& button, std::function<void()> onClick)
{
    dialog.addAndMakeVisible (button);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    button.onClick = std::move (onClick);
}
} // namespace

//==============================================================================
SavePresetDialog::SavePresetDialog()
{
    addAndMakeVisible (nameEditor);
    nameEditor.setText ("My Preset", false);

    // Transparent backgrounds and outlines let the field sit on the card between its two dividers
    // with no box of its own.
    nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    nameEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    nameEditor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    nameEditor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    nameEditor.setColour (juce::TextEditor::highlightColourId, juce::Colours::white.withAlpha (0.2f));
    nameEditor.setColour (juce::CaretComponent::caretColourId, juce::Colours::white);

    nameEditor.setJustification (juce::Justification::centred);
    nameEditor.setFont (dialogFont (18.0f));
    nameEditor.setIndents (8, 4);

    // Return saves and Escape cancels only while the field has focus; the dialog itself does not
    // override keyPressed.
    nameEditor.onReturnKey = [this] { fireSave(); };
    nameEditor.onEscapeKey = [this] { notify (onCancel); };

    addAndMakeVisible (topDivider);
    addAndMakeVisible (bottomDivider);
    addCardButton (*this, saveButton, [this] { fireSave(); });
    addCardButton (*this, cancelButton, [this] { notify (onCancel); });

    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);
}

SavePresetDialog::~SavePresetDialog() = default;

juce::Rectangle<int> SavePresetDialog::getCardBounds() const
{
    return cardIn (getWidth(), getHeight(), cardHeight);
}

void SavePresetDialog::show()
{
    setVisible (true);
    toFront (true);
    // The default name is restored at each showing and then selected, so typing replaces it; focus
    // is taken last, once the dialog is visible and in front.
    nameEditor.setText ("My Preset", false);
    nameEditor.selectAll();
    nameEditor.grabKeyboardFocus();
}

void SavePresetDialog::fireSave()
{
    // An entry of only spaces reaches onSave as an empty string; whether to accept it is left to
    // the owner.
    const auto name = nameEditor.getText().trim();

    if (onSave)
        onSave (name);
}

void SavePresetDialog::mouseDown (const juce::MouseEvent& e)
{
    // Only a press on the dimmed area outside the card cancels; a press on the card's empty parts
    // does nothing.
    if (! getCardBounds().contains (e.getPosition()))
        notify (onCancel);
}

void SavePresetDialog::paint (juce::Graphics& g)
{
    const auto card = getCardBounds();
    paintBackdropAndCard (g, card);
    drawLine (g, "Save User Preset", 22.0f, 0.95f, textRow (card, 22, 32));
    drawLine (g, "Enter a name for this preset", 14.0f, 0.65f, textRow (card, 66, 22));
}

void SavePresetDialog::resized()
{
    const auto card = getCardBounds();
    const auto x = card.getX() + 24;
    const auto cw = contentWidth (getWidth());

    topDivider.setBounds (x, card.getY() + 58, cw, 4);
    // Top to bottom in the 240-high card: a divider at 58, the field from 102 to 134, a divider at
    // 138, and the buttons from 156 to 196.
    nameEditor.setBounds (x, card.getY() + 102, cw, 32);
    bottomDivider.setBounds (x, card.getY() + 138, cw, 4);
    layOutButtonRow (saveButton, cancelButton, x, card.getY() + 156, cw);
}

//==============================================================================
ConfirmDialog::ConfirmDialog()
{
    addAndMakeVisible (divider);

    addCardButton (*this, confirmButton, [this] { notify (onConfirm); });
    addCardButton (*this, cancelButton, [this] { notify (onCancel); });

    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);
}

ConfirmDialog::~ConfirmDialog() = default;

juce::Rectangle<int> ConfirmDialog::getCardBounds() const
{
    return cardIn (getWidth(), getHeight(), cardHeight);
}

void ConfirmDialog::mouseDown (const juce::MouseEvent& e)
{
    if (! getCardBounds().contains (e.getPosition()))
        notify (onCancel);
}

void ConfirmDialog::paint (juce::Graphics& g)
{
    const auto card = getCardBounds();
    paintBackdropAndCard (g, card);
    // A message box 56 high with at most 3 lines, ending at 132, above the buttons at 146.
    drawTitleAndMessage (g, card, title, message, 56, 3);
}

bool ConfirmDialog::keyPressed (const juce::KeyPress& key)
{
    // Returning true stops a handled Return or Escape from going on to other components.
    if (key == juce::KeyPress::returnKey)
    {
        notify (onConfirm);
        return true;
    }

    if (key == juce::KeyPress::escapeKey)
    {
        notify (onCancel);
        return true;
    }

    return false;
}

void ConfirmDialog::resized()
{
    const auto card = getCardBounds();
    const auto x = card.getX() + 24;
    const auto cw = contentWidth (getWidth());

    divider.setBounds (x, card.getY() + 58, cw, 4);
    layOutButtonRow (confirmButton, cancelButton, x, card.getY() + 146, cw);
}

//==============================================================================
NoticeDialog::NoticeDialog()
{
    addAndMakeVisible (divider);
    addCardButton (*this, closeButton, [this] { notify (onClose); });

    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);
}

NoticeDialog::~NoticeDialog() = default;

juce::Rectangle<int> NoticeDialog::getCardBounds() const
{
    return cardIn (getWidth(), getHeight(), cardHeight);
}

// Nothing to choose: a press on the card closes it as well as one on the backdrop.
void NoticeDialog::mouseDown (const juce::MouseEvent&)
{
    notify (onClose);
}

void NoticeDialog::paint (juce::Graphics& g)
{
    const auto card = getCardBounds();
    paintBackdropAndCard (g, card);
    // A message box of 144 pixels with up to 8 lines, against the confirm card's 56 pixels and 3
    // lines.
    drawTitleAndMessage (g, card, title, message, 144, 8);
}

bool NoticeDialog::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::returnKey || key == juce::KeyPress::escapeKey)
    {
        notify (onClose);
        return true;
    }

    return false;
}

void NoticeDialog::resized()
{
    const auto card = getCardBounds();
    const auto x = card.getX() + 24;
    const auto cw = contentWidth (getWidth());

    divider.setBounds (x, card.getY() + 58, cw, 4);
    // The button is placed up from the card's bottom: in the 300-high card it spans 236 to 276,
    // below the message box that runs from 76 to 220.
    closeButton.setBounds (x, card.getBottom() - 64, cw, 40);
}
