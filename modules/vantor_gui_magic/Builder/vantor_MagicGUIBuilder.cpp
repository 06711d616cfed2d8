/*
 * Turns a layout tree into live components and keeps them fitted to their parent. createGUI stores
 * the parent, then updateComponents selects the style, builds the root item if needed and sizes
 * it; createGuiItem makes the items, as containers or through the factory map, so factories must
 * be registered before the first build. Later size changes go through updateLayout, which restyles
 * items when media classes switch. Edits made here go through one undo manager, while repairs of
 * an incomplete layout bypass it. The parent is held weakly and may be null at any time.
 */
#include "vantor_MagicGUIBuilder.h"

#include "../Core/vantor_Identifiers.h"
#include "../Core/vantor_LayoutText.h"
#include "vantor_AttachedToolBox.h"

#include <utility>
#include <vector>

namespace vantor
{

namespace
{
    /** The node's place below the root, as child indices. */
    juce::Array<int> pathFrom (const juce::ValueTree& root, const juce::ValueTree& node)
    {
        // Built from the node upwards, with each index put in front, so the result reads from the
        // root down: the second child of the root's third child gives 1, then 2, 1. The root
        // itself gives an empty path.
        juce::Array<int> path;

        for (auto walk = node; walk != root && walk.getParent().isValid(); walk = walk.getParent())
            path.insert (0, walk.getParent().indexOf (walk));

        return path;
    }

    // The reverse of pathFrom. It finds the matching node in a copy of the layout, because a copy
    // keeps the order of the children; an empty path gives the start node back.
    juce::ValueTree follow (juce::ValueTree node, const juce::Array<int>& path)
    {
        for (const auto index : path)
            node = node.getChild (index);

        return node;
    }

    /** The bytes of the layout text once the node stands under the new parent (its place among the
        children changes nothing in the size), measured on a copy of the layout.
    */
    size_t textBytesAfterMove (const juce::ValueTree& layoutRoot, const juce::ValueTree& dragged,
                               const juce::ValueTree& newParent, bool alreadyInside)
    {
        // A ValueTree is a handle on shared data, so trying the move on the real layout would
        // change it and notify its listeners.
        const auto candidate = layoutRoot.createCopy();
        auto parentCopy = follow (candidate, pathFrom (layoutRoot, newParent));
        auto draggedCopy = dragged.createCopy();

        // Both places are looked up before the removal, while the copy still has the indices of
        // the original. With children A and B, moving A into B needs path 1 for B, which would
        // lead nowhere once A is gone. The handles stay valid after the removal.
        if (alreadyInside)
        {
            draggedCopy = follow (candidate, pathFrom (layoutRoot, dragged));
            draggedCopy.getParent().removeChild (draggedCopy, nullptr);
        }

        parentCopy.appendChild (draggedCopy, nullptr);
        return static_cast<size_t> (LayoutText::write (candidate).getNumBytesAsUTF8());
    }

