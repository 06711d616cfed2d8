/*
 * Real plug-in editors are opened on a minimal processor to check how a layout governs their size,
 * resize rules and tool box. A test sets the layout or last size on the processor's magic state
 * first and then calls openEditor(), because the editor takes its size from that state when it
 * opens. Resizes go through setBoundsConstrained() where the limits matter, as setSize() bypasses
 * the constrainer. The tool box tests install a recording factory and run the message loop with
 * pump(), since the tool box is made from there and not while the editor is being constructed.
 */
#include <vantor_gui_magic/Editor/vantor_ToolBox.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Plugin/vantor_MagicAudioProcessor.h>
#include <vantor_gui_magic/Plugin/vantor_MagicPluginEditor.h>

#include <gtest/gtest.h>

namespace
{

/** A plug-in as one would derive it from the engine's processor: one "gain" parameter. */
class GainProcessor : public vantor::MagicAudioProcessor
{
public:
    GainProcessor()
    {
        // The processor takes ownership of the parameter. Its id "gain" is what the default layout
        // test searches for.
        addParameter (new juce::AudioParameterFloat ({ "gain", 1 }, "Gain", { 0.0f, 10.0f }, 1.0f));
    }

    const juce::String getName() const override                       { return "GainProcessor"; }
    void prepareToPlay (double, int) override                         {}
    void releaseResources() override                                  {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override                      { return 0.0; }
    bool acceptsMidi() const override                                 { return false; }
    bool producesMidi() const override                                { return false; }
    int getNumPrograms() override                                     { return 1; }
    int getCurrentProgram() override                                  { return 0; }
    void setCurrentProgram (int) override                             {}
    const juce::String getProgramName (int) override                  { return {}; }
    void changeProgramName (int, const juce::String&) override        {}
};

// createEditor() returns a pointer that the caller must delete. Declare the processor before the
// returned editor, so that the editor is destroyed first: it refers to the processor throughout
// its life.
std::unique_ptr<vantor::MagicPluginEditor> openEditor (GainProcessor& processor)
{
    auto* editor = dynamic_cast<vantor::MagicPluginEditor*> (processor.createEditor());
    EXPECT_NE (editor, nullptr);
    return std::unique_ptr<vantor::MagicPluginEditor> (editor);
}

// JUCE adds the corner as a direct child of the editor, so deeper levels aren't searched.
bool hasResizeCorner (const juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
            return true;

    return false;
}

// Runs the loop for 30 ms so that callbacks already queued are delivered. It must be called on the
// message thread.
void pump()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

/** A tool box that only records what it was made for. */
struct RecordingToolBox : public vantor::ToolBox
{
    void stateWasReloaded() override                         { ++reloads; }
    void setSelectedNode (const juce::ValueTree&) override   {}
    void setNodeToEdit (const juce::ValueTree&) override     {}

    int reloads = 0;
};

/** Installs a tool box factory that records its calls, and removes it again. */
struct ScopedToolBoxFactory
{
    ScopedToolBoxFactory()
    {
        // The factory captures this object, so it must stay in place while installed. Tests
        // declare it first, which makes it outlive the processor and the editor. Windows are
        // recorded as bare pointers, for comparison only.
        vantor::ToolBox::setFactory ([this] (juce::Component& window, vantor::MagicGUIBuilder&, const juce::String& location)
        {
            windows.add (&window);
            locations.add (location);
            return std::make_unique<RecordingToolBox>();
        });
    }

    // An empty factory replaces the one that captured this object, so later tests can't call into
    // it.
    ~ScopedToolBoxFactory()     { vantor::ToolBox::setFactory ({}); }

    juce::Array<juce::Component*> windows;
    juce::StringArray locations;
};

// Each extra attribute conflicts with 320 x 240: the minimum is wider, the maximum is narrower and
// the aspect of 2 isn't 320 / 240 = 1.33. If one of them were applied, the size would change and
// the tests would notice.
const char* const fixedLayout = R"(<magic><View width="320" height="240" resizable="false" resize-corner="true"
                                              min-width="400" max-width="100" aspect="2"/></magic>)";

} // namespace

