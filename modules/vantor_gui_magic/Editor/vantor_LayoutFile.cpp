/*
 * Reading narrows the input in stages: bytes under a size limit, text without its trailing zeros,
 * UTF-8, bounded XML, and last a tree of the expected type. The first stage that fails decides the
 * Problem, and the result then carries an invalid tree. Writing goes to a temporary file that
 * replaces the target only once all its bytes have been written without an error.
 */
#include "vantor_LayoutFile.h"

#include "../Core/vantor_RegularFile.h"
#include "../Core/vantor_Identifiers.h"
#include "../Core/vantor_LayoutText.h"
#include "../Core/vantor_TextHelpers.h"
#include "../Core/vantor_XmlScan.h"
#include "../Core/vantor_XmlTreeText.h"

namespace vantor
{

namespace
{
    constexpr int writeBufferSize = 32768;

    /** Room for the zero bytes a saved layout ends with, on top of the text bound. */
    constexpr size_t trailingZeroAllowance = 16;
}

LayoutFile::ReadResult LayoutFile::read (const juce::File& file)
{
    juce::MemoryBlock bytes;

    switch (RegularFile::read (file, static_cast<size_t> (LayoutText::maxTextBytes) + trailingZeroAllowance, bytes))
    {
        case RegularFile::Outcome::read:        break;
        case RegularFile::Outcome::tooLarge:    return { {}, Problem::tooLarge };
        case RegularFile::Outcome::missing:
        case RegularFile::Outcome::notRegular:
        case RegularFile::Outcome::unreadable:  return { {}, Problem::unreadable };
    }

    const auto* text = static_cast<const char*> (bytes.getData());
    const auto size = XmlScan::lengthWithoutTrailingZeros (text, bytes.getSize());

    // The limit given to RegularFile::read includes the allowance for zeros, so a file of
    // maxTextBytes + 1 bytes with no zero at its end gets past it and is refused here.
    if (size > static_cast<size_t> (LayoutText::maxTextBytes))
        return { {}, Problem::tooLarge };

    if (! isReadableUtf8 (text, size))
        return { {}, Problem::notUtf8 };

    const auto reading = LayoutText::read (text, size);

    if (reading.xml == nullptr)
        return { {}, Problem::notLayoutText, reading.refusal };

    auto layout = juce::ValueTree::fromXml (*reading.xml);

    // fromXml can give an invalid tree, which has no type, so this one test covers that case as
    // well as a wrong root element.
    if (! layout.hasType (IDs::magic))
        return { {}, Problem::notALayout };

    return { layout, Problem::none };
}

juce::String LayoutFile::describe (const ReadResult& result, const juce::File& file)
{
    // The path is put in after translation, so the lookup key stays the same for every file.
    const auto name = file.getFullPathName();

    switch (result.problem)
    {
        case Problem::none:          return {};
        case Problem::unreadable:    return TRANS ("The file FLNM could not be read.").replace ("FLNM", name);
        case Problem::tooLarge:      return TRANS ("The file FLNM is too large for a layout.").replace ("FLNM", name);
        case Problem::notUtf8:       return TRANS ("The file FLNM is not UTF-8 text.").replace ("FLNM", name);
        case Problem::notLayoutText: return TRANS ("The file FLNM is not well-formed XML or goes beyond what a layout may hold.").replace ("FLNM", name)
                                            + (result.refusal.isNotEmpty() ? " (" + result.refusal + ")" : juce::String());
        case Problem::notALayout:    return TRANS ("The file FLNM holds no layout: its root element is not \"magic\".").replace ("FLNM", name);
    }

    return {};
}

bool LayoutFile::write (const juce::File& file, const juce::ValueTree& layout)
{
    // Replacing an empty folder with the file would succeed, and lose the folder.
    if (file == juce::File() || file.isDirectory())
        return false;

    // The temporary file lies beside the target, so replacing it needs no copy between volumes,
    // and its destructor deletes what is left over on an early return or a failure.
    const juce::TemporaryFile temporary (file);
    bool written = false;

    {
        juce::FileOutputStream output (temporary.getFile(), writeBufferSize);

        if (output.failedToOpen())
            return false;

        // writeString also writes the terminating zero byte, which read drops again.
        written = output.writeString (XmlTreeText::write (layout));
        output.flush();
        // The status counts only after the flush, since a full disk may show up only when the
        // buffered bytes go out. The scope then closes the stream, because an open file cannot be
        // replaced on every platform.
        written = written && output.getStatus().wasOk();
    }

    // After a failed write the replacement is not tried, so the target keeps its old content.
    return written && temporary.overwriteTargetFileWithTemporary();
}

} // namespace vantor
