// The keyboard and drum-pad items and the pads' notes; presses come from a real mouse through a
// window's peer (those tests need a display).

#include "DesktopSession.h"
#include "../PixelProbe.h"

#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Items/vantor_DrumpadItem.h>
#include <vantor_gui_magic/Items/vantor_KeyboardItem.h>

namespace
{
    using vantor::MidiDrumpadComponent;

    /** Every note-on and note-off the keyboard state passes on, as (note, velocity); off is negative velocity. */
    struct NoteLog : public juce::MidiKeyboardState::Listener
    {
        // The log registers itself for its own lifetime and keeps a reference, so it must be
        // destroyed before the keyboard state it listens to.
        explicit NoteLog (juce::MidiKeyboardState& s) : state (s)   { state.addListener (this); }
        ~NoteLog() override                                         { state.removeListener (this); }

        void handleNoteOn (juce::MidiKeyboardState*, int, int note, float velocity) override    { events.push_back ({ note, velocity }); }
        // The sign tells an off from an on for a non-zero velocity: a release at 1 is stored as
        // -1, while a release at 0 is stored as -0, which compares equal to 0.
        void handleNoteOff (juce::MidiKeyboardState*, int, int note, float velocity) override   { events.push_back ({ note, -velocity }); }

        juce::MidiKeyboardState& state;
        std::vector<std::pair<int, float>> events;
    };

    // Width and height become explicit pixel attributes, so the pad bounds a test expects follow
    // from them alone. The extra attributes go in as raw XML and must not repeat one that is
    // already written here.
    juce::String drumpadLayout (const char* attributes, int width = 200, int height = 100)
    {
        return juce::String (R"(<magic><View display="contents"><DrumpadComponent id="pads" pos-x="0" pos-y="0" )")
             + "pos-width=\"" + juce::String (width) + "\" pos-height=\"" + juce::String (height) + "\" "
             + attributes + "/></View></magic>";
    }

    // The mask 0xffff selects all 16 channels, so a hanging note is found whichever channel it was
    // started on.
    bool anyNoteOn (juce::MidiKeyboardState& state)
    {
        for (int note = 0; note < 128; ++note)
            if (state.isNoteOnForChannels (0xffff, note))
                return true;

        return false;
    }
}