TEST (EditorWindow, AProcessorWithoutLayoutGetsTheDefaultLayoutResizableWithACorner)
{
    GainProcessor processor;
    const auto editor = openEditor (processor);

    // The processor was given no layout, so the tree found here is the default one that opening
    // the editor put into the state.
    const auto root = processor.getMagicState().getGuiTree().getChildWithName (vantor::IDs::view);
    ASSERT_TRUE (root.isValid());
    EXPECT_TRUE (static_cast<bool> (root.getProperty (vantor::IDs::resizable)));
    EXPECT_TRUE (static_cast<bool> (root.getProperty (vantor::IDs::resizeCorner)));

    // A std::function, because the lambda has to call itself. It searches depth first and returns
    // an invalid tree when no node names the parameter.
    std::function<juce::ValueTree (const juce::ValueTree&)> findGainControl = [&] (const juce::ValueTree& node)
    {
        if (node.getProperty (vantor::IDs::parameter).toString() == "gain")
            return node;

        for (const auto& child : node)
            if (const auto found = findGainControl (child); found.isValid())
                return found;

        return juce::ValueTree();
    };

    const auto gainControl = findGainControl (root);
    ASSERT_TRUE (gainControl.isValid()) << "the default layout has a control per parameter";
    // The node alone would only prove that the layout mentions the parameter; this checks that the
    // builder made an item from it.
    EXPECT_NE (editor->getGUIBuilder().findGuiItem (gainControl), nullptr);
    EXPECT_EQ (editor->getWidth(), 600);
    EXPECT_EQ (editor->getHeight(), 400);
    EXPECT_TRUE (editor->isResizable());
    EXPECT_TRUE (hasResizeCorner (*editor));
}

TEST (EditorWindow, AFixedLayoutCannotBeResizedAndIgnoresLastSizeLimitsAndAspect)
{
    GainProcessor processor;
    processor.getMagicState().setGuiValueTree (fixedLayout);
    // A resizable layout would open at 900 x 700, so the 320 x 240 below shows that the remembered
    // size is passed over.
    processor.getMagicState().setLastEditorSize (900, 700);

    const auto editor = openEditor (processor);

    EXPECT_EQ (editor->getWidth(), 320);
    EXPECT_EQ (editor->getHeight(), 240);
    EXPECT_FALSE (editor->isResizable());
    EXPECT_FALSE (hasResizeCorner (*editor));

    // Nothing that goes through the editor's constrainer changes its size.
    editor->setBoundsConstrained ({ 0, 0, 800, 600 });
    EXPECT_EQ (editor->getWidth(), 320);
    EXPECT_EQ (editor->getHeight(), 240);
}

TEST (EditorWindow, ALayoutAppliedLaterTakesOverSizeAndResizeRules)
{
    GainProcessor processor;
    const auto editor = openEditor (processor);
    // Without a corner at the start, its absence at the end would prove nothing.
    ASSERT_TRUE (hasResizeCorner (*editor));

    const auto fixedTree = juce::ValueTree::fromXml (fixedLayout);
    editor->applyLayoutTree (fixedTree);

    // Comparing ValueTrees tests whether they share the same underlying data, not whether their
    // contents match. The state must therefore hold the very tree that was passed in, and the root
    // item must be built on its view node.
    EXPECT_EQ (processor.getMagicState().getGuiTree(), fixedTree);
    EXPECT_EQ (editor->getGUIBuilder().getRootItem()->getConfigNode(), fixedTree.getChildWithName (vantor::IDs::view));
    EXPECT_EQ (editor->getBounds().getWidth(), 320);
    EXPECT_FALSE (editor->isResizable());
    EXPECT_FALSE (hasResizeCorner (*editor)) << "the corner of the earlier resizable layout is gone";
}

