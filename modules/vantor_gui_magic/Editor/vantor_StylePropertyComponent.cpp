/*
 * Holds what the style rows share: finding the value in force, showing where it comes from, laying
 * out the row and writing edits with undo. A subclass's refresh calls lookupValue, which asks the
 * stylesheet, records the origin and sets the tooltip and "X", and then puts the result in its
 * editor. Edits go through writeValue into the node, whose listener call leads back to refresh, so
 * undo and redo update the row in the same way.
 */
#include "vantor_StylePropertyComponent.h"

#include "vantor_LayoutEditBounds.h"
#include "vantor_StyleBoolPropertyComponent.h"
#include "vantor_StyleChoicePropertyComponent.h"
#include "vantor_StyleGradientPropertyComponent.h"
#include "vantor_StyleTextPropertyComponent.h"
#include "vantor_ToolBox.h"
#include "vantor_ToolBoxColours.h"
#include "../Builder/vantor_MagicGUIBuilder.h"
#include "../Layout/vantor_SettableProperty.h"

namespace vantor
{

namespace
{
    constexpr int rowHeight = 25;
}

StylePropertyComponent::OriginDescription StylePropertyComponent::describeOrigin (const Stylesheet& stylesheet,
                                                                                 const juce::ValueTree& node,
                                                                                 const juce::ValueTree& origin)
{
    // Has to come before the comparison below: two invalid trees compare equal and would read as a
    // value defined on the node.
    if (! node.isValid() || ! origin.isValid())
        return { "default", false };

    // Tested before the kinds of entry, because the edited node can itself be a class, type or id
    // entry, and its value is then its own. The comparison asks whether both refer to the same
    // shared data, so a separate tree with equal contents does not match.
    if (origin == node)
        return { {}, true };

    const auto typeName = origin.getType().toString();
    const juce::String suffix (" (double-click)");

    if (stylesheet.isClassNode (origin))
        return { "Class: " + typeName + suffix, false };

    if (stylesheet.isTypeNode (origin))
        return { "Type: " + typeName + suffix, false };

    if (stylesheet.isIdNode (origin))
        return { "Node: " + typeName + suffix, false };

    return { typeName + suffix, false };
}

std::unique_ptr<StylePropertyComponent> StylePropertyComponent::createComponent (MagicGUIBuilder& builder,
                                                                                const SettableProperty& settable,
                                                                                const juce::ValueTree& node)
{
    switch (settable.type)
    {
        case SettableProperty::Text:
        case SettableProperty::Number:
            return std::make_unique<StyleTextPropertyComponent> (builder, settable.name, node);

        case SettableProperty::Toggle:
            return std::make_unique<StyleBoolPropertyComponent> (builder, settable.name, node);

        case SettableProperty::Choice:
            return std::make_unique<StyleChoicePropertyComponent> (builder, settable.name, node, settable.menuCreator);

        case SettableProperty::Gradient:
            return std::make_unique<StyleGradientPropertyComponent> (builder, settable.name, node);

        case SettableProperty::Colour:
        default:
            return {};
    }
}

StylePropertyComponent::StylePropertyComponent (MagicGUIBuilder& builderToUse, const juce::Identifier& propertyToEdit,
                                                const juce::ValueTree& nodeToEdit)
    : juce::PropertyComponent (propertyToEdit.toString(), rowHeight),
      builder (builderToUse),
      property (propertyToEdit),
      node (nodeToEdit)
{
    removeButton.setColour (juce::TextButton::buttonColourId, ToolBoxColours::removeButton);
    removeButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    removeButton.onClick = [this]
    {
        if (node.isValid())
        {
            // A transaction of its own keeps the removal from being undone together with the edit
            // before it.
            builder.getUndoManager().beginNewTransaction ("Remove " + property.toString());
            node.removeProperty (property, &builder.getUndoManager());
        }

        // After a removal the listener has refreshed the row already; this call also covers a
        // click that removed nothing.
        refresh();
    };
    addAndMakeVisible (removeButton);

    // JUCE registers listeners on this ValueTree object, not on the data it shares, so the
    // destructor has to remove the row from this same member.
    node.addListener (this);
}

StylePropertyComponent::~StylePropertyComponent()
{
    node.removeListener (this);
}

juce::var StylePropertyComponent::lookupValue()
{
    juce::ValueTree found;
    const auto value = builder.getStylesheet().getStyleProperty (property, node, true, &found);
    // found starts invalid on each lookup, so a value found nowhere clears the origin instead of
    // leaving the one from an earlier lookup.
    origin = found;

    const auto description = describeOrigin (builder.getStylesheet(), node, origin);
    definedOnNode = description.definedOnNode;
    setTooltip (description.tooltip);
    removeButton.setEnabled (definedOnNode);

    // Only a void value falls back to the default. An empty string set in the style is a value and
    // is returned as it is.
    return value.isVoid() ? builder.getPropertyDefault (property) : value;
}

void StylePropertyComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! origin.isValid())
        return;

    // Showing another node clears the panel that owns this row: hand over a copy, not the member.
    const auto target = origin;

    if (auto* toolbox = builder.getToolbox())
        toolbox->setNodeToEdit (target);
}