TEST_F (EngineFixture, DrumPadGridsLayOutTheirNotesFromTheTopLeft)
{
    builder->registerJUCEFactories();

    // Pad sizes are whole pixels: 200 / 3 gives 66, so the third column starts at 132, and 100 /
    // 16 gives 6, so the sixteenth row starts at 90. Out-of-range values are pulled to the nearest
    // limit (0 rows and -4 columns become 1, 1e12 rows become 16, note 900 becomes 127), while
    // "nan" gives the default of 3 columns.
    const struct { const char* attributes; int rows, columns, root; juce::Rectangle<int> firstPad, lastPad; } cases[] = {
        { "",                                                  3, 3, 60, { 0, 0, 66, 33 },  { 132, 66, 66, 33 } },
        { R"(pad-rows="2" pad-columns="4" pad-root-note="36")", 2, 4, 36, { 0, 0, 50, 50 },  { 150, 50, 50, 50 } },
        { R"(pad-rows="0" pad-columns="-4")",                  1, 1, 60, { 0, 0, 200, 100 }, { 0, 0, 200, 100 } },
        { R"(pad-rows="1e12" pad-columns="nan" pad-root-note="900")", 16, 3, 127, { 0, 0, 66, 6 }, { 132, 90, 66, 6 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        build (drumpadLayout (c.attributes).toRawUTF8(), 200, 100);

        auto* pads = widget<MidiDrumpadComponent> ("pads");
        ASSERT_NE (pads, nullptr);
        EXPECT_EQ (pads->getRows(), c.rows);
        EXPECT_EQ (pads->getColumns(), c.columns);
        ASSERT_EQ (pads->getNumPads(), c.rows * c.columns);

        // Pads are numbered row by row and count up from the root without a stop at 127: in the
        // last case pad 47 reports note 174.
        for (int i = 0; i < pads->getNumPads(); ++i)
            EXPECT_EQ (pads->getPad (i)->getNoteNumber(), c.root + i);

        EXPECT_EQ (pads->getPad (0)->getBounds(), c.firstPad);
        EXPECT_EQ (pads->getPad (pads->getNumPads() - 1)->getBounds(), c.lastPad);
    }
}

TEST_F (EngineFixture, APadShowsItsNoteSoundingWhoeverPlaysIt)
{
    builder->registerJUCEFactories();
    build (drumpadLayout ("").toRawUTF8(), 200, 100);

    auto* pads = widget<MidiDrumpadComponent> ("pads");
    ASSERT_NE (pads, nullptr);

    // The note goes straight into the keyboard state on channel 5, not through a pad and not on
    // channel 1, where a pressed pad plays. Pad 1 stands for note 60 + 1 and must light up all the
    // same.
    state.getKeyboardState().noteOn (5, 61, 0.5f);
    EXPECT_TRUE (pads->getPad (1)->isDown());
    EXPECT_FALSE (pads->getPad (0)->isDown());

    const auto image = PixelProbe::snapshot (*pads);
    // Pad 1 starts at x = 66, so this point and the next one are the same spot, (30, 15), inside
    // two neighbouring pads.
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (66 + 30, 15), juce::Colour (0xff90ee90))) << "sounding fill";
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (30, 15), juce::Colour (0xff008000))) << "resting fill";

    state.getKeyboardState().noteOff (5, 61, 0.0f);
    EXPECT_FALSE (pads->getPad (1)->isDown());
}

TEST (DrumPadMouse, APressPlaysFullVelocityWithATouchSpotAndTheReleaseEndsTheNote)
{
    DesktopSession session;
    session.show (drumpadLayout (R"(pad-rows="2" pad-columns="4" pad-root-note="36")").toRawUTF8(), 200, 100);
    // GTEST_SKIP returns from the test body, so the mouse steps below run only when the window has
    // a peer.
    if (! session.isOpen()) GTEST_SKIP() << "needs a display";

    auto* pads = session.widget<MidiDrumpadComponent> ("pads");
    ASSERT_NE (pads, nullptr);
    auto* pad = pads->getPad (5);   // note 41, second row
    // Declared after the session, so it is destroyed first and can still unregister from the
    // session's keyboard state.
    NoteLog log (session.state.getKeyboardState());

    session.press (session.pointIn (*pad, { 12, 20 }));
    ASSERT_EQ (log.events.size(), 1u);
    EXPECT_EQ (log.events[0], std::make_pair (41, 1.0f));
    EXPECT_EQ (pad->getTouchPoint(), juce::Point<int> (12, 20));

    const auto held = PixelProbe::snapshot (*pad);
    EXPECT_TRUE (PixelProbe::isNear (held.getPixelAt (12, 20), juce::Colour (0xffffa500))) << "touch spot at the press point";
    // A spot 20 pixels wide reaches 10 pixels from its centre, so a point 12 pixels to the right
    // must already be clear of it.
    EXPECT_FALSE (PixelProbe::isNear (held.getPixelAt (12 + 12, 20), juce::Colour (0xffffa500))) << "20 pixels across";

    session.release (session.pointIn (*pad, { 12, 20 }));
    ASSERT_EQ (log.events.size(), 2u);
    EXPECT_EQ (log.events[1], std::make_pair (41, -1.0f));
    // Without a touch the point goes back to the middle of the pad, which is 50 by 50 here (200 /
    // 4 by 100 / 2).
    EXPECT_EQ (pad->getTouchPoint(), juce::Point<int> (25, 25));
    EXPECT_FALSE (anyNoteOn (session.state.getKeyboardState()));
}

