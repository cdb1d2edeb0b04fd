/*
 * Drives the editor's arpeggiator controls through EditorRig and checks what each timer tick shows
 * and what each control stores. Each test runs a table of cases: the lit rate segments, the tempo
 * box and its fade while following the host, typed tempos, and the one-BPM step buttons.
 * Parameters are set directly, and timerCallback is called by hand to stand for the editor's
 * timer. The windowed tests click and type through OnDesktop and then pump the queue with
 * dispatchPendingMessages, because the box learns of a focus loss only from a queued message.
 */
#include "PresetMenuTestRig.h"

#include <limits>
#include <tuple>

using zivo::test::EditorRig;
using zivo::test::HostLog;
using zivo::test::OnDesktop;

namespace
{
// Returns the index of the one lit segment, -1 when none is lit, and 99 when more than one is. For
// example, segments 0 and 2 lit give 0 after the first and 99 after the second, so any doubling
// fails a case.
int litSegment (TARNSynthZivoEditor& e)
{
    int lit = -1;
    for (int i = 0; i < 3; ++i)
        if (e.rateButtons[(size_t) i].getToggleState())
            lit = lit < 0 ? i : 99;
    return lit;
}

// An editor in its own window, following a host at 128 BPM, its tempo box showing that tempo.
struct TempoBoxInAWindow
{
    TempoBoxInAWindow()
    {
        // An override of 0 follows the host, so this tick writes the host's 128 into the box, and
        // the tests start from that text.
        rig.processor->hostBpm = 128.0;
        rig.set ("ARP_BPM_OVERRIDE", 0.0f);
        e.timerCallback();
    }

    // Members are built in this order because the editor reference needs the rig and the window
    // needs the reference; reordering them would read an unbuilt member.
    EditorRig rig;
    TARNSynthZivoEditor& e = *rig.editor;
    OnDesktop window { e };
};
} // namespace

TEST (ArpTick, LightsTheRateInUseOnlyWhileTheArpeggiatorIsOn)
{
    struct Case
    {
        float arpOn;
        float rate;
        int lit;
    };

    EditorRig rig;
    // One rig serves every case, so each case starts from the previous case's parameters; the last
    // case switches off from a lit segment 0.
    for (const auto& c : { Case { 0, 2, -1 }, Case { 1, 2, 2 }, Case { 1, 0, 0 }, Case { 1, 1, 1 }, Case { 0, 0, -1 } })
    {
        rig.set ("ARP_ON", c.arpOn);
        rig.set ("ARP_RATE", c.rate);
        rig.editor->timerCallback();
        EXPECT_EQ (litSegment (*rig.editor), c.lit) << "on " << c.arpOn << " rate " << c.rate;
    }
}

TEST (ArpTick, ClickedRateLightsOnlyOnceTheArpeggiatorIsOn)
{
    EditorRig rig;
    auto& e = *rig.editor;
    rig.set ("ARP_ON", 0.0f);

    // The click stores the rate even while the arpeggiator is off; only the light waits for
    // ARP_ON.
    e.rateButtons[1].onClick();
    e.timerCallback();
    EXPECT_EQ (rig.value ("ARP_RATE"), 1.0f);
    EXPECT_EQ (litSegment (e), -1);

    rig.set ("ARP_ON", 1.0f);
    e.timerCallback();
    EXPECT_EQ (litSegment (e), 1);
}

TEST (ArpTick, ShowsTheTempoInUseFadedWhileItFollowsTheHost)
{
    struct Case
    {
        float overrideBpm;
        double host;
        const char* text;
        float alpha;
    };

    // Overrides of 0 and 0.5 follow the host with the box faded to 0.6. From 1 upwards the
    // override itself shows at full alpha, even 1 and 5, which are below the 20 the engine plays
    // at. A host at 128.5 shows 129 and one at 127.5 shows 128, while an override of 120.5 shows
    // 120.
    const Case cases[] = {
        { 0.0f, 128.5, "129", 0.6f },  { 0.0f, 127.5, "128", 0.6f },  { 0.0f, 120.0, "120", 0.6f },
        { 0.5f, 90.0, "90", 0.6f },    { 120.5f, 90.0, "120", 1.0f }, { 5.0f, 90.0, "5", 1.0f },
        { 1.0f, 90.0, "1", 1.0f },     { 300.0f, 90.0, "300", 1.0f },
        // A host tempo that is no number shows the no-tempo default instead of failing.
        { 0.0f, std::numeric_limits<double>::quiet_NaN(), "120", 0.6f },
    };

    EditorRig rig;
    for (const auto& c : cases)
    {
        rig.set ("ARP_BPM_OVERRIDE", c.overrideBpm);
        rig.processor->hostBpm = c.host;
        rig.editor->timerCallback();
        EXPECT_EQ (rig.editor->bpmBox.getText(), c.text) << c.overrideBpm << " / " << c.host;
        EXPECT_FLOAT_EQ (rig.editor->bpmBox.getAlpha(), c.alpha) << c.overrideBpm << " / " << c.host;
    }
}

