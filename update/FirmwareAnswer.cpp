#include "FirmwareAnswer.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace
{
    constexpr size_t keptBodyBytes = 256;
    constexpr size_t maxLengthDigits = 18;

    // Media types of pages meant for reading, not for a device.
    const char* const textTypePrefixes[] = { "text/", "application/xhtml", "application/xml", "application/json",
                                             "application/javascript" };

    // How pages begin (after blanks and a byte-order mark), whatever type the server gave them.
    const char* const pageStarts[] = { "<!doctype", "<html", "<head", "<body", "<?xml", "<script", "<!--" };

    // Encodings that leave the bytes as they are; we ask for no other.
    const char* const plainContentEncodings[] = { "identity" };
    const char* const plainTransferEncodings[] = { "chunked", "identity" };

    bool isBlank (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    std::string trim (const std::string& text)
    {
        const auto first = text.find_first_not_of (" \t\r\n");

        if (first == std::string::npos)
            return {};

        return text.substr (first, text.find_last_not_of (" \t\r\n") - first + 1);
    }

    // ASCII letters only: header names and the values compared here are ASCII, and other bytes stay.
    std::string toLower (std::string text)
    {
        for (auto& c : text)
            if (c >= 'A' && c <= 'Z')
                c = (char) (c - 'A' + 'a');

        return text;
    }

    bool startsWith (const std::string& text, const char* prefix)
    {
        return text.compare (0, std::char_traits<char>::length (prefix), prefix) == 0;
    }

    template <size_t size>
    bool isOneOf (const std::string& text, const char* const (&table)[size])
    {
        return std::any_of (std::begin (table), std::end (table), [&] (const char* entry) { return text == entry; });
    }

    template <size_t size>
    bool startsWithOneOf (const std::string& text, const char* const (&table)[size])
    {
        return std::any_of (std::begin (table), std::end (table), [&] (const char* entry) { return startsWith (text, entry); });
    }

    // Every comma-separated token of a header's value is one of the plain ones (an empty value too).
    template <size_t size>
    bool onlyPlainCodings (const std::string& value, const char* const (&plain)[size])
    {
        size_t start = 0;

        for (;;)
        {
            const auto comma = value.find (',', start);
            const auto token = trim (value.substr (start, comma == std::string::npos ? std::string::npos : comma - start));

            if (! token.empty() && ! isOneOf (token, plain))
                return false;

            if (comma == std::string::npos)
                return true;

            start = comma + 1;
        }
    }

    // A Content-Length value: decimal digits only, and few enough of them for an int64.
    juce::int64 readLength (const std::string& value)
    {
        if (value.empty() || value.size() > maxLengthDigits
            || ! std::all_of (value.begin(), value.end(), [] (char c) { return c >= '0' && c <= '9'; }))
            return -1;

        juce::int64 length = 0;

        for (const auto c : value)
            length = length * 10 + (c - '0');

        return length;
    }

    // The three-digit code of a status line such as "HTTP/1.1 200 OK", or 0.
    int readStatus (const std::string& line)
    {
        const auto space = line.find (' ');

        if (space == std::string::npos || line.size() < space + 4)
            return 0;

        const auto code = line.substr (space + 1, 3);
        const auto followedWell = line.size() == space + 4 || line[space + 4] == ' ';

        if (! followedWell || ! std::all_of (code.begin(), code.end(), [] (char c) { return c >= '0' && c <= '9'; }))
            return 0;

        return std::stoi (code);
    }
}

void FirmwareAnswer::takeHeaderLine (const char* data, size_t size)
{
    auto line = std::string (data, size);

    while (! line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();

    if (startsWith (line, "HTTP/"))
    {
        *this = {};
        status = readStatus (line);
        return;
    }

    // A line that begins with a blank continues the field before it (an old way of folding long
    // values), so that an encoding cannot hide on a line of its own.
    if (! line.empty() && isBlank (line.front()))
    {
        if (! lastFieldName.empty())
            takeField (lastFieldName, trim (line));

        return;
    }

    const auto colon = line.find (':');

    // The blank line after the fields, and lines that are no field, say nothing of the body.
    if (colon == std::string::npos)
    {
        lastFieldName.clear();
        return;
    }

    lastFieldName = toLower (trim (line.substr (0, colon)));
    takeField (lastFieldName, trim (line.substr (colon + 1)));
}

void FirmwareAnswer::takeField (const std::string& name, const std::string& value)
{
    const auto append = [] (std::string& list, const std::string& item)
    {
        list += (list.empty() ? "" : ",") + toLower (item);
    };

    if (name == "content-length")
    {
        const auto length = readLength (value);
        lengthUnreadable = lengthUnreadable || length < 0 || (announcedLength >= 0 && length != announcedLength);
        announcedLength = lengthUnreadable ? -1 : length;
    }
    else if (name == "content-type")
    {
        contentType = toLower (value);
    }
    else if (name == "content-encoding")
    {
        append (contentEncoding, value);
    }
    else if (name == "transfer-encoding")
    {
        append (transferEncoding, value);
    }
}

void FirmwareAnswer::takeBody (const void* data, size_t size)
{
    if (bodyStart.size() < keptBodyBytes)
        bodyStart.append (static_cast<const char*> (data), std::min (size, keptBodyBytes - bodyStart.size()));

    receivedLength += (juce::int64) size;
}

bool FirmwareAnswer::hasAllAnnouncedBytes() const noexcept
{
    return announcedLength >= 0 && receivedLength == announcedLength;
}

FirmwareAnswer::Verdict FirmwareAnswer::judge() const
{
    if (status != 200)
        return Verdict::notOk;

    if (! onlyPlainCodings (contentEncoding, plainContentEncodings) || ! onlyPlainCodings (transferEncoding, plainTransferEncodings))
        return Verdict::encoded;

    if (lengthUnreadable || (announcedLength >= 0 && receivedLength != announcedLength))
        return Verdict::wrongLength;

    if (receivedLength < (juce::int64) (vx50updater::firmware::versionOffset + vx50updater::firmware::versionLength))
        return Verdict::tooShort;

    if (isTextPage())
        return Verdict::textPage;

    return Verdict::whole;
}

bool FirmwareAnswer::isTextPage() const
{
    const auto mediaType = trim (contentType.substr (0, contentType.find (';')));

    if (startsWithOneOf (mediaType, textTypePrefixes))
        return true;

    auto start = bodyStart;

    if (startsWith (start, "\xef\xbb\xbf"))
        start.erase (0, 3);

    start.erase (start.begin(), std::find_if_not (start.begin(), start.end(), isBlank));
    return startsWithOneOf (toLower (start), pageStarts);
}

juce::String FirmwareAnswer::describe (Verdict verdict)
{
    switch (verdict)
    {
        case Verdict::whole:        return "a whole firmware file";
        case Verdict::notOk:        return "not a firmware file: the status is not 200";
        case Verdict::encoded:      return "not a firmware file: an encoding that was not asked for";
        case Verdict::wrongLength:  return "not a firmware file: the body is not as long as announced";
        case Verdict::tooShort:     return "not a firmware file: the body ends before the version bytes";
        case Verdict::textPage:     return "not a firmware file: a text page";
    }

    return {};
}
