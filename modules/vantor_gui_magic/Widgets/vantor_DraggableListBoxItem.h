#pragma once

#include "vantor_DraggableListBoxItemData.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** A row of a draggable list: shows a dragging hand under the pointer, starts a drag of itself and,
    as a drop target, shows where a dropped row would land and moves it there.
*/
class DraggableListBoxItem : public juce::Component,
                             public juce::DragAndDropTarget
{
public:
    /** The description the rows' drags carry. */
    static const juce::String dragDescription;

    /** True when a drop at that height of a row that high goes before the row, false for after. */
    static bool dropsBefore (int y, int rowHeight) noexcept     { return y < rowHeight / 2; }

    DraggableListBoxItem() = default;

    /** Stores where the row's data comes from and which row it is. */
    virtual void setRow (juce::ListBox& list, DraggableListBoxItemData& data, int row);

    int getRowNumber() const noexcept       { return rowNumber; }
    bool isInsertingBefore() const noexcept { return insertBefore; }
    bool isInsertingAfter() const noexcept  { return insertAfter; }

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override     { return true; }

private:
    void updateInsertPosition (const SourceDetails& details);

    int rowNumber = 0;
    DraggableListBoxItemData* itemData = nullptr;
    juce::ListBox* listBox = nullptr;
    juce::MouseCursor savedCursor;
    bool insertAfter = false;
    bool insertBefore = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableListBoxItem)
};

} // namespace vantor
