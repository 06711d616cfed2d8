#pragma once

#include "../Builder/vantor_MagicGUIBuilder.h"
#include "../State/vantor_MagicProcessorState.h"

namespace vantor
{

/** An audio plug-in's editor window whose whole content is the layout of its processor state, built
    by a MagicGUIBuilder it owns. It takes its size and resize rules from the layout's root "View"
    (see EditorSize), keeps its last size in the processor state so that the next editor of a
    resizable layout opens at that size, and asks for the layout editor's tool box beside itself
    once the message loop runs, titled after the processor (unless the builder it was given names
    its owner already). Message thread only.
*/
class MagicPluginEditor : public juce::AudioProcessorEditor,
                          public juce::DragAndDropContainer
{
public:
    /** Builds the state's layout with the given builder, or with a new one that has the engine's
        element types and look-and-feels when none is given, and sizes the window.
    */
    MagicPluginEditor (MagicProcessorState& state, std::unique_ptr<MagicGUIBuilder> builderToUse = {});

    /** Deletes the builder, with the built components, an overlay dialog and the tool box. */
    ~MagicPluginEditor() override;

    /** Makes the GUI tree the state's (when it is another one), gives its root "View" "resizable" and
        "resize-corner" (true, with undo) when it lacks them, builds it into this window and sizes
        the window.
    */
    void applyLayoutTree (const juce::ValueTree& guiTree);

    /** Sizes the window and sets its resize rules from the root "View" (created with undo when
        missing), the state's last size and the displays.
    */
    void updateEditorSize();

    /** The builder of this window's layout. */
    MagicGUIBuilder& getGUIBuilder() noexcept         { return *builder; }

    /** Fills the window with opaque black; the layout paints over it. */
    void paint (juce::Graphics& g) override;

    /** Lays the layout out at the new size and keeps the size in the state. */
    void resized() override;

private:
    MagicProcessorState& processorState;
    std::unique_ptr<MagicGUIBuilder> builder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MagicPluginEditor)
};

} // namespace vantor
