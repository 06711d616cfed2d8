#include "ProgressFileReader.h"

#include "updater/UpdaterContract.h"

#include <vantor_gui_magic/Core/vantor_FileDescriptor.h>
#include <vantor_gui_magic/Core/vantor_TextHelpers.h>

#include <cstdlib>

namespace ProgressFileReader
{
    namespace
    {
        constexpr juce::int64 tailBytes = 64 * 1024;

        bool isRegularFile (const juce::File& file)
        {
            struct stat info {};
            return file != juce::File() && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
        }

        /** Reads up to size bytes at offset, retrying short reads; false on a read error. */
        bool readFully (const vantor::FileDescriptor& descriptor, char* buffer, size_t size, off_t offset, size_t& bytesRead)
        {
            bytesRead = 0;

            while (bytesRead < size)
            {
                const auto count = descriptor.readAt (buffer + bytesRead, size - bytesRead, offset + (off_t) bytesRead);

                if (count < 0)
                    return false;

                if (count == 0)
                    break;

                bytesRead += (size_t) count;
            }

            return true;
        }

        /** The line, or an empty one when its bytes are not valid UTF-8 text (a NUL byte included),
            by the same rule the layout engine applies to the text it is given.
        */
        juce::String decodeLine (const char* bytes, size_t size)
        {
            if (! vantor::isReadableUtf8 (bytes, size))
                return {};

            return juce::String::fromUTF8 (bytes, (int) size);
        }

        /** The progress number of a line that is no result: C-style, saturating, clamped to 0..100;
            -1 when the line does not begin with a number.
        */
        int leadingPercentage (const juce::String& text)
        {
            auto p = text.getCharPointer();

            while (p.isWhitespace())
                ++p;

            const auto negative = *p == '-';

            if (*p == '-' || *p == '+')
                ++p;

            if (! p.isDigit())
                return -1;

            int value = 0;

            for (; p.isDigit(); ++p)
                value = juce::jmin (101, value * 10 + (int) (*p - '0'));

            return negative ? 0 : juce::jmin (100, value);
        }
    }

    juce::File locate (const juce::File& applicationDataFolder)
    {
        if (applicationDataFolder == juce::File())
            return {};

        return applicationDataFolder.getChildFile (vx50updater::progress::folderName).getChildFile (vx50updater::progress::fileName);
    }

    juce::File locate()
    {
        const auto variable = [] (const char* name) -> std::optional<std::string>
        {
            if (const auto* value = std::getenv (name))
                return std::string (value);

            return std::nullopt;
        };

        const auto folder = vx50updater::resolveAppDataFolder (variable ("XDG_CONFIG_HOME"), variable ("HOME"));
        return folder.has_value() ? locate (juce::File (juce::String::fromUTF8 (folder->c_str()))) : juce::File();
    }

    juce::String readLastLine (const juce::File& file)
    {
        if (! isRegularFile (file))
        {
            juce::Logger::writeToLog ("progress file does not exist: " + file.getFullPathName());
            return {};
        }

        // The open never waits: should the path have been swapped for a FIFO since the check, it still
        // returns at once, and the check on the open file below turns it away.
        const auto descriptor = vantor::FileDescriptor::openForReading (file);
        struct stat info {};

        if (! descriptor.getStatus (info) || ! S_ISREG (info.st_mode))
        {
            juce::Logger::writeToLog (juce::String::fromUTF8 (u8"无法打开文件: ") + file.getFullPathName());
            return {};
        }

        const auto start = juce::jmax ((juce::int64) 0, (juce::int64) info.st_size - tailBytes);
        juce::HeapBlock<char> tail ((size_t) tailBytes);
        size_t size = 0;

        if (! readFully (descriptor, tail.get(), (size_t) tailBytes, (off_t) start, size))
        {
            juce::Logger::writeToLog (juce::String::fromUTF8 (u8"无法打开文件: ") + file.getFullPathName());
            return {};
        }

        const auto* bytes = tail.get();
        const auto isBreak = [bytes] (size_t i) { return bytes[i] == '\n' || bytes[i] == '\r'; };
        auto end = size;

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

        return decodeLine (bytes + begin, end - begin);
    }

    Reading parse (const juce::String& line)
    {
        const auto text = line.trim();

        if (text == vx50updater::progress::succeededLine)
            return { Reading::Kind::succeeded, 100 };

        if (text == vx50updater::progress::failedLine)
            return { Reading::Kind::failed, 0 };

        const auto percent = leadingPercentage (text);

        if (percent < 0)
            return { Reading::Kind::unreadable, 0 };

        return { Reading::Kind::percentage, percent };
    }
}
