#pragma once

#include "../State/vantor_MagicGUIState.h"
#include "../State/vantor_RadioButtonManager.h"
#include "../Layout/vantor_Container.h"
#include "../Layout/vantor_LayoutContext.h"
#include "../Layout/vantor_Stylesheet.h"

#include <functional>
#include <map>

namespace vantor
{

class AttachedToolBox;

/** Turns the GUI tree of a MagicGUIState into components inside a parent component, keeps them laid
    out as the parent changes size and answers the items' style questions. Owns the item factories,
    the stylesheet with its named look-and-feels, the root item, the undo manager for every change to
    the GUI tree, the radio-button list and the editor's hooks. Message thread only; destroy it
    before its state.
*/
class MagicGUIBuilder : public LayoutContext
{
public:
    /** Makes an item for a node of its element type, knowing the builder as the items do. */
    using Factory = std::unique_ptr<GuiItem> (*) (LayoutContext& builder, const juce::ValueTree& node);

    /** The same, for a factory written against the builder itself. */
    using BuilderFactory = std::unique_ptr<GuiItem> (*) (MagicGUIBuilder& builder, const juce::ValueTree& node);

    /** Builds the stylesheet and selects the state's style (adding the built-in style when it has none). */
    explicit MagicGUIBuilder (MagicGUIState& state);
    ~MagicGUIBuilder() override;

    //==============================================================================
    /** Registers the engine's named look-and-feels with the stylesheet (the table: vantor_LookAndFeelRegistration.cpp). */
    void registerJUCELookAndFeels();

    /** Registers the engine's element types (the table: vantor_ItemFactories.cpp). */
    void registerJUCEFactories();

    /** Adds a factory for an element type; the first registration of a type wins, whichever of the
        two forms it has. */
    void registerFactory (const juce::Identifier& type, Factory factory);
    void registerFactory (const juce::Identifier& type, BuilderFactory factory);

    /** "View" first, then every registered type in name order. */
    juce::StringArray getFactoryNames() const;

    //==============================================================================
    /** Sets the parent, builds or refreshes the components and tells an attached tool box. */
    void createGUI (juce::Component& parent);

    /** Sets the component that hosts the root item. */
    void setParent (juce::Component* parent);

    /** Selects the style and, with a parent, builds the root item once (an existing root is kept unless
        the GUI tree's "View" is no longer the node it was built from), adds it to the parent on top and
        gives it the parent's size.
    */
    void updateComponents();

    /** Makes the item for a node: a container for "View" (the root item for the tree's own "View"),
        else the registered factory's item; null for an unregistered type. Given a parent, the item
        is shown in it before a container builds its children.
    */
    std::unique_ptr<GuiItem> createGuiItem (const juce::ValueTree& node, juce::Component* parent = nullptr) override;

    /** Removes every child and property of the GUI tree's "View" as an undo step of its own, then
        rebuilds. */
    void clearGUI();

    /** Selects the current style from "Styles" (created with the built-in style when empty, outside
        the undo history). */
    void updateStylesheet();

    /** Lays the root item (and an overlay dialog) out at the parent's size. When the size leaves the
        stylesheet's valid media ranges, the items naming a class that turns on or off are restyled,
        with their subtrees.
    */
    void updateLayout();

    /** Restyles and relays out the whole tree (style classes call this when they turn on or off). */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Recolours the whole tree. */
    void updateColours();

    //==============================================================================
    /** The stylesheet's value for the node, with inheritance. */
    juce::var getStyleProperty (const juce::Identifier& name, const juce::ValueTree& node) const override;

    /** The builder's default for a style property, or void. */
    juce::var getPropertyDefault (const juce::Identifier& name) const override;

    /** The GUI tree's "View", created with undo when absent. */
    juce::ValueTree getGuiRootNode();

    /** The state's GUI tree. */
    juce::ValueTree& getConfigTree() override;

