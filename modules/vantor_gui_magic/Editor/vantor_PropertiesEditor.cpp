/*
 * Builds the property panel for one node of the layout or its style and keeps it in step with the
 * trees. setNodeToEdit sorts the node with kindOf and adds the sections for that kind; the
 * selector's item ids lead back to a node through nodeForSelectorId. Plain rows write through
 * BoundedValueSource, which asks LayoutEditBounds before it opens an undo step. The editor itself
 * listens to the style, to rebuild the stylesheet when its classes change, while GuiTreeWatcher
 * looks for removals in the builder's config tree.
 */
#include "vantor_PropertiesEditor.h"

#include "vantor_MultiListPropertyComponent.h"
#include "vantor_StyleChoicePropertyComponent.h"
#include "vantor_StyleColourPropertyComponent.h"
#include "vantor_StylePropertyComponent.h"
#include "vantor_ToolBoxColours.h"
#include "../Core/vantor_Identifiers.h"
#include "../Builder/vantor_MagicGUIBuilder.h"
#include "../Core/vantor_Resources.h"
#include "../Layout/vantor_Stylesheet.h"

namespace vantor
{

namespace
{
    constexpr int stripHeight = 24;

    // Gives up ownership of the rows as raw pointers, the form in which juce::PropertyPanel takes
    // them over. The result has to go straight to the panel, since nothing else would delete the
    // rows.
    juce::Array<juce::PropertyComponent*> released (std::vector<std::unique_ptr<juce::PropertyComponent>> rows)
    {
        juce::Array<juce::PropertyComponent*> array;

        for (auto& row : rows)
            array.add (row.release());

        return array;
    }

    juce::ValueTree classesOf (const juce::ValueTree& style)
    {
        return style.isValid() ? style.getChildWithName (IDs::classes) : juce::ValueTree();
    }

    // The validity test is needed because a tree without a parent returns an invalid one, and two
    // invalid trees compare equal: without it, a root tree would count as a child of a missing
    // classes section.
    bool isChildOf (const juce::ValueTree& tree, const juce::ValueTree& parent)
    {
        return parent.isValid() && tree.getParent() == parent;
    }
}

//==============================================================================
/** A property of a node as a juce::Value for the editor's plain rows: writes go through the undo
    manager once LayoutEditBounds accepts them; a refused write tells the editor and shows the old
    value again. Given a child type, the property is that of the node's child of the type, which is
    made at the first write, inside that write's undo step: showing the row writes nothing.
*/
class PropertiesEditor::BoundedValueSource : public juce::Value::ValueSource,
                                             private juce::ValueTree::Listener
{
public:
    BoundedValueSource (PropertiesEditor& ownerToUse, const juce::ValueTree& nodeToUse, const juce::Identifier& propertyToUse,
                        bool notifySynchronously, const juce::Identifier& childTypeToUse)
        : owner (&ownerToUse), node (nodeToUse), property (propertyToUse), childType (childTypeToUse),
          synchronous (notifySynchronously)
    {
        // A listener on the node also hears changes in its whole subtree, so this one registration
        // covers the child of the given type as well, even one that is made later.
        node.addListener (this);
    }

    ~BoundedValueSource() override
    {
        node.removeListener (this);
    }

    juce::var getValue() const override
    {
        // While the child does not exist the target is invalid and the property reads as void, so
        // the row shows as empty.
        return target().getProperty (property);
    }

    // Makes its checks before the first write, so a refused value leaves both the tree and the
    // undo history as they were. For a minWidth typed into a class without a media child, the
    // holder is invalid: the bounds are asked about a new "media" child, then about the property,
    // and only then is the child made and the property set on it.
    void setValue (const juce::var& newValue) override
    {
        auto holder = target();

        // Writing the value that is already there would only add an undo step that changes
        // nothing.
        if (owner == nullptr || newValue == holder.getProperty (property))
            return;

        const auto& config = owner->builder.getConfigTree();
        auto refusal = holder.isValid() ? LayoutEditBounds::Refusal::none
                                        : LayoutEditBounds::checkNewChild (config, node, childType.toString());

        // A child that is still to be made cannot be checked itself, so its parent node stands in
        // for it.
        if (refusal == LayoutEditBounds::Refusal::none)
            refusal = LayoutEditBounds::checkProperty (config, holder.isValid() ? holder : node, property, newValue);

        if (refusal != LayoutEditBounds::Refusal::none)
        {
            owner->editWasRefused (refusal);
            // The tree has not changed, so no listener callback will tell the row. This message
            // does, at once whatever the synchronous flag says, and the row reads the old value
            // again.
            sendChangeMessage (true);
            return;
        }

        // The step begins before the child is made, so one undo takes back the property together
        // with the child made for it.
        owner->undo.beginNewTransaction ("Change " + property.toString());

        if (! holder.isValid())
            holder = node.getOrCreateChildWithName (childType, &owner->undo);

        // The change message for this write comes from valueTreePropertyChanged, which the tree
        // calls in turn.
        holder.setProperty (property, newValue, &owner->undo);
    }

private:
    /** The tree that holds the property: the node, or its child of the type (invalid until made). */
    juce::ValueTree target() const
    {
        // Looked up at each use instead of being stored, since an undo can take the child away and
        // a later write make another one.
        return childType.isNull() ? node : node.getChildWithName (childType);
    }

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& changed) override
    {
        // Properties of the same name may change anywhere below the node, so the tree is compared
        // as well as the name.
        if (tree == target() && changed == property)
            sendChangeMessage (synchronous);
    }

