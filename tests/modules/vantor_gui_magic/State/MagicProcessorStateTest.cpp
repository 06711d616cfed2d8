/*
 * Exercises a plug-in state object through a small test processor: saving, restoring, MIDI
 * mapping, editor size, play head and the widgets bound to all of these. Most tests follow one
 * path: change parameters or colon-separated property paths, turn the state into bytes, feed those
 * or altered bytes back, then compare parameters, tree and widgets. The test body plays the
 * message thread, so widget updates and restores posted from another thread arrive only when it
 * pumps messages. Tests that start a second thread depend on that: they check what holds before
 * the pump and what holds after it. Tests that need widgets build a PluginHarness, the others use
 * a bare TestProcessor.
 */
#include "../TestProcessor.h"
#include "support/MessagePump.h"
#include "support/TreeBytes.h"

#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>
#include <vantor_gui_magic/Core/vantor_StateBytes.h>
#include <vantor_gui_magic/Items/vantor_MidiLearnItem.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

// The ids are what the tests look widgets up by. `gain`, `bypass` and `mode` bind to parameters,
// while `zoom` binds to the property path `ui:zoom`, so one layout covers both kinds of value that
// a saved state carries.
const char* const boundLayout = R"(<magic>
  <View>
    <Slider id="gain" parameter="gain"/>
    <Slider id="zoom" value="ui:zoom" min-value="0" max-value="100"/>
    <MidiLearn id="learn"/>
    <ToggleButton id="bypass" parameter="bypass"/>
    <ComboBox id="mode" parameter="mode"/>
  </View>
</magic>)";

/** A processor with its state, a builder on that state and a built layout. */
struct PluginHarness
{
    // The order matters: the look-and-feels and factories are registered before the layout is
    // built, since building needs them to turn node names into widgets, and the parent has its
    // size before updateLayout() divides it up.
    PluginHarness()
    {
        builder->registerJUCELookAndFeels();
        builder->registerJUCEFactories();
        state().setGuiValueTree (boundLayout);
        parent.setSize (300, 200);
        builder->setParent (&parent);
        builder->updateComponents();
        builder->updateLayout();
    }

    // The widgets sit in `parent` and are bound to the processor's parameters and state, so the
    // builder that owns them goes first, while both still exist.
    ~PluginHarness()
    {
        builder.reset();
    }

    vantor::MagicProcessorState& state()      { return *processor.state; }

    // Gives null both when no widget has this id and when it has another type. Tests that
    // dereference the result directly rely on the ids and types in boundLayout.
    template <typename Widget>
    Widget* widget (const juce::String& id) const
    {
        return dynamic_cast<Widget*> (builder->findWidgetWithId (id));
    }

    // The declaration order is a rule: the builder's initialiser dereferences `processor.state`,
    // so the processor has to be declared, and thereby constructed, before it.
    TestProcessor processor;
    juce::Component parent;
    std::unique_ptr<vantor::MagicGUIBuilder> builder { std::make_unique<vantor::MagicGUIBuilder> (*processor.state) };
};

// Takes a value in the parameter's own units and converts it, because setValueNotifyingHost()
// expects 0 to 1. The gain runs from 0 to 10 here, so 7.0 is sent as 0.7.
void setGain (TestProcessor& processor, float value)
{
    processor.gain->setValueNotifyingHost (processor.gain->convertTo0to1 (value));
}

/** A saved state with the gain, the zoom and the editor's last size changed. */
juce::MemoryBlock savedStateWith (float gain, int zoom, int width, int height)
{
    // A processor of its own makes the bytes, so the one under test is not touched and its later
    // values can only come from restoring them.
    TestProcessor other;
    setGain (other, gain);
    other.state->getPropertyAsValue ("ui:zoom").setValue (zoom);
    other.state->setLastEditorSize (width, height);

    juce::MemoryBlock block;
    other.getStateInformation (block);
    return block;
}

} // namespace

