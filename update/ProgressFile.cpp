/*
 * Reads an updater's progress from the end of a text file: readLastLine extracts the last line
 * from a bounded tail, and parse turns it into a percentage, a result or unknown. A file that
 * cannot be read gives an empty line, which parse reports as unknown.
 */
#include "ProgressFile.h"

namespace ProgressFile
{
    namespace
    {
        constexpr juce::int64 tailBytes = 64 * 1024;
    }

    juce::File locate (const juce::File& applicationDataFolder)
    {
        return applicationDataFolder.getChildFile ("VX50/VX50_bin.txt");
    }

    juce::String readLastLine (const juce::File& file)
    {
        if (! file.existsAsFile())
        {
            juce::Logger::outputDebugString ("progress file does not exist: " + file.getFullPathName());
            return {};
        }

        juce::FileInputStream stream (file);

        if (! stream.openedOk())
        {
            juce::Logger::outputDebugString (juce::String::fromUTF8 (u8"无法打开文件: ") + file.getFullPathName());
            return {};
        }

        // A file of 100000 bytes is read from offset 34464; one of 64 KiB or less is read from its
        // beginning.
        const auto start = juce::jmax ((juce::int64) 0, stream.getTotalLength() - tailBytes);
        stream.setPosition (start);

        juce::MemoryBlock tail;
        stream.readIntoMemoryBlock (tail, tailBytes);

        const auto* bytes = static_cast<const char*> (tail.getData());
        // Searching byte by byte is enough, as no multi-byte UTF-8 character contains either
        // value.
        const auto isBreak = [bytes] (size_t i) { return bytes[i] == '\n' || bytes[i] == '\r'; };
        auto end = tail.getSize();

        while (end > 0 && isBreak (end - 1))
            --end;

        if (end == 0)
            return {};

        auto begin = end;

        while (begin > 0 && ! isBreak (begin - 1))
            --begin;

        // A line that reaches back past the tail's start is a fragment of a longer one, not a result.
        if (begin == 0 && start > 0)
            return {};

        return juce::String::fromUTF8 (bytes + begin, (int) (end - begin));
    }

    Reading parse (const juce::String& line)
    {
        const auto text = line.trim();

        if (text == "success 1")
            return { Reading::Kind::succeeded, 100 };

        if (text == "success -1")
            return { Reading::Kind::failed, 0 };

        const auto number = text.endsWithChar ('%') ? text.dropLastCharacters (1).trimEnd() : text;

        // Nine digits at most keep the value within an int. "42 %" arrives here as "42", while
        // signs and decimal points make the line unknown.
        if (number.isEmpty() || number.length() > 9 || ! number.containsOnly ("0123456789"))
            return {};

        return { Reading::Kind::percentage, juce::jmin (100, number.getIntValue()) };
    }
}