    // A child can arrive with the property already set, as when its removal is undone. No property
    // callback comes then, so the arrival itself counts as a change of the value.
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override
    {
        if (parent == node && ! childType.isNull() && child.hasType (childType))
            sendChangeMessage (synchronous);
    }

    // The child has already left the node when this runs, so getValue no longer finds the property
    // in it and the row goes empty, unless another child of the type remains.
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int) override
    {
        if (parent == node && ! childType.isNull() && child.hasType (childType))
            sendChangeMessage (synchronous);
    }

    // A juce::Value shares its source by reference counting, so the source can live longer than
    // the editor; the pointer is null from then on and setValue does nothing.
    juce::Component::SafePointer<PropertiesEditor> owner;
    juce::ValueTree node;
    const juce::Identifier property, childType;
    // True tells the value's listeners within the change itself, false later from the message
    // loop. The id and class name rows ask for true.
    const bool synchronous;
};

//==============================================================================
/** Follows the GUI tree and has the editor check its node after a child of the tree went. The check
    comes from the message loop, once the change that removed the child is complete: a node that is
    moved (taken out and put back in one step) stays shown.
*/
class PropertiesEditor::GuiTreeWatcher : private juce::ValueTree::Listener,
                                         private juce::AsyncUpdater
{
public:
    explicit GuiTreeWatcher (PropertiesEditor& ownerToUse) : owner (ownerToUse) {}

    ~GuiTreeWatcher() override
    {
        // A check still waiting in the message queue would call an editor that is being destroyed.
        cancelPendingUpdate();
        tree.removeListener (this);
    }

    /** Follows this tree from now on. */
    void watch (const juce::ValueTree& treeToWatch)
    {
        // setStyle and setNodeToEdit call this each time they run, and the same tree again needs
        // no new registration.
        if (tree == treeToWatch)
            return;

        tree.removeListener (this);
        tree = treeToWatch;
        tree.addListener (this);
    }

private:
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override
    {
        // Several removals before the message loop runs again are merged into a single check.
        triggerAsyncUpdate();
    }

    void handleAsyncUpdate() override
    {
        owner.clearNodeNoLongerInLayout();
    }

    PropertiesEditor& owner;
    juce::ValueTree tree;
};

//==============================================================================
PropertiesEditor::PropertiesEditor (MagicGUIBuilder& builderToUse)
    : builder (builderToUse),
      undo (builderToUse.getUndoManager()),
      guiTreeWatcher (std::make_unique<GuiTreeWatcher> (*this))
{
    // Nothing is listed yet, and the watcher follows no tree: that starts with the first call of
    // setStyle or setNodeToEdit.
    addPaletteEntryButton.setConnectedEdges (juce::Button::ConnectedOnLeft);

    addAndMakeVisible (nodeSelect);
    addAndMakeVisible (properties);
    addAndMakeVisible (newPaletteEntryName);
    addAndMakeVisible (addPaletteEntryButton);

    addPaletteEntryButton.onClick = [this] { addPaletteEntry(); };
    nodeSelect.onChange = [this] { selectorChanged(); };
}

PropertiesEditor::~PropertiesEditor()
{
    // The dialog has this editor as its associated component, so it goes before the members of the
    // editor do.
    newClassDialog.reset();
    style.removeListener (this);
}

//==============================================================================
void PropertiesEditor::setStyle (const juce::ValueTree& newStyle)
{
    // The registration moves with the member: off the old tree, then the assignment, then onto the
    // new tree. Changes in the former style no longer reach this editor.
    style.removeListener (this);
    style = newStyle;
    style.addListener (this);

    // A node of a layout that was replaced since is no longer shown.
    if (editedNode.isValid() && ! editedNode.isAChildOf (builder.getConfigTree()))
        setNodeToEdit ({});
    else
        refreshSelector();

    // A newly loaded layout may have brought another config tree, and removals have to be noticed
    // in that one from now on.
    guiTreeWatcher->watch (builder.getConfigTree());
}

void PropertiesEditor::clearNodeNoLongerInLayout()
{
    // The flag tells whether the node was below the config tree when it was chosen. One that never
    // was, such as the tree's own root, which is not its own child, must not be cleared merely for
    // standing outside.
    if (editedNodeIsInGuiTree && ! editedNode.isAChildOf (builder.getConfigTree()))
        setNodeToEdit ({});
}

