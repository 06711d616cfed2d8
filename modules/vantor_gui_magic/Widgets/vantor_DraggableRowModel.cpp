/*
 * Supplies a list box with row components that paint themselves, which is why paintListBoxItem
 * does nothing.
 */
#include "vantor_DraggableRowModel.h"

#include "vantor_DraggableListBoxItem.h"

namespace vantor
{

DraggableRowModel::DraggableRowModel (juce::ListBox& list, DraggableListBoxItemData& data)
    : listBox (list), itemData (data)
{
}

int DraggableRowModel::getNumRows()
{
    return itemData.getItemCount();
}

juce::Component* DraggableRowModel::refreshComponentForRow (int rowNumber, bool, juce::Component* existingComponent)
{
    // Takes ownership at once, so a path that does not release the component deletes it on return.
    std::unique_ptr<juce::Component> existing (existingComponent);

    if (rowNumber < itemData.getItemCount())
    {
        existing.reset();
        auto row = std::make_unique<DraggableListBoxItem>();
        row->setRow (listBox, itemData, rowNumber);
        return row.release();
    }

    // Reached only for row numbers past the end of the data.
    if (dynamic_cast<DraggableListBoxItem*> (existing.get()) != nullptr)
        return existing.release();

    return nullptr;
}

} // namespace vantor
