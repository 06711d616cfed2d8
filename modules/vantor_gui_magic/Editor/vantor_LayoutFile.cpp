#include "vantor_LayoutFile.h"

#include "../Core/vantor_RegularFile.h"
#include "../Core/vantor_SafeFileWriter.h"
#include "../Core/vantor_Identifiers.h"
#include "../Core/vantor_LayoutText.h"
#include "../Core/vantor_TextHelpers.h"
#include "../Core/vantor_XmlScan.h"

namespace vantor
{

namespace
{
    /** Room for the zero bytes a saved layout ends with, on top of the text bound. */
    constexpr size_t trailingZeroAllowance = 16;

    /** Why LayoutFile::read would refuse the layout text, for the user; empty when it reads it as a layout. */
    juce::String findRefusal (const juce::String& layoutText)
    {
        const auto numBytes = layoutText.getNumBytesAsUTF8();
        const auto result = LayoutFile::readText (layoutText.toRawUTF8(), numBytes);

        switch (result.problem)
        {
            case LayoutFile::Problem::none:          return {};
            case LayoutFile::Problem::unreadable:    break;
            case LayoutFile::Problem::tooLarge:
                return TRANS ("its text would take NUM bytes, more than the BOUND a layout file may hold")
                           .replace ("NUM", groupedNumber (numBytes))
                           .replace ("BOUND", groupedNumber (static_cast<size_t> (LayoutText::maxTextBytes)));
            case LayoutFile::Problem::notUtf8:       return TRANS ("it holds text that is not valid UTF-8");
            case LayoutFile::Problem::notLayoutText: return TRANS ("it goes beyond what a layout may hold") + " (" + result.refusal + ")";
            case LayoutFile::Problem::notALayout:    return TRANS ("its root element is not \"magic\"");
        }

        return TRANS ("it could not be read back");
    }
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

    return readText (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

LayoutFile::ReadResult LayoutFile::readText (const char* text, size_t numBytes)
{
    const auto size = XmlScan::lengthWithoutTrailingZeros (text, numBytes);

    if (size > static_cast<size_t> (LayoutText::maxTextBytes))
        return { {}, Problem::tooLarge };

    if (! isReadableUtf8 (text, size))
        return { {}, Problem::notUtf8 };

    const auto reading = LayoutText::read (text, size);

    if (reading.xml == nullptr)
        return { {}, Problem::notLayoutText, reading.refusal };

    auto layout = juce::ValueTree::fromXml (*reading.xml);

    if (! layout.hasType (IDs::magic))
        return { {}, Problem::notALayout };

    return { layout, Problem::none };
}

juce::String LayoutFile::describe (const ReadResult& result, const juce::File& file)
{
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

LayoutFile::WriteResult LayoutFile::write (const juce::File& file, const juce::ValueTree& layout)
{
    return writeText (file, LayoutText::write (layout));
}

LayoutFile::WriteResult LayoutFile::writeText (const juce::File& file, const juce::String& layoutText)
{
    if (auto refusal = findRefusal (layoutText); refusal.isNotEmpty())
        return { refusal };

    // The text and the one zero byte after it.
    const auto written = SafeFileWriter::write (file, layoutText.toRawUTF8(), layoutText.getNumBytesAsUTF8() + 1);
    return { written.describe() };
}

} // namespace vantor
