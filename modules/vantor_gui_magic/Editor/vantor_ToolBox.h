#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

class MagicGUIBuilder;

/** The layout editor's tool box as the builder sees it: told when the state was reloaded and which
    node is selected. The editor supplies the implementation through setFactory.
*/
class ToolBox
{
public:
    /** Makes a tool box for a top-level window and a builder, starting at a layout file location. */
    using Factory = std::function<std::unique_ptr<ToolBox> (juce::Component& window, MagicGUIBuilder& builder,
                                                            const juce::String& layoutFileLocation)>;

    virtual ~ToolBox() = default;

    /** The GUI state loaded a new layout. */
    virtual void stateWasReloaded() = 0;

    /** The builder selected a node (invalid for none): the tree editor and the properties editor show it. */
    virtual void setSelectedNode (const juce::ValueTree& node) = 0;

    /** Shows a node (of the layout or of the style) in the properties editor alone, leaving the
        selection as it is.
    */
    virtual void setNodeToEdit (const juce::ValueTree& node) = 0;

    /** Installs the factory that MagicGUIBuilder::attachToolboxToWindow uses. */
    static void setFactory (Factory newFactory);

    /** The installed factory; empty until the editor installs one. */
    static const Factory& getFactory();
};

} // namespace vantor
