#pragma once

#include "updater/UpdaterContract.h"

#include <juce_core/juce_core.h>

#include <string>

/** The update server's answer to the firmware request, gathered as it arrives, and the check that
    tells a whole firmware file from anything else a server (or a network in between) may send.

    It reads the header lines and counts the body itself, byte for byte, so that nothing a server
    sends can make it read past what it was given. Not thread-safe: one transfer fills and judges it.
*/
class FirmwareAnswer
{
public:
    /** Why an answer is or is not a firmware file. */
    enum class Verdict
    {
        whole,           // status 200, the whole body as announced, plain bytes, long enough
        notOk,           // any status but 200 (204, a redirect, an error)
        encoded,         // a content or transfer encoding that was not asked for (gzip and the like)
        wrongLength,     // more or fewer bytes than the Content-Length said, or an unreadable one
        tooShort,        // ends before the version bytes
        textPage         // a text or HTML page, such as a network's sign-in page
    };

    /** Takes one header line as received, its line ending included or not. A status line begins a
        new answer, so an interim (1xx) answer is replaced by the final one.
    */
    void takeHeaderLine (const char* data, size_t size);

    /** Counts size more body bytes and keeps the first few for the check. */
    void takeBody (const void* data, size_t size);

    /** The status of the last status line, or 0 before one (or for one that cannot be read). */
    int getStatus() const noexcept                      { return status; }

    /** The Content-Length of the answer, or -1 when it gave none or one that cannot be read. */
    juce::int64 getAnnouncedLength() const noexcept     { return announcedLength; }

    /** The body bytes received so far. */
    juce::int64 getReceivedLength() const noexcept      { return receivedLength; }

    /** True once the answer has said how long its body is and that many bytes have arrived. */
    bool hasAllAnnouncedBytes() const noexcept;

    /** Decides what the answer, taken as ended, is (see Verdict). */
    Verdict judge() const;

    /** A short English text for the log, such as "not a firmware file: a text page". */
    static juce::String describe (Verdict verdict);

private:
    void takeField (const std::string& name, const std::string& value);
    bool isTextPage() const;

    int status = 0;
    juce::int64 announcedLength = -1;
    bool lengthUnreadable = false;
    std::string contentType, contentEncoding, transferEncoding, lastFieldName;
    juce::int64 receivedLength = 0;
    std::string bodyStart;
};