// Saves gain 7 and zoom 20, moves both to 2 and 80, then restores. The assertions in between prove
// that the widgets really left the saved values, without which the final checks could pass on a
// restore that did nothing.
TEST (MagicProcessorState, ALayoutBoundToTheProcessorSavesAndRestoresEndToEnd)
{
    PluginHarness harness;
    auto& processor = harness.processor;

    setGain (processor, 7.0f);
    harness.state().getPropertyAsValue ("ui:zoom").setValue (20);
    pump (20);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    setGain (processor, 2.0f);
    harness.state().getPropertyAsValue ("ui:zoom").setValue (80);
    pump (20);
    ASSERT_DOUBLE_EQ (harness.widget<juce::Slider> ("gain")->getValue(), 2.0);
    ASSERT_DOUBLE_EQ (harness.widget<juce::Slider> ("zoom")->getValue(), 80.0);

    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    // The parameter is read straight after the call with no pump, so it has to be set during the
    // restore itself. The zoom slider follows a property in the tree and may need messages to be
    // dispatched first, hence pumpUntil().
    EXPECT_FLOAT_EQ (processor.gain->get(), 7.0f);
    EXPECT_TRUE (pumpUntil ([&] { return harness.widget<juce::Slider> ("zoom")->getValue() == 20.0; }));
    EXPECT_DOUBLE_EQ (harness.widget<juce::Slider> ("gain")->getValue(), 7.0);

    // The restored values stay bound: moving the widget writes into the restored state.
    harness.widget<juce::Slider> ("zoom")->setValue (33.0);
    EXPECT_EQ (static_cast<int> (harness.state().getPropertyAsValue ("ui:zoom").getValue()), 33);
}

TEST (MagicProcessorState, ARestoreHoldingALayoutTheLoaderRefusesKeepsTheShownLayoutAndTakesTheRest)
{
    // The processor's state holds no layout: a layout inside restored bytes, here one past the
    // children bound, is restored as data and never reaches the GUI tree.
    PluginHarness harness;
    // Kept as text because a juce::ValueTree is a handle to shared data: a copy of the handle
    // would change along with the tree, and the comparison at the end would hold whatever
    // happened.
    const auto layoutBefore = harness.state().getGuiTree().toXmlString();

    // The bytes start out as a good state and are read back into a tree, so that the oversized
    // layout is the only odd thing in them. Gain 7 and zoom 20 must still come through.
    const auto saved = savedStateWith (7.0f, 20, 500, 400);
    auto tree = vantor::StateBytes::read (saved.getData(), saved.getSize());
    ASSERT_TRUE (tree.isValid());

    juce::ValueTree view (vantor::IDs::view);

    for (int i = 0; i < 1025; ++i)
        view.appendChild (juce::ValueTree ("Slider"), nullptr);

    juce::ValueTree magic (vantor::IDs::magic);
    magic.appendChild (view, nullptr);
    tree.appendChild (magic, nullptr);
    const auto hostile = bytesOf (tree);

    ASSERT_TRUE (harness.processor.state->restoreState (hostile.getData(), static_cast<int> (hostile.getSize()), nullptr));
    pump (20);

    EXPECT_FLOAT_EQ (harness.processor.gain->get(), 7.0f);
    EXPECT_EQ (static_cast<int> (harness.state().getPropertyAsValue ("ui:zoom").getValue()), 20);
    EXPECT_EQ (harness.state().getGuiTree().toXmlString(), layoutBefore);
    EXPECT_NE (harness.widget<juce::Slider> ("gain"), nullptr);
}

// Restoring and saving has to be a fixed point: bytes saved from a restored state, restored into a
// fresh processor and saved again, come out identical, including the order of nodes and
// properties.
TEST (MagicProcessorState, SavingWhatWasRestoredGivesTheSameBytes)
{
    auto saved = savedStateWith (7.5f, 30, 500, 400);

    {
        TestProcessor source;
        ASSERT_TRUE (source.state->restoreState (saved.getData(), static_cast<int> (saved.getSize()), nullptr));
        // Moves a parameter after the first restore, so the second save has to update a node that
        // came from bytes. With two choices the normalised value 1.0 is index 1, which the fresh
        // processor must show. The block is emptied before it is filled again, so none of the
        // first save stays in it.
        source.mode->setValueNotifyingHost (1.0f);
        saved.reset();
        source.getStateInformation (saved);
    }

    TestProcessor processor;
    ASSERT_TRUE (processor.state->restoreState (saved.getData(), static_cast<int> (saved.getSize()), nullptr));
    EXPECT_EQ (processor.mode->getIndex(), 1);

    juce::MemoryBlock again;
    processor.getStateInformation (again);
    EXPECT_EQ (again, saved);
}

