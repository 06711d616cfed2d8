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

    /** Reads layout text as read reads a file's bytes (zero bytes at its end dropped). */
    static ReadResult readText (const char* utf8, size_t numBytes);

    /** A sentence for the user, naming the file, that says why it could not be loaded (empty for none),
        with the bound or the place where the text was refused.
    */
    static juce::String describe (const ReadResult& result, const juce::File& file);

    /** What a save came to: written, or why not. */
    struct WriteResult
    {
        /** Why nothing was written, for the user (empty when written): the bound the layout would
            leave, or what the file system said.
        */
        juce::String refusal;

        bool wasWritten() const noexcept            { return refusal.isEmpty(); }
        explicit operator bool() const noexcept     { return wasWritten(); }
    };

    /** Writes the tree as XML text with a declaration, followed by one zero byte, through
        SafeFileWriter (a temporary file in the target's folder that then replaces it; links followed,
        permission bits kept; no folder, FIFO, device, socket or read-only file written). A tree whose
        text read would refuse is not written. When nothing is written the target keeps its old content.
    */
    static WriteResult write (const juce::File& file, const juce::ValueTree& layout);

    /** Writes layout text (LayoutText::write of a tree) as write does: not at all when read would
        refuse it, and then with the reason.
    */
    static WriteResult writeText (const juce::File& file, const juce::String& layoutText);
};

} // namespace vantor
