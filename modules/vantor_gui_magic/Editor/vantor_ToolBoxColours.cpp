/*
 * Gives the editor's shared colours usable starting values, then lets each new tool box take the
 * background from its own component and put the other five back to the fixed constants.
 */
#include "vantor_ToolBoxColours.h"

namespace vantor
{

namespace
{
    // Both the initialisers and assignFor read these constants, so a colour changed here changes
    // in both places.
    constexpr juce::uint32 outlineArgb = 0xffc0c0c0;
    constexpr juce::uint32 textArgb = 0xffffffff;
    constexpr juce::uint32 dimmedTextArgb = 0xff808080;
    constexpr juce::uint32 selectionArgb = 0xffff8c00;
    constexpr juce::uint32 removeButtonArgb = 0xff8b0000;
}

juce::Colour ToolBoxColours::background { 0xff323e44 };
juce::Colour ToolBoxColours::outline { outlineArgb };
juce::Colour ToolBoxColours::text { textArgb };
juce::Colour ToolBoxColours::dimmedText { dimmedTextArgb };
juce::Colour ToolBoxColours::selection { selectionArgb };
juce::Colour ToolBoxColours::removeButton { removeButtonArgb };

void ToolBoxColours::assignFor (const juce::Component& toolBox)
{
    background = toolBox.findColour (juce::ResizableWindow::backgroundColourId);
    outline = juce::Colour (outlineArgb);
    text = juce::Colour (textArgb);
    dimmedText = juce::Colour (dimmedTextArgb);
    selection = juce::Colour (selectionArgb);
    removeButton = juce::Colour (removeButtonArgb);
}

} // namespace vantor
