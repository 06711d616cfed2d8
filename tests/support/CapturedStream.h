#pragma once

#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>

/** Sends what is written to a standard stream into a text for as long as it lives. Other threads
    may write while the test reads.
*/
class CapturedStream : private std::streambuf
{
public:
    explicit CapturedStream (std::ostream& streamToCapture)
        : stream (streamToCapture), previous (streamToCapture.rdbuf (this))
    {
    }

    ~CapturedStream() override
    {
        stream.rdbuf (previous);
    }

    /** How many whole lines equal line. */
    int countLines (const std::string& line) const
    {
        const std::lock_guard<std::mutex> guard (mutex);
        const auto wanted = line + "\n";
        int count = 0;

        for (auto at = text.find (wanted); at != std::string::npos; at = text.find (wanted, at + wanted.size()))
            if (at == 0 || text[at - 1] == '\n')
                ++count;

        return count;
    }

    /** Whether the text captured so far contains part. */
    bool contains (const std::string& part) const
    {
        const std::lock_guard<std::mutex> guard (mutex);
        return text.find (part) != std::string::npos;
    }

private:
    int_type overflow (int_type c) override
    {
        if (! traits_type::eq_int_type (c, traits_type::eof()))
        {
            const std::lock_guard<std::mutex> guard (mutex);
            text += traits_type::to_char_type (c);
        }

        return traits_type::not_eof (c);
    }

    std::streamsize xsputn (const char* data, std::streamsize size) override
    {
        const std::lock_guard<std::mutex> guard (mutex);
        text.append (data, (size_t) size);
        return size;
    }

    std::ostream& stream;
    std::streambuf* const previous;
    mutable std::mutex mutex;
    std::string text;
};
