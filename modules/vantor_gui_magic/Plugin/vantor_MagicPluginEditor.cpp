/*
 * Hosts a built layout in a plug-in window. The constructor and applyLayoutTree both end up in
 * updateEditorSize, which reads the root node's style, asks EditorSize for the numbers and applies
 * them to the window. The resulting resized call lays out the content and stores the size in the
 * processor state, where the next editor finds it.
 */
#include "vantor_MagicPluginEditor.h"

#include "vantor_EditorSize.h"
#include "../Core/vantor_Identifiers.h"

namespace vantor
{

namespace
{
    juce::Rectangle<int> displaysUserArea()
    {
        juce::Rectangle<int> area;

        // The union spans the displays: two of 1920 x 1080 side by side give 3840 x 1080, so a
        // window may stretch over both.
        for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
            area = area.isEmpty() ? display.userArea : area.getUnion (display.userArea);

        return area;
    }
}

MagicPluginEditor::MagicPluginEditor (MagicProcessorState& state, std::unique_ptr<MagicGUIBuilder> builderToUse)
    : juce::AudioProcessorEditor (*state.getProcessor()),
      processorState (state),
      builder (std::move (builderToUse))
{
    if (builder == nullptr)
    {
        builder = std::make_unique<MagicGUIBuilder> (processorState);
        builder->registerJUCEFactories();
        builder->registerJUCELookAndFeels();
    }

    if (processorState.getGuiTree().isValid())
        applyLayoutTree (processorState.getGuiTree());

    // When the state has no valid tree the call above is skipped, and this one alone sizes the
    // window.
    updateEditorSize();

    // Its tool box is titled after the plug-in, so that two plug-ins' tool boxes tell which is whose.
    if (builder->getOwnerName().isEmpty())
        builder->setOwnerName (processor.getName());

    builder->attachToolboxToWindow (*this);
}

MagicPluginEditor::~MagicPluginEditor()
{
    // The built components go while the editor they sit in is still whole, before its base classes
    // are destroyed.
    builder.reset();
}

void MagicPluginEditor::applyLayoutTree (const juce::ValueTree& guiTree)
{
    // ValueTree compares identity, not content, so an equal copy still replaces the state's tree;
    // the constructor passes the state's own tree and skips this.
    if (guiTree != processorState.getGuiTree())
        processorState.setGuiTree (guiTree);

    auto rootNode = processorState.getGuiTree().getChildWithName (IDs::view);

    if (rootNode.isValid())
    {
        if (! rootNode.hasProperty (IDs::resizable))
            rootNode.setProperty (IDs::resizable, true, &builder->getUndoManager());

        if (! rootNode.hasProperty (IDs::resizeCorner))
            rootNode.setProperty (IDs::resizeCorner, true, &builder->getUndoManager());
    }

    builder->createGUI (*this);
    updateEditorSize();
}

void MagicPluginEditor::updateEditorSize()
{
    const auto rootNode = builder->getGuiRootNode();
    const auto resizable = static_cast<bool> (builder->getStyleProperty (IDs::resizable, rootNode));
    const auto resizeCorner = static_cast<bool> (builder->getStyleProperty (IDs::resizeCorner, rootNode));

    std::optional<juce::Point<int>> lastSize;
    int lastWidth = 0, lastHeight = 0;

    // Read before any resizing below, because resized overwrites the stored size.
    if (resizable && processorState.getLastEditorSize (lastWidth, lastHeight))
        lastSize = juce::Point<int> (lastWidth, lastHeight);

    const auto size = EditorSize::decide (rootNode, resizable, resizeCorner, lastSize, displaysUserArea());

    // A fixed window loses its corner and keeps limits equal to its size, so nothing can resize it.
    setResizable (size.resizable, size.resizeCorner);
    setResizeLimits (size.minWidth, size.minHeight, size.maxWidth, size.maxHeight);

    // A ratio of 0 switches the fixed ratio off, which also clears one left by an earlier layout.
    if (auto* boundsConstrainer = getConstrainer())
        boundsConstrainer->setFixedAspectRatio (size.aspect);

    // Comes last so that the limits and the ratio are already set when resized runs.
    setSize (size.width, size.height);
}

void MagicPluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void MagicPluginEditor::resized()
{
    builder->updateLayout();
    processorState.setLastEditorSize (getWidth(), getHeight());
}

} // namespace vantor
