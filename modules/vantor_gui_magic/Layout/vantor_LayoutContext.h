#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vantor
{

class Container;
class GuiItem;
class MagicGUIState;
class RadioButtonManager;
class Stylesheet;

/** The builder as the layout and its items see it: the stylesheet and its lookups, the GUI state,
    the undo manager for changes to the GUI tree, child items for containers, the edit mode with its
    selection and drops, and the menus of the properties an item offers. MagicGUIBuilder is the one
    implementation; the layout and the items know it only through this. It hears the style classes
    turning on and off (a change listener) and then restyles the whole tree. Message thread only.
*/
class LayoutContext : public juce::ChangeListener
{
public:
    ~LayoutContext() override = default;

    /** The stylesheet every item is styled from. */
    virtual Stylesheet& getStylesheet() noexcept = 0;
    virtual const Stylesheet& getStylesheet() const noexcept = 0;

    /** The stylesheet's value for the node, with inheritance. */
    virtual juce::var getStyleProperty (const juce::Identifier& name, const juce::ValueTree& node) const = 0;

    /** The builder's default for a style property, or void. */
    virtual juce::var getPropertyDefault (const juce::Identifier& name) const = 0;

    /** The GUI state the layout comes from. */
    virtual MagicGUIState& getMagicState() const noexcept = 0;

    /** The state's GUI tree. */
    virtual juce::ValueTree& getConfigTree() = 0;

    /** The undo manager every change to the GUI tree goes through. */
    virtual juce::UndoManager& getUndoManager() noexcept = 0;

    /** The radio-button groups of the built layout. */
    virtual RadioButtonManager& getRadioButtonManager() noexcept = 0;

    /** The item for a node: a container for "View", else the registered type's item; null for an
        unregistered type. Containers call it for each child node. Given a parent, the item is shown
        in it before a container builds its own children, so that each component joins a tree
        already in place (JUCE tells a whole subtree when it joins one).
    */
    virtual std::unique_ptr<GuiItem> createGuiItem (const juce::ValueTree& node, juce::Component* parent = nullptr) = 0;

    /** The root item, or null before the first build. */
    virtual Container* getRootItem() const noexcept = 0;

    /** Called by an item that gives its widget a tooltip, so that the root item shows tooltips. */
    virtual void itemHasTooltip() = 0;

    virtual bool isEditModeOn() const noexcept = 0;
    virtual void setSelectedNode (const juce::ValueTree& node) = 0;
    virtual const juce::ValueTree& getSelectedNode() const noexcept = 0;

    /** Moves a node into or beside the target in one undo transaction, where the layout allows it. */
    virtual void draggedItemOnto (juce::ValueTree dragged, juce::ValueTree target, int index = -1) = 0;

    /** Menus for the properties editor's rows: triggers, state properties, parameters, fixed choices
        and image names.
    */
    virtual std::function<void (juce::ComboBox&)> createTriggerMenuLambda() = 0;
    virtual std::function<void (juce::ComboBox&)> createPropertiesMenuLambda() = 0;
    virtual std::function<void (juce::ComboBox&)> createParameterMenuLambda() = 0;
    virtual std::function<void (juce::ComboBox&)> createChoicesMenuLambda (juce::StringArray choices) const = 0;
    virtual std::function<void (juce::ComboBox&)> createImageChoicesMenuLambda (juce::StringArray choices) const = 0;
};

} // namespace vantor
