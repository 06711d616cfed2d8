// Measures the work whose cost grows with a plug-in's state or a layout's size: restoring and merging
// a processor state, a property change after that, saving, autosaving and editing the largest
// layout the loader takes, reloading a large engine settings file and loading and saving the
// editor's settings at their bound. Each figure is printed beside its goal. Needs no display.

#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>
#include <vantor_gui_magic/Core/vantor_LayoutText.h>
#include <vantor_gui_magic/Editor/vantor_LayoutEditBounds.h>
#include <vantor_gui_magic/Editor/vantor_EditorSettings.h>
#include <vantor_gui_magic/Editor/vantor_LayoutFileSession.h>
#include <vantor_gui_magic/State/vantor_ApplicationSettings.h>
#include <vantor_gui_magic/State/vantor_MagicProcessorState.h>

#include "StepTimer.h"
#include "support/TreeBytes.h"

#include <cstdio>
#include <map>

namespace
{
    /** A processor without parameters: the state alone is measured. */
    class BareProcessor : public juce::AudioProcessor
    {
    public:
        BareProcessor() : state (*this) {}

        const juce::String getName() const override                       { return "bench"; }
        void prepareToPlay (double, int) override                         {}
        void releaseResources() override                                  {}
        using juce::AudioProcessor::processBlock;
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override                      { return 0.0; }
        bool acceptsMidi() const override                                 { return false; }
        bool producesMidi() const override                                { return false; }
        juce::AudioProcessorEditor* createEditor() override               { return nullptr; }
        bool hasEditor() const override                                   { return false; }
        int getNumPrograms() override                                     { return 1; }
        int getCurrentProgram() override                                  { return 0; }
        void setCurrentProgram (int) override                             {}
        const juce::String getProgramName (int) override                  { return {}; }
        void changeProgramName (int, const juce::String&) override        {}
        void getStateInformation (juce::MemoryBlock& block) override      { state.saveState (block); }
        void setStateInformation (const void* data, int size) override    { state.restoreState (data, size, nullptr); }

        // Public so the measurements can call restoreState on it directly and read its result,
        // which setStateInformation has no way to return.
        vantor::MagicProcessorState state;
    };

    /** A "state" tree of the given number of properties in nodes of at most perNode each, property i
        holding i + offset, in JUCE's binary format. Written directly, so that the figures measure the
        restore alone. */
    juce::MemoryBlock stateWithProperties (int count, int perNode, int offset = 0)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        // Rounds up so that a partly filled last node is counted: 100000 properties at 1024 per
        // node give 101023 / 1024 = 98 nodes, the last holding 672.
        const auto numNodes = (count + perNode - 1) / perNode;

        // JUCE's format for a tree is its type name, the number of properties, the properties, the
        // number of children, then the children in the same form. Here the root has no properties
        // and one child, "Properties", which has no properties of its own and numNodes children.
        out.writeString ("state");
        out.writeCompressedInt (0);
        out.writeCompressedInt (1);
        out.writeString ("Properties");
        out.writeCompressedInt (0);
        out.writeCompressedInt (numNodes);

        for (int node = 0; node < numNodes; ++node)
        {
            // The last node stops at count rather than at a full perNode: with 100000 and 1024,
            // node 97 covers 99328 up to but not including 100000.
            const auto first = node * perNode, last = juce::jmin (count, first + perNode);
            out.writeString ("n" + juce::String (node));
            // The reader takes exactly this many name and value pairs, so the number must match
            // the loop below or everything after it is read out of step.
            out.writeCompressedInt (last - first);

            for (int i = first; i < last; ++i)
            {
                out.writeString ("p" + juce::String (i));
                // The name depends on i alone, so two blocks built with different offsets have the
                // same names and different values.
                juce::var (i + offset).writeToStream (out);
            }

            // No children. The count is still required, because the reader expects one after the
            // properties of each node.
            out.writeCompressedInt (0);
        }

