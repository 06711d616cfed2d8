#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** What the rows of a draggable list reach the application's data through. */
class DraggableListBoxItemData
{
public:
    virtual ~DraggableListBoxItemData() = default;

    /** Left to the application; the list never calls it. */
    virtual void deleteItem (int indexOfItemToDelete) = 0;

    /** The number of rows. */
    virtual int getItemCount() = 0;

    /** Draws one row into the area (0, 0, width, height). */
    virtual void paintItem (int rowNumber, juce::Graphics& g, juce::Rectangle<int> bounds) = 0;

    /** Moves the row so that it lands just before the other. */
    virtual void moveItemBefore (int indexOfItemToMove, int indexOfItemToPlaceBefore) = 0;

    /** Moves the row so that it lands just after the other. */
    virtual void moveItemAfter (int indexOfItemToMove, int indexOfItemToPlaceAfter) = 0;

    /** Left to the application; the list never calls them. */
    virtual void addItemAtEnd() {}
    virtual void clearItems() {}
};

} // namespace vantor