void PropertiesEditor::setNodeToEdit (const juce::ValueTree& node)
{
    // Read before properties.clear() drops the sections it describes. At the end, sections that
    // return under the same name are opened or closed as before.
    const auto openness = properties.getOpennessState();

    // The node is stored before refreshSelector runs, because the class menu looks at it to decide
    // whether to offer a delete item.
    editedNode = node;
    editedNodeIsInGuiTree = editedNode.isAChildOf (builder.getConfigTree());
    guiTreeWatcher->watch (builder.getConfigTree());
    refreshSelector();
    properties.clear();

    const auto& stylesheet = builder.getStylesheet();
    const auto kind = kindOf (stylesheet, editedNode);

    // A palette has one untitled section and nothing else, so the saved openness has no use here.
    if (kind == NodeKind::palette)
    {
        addPaletteSection();
        return;
    }

    if (kind == NodeKind::nothing)
    {
        nodeSelect.setText (selectorTextFor (kind, {}), juce::sendNotificationAsync);
        return;
    }

    addNodeSection();
    addDecoratorSection();
    addItemSection();

    // A class can be given to nodes of different types, so it gets a section for each type the
    // builder makes; the other kinds get one section, for the type of their own tree.
    if (kind == NodeKind::styleClass)
        for (const auto& type : builder.getFactoryNames())
            addTypeSection (type);
    else
        addTypeSection (editedNode.getType());

    // sectionTitlesFor describes this same choice and order of sections as plain strings, so a
    // change to one belongs in the other too.
    if (editedNode.getType() == IDs::view || kind == NodeKind::styleClass)
        addContainerSection();

    // A text equal to that of a menu item also selects the item. Sending a notification would lead
    // through selectorChanged back into this method.
    nodeSelect.setText (selectorTextFor (kind, editedNode.getType()), juce::dontSendNotification);

    if (openness != nullptr)
        properties.restoreOpennessState (*openness);
}

// Rebuilds the whole menu. An item's id is the base of its section plus the child's index, so ids
// shift as children come and go: of the classes a, b and c, c has classIds + 2, and once a is gone
// it has classIds + 1. A menu left from before would then open the wrong node.
void PropertiesEditor::refreshSelector()
{
    auto* menu = nodeSelect.getRootMenu();
    menu->clear();

    const auto addEntries = [this] (juce::PopupMenu& subMenu, const juce::Identifier& section, int baseId, const juce::String& prefix)
    {
        const auto sectionNode = style.getChildWithName (section);

        for (int i = 0; i < sectionNode.getNumChildren(); ++i)
            subMenu.addItem (baseId + i, prefix + sectionNode.getChild (i).getType().toString());
    };

    // Without a style the menu stays empty, as it was cleared above.
    if (! style.isValid())
        return;

    if (style.getChildWithName (IDs::types).isValid())
    {
        juce::PopupMenu types;
        addEntries (types, IDs::types, typeIds, "Type: ");
        menu->addSubMenu ("Types", types);
    }

    if (style.getChildWithName (IDs::nodes).isValid())
    {
        juce::PopupMenu nodes;
        addEntries (nodes, IDs::nodes, nodeIds, "Node: ");
        menu->addSubMenu ("Nodes", nodes);
    }

    if (style.getChildWithName (IDs::classes).isValid())
    {
        juce::PopupMenu classes;
        addEntries (classes, IDs::classes, classIds, "Class: ");
        classes.addSeparator();

        // Menu actions run later, when the editor may already be deleted, so they hold a guarded
        // pointer in place of this.
        juce::Component::SafePointer<PropertiesEditor> safeThis (this);
        classes.addItem ("New Class...", [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->showNewClassDialog();
        });

        // Deleting is offered only for the class now shown. Its name is copied into the action, so
        // the action still means that class if another node is shown by the time it runs.
        if (kindOf (builder.getStylesheet(), editedNode) == NodeKind::styleClass)
        {
            const auto name = editedNode.getType().toString();
            classes.addItem ("Delete Class \"" + name + "\"", [safeThis, name]
            {
                if (safeThis != nullptr)
                    safeThis->deleteClass (name);
            });
        }

        menu->addSubMenu ("Classes", classes);
    }

    if (style.getChildWithName (IDs::palettes).isValid())
    {
        juce::PopupMenu palettes;
        addEntries (palettes, IDs::palettes, paletteIds, "Palette: ");
        menu->addSubMenu ("Colour Palettes", palettes);
    }
}

void PropertiesEditor::selectorChanged()
{
    if (! style.isValid())
        return;

    const auto id = nodeSelect.getSelectedId();

    // A text that matches no item, such as the one for an empty selection, gives the id 0. Ids
    // below the first base stand for no node, and the panel keeps what it shows.
    if (id < typeIds)
        return;

    setNodeToEdit (nodeForSelectorId (style, id));
}

//==============================================================================
void PropertiesEditor::showNewClassDialog()
{
    newClassDialog = std::make_unique<juce::AlertWindow> (juce::translate ("New style class"), juce::translate ("Enter a name:"),
                                                          juce::MessageBoxIconType::QuestionIcon, this);
    newClassDialog->addTextEditor ("styleClass", "class");
    // The numbers are the results passed on when the dialog closes: newClassDialogFinished takes
    // anything above 0 as agreement, so Cancel must stay at 0.
    newClassDialog->addButton (juce::translate ("Cancel"), 0);
    newClassDialog->addButton (juce::translate ("Ok"), 1);
    newClassDialog->centreAroundComponent (getTopLevelComponent(), 350, 200);

    juce::Component::SafePointer<PropertiesEditor> safeThis (this);
    // The last argument, false, keeps JUCE from deleting the dialog on dismissal. The unique_ptr
    // owns it, and newClassDialogFinished still reads the typed name from it before resetting it.
    newClassDialog->enterModalState (true, juce::ModalCallbackFunction::create ([safeThis] (int result)
    {
        if (safeThis != nullptr)
            safeThis->newClassDialogFinished (result);
    }), false);
}

