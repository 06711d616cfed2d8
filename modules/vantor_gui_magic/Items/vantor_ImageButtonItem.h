#pragma once

#include "../Layout/vantor_GuiItem.h"
#include "../Widgets/vantor_ImageTextButton.h"

namespace vantor
{

/** The "ImageButton" element: an ImageTextButton whose normal, over and down images are embedded
    resources stretched over the whole button, with a line of text over them and a GUI-state
    trigger fired on click ("onClick").
*/
class ImageButtonItem : public GuiItem
{
public:
    /** The item with its button as a visible child and the "text-color" colour translation. */
    ImageButtonItem (LayoutContext& builder, const juce::ValueTree& node);

    /** The factory registered for "ImageButton". */
    static std::unique_ptr<GuiItem> factory (LayoutContext& builder, const juce::ValueTree& node);

    /** Applies the images, text, justification, font and click trigger of the node's style. */
    void update() override;

    /** parameter, text, justification, font-size, font-bold, onClick, the radio group and value,
        and the three images, in that order.
    */
    std::vector<SettableProperty> getSettableProperties() const override;

    juce::Component* getWrappedComponent() override     { return &button; }

private:
    ImageTextButton button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageButtonItem)
};

} // namespace vantor
