#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** A list box that is also the drag-and-drop container its rows start their drags in. */
class DraggableListBox : public juce::ListBox,
                         public juce::DragAndDropContainer
{
public:
    using juce::ListBox::ListBox;
};

} // namespace vantor