// Makes and selects the class when the dialog was agreed to and the name and the additions pass
// the bounds. A cancelled or refused dialog changes no tree and only puts the selector's text
// back.
void PropertiesEditor::newClassDialogFinished (int result)
{
    auto* nameEditor = newClassDialog != nullptr ? newClassDialog->getTextEditor ("styleClass") : nullptr;

    if (result > 0 && nameEditor != nullptr)
    {
        const auto name = classNameFromTyped (nameEditor->getText());
        auto currentStyle = builder.getStylesheet().getCurrentStyle();
        auto refusal = LayoutEditBounds::isValidName (name) ? LayoutEditBounds::Refusal::none
                                                            : LayoutEditBounds::Refusal::invalidName;
        int index = -1;

        if (refusal == LayoutEditBounds::Refusal::none && currentStyle.isValid())
        {
            const auto& guiTree = builder.getConfigTree();
            // There are three cases: without a classes section the check is for adding that
            // section, with a section but no such class it is for the class, and for a class that
            // exists nothing is added and nothing needs checking. An existing name therefore just
            // selects its class.
            const auto existing = currentStyle.getChildWithName (IDs::classes);

            if (! existing.isValid())
                refusal = LayoutEditBounds::checkNewChild (guiTree, currentStyle, IDs::classes.toString());
            else if (! existing.getChildWithName (name).isValid())
                refusal = LayoutEditBounds::checkNewChild (guiTree, existing, name);

            if (refusal == LayoutEditBounds::Refusal::none)
            {
                // The section, when it has to be made, and the class share one undo step.
                undo.beginNewTransaction ("New class " + name);
                auto classes = currentStyle.getOrCreateChildWithName (IDs::classes, &undo);
                const auto styleClass = classes.getOrCreateChildWithName (name, &undo);
                index = classes.indexOf (styleClass);
            }
        }

        if (refusal == LayoutEditBounds::Refusal::none)
        {
            // The item must be in the menu before its id can be selected. The notification then
            // reaches selectorChanged, which shows the class in the panel; the third class of the
            // section, with index 2, has the id classIds + 2.
            refreshSelector();
            nodeSelect.setSelectedId (classIds + index, juce::sendNotificationAsync);
            newClassDialog.reset();
            return;
        }

        editWasRefused (refusal);
    }

    // Choosing "New Class..." left its text in the selector; without a new class the panel still
    // shows what it showed.
    showEditedNodeInSelector();
    newClassDialog.reset();
}

// Puts the selector back to the node in the panel without rebuilding the panel, which is why
// neither branch sends a notification.
void PropertiesEditor::showEditedNodeInSelector()
{
    const auto kind = kindOf (builder.getStylesheet(), editedNode);

    if (kind != NodeKind::palette)
    {
        nodeSelect.setText (selectorTextFor (kind, editedNode.getType()), juce::dontSendNotification);
        return;
    }

    // selectorTextFor has no text of its own for a palette, so its menu item is selected by index
    // instead. A palette that is not in this style gives -1 and leaves the selector alone.
    const auto index = style.getChildWithName (IDs::palettes).indexOf (editedNode);

    if (index >= 0)
        nodeSelect.setSelectedId (paletteIds + index, juce::dontSendNotification);
}

// Removes the class from the stylesheet and then its name from the nodes, starting at the GUI
// root, which would otherwise go on naming a class that is gone. When the class shown in the panel
// leaves the style, valueTreeChildRemoved empties the panel.
void PropertiesEditor::deleteClass (const juce::String& name)
{
    undo.beginNewTransaction ("Delete class " + name);
    builder.getStylesheet().deleteStyleClass (name, &undo);
    builder.removeStyleClassReferences (builder.getGuiRootNode(), name);
    refreshSelector();
}

void PropertiesEditor::addPaletteEntry()
{
    const auto name = newPaletteEntryName.getText();

    if (name.isEmpty())
        return;

    auto& stylesheet = builder.getStylesheet();
    const auto palette = stylesheet.getCurrentPalette();
    const juce::Colour silver (0xffc0c0c0);

    // The name becomes a property name of the palette tree, so it has to be a valid one before it
    // is used as an identifier below.
    if (! LayoutEditBounds::isValidName (name))
    {
        editWasRefused (LayoutEditBounds::Refusal::invalidName);
        return;
    }

    // Only a name the palette lacks makes it grow, so only then are the bounds asked.
    if (palette.isValid() && ! palette.hasProperty (name))
    {
        const auto refusal = LayoutEditBounds::checkProperty (builder.getConfigTree(), palette, name,
                                                              silver.toString());

        if (refusal != LayoutEditBounds::Refusal::none)
        {
            editWasRefused (refusal);
            return;
        }
    }

    undo.beginNewTransaction ("New palette entry " + name);
    stylesheet.addPaletteEntry (name, silver);
    // Palette rows are made once from the properties present at that moment, so the panel is built
    // again to give the new entry its row.
    setNodeToEdit (stylesheet.getCurrentPalette());
}