        // The stream enlarges the block ahead of need; flushing trims it to the bytes written, so
        // that getSize() on the returned block is the true length of the data.
        out.flush();
        return block;
    }

    /** A "state" tree of the given number of children, all of one type. */
    juce::ValueTree stateWithChildren (int count, const juce::String& type)
    {
        juce::ValueTree state ("state");

        for (int i = 0; i < count; ++i)
            state.appendChild (juce::ValueTree (type).setProperty ("i", i, nullptr), nullptr);

        return state;
    }

    /** The figure beside its goal; work that did not get done misses it however fast it was. */
    void report (double microseconds, double goalMs, bool done = true)
    {
        // The time arrives in microseconds and the goal in milliseconds. 250000 against a goal of
        // 1000 prints 250.000 ms and "met"; exactly 1000000 is "MISSED", as the comparison is
        // strict.
        std::printf ("    %.3f ms, goal under %.0f ms: %s\n", microseconds / 1000.0, goalMs,
                     done && microseconds / 1000.0 < goalMs ? "met" : "MISSED");
    }

    // Times a restore into a new processor, so nothing has to be merged with earlier content, and
    // passes the outcome on so that a quick refusal cannot count as meeting the goal.
    void measureRestore (const char* what, const juce::MemoryBlock& bytes, double goalMs)
    {
        // Lives outside both steps so that the setup can hand it to the timed step. Replacing it
        // in the setup also keeps the destruction of the previous processor out of the timed step.
        std::unique_ptr<BareProcessor> processor;
        bool restored = false;
        const auto figures = measureStep (what, 3, [&] { processor = std::make_unique<BareProcessor>(); },
                                          [&] { restored = processor->state.restoreState (bytes.getData(), static_cast<int> (bytes.getSize()), nullptr); });
        std::printf ("    %s\n", restored ? "restored" : "refused");
        report (figures.median, goalMs, restored);
    }

    void measureState()
    {
        // At this size 100000 properties fill 98 nodes and 300000 fill 293, so those two runs
        // differ in the number of nodes and hardly in their size. The third run puts everything
        // into a single node instead, which shows any cost that grows with the size of one node.
        const int perNode = 1024;
        measureRestore ("restore 100 000 properties, 1 024 per node", stateWithProperties (100000, perNode), 1000.0);
        measureRestore ("restore 300 000 properties, 1 024 per node", stateWithProperties (300000, perNode), 1000.0);
        measureRestore ("restore 100 000 properties in one node", stateWithProperties (100000, 100000), 1000.0);

        // The same node again with every value changed: each property of the live node is set.
        const auto oneNode = stateWithProperties (100000, 100000);
        // An offset of 1 makes p0 hold 1 instead of 0 and p99999 hold 100000 instead of 99999, so
        // no value equals the one already there. A ValueTree treats setting an equal value as no
        // change.
        const auto oneNodeChanged = stateWithProperties (100000, 100000, 1);
        std::unique_ptr<BareProcessor> restoredTwice;
        bool mergedAll = false;
        const auto mergeProperties = measureStep ("second restore, all 100 000 values changed", 3,
                                                  [&] { restoredTwice = std::make_unique<BareProcessor>();
                                                        restoredTwice->state.restoreState (oneNode.getData(), static_cast<int> (oneNode.getSize()), nullptr); },
                                                  [&] { mergedAll = restoredTwice->state.restoreState (oneNodeChanged.getData(), static_cast<int> (oneNodeChanged.getSize()), nullptr); });
        report (mergeProperties.median, 1000.0, mergedAll);

        // Both trees number their children 0 to 29999 and differ in the type alone. They are
        // turned into bytes here, ahead of the timing, so the figure leaves that work out.
        const auto first = bytesOf (stateWithChildren (30000, "a"));
        const auto second = bytesOf (stateWithChildren (30000, "b"));
        std::unique_ptr<BareProcessor> processor;
        const auto merge = measureStep ("second restore, 30 000 children of another type", 3,
                                        [&] { processor = std::make_unique<BareProcessor>();
                                              processor->state.restoreState (first.getData(), static_cast<int> (first.getSize()), nullptr); },
                                        [&] { processor->state.restoreState (second.getData(), static_cast<int> (second.getSize()), nullptr); });
        report (merge.median, 1000.0);

        // A ValueTree is a handle on shared data, so this refers to the tree the state returned
        // and does not duplicate it. The processor of the last merge run is still alive at this
        // point.
        auto live = processor->state.getStateTree();
        int turn = 0;
        // Changes a child in the middle of the 30000. The counter gives a new value on each run; a
        // repeated one would change nothing and notify no listener.
        const auto change = measureStep ("then one property change", 101, [] {},
                                         [&] { live.getChild (15000).setProperty ("i", ++turn, nullptr); });
        report (change.median, 1.0);
        // createCopy duplicates the whole tree. A single change that takes about as long as this
        // suggests that the change costs a pass over everything.
        const auto copy = measureStep ("  (a copy of that tree, for comparison)", 5, [] {}, [&] { juce::ignoreUnused (live.createCopy()); });
        juce::ignoreUnused (copy);
    }

    /** The largest layout the loader takes with the most attributes in one element: elements of
        maxAttributes attributes each, as many as the text bound allows. */
    juce::String largestLayout()
    {
        juce::MemoryOutputStream elements;
        // All the text built here is ASCII, so the lengths in characters can be added to sizes in
        // bytes when compared with the bound.
        const juce::String head = "<magic><View>", tail = "</View></magic>";
        int attributesInAll = 0, count = 0;

        for (;;)
        {
            juce::MemoryOutputStream element;
            // The id is the first attribute, which is why the loop below starts at 1: id plus a1
            // to a(maxAttributes - 1) makes maxAttributes in all.
            element << "<Label id=\"l" << count << "\"";

            for (int i = 1; i < vantor::LayoutText::maxAttributes; ++i)
                element << " a" << i << "=\"" << i % 10 << "\"";

            element << "/>";

            // Room for the header and line breaks the editor writes.
            if (head.length() + tail.length() + static_cast<int> (elements.getDataSize() + element.getDataSize()) * 21 / 20
                > vantor::LayoutText::maxTextBytes)
                break;

            // Reached when the element still fits; the one that would pass the bound is dropped
            // whole. The check adds a twentieth to the elements, so 1000 bytes count as 1050. It
            // multiplies before dividing, since 21 / 20 alone would be 1 in integers.
            elements << element.toString();
            attributesInAll += vantor::LayoutText::maxAttributes;
            ++count;
        }

        std::printf ("largest layout: %d elements of %d attributes, %d attributes in all\n",
                     count, vantor::LayoutText::maxAttributes, attributesInAll);
        return head + elements.toString() + tail;
    }

    // The steps share one state, builder and session, and build on each other: the layout loaded
    // first is the one that is then shown, saved, autosaved and edited.
    void measureLayout()
    {
        const auto text = largestLayout();

        vantor::MagicGUIState state;
        vantor::MagicGUIBuilder builder (state);
        builder.registerJUCELookAndFeels();
        builder.registerJUCEFactories();

        // There is no setup step, so runs after the first replace a layout that is already loaded.
        const auto loaded = measureStep ("load it", 3, [] {}, [&] { state.setGuiValueTree (text.toRawUTF8()); });
        report (loaded.median, 1000.0);

        juce::Component parent;
        // A new component has no size; this gives the layout an area to divide before the builder
        // lays it out.
        parent.setSize (800, 600);
        builder.setParent (&parent);
        builder.updateComponents();
        builder.updateLayout();

        // Provides an unused temporary path, at which the next line creates a directory instead of
        // a file.
        const juce::TemporaryFile folder;
        folder.getFile().createDirectory();
        vantor::LayoutFileSession session;
        const auto layoutFile = folder.getFile().getChildFile ("magic.xml");

        const auto saved = measureStep ("save it", 3, [] {}, [&] { session.save (layoutFile, state.getGuiTree()); });
        report (saved.median, 1000.0);

        // Must follow the save: autoSave is given the tree alone, and save is the call that names
        // the file to the session.
        const auto autosaved = measureStep ("autosave tick", 3, [] {}, [&] { session.autoSave (state.getGuiTree()); });
        report (autosaved.median, 1000.0);

        // The first Label inside the View, whose attributes are id, a1, a2 and so on.
        auto node = state.getGuiTree().getChildWithName ("View").getChild (0);
        auto& undo = builder.getUndoManager();
        int turn = 0;
        const auto edited = measureStep ("one property edit (checked, with undo)", 5, [] {}, [&]
        {
            // largestLayout writes this attribute as "0" (500 % 10) if maxAttributes is above 500,
            // so the edit then changes an existing attribute. The counter starts at 1 and gives
            // each run a different value.
            const juce::Identifier property ("a500");
            const juce::var value (++turn);

            // The check is part of the timed work and comes before the write, so a refused value
            // leaves both the tree and the undo history untouched.
            if (vantor::LayoutEditBounds::checkProperty (state.getGuiTree(), node, property, value) == vantor::LayoutEditBounds::Refusal::none)
            {
                // Starts a separate undo step for each run; without it successive edits would be
                // collected into one transaction.
                undo.beginNewTransaction ("edit");
                node.setProperty (property, value, &undo);
            }

            // Runs the message loop for about a millisecond, so that updates the edit has posted
            // are handled inside the timing. That wait is included in the figure.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        });
        report (edited.median, 1000.0);

        // The directory now has files in it, and the TemporaryFile's own cleanup does not remove a
        // directory that is not empty.
        folder.getFile().deleteRecursively();
    }

    /** A reload of an engine settings file that another process wrote with thousands of MIDI
        mappings, and the editor's settings file at its bound of values, read and written.
    */
    void measureSettings()
    {
        const juce::TemporaryFile folder;
        folder.getFile().createDirectory();
        const auto engineFile = folder.getFile().getChildFile ("engine.settings");

        {
            juce::ValueTree mappings ("mappings");

            // Controller numbers run from 1 to 127 and start again, so i = 127 gets 1 once more,
            // while the parameter names p0 to p2999 are all different.
            for (int i = 0; i < 3000; ++i)
                mappings.appendChild (juce::ValueTree ("mapping", { { "cc", 1 + i % 127 }, { "parameter", "p" + juce::String (i) } }), nullptr);

            // The enclosing block ends this object's life before a reader is created, so what the
            // reader holds comes from the file and not from a shared object.
            vantor::ApplicationSettings writer;
            writer.setSettingsFile (engineFile);
            writer.getSettings().appendChild (mappings, nullptr);
        }

        std::unique_ptr<vantor::ApplicationSettings> reader;
        // Opening the file belongs to the setup, which leaves reload() alone in the timed step.
        const auto reloaded = measureStep ("reload engine settings, 3 000 mappings", 3,
                                           [&] { reader = std::make_unique<vantor::ApplicationSettings>();
                                                 reader->setSettingsFile (engineFile); },
                                           [&] { reader->reload(); });
        report (reloaded.median, 100.0);

        // 65535, made up of 65534 generated keys and the "changed" entry added before each save.
        constexpr int editorValues = (1 << 16) - 1;
        const auto editorFile = folder.getFile().getChildFile ("editor.settings");
        // Filled once, ahead of the timing. Each value is eight hex digits: i = 255 is stored
        // under key255 as "ff0000ff".
        std::map<juce::String, juce::String> values;

        // The last value is the change that makes the save needed.
        for (int i = 0; i < editorValues - 1; ++i)
            values.emplace ("key" + juce::String (i), "ff" + juce::String::toHexString (i).paddedLeft ('0', 6));

        std::unique_ptr<vantor::EditorSettings> editor;
        size_t valuesLoaded = 0;
        int turn = 0;
        const auto saved = measureStep ("save editor settings, 65 535 values", 3,
                                        [&] { editor = std::make_unique<vantor::EditorSettings> (editorFile, vantor::EditorSettings::getOptions());
                                              editor->getAllProperties().addMap (values);
                                              // From the second run on, the file already holds the
                                              // number saved by the run before. Counting up makes
                                              // the value differ from it, so each run has
                                              // something to save.
                                              editor->setValue ("changed", ++turn); },
                                        [&] { editor->saveIfNeeded(); });
        report (saved.median, 1000.0);
        // Ends the last writer before the file is read back.
        editor.reset();

        const auto loaded = measureStep ("load editor settings, 65 535 values", 3, [] {}, [&]
        {
            // Constructed inside the timed step because the constructor is what reads the file;
            // the object's destruction is timed as well.
            vantor::EditorSettings settings (editorFile, vantor::EditorSettings::getOptions());
            valuesLoaded = static_cast<size_t> (settings.getAllProperties().size());
        });
        // A complete load shows 65535 here; a smaller number means the time above covers only part
        // of the data.
        std::printf ("    %zu values read\n", valuesLoaded);
        report (loaded.median, 1000.0);

        folder.getFile().deleteRecursively();
    }
}

int main()
{
    // Must come first and outlive the measurements: it sets up JUCE's message manager, which the
    // components and the dispatch loop in measureLayout need.
    const juce::ScopedJuceInitialiser_GUI juce;
    measureState();
    measureLayout();
    measureSettings();
    // The exit code is the same whether or not goals were met; the verdicts are in the printed
    // lines.
    return 0;
}
