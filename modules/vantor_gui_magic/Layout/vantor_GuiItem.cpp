/*
 * Keeps a component in step with its layout node. A property change on the node runs
 * updateInternal, which reads style values into the decorator, widget, flexbox entry and position,
 * then lays the item out and tells the parent container. Dragging in edit mode works through the
 * same path: the new bounds are written to the node as undoable properties, and the listener
 * applies them. Clicks select the node in the builder, while drops either map a MIDI controller to
 * a parameter or hand a node to the builder, which may delete this item.
 */
#include "vantor_GuiItem.h"

#include "vantor_Container.h"
#include "../Core/vantor_Identifiers.h"
#include "../Core/vantor_LayoutText.h"
#include "vantor_LayoutContext.h"
#include "vantor_Stylesheet.h"
#include "../State/vantor_MagicGUIState.h"
#include "../State/vantor_MagicProcessorState.h"
#include "../Core/vantor_TextHelpers.h"

#include <cmath>
#include <cstring>

namespace vantor
{

namespace
{
    juce::FlexItem::AlignSelf alignSelfFromText (const juce::String& text)
    {
        if (text == IDs::flexStart)  return juce::FlexItem::AlignSelf::flexStart;
        if (text == IDs::flexEnd)    return juce::FlexItem::AlignSelf::flexEnd;
        if (text == IDs::flexCenter) return juce::FlexItem::AlignSelf::center;
        if (text == IDs::flexAuto)   return juce::FlexItem::AlignSelf::autoAlign;

        // Empty or unknown text also ends up here, so an item without the property stretches.
        return juce::FlexItem::AlignSelf::stretch;
    }

    GuiItem::PositionValue positionFromStyle (const juce::var& value, double defaultPercent)
    {
        if (value.isVoid())
            return { false, defaultPercent };

        // The text "50%" gives 50 percent and "120" gives 120 pixels; text with no leading number
        // reads as 0 pixels.
        const auto text = value.toString().trim();
        return { ! text.endsWith ("%"), text.getDoubleValue() };
    }

    /** Pixels from a position; a layout's number may be anything, so the result is clamped as every
        coordinate the engine hands JUCE is. */
    int resolveCoordinate (const GuiItem::PositionValue& position, int extent)
    {
        // For example, 25 percent of an extent of 200 is 25 * 200 * 0.01 = 50 pixels.
        const auto pixels = position.absolute ? position.value : position.value * extent * 0.01;
        return juce::roundToInt (coordinateFrom (pixels));
    }

    /** A drag description is any text its source chose: bytes that JUCE's strings cannot walk safely
        are neither compared nor parsed. */
    bool isReadableDescription (const juce::String& text)
    {
        const auto* bytes = text.toRawUTF8();
        return isReadableUtf8 (bytes, std::strlen (bytes));
    }

    /** The controller number a "dragCC:" drop names: plain decimal digits giving 1 to 127 (the MIDI
        controller numbers), else 0. */
    int controllerNumberFromDrop (const juce::String& digits)
    {
        // The length limit keeps the conversion below within 999. "7" and "007" both give 7, while
        // "0" and "128" give 0, which itemDropped treats as no controller.
        if (digits.isEmpty() || digits.length() > 3 || ! digits.containsOnly ("0123456789"))
            return 0;

        const auto number = digits.getIntValue();
        return number <= 127 ? number : 0;
    }

    juce::String positionText (const GuiItem::PositionValue& position, int pixels, int extent)
    {
        // Keeps the unit the position had: 50 pixels in an extent of 200 become 25 percent. An
        // extent of zero would divide by zero, so pixels are written then.
        if (position.absolute || extent <= 0)
            return juce::String (pixels);

        return juce::String (100.0 * pixels / extent) + "%";
    }