    /** True when putting the node under the new parent leaves its layout within the loader's bounds:
        depth, elements, children and the size of its text.
    */
    bool fitsWithinLayoutLimits (const juce::ValueTree& dragged, const juce::ValueTree& newParent)
    {
        // Climbs to the topmost node, counting the top as level 1, so a parent two steps below it
        // is at level 3. A dragged subtree of depth 2 would then reach level 5.
        auto layoutRoot = newParent;
        int parentLevel = 1;

        for (auto parent = newParent.getParent(); parent.isValid(); parent = parent.getParent())
        {
            layoutRoot = parent;
            ++parentLevel;
        }

        const auto moved = LayoutText::measure (dragged);
        auto result = LayoutText::measure (layoutRoot);
        const auto alreadyInside = dragged.isAChildOf (layoutRoot);

        // The present depth stays the lower bound, even when the move takes away the deepest
        // branch. Nodes already inside the layout are not counted twice, and a move within the
        // same parent does not widen it: a parent of 4 stays at 4, but a newcomer makes it 5.
        result.depth = juce::jmax (result.depth, parentLevel + moved.depth);
        result.nodes += alreadyInside ? 0 : moved.nodes;
        result.widestNode = juce::jmax (result.widestNode, newParent.getNumChildren() + (dragged.getParent() == newParent ? 0 : 1));

        // The text is measured last because it copies and writes out the whole layout, which is
        // skipped when a count already refuses the move.
        return result.isWithinLimits()
               && textBytesAfterMove (layoutRoot, dragged, newParent, alreadyInside) <= static_cast<size_t> (LayoutText::maxTextBytes);
    }
}

MagicGUIBuilder::MagicGUIBuilder (MagicGUIState& state)
    : magicState (state)
{
    // Lets style questions be answered before there is a parent. It can also write to the state's
    // tree, when that has no style yet.
    updateStylesheet();
}

MagicGUIBuilder::~MagicGUIBuilder()
{
    // The items go before the radio-button list, the stylesheet and the undo manager they refer to.
    toolbox.reset();
    selectedNode = {};
    overlayDialog.reset();
    root.reset();
}

//==============================================================================
void MagicGUIBuilder::registerFactory (const juce::Identifier& type, Factory factory)
{
    // A null pointer becomes an empty function, which still occupies the type and makes
    // createGuiItem return null for it.
    factories.emplace (type, factory);
}

void MagicGUIBuilder::registerFactory (const juce::Identifier& type, BuilderFactory factory)
{
    factories.emplace (type, factory);
}

juce::StringArray MagicGUIBuilder::getFactoryNames() const
{
    // "View" is added by hand because createGuiItem handles it before looking at the map.
    juce::StringArray names { IDs::view.toString() };

    for (const auto& entry : factories)
        names.add (entry.first.toString());

    return names;
}

//==============================================================================
void MagicGUIBuilder::createGUI (juce::Component& parentComponent)
{
    // The parent has to be set first, since updateComponents does nothing without one. The tool
    // box is told last, when the new items exist.
    setParent (&parentComponent);
    updateComponents();

    if (toolbox != nullptr)
        toolbox->stateWasReloaded();
}

void MagicGUIBuilder::setParent (juce::Component* parentComponent)
{
    parent = parentComponent;
}

void MagicGUIBuilder::updateComponents()
{
    if (parent == nullptr)
        return;

    // Comes before any item is made, because items read their properties from the selected style.
    updateStylesheet();

    // Trees compare by identity, not by content: an edited "View" keeps its root item, while a
    // newly loaded one with equal content gets a new one.
    const auto rootNode = getGuiRootNode();

    // A root built from a node that is no longer the tree's "View" (a new layout was loaded) is rebuilt.
    if (root != nullptr && root->getConfigNode() != rootNode)
    {
        selectedNode = {};
        root.reset();
    }

    if (root == nullptr)
    {
        // Cleared before the build, because items may report tooltips while they are being made.
        // The root pointer is still null then, so itemHasTooltip can do no more than set the flag,
        // and the call is repeated once the root is stored.
        layoutHasTooltips = false;
        auto item = createGuiItem (rootNode, parent);
        // The cast succeeds for any item made here: getGuiRootNode gives a "View", and
        // createGuiItem answers that with a Container.
        root.reset (dynamic_cast<Container*> (item.release()));
    }

    if (root == nullptr)
        return;

    if (layoutHasTooltips)
        itemHasTooltip();

    // A root kept from an earlier build moves to the new parent here if setParent has changed it.
    parent->addAndMakeVisible (root.get());
    root->setBounds (0, 0, parent->getWidth(), parent->getHeight());
    // A fresh root knows nothing of an earlier setEditMode, so the mode is applied again after
    // each refresh.
    root->setEditMode (editMode);
}

std::unique_ptr<GuiItem> MagicGUIBuilder::createGuiItem (const juce::ValueTree& node, juce::Component* parentComponent)
{
    if (! node.isValid())
        return {};

    if (node.getType() == IDs::view)
    {
        std::unique_ptr<Container> container;

        // The comparison is by identity, so a nested "View" becomes a plain Container however much
        // it resembles the root.
        if (node == getGuiRootNode())
            container = std::make_unique<RootItem> (*this, node);
        else
            container = std::make_unique<Container> (*this, node);

        // The order matters: the container takes its own properties, joins its parent, and then
        // builds its children inside a component that is already in place.
        container->updateInternal();

        if (parentComponent != nullptr)
            parentComponent->addAndMakeVisible (container.get());

        container->createSubComponents();
        return container;
    }

    const auto factory = factories.find (node.getType());

    // An unregistered type and a null factory end alike, with no item and no error, so the caller
    // must accept null.
    if (factory == factories.end() || factory->second == nullptr)
        return {};

    auto item = factory->second (*this, node);

    if (item != nullptr)
    {
        item->updateInternal();

        if (parentComponent != nullptr)
            parentComponent->addAndMakeVisible (item.get());
    }

    return item;
}

void MagicGUIBuilder::itemHasTooltip()
{
    layoutHasTooltips = true;

    if (auto* rootItem = dynamic_cast<RootItem*> (root.get()))
        rootItem->showTooltips();
}

void MagicGUIBuilder::clearGUI()
{
    // Starts a new step so that the clearing does not merge with the edit before it; both removals
    // then come back with a single undo.
    undo.beginNewTransaction ("Clear");
    // The "View" node itself stays in the tree, so updateComponents recognises it and keeps the
    // existing root item.
    auto rootNode = getGuiRootNode();
    rootNode.removeAllChildren (&undo);
    rootNode.removeAllProperties (&undo);
    updateComponents();
}

void MagicGUIBuilder::updateStylesheet()
{
    auto& guiTree = magicState.getGuiTree();
    // A layout without a stylesheet is given the default one; the builder's own repair, not an edit
    // of the user's, so no undo step takes it back.
    auto styles = guiTree.getOrCreateChildWithName (IDs::styles, nullptr);

    if (styles.getNumChildren() == 0)
        styles.appendChild (Stylesheet::createDefaultStyle(), nullptr);

    // With nothing selected the first style is used. A selected name that matches no child gives
    // an invalid tree, not the first style.
    const auto selected = styles.getProperty (IDs::selected).toString();
    auto style = selected.isEmpty() ? styles.getChild (0)
                                    : styles.getChildWithProperty (IDs::name, selected);

    stylesheet.setStyle (style);
    stylesheet.updateStyleClasses();
    stylesheet.updateValidRanges();
}

void MagicGUIBuilder::updateLayout()
{
    if (parent == nullptr)
        return;

    const auto width = parent->getWidth();
    const auto height = parent->getHeight();
    const juce::Rectangle<int> area (0, 0, width, height);

    if (root != nullptr)
    {
        // False means that the new size has left the ranges in which the current set of media
        // classes holds. Inside them, resizing costs a layout but no restyling.
        if (! stylesheet.setMediaSize (width, height))
        {
            // Only the items naming a class that the new size turns on or off can change: each is
            // restyled with its subtree, which holds every item inheriting from it.
            const auto changed = stylesheet.getClassesChangedByMediaSize();
            stylesheet.updateValidRanges();
            root->restyleWhere ([this, &changed] (const juce::ValueTree& node) { return stylesheet.namesAnyOf (node, changed); });
        }

        // JUCE calls resized only when the size really changes, so with equal bounds the layout
        // has to be asked for directly. The dialog below is treated the same way for the same
        // reason.
        if (root->getBounds() == area)
            root->updateLayout();
        else
            root->setBounds (area);
    }

    if (overlayDialog != nullptr)
    {
        if (overlayDialog->getBounds() == area)
            overlayDialog->resized();
        else
            overlayDialog->setBounds (area);
    }

    parent->repaint();
}

void MagicGUIBuilder::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (root != nullptr)
        root->updateInternal();

