#pragma once

#include "vantor_Decorator.h"
#include "vantor_SettableProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

class Container;
class LayoutContext;
class MagicGUIState;

/** The base of every component the layout engine builds from a layout node. It wraps one widget (or,
    for containers, holds child items), takes its look-and-feel, decoration, flexbox entry, absolute
    position, component settings and colours from the stylesheet, refreshes them when the node or a
    style class changes, and implements the editor's edit mode: selecting by click, moving and
    resizing inside a "contents" container with undo, and dragging and dropping nodes.
*/
class GuiItem : public juce::Component,
                protected juce::Value::Listener,
                protected juce::ValueTree::Listener,
                public juce::DragAndDropTarget
{
public:
    /** A place inside a "contents" parent: pixels, or percent of the parent's content area. */
    struct PositionValue
    {
        bool absolute = true;
        double value = 0.0;
    };

    /** Tells a click from a drag for one mouse press in edit mode: any movement of the pointer
        between the button going down and coming up makes the press a drag, however small; a press
        that never leaves its point is a click. Positions are screen positions, so an item that
        moves under the pointer while it is dragged does not count as pointer movement.
    */
    class PressGesture
    {
    public:
        /** Starts a new press at the position; it is a click until the pointer moves. */
        void begin (juce::Point<float> screenPosition) noexcept;

        /** Records the pointer at the position; any position other than the press point makes the press a drag. */
        void moveTo (juce::Point<float> screenPosition) noexcept;

        /** True once the pointer has moved since the press began. */
        bool isDrag() const noexcept        { return moved; }

    private:
        juce::Point<float> start;
        bool moved = false;
    };

    /** The resize frame of a selected item in edit mode. */
    class BorderDragger : public juce::ResizableBorderComponent
    {
    public:
        explicit BorderDragger (juce::Component* item);

        std::function<void()> onDragStart, onDragging, onDragEnd;

        void mouseDown (const juce::MouseEvent& event) override;
        void mouseDrag (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;
    };

    /** Stores the builder and node and starts listening to the node; reads nothing (the builder
        calls updateInternal). Edits of the style classes the node names reach it through the
        stylesheet, which restyles the items naming a class once per edit. */
    GuiItem (LayoutContext& builder, const juce::ValueTree& node);

    //==============================================================================
    /** The widget the item wraps, or null. */
    virtual juce::Component* getWrappedComponent() = 0;

    /** Reads the item kind's own properties and applies them to its widget. */
    virtual void update() = 0;

    /** Recolours the item (a container: and every item under it), each item once. */
    virtual void updateColours();

    /** The properties the item reads, for the editor. */
    virtual std::vector<SettableProperty> getSettableProperties() const;

    /** The parameter the item controls at a point, or empty. */
    virtual juce::String getControlledParameterID (juce::Point<int> position);

    /** This item when its node's "id" is the text, else null (containers search their children). */
    virtual GuiItem* findGuiItemWithId (const juce::String& id);

    virtual bool isContainer() const noexcept       { return false; }

    /** Builds child items; nothing for plain items. */
    virtual void createSubComponents()               {}

    /** Lays the item's own contents out again at its present size; a container places its
        children, and only those whose size changes lay themselves out again. */
    virtual void updateLayout();

    /** This item when built from the node, else null (containers search their children). */
    virtual GuiItem* findGuiItem (const juce::ValueTree& node);

    /** In edit mode the item takes the mouse clicks and its widget none; otherwise the reverse. */
    virtual void setEditMode (bool shouldEdit);

    /** Refreshes the items of this subtree whose nodes the predicate picks, each once: a picked item
        refreshes its whole subtree (so nothing under it is asked). A container places its children
        again once when any of them was picked. True when this item was picked, so that its own
        container does the same. */
    virtual bool restyleWhere (const std::function<bool (const juce::ValueTree&)>& isPicked);

    //==============================================================================
    /** The full refresh: look-and-feel, decoration, component settings, flexbox entry, position,
        colours, update, then the item's own layout (a container refreshes its children first). */
    void updateInternal();

    /** The style value of the item's node, with inheritance. */
    juce::var getProperty (const juce::Identifier& property) const;

    /** A plain font as tall as the property says; an unreadable height (not finite) takes the
        builder's default for the property (see fontHeightFrom).
    */
    juce::Font getPlainFontProperty (const juce::Identifier& heightProperty) const;

    MagicGUIState& getMagicState() const;
    LayoutContext& getMagicBuilder() const noexcept         { return magicBuilder; }
    const juce::ValueTree& getConfigNode() const noexcept   { return configNode; }

    /** The decorator's client area of the local bounds. */
    juce::Rectangle<int> getClientBounds() const;

    juce::String getTabCaption (const juce::String& fallback) const;
    juce::Colour getTabColour() const;
    const Decorator& getDecorator() const noexcept          { return decorator; }

    /** The item's entry for a flexbox parent. */
    const juce::FlexItem& getFlexItem() const noexcept      { return flexItem; }

    /** The item's place inside the area: pixels, or percent of its width and height, rounded. */
    juce::Rectangle<int> resolvePosition (juce::Rectangle<int> area) const;

    /** Gives the item its resize frame and mover when selected inside a "contents" container (or
        outside any container) unless it is the root "View", else removes them.
    */
    void setDraggable (bool selected);

    /** Writes the item's place back to "pos-x", "pos-y", "pos-width" and "pos-height" in the units they had. */
    void savePosition();

    void setColourTranslation (std::vector<std::pair<juce::String, int>> translation);
    juce::StringArray getColourNames() const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

protected:
    LayoutContext& magicBuilder;
    juce::ValueTree configNode;
    Decorator decorator;
    juce::FlexItem flexItem;
    std::vector<std::pair<juce::String, int>> colourTranslation;

    void valueChanged (juce::Value& source) override;

    /** Applies this item's own colours: the decorator's and the colour translation list. */
    virtual void updateOwnColours();

private:
    void configureComponent();
    void configureFlexBoxItem();
    void configurePosition();

    /** The container whose content component holds this item (the nearest container above it), or null. */
    Container* findParentContainer() const;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int oldIndex, int newIndex) override;

    std::unique_ptr<BorderDragger> borderDragger;
    std::unique_ptr<juce::ComponentDragger> componentDragger;
    juce::Value visibility { true };
    juce::String highlight;
    PressGesture press;
    PositionValue posX, posY, posWidth, posHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuiItem)
};

} // namespace vantor