TEST (DrumPadMouse, RestylingWhileAPadIsHeldLeavesNoNoteHanging)
{
    DesktopSession session;
    session.show (drumpadLayout ("").toRawUTF8(), 200, 100);
    if (! session.isOpen()) GTEST_SKIP() << "needs a display";

    auto* pads = session.widget<MidiDrumpadComponent> ("pads");
    ASSERT_NE (pads, nullptr);
    // Worked out before the rebuild, while the pad it is measured from still exists. Pad 4 is the
    // middle of the default 3 by 3 grid and plays 60 + 4 = 64.
    const auto at = session.pointIn (*pads->getPad (4), { 10, 10 });

    session.press (at);
    ASSERT_TRUE (session.state.getKeyboardState().isNoteOn (1, 64));

    // The grid is rebuilt under the held button: the pad that started the note is gone.
    auto node = session.builder->findGuiItemWithId ("pads")->getConfigNode();
    // The new root takes effect within this call: the next line already reads it without running
    // the message loop.
    node.setProperty (vantor::IDs::padRootNote, 48, nullptr);
    ASSERT_EQ (pads->getPad (0)->getNoteNumber(), 48);

    // The pad under the pointer now stands for 48 + 4 = 52, yet the note to be ended is 64, which
    // no pad of the new grid (48 to 56) plays.
    session.release (at);
    EXPECT_FALSE (anyNoteOn (session.state.getKeyboardState()));
}

TEST (DrumPad, APressureStrictlyInsideTheOpenRangeIsTakenElseTheFallback)
{
    // Both ends of the range are excluded, so exactly 0 and exactly 1 count as unreported. In each
    // row the fallback differs from the reported value, so the result shows which of the two was
    // taken.
    const struct { float reported, fallback, expected; } cases[] = {
        { 0.5f, 1.0f, 0.5f },
        { 0.0f, 1.0f, 1.0f },
        { 1.0f, 0.0f, 0.0f },
        { -1.0f, 0.0f, 0.0f },   // JUCE's "no pressure"
        { 2.0f, 1.0f, 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (MidiDrumpadComponent::touchPressure (c.reported, c.fallback), c.expected) << c.reported;
}

//==============================================================================
TEST_F (EngineFixture, TheKeyboardTakesItsKeyWidthAndOrientationFromTheStyle)
{
    builder->registerJUCEFactories();

    // Widths are limited to 1 to 4096, so -5 gives 1 and 1e30 gives 4096. Text that is not a
    // number gives the default of 50, and an unknown orientation gives the horizontal keyboard.
    const struct { const char* attributes; float width; juce::KeyboardComponentBase::Orientation orientation; } cases[] = {
        { "",                                            50.0f,   juce::KeyboardComponentBase::horizontalKeyboard },
        { R"(key-width="30" orientation="vertical-left")", 30.0f, juce::KeyboardComponentBase::verticalKeyboardFacingLeft },
        { R"(orientation="vertical-right")",             50.0f,   juce::KeyboardComponentBase::verticalKeyboardFacingRight },
        { R"(orientation="sideways" key-width="-5")",    1.0f,    juce::KeyboardComponentBase::horizontalKeyboard },
        { R"(key-width="1e30")",                         4096.0f, juce::KeyboardComponentBase::horizontalKeyboard },
        { R"(key-width="nan")",                          50.0f,   juce::KeyboardComponentBase::horizontalKeyboard },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        build ((juce::String (R"(<magic><View><KeyboardComponent id="keys" )") + c.attributes + "/></View></magic>").toRawUTF8());

        auto* keyboard = widget<juce::MidiKeyboardComponent> ("keys");
        ASSERT_NE (keyboard, nullptr);
        EXPECT_FLOAT_EQ (keyboard->getKeyWidth(), c.width);
        EXPECT_EQ (keyboard->getOrientation(), c.orientation);
    }
}
