/*
 * Edits one colour property as text on a field painted in that colour, with a palette menu and a
 * call-out panel as the other ways in. Typed text, a menu choice and a picked colour all end in
 * the base row's writeValue followed by refresh, which looks the value in force up again and
 * recolours the field. Picks travel from the panel through a callback to colourPicked and join the
 * undo step begun when the panel was created. Panel and menu callbacks hold a SafePointer, because
 * a caller may still have either when the row is gone.
 */
#include "vantor_StyleColourPropertyComponent.h"

#include "vantor_ToolBoxColours.h"
#include "../Builder/vantor_MagicGUIBuilder.h"

namespace vantor
{

StyleColourPropertyComponent::LabelColours StyleColourPropertyComponent::labelColoursFor (juce::Colour colour)
{
    // Only an alpha of exactly 0 counts: 00FF0000 gets the tool box's colours, while 01FF0000 goes
    // on to the contrast rule below.
    if (colour.getAlpha() == 0)
        return { ToolBoxColours::background, ToolBoxColours::text };

    // The full contrast amount gives black text on a bright colour and white text on a dark one.
    return { colour, colour.contrasting (1.0f) };
}

juce::String StyleColourPropertyComponent::textFor (juce::Colour colour)
{
    // The argument keeps the alpha digits, so opaque red becomes FFFF0000; without them a half
    // transparent pick would be written as an opaque one.
    return colour.toDisplayString (true);
}

StyleColourPropertyComponent::StyleColourPropertyComponent (MagicGUIBuilder& builderToUse, const juce::Identifier& propertyToEdit,
                                                            const juce::ValueTree& nodeToEdit)
    : StylePropertyComponent (builderToUse, propertyToEdit, nodeToEdit)
{
    // The base row owns the label through its editor member and this pointer only refers to it, so
    // a later setEditor would leave it dangling. The mouse callback below attaches to the label
    // and needs it to exist.
    label = setTextEditor();

    paletteButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    paletteButton.onClick = [this]
    {
        // Built anew on each click, so the menu lists the palette as it is at that moment.
        createPaletteMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (label));
    };
    addAndMakeVisible (paletteButton);

    mouseEvents.mouseDownCallback = [this] (const juce::MouseEvent&) { showColourPanel(); };
    mouseEvents.attachTo (label);

}

StyleColourPropertyComponent::~StyleColourPropertyComponent() = default;

void StyleColourPropertyComponent::refresh()
{
    const auto text = lookupValue().toString();
    // A notification would run onTextChange, which would write an inherited value into the node
    // merely because it was shown.
    label->setText (text, juce::dontSendNotification);
    setLabelColours (builder.getStylesheet().getColour (text));
    repaint();
}

void StyleColourPropertyComponent::resized()
{
    // Replaces the base layout to make room for "V". A row of 200 by 25 has a value area from x
    // 100 to 199: "X" takes 174 to 199, "V" 149 to 174, and the label keeps the 49 pixels left of
    // them. On a narrow row "X" is served first, then "V", and the label can end up empty.
    auto area = valueAreaFor (getWidth(), getHeight());
    removeButton.setBounds (area.removeFromRight (juce::jmin (getHeight(), area.getWidth())));
    paletteButton.setBounds (area.removeFromRight (juce::jmin (getHeight(), area.getWidth())));
    label->setBounds (area);
}

std::unique_ptr<StyleColourPropertyComponent::ColourPanel> StyleColourPropertyComponent::createColourPanel()
{
    // Starts from the text the label holds, without another lookup.
    const auto text = label->getText();
    const auto start = text.isEmpty() ? juce::Colours::black : builder.getStylesheet().getColour (text);

    auto panel = std::make_unique<ColourPanel> (start);
    panel->onColourChange = [row = juce::Component::SafePointer<StyleColourPropertyComponent> (this)] (juce::Colour colour)
    {
        if (row != nullptr)
            row->colourPicked (colour);
    };

    // Everything picked while this panel is open undoes as one step.
    beginEditStep();

    // The caller owns the panel; this member only watches it and turns null when the panel is
    // deleted.
    colourPanel = panel.get();
    return panel;
}

void StyleColourPropertyComponent::showColourPanel()
{
    callOuts.showCallOut (createColourPanel(), getScreenBounds());
}

juce::PopupMenu StyleColourPropertyComponent::createPaletteMenu()
{
    juce::PopupMenu menu;

    for (const auto& name : builder.getStylesheet().getPaletteEntryNames())
    {
        // Written even when the text in force reads the same already: choosing it defines it here.
        menu.addItem (name, [row = juce::Component::SafePointer<StyleColourPropertyComponent> (this), name]
        {
            if (row != nullptr)
            {
                row->writeValue ("$" + name);
                row->refresh();
            }
        });
    }

    return menu;
}

void StyleColourPropertyComponent::setLabelColours (juce::Colour colour)
{
    const auto colours = labelColoursFor (colour);
    label->setColour (juce::Label::backgroundColourId, colours.background);
    label->setColour (juce::Label::textColourId, colours.text);
    label->repaint();
}

void StyleColourPropertyComponent::colourPicked (juce::Colour colour)
{
    // Joins the step createColourPanel began. With the default argument each callback from the
    // panel would be an undo step of its own.
    writeValue (textFor (colour), UndoStep::sameStep);
    refresh();
}

} // namespace vantor
