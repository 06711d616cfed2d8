#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vantor
{

class MagicGUIBuilder;

/** The layout editor's tool box as the builder that owns it sees it: told when the state was
    reloaded and which node is selected, and asked to show a node. The editor's ToolBox is the
    implementation.
*/
class AttachedToolBox
{
public:
    virtual ~AttachedToolBox() = default;

    /** The GUI state loaded a new layout. */
    virtual void stateWasReloaded() = 0;

    /** The builder selected a node (invalid for none): the tree editor and the properties editor show it. */
    virtual void setSelectedNode (const juce::ValueTree& node) = 0;

    /** Shows a node (of the layout or of the style) in the properties editor alone, leaving the
        selection as it is.
    */
    virtual void setNodeToEdit (const juce::ValueTree& node) = 0;
};

/** Makes the tool box for a top-level window and a builder, starting at a layout file location, or
    none. Declared here and defined by the editor (it uses ToolBox::getFactory), so that the builder
    reaches the editor only through this.
*/
std::unique_ptr<AttachedToolBox> makeAttachedToolBox (juce::Component& window, MagicGUIBuilder& builder,
                                                      const juce::String& layoutFileLocation);

} // namespace vantor
