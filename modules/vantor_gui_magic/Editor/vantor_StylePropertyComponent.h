#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

class MagicGUIBuilder;
class Stylesheet;
struct SettableProperty;

/** A row of the properties editor that edits one style property of one node (of the layout or of the
    style). It always shows the value in force for the node, wherever the stylesheet finds it: the
    node itself, its id entry, a class (also a recursive class of an ancestor), its type entry or the
    builder's default. The name is bright when the node defines the value itself, dim otherwise; the
    tooltip names where the value comes from, a double-click opens that place in the tool box's
    properties editor, and "X" removes the node's own value. Every write goes through the builder's
    undo manager, each user edit an undo step of its own.

    The value editor is never bound to the node's value: the row shows what is in force after every
    change of its property on its node (undo and redo included) without notifying the editor, and only
    the user's edits write. So an undo that removes the value shows the inherited one again and writes
    nothing back. Message thread only.
*/
class StylePropertyComponent : public juce::PropertyComponent,
                               public juce::ValueTree::Listener
{
public:
    /** Where a value in force comes from, as the row shows it. */
    struct OriginDescription
    {
        juce::String tooltip;       ///< "" on the node itself, "Class: name (double-click)" and so on, "default"
        bool definedOnNode = false; ///< bright name and "X" enabled
    };

    /** Describes the tree that answered a lookup for a node (an invalid origin for the builder's
        default). An invalid node defines nothing.
    */
    static OriginDescription describeOrigin (const Stylesheet& stylesheet, const juce::ValueTree& node,
                                             const juce::ValueTree& origin);

    /** The row for a settable property of an item, editing that property on the given node (not on
        the record's own node); null for kinds that get no row here (colours, which get colour rows
        through the item's colour names).
    */
    static std::unique_ptr<StylePropertyComponent> createComponent (MagicGUIBuilder& builder,
                                                                    const SettableProperty& property,
                                                                    const juce::ValueTree& node);

    /** Listens to the node; the subclass sets the editor, the panel the row is added to refreshes it. */
    StylePropertyComponent (MagicGUIBuilder& builder, const juce::Identifier& property, const juce::ValueTree& node);
    ~StylePropertyComponent() override;

    /** The value in force (the builder's default when nothing defines it); updates the origin, the
        tooltip and "X".
    */
    juce::var lookupValue();

    /** Opens the origin of the value in the builder's tool box; nothing without either. */
    void mouseDoubleClick (const juce::MouseEvent& event) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Refreshes on a change of the row's property on its node. */
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& changedProperty) override;

    const juce::Identifier& getProperty() const noexcept    { return property; }
    const juce::ValueTree& getNode() const noexcept         { return node; }

    /** The tree the last lookup found the value in; invalid for the default. */
    const juce::ValueTree& getOrigin() const noexcept       { return origin; }

    /** True when the last lookup found the value on the node itself. */
    bool isDefinedOnNode() const noexcept                   { return definedOnNode; }

    juce::Component* getEditor() const noexcept             { return editor.get(); }
    juce::TextButton& getRemoveButton() noexcept            { return removeButton; }

    /** The right half of a row of that size, inset by a pixel, where the editor and "X" go. */
    static juce::Rectangle<int> valueAreaFor (int width, int height) noexcept;

protected:
    /** Whether a write is an undo step of its own or joins the one beginEditStep began. */
    enum class UndoStep
    {
        newStep,
        sameStep
    };

    /** Writes a value of the row's property into the node with undo; nothing for an invalid node,
        nor for a value a saved layout could not load again (LayoutEditBounds, which tells the user).
        Each user edit is one undo step; the writes of one call-out panel share the step begun when
        it opened.
    */
    void writeValue (const juce::var& value, UndoStep step = UndoStep::newStep);

    /** Begins the undo step that the following UndoStep::sameStep writes of this row join. */
    void beginEditStep();

    /** Makes the component the row's visible value editor. */
    void setEditor (std::unique_ptr<juce::Component> newEditor);

    /** Makes a label, editable on a single click, the row's value editor: text the user enters is
        written as the property's value, then the row refreshes. Returns the label, owned by the row.
        Unlike setEditor it lays nothing out, so a constructor may call it before its own children exist.
    */
    juce::Label* setTextEditor();

    MagicGUIBuilder& builder;
    const juce::Identifier property;
    juce::ValueTree node;
    juce::ValueTree origin;
    std::unique_ptr<juce::Component> editor;
    juce::TextButton removeButton { "X" };

private:
    bool definedOnNode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylePropertyComponent)
};

} // namespace vantor
