#pragma once

#include "vantor_ColourPanel.h"
#include "vantor_MouseLambdas.h"
#include "vantor_OwnedModalWindows.h"
#include "vantor_StylePropertyComponent.h"

namespace vantor
{

/** A style property row for a colour ("background-color", an item's colour ids, a palette entry). The
    value in force shows as text on a field painted in that colour; the text may be typed, a palette
    entry chosen from "V" (written as "$" and the entry's name), or a colour picked in a call-out panel
    that a press on the field opens (written as 8 upper-case hexadecimal digits, alpha first).

    Opening the panel writes nothing. The panel hands picked colours back only while the row exists:
    a row deleted while its panel is open is never touched. Message thread only.
*/
class StyleColourPropertyComponent : public StylePropertyComponent
{
public:
    using ColourPanel = vantor::ColourPanel;

    /** The two colours of the value field. */
    struct LabelColours
    {
        juce::Colour background;
        juce::Colour text;
    };

    /** The field's colours for a colour in force: the colour with a contrasting text, or the tool
        box's background and text for a fully transparent one.
    */
    static LabelColours labelColoursFor (juce::Colour colour);

    /** The text written for a picked colour: 8 upper-case hexadecimal digits, alpha first. */
    static juce::String textFor (juce::Colour colour);

    StyleColourPropertyComponent (MagicGUIBuilder& builder, const juce::Identifier& property, const juce::ValueTree& node);
    ~StyleColourPropertyComponent() override;

    /** Shows the value in force as text and paints the field in its colour, without writing. */
    void refresh() override;

    void resized() override;

    /** A panel on the colour in force (black for an empty text) whose picks are written into the
        node while this row exists, together one undo step.
    */
    std::unique_ptr<ColourPanel> createColourPanel();

    /** Opens a panel from createColourPanel in a call-out box at the row, on the desktop. */
    void showColourPanel();

    /** The menu of "V": one item per entry of the current palette, each writing "$" and its name. */
    juce::PopupMenu createPaletteMenu();

    /** The open panel, or null. */
    ColourPanel* getColourPanel() const noexcept     { return colourPanel.getComponent(); }

    juce::Label& getLabel() noexcept                 { return *label; }

private:
    void setLabelColours (juce::Colour colour);
    void colourPicked (juce::Colour colour);

    juce::Label* label = nullptr;
    MouseLambdas mouseEvents;
    juce::Component::SafePointer<ColourPanel> colourPanel;
    juce::TextButton paletteButton { "V" };

    // The colour panel's call-out is the row's own and goes with it.
    OwnedModalWindows callOuts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StyleColourPropertyComponent)
};

} // namespace vantor
