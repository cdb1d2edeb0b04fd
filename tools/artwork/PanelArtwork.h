#pragma once

#include <juce_graphics/juce_graphics.h>

// The window backgrounds: the whole hardware panel under the controls, drawn in the
// editor's 883 x 589 design space and stretched onto the image like the editor stretches it.
namespace PanelArtwork
{
enum class Form { plugin, standalone };

// An RGB image (no alpha) of the given size: 1535 x 1025 for the plug-in form,
// 1536 x 1024 for the standalone form, which also carries the settings glyph.
juce::Image background (Form form, int width, int height);

// Paints the panel in design coordinates onto g (already scaled to the target).
void paintPanel (juce::Graphics& g, Form form);

// The three-line settings glyph exactly as the plug-in form paints it in code at design size.
void paintSettingsGlyph (juce::Graphics& g);
} // namespace PanelArtwork
