#include "ControlArtwork.h"
#include "ArtworkStyle.h"

using namespace ArtworkStyle;

namespace
{
juce::Image blankArgb (int w, int h)
{
    return juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
}

juce::Rectangle<float> circle (juce::Point<float> c, float r)
{
    return { c.x - r, c.y - r, 2.0f * r, 2.0f * r };
}

// A soft round shadow made of stacked translucent discs, so it needs no blur pass.
void softShadow (juce::Graphics& g, juce::Point<float> c, float r, float spread, float alpha)
{
    constexpr int steps = 12;
    for (int i = steps; i > 0; --i)
    {
        const auto t = (float) i / (float) steps;
        g.setColour (juce::Colours::black.withAlpha (alpha / (float) steps * 1.6f * (1.0f - t * 0.5f)));
        g.fillEllipse (circle (c, r + spread * t));
    }
}

juce::ColourGradient radial (juce::Colour inner, juce::Point<float> from, juce::Colour outer, juce::Point<float> to)
{
    return juce::ColourGradient (inner, from, outer, to, true);
}
} // namespace

juce::Image ControlArtwork::knobBody()
{
    auto img = blankArgb (120, 120);
    juce::Graphics g (img);
    const juce::Point<float> c { 60.0f, 60.0f };

    softShadow (g, c.translated (0.0f, 1.5f), 54.0f, 5.0f, 0.45f);

    // Skirt: dark brown with a knurled edge that catches light at the top.
    g.setGradientFill (radial (brownLight.brighter (0.15f), c.translated (-18.0f, -22.0f), brownDark.darker (0.35f), c.translated (30.0f, 40.0f)));
    g.fillEllipse (circle (c, 55.0f));

    for (int i = 0; i < 72; ++i)
    {
        const auto a = juce::MathConstants<float>::twoPi * (float) i / 72.0f;
        const auto light = 0.5f + 0.5f * -std::cos (a); // brighter towards the top
        const juce::Point<float> dir { std::sin (a), -std::cos (a) };
        g.setColour (juce::Colours::white.withAlpha (0.03f + 0.09f * light));
        g.drawLine ({ c + dir * 48.5f, c + dir * 54.5f }, 1.3f);
        g.setColour (juce::Colours::black.withAlpha (0.25f));
        const auto a2 = a + juce::MathConstants<float>::twoPi / 144.0f;
        const juce::Point<float> dir2 { std::sin (a2), -std::cos (a2) };
        g.drawLine ({ c + dir2 * 48.5f, c + dir2 * 54.5f }, 1.0f);
    }

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawEllipse (circle (c, 55.0f), 1.2f);

    // Step between skirt and cap.
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillEllipse (circle (c.translated (0.0f, 1.2f), 47.0f));

    // Cap: machined brown with concentric rings and a soft top-left light.
    g.setGradientFill (radial (juce::Colour (0xFF55443A), c.translated (-16.0f, -20.0f), juce::Colour (0xFF1E1710), c.translated (26.0f, 34.0f)));
    g.fillEllipse (circle (c, 46.0f));

    for (int i = 0; i < 40; ++i)
    {
        const auto r = 3.0f + (float) i * 1.08f;
        g.setColour ((i % 2 == 0 ? juce::Colours::white : juce::Colours::black).withAlpha (0.025f));
        g.drawEllipse (circle (c, r), 0.9f);
    }

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.16f), c.x, c.y - 46.0f,
                                             juce::Colours::transparentWhite, c.x, c.y + 4.0f, false));
    g.fillEllipse (circle (c, 45.0f));

    // Rim lights: bright along the upper edge of the cap, dark along its lower edge.
    juce::Path upper;
    upper.addCentredArc (c.x, c.y, 45.5f, 45.5f, 0.0f, -2.1f, 2.1f, true);
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    g.strokePath (upper, juce::PathStrokeType (1.2f));

    juce::Path lower;
    lower.addCentredArc (c.x, c.y, 45.5f, 45.5f, 0.0f, 2.3f, 3.98f, true);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.strokePath (lower, juce::PathStrokeType (1.2f));

    return img;
}