TEST (ArpTick, ShowsARawValueThatIsNoFiniteNumberAsTheDefault)
{
    EditorRig rig;
    auto& e = *rig.editor;
    const auto shown = [&e]
    {
        e.timerCallback();
        return std::make_tuple (litSegment (e), e.bpmBox.getText(), e.bpmBox.getAlpha());
    };

    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };

    // For each parameter, the display with its raw value at the default is the reference. NaN and
    // both infinities stored raw must give the same segment, text and alpha.
    for (const char* id : { "ARP_ON", "ARP_RATE", "ARP_BPM_OVERRIDE" })
    {
        // All three away from their defaults, so what the one under test reads as shows.
        rig.set ("ARP_ON", 1.0f);
        rig.set ("ARP_RATE", 0.0f);
        rig.set ("ARP_BPM_OVERRIDE", 150.0f);
        rig.processor->hostBpm = 128.5;

        auto* raw = rig.processor->parameters.getRawParameterValue (id);
        // The default is normalised, so convertFrom0to1 turns it into the real value the raw
        // atomic holds.
        raw->store (rig.param (id).convertFrom0to1 (rig.param (id).getDefaultValue()));
        const auto expected = shown();

        for (const float v : bad)
        {
            raw->store (v);
            EXPECT_EQ (shown(), expected) << id << " = " << v;
        }
    }
}

TEST (ArpTick, EasesTheDisplayTowardsTheEngine)
{
    EditorRig rig;
    auto& p = *rig.processor;
    auto& d = rig.editor->waveformDisplay;
    // The smoothed values start at zero, so the first tick exposes each coefficient. Velocity and
    // level move 0.15 of the way (1 → 0.15, 0.5 → 0.075); harmonics and warmth move 0.10 (1 →
    // 0.10, -1 → -0.10).
    p.displayVelocity = 1.0f;
    p.displayLevel = 0.5f;
    p.displayHarmonics = 1.0f;
    p.displayWarmth = -1.0f;

    rig.editor->timerCallback();
    EXPECT_NEAR (d.smoothedVelocity, 0.15f, 1.0e-6f);
    EXPECT_NEAR (d.smoothedLevel, 0.075f, 1.0e-6f);
    EXPECT_NEAR (d.smoothedHarmonics, 0.10f, 1.0e-6f);
    EXPECT_NEAR (d.smoothedWarmth, -0.10f, 1.0e-6f);

    rig.editor->timerCallback();
    // 0.15 + 0.15 × (1 − 0.15) = 0.2775, and 0.10 + 0.10 × (1 − 0.10) = 0.19.
    EXPECT_NEAR (d.smoothedVelocity, 0.2775f, 1.0e-6f);
    EXPECT_NEAR (d.smoothedHarmonics, 0.19f, 1.0e-6f);
}

TEST (TypedTempo, HeldBetween20And300WithZeroFollowingTheHost)
{
    struct Case
    {
        const char* typed;
        float stored;
    };

    // Empty or blank text, "0" and "." store 0, which follows the host. Anything else is held to
    // 20..300: "5", "0.5" and "1..5" store 20, "99999" stores 300, and "120.7" lands on 120.5.
    const Case cases[] = {
        { "5", 20.0f },    { "350", 300.0f },     { "", 0.0f },       { "0", 0.0f },       { ".", 0.0f },
        { "120.7", 120.5f }, { "0.5", 20.0f },    { "19.9", 20.0f },  { "20", 20.0f },     { "300", 300.0f },
        { "99999", 300.0f }, { "128", 128.0f },   { "  ", 0.0f },     { "1..5", 20.0f },
    };

    EditorRig rig;
    for (const auto& c : cases)
    {
        // 77 differs from every expected result, so each case proves its Return stored something.
        rig.set ("ARP_BPM_OVERRIDE", 77.0f);
        rig.editor->bpmBox.setText (c.typed, false);

        // Made after the reset, so the log holds only the Return key's single begin and end.
        HostLog log (*rig.processor);
        rig.editor->bpmBox.onReturnKey();

        EXPECT_FLOAT_EQ (rig.value ("ARP_BPM_OVERRIDE"), c.stored) << '"' << c.typed << '"';
        EXPECT_EQ (log.gestures(), juce::StringArray ("b:ARP_BPM_OVERRIDE", "e:ARP_BPM_OVERRIDE"));
        EXPECT_EQ (rig.editor->bpmBox.getText(), c.typed);
    }
}