// What the state saves it restores, however many property paths one node holds: a node of more
// than 1 024 properties once had the whole state refused, parameters and all.
TEST (MagicProcessorState, ANodeOfAnyNumberOfPropertiesRestoresWholeWithTheParameters)
{
    for (const int count : { 1025, 100000 })
    {
        SCOPED_TRACE (count);
        // Cycles through int, double and string so that types are checked as well as values. For
        // example 3 stays the int 3, 4 becomes the double 2.0 and 5 becomes the string "t5".
        const auto valueOf = [] (int i) { return i % 3 == 0 ? juce::var (i) : i % 3 == 1 ? juce::var (i * 0.5) : juce::var ("t" + juce::String (i)); };

        juce::MemoryBlock saved;

        {
            TestProcessor source;
            setGain (source, 7.0f);

            for (int i = 0; i < count; ++i)
                source.state->getPropertyAsValue ("ui:p" + juce::String (i)).setValue (valueOf (i));

            source.getStateInformation (saved);
        }

        TestProcessor processor;
        processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

        EXPECT_FLOAT_EQ (processor.gain->get(), 7.0f);
        const auto node = processor.state->getPropertyRoot().getChildWithName ("ui");
        // An assertion rather than an expectation: with the wrong count, the loop below would fail
        // on a missing property and bury the real cause.
        ASSERT_EQ (node.getNumProperties(), count);

        // equalsWithSameType() is stricter than ==, which would let an int that came back as a
        // double or a string pass.
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE (node["p" + juce::String (i)].equalsWithSameType (valueOf (i))) << "p" << i;

        // Reads one property past the first 1024 through its path as well as through the node.
        // 1024 leaves remainder 1 when divided by 3, so the expected value is the double 512.0.
        EXPECT_EQ (processor.state->getPropertyAsValue ("ui:p1024").getValue(), valueOf (1024));
    }
}

// Puts a node for the gain into the live tree by hand with value 0.0, then saves. The save must
// write 4.5 into that node and not add a second one, and append nodes for the two parameters that
// have none.
TEST (MagicProcessorState, SavingUpdatesAParameterNodeThatExistsAndAppendsTheOthers)
{
    TestProcessor processor;
    auto tree = processor.state->getStateTree();
    tree.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "gain", nullptr).setProperty ("value", 0.0, nullptr), nullptr);
    setGain (processor, 4.5f);

    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto saved = vantor::StateBytes::read (block.getData(), block.getSize());

    ASSERT_TRUE (saved.isValid());
    juce::StringArray ids;
    for (const auto& child : saved)
        if (child.hasType ("PARAM"))
            ids.add (child["id"].toString());

    // Comparing the whole list checks the order and the absence of duplicates at once: the
    // existing node keeps its place in front and the new ones follow.
    EXPECT_EQ (ids, juce::StringArray ({ "gain", "bypass", "mode" }));
    EXPECT_DOUBLE_EQ (static_cast<double> (saved.getChildWithProperty ("id", "gain")["value"]), 4.5);
}

// Restores three hand-made nodes: a value between two steps, a node without a value and a NaN. The
// last two must leave their parameters at the defaults, and the call as a whole still succeeds.
TEST (MagicProcessorState, RestoredValuesAreSnappedToTheirRangeAndReportedToListeners)
{
    struct Listener : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float value) override   { reported = value; }
        void parameterGestureChanged (int, bool) override       {}
        float reported = -1.0f;
    } listener;

    TestProcessor processor;
    processor.gain->addListener (&listener);

    juce::ValueTree state ("state");
    state.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "gain", nullptr).setProperty ("value", 3.3, nullptr), nullptr);
    state.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "bypass", nullptr), nullptr);
    state.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "mode", nullptr).setProperty ("value", std::nan (""), nullptr), nullptr);
    const auto bytes = bytesOf (state);

    EXPECT_TRUE (processor.state->restoreState (bytes.getData(), static_cast<int> (bytes.getSize()), nullptr));
    processor.gain->removeListener (&listener);

    // The gain moves in steps of 0.5, so 3.3 is 6.6 steps, rounds to 7 and gives 3.5. The listener
    // gets the normalised form of the snapped value, 3.5 / 10 = 0.35, not the 0.33 of the raw one.
    EXPECT_FLOAT_EQ (processor.gain->get(), 3.5f);
    EXPECT_FLOAT_EQ (listener.reported, 0.35f);
    EXPECT_FALSE (processor.bypass->get());
    EXPECT_EQ (processor.mode->getIndex(), 0);
}

