#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace vantor
{

/** Replaces a file's whole content so that no reader ever sees half of it: the bytes go to a new
    file in the same folder, which is flushed to the disk and then renamed over the target. A write
    that fails (a full disk, a folder that cannot be written) leaves the old file as it was and no
    temporary file behind. The new file keeps the permission bits of the one it replaces; a new
    target gets the usual ones (0666 less the umask).
*/
struct AtomicFileReplace
{
    /** Writes the bytes as the file's new content, creating missing parent folders first. True when
        the new content is in place; false, with the target untouched, otherwise.
    */
    static bool write (const juce::File& target, const void* data, size_t numBytes);
};

} // namespace vantor