    juce::Point<float> screenPositionOf (const juce::MouseEvent& event)
    {
        return event.eventComponent != nullptr ? event.eventComponent->localPointToGlobal (event.position)
                                               : event.position;
    }
}

//==============================================================================
void GuiItem::PressGesture::begin (juce::Point<float> screenPosition) noexcept
{
    start = screenPosition;
    moved = false;
}

void GuiItem::PressGesture::moveTo (juce::Point<float> screenPosition) noexcept
{
    // Once set, the flag stays set until the next begin, so a pointer that returns to its starting
    // point still counts as a drag.
    moved = moved || screenPosition != start;
}

//==============================================================================
GuiItem::BorderDragger::BorderDragger (juce::Component* item)
    : juce::ResizableBorderComponent (item, nullptr)
{
    setBorderThickness (juce::BorderSize<int> (5));
}

void GuiItem::BorderDragger::mouseDown (const juce::MouseEvent& event)
{
    // Runs before the base class so that the undo transaction is open before the resize can write
    // anything.
    if (onDragStart)
        onDragStart();

    juce::ResizableBorderComponent::mouseDown (event);
}

void GuiItem::BorderDragger::mouseDrag (const juce::MouseEvent& event)
{
    // The base class resizes the item first; the callback then saves the bounds that result.
    juce::ResizableBorderComponent::mouseDrag (event);

    if (onDragging)
        onDragging();
}

void GuiItem::BorderDragger::mouseUp (const juce::MouseEvent& event)
{
    juce::ResizableBorderComponent::mouseUp (event);

    if (onDragEnd)
        onDragEnd();
}

//==============================================================================
GuiItem::GuiItem (LayoutContext& builder, const juce::ValueTree& node)
    : magicBuilder (builder),
      configNode (node),
      flexItem (juce::FlexItem (*this).withFlex (1.0f))
{
    setOpaque (false);
    // Clicks on the item itself pass through to what lies behind it, while its children still
    // receive theirs. setEditMode changes this when editing starts.
    setInterceptsMouseClicks (false, true);

    visibility.addListener (this);
    configNode.addListener (this);
}

//==============================================================================
void GuiItem::updateColours()
{
    // Holds the style sources for the reads in updateOwnColours. updateInternal calls
    // updateOwnColours directly because it already holds its own.
    const Stylesheet::ScopedStyleSources sources (magicBuilder.getStylesheet(), configNode);
    updateOwnColours();
}

void GuiItem::updateOwnColours()
{
    decorator.updateColours (magicBuilder, configNode);

    auto* component = getWrappedComponent();

    if (component == nullptr)
        return;

    for (const auto& [name, colourId] : colourTranslation)
    {
        const auto text = getProperty (name).toString();

        // An empty property leaves the widget's present colour in place.
        if (text.isNotEmpty())
            component->setColour (colourId, magicBuilder.getStylesheet().getColour (text));
    }
}

std::vector<SettableProperty> GuiItem::getSettableProperties() const
{
    return {};
}

juce::String GuiItem::getControlledParameterID (juce::Point<int>)
{
    return {};
}

GuiItem* GuiItem::findGuiItemWithId (const juce::String& id)
{
    return configNode.getProperty (IDs::id).toString() == id ? this : nullptr;
}

void GuiItem::updateLayout()
{
    resized();
}

GuiItem* GuiItem::findGuiItem (const juce::ValueTree& node)
{
    return configNode == node ? this : nullptr;
}

bool GuiItem::restyleWhere (const std::function<bool (const juce::ValueTree&)>& isPicked)
{
    if (! isPicked (configNode))
        return false;

    updateInternal();
    return true;
}

void GuiItem::setEditMode (bool shouldEdit)
{
    setInterceptsMouseClicks (shouldEdit, true);

    if (auto* component = getWrappedComponent())
        component->setInterceptsMouseClicks (! shouldEdit, ! shouldEdit);
}

//==============================================================================
void GuiItem::updateInternal()
{
    // Every value below is read from the same trees: they are found once.
    const Stylesheet::ScopedStyleSources sources (magicBuilder.getStylesheet(), configNode);

    // An item that already inherits this look-and-feel from its parent sets none of its own, and a
    // null result leaves the present one in use.
    if (auto* styleLookAndFeel = magicBuilder.getStylesheet().getLookAndFeel (configNode))
        if (&getLookAndFeel() != styleLookAndFeel)
            setLookAndFeel (styleLookAndFeel);

    // The decorator comes first because the client area that the layout step gives the widget is
    // computed from it. The layout runs after update, so it sees the widget as the item kind has
    // just set it up.
    decorator.configure (magicBuilder, configNode);
    configureComponent();
    configureFlexBoxItem();
    configurePosition();
    updateOwnColours();
    update();
    updateLayout();
    setEditMode (magicBuilder.isEditModeOn());
    repaint();
}

juce::var GuiItem::getProperty (const juce::Identifier& property) const
{
    return magicBuilder.getStyleProperty (property, configNode);
}

juce::Font GuiItem::getPlainFontProperty (const juce::Identifier& heightProperty) const
{
    return juce::Font (fontHeightFrom (getProperty (heightProperty), magicBuilder.getPropertyDefault (heightProperty)),
                       juce::Font::plain);
}

MagicGUIState& GuiItem::getMagicState() const
{
    return magicBuilder.getMagicState();
}

juce::Rectangle<int> GuiItem::getClientBounds() const
{
    return decorator.getClientBounds (getLocalBounds()).client;
}

juce::String GuiItem::getTabCaption (const juce::String& fallback) const
{
    return decorator.getTabCaption (fallback);
}

juce::Colour GuiItem::getTabColour() const
{
    return decorator.getTabColour();
}

juce::Rectangle<int> GuiItem::resolvePosition (juce::Rectangle<int> area) const
{
    // The offsets are added to the area's origin: with an area at x 10 and 200 wide, a position of
    // 50 percent gives 10 + 100 = 110.
    return { area.getX() + resolveCoordinate (posX, area.getWidth()),
             area.getY() + resolveCoordinate (posY, area.getHeight()),
             resolveCoordinate (posWidth, area.getWidth()),
             resolveCoordinate (posHeight, area.getHeight()) };
}

void GuiItem::setColourTranslation (std::vector<std::pair<juce::String, int>> translation)
{
    colourTranslation = std::move (translation);
}

juce::StringArray GuiItem::getColourNames() const
{
    juce::StringArray names;

    // Several colour IDs may share one property name, which is then listed once.
    for (const auto& entry : colourTranslation)
        names.addIfNotAlreadyThere (entry.first);

    return names;
}

//==============================================================================
void GuiItem::configureComponent()
{
    auto* component = getWrappedComponent();

    if (component == nullptr)
        return;

    // The ID is read from the node itself, not through the stylesheet, matching findGuiItemWithId.
    component->setComponentID (configNode.getProperty (IDs::id).toString());

    if (auto* tooltipClient = dynamic_cast<juce::SettableTooltipClient*> (component))
    {
        const auto tooltip = getProperty (IDs::tooltip).toString();

        if (tooltip.isNotEmpty())
        {
            tooltipClient->setTooltip (tooltip);
            magicBuilder.itemHasTooltip();
        }
    }

    component->setAccessible (static_cast<bool> (getProperty (IDs::accessibility)));
    component->setTitle (getProperty (IDs::title).toString());
    component->setDescription (getProperty (IDs::description).toString());
    component->setHelpText (getProperty (IDs::helpText).toString());
    component->setExplicitFocusOrder (static_cast<int> (getProperty (IDs::focusOrder)));

    const auto visibilityPath = getProperty (IDs::visibility);

    // Binding to the state's value notifies the listener, so valueChanged applies the current
    // visibility at once as well as later changes. Until a path is given, the Value holds a plain
    // true.
    if (! visibilityPath.isVoid())
        visibility.referTo (getMagicState().getPropertyAsValue (visibilityPath.toString()));
}

void GuiItem::configureFlexBoxItem()
{
    // Starts again from the defaults on each refresh, so a property removed from the node does not
    // leave its old value behind. Values that are void below keep these defaults, including a flex
    // grow of 1.
    flexItem = juce::FlexItem (*this).withFlex (1.0f);

    const auto setFloat = [this] (const juce::Identifier& name, float& field)
    {
        const auto value = getProperty (name);

        if (! value.isVoid())
            field = coordinateFrom (value);
    };

    setFloat (IDs::minWidth, flexItem.minWidth);
    setFloat (IDs::maxWidth, flexItem.maxWidth);
    setFloat (IDs::minHeight, flexItem.minHeight);
    setFloat (IDs::maxHeight, flexItem.maxHeight);
    setFloat (IDs::width, flexItem.width);
    setFloat (IDs::height, flexItem.height);
    setFloat (IDs::flexGrow, flexItem.flexGrow);
    setFloat (IDs::flexShrink, flexItem.flexShrink);

    const auto order = getProperty (IDs::flexOrder);

    if (! order.isVoid())
        flexItem.order = truncateToInt (coordinateFrom (order));

    flexItem.alignSelf = alignSelfFromText (getProperty (IDs::flexAlignSelf).toString());
}

Container* GuiItem::findParentContainer() const
{
    return findParentComponentOfClass<Container>();
}

void GuiItem::configurePosition()
{
    // With no position properties the item fills its parent: offset 0 and 100 percent of both
    // width and height.
    posX      = positionFromStyle (getProperty (IDs::posX), 0.0);
    posY      = positionFromStyle (getProperty (IDs::posY), 0.0);
    posWidth  = positionFromStyle (getProperty (IDs::posWidth), 100.0);
    posHeight = positionFromStyle (getProperty (IDs::posHeight), 100.0);
}

//==============================================================================
void GuiItem::paint (juce::Graphics& g)
{
    decorator.drawDecorator (g, getLocalBounds());
}

void GuiItem::paintOverChildren (juce::Graphics& g)
{
    // Two invalid trees compare equal, so without the validity check an item with no node would be
    // marked whenever nothing is selected.
    if (magicBuilder.isEditModeOn() && configNode.isValid() && configNode == magicBuilder.getSelectedNode())
    {
        g.setColour (juce::Colour (0x80ffa500));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
    }

    if (highlight.isNotEmpty())
    {
        g.setColour (juce::Colour (0xffff0000));
        g.drawFittedText (highlight, getLocalBounds(), juce::Justification::centred, 3, 0.0f);
    }
}

void GuiItem::resized()
{
    if (borderDragger != nullptr)
        borderDragger->setBounds (getLocalBounds());

    if (auto* component = getWrappedComponent())
    {
        const auto client = getClientBounds();
        component->setBounds (client);
        // A client area under 3 pixels in either direction hides the widget, so 2 by 40 is hidden
        // and 3 by 3 is shown.
        component->setVisible (client.getWidth() >= 3 && client.getHeight() >= 3);
    }
}

//==============================================================================
void GuiItem::setDraggable (bool selected)
{
    const auto* parentContainer = findParentContainer();
    // An item outside any container counts as freely placed; in other layout modes the container
    // decides the place, so dragging would have no lasting effect.
    const auto insideContents = parentContainer == nullptr || parentContainer->getLayoutMode() == Container::contents;
    const auto isRootView = configNode == magicBuilder.getConfigTree().getOrCreateChildWithName (IDs::view, &magicBuilder.getUndoManager());

    if (! selected || ! insideContents || isRootView)
    {
        borderDragger.reset();
        componentDragger.reset();
        return;
    }

    toFront (false);

    borderDragger = std::make_unique<BorderDragger> (this);
    // The callbacks capture this item, which also owns the frame, so the frame cannot outlive what
    // it points to. One transaction per drag lets a single undo take back all the writes made
    // during it.
    borderDragger->onDragStart = [this] { magicBuilder.getUndoManager().beginNewTransaction ("Drag component position"); };
    borderDragger->onDragging = [this] { savePosition(); };
    borderDragger->onDragEnd = [this] { savePosition(); };
    componentDragger = std::make_unique<juce::ComponentDragger>();

    borderDragger->setBounds (getLocalBounds());
    addAndMakeVisible (borderDragger.get());
    // The frame must lie above the widget to receive the mouse at the edges. JUCE's border
    // component reacts only within its border, so presses further inside reach the item and move
    // it.
    borderDragger->toFront (false);
}

void GuiItem::savePosition()
{
    const auto* container = findParentContainer();

    if (container == nullptr)
        return;

    // Percentages refer to the parent's client area: in a width of 400, an item at x 100 is saved
    // as 25 percent, provided its position was already a percentage.
    const auto client = container->getClientBounds();
    const auto width = client.getWidth();
    const auto height = client.getHeight();
    auto* undo = &magicBuilder.getUndoManager();

    // Copies first: each write relays the parent out, which may move this item again.
    const auto bounds = getBounds();
    const auto x = positionText (posX, bounds.getX(), width);
    const auto y = positionText (posY, bounds.getY(), height);
    const auto w = positionText (posWidth, bounds.getWidth(), width);
    const auto h = positionText (posHeight, bounds.getHeight(), height);
    // Copying a ValueTree copies only the handle, so these writes change the item's real node.
    // Each write that changes a value calls valueTreePropertyChanged and refreshes the item before
    // the next one is made.
    auto node = configNode;

    node.setProperty (IDs::posX, x, undo);
    node.setProperty (IDs::posY, y, undo);
    node.setProperty (IDs::posWidth, w, undo);
    node.setProperty (IDs::posHeight, h, undo);
}

void GuiItem::mouseDown (const juce::MouseEvent& event)
{
    press.begin (screenPositionOf (event));

    if (componentDragger != nullptr)
    {
        // Opened at the press, so every position saved while the pointer moves falls into the same
        // undo step.
        magicBuilder.getUndoManager().beginNewTransaction ("Drag component position");
        componentDragger->startDraggingComponent (this, event);
    }
}

void GuiItem::mouseDrag (const juce::MouseEvent& event)
{
    // Before the mover shifts this item: the event's position is relative to where it was.
    press.moveTo (screenPositionOf (event));

    if (componentDragger != nullptr)
    {
        // No constrainer is passed, so the item may be moved beyond its parent's edges.
        componentDragger->dragComponent (this, event, nullptr);
        savePosition();
        return;
    }

    // Without a mover, a drag carries the node instead. Mouse drag events keep arriving, so an
    // active drag is not started again. The description names only the selection; the drop target
    // asks the builder which node that is.
    if (press.isDrag())
        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
            if (! container->isDragAndDropActive())
                container->startDragging (IDs::dragSelected, this, juce::ScaledImage(), false);
}

void GuiItem::mouseUp (const juce::MouseEvent& event)
{
    // Counts the release point too, so a press that moved only on its last event is not taken for
    // a click.
    press.moveTo (screenPositionOf (event));

    if (! press.isDrag())
        magicBuilder.setSelectedNode (configNode);
}

//==============================================================================
bool GuiItem::isInterestedInDragSource (const SourceDetails&)
{
    // Every source is accepted here; the description is examined on entering and on dropping.
    return true;
}

void GuiItem::itemDragEnter (const SourceDetails& details)
{
    const auto text = details.description.toString();

    if (isReadableDescription (text) && text.startsWith (IDs::dragCC))
    {
        // The parameter is looked up at the point where the pointer enters, and its name, cut to
        // 64 characters, is shown by paintOverChildren until the drag leaves or drops.
        const auto parameterId = getControlledParameterID (details.localPosition);

        if (parameterId.isNotEmpty())
            if (auto* parameter = getMagicState().getParameter (parameterId))
                highlight = parameter->getName (64);
    }

    repaint();
}

void GuiItem::itemDragExit (const SourceDetails&)
{
    highlight.clear();
    repaint();
}

void GuiItem::itemDropped (const SourceDetails& details)
{
    // Cleared before any of the returns below, since a drop does not also call itemDragExit.
    highlight.clear();

    const auto text = details.description.toString();

    if (! isReadableDescription (text))
    {
        repaint();
        return;
    }

    if (text.startsWith (IDs::dragCC))
    {
        // What follows the prefix must be a controller number from 1 to 127. A bad number, a point
        // with no parameter or a state that is not a MagicProcessorState leaves the mapping
        // unchanged.
        const auto controller = controllerNumberFromDrop (text.substring (IDs::dragCC.length()));
        const auto parameterId = getControlledParameterID (details.localPosition);

        if (controller > 0 && parameterId.isNotEmpty())
            if (auto* processorState = dynamic_cast<MagicProcessorState*> (&getMagicState()))
                processorState->mapMidiController (controller, parameterId);

        repaint();
        return;
    }

    // The drop may rebuild the tree and delete this item: nothing of it is touched afterwards.
    auto& builder = magicBuilder;
    // The handle shares ownership of the node, so the target stays valid even if this item is
    // deleted during the call.
    const auto target = configNode;

    // Moves the node selected in the builder; with no selection the drop does nothing.
    if (text == IDs::dragSelected)
    {
        if (builder.getSelectedNode().isValid())
            builder.draggedItemOnto (builder.getSelectedNode(), target);

        return;
    }

    // Any other text must be a readable layout. A refused one is logged with its reason and the
    // tree stays as it was.
    const auto reading = LayoutText::read (text.toRawUTF8(), text.getNumBytesAsUTF8());

    if (reading.xml == nullptr)
    {
        juce::Logger::writeToLog ("vantor: drop refused: " + reading.refusal);
        return;
    }

    const auto tree = juce::ValueTree::fromXml (*reading.xml);

    if (tree.isValid())
        builder.draggedItemOnto (tree, target);
}

//==============================================================================
void GuiItem::valueChanged (juce::Value& source)
{
    // Subclasses can receive their own Values through this callback, so the source is compared
    // before visibility is touched.
    if (source.refersToSameSourceAs (visibility))
        setVisible (static_cast<bool> (visibility.getValue()));
}

void GuiItem::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    // A ValueTree also reports changes made in its descendants, so this test keeps an edit to a
    // child node from refreshing every item above it.
    if (tree == configNode)
    {
        updateInternal();

        // The flexbox entry or position may have changed, and only the container can place this
        // item anew.
        if (auto* container = findParentContainer())
            container->childItemChanged();
    }
}

void GuiItem::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&)
{
    // Only changes among direct children rebuild here; a change deeper down is handled by the item
    // built from that parent node.
    if (parent == configNode)
        createSubComponents();
}

void GuiItem::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int)
{
    if (parent == configNode)
        createSubComponents();
}

void GuiItem::valueTreeChildOrderChanged (juce::ValueTree& parent, int, int)
{
    // A changed order rebuilds the children just as adding or removing one does, because they are
    // created from the node's child list.
    if (parent == configNode)
        createSubComponents();
}

} // namespace vantor