//==============================================================================
void PropertiesEditor::editWasRefused (LayoutEditBounds::Refusal refusal)
{
    const auto reason = LayoutEditBounds::describe (refusal);

    // A callback, when set, takes over the report entirely. Otherwise an alert is shown that
    // belongs to dialogs and so goes with this editor at the latest.
    if (onRefusal)
        onRefusal (reason);
    else
        dialogs.showAlert (juce::MessageBoxOptions()
                               .withIconType (juce::MessageBoxIconType::WarningIcon)
                               .withTitle (juce::translate ("Not changed"))
                               .withMessage (reason)
                               .withButton (TRANS ("OK"))
                               .withAssociatedComponent (this));
}

juce::Value PropertiesEditor::boundValue (const juce::ValueTree& node, const juce::Identifier& property, bool synchronous,
                                          const juce::Identifier& childType)
{
    // The Value takes the new source into its reference count, so nothing here has to delete it.
    return juce::Value (new BoundedValueSource (*this, node, property, synchronous, childType));
}

// Brings the stylesheet up to date first and then calls the builder's change callback directly,
// with no broadcaster to name, so that it runs within this call and after the update.
void PropertiesEditor::refreshStylesheet()
{
    builder.updateStylesheet();
    builder.changeListenerCallback (nullptr);
}

//==============================================================================
void PropertiesEditor::addNodeSection()
{
    // Adds the first section, which differs by kind: "Class" for a style class, "Node" for a node
    // of the layout.
    const auto& stylesheet = builder.getStylesheet();
    const auto kind = kindOf (stylesheet, editedNode);
    std::vector<std::unique_ptr<juce::PropertyComponent>> rows;

    if (kind == NodeKind::styleClass)
    {
        rows.push_back (std::make_unique<juce::BooleanPropertyComponent> (boundValue (editedNode, IDs::recursive, false),
                                                                          IDs::recursive.toString(), juce::String()));
        rows.push_back (std::make_unique<StyleChoicePropertyComponent> (builder, IDs::active, editedNode,
                                                                        builder.createPropertiesMenuLambda()));

        // The media rows edit the class's "media" child, made at their first edit; a layout already at
        // its element bound, where none could be made, gets no rows.
        if (editedNode.getChildWithName (IDs::media).isValid()
            || LayoutEditBounds::checkNewChild (builder.getConfigTree(), editedNode, IDs::media.toString()) == LayoutEditBounds::Refusal::none)
            for (const auto* name : { &IDs::minWidth, &IDs::maxWidth, &IDs::minHeight, &IDs::maxHeight })
                rows.push_back (std::make_unique<juce::TextPropertyComponent> (boundValue (editedNode, *name, false, IDs::media),
                                                                               name->toString(), 10, false, true));

        properties.addSection ("Class", released (std::move (rows)), false);
        return;
    }

    // Type and id entries of the style end here, so their panel begins with the "Decorator"
    // section.
    if (kind != NodeKind::layoutNode)
        return;

    // The row takes one line of at most 64 characters. Its value notifies synchronously, so the
    // field follows a change of the id at once.
    rows.push_back (std::make_unique<juce::TextPropertyComponent> (boundValue (editedNode, IDs::id, true), IDs::id.toString(),
                                                                   64, false, true));

    // Settings for the GUI as a whole, such as its size, its resizing and its tooltip colours, are
    // offered on the root node only.
    if (editedNode == builder.getGuiRootNode())
    {
        for (const auto* name : { &IDs::resizable, &IDs::resizeCorner })
            rows.push_back (std::make_unique<juce::BooleanPropertyComponent> (boundValue (editedNode, *name, false),
                                                                              name->toString(), juce::String()));

        for (const auto* name : { &IDs::width, &IDs::height, &IDs::minWidth, &IDs::maxWidth, &IDs::minHeight,
                                  &IDs::maxHeight, &IDs::aspect })
            rows.push_back (std::make_unique<juce::TextPropertyComponent> (boundValue (editedNode, *name, false),
                                                                           name->toString(), 8, false, true));

        for (const auto* name : { &IDs::tooltipText, &IDs::tooltipBackground, &IDs::tooltipOutline })
            rows.push_back (std::make_unique<StyleColourPropertyComponent> (builder, *name, editedNode));
    }

    // Class names are separated by a space, so "knob big" stands for the two classes knob and big.
    // The menu offers the names the stylesheet has while the panel is being built.
    rows.push_back (std::make_unique<MultiListPropertyComponent> (boundValue (editedNode, IDs::className, true),
                                                                  IDs::className.toString(),
                                                                  stylesheet.getStyleClassNames(), " "));

    properties.addSection ("Node", released (std::move (rows)), false);
}

void PropertiesEditor::addSectionFromTable (const juce::String& title, const std::vector<SettableProperty>& table)
{
    std::vector<std::unique_ptr<juce::PropertyComponent>> rows;

    for (const auto& settable : table)
    {
        // Colours get their own row class here; for the other types createComponent decides, and
        // an entry for which it returns null is left out.
        if (settable.type == SettableProperty::Colour)
            rows.push_back (std::make_unique<StyleColourPropertyComponent> (builder, settable.name, editedNode));
        else if (auto row = StylePropertyComponent::createComponent (builder, settable, editedNode))
            rows.push_back (std::move (row));
    }

    properties.addSection (title, released (std::move (rows)), false);
}