// Takes one good state and spoils it in several ways, then adds bytes that never were a state. A
// refused restore has to return false and leave tree, parameter and widget as they were, so
// nothing may be applied before the bytes have been checked to the end.
TEST (MagicProcessorState, BytesThatAreNotOneCompleteStateTreeChangeNothing)
{
    PluginHarness harness;
    auto& processor = harness.processor;
    setGain (processor, 6.0f);
    harness.state().getPropertyAsValue ("ui:zoom").setValue (40);

    const auto good = savedStateWith (1.0f, 90, 500, 400);

    auto truncated = good;
    truncated.setSize (good.getSize() / 2);

    auto trailing = good;
    trailing.append ("\x01", 1);

    juce::MemoryBlock hugeChildCount;
    // The length is given by hand because the literal contains zero bytes, at which a string
    // length would stop after the first 5 characters.
    hugeChildCount.append ("state\0\0\x04\xff\xff\xff\x7f", 12);

    const auto otherType = bytesOf (juce::ValueTree ("preset").setProperty ("gain", 1.0, nullptr));

    juce::MemoryBlock garbage;
    // The fixed seed gives the same 4096 bytes in each run, so a failure can be repeated.
    juce::Random random (14);
    for (int i = 0; i < 4096; ++i)
    {
        const auto byte = static_cast<char> (random.nextInt (256));
        garbage.append (&byte, 1);
    }

    // The entries hold references, so the blocks above have to outlive the table.
    const struct { const char* name; const juce::MemoryBlock& bytes; } cases[]
    {
        { "truncated", truncated }, { "trailing byte", trailing }, { "huge child count", hugeChildCount },
        { "other root type", otherType }, { "garbage", garbage },
    };

    // Lets updates still pending from the setup arrive first. Otherwise they could land after the
    // snapshot and look like an effect of the refused bytes.
    pump (20);
    const auto treeBefore = bytesOf (harness.state().getStateTree());
    const auto gainBefore = processor.gain->get();

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        EXPECT_FALSE (harness.state().setStateInformation (testCase.bytes.getData(), static_cast<int> (testCase.bytes.getSize())));
        pump (20);

        EXPECT_EQ (bytesOf (harness.state().getStateTree()), treeBefore);
        EXPECT_EQ (processor.gain->get(), gainBefore);
        EXPECT_DOUBLE_EQ (harness.widget<juce::Slider> ("zoom")->getValue(), 40.0);
    }

    // The unspoiled bytes are accepted at the end, which shows that the refusals came from the
    // damage and not from the state they were made from.
    EXPECT_TRUE (harness.state().setStateInformation (good.getData(), static_cast<int> (good.getSize())));
}

TEST (MagicProcessorState, SaveAndRestoreFromAnotherThreadTouchTheTreeOnlyOnTheMessageThread)
{
    PluginHarness harness;
    auto& processor = harness.processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    const auto restored = savedStateWith (7.5f, 9, 320, 240);

    juce::MemoryBlock savedOffThread;
    std::atomic<bool> done { false };

    // The thread restores and saves back to back, then feeds a controller through.
    // `savedOffThread` is a plain block, so the test reads it only after join().
    std::thread host ([&]
    {
        processor.setStateInformation (restored.getData(), static_cast<int> (restored.getSize()));
        processor.getStateInformation (savedOffThread);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 11, 64), 0);
        processor.state->processMidiBuffer (midi);
        done = true;
    });

    // Meanwhile the message thread keeps changing the live tree and reading the last controller.
    int churn = 0;
    // This loop dispatches no messages, so a merge posted by the restore stays in the queue while
    // the live tree is being written. The checks after join() depend on that.
    while (! done)
    {
        harness.state().getPropertyAsValue ("ui:churn").setValue (++churn);
        juce::ignoreUnused (harness.state().getLastController());
    }
    host.join();

    // The state between restore and merge: parameters and the last controller are already up to
    // date, while the editor's size and the zoom wait for the message thread. A pump before these
    // lines would make the 400 and the "not 9" fail.
    EXPECT_FLOAT_EQ (processor.gain->get(), 7.5f);
    EXPECT_EQ (harness.state().getLastController(), 11);
    EXPECT_EQ (editor->getWidth(), 400);
    EXPECT_NE (static_cast<int> (harness.state().getPropertyAsValue ("ui:zoom").getValue()), 9);

    // Now the messages are dispatched and the merge goes through: the editor takes the restored
    // 320 by 240 and the zoom becomes 9.
    EXPECT_TRUE (pumpUntil ([&] { return editor->getWidth() == 320; }));
    EXPECT_EQ (editor->getHeight(), 240);
    EXPECT_EQ (static_cast<int> (harness.state().getPropertyAsValue ("ui:zoom").getValue()), 9);
    EXPECT_TRUE (pumpUntil ([&] { return harness.widget<juce::Slider> ("zoom")->getValue() == 9.0; }));

    const auto saved = vantor::StateBytes::read (savedOffThread.getData(), savedOffThread.getSize());
    ASSERT_TRUE (saved.isValid());
    EXPECT_DOUBLE_EQ (static_cast<double> (saved.getChildWithProperty ("id", "gain")["value"]), 7.5);

    // The save made on the host's thread right after the restore, before the message thread had
    // merged it, holds all of the restored state, not only the parameters: a host that restores and
    // saves at once (a project loaded and saved again) loses nothing.
    PluginHarness reloaded;
    reloaded.processor.setStateInformation (savedOffThread.getData(), static_cast<int> (savedOffThread.getSize()));
    EXPECT_EQ (static_cast<int> (reloaded.state().getPropertyAsValue ("ui:zoom").getValue()), 9);
    int width = 0, height = 0;
    EXPECT_TRUE (reloaded.state().getLastEditorSize (width, height));
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (320, 240));
}

