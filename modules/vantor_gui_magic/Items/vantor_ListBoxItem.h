#pragma once

#include "../Layout/vantor_GuiItem.h"
#include "../Widgets/vantor_DraggableListBox.h"

namespace vantor
{

/** The "ListBox" element: a list whose rows can be reordered by drag and drop (see
    DraggableRowModel), built without a model, so it is empty until the application gives it one.
    Its row height comes from the stylesheet's "row-height" (at least 1) and its scroll-bar thumb
    colour from the node's own "thumb-color" hex digits.
*/
class ListBoxItem : public GuiItem,
                    public juce::ChangeListener
{
public:
    /** The item for a "ListBox" node. */
    static std::unique_ptr<GuiItem> factory (LayoutContext& builder, const juce::ValueTree& node);

    /** An empty list and the colour name it answers to. */
    ListBoxItem (LayoutContext& builder, const juce::ValueTree& node);

    /** Applies the row height and the thumb colour and refreshes the list's content. */
    void update() override;

    /** The list properties offered to the layout editor. */
    std::vector<SettableProperty> getSettableProperties() const override;

    /** Refreshes the list's content. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::Component* getWrappedComponent() override     { return &listBox; }

private:
    DraggableListBox listBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListBoxItem)
};

} // namespace vantor