TEST (EditorWindow, TheNextEditorOfAResizableLayoutOpensAtTheLastSize)
{
    GainProcessor processor;
    juce::MemoryBlock saved;
    {
        // The scopes close each editor before the next opens, so the size can only survive in the
        // processor.
        const auto editor = openEditor (processor);
        editor->setBoundsConstrained ({ 0, 0, 700, 500 });
        EXPECT_EQ (editor->getWidth(), 700);
    }

    {
        const auto editor = openEditor (processor);
        EXPECT_EQ (editor->getWidth(), 700);
        EXPECT_EQ (editor->getHeight(), 500);
        // The second editor leaves a different size behind, so the saved state must hold the
        // latest one and not the first.
        editor->setSize (640, 480);
    }

    // Saved once both editors are gone, then loaded into a processor that never had an editor. The
    // 640 x 480 can only come from the saved data.
    processor.getStateInformation (saved);

    GainProcessor restored;
    restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    const auto editor = openEditor (restored);
    EXPECT_EQ (editor->getWidth(), 640) << "the last size travels with the saved processor state";
    EXPECT_EQ (editor->getHeight(), 480);
}

TEST (EditorWindow, AnAspectRatioHoldsWhileResizing)
{
    GainProcessor processor;
    processor.getMagicState().setGuiValueTree (R"(<magic><View width="600" height="400" aspect="1.5"/></magic>)");
    const auto editor = openEditor (processor);

    // The request has a ratio of 3, so the constrainer has to alter it. The tolerance of 0.01
    // allows for rounding to whole pixels.
    editor->setBoundsConstrained ({ 0, 0, 900, 300 });
    EXPECT_NEAR (static_cast<double> (editor->getWidth()) / editor->getHeight(), 1.5, 0.01);
}

TEST (EditorWindow, WithoutMaximaTheEditorGrowsToTheDisplaysButNeverGetsLimitsOfZero)
{
    GainProcessor processor;
    const auto editor = openEditor (processor);

    // Builds the expected maxima from the machine's own displays: the box around their user areas,
    // which leave out task bars. With no display the box stays empty and the checks expect
    // maxEditorSide, so the test also runs headless.
    juce::Rectangle<int> displays;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        displays = displays.isEmpty() ? display.userArea : displays.getUnion (display.userArea);

    const auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMaximumWidth(), displays.isEmpty() ? vantor::MagicProcessorState::maxEditorSide : displays.getWidth());
    EXPECT_EQ (constrainer->getMaximumHeight(), displays.isEmpty() ? vantor::MagicProcessorState::maxEditorSide : displays.getHeight());

    // A request for exactly the maxima must be granted in full.
    editor->setBoundsConstrained ({ 0, 0, constrainer->getMaximumWidth(), constrainer->getMaximumHeight() });
    EXPECT_EQ (editor->getWidth(), constrainer->getMaximumWidth());
}

TEST (EditorWindow, TheToolBoxOpensBesideTheEditorOnceTheMessageLoopRuns)
{
    ScopedToolBoxFactory factory;
    GainProcessor processor;
    processor.getMagicState().setLayoutFileLocation ("/tmp/layouts/plugin.xml");

    juce::Component window;
    const auto editor = openEditor (processor);
    // The editor gets its parent before the loop runs, because the factory is handed whatever
    // top-level window the editor has at that moment. The window is declared before the editor and
    // so outlives it.
    window.addChildComponent (*editor);

    EXPECT_EQ (editor->getGUIBuilder().getToolbox(), nullptr) << "not before the message loop runs";
    pump();

    ASSERT_EQ (factory.windows.size(), 1);
    EXPECT_EQ (factory.windows[0], &window) << "made for the editor's top-level window";
    EXPECT_EQ (factory.locations[0], "/tmp/layouts/plugin.xml");
    EXPECT_NE (editor->getGUIBuilder().getToolbox(), nullptr);
}

TEST (EditorWindow, AnEditorClosedBeforeTheMessageLoopRunsOpensNoToolBox)
{
    ScopedToolBoxFactory factory;
    GainProcessor processor;
    // The editor is destroyed while the request for its tool box is still queued. Running the loop
    // afterwards gives that request its chance, and it must do nothing.
    openEditor (processor).reset();
    pump();

    EXPECT_TRUE (factory.windows.isEmpty());
}