    Stylesheet& getStylesheet() noexcept override             { return stylesheet; }
    const Stylesheet& getStylesheet() const noexcept override { return stylesheet; }
    juce::UndoManager& getUndoManager() noexcept override     { return undo; }
    MagicGUIState& getMagicState() const noexcept override    { return magicState; }
    RadioButtonManager& getRadioButtonManager() noexcept override { return radioButtons; }

    /** The root item, or null before the first build. */
    Container* getRootItem() const noexcept override          { return root.get(); }

    /** Called by an item that gives its widget a tooltip. The root item makes its tooltip window only
        once an item of its layout has one (the window polls the mouse for as long as it exists), so
        this makes it now, or right after the root item is built.
    */
    void itemHasTooltip() override;

    GuiItem* findGuiItem (const juce::ValueTree& node) const;
    GuiItem* findGuiItemWithId (const juce::String& id) const;

    /** The widget of the item with that id, or null. */
    juce::Component* findWidgetWithId (const juce::String& id) const;

    //==============================================================================
    /** Shows a dialog over the whole parent (replacing any other); without a parent it is deleted. */
    void showOverlayDialog (std::unique_ptr<juce::Component> dialog);
    void closeOverlayDialog();

    //==============================================================================
    void setEditMode (bool shouldEdit);
    bool isEditModeOn() const noexcept override               { return editMode; }

    void setSelectedNode (const juce::ValueTree& node) override;
    const juce::ValueTree& getSelectedNode() const noexcept override { return selectedNode; }

    /** Moves a node: into the target when it is a "View", else beside it; one undo transaction. A
        node is never dropped onto itself or one of its own descendants, nor where it could not be
        inserted (beside a node without a parent), nor where the layout would leave the bounds the
        loader keeps (LayoutText): then nothing changes.
    */
    void draggedItemOnto (juce::ValueTree dragged, juce::ValueTree target, int index = -1) override;

    /** Removes a class name from the "class" texts of the node and all its descendants, with undo. */
    void removeStyleClassReferences (juce::ValueTree node, const juce::String& name);

    /** Asks for the editor's tool box to be attached to the window's top-level component (asynchronously,
        through makeAttachedToolBox).
    */
    void attachToolboxToWindow (juce::Component& window);

    /** Names what this builder's layout belongs to (a plug-in, say): the title of a tool box attached
        from then on names it. Empty, the default, leaves that to the edited window's name.
    */
    void setOwnerName (const juce::String& name)              { ownerName = name; }
    const juce::String& getOwnerName() const noexcept         { return ownerName; }

    /** The attached tool box, or null. */
    AttachedToolBox* getToolbox() const noexcept              { return toolbox.get(); }

    //==============================================================================
    std::function<void (juce::ComboBox&)> createTriggerMenuLambda() override;
    std::function<void (juce::ComboBox&)> createPropertiesMenuLambda() override;
    std::function<void (juce::ComboBox&)> createParameterMenuLambda() override;
    std::function<void (juce::ComboBox&)> createChoicesMenuLambda (juce::StringArray choices) const override;
    std::function<void (juce::ComboBox&)> createImageChoicesMenuLambda (juce::StringArray choices) const override;

private:
    struct IdentifierOrder
    {
        bool operator() (const juce::Identifier& a, const juce::Identifier& b) const noexcept
        {
            return a.toString().compare (b.toString()) < 0;
        }
    };

    // Either form of factory, called with this builder; empty for a null factory.
    using ItemMaker = std::function<std::unique_ptr<GuiItem> (MagicGUIBuilder&, const juce::ValueTree&)>;

    juce::UndoManager undo;
    Stylesheet stylesheet { *this };
    juce::Component::SafePointer<juce::Component> parent;
    MagicGUIState& magicState;
    std::unique_ptr<Container> root;
    std::unique_ptr<juce::Component> overlayDialog;
    std::map<juce::Identifier, ItemMaker, IdentifierOrder> factories;
    RadioButtonManager radioButtons;
    bool editMode = false;
    bool layoutHasTooltips = false;
    juce::String ownerName;
    juce::ValueTree selectedNode;
    std::unique_ptr<AttachedToolBox> toolbox;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MagicGUIBuilder)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MagicGUIBuilder)
};

} // namespace vantor