void StylePropertyComponent::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();

    g.fillAll (ToolBoxColours::background);

    g.setColour (ToolBoxColours::outline);
    g.fillRect (0, 0, width, 1);
    g.fillRect (0, height - 1, width, 1);

    // Uses the flag set by the last lookupValue, so a refresh has to repaint for the name's
    // brightness to follow.
    g.setColour (definedOnNode ? ToolBoxColours::text : ToolBoxColours::dimmedText);
    g.drawFittedText (getName(), 1, 1, juce::jmax (0, width / 2), juce::jmax (0, height - 2),
                      juce::Justification::centredLeft, 1);
}

juce::Rectangle<int> StylePropertyComponent::valueAreaFor (int width, int height) noexcept
{
    // A row of 201 by 25 gives left 100 and an area 100 wide and 23 high. The clamps keep the size
    // at 0 or more for an empty or negative row.
    const auto left = juce::jmax (0, width) / 2;
    return { left, 1, juce::jmax (0, width - 1 - left), juce::jmax (0, height - 2) };
}

void StylePropertyComponent::resized()
{
    auto area = valueAreaFor (getWidth(), getHeight());
    // "X" is as wide as the row is high, or takes the whole area when that is narrower.
    // removeFromRight also shrinks the area, so the editor gets just the rest.
    removeButton.setBounds (area.removeFromRight (juce::jmin (getHeight(), area.getWidth())));

    if (editor != nullptr)
        editor->setBounds (area);
}

void StylePropertyComponent::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& changedProperty)
{
    // A ValueTree listener also hears of changes in the node's descendants, so the tree is
    // compared as well as the property. A change on another tree that the value is inherited from
    // does not refresh the row here.
    if (tree == node && changedProperty == property)
        refresh();
}

void StylePropertyComponent::beginEditStep()
{
    // JUCE opens the new transaction with the next action performed, so beginning a step and
    // writing nothing leaves no empty undo step.
    builder.getUndoManager().beginNewTransaction ("Change " + property.toString());
}

void StylePropertyComponent::writeValue (const juce::var& value, UndoStep step)
{
    if (! node.isValid())
        return;

    // A value a saved layout could not load again is refused (the caller's refresh shows what stays).
    if (const auto refusal = LayoutEditBounds::checkProperty (builder.getConfigTree(), node, property, value);
        refusal != LayoutEditBounds::Refusal::none)
    {
        LayoutEditBounds::report (*this, refusal);
        return;
    }

    // Comes after the check, so a refused value begins no step. A sameStep write joins whatever
    // transaction is current, so another one begun in between would split a panel's picks.
    if (step == UndoStep::newStep)
        beginEditStep();

    // Listeners are called before this returns, so a changed value has refreshed the row by then;
    // an unchanged one sends no call.
    node.setProperty (property, value, &builder.getUndoManager());
}

void StylePropertyComponent::setEditor (std::unique_ptr<juce::Component> newEditor)
{
    // Destroys the former editor, so a subclass must not go on using a pointer to it. Null leaves
    // the row without an editor.
    editor = std::move (newEditor);

    if (editor != nullptr)
        addAndMakeVisible (*editor);

    // The row's own size has not changed, so JUCE would not call this by itself and the new editor
    // would stay without bounds.
    resized();
}

juce::Label* StylePropertyComponent::setTextEditor()
{
    auto newLabel = std::make_unique<juce::Label>();
    auto* label = newLabel.get();
    // One click starts editing, a double-click is not needed, and the last argument keeps the
    // typed text when the focus leaves.
    label->setEditable (true, false, false);
    // The label holds this callback, so the captured label pointer is valid whenever it runs.
    label->onTextChange = [this, label]
    {
        writeValue (label->getText());
        // Needed for a refused or unchanged value, where no listener call comes: the label would
        // go on showing the typed text instead of the value in force.
        refresh();
    };

    editor = std::move (newLabel);
    addAndMakeVisible (*editor);
    return label;
}

} // namespace vantor