    // Needed even at an unchanged size, since a style class can alter margins or proportions.
    updateLayout();
}

void MagicGUIBuilder::updateColours()
{
    if (root != nullptr)
        root->updateColours();
}

//==============================================================================
juce::var MagicGUIBuilder::getStyleProperty (const juce::Identifier& name, const juce::ValueTree& node) const
{
    return stylesheet.getStyleProperty (name, node, true);
}

juce::var MagicGUIBuilder::getPropertyDefault (const juce::Identifier& name) const
{
    // Few enough to be searched in turn: pooled identifiers compare by address.
    static const std::vector<std::pair<juce::Identifier, juce::var>> defaults
    {
        { IDs::flexDirection,      juce::var (IDs::flexDirectionRow) },
        { IDs::flexWrap,           juce::var (IDs::flexWrapNowrap) },
        { IDs::flexAlignContent,   juce::var (IDs::flexStretch) },
        { IDs::flexAlignItems,     juce::var (IDs::flexStretch) },
        { IDs::flexJustifyContent, juce::var (IDs::flexStart) },
        { IDs::flexAlignSelf,      juce::var (IDs::flexStretch) },
        { IDs::flexOrder,          juce::var (0) },
        { IDs::flexGrow,           juce::var (1.0) },
        { IDs::flexShrink,         juce::var (1.0) },
        { IDs::minWidth,           juce::var (0.0) },
        { IDs::minHeight,          juce::var (0.0) },
        { IDs::display,            juce::var (IDs::displayFlexbox) },
        { IDs::captionPlacement,   juce::var ("centred-top") },
        { IDs::lookAndFeel,        juce::var ("VantorWorks") },
        { IDs::sliderFontSize,     juce::var (12.0) },
    };

    // A property missing from the table gives a void var, which a caller can tell from a real
    // default such as the 0 of flexOrder.
    for (const auto& [property, value] : defaults)
        if (property == name)
            return value;

    return {};
}

