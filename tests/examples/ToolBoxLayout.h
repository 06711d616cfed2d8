#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the layout editor's docked tool box shows what the tests work, from the top-left of its
    window: its title and button rows, then the GUI tree, the properties editor and the palette,
    parted by resizer bars (see resizerY); in the properties editor the node selector above a panel of
    sections, whose titles open them at their left.
*/
namespace ToolBoxLayout
{
    /** The example plug-in's tool box window's title: the tool box is titled after the plug-in. */
    constexpr const char* title = "Vantor Example - layout editor";

    constexpr int titleHeight = 24, buttonRowHeight = 24, edge = 2, resizerHeight = 6;
    constexpr int stackTop = titleHeight + buttonRowHeight;
    constexpr int sectionHeight = 22, rowHeight = 25, sectionOpener = 13, nodeSelectorHeight = 24;

    /** The height of a row of the palette. */
    constexpr int paletteRowHeight = 22;

    /** From the resizer's middle to the top of the first section of the properties panel. */
    constexpr int panelBelowResizer = resizerHeight / 2 + 1 + nodeSelectorHeight + 2;

    /** Where the test drags the resizer under the GUI tree to, leaving its title. */
    constexpr int draggedResizerY = stackTop + 32;

    /** The fourth of the five columns of the button row. */
    inline juce::Rectangle<int> editSwitch (juce::Rectangle<int> toolBox)
    {
        const auto column = (toolBox.getWidth() - 2 * edge) / 5;
        return { toolBox.getX() + edge + 3 * column, toolBox.getY() + titleHeight, column, buttonRowHeight };
    }

    /** The properties editor's least height as the tool box opens: its selector and bottom strip
        around a section title and five rows. */
    constexpr int propertiesMinimumHeight = 201;

    /** The heights of the GUI tree and the properties editor as the tool box opens: the tree has 40 %
        of the panels' height, unless the properties editor's 30 % is below its least height; then the
        tree has 4/7 of what the properties editor leaves. The palette has the rest. */
    inline juce::Point<int> treeAndPropertiesHeights (juce::Rectangle<int> toolBox)
    {
        const auto panels = toolBox.getHeight() - stackTop - edge - 2 * resizerHeight;
        const auto properties = juce::jmin (panels, juce::jmax (panels * 3 / 10, propertiesMinimumHeight));
        const auto tree = properties == panels * 3 / 10 ? panels * 4 / 10 : (panels - properties) * 4 / 7;
        return { tree, properties };
    }

    /** The middle of the resizer bar under the GUI tree, as the tool box opens. */
    inline int resizerY (juce::Rectangle<int> toolBox)
    {
        return toolBox.getY() + stackTop + treeAndPropertiesHeights (toolBox).x + resizerHeight / 2;
    }

    /** The GUI tree above that resizer bar. */
    inline juce::Rectangle<int> treeArea (juce::Rectangle<int> toolBox)
    {
        return { toolBox.getX(), toolBox.getY() + stackTop, toolBox.getWidth(), resizerY (toolBox) - toolBox.getY() - stackTop };
    }

    /** The palette's row of that index, as the tool box opens (its first row is "View"). */
    inline juce::Rectangle<int> paletteRow (juce::Rectangle<int> toolBox, int row)
    {
        const auto heights = treeAndPropertiesHeights (toolBox);
        const auto top = toolBox.getY() + stackTop + heights.x + heights.y + 2 * resizerHeight;
        return { toolBox.getX() + edge, top + row * paletteRowHeight, toolBox.getWidth() - 2 * edge, paletteRowHeight };
    }
}
