#pragma once

#include "vantor_DraggableListBoxItemData.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** The list model that makes a draggable row for every row of the data. */
class DraggableRowModel : public juce::ListBoxModel
{
public:
    /** A model for the list over the data; both must outlive it. */
    DraggableRowModel (juce::ListBox& list, DraggableListBoxItemData& data);

    int getNumRows() override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}

    /** A new row component for every row of the data. Whatever the list hands in and does not get
        back is deleted here, as the list expects: the old row of a valid row, and any component
        that is no draggable row.
    */
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected, juce::Component* existingComponent) override;

private:
    juce::ListBox& listBox;
    DraggableListBoxItemData& itemData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableRowModel)
};

} // namespace vantor