juce::ValueTree MagicGUIBuilder::getGuiRootNode()
{
    // Made when the layout has none: the builder's own repair, outside the undo history.
    return magicState.getGuiTree().getOrCreateChildWithName (IDs::view, nullptr);
}

juce::ValueTree& MagicGUIBuilder::getConfigTree()
{
    return magicState.getGuiTree();
}

GuiItem* MagicGUIBuilder::findGuiItem (const juce::ValueTree& node) const
{
    return (root != nullptr && node.isValid()) ? root->findGuiItem (node) : nullptr;
}

GuiItem* MagicGUIBuilder::findGuiItemWithId (const juce::String& id) const
{
    return root != nullptr ? root->findGuiItemWithId (id) : nullptr;
}

juce::Component* MagicGUIBuilder::findWidgetWithId (const juce::String& id) const
{
    auto* item = findGuiItemWithId (id);
    return item != nullptr ? item->getWrappedComponent() : nullptr;
}

//==============================================================================
void MagicGUIBuilder::showOverlayDialog (std::unique_ptr<juce::Component> dialog)
{
    if (parent == nullptr)
        return;

    // The assignment deletes any dialog shown before, which also takes it off the parent. A null
    // dialog therefore just closes the old one.
    overlayDialog = std::move (dialog);

    if (overlayDialog != nullptr)
        parent->addAndMakeVisible (overlayDialog.get());

    // Gives the new dialog its size; adding it to the parent does not.
    updateLayout();
}

void MagicGUIBuilder::closeOverlayDialog()
{
    overlayDialog.reset();
}

//==============================================================================
void MagicGUIBuilder::setEditMode (bool shouldEdit)
{
    // Stored before the parent is tested, so a mode set early still takes effect when
    // updateComponents builds the root.
    editMode = shouldEdit;

    if (parent == nullptr)
        return;

    if (root != nullptr)
        root->setEditMode (shouldEdit);

    if (! shouldEdit)
        setSelectedNode ({});

    parent->repaint();
}

void MagicGUIBuilder::setSelectedNode (const juce::ValueTree& node)
{
    if (node == selectedNode)
        return;

    // The old item must lose its dragging before selectedNode changes, as it is found through that
    // node. It may no longer exist, hence the test for null.
    if (selectedNode.isValid())
        if (auto* item = findGuiItem (selectedNode))
            item->setDraggable (false);

    // Set before the tool box is told, so a call back with the same node returns at once.
    selectedNode = node;

    if (toolbox != nullptr)
        toolbox->setSelectedNode (selectedNode);

    if (selectedNode.isValid())
        if (auto* item = findGuiItem (selectedNode))
            item->setDraggable (true);

    if (parent != nullptr)
        parent->repaint();
}

