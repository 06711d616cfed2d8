#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** The colours every panel of the layout editor draws with. They are shared by the whole process:
    each tool box assigns them when it is made, and the tree editor, palette and properties editor
    read them whenever they paint. Message thread only.
*/
struct ToolBoxColours
{
    /** The tool box's window background; JUCE's default dark window grey until a tool box assigns it. */
    static juce::Colour background;
    static juce::Colour outline;
    static juce::Colour text;
    static juce::Colour dimmedText;
    static juce::Colour selection;
    static juce::Colour removeButton;

    /** Assigns all six: the background is the component's window background colour (its own or its
        look-and-feel's), the other five are the editor's fixed colours.
    */
    static void assignFor (const juce::Component& toolBox);
};

} // namespace vantor
