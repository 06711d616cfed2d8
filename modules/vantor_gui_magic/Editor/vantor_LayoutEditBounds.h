#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** Checks an edit the properties editor is about to make against what a saved layout must be to load
    again: style class and palette entry names become XML element and attribute names, and the whole
    GUI tree is written as one layout text that the loader (LayoutText) reads under its bounds. An
    edit that fails a check is refused before anything changes; describe gives the user the reason.
*/
struct LayoutEditBounds
{
    /** Why an edit is refused. */
    enum class Refusal
    {
        none,
        invalidName,        ///< not a name a layout file can hold
        attributeTooLong,   ///< a value longer than LayoutText::maxAttributeBytes once written
        pathTooLong,        ///< a property path of more than LayoutText::maxPropertyPathParts parts
        layoutTooLarge,     ///< the layout text would grow beyond LayoutText::maxTextBytes
        tooManyNodes,       ///< the tree would hold more elements, or one node more children, than allowed
        tooManyAttributes   ///< the node would hold more than LayoutText::maxAttributes properties
    };

    /** True for a name that every layout file can hold as an element or attribute name: an ASCII
        letter or "_", then ASCII letters, digits, "-", "_" and ".". So no empty name, no blank, no
        leading digit, no "<", quote or "/".
    */
    static bool isValidName (const juce::String& name);

    /** The bytes a value takes in the layout text, its XML escapes counted. */
    static size_t writtenBytes (const juce::String& value);

    /** The bytes of the GUI tree written as a layout file (declaration and line breaks included). */
    static size_t layoutTextBytes (const juce::ValueTree& guiTree);

    /** Checks setting the property of a node of the GUI tree to a value: the name, the value's length,
        a property path's parts ("value", "visibility", "active"), the node's number of properties and
        the size of the layout text.
    */
    static Refusal checkProperty (const juce::ValueTree& guiTree, const juce::ValueTree& node,
                                  const juce::Identifier& property, const juce::var& value);

    /** Checks adding an empty child of the given type to a node of the GUI tree (a new style class). */
    static Refusal checkNewChild (const juce::ValueTree& guiTree, const juce::ValueTree& parent, const juce::String& type);

    /** A sentence for the user saying why the edit was refused; empty for none. */
    static juce::String describe (Refusal refusal);

    /** A component that tells the user why edits made by the components inside it were refused. */
    struct RefusalListener
    {
        virtual ~RefusalListener() = default;

        /** An edit was refused; nothing was changed. */
        virtual void editWasRefused (Refusal refusal) = 0;
    };

    /** Tells the nearest RefusalListener around the component that an edit it made was refused, or,
        without one, shows the reason in an asynchronous message box.
    */
    static void report (juce::Component& source, Refusal refusal);
};

} // namespace vantor
