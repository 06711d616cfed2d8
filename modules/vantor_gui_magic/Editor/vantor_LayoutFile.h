#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace vantor
{

/** Reads and writes the layout files the editor loads and saves. A layout file comes from anyone: it
    reaches the engine only through LayoutText::read, so a file beyond the layout bounds is refused
    before anything is built from it.
*/
struct LayoutFile
{
    /** Why a file gave no layout. */
    enum class Problem
    {
        none,
        unreadable,     ///< missing, not a regular file, or it could not be read
        tooLarge,       ///< more bytes than a layout may hold
        notUtf8,        ///< not valid UTF-8 text
        notLayoutText,  ///< not well-formed XML, or beyond the layout bounds (depth, elements, children, sizes)
        notALayout      ///< well-formed, but its root element is not "magic"
    };

    /** A layout read from a file: a valid tree, or an invalid one and the problem (with the
        reason the layout text was refused, for notLayoutText).
    */
    struct ReadResult
    {
        juce::ValueTree layout;
        Problem problem = Problem::none;
        juce::String refusal;

        bool wasRead() const noexcept   { return problem == Problem::none; }
    };

    /** Reads a layout file. The zero bytes a saved layout ends with are not part of its text. */
    static ReadResult read (const juce::File& file);

    /** A sentence for the user, naming the file, that says why it could not be loaded (empty for none),
        with the bound or the place where the text was refused.
    */
    static juce::String describe (const ReadResult& result, const juce::File& file);

    /** Writes the tree as XML text with a declaration, followed by one zero byte, through a temporary
        file that then replaces the target. False when the target is a folder or any step fails; the
        target then keeps its old content.
    */
    static bool write (const juce::File& file, const juce::ValueTree& layout);
};

} // namespace vantor
