// The colour and gradient rows without a window: how the colour in force is shown, the texts the
// rows write (picked colours, palette references, gradients), undo and redo, and panels that outlive
// their rows.

#include "../EngineFixture.h"
#include "support/TemporaryFolder.h"

#include <vantor_gui_magic/Editor/vantor_StyleColourPropertyComponent.h>
#include <vantor_gui_magic/Editor/vantor_StyleGradientPropertyComponent.h>
#include <vantor_gui_magic/Editor/vantor_ToolBoxColours.h>

namespace
{
    // The knob sets neither colour attribute itself, so both rows start with what the class tinted
    // gives. The palette has entries with full alpha and one, clear, with alpha 00, so a reference
    // can also lead to a colour nobody can see.
    constexpr auto layout = R"xml(<magic>
        <Styles><Style name="default">
            <Palettes><default accent="FF3080C0" clear="00FF0000" zeta="FF00FF00"/></Palettes>
            <Classes><tinted background-color="$accent" background-gradient="radial-gradient(red,blue)"/></Classes>
        </Style></Styles>
        <View><TestItem id="knob" class="tinted"/></View></magic>)xml";

    // Runs the message loop in five rounds of 5 ms, so a message posted while another is being
    // handled is delivered as well.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    /** A colour picked as the user picks one (JUCE's selector announces it asynchronously). */
    void pick (juce::ColourSelector& selector, juce::uint32 argb)
    {
        selector.setCurrentColour (juce::Colour (argb));
        // Without this the selector's change message would still be queued when the caller reads
        // the node.
        settle();
    }

    // Builds the layout and hands out rows that all edit the same knob node. Each row belongs to
    // the test that asked for it, so a test can destroy it while its panel lives on.
    struct ColourRowsFixture : public EngineFixture
    {
        ColourRowsFixture()
        {
            // The members are initialised before this body runs, so XDG_CONFIG_HOME already names
            // the temporary folder while the engine is built.
            build (layout);
            knob = builder->findGuiItemWithId ("knob")->getConfigNode();
        }

        // The property must be a colour; the row comes back sized and refreshed, showing the value
        // in force.
        std::unique_ptr<vantor::StyleColourPropertyComponent> colourRow (const char* property = "background-color")
        {
            auto row = std::make_unique<vantor::StyleColourPropertyComponent> (*builder, property, knob);
            row->setBounds (0, 0, 300, 25);
            // No property panel holds the row here, so nobody else would make the first call to
            // refresh().
            row->refresh();
            return row;
        }

        std::unique_ptr<vantor::StyleGradientPropertyComponent> gradientRow()
        {
            auto row = std::make_unique<vantor::StyleGradientPropertyComponent> (*builder, "background-gradient", knob);
            row->setBounds (0, 0, 300, 25);
            row->refresh();
            return row;
        }

        juce::UndoManager& undo()   { return builder->getUndoManager(); }

        // Must stay above xdg, whose initialiser reads the folder's path. Members are destroyed in
        // reverse order, so the folder also outlasts the variable that names it.
        TemporaryFolder config;
        ScopedEnvironmentVariable xdg { "XDG_CONFIG_HOME", config.getFolder().getFullPathName().toRawUTF8() };
        juce::ValueTree knob;
    };
}

TEST_F (ColourRowsFixture, TheFieldShowsTheColourInForce)
{
    // The label falls back to this pair when the text gives no visible colour: an empty text,
    // alpha 00, or a reference that finds nothing or finds a transparent entry.
    const auto toolBox = vantor::ToolBoxColours::background;
    const auto toolBoxText = vantor::ToolBoxColours::text;

    // A visible colour becomes the label's background with its alpha kept, and the text turns
    // white on dark or black on light: FF102030 gets white, while 80FFFFFF and yellow get black.
    const struct { const char* text; juce::Colour background; juce::Colour textColour; } cases[] =
    {
        { "",          toolBox,                    toolBoxText },
        { "FF102030",  juce::Colour (0xff102030),  juce::Colours::white },
        { "80FFFFFF",  juce::Colour (0x80ffffff),  juce::Colours::black },
        { "00FF0000",  toolBox,                    toolBoxText },   // fully transparent
        { "$accent",   juce::Colour (0xff3080c0),  juce::Colours::white },
        { "$clear",    toolBox,                    toolBoxText },
        { "$missing",  toolBox,                    toolBoxText },
        { "yellow",    juce::Colour (0xffffff00),  juce::Colours::black },
    };

    const auto row = colourRow();

    for (const auto& c : cases)
    {
        // Written past the row and without an undo manager. The loop never calls refresh(), so the
        // row has to follow the node by itself, and at once.
        knob.setProperty ("background-color", c.text, nullptr);
        auto& label = row->getLabel();

        EXPECT_EQ (label.getText(), c.text);
        EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), c.background) << c.text;
        EXPECT_EQ (label.findColour (juce::Label::textColourId), c.textColour) << c.text;
    }
}