juce::Image ControlArtwork::knobPointer()
{
    // Drawn at the body's scale and turned about the image centre, which is the knob centre.
    auto img = blankArgb (170, 150);
    juce::Graphics g (img);
    const juce::Point<float> c { 85.0f, 75.0f };

    const juce::Line<float> line { c.x, c.y - 42.0f, c.x, c.y - 20.0f };

    juce::Path stroke;
    stroke.startNewSubPath (line.getStart());
    stroke.lineTo (line.getEnd());
    const juce::PathStrokeType style (6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.strokePath (stroke, style, juce::AffineTransform::translation (0.0f, 1.5f));
    g.setColour (pointer);
    g.strokePath (stroke, style);

    // The orange tip reads as the value mark even at the smallest window size.
    const juce::Point<float> tip { c.x, c.y - 42.0f };
    g.setGradientFill (radial (accent.brighter (0.45f), tip.translated (-1.0f, -1.5f), accent.darker (0.2f), tip.translated (3.0f, 4.0f)));
    g.fillEllipse (circle (tip, 4.6f));
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.drawEllipse (circle (tip, 4.6f), 0.8f);

    return img;
}

juce::Image ControlArtwork::sliderThumb()
{
    auto img = blankArgb (100, 100);
    juce::Graphics g (img);
    const juce::Point<float> c { 50.0f, 50.0f };

    softShadow (g, c.translated (0.0f, 2.5f), 42.0f, 7.0f, 0.5f);

    g.setGradientFill (radial (juce::Colour (0xFF5A4838), c.translated (-14.0f, -18.0f), juce::Colour (0xFF1C150F), c.translated (22.0f, 30.0f)));
    g.fillEllipse (circle (c, 43.0f));
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (circle (c, 43.0f), 1.5f);

    juce::Path upper;
    upper.addCentredArc (c.x, c.y, 41.5f, 41.5f, 0.0f, -2.0f, 2.0f, true);
    g.setColour (juce::Colours::white.withAlpha (0.2f));
    g.strokePath (upper, juce::PathStrokeType (1.6f));

    // Dished centre with the orange value dot.
    g.setGradientFill (radial (juce::Colour (0xFF16110C), c.translated (-5.0f, -7.0f), juce::Colour (0xFF3A2E24), c.translated (10.0f, 14.0f)));
    g.fillEllipse (circle (c, 27.0f));
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.drawEllipse (circle (c.translated (0.0f, 1.0f), 27.0f), 1.2f);

    g.setGradientFill (radial (accent.brighter (0.5f), c.translated (-3.0f, -4.0f), accent.darker (0.25f), c.translated (6.0f, 8.0f)));
    g.fillEllipse (circle (c, 11.0f));
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.fillEllipse (c.x - 6.0f, c.y - 8.0f, 6.5f, 4.0f);

    return img;
}

juce::Image ControlArtwork::indicator (bool lit)
{
    auto img = blankArgb (72, 72);
    juce::Graphics g (img);
    const juce::Point<float> c { 36.0f, 36.0f };

    // Bezel.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF7A6A58), c.x, c.y - 34.0f, juce::Colour (0xFF2A2218), c.x, c.y + 34.0f, false));
    g.fillEllipse (circle (c, 34.0f));
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawEllipse (circle (c, 34.0f), 1.5f);
    g.setColour (juce::Colour (0xFF140F0A));
    g.fillEllipse (circle (c, 27.5f));

    if (lit)
    {
        g.setGradientFill (radial (juce::Colour (0xFFFFE2A8), c.translated (-4.0f, -6.0f), accent.darker (0.15f), c.translated (18.0f, 22.0f)));
        g.fillEllipse (circle (c, 26.0f));
        g.setGradientFill (radial (juce::Colours::white.withAlpha (0.55f), c, juce::Colours::transparentWhite, c.translated (16.0f, 0.0f)));
        g.fillEllipse (circle (c, 16.0f));
    }
    else
    {
        g.setGradientFill (radial (juce::Colour (0xFF8C7E6C), c.translated (-5.0f, -7.0f), juce::Colour (0xFF3E3428), c.translated (18.0f, 22.0f)));
        g.fillEllipse (circle (c, 26.0f));
    }

    // Glass highlight.
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.6f : 0.28f));
    g.fillEllipse (c.x - 15.0f, c.y - 20.0f, 17.0f, 11.0f);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.drawEllipse (circle (c, 26.0f), 1.2f);

    return img;
}

juce::Image ControlArtwork::popupBackground()
{
    // A dark card: the menu draws white, outlined text on it. The corners stay within the
    // 36-pixel corner slices and the edges are uniform along their length, so the image
    // survives being stretched to any menu size.
    constexpr int w = 1310, h = 1316;
    auto img = blankArgb (w, h);
    juce::Graphics g (img);

    const auto card = juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h).reduced (1.0f);
    constexpr float corner = 14.0f;

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF342A22), 0.0f, 0.0f, juce::Colour (0xFF201A15), 0.0f, (float) h, false));
    g.fillRoundedRectangle (card, corner);

    g.setColour (juce::Colour (0xFF4E4032));
    g.drawRoundedRectangle (card.reduced (0.75f), corner, 1.5f);

    // A thin orange rule inside the top edge ties the menu to the panel's accent.
    g.setColour (accent.withAlpha (0.55f));
    g.fillRect (juce::Rectangle<float> (corner + 2.0f, 3.5f, (float) w - 2.0f * (corner + 2.0f), 1.5f));

    return img;
}