// The save made on the other thread must match, byte for byte, one made here from the live tree.
// So adding, removing and moving nodes has to reach it just as setting a property does.
TEST (MagicProcessorState, ASaveOffTheMessageThreadHoldsEveryChangeOfTheLiveTree)
{
    TestProcessor processor;
    auto& state = *processor.state;
    auto tree = state.getStateTree();

    // Changes of every kind, at several depths, as items and the editor make them.
    state.getPropertyAsValue ("ui:zoom").setValue (2);
    state.getPropertyAsValue ("ui:deeper:level").setValue ("x");
    state.getPropertyAsValue ("ui:zoom").setValue (3);
    // With `ui` as the only child at the start, the order goes from ui, first to front, ui, first,
    // then to ui, first, front after the move, and ends as ui, front. A change that is missed or
    // applied in another order gives different bytes.
    auto properties = state.getPropertyRoot();
    properties.appendChild (juce::ValueTree ("first"), nullptr);
    properties.addChild (juce::ValueTree ("front").setProperty ("a", 1, nullptr), 0, nullptr);
    properties.getChildWithName ("ui").removeProperty ("zoom", nullptr);
    properties.moveChild (0, 2, nullptr);
    properties.removeChild (properties.getChildWithName ("first"), nullptr);
    properties.getChildWithName ("front").setProperty ("b", 2.5, nullptr);
    state.setLastEditorSize (320, 240);

    juce::MemoryBlock savedOffThread;
    // The message thread is blocked in join() while this save runs, so a save that had to wait for
    // it would hang here.
    std::thread host ([&] { processor.getStateInformation (savedOffThread); });
    host.join();

    juce::MemoryBlock savedHere;
    processor.getStateInformation (savedHere);
    EXPECT_EQ (savedOffThread, savedHere) << vantor::StateBytes::read (savedOffThread.getData(), savedOffThread.getSize()).toXmlString()
                                          << tree.toXmlString();
}

// Covers two lifetimes. First the editor goes while the restore is still queued: the state must
// take the zoom of 5 all the same. Then the whole processor goes, and the queued restore must do
// nothing when its message arrives.
TEST (MagicProcessorState, ARestorePostedFromAnotherThreadOutlivesNeitherTheEditorNorTheState)
{
    const auto restored = savedStateWith (3.0f, 5, 320, 240);

    {
        TestProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

        std::thread host ([&] { processor.setStateInformation (restored.getData(), static_cast<int> (restored.getSize())); });
        host.join();

        editor.reset();
        pump (20);

        EXPECT_EQ (static_cast<int> (processor.state->getPropertyAsValue ("ui:zoom").getValue()), 5);
        std::unique_ptr<juce::AudioProcessorEditor> next (processor.createEditorIfNeeded());
        // The next editor opens at 400 and not at the 320 held in the restored bytes.
        EXPECT_EQ (next->getWidth(), 400);
    }

    {
        auto processor = std::make_unique<TestProcessor>();
        std::thread host ([&] { processor->setStateInformation (restored.getData(), static_cast<int> (restored.getSize())); });
        host.join();
        processor.reset();
        pump (20);
    }
}

// An LV2 host makes and destroys the plug-in on its own thread while the plug-in's message thread
// runs: a restore's merge, posted there, may be under way when the processor goes. The merge must
// finish before the state goes, and one still waiting must find it gone.
TEST (MagicProcessorState, AStateDestroyedOffTheMessageThreadWhileItsRestoreMergesIsLeftWhole)
{
    // There are no expectations on values: the test passes when all rounds finish without a crash
    // or a deadlock. A hundred rounds let the destruction meet the merge at different moments,
    // both waiting and under way.
    const auto restored = savedStateWith (3.0f, 5, 320, 240);
    std::atomic<bool> done { false };

    std::thread host ([&]
    {
        for (int i = 0; i < 100; ++i)
        {
            auto processor = std::make_unique<TestProcessor>();
            processor->setStateInformation (restored.getData(), static_cast<int> (restored.getSize()));
            processor.reset();
        }

        done = true;
    });

    // Dispatches in slices of about one millisecond, so merges run while the other thread destroys
    // processors and `done` is checked again soon. The pump after join() delivers what is still
    // queued for states that are gone.
    while (! done)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

    host.join();
    pump (20);
}