void MagicGUIBuilder::draggedItemOnto (juce::ValueTree dragged, juce::ValueTree target, int index)
{
    if (! dragged.isValid() || ! target.isValid() || dragged == target)
        return;

    // A node dropped onto one of its own descendants would leave the tree with its new parent.
    if (target.isAChildOf (dragged))
        return;

    // Nothing is taken out of the tree that cannot be put back in, and no move or drop makes a layout
    // that the loader would refuse.
    auto targetParent = target.getParent();
    auto newParent = target.getType() == IDs::view ? target : targetParent;

    // Tested before the transaction begins, so a refused drop changes nothing and leaves no undo
    // step. The parent is invalid when the target is neither a "View" nor inside another node.
    if (! newParent.isValid() || ! fitsWithinLayoutLimits (dragged, newParent))
        return;

    undo.beginNewTransaction();

    auto draggedParent = dragged.getParent();

    // A node that has never been in a tree has no parent and is simply inserted. Otherwise removal
    // and insertion share one transaction, so one undo puts the node back.
    if (draggedParent.isValid())
        draggedParent.removeChild (dragged, &undo);

    // Looked up after the removal, so that the index fits the shortened list when a node is
    // dropped beside a sibling. With A, B and C, dragging A onto C finds C at 1 and gives B, A, C.
    if (index < 0 && targetParent.isValid())
        index = targetParent.indexOf (target);

    newParent.addChild (dragged, index, &undo);
}

void MagicGUIBuilder::removeStyleClassReferences (juce::ValueTree node, const juce::String& name)
{
    if (node.hasProperty (IDs::className))
    {
        // Works on whole names: taking "knob" out of "knob big knob" leaves "big", while "knob2"
        // would stay. Doubled spaces disappear as well.
        auto classes = juce::StringArray::fromTokens (node.getProperty (IDs::className).toString(), " ", "");
        classes.removeEmptyStrings();
        classes.removeString (name);
        // The property stays, as an empty text, when its last class goes. No transaction is begun
        // here, so the changes to the whole subtree join the caller's current undo step.
        node.setProperty (IDs::className, classes.joinIntoString (" "), &undo);
    }

    for (auto child : node)
        removeStyleClassReferences (child, name);
}

void MagicGUIBuilder::attachToolboxToWindow (juce::Component& window)
{
    // The message runs later, when the window or the builder may already be deleted; both
    // references then turn null and the call does nothing.
    juce::Component::SafePointer<juce::Component> weakWindow (&window);
    juce::WeakReference<MagicGUIBuilder> weakBuilder (this);

    juce::MessageManager::callAsync ([weakWindow, weakBuilder]
    {
        auto* builder = weakBuilder.get();

        if (builder == nullptr || weakWindow == nullptr)
            return;

        // Looked up when the message runs, so a component placed in its window after the request
        // still finds the right top level.
        auto* topLevel = weakWindow->getTopLevelComponent();
        // The old tool box goes first; assignment alone would make the new one while the old one
        // still exists.
        builder->toolbox.reset();
        builder->toolbox = makeAttachedToolBox (*topLevel, *builder, builder->magicState.getLayoutFileLocation());
    });
}

//==============================================================================
std::function<void (juce::ComboBox&)> MagicGUIBuilder::createTriggerMenuLambda()
{
    // Captures the builder itself, so the function must not be called after the builder is gone;
    // the same holds for the properties and parameter menus.
    return [this] (juce::ComboBox& comboBox)
    {
        *comboBox.getRootMenu() = magicState.createTriggerMenu();
    };
}

std::function<void (juce::ComboBox&)> MagicGUIBuilder::createPropertiesMenuLambda()
{
    return [this] (juce::ComboBox& comboBox)
    {
        magicState.addPropertiesToMenu (comboBox);
    };
}

std::function<void (juce::ComboBox&)> MagicGUIBuilder::createParameterMenuLambda()
{
    return [this] (juce::ComboBox& comboBox)
    {
        *comboBox.getRootMenu() = magicState.createParameterMenu();
    };
}

std::function<void (juce::ComboBox&)> MagicGUIBuilder::createChoicesMenuLambda (juce::StringArray choices) const
{
    // Holds its own copy of the choices and nothing of the builder, so it may outlive it.
    return [choices] (juce::ComboBox& comboBox)
    {
        // Ids start at 1 because a ComboBox keeps 0 for no selection. An empty choice is left out
        // but keeps its number: "A", "" and "C" give the ids 1 and 3, so id minus 1 is still the
        // index in the list.
        for (int i = 0; i < choices.size(); ++i)
            if (choices[i].isNotEmpty())
                comboBox.getRootMenu()->addItem (i + 1, choices[i], true, false);
    };
}

std::function<void (juce::ComboBox&)> MagicGUIBuilder::createImageChoicesMenuLambda (juce::StringArray choices) const
{
    return createChoicesMenuLambda (std::move (choices));
}

} // namespace vantor
