/*
 * Checks the progress bar item by building a one-bar layout from XML and stepping the bar by hand
 * through timerCallback, so no test waits for a real timer. The harness registers two triggers
 * that count ticks and completions, and layouts name them in ontimer and oncomplete. The tests
 * read the shown value, the running state and the counters, or edit the item's node to see what a
 * refresh does to a run. Triggers have to be registered before the layout that names them is
 * built.
 */
#include "../EngineFixture.h"
#include "../PixelProbe.h"
#include "support/MessagePump.h"

#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Items/vantor_ProgressBarItem.h>

namespace
{
    // Long enough that no real tick comes during a test: the tests tick the bar themselves.
    constexpr int neverDuringATest = 3600 * 1000;

    struct ProgressBarHarness : public EngineHarness
    {
        ProgressBarHarness()
        {
            builder->registerFactory (vantor::IDs::progressBar, &vantor::ProgressBarItem::factory);
            state.addTrigger ("tick",     [this] { ++ticks; });
            state.addTrigger ("finished", [this] { ++completions; });
        }

        /** Builds a layout holding one progress bar with the attributes given, with the id "p". */
        vantor::CustomProgressBar& buildBar (const juce::String& attributes)
        {
            // The text is kept in a member so that the pointer from toRawUTF8 stays valid after
            // this method returns; the next call replaces it.
            layoutText = "<magic><View display=\"contents\"><ProgressBar id=\"p\" " + attributes + "/></View></magic>";
            build (layoutText.toRawUTF8(), 300, 40);
            return bar();
        }

        vantor::CustomProgressBar& bar()
        {
            auto* widget = dynamic_cast<vantor::CustomProgressBar*> (builder->findWidgetWithId ("p"));
            EXPECT_NE (widget, nullptr);
            return *widget;
        }

        // A ValueTree is a handle to shared data, so setting a property on the returned copy
        // changes the item's own node and notifies its listeners.
        juce::ValueTree node()
        {
            return builder->findGuiItemWithId ("p")->getConfigNode();
        }

        juce::String layoutText;
        int ticks = 0, completions = 0;
    };

    struct ProgressBarItemTest : public ::testing::Test, public ProgressBarHarness {};
}

// Traced for maxvalue 2.5: two ticks show 1/2.5 = 0.4 and 2/2.5 = 0.8. The third would pass the
// end, so it shows exactly 1.0, stops the bar and completes.
TEST_F (ProgressBarItemTest, StartedBarStepsToTheEndThenCompletesOnceAndStops)
{
    // Steps before the completing tick, for each "maxvalue"; 0, negative and unreadable maxima
    // complete on the first tick rather than running for ever.
    const struct { const char* maxValue; int steps; } cases[] =
    {
        { "4",    3 },
        { "1",    0 },
        { "2.5",  2 },
        { "0",    0 },
        { "-3",   0 },
        { "-0.5", 0 },
        { "inf",  0 },
        { "nan",  0 },
        { nullptr, 0 },
    };

    for (const auto& c : cases)
    {
        // A harness for each case starts the counters at zero; the fixture's own counters play no
        // part here.
        ProgressBarHarness fixture;
        const juce::String maximum (c.maxValue != nullptr ? juce::String ("maxvalue=\"") + c.maxValue + "\"" : juce::String());
        auto& bar = fixture.buildBar (maximum + " ontimer=\"tick\" oncomplete=\"finished\"");
        bar.start (neverDuringATest);

        for (int step = 1; step <= c.steps; ++step)
        {
            bar.timerCallback();
            EXPECT_DOUBLE_EQ (bar.getShownValue(), step / bar.getMaxValue()) << maximum << " step " << step;
            EXPECT_TRUE (bar.isRunning()) << maximum << " step " << step;
        }

        bar.timerCallback();
        EXPECT_EQ (bar.getShownValue(), 1.0) << maximum;
        EXPECT_FALSE (bar.isRunning()) << maximum;
        // The completing tick fires oncomplete in place of ontimer, so four ticks at maxvalue 4
        // count as three ticks and one completion.
        EXPECT_EQ (fixture.ticks, c.steps) << maximum;
        EXPECT_EQ (fixture.completions, 1) << maximum;
    }
}

TEST_F (ProgressBarItemTest, ABarThatIsOnlyShownStaysIdle)
{
    auto& p = buildBar (R"(maxvalue="4" ontimer="tick" oncomplete="finished")");
    p.setVisible (false);
    p.setVisible (true);
    // The message loop runs so that a timer started by showing the bar would get its chance to
    // tick.
    pump (20);

    EXPECT_FALSE (p.isRunning());
    EXPECT_EQ (p.getShownValue(), 0.0);
    EXPECT_EQ (ticks + completions, 0);
}