TEST (MagicProcessorState, TheEditorSizeHeldInTheStateIsTakenOnlyWhenWindowSized)
{
    TestProcessor processor;
    auto& state = *processor.state;
    int width = -1, height = -1;

    // A new state has the node but no usable size in it. The call then returns false and leaves
    // the caller's variables alone, which the -1 shows.
    EXPECT_FALSE (state.getLastEditorSize (width, height));
    EXPECT_TRUE (state.getStateTree().getChildWithName ("last-size").isValid());
    EXPECT_EQ (width, -1);

    state.setLastEditorSize (640, 480);
    EXPECT_TRUE (state.getLastEditorSize (width, height));
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (640, 480));

    // Zero, negative, too large for an int, not a number, text, and one past the permitted side.
    // Only the width is replaced and the height stays at a good 480, so one bad side is enough to
    // refuse the pair.
    const juce::var hostile[] { 0, -5, 1.0e12, std::nan (""), "wide", vantor::MagicProcessorState::maxEditorSide + 1 };

    for (const auto& value : hostile)
    {
        SCOPED_TRACE (value.toString().toStdString());
        state.getStateTree().getChildWithName ("last-size").setProperty ("width", value, nullptr);
        EXPECT_FALSE (state.getLastEditorSize (width, height));
    }
}

TEST (MagicProcessorState, MappingsBuildTheControllerTableAndIncomingControllersMoveTheirParameters)
{
    TestProcessor processor;
    auto& state = *processor.state;
    auto& mapper = state.getMidiMapper();

    // All five entries are kept in the settings, but the table takes only those that can work: 7
    // gets the gain twice, 0 gets nothing, and on 9 the name that matches no parameter is left out
    // while `mode` remains.
    state.mapMidiController (7, "gain");
    state.mapMidiController (7, "gain");
    state.mapMidiController (0, "bypass");
    state.mapMidiController (9, "nothing");
    state.mapMidiController (9, "mode");

    EXPECT_EQ (mapper.getMappingSettings().getNumChildren(), 5);
    EXPECT_EQ (mapper.getMappedParameters (7), (std::vector<juce::RangedAudioParameter*> { processor.gain, processor.gain }));
    EXPECT_TRUE (mapper.getMappedParameters (0).empty());
    EXPECT_EQ (mapper.getMappedParameters (9), (std::vector<juce::RangedAudioParameter*> { processor.mode }));

    EXPECT_EQ (state.getLastController(), -1);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 127), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 1);
    state.processMidiBuffer (midi);

    // The value 127 of 127 is the top of the range, so the gain becomes 10. The note that follows
    // in the same buffer does not disturb the last controller.
    EXPECT_FLOAT_EQ (processor.gain->get(), 10.0f);
    EXPECT_EQ (state.getLastController(), 7);

    // A change to the settings by anyone rebuilds the table.
    mapper.getMappingSettings().removeChild (0, nullptr);
    mapper.getMappingSettings().removeChild (0, nullptr);
    EXPECT_TRUE (mapper.getMappedParameters (7).empty());
}