TEST_F (ColourRowsFixture, PicksWriteEightDigitsAndThePaletteMenuWritesReferences)
{
    const auto row = colourRow();
    ASSERT_EQ (row->getLabel().getText(), "$accent");        // from the class
    // The class's value is shown but does not count as the node's own.
    EXPECT_FALSE (row->isDefinedOnNode());

    // The palette menu lists the entries in order; choosing the one in force defines it on the node.
    const auto menu = row->createPaletteMenu();
    juce::StringArray names;
    std::function<void()> chooseAccent;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        names.add (it.getItem().text);
        EXPECT_TRUE (it.getItem().isEnabled);
        // Not even accent is ticked, although the class already puts $accent in force.
        EXPECT_FALSE (it.getItem().isTicked);

        // Kept for after the loop, so the whole list is checked before anything is written to the
        // node.
        if (it.getItem().text == "accent")
            chooseAccent = it.getItem().action;
    }

    EXPECT_EQ (names, juce::StringArray ({ "accent", "clear", "zeta" }));
    // Calling an empty std::function would throw, so the test stops here if accent was not listed.
    ASSERT_NE (chooseAccent, nullptr);
    chooseAccent();
    // The node gets the reference, not the FF3080C0 it stands for, so it keeps following the
    // palette.
    EXPECT_EQ (knob["background-color"], "$accent");
    EXPECT_TRUE (row->isDefinedOnNode());

    // A picked colour replaces the reference with all eight digits, transparency kept.
    const auto panel = row->createColourPanel();
    // The panel opens on the colour the reference resolves to.
    EXPECT_EQ (panel->getSelector().getCurrentColour(), juce::Colour (0xff3080c0));

    // Alpha comes first and the digits are upper case: 0x80abcdef is stored as 80ABCDEF.
    pick (panel->getSelector(), 0x80abcdef);
    EXPECT_EQ (knob["background-color"], "80ABCDEF");

    // With alpha 00 the other six digits are still written. The label shows them as text, but its
    // background falls back to the tool box colour.
    pick (panel->getSelector(), 0x00102030);
    EXPECT_EQ (knob["background-color"], "00102030");
    EXPECT_EQ (row->getLabel().getText(), "00102030");
    EXPECT_EQ (row->getLabel().findColour (juce::Label::backgroundColourId), vantor::ToolBoxColours::background);

    // Typing writes the text as typed.
    row->getLabel().setText ("red", juce::sendNotification);
    // A colour name stays a name and is not turned into digits. The label reports its change
    // synchronously, so no settle() is needed before reading the node.
    EXPECT_EQ (knob["background-color"], "red");
}

TEST_F (ColourRowsFixture, AnEmptyValueOpensThePanelOnBlack)
{
    // The property exists but is empty, so there is no colour to hand to the selector, which must
    // still start on something.
    knob.setProperty ("caption-color", "", nullptr);
    const auto row = colourRow ("caption-color");
    EXPECT_EQ (row->createColourPanel()->getSelector().getCurrentColour(), juce::Colours::black);
}

TEST_F (ColourRowsFixture, OpeningAPanelWritesNothing)
{
    // Created before the rows, so a write made while they are constructed or refreshed would count
    // too.
    const PropertyChangeCounter changes (knob);
    const auto colour = colourRow();
    const auto gradient = gradientRow();

    const auto colourPanel = colour->createColourPanel();
    const auto gradientPanel = gradient->createGradientPanel();
    // A selector announces its colour asynchronously, so a write caused by setting up the panel
    // would only arrive now.
    settle();

    EXPECT_EQ (changes.changes, 0);
    EXPECT_FALSE (knob.hasProperty ("background-color"));
    EXPECT_FALSE (knob.hasProperty ("background-gradient"));
    // The caller owns the panel; the row merely knows which one it has open.
    EXPECT_EQ (colour->getColourPanel(), colourPanel.get());
    EXPECT_EQ (gradient->getGradientPanel(), gradientPanel.get());
}

TEST_F (ColourRowsFixture, UndoAndRedoShowWhatIsInForceAndWriteNothingBack)
{
    const auto row = colourRow();
    const auto panel = row->createColourPanel();
    const PropertyChangeCounter changes (knob);

    undo().beginNewTransaction();
    pick (panel->getSelector(), 0xff00ff00);
    ASSERT_EQ (knob["background-color"], "FF00FF00");
    ASSERT_EQ (changes.changes, 1);

    undo().beginNewTransaction();
    ASSERT_TRUE (undo().undo());
    // Gives the panel's selector time to announce anything the undo changed in it. A write back to
    // the node would come from there.
    settle();

    EXPECT_FALSE (knob.hasProperty ("background-color"));
    EXPECT_EQ (row->getLabel().getText(), "$accent");
    EXPECT_EQ (row->getLabel().findColour (juce::Label::backgroundColourId), juce::Colour (0xff3080c0));
    EXPECT_FALSE (row->isDefinedOnNode());
    // One change for the pick and one for the undo; a third would be a write back.
    EXPECT_EQ (changes.changes, 2);
    // Any new action makes an UndoManager drop what could be redone, so a write back would also
    // show up here.
    EXPECT_TRUE (undo().canRedo());

    ASSERT_TRUE (undo().redo());
    settle();
    EXPECT_EQ (knob["background-color"], "FF00FF00");
    EXPECT_EQ (row->getLabel().getText(), "FF00FF00");
    EXPECT_TRUE (row->isDefinedOnNode());
    EXPECT_EQ (changes.changes, 3);
}