TEST (TypedTempo, TypedTextStaysUntilFocusLeavesThenTheStoredTempoShows)
{
    TempoBoxInAWindow w;
    auto& [rig, e, window] = w;
    ASSERT_EQ (e.bpmBox.getText(), "128");

    // Clicking in and away without typing takes the host's tempo as the override.
    window.click (e.bpmBox);
    ASSERT_TRUE (e.bpmBox.hasKeyboardFocus (true));
    e.bpmBox.giveAwayKeyboardFocus();
    // The pump delivers the focus loss before the tick reads the stored override.
    zivo::test::dispatchPendingMessages();
    e.timerCallback();
    // Nothing was typed and the box showed 128, so leaving it stores 128 as an override and the
    // fade ends.
    EXPECT_FLOAT_EQ (rig.value ("ARP_BPM_OVERRIDE"), 128.0f);
    EXPECT_FLOAT_EQ (e.bpmBox.getAlpha(), 1.0f);

    // Return stores the typed tempo; the box keeps the typing while it has the focus.
    window.click (e.bpmBox);
    e.bpmBox.selectAll();
    e.bpmBox.insertTextAtCaret ("5");
    // Arpeggiator on at rate 0 gives the tick a visible result, segment 0 lit.
    rig.set ("ARP_RATE", 0.0f);
    rig.set ("ARP_ON", 1.0f);
    EXPECT_TRUE (window.key (juce::KeyPress (juce::KeyPress::returnKey)));
    e.timerCallback();
    // The typed 5 is held to 20, but the focused box keeps "5" until its focus leaves.
    EXPECT_FLOAT_EQ (rig.value ("ARP_BPM_OVERRIDE"), 20.0f);
    EXPECT_EQ (e.bpmBox.getText(), "5");
    EXPECT_EQ (litSegment (e), 0); // the rest of the tick still runs

    e.bpmBox.giveAwayKeyboardFocus();
    zivo::test::dispatchPendingMessages();
    e.timerCallback();
    EXPECT_EQ (e.bpmBox.getText(), "20");
}

// The box hears of its focus loss through the message queue; a timer tick can run first.
TEST (TypedTempo, ATickBetweenFocusLossAndItsReportKeepsTheTypedText)
{
    struct Case
    {
        const char* typed; // nullptr: click in and away without typing
        float stored;
        const char* shownAfter;
    };

    // The nothing-typed case stores 128, the host's tempo before it moved to 90, because the box
    // still shows "128" when the focus loss is reported.
    for (const auto& c : { Case { "140", 140.0f, "140" }, Case { "5", 20.0f, "20" }, Case { nullptr, 128.0f, "128" } })
    {
        SCOPED_TRACE (c.typed != nullptr ? c.typed : "nothing typed");
        TempoBoxInAWindow w;
        auto& [rig, e, window] = w;

        window.click (e.bpmBox);
        ASSERT_TRUE (e.bpmBox.hasKeyboardFocus (true));
        if (c.typed != nullptr)
        {
            e.bpmBox.selectAll();
            for (auto ch : juce::String (c.typed))
                window.key (juce::KeyPress ((int) ch, {}, ch));
            ASSERT_EQ (e.bpmBox.getText(), c.typed);
        }

        // The host's tempo moves on, and a click on a rate segment takes the focus.
        rig.processor->hostBpm = 90.0;
        window.click (e.rateButtons[1]);
        ASSERT_FALSE (e.bpmBox.hasKeyboardFocus (true));
        // The tick runs before the queued focus-loss message, which is the order under test.
        e.timerCallback();
        zivo::test::dispatchPendingMessages();

        EXPECT_FLOAT_EQ (rig.value ("ARP_BPM_OVERRIDE"), c.stored);
        EXPECT_FLOAT_EQ (rig.value ("ARP_RATE"), 1.0f);
        e.timerCallback();
        EXPECT_EQ (e.bpmBox.getText(), juce::String (c.shownAfter));
        EXPECT_FLOAT_EQ (e.bpmBox.getAlpha(), 1.0f);
    }
}

TEST (TempoStep, OneBpmFromTheOverrideOrFrom120WhileFollowingTheHost)
{
    struct Case
    {
        float start;
        bool up;
        float stored;
    };

    // An override of 0 steps from 120 and ignores the host's 90, while 0.5 goes to 20 either way.
    // Results stay within 20..300, and a half step keeps its half (120.5 → 121.5).
    const Case cases[] = {
        { 0.0f, true, 121.0f },   { 0.0f, false, 119.0f },  { 20.0f, false, 20.0f }, { 300.0f, true, 300.0f },
        { 0.5f, true, 20.0f },    { 0.5f, false, 20.0f },   { 100.0f, false, 99.0f }, { 120.5f, true, 121.5f },
        { 299.5f, true, 300.0f },
    };

    EditorRig rig;
    rig.processor->hostBpm = 90.0;
    for (const auto& c : cases)
    {
        rig.set ("ARP_BPM_OVERRIDE", c.start);
        // Made after the start value is set, so its two entries come from the click alone.
        HostLog log (*rig.processor);
        (c.up ? rig.editor->bpmUpButton : rig.editor->bpmDownButton).onClick();

        EXPECT_FLOAT_EQ (rig.value ("ARP_BPM_OVERRIDE"), c.stored) << c.start << (c.up ? " up" : " down");
        EXPECT_EQ (log.gestures().size(), 2);
    }
}