// Lists the rows in the order they appear. Each entry holds the node, the property, the kind of
// row, an empty default and a menu function, which stays empty for rows without a menu. The names
// of look-and-feels and resource files are collected when the table is made, so later ones show up
// only after the panel is built again.
std::vector<SettableProperty> PropertiesEditor::getDecoratorProperties (MagicGUIBuilder& builder, const juce::ValueTree& node)
{
    const auto choices = [&builder] (const juce::StringArray& names) { return builder.createChoicesMenuLambda (names); };

    return {
        { node, IDs::visibility,            SettableProperty::Choice,   {}, builder.createPropertiesMenuLambda() },
        { node, IDs::caption,               SettableProperty::Text,     {}, {} },
        { node, IDs::captionSize,           SettableProperty::Text,     {}, {} },
        { node, IDs::captionColor,          SettableProperty::Colour,   {}, {} },
        { node, IDs::captionPlacement,      SettableProperty::Choice,   {}, choices (getChoiceNames (makeJustificationsChoices())) },
        { node, IDs::tooltip,               SettableProperty::Text,     {}, {} },
        { node, IDs::title,                 SettableProperty::Text,     {}, {} },
        { node, IDs::accessibility,         SettableProperty::Toggle,   {}, {} },
        { node, IDs::description,           SettableProperty::Text,     {}, {} },
        { node, IDs::helpText,              SettableProperty::Text,     {}, {} },
        { node, IDs::focusOrder,            SettableProperty::Text,     {}, {} },
        { node, IDs::margin,                SettableProperty::Text,     {}, {} },
        { node, IDs::padding,               SettableProperty::Text,     {}, {} },
        { node, IDs::border,                SettableProperty::Text,     {}, {} },
        { node, IDs::radius,                SettableProperty::Text,     {}, {} },
        { node, IDs::borderColor,           SettableProperty::Colour,   {}, {} },
        { node, IDs::backgroundColor,       SettableProperty::Colour,   {}, {} },
        { node, IDs::tabCaption,            SettableProperty::Text,     {}, {} },
        { node, IDs::tabColor,              SettableProperty::Colour,   {}, {} },
        { node, IDs::lookAndFeel,           SettableProperty::Choice,   {}, choices (builder.getStylesheet().getLookAndFeelNames()) },
        { node, IDs::backgroundImage,       SettableProperty::Choice,   {}, choices (Resources::getResourceFileNames()) },
        { node, IDs::imagePlacement,        SettableProperty::Choice,   {},
          choices ({ IDs::imagePlacementCentred, IDs::imagePlacementFill, IDs::imagePlacementStretch }) },
        { node, IDs::backgroundAlpha,       SettableProperty::Text,     {}, {} },
        { node, IDs::backgroundGradient,    SettableProperty::Gradient, {}, {} },
        { node, IDs::backgroundimageCorner, SettableProperty::Text,     {}, {} },
    };
}

// Position, size and flex numbers are text rows, and the self-alignment comes last with a menu of
// its five keywords. The section is there for layout nodes and for class, type and id entries
// alike.
std::vector<SettableProperty> PropertiesEditor::getItemProperties (MagicGUIBuilder& builder, const juce::ValueTree& node)
{
    std::vector<SettableProperty> table;

    for (const auto* name : { &IDs::posX, &IDs::posY, &IDs::posWidth, &IDs::posHeight, &IDs::width, &IDs::height,
                              &IDs::minWidth, &IDs::minHeight, &IDs::maxWidth, &IDs::maxHeight, &IDs::flexGrow,
                              &IDs::flexShrink, &IDs::flexOrder })
        table.push_back ({ node, *name, SettableProperty::Text, {}, {} });

    table.push_back ({ node, IDs::flexAlignSelf, SettableProperty::Choice, {},
                       builder.createChoicesMenuLambda ({ IDs::flexStretch, IDs::flexStart, IDs::flexEnd, IDs::flexCenter, IDs::flexAuto }) });

    return table;
}