TEST_F (ColourRowsFixture, EveryEditIsOneUndoStepAndAPanelsPicksAreOne)
{
    const auto row = colourRow();
    // Leaves only the edits below in the history, so the final canUndo() can prove that each was
    // counted once.
    undo().clearUndoHistory();

    // Nothing here begins a transaction: the row does, once per edit and once per panel.
    row->getLabel().setText ("red", juce::sendNotification);
    {
        // The panel lives for this block only, and its two picks share one transaction.
        const auto panel = row->createColourPanel();
        pick (panel->getSelector(), 0xff00ff00);
        pick (panel->getSelector(), 0x800000ff);
    }
    const auto paletteMenu = row->createPaletteMenu();

    for (juce::PopupMenu::MenuItemIterator it (paletteMenu); it.next();)
        if (it.getItem().text == "accent")
            it.getItem().action();

    // Calls the handler directly, since there is no window to click in.
    row->getRemoveButton().onClick();
    ASSERT_FALSE (knob.hasProperty ("background-color"));

    // Undoing the removal brings back $accent, undoing the menu choice brings 800000FF, and
    // undoing the panel brings red. The first pick, FF00FF00, never appears because both picks go
    // in one step. The cast is needed because a bare nullptr has another type and the list's
    // element type could not be deduced.
    for (const auto* expected : { "$accent", "800000FF", "red", static_cast<const char*> (nullptr) })
    {
        ASSERT_TRUE (undo().undo());
        settle();

        if (expected == nullptr)
            EXPECT_FALSE (knob.hasProperty ("background-color"));
        else
            EXPECT_EQ (knob["background-color"].toString(), expected);
    }

    EXPECT_FALSE (undo().canUndo());
}

TEST_F (ColourRowsFixture, GradientEditsAreWrittenWithEveryStopsAlpha)
{
    const auto row = gradientRow();
    EXPECT_EQ (row->getLabel().getText(), "radial-gradient(red,blue)");   // from the class
    EXPECT_EQ (row->getGradient().getType(), vantor::GradientBackground::radial);

    knob.setProperty ("background-gradient", "linear-gradient(0,0% 00ff0000,100% ffffffff)", nullptr);
    // The first stop is red with alpha 00; reading it as opaque or as plain transparent black
    // would lose part of the value.
    EXPECT_EQ (row->getGradient().getStops().begin()->second.getARGB(), 0x00ff0000u);

    const auto panel = row->createGradientPanel();
    // Only the angle in the text changes, from 0 to 90; both stops keep their eight digits.
    panel->getAngleSlider().setValue (90.0, juce::sendNotificationSync);
    EXPECT_EQ (knob["background-gradient"], "linear-gradient(90,0% 00ff0000,100% ffffffff)");
    EXPECT_EQ (row->getGradient().getStops().begin()->second.getARGB(), 0x00ff0000u);

    // Item 1 is the type none: its text has no angle but still lists the stops.
    panel->getTypeSelect().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (knob["background-gradient"], "none(0% 00ff0000,100% ffffffff)");
    EXPECT_EQ (row->getLabel().getText(), "none(0% 00ff0000,100% ffffffff)");

    // Undo shows the text before, and writes nothing back.
    undo().beginNewTransaction();
    panel->getTypeSelect().setSelectedId (3, juce::sendNotificationSync);
    undo().beginNewTransaction();
    ASSERT_TRUE (undo().undo());
    EXPECT_EQ (knob["background-gradient"], "none(0% 00ff0000,100% ffffffff)");
    EXPECT_EQ (row->getGradient().getType(), vantor::GradientBackground::none);
}

TEST_F (ColourRowsFixture, APanelThatOutlivesItsRowTouchesNothing)
{
    auto colour = colourRow();
    auto gradient = gradientRow();
    const auto colourPanel = colour->createColourPanel();
    const auto gradientPanel = gradient->createGradientPanel();
    const PropertyChangeCounter changes (knob);

    // The panels are now on their own, and whatever they call back must notice that the row is
    // gone.
    colour.reset();
    gradient.reset();

    pick (colourPanel->getSelector(), 0xff123456);
    gradientPanel->getAngleSlider().setValue (45.0, juce::sendNotificationSync);
    pick (gradientPanel->getSelector(), 0xff654321);

    EXPECT_EQ (changes.changes, 0);
    // The panel goes on editing its own gradient: the pick replaced the first stop, which was red,
    // though no stop was selected beforehand.
    EXPECT_EQ (gradientPanel->getGradient().getStops().begin()->second, juce::Colour (0xff654321));
}
