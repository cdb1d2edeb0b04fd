#pragma once

// Drives a component shown in its own window: real mouse and key events through that window's
// peer, as the system would send them.

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace zivo::test
{
// Runs what the message queue holds now (text fields report Return, Escape and focus through it).
inline void dispatchPendingMessages()
{
    for (int i = 0; i < 100 && juce::detail::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

// Shows a component in its own window at the given size and sends it real mouse and key events.
class OnDesktop
{
public:
    explicit OnDesktop (juce::Component& c, int width = 883, int height = 589) : comp (c)
    {
        comp.setSize (width, height);
        comp.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        comp.setVisible (true);
    }

    ~OnDesktop() { comp.removeFromDesktop(); }

    // A left click at a point of the window.
    void click (juce::Point<int> p)
    {
        send (p, {});
        send (p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        send (p, {});
    }

    // A left click at a point of `child` (its centre by default).
    void click (juce::Component& child, juce::Point<int> local)
    {
        click (comp.getLocalPoint (&child, local));
    }

    void click (juce::Component& child) { click (child, child.getLocalBounds().getCentre()); }

    bool key (const juce::KeyPress& k)
    {
        const auto used = comp.getPeer()->handleKeyPress (k);
        dispatchPendingMessages();
        return used;
    }

    bool key (int keyCode) { return key (juce::KeyPress (keyCode)); }

private:
    void send (juce::Point<int> p, juce::ModifierKeys mods)
    {
        comp.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), mods,
                                          juce::MouseInputSource::defaultPressure,
                                          juce::MouseInputSource::defaultOrientation,
                                          juce::Time::currentTimeMillis());
    }

    juce::Component& comp;
};
} // namespace zivo::test
