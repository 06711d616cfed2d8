#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace vantor
{

/** Reads a whole file the engine did not write itself (a layout file, a settings file) without
    ever waiting: the path is opened without blocking and only a regular file is read, so a FIFO, a
    device or a folder at that path is turned away instead of hanging the message thread.
*/
struct RegularFile
{
    /** What a read came to. */
    enum class Outcome
    {
        read,           ///< the whole file is in the block
        missing,        ///< nothing at that path (or an empty path)
        notRegular,     ///< a folder, FIFO, device or socket
        tooLarge,       ///< more bytes than the caller allows
        unreadable      ///< it could not be opened or read
    };

    /** Replaces the block's content with the file's bytes when the file is a regular file of at
        most maxBytes bytes; otherwise the block is left empty.
    */
    static Outcome read (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes);
};

} // namespace vantor
