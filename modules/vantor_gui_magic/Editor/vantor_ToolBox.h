#pragma once

#include "../Builder/vantor_AttachedToolBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** The layout editor's tool box, attached to a builder (the builder sees it as an AttachedToolBox).
    The editor's window (ToolBoxWindow) is the implementation the factory makes unless setFactory
    installs another. Also holds the tool box's pure rules: docking positions, the settings it reads
    and where a docked tool box goes.
*/
class ToolBox : public AttachedToolBox
{
public:
    /** Makes a tool box for a top-level window and a builder, starting at a layout file location. */
    using Factory = std::function<std::unique_ptr<ToolBox> (juce::Component& window, MagicGUIBuilder& builder,
                                                            const juce::String& layoutFileLocation)>;

    /** Where the tool box stands: beside the edited window on its left or right, or wherever the
        user drags it.
    */
    enum DockingPosition
    {
        left = 0,
        right = 1,
        detached = 2
    };

    /** What the tool box reads from the editor's settings. */
    struct Settings
    {
        DockingPosition position = left;
        bool alwaysOnTop = false;
    };

    /** The settings keys: the docking position's text and "true" or "false". */
    static constexpr const char* positionKey = "position";
    static constexpr const char* alwaysOnTopKey = "alwaysOnTop";

    /** The width a docked tool box takes beside its window. */
    static constexpr int dockedWidth = 280;

    /** Installs the factory that MagicGUIBuilder::attachToolboxToWindow uses; an empty one makes the
        builder attach none.
    */
    static void setFactory (Factory newFactory);

    /** The installed factory: until setFactory replaces it, one that makes a ToolBoxWindow and
        starts it at the layout file location.
    */
    static const Factory& getFactory();

    /** The tool box's title for what it edits (a plug-in's or a window's name): "NAME - layout
        editor", or "vantor GUI magic" when no name is known.
    */
    static juce::String titleFor (const juce::String& ownerName);

    /** "left", "right" or "detached". */
    static juce::String positionToText (DockingPosition position);

    /** The position a text names, exactly as positionToText writes it; any other text is left. */
    static DockingPosition positionFromText (const juce::String& text);

    /** The position under "position" (missing: left) and always-on-top only for an "alwaysOnTop"
        of exactly "true".
    */
    static Settings readSettings (const juce::PropertySet& settings);

    /** Where a docked tool box goes beside a window with these screen bounds, on the display whose
        user area is given: dockedWidth wide on the window's left or right as asked, at its top, nine
        tenths of its height. When that side leaves the area the box goes on the other side, and when
        neither side fits, inside the area at its edge, over the window; it always lands on the
        display. An empty area keeps the side asked for. Empty for detached, which does not follow
        the window.
    */
    static juce::Rectangle<int> dockedBounds (juce::Rectangle<int> windowScreenBounds, DockingPosition position,
                                              juce::Rectangle<int> displayArea);
};

} // namespace vantor