// Used for nodes of the view type and for style classes. Most menus offer fixed keywords, while
// selectChange takes its menu from the builder's triggers.
std::vector<SettableProperty> PropertiesEditor::getContainerProperties (MagicGUIBuilder& builder, const juce::ValueTree& node)
{
    const auto choices = [&builder] (const juce::StringArray& names) { return builder.createChoicesMenuLambda (names); };

    return {
        { node, IDs::display,              SettableProperty::Choice, {},
          choices ({ IDs::displayContents, IDs::displayFlexbox, IDs::displayTabbed }) },
        { node, IDs::repaintHz,            SettableProperty::Text,   {}, {} },
        { node, IDs::scrollMode,           SettableProperty::Choice, {},
          choices ({ IDs::scrollNoScroll, IDs::scrollHorizontal, IDs::scrollVertical, IDs::scroll }) },
        { node, IDs::flexDirection,        SettableProperty::Choice, {},
          choices ({ IDs::flexDirectionRow, IDs::flexDirectionRowReverse, IDs::flexDirectionColumn, IDs::flexDirectionColumnReverse }) },
        { node, IDs::flexWrap,             SettableProperty::Choice, {},
          choices ({ IDs::flexWrapNowrap, IDs::flexWrapWrap, IDs::flexWrapWrapReverse }) },
        { node, IDs::flexAlignContent,     SettableProperty::Choice, {},
          choices ({ IDs::flexStretch, IDs::flexStart, IDs::flexEnd, IDs::flexCenter, IDs::flexSpaceAround, IDs::flexSpaceBetween }) },
        { node, IDs::flexAlignItems,       SettableProperty::Choice, {},
          choices ({ IDs::flexStretch, IDs::flexStart, IDs::flexEnd, IDs::flexCenter }) },
        { node, IDs::flexJustifyContent,   SettableProperty::Choice, {},
          choices ({ IDs::flexStart, IDs::flexEnd, IDs::flexCenter, IDs::flexSpaceAround, IDs::flexSpaceBetween }) },
        { node, IDs::focusContainer,       SettableProperty::Choice, {},
          choices ({ IDs::focusNone, IDs::focusContainerValue, IDs::focusKeyboardContainer }) },
        { node, IDs::tabbedOrientation,    SettableProperty::Choice, {},
          choices ({ IDs::tabsLeft, IDs::tabsTop, IDs::tabsRight, IDs::tabsBotton }) },
        { node, IDs::tabbedRemovedistance, SettableProperty::Text,   {}, {} },
        { node, IDs::selectChange,         SettableProperty::Choice, {}, builder.createTriggerMenuLambda() },
    };
}

void PropertiesEditor::addDecoratorSection()
{
    addSectionFromTable ("Decorator", getDecoratorProperties (builder, editedNode));
}

void PropertiesEditor::addItemSection()
{
    addSectionFromTable ("Item", getItemProperties (builder, editedNode));
}

void PropertiesEditor::addContainerSection()
{
    addSectionFromTable ("Container", getContainerProperties (builder, editedNode));
}

// Adds the rows that items of this type understand. They are bound to the edited node and not to
// the bare one, so for a style class the same node gets the rows of several types.
void PropertiesEditor::addTypeSection (const juce::Identifier& type)
{
    std::vector<std::unique_ptr<juce::PropertyComponent>> rows;

    // The item is built on a bare node of the type only to ask what it reads, and goes at once.
    if (const auto item = builder.createGuiItem (juce::ValueTree (type)))
    {
        for (const auto& settable : item->getSettableProperties())
            if (auto row = StylePropertyComponent::createComponent (builder, settable, editedNode))
                rows.push_back (std::move (row));

        // Colour names come from a separate list of the item and follow its other properties.
        for (const auto& colourName : item->getColourNames())
            rows.push_back (std::make_unique<StyleColourPropertyComponent> (builder, colourName, editedNode));
    }

    properties.addSection (type.toString(), released (std::move (rows)), false);
}

void PropertiesEditor::addPaletteSection()
{
    std::vector<std::unique_ptr<juce::PropertyComponent>> rows;

    // One row for each property the palette holds, in their stored order: three colours give three
    // rows, an empty palette none.
    for (int i = 0; i < editedNode.getNumProperties(); ++i)
        rows.push_back (std::make_unique<StyleColourPropertyComponent> (builder, editedNode.getPropertyName (i), editedNode));

    // An untitled section, open: JUCE's addSection wants a title, addProperties makes one without.
    properties.addProperties (released (std::move (rows)));
}

//==============================================================================
void PropertiesEditor::paint (juce::Graphics& g)
{
    g.setColour (ToolBoxColours::outline);
    g.drawRect (getLocalBounds(), 1);
}

void PropertiesEditor::resized()
{
    // The one-pixel margin leaves room for the outline drawn in paint. In a panel of 300 by 400,
    // the selector and the bottom strip take 24 each from the inner 298 by 398, which leaves 350;
    // after the two gaps of 2 the properties are 346 high, and the name field is 274 wide beside
    // its square button.
    auto area = getLocalBounds().reduced (1);
    nodeSelect.setBounds (area.removeFromTop (stripHeight));

    auto strip = area.removeFromBottom (stripHeight);
    addPaletteEntryButton.setBounds (strip.removeFromRight (stripHeight));
    newPaletteEntryName.setBounds (strip);

    area.removeFromTop (2);
    area.removeFromBottom (2);
    // In a panel too low for both strips the height is held at 0 instead of going negative.
    properties.setBounds (area.withHeight (juce::jmax (0, area.getHeight())));
}

//==============================================================================
void PropertiesEditor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Most edits in the style need no rebuild of the stylesheet here; the test lets through just
    // those that bear on the classes.
    if (changeRebuildsClasses (style, tree, property))
        refreshStylesheet();
}

void PropertiesEditor::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&)
{
    // A new child can shift the indices that the selector's ids are made of, wherever in the style
    // it was added.
    refreshSelector();

    if (childChangeRebuildsClasses (style, parent))
        refreshStylesheet();
}