TEST (MagicProcessorState, OnlyWholeControllerMessagesWithDataBytesInRangeAreLearnedAndApplied)
{
    struct ParameterChanges : public juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float newValue) override    { values.push_back (newValue); }
        void parameterGestureChanged (int, bool) override              {}

        std::vector<float> values;
    };

    struct Case
    {
        const char* what;
        std::vector<juce::uint8> bytes;
        int learned;            // the last controller afterwards; -1: the earlier one stays
        float sentToHost;       // the gain's normalised value sent; -1: nothing sent
    };

    // MIDI data bytes run from 0 to 127. Masking a larger byte to seven bits would turn it into a
    // plausible one: 135 would become the mapped controller 7, and a value of 0xff would become
    // 127. Such messages must be ignored whole, not masked. Controller 0 is learned but has no
    // mapping here, so nothing is sent.
    const Case cases[] {
        { "a change of the mapped controller",        { 0xb0, 7, 127 },  7,  1.0f },
        { "the same on channel 16",                   { 0xbf, 7, 0 },    7,  0.0f },
        { "an unmapped controller",                   { 0xb0, 127, 64 }, 127, -1.0f },
        { "controller 0",                             { 0xb0, 0, 64 },   0,  -1.0f },
        { "a value byte 0xff",                        { 0xb0, 7, 0xff }, -1, -1.0f },
        { "a value byte 0x80",                        { 0xb0, 7, 0x80 }, -1, -1.0f },
        { "controller number 135",                    { 0xb0, 0x87, 64 }, -1, -1.0f },
        { "controller number 0xff",                   { 0xb0, 0xff, 64 }, -1, -1.0f },
        { "a message cut after the controller",       { 0xb0, 7 },       -1, -1.0f },
        { "a status byte alone",                      { 0xb0 },          -1, -1.0f },
        { "a note on",                                { 0x90, 7, 64 },   -1, -1.0f },
        { "a channel pressure",                       { 0xd0, 7 },       -1, -1.0f },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.what);

        TestProcessor processor;
        auto& state = *processor.state;
        state.mapMidiController (7, "gain");
        // Starts in the middle, a value that no case sends, so that a stray change shows in both
        // directions. The listener is added only later and does not record this call or the
        // earlier controller.
        processor.gain->setValueNotifyingHost (0.5f);

        // A whole message on another controller first, whose value a cut message must not borrow.
        juce::MidiBuffer earlier;
        earlier.addEvent (juce::MidiMessage::controllerEvent (1, 20, 99), 0);
        state.processMidiBuffer (earlier);

        ParameterChanges changes;
        processor.gain->addListener (&changes);

        juce::MidiBuffer midi;
        midi.addEvent (testCase.bytes.data(), (int) testCase.bytes.size(), 0);
        state.processMidiBuffer (midi);
        processor.gain->removeListener (&changes);

        // 20 is the controller of the earlier message. It has to survive when the tested one is
        // ignored.
        EXPECT_EQ (state.getLastController(), testCase.learned < 0 ? 20 : testCase.learned);

        if (testCase.sentToHost < 0.0f)
        {
            EXPECT_TRUE (changes.values.empty());
            EXPECT_FLOAT_EQ (processor.gain->get(), 5.0f);
        }
        else
        {
            // Exactly one notification: a controller mapped once must not be reported to the host
            // twice.
            ASSERT_EQ (changes.values.size(), 1u);
            EXPECT_FLOAT_EQ (changes.values.front(), testCase.sentToHost);
        }
    }
}

TEST (MagicProcessorState, ADroppedControllerIsMappedToTheParameterOfTheItemItLandsOn)
{
    // A description counts only when the prefix is followed by a whole number from 1 to 127.
    // 4294967303 is 2^32 + 7 and would turn into 7 if it were cut to 32 bits, and "7x" would pass
    // a parser that stops at the first letter.
    const struct { const char* description; int mappings; } cases[]
    {
        { "dragCC:7", 1 }, { "dragCC:127", 1 }, { "dragCC:0", 0 }, { "dragCC:128", 0 }, { "dragCC:-3", 0 },
        { "dragCC:4294967303", 0 }, { "dragCC:7x", 0 }, { "dragCC:", 0 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.description);
        // A new harness for each case, so the number of mappings starts from zero.
        PluginHarness harness;
        juce::Component source;

        auto* slider = harness.builder->findGuiItemWithId ("gain");
        ASSERT_NE (slider, nullptr);
        slider->itemDropped ({ juce::String (testCase.description), &source, {} });

        auto mappings = harness.state().getMidiMapper().getMappingSettings();
        ASSERT_EQ (mappings.getNumChildren(), testCase.mappings);

        if (testCase.mappings > 0)
        {
            EXPECT_EQ (mappings.getChild (0)["parameter"].toString(), "gain");
        }
    }
}

TEST (MagicProcessorState, TheParameterMenuFollowsTheProcessorsGroups)
{
    TestProcessor processor;
    const auto menu = processor.state->createParameterMenu();

    juce::StringArray entries;
    // The iterator is told to go into submenus, so the heading of a group appears as an entry with
    // id 0, followed by its contents. Parameters are numbered from 1 through the groups without a
    // restart, which is why `mode` is 3. The list of ids below is sorted by name instead.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        entries.add (it.getItem().text + "=" + juce::String (it.getItem().itemID));

    EXPECT_EQ (entries, juce::StringArray ({ "gain=1", "bypass=2", "Extras=0", "mode=3" }));
    EXPECT_EQ (processor.state->getParameterIds(), juce::StringArray ({ "bypass", "gain", "mode" }));
}