TEST_F (ProgressBarItemTest, ColoursAreReadAsPlainHexadecimalArgb)
{
    // Digits fill the value from the right, so six of them leave alpha at zero and the colour
    // transparent. Characters that are no hex digit are skipped: of "orange" only a and e remain,
    // giving 0xae.
    const struct { const char* text; juce::uint32 argb; } cases[] =
    {
        { "FFFFAB21", 0xffffab21 },
        { "FFAB21",   0x00ffab21 },
        { "#1b1d29",  0x001b1d29 },
        { "",         0x00000000 },
        { "orange",   0x000000ae },
    };

    for (const auto& c : cases)
    {
        ProgressBarHarness fixture;
        const juce::String text (c.text);
        auto& p = fixture.buildBar ("progress-bkcolor=\"" + text + "\" progress-forecolor=\"" + text + "\"");

        EXPECT_EQ (p.findColour (juce::ProgressBar::backgroundColourId).getARGB(), c.argb) << text;
        EXPECT_EQ (p.findColour (juce::ProgressBar::foregroundColourId).getARGB(), c.argb) << text;
    }
}

TEST_F (ProgressBarItemTest, MissingTriggersLeaveTheBarCompletingSilently)
{
    auto& p = buildBar (R"(maxvalue="2" ontimer="nothing" oncomplete="nothing")");
    EXPECT_FALSE (p.onTimer);
    EXPECT_FALSE (p.onComplete);

    p.start (neverDuringATest);
    p.timerCallback();
    p.timerCallback();
    EXPECT_FALSE (p.isRunning());
    EXPECT_EQ (p.getShownValue(), 1.0);
}

TEST_F (ProgressBarItemTest, ChangingTheNodeDuringARunEndsItWithoutCompletion)
{
    auto& p = buildBar (R"(maxvalue="4" ontimer="tick" oncomplete="finished")");
    p.start (neverDuringATest);
    p.timerCallback();

    // The refresh runs inside setProperty, so the checks can follow at once. The bar had reached
    // 1/4 and must be back at zero with the new maximum.
    node().setProperty (vantor::IDs::maxvalue, 2, nullptr);

    EXPECT_FALSE (bar().isRunning());
    EXPECT_EQ (bar().getShownValue(), 0.0);
    EXPECT_EQ (bar().getMaxValue(), 2.0);
    EXPECT_EQ (completions, 0);
}

TEST_F (ProgressBarItemTest, RemovingATriggerFromTheNodeClearsItsCallback)
{
    auto& p = buildBar (R"(maxvalue="4" ontimer="tick" oncomplete="finished")");
    node().removeProperty (vantor::IDs::ontimer, nullptr);

    EXPECT_FALSE (bar().onTimer);
    EXPECT_TRUE (bar().onComplete);
    // The item updates its widget in place, so the address stays the same.
    EXPECT_EQ (&p, &bar());
}

TEST_F (ProgressBarItemTest, TriggersMayRestartTheBarOrRefreshItsNode)
{
    // A completion trigger that starts the bar again, and a tick trigger that edits the node (which
    // refreshes the item from inside the tick): both leave a consistent bar behind.
    state.addTrigger ("again", [this] { bar().start (neverDuringATest); });
    state.addTrigger ("edit",  [this] { node().setProperty (vantor::IDs::maxvalue, 3, nullptr); });

    // With maxvalue 1 the first tick completes, and the trigger calls start from inside it. The
    // bar has to be stopped before the trigger fires, or stopping would undo the restart.
    auto& p = buildBar (R"(maxvalue="1" oncomplete="again")");
    p.start (neverDuringATest);
    p.timerCallback();
    EXPECT_TRUE (p.isRunning());
    EXPECT_EQ (p.getShownValue(), 0.0);

    node().setProperty (vantor::IDs::ontimer, "edit", nullptr);
    // Five steps keep the next tick from completing, so it fires ontimer, and the edit to 3 resets
    // the bar in the middle of its own tick.
    node().setProperty (vantor::IDs::maxvalue, 5, nullptr);
    bar().start (neverDuringATest);
    bar().timerCallback();

    EXPECT_FALSE (bar().isRunning());
    EXPECT_EQ (bar().getShownValue(), 0.0);
    EXPECT_EQ (bar().getMaxValue(), 3.0);
}

TEST_F (ProgressBarItemTest, ARestartRunsFromZeroAgain)
{
    auto& p = buildBar (R"(maxvalue="2" oncomplete="finished")");

    for (int run = 1; run <= 2; ++run)
    {
        // Each start has to clear the 1.0 left by the run before; one tick of two then shows 1/2
        // again.
        p.start (neverDuringATest);
        p.timerCallback();
        EXPECT_EQ (p.getShownValue(), 0.5) << run;
        p.timerCallback();
        EXPECT_EQ (completions, run);
    }
}

TEST (CustomProgressBarTest, PaintsTheShownValueWithTheBarColour)
{
    double watched = 4.0;
    vantor::CustomProgressBar bar (watched, 4.0);
    bar.setColour (juce::ProgressBar::backgroundColourId, juce::Colours::black);
    bar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xffffab21));
    bar.setSize (200, 20);

    bar.start (neverDuringATest);
    bar.timerCallback();
    bar.timerCallback();   // half way

    const auto canvas = PixelProbe::snapshot (bar);

    // Two of four steps fill half of the 200 pixels, so the edge lies near x = 100 and both probes
    // are well away from it.
    EXPECT_EQ (canvas.getPixelAt (20, 10), juce::Colour (0xffffab21)) << "filled part";
    EXPECT_EQ (canvas.getPixelAt (180, 10), juce::Colours::black) << "empty part";
}