void PropertiesEditor::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int)
{
    // The rows are bound to a node that has just left the style, so the panel is emptied at once,
    // without waiting for the watcher's check from the message loop.
    if (child == editedNode)
        setNodeToEdit ({});

    if (childChangeRebuildsClasses (style, parent))
        refreshStylesheet();
}

//==============================================================================
PropertiesEditor::NodeKind PropertiesEditor::kindOf (const Stylesheet& stylesheet, const juce::ValueTree& node)
{
    // Validity comes first, so the stylesheet is only asked about real nodes. Any valid node that
    // it does not recognise as one of its own counts as a node of the layout.
    if (! node.isValid())            return NodeKind::nothing;
    if (stylesheet.isClassNode (node))          return NodeKind::styleClass;
    if (stylesheet.isTypeNode (node))           return NodeKind::typeEntry;
    if (stylesheet.isIdNode (node))             return NodeKind::idEntry;
    if (stylesheet.isColourPaletteNode (node))  return NodeKind::palette;

    return NodeKind::layoutNode;
}

juce::StringArray PropertiesEditor::sectionTitlesFor (NodeKind kind, const juce::Identifier& type,
                                                      const juce::StringArray& factoryNames)
{
    // Nothing and a palette have no titled sections. A type entry for Slider gives "Decorator",
    // "Item" and "Slider"; a layout node of the same type has "Node" in front of these.
    if (kind == NodeKind::nothing || kind == NodeKind::palette)
        return {};

    juce::StringArray titles;

    if (kind == NodeKind::styleClass)
        titles.add ("Class");
    else if (kind == NodeKind::layoutNode)
        titles.add ("Node");

    titles.addArray ({ "Decorator", "Item" });

    // For a class the type argument is not used: the factory names take its place, and "Container"
    // follows in any case.
    if (kind == NodeKind::styleClass)
        titles.addArray (factoryNames);
    else
        titles.add (type.toString());

    if (kind == NodeKind::styleClass || type == IDs::view)
        titles.add ("Container");

    return titles;
}

juce::String PropertiesEditor::selectorTextFor (NodeKind kind, const juce::Identifier& type)
{
    // Only the prefix is translated, and the type follows as it is: a class named big reads
    // "Class: big" in English. Layout nodes and palettes share the general text after the switch.
    switch (kind)
    {
        case NodeKind::styleClass:  return juce::translate ("Class: ") + type.toString();
        case NodeKind::typeEntry:   return juce::translate ("Type: ") + type.toString();
        case NodeKind::idEntry:     return juce::translate ("Node: ") + type.toString();
        case NodeKind::nothing:     return juce::translate ("Nothing selected");
        case NodeKind::layoutNode:
        case NodeKind::palette:     break;
    }

    return juce::translate ("Editing node");
}

juce::ValueTree PropertiesEditor::nodeForSelectorId (const juce::ValueTree& style, int selectorId)
{
    const auto child = [&style] (const juce::Identifier& section, int index)
    {
        // A missing section or an index past its end gives an invalid tree, which setNodeToEdit
        // shows as nothing selected.
        return style.getChildWithName (section).getChild (index);
    };

    // The bases are tested from the highest down, so they must rise from types over nodes and
    // classes to palettes. Each section also needs fewer entries than the gap to the next base:
    // the id classIds + 2 means the third class only while it is below paletteIds.
    if (selectorId >= paletteIds)   return child (IDs::palettes, selectorId - paletteIds);
    if (selectorId >= classIds)     return child (IDs::classes, selectorId - classIds);
    if (selectorId >= nodeIds)      return child (IDs::nodes, selectorId - nodeIds);
    if (selectorId >= typeIds)      return child (IDs::types, selectorId - typeIds);

    return {};
}

juce::String PropertiesEditor::classNameFromTyped (const juce::String& typed)
{
    // Characters are replaced by position: a dot, an ampersand or a dollar sign becomes a hyphen,
    // an at sign or a space an underscore. So "my class.v2" becomes "my_class-v2". Other
    // characters stay as typed, and an empty name stays empty, so the caller still has to check
    // the result.
    return typed.replaceCharacters (".&$@ ", "---__");
}

bool PropertiesEditor::changeRebuildsClasses (const juce::ValueTree& style, const juce::ValueTree& changedTree,
                                              const juce::Identifier& property)
{
    const auto classes = classesOf (style);

    // On a class itself only these two properties count: a new margin, for example, gives false
    // and leaves the class list as it is.
    if (isChildOf (changedTree, classes))
        return property == IDs::recursive || property == IDs::active;

    // One level further down, any property of a class's media child counts, so a changed minWidth
    // there gives true. A media tree in another place does not.
    return changedTree.getType() == IDs::media && isChildOf (changedTree.getParent(), classes);
}

bool PropertiesEditor::childChangeRebuildsClasses (const juce::ValueTree& style, const juce::ValueTree& parentTree)
{
    const auto classes = classesOf (style);
    // A child counts when it came or went directly below the style (a whole section), below the
    // classes section (a class) or below a class (such as its media child). The validity tests
    // keep an invalid parent from matching a missing style or section.
    return (style.isValid() && parentTree == style) || (classes.isValid() && parentTree == classes)
           || isChildOf (parentTree, classes);
}

} // namespace vantor
