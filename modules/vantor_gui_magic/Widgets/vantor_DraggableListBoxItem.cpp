/*
 * Makes list rows both drag sources and drop targets. A drag starts through the nearest enclosing
 * drag container; while it is over a row, enter and move events set one of two insert flags, which
 * paint shows as a red bar. The drop asks the data object to reorder and then the list to refresh.
 * setRow has to run first, as a row without list or data paints no content and ignores drops.
 */
#include "vantor_DraggableListBoxItem.h"

namespace vantor
{

const juce::String DraggableListBoxItem::dragDescription { "DraggableListBoxItem" };

void DraggableListBoxItem::setRow (juce::ListBox& list, DraggableListBoxItemData& data, int row)
{
    listBox = &list;
    itemData = &data;
    rowNumber = row;
}

void DraggableListBoxItem::paint (juce::Graphics& g)
{
    if (itemData != nullptr)
        itemData->paintItem (rowNumber, g, getLocalBounds());

    g.setColour (juce::Colours::red);

    if (insertAfter)
        g.fillRect (0, getHeight() - 3, getWidth(), 3);
    else if (insertBefore)
        g.fillRect (0, 0, getWidth(), 3);
}

void DraggableListBoxItem::mouseEnter (const juce::MouseEvent&)
{
    savedCursor = getMouseCursor();
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void DraggableListBoxItem::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (savedCursor);
}

void DraggableListBoxItem::mouseDrag (const juce::MouseEvent&)
{
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        container->startDragging (dragDescription, this, juce::ScaledImage(), false);
}

bool DraggableListBoxItem::isInterestedInDragSource (const SourceDetails&)
{
    return true;
}

void DraggableListBoxItem::updateInsertPosition (const SourceDetails& details)
{
    // The division rounds down: in a row 25 pixels high the border is 12, so y = 11 inserts before
    // and y = 12 after.
    insertBefore = dropsBefore (details.localPosition.y, getHeight());
    insertAfter = ! insertBefore;
    repaint();
}

void DraggableListBoxItem::itemDragEnter (const SourceDetails& details)    { updateInsertPosition (details); }
void DraggableListBoxItem::itemDragMove (const SourceDetails& details)     { updateInsertPosition (details); }

void DraggableListBoxItem::itemDragExit (const SourceDetails&)
{
    insertBefore = false;
    insertAfter = false;
    repaint();
}

void DraggableListBoxItem::itemDropped (const SourceDetails& details)
{
    // Refreshing the list deletes this row, so everything the row needs is taken first and its own
    // state is cleared before anything else runs.
    insertBefore = false;
    insertAfter = false;
    repaint();

    auto* const data = itemData;
    auto* const list = listBox;
    // Any drag is accepted up to this point, and the source is a weak reference that can have
    // become null; the cast turns both cases into a null that ends the drop.
    auto* const source = dynamic_cast<DraggableListBoxItem*> (details.sourceComponent.get());

    if (data == nullptr || list == nullptr || source == nullptr)
        return;

    const auto from = source->rowNumber;
    const auto onto = rowNumber;

    // Works the half out again from the drop position, because the flags are already cleared.
    if (dropsBefore (details.localPosition.y, getHeight()))
        data->moveItemBefore (from, onto);
    else
        data->moveItemAfter (from, onto);

    list->updateContent();
}

} // namespace vantor