TEST (MidiLearn, ShowsTheLastControllerOnlyInAProcessorState)
{
    EXPECT_EQ (vantor::MidiLearnComponent::textFor (7), "CC: 7");
    EXPECT_EQ (vantor::MidiLearnComponent::textFor (0), "CC: unknown");
    EXPECT_EQ (vantor::MidiLearnComponent::textFor (-1), "CC: unknown");
    EXPECT_EQ (vantor::MidiLearnComponent::dragDescriptionFor (74), "dragCC:74");

    // Counts the pixels that are not fully transparent in a snapshot. This tells whether the
    // component paints anything at all without depending on fonts or colours.
    const auto inkOf = [] (juce::Component& component)
    {
        component.setSize (120, 40);
        const auto image = component.createComponentSnapshot (component.getLocalBounds());
        int inked = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                inked += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return inked;
    };

    vantor::MidiLearnComponent plain;
    EXPECT_EQ (inkOf (plain), 0);

    TestProcessor processor;
    // Declared after the processor, so it is destroyed before the state it was given a raw pointer
    // to.
    vantor::MidiLearnComponent following;
    following.setProcessorState (processor.state.get());
    EXPECT_GT (inkOf (following), 0);
}

TEST (MagicProcessorState, ThePlayHeadPositionFromTheAudioThreadReachesTheLayoutsPaths)
{
    TestProcessor processor;
    auto& state = *processor.state;
    // Fetched before any position exists, so it also checks that a value bound early follows the
    // property once that is written.
    const auto bpm = state.getPropertyAsValue ("playhead:bpm");

    std::thread audio ([&]
    {
        juce::AudioPlayHead::PositionInfo position;
        position.setBpm (128.0);
        position.setTimeInSeconds (12.5);
        position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 7, 8 });
        position.setIsPlaying (true);
        state.setPlayheadPosition (position);
    });
    audio.join();

    // The audio thread only hands the position over. This call, made on the message thread, writes
    // it into the properties, so before it the tree need not show the new position.
    state.updatePlayheadProperties();

    const auto playhead = state.getPropertyRoot().getChildWithName ("playhead");
    EXPECT_DOUBLE_EQ (static_cast<double> (playhead["bpm"]), 128.0);
    EXPECT_DOUBLE_EQ (static_cast<double> (playhead["timeInSeconds"]), 12.5);
    EXPECT_EQ (static_cast<int> (playhead["timeSigNumerator"]), 7);
    EXPECT_EQ (static_cast<int> (playhead["timeSigDenominator"]), 8);
    EXPECT_TRUE (static_cast<bool> (playhead["isPlaying"]));
    // Recording was never set on the position, so its default of false has to arrive.
    EXPECT_FALSE (static_cast<bool> (playhead["isRecording"]));
    EXPECT_TRUE (pumpUntil ([&] { return static_cast<double> (bpm.getValue()) == 128.0; }));
}

TEST (MagicProcessorState, AToggleBoundToABoolParameterFollowsItBothWays)
{
    // A toggle in no radio group binds its parameter through its attachment alone: the host's
    // changes either way set the toggle, and a click sets the parameter. The radio handler once took
    // the missing radio value for 0 and turned the toggle on whenever the parameter went to 0, while
    // the attachment turned it off: in a plug-in host the two called each other without end.
    PluginHarness harness;
    auto* toggle = harness.widget<juce::Button> ("bypass");
    ASSERT_NE (toggle, nullptr);
    auto* bypass = harness.processor.bypass;

    // Goes through both values twice, so each is reached from the other. There is no pump between
    // setting and reading, so the toggle has to follow within the call.
    for (const auto value : { 1.0f, 0.0f, 1.0f, 0.0f })
    {
        bypass->setValueNotifyingHost (value);
        EXPECT_EQ (toggle->getToggleState(), value > 0.5f) << "after the host set " << value;
        EXPECT_EQ (bypass->get(), value > 0.5f);
    }

    toggle->setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (bypass->get());
}

TEST (MagicProcessorState, AComboBoxBoundToAChoiceParameterShowsItsChoiceFromTheStart)
{
    // Without a "text" the box shows the parameter's choice as soon as it is built and after every
    // update, not only once the parameter moves: an empty text once cleared it, and a host that sends
    // no values when the editor opens (JUCE's LV2 hosting) showed a blank box.
    PluginHarness harness;
    auto* comboBox = harness.widget<juce::ComboBox> ("mode");
    ASSERT_NE (comboBox, nullptr);
    EXPECT_EQ (comboBox->getText(), "soft");

    // The normalised 1.0 selects the second of the two choices. Item ids in the box count from 1,
    // since JUCE keeps 0 for "nothing selected", so index 1 is id 2 below.
    harness.processor.mode->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (pumpUntil ([comboBox] { return comboBox->getText() == "hard"; }));

    // Applies the item's properties again, as a later update of the layout would, and the choice
    // has to survive it.
    harness.builder->findGuiItemWithId ("mode")->updateInternal();
    EXPECT_EQ (comboBox->getText(), "hard");
    EXPECT_EQ (comboBox->getSelectedId(), 2);
}

