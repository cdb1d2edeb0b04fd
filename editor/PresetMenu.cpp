#include "PluginEditor.h"

// Opens or closes the preset menu. Only the panel follows for now; the rows, the
// viewport and the stacking order are not filled in yet.
void TARNSynthZivoEditor::setPresetMenuVisible (bool shouldBeVisible)
{
    presetMenuPanel.setVisible (shouldBeVisible);
}

// Rebuilds the user rows and lays out the open menu. Not filled in yet.
void TARNSynthZivoEditor::layoutPresetMenu()
{
}
