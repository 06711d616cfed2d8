/*
 * Feeds header lines and body bytes to FirmwareAnswer directly, with no network, and checks what
 * it makes of them. The first test runs a table of answers through makeAnswer and compares the
 * verdict of judge for each; the second mixes unusable header lines with plain ones, then delivers
 * a long body in many pieces. Header lines go in before the body, as they would arrive from a
 * server.
 */
#include <gtest/gtest.h>

#include "support/FirmwareImage.h"
#include "FirmwareAnswer.h"

#include <string>
#include <vector>

using Verdict = FirmwareAnswer::Verdict;

namespace
{
    // Each element is passed as one header line with its own size, so NULs inside a line are
    // delivered too. The body arrives in a single takeBody call, even when it is empty.
    FirmwareAnswer makeAnswer (const std::vector<std::string>& headerLines, const juce::MemoryBlock& body)
    {
        FirmwareAnswer answer;

        for (const auto& line : headerLines)
            answer.takeHeaderLine (line.data(), line.size());

        answer.takeBody (body.getData(), body.getSize());
        return answer;
    }

    // A page padded past the version bytes, so that only its being a page can refuse it.
    juce::MemoryBlock padded (const char* start)
    {
        // Padding counts characters while the block counts bytes: the start with a byte-order mark
        // gives 200 characters but 202 bytes, as the mark is one character of three bytes. The
        // terminating NUL is not included.
        const auto page = juce::String::fromUTF8 (start).paddedRight (' ', 200);
        return juce::MemoryBlock (page.toRawUTF8(), page.getNumBytesAsUTF8());
    }
}

TEST (FirmwareAnswer, OnlyAWholePlain200BodyWithTheVersionBytesIsFirmware)
{
    // Many cases share this image of 128 bytes, so a Content-Length of 128 fits, 129 announces one
    // byte too many and 100 leaves 28 unannounced.
    const auto firmware = makeFirmwareImage (128, { 1, 0, 7 });
    const std::string ok = "HTTP/1.1 200 OK\r\n";

    struct Case
    {
        const char* name;
        std::vector<std::string> headers;
        juce::MemoryBlock body;
        Verdict verdict;
    };

    // Rows are grouped by expected verdict. A body of 91 bytes is whole and one of 90 tooShort; a
    // repeated Content-Length of 128 is accepted, while the list "128, 128" in one field is
    // wrongLength. 99999999999999999999 exceeds the int64 maximum of about 9.2e18, so it must be
    // refused rather than wrap to some other length. The rows with a text type carry the firmware
    // image, so only the header can refuse them; the padded pages declare no text type, so only
    // their first bytes can.
    const Case cases[] = {
        { "200 without fields", { ok, "\r\n" }, firmware, Verdict::whole },
        { "its Content-Length", { ok, "Content-Length: 128\r\n" }, firmware, Verdict::whole },
        { "names in any case, blanks around values", { ok, "content-LENGTH:   128  \r\n", "CONTENT-TYPE: Application/Octet-Stream\r\n" },
          firmware, Verdict::whole },
        { "the same length twice", { ok, "Content-Length: 128\r\n", "Content-Length: 128\r\n" }, firmware, Verdict::whole },
        { "identity and chunked change nothing", { ok, "Content-Encoding: identity\r\n", "Transfer-Encoding: chunked\r\n" },
          firmware, Verdict::whole },
        { "an interim answer before the final one", { "HTTP/1.1 100 Continue\r\n", "\r\n", ok, "Content-Length: 128\r\n" },
          firmware, Verdict::whole },
        { "HTTP/1.0 and a status without its phrase", { "HTTP/1.0 200\r\n" }, firmware, Verdict::whole },
        { "line endings missing", { "HTTP/1.1 200 OK", "Content-Length: 128" }, firmware, Verdict::whole },
        { "91 bytes: exactly up to the version", { ok }, makeFirmwareImage (91, { 1, 0, 7 }), Verdict::whole },

        { "no status line", { "Content-Length: 128\r\n" }, firmware, Verdict::notOk },
        { "204", { "HTTP/1.1 204 No Content\r\n" }, firmware, Verdict::notOk },
        { "206", { "HTTP/1.1 206 Partial Content\r\n" }, firmware, Verdict::notOk },
        { "302", { "HTTP/1.1 302 Found\r\n", "Location: http://portal.example/\r\n" }, firmware, Verdict::notOk },
        { "a final error after an interim answer", { "HTTP/1.1 100 Continue\r\n", "HTTP/1.1 500 Oops\r\n" }, firmware, Verdict::notOk },
        { "a four-digit status", { "HTTP/1.1 2000 OK\r\n" }, firmware, Verdict::notOk },
        { "a status that is no number", { "HTTP/1.1 2x0 OK\r\n" }, firmware, Verdict::notOk },

        { "gzip", { ok, "Content-Encoding: gzip\r\n" }, firmware, Verdict::encoded },
        { "GZIP after identity", { ok, "Content-Encoding: identity, GZIP\r\n" }, firmware, Verdict::encoded },
        { "two encoding fields", { ok, "Content-Encoding: identity\r\n", "Content-Encoding: br\r\n" }, firmware, Verdict::encoded },
        { "a transfer encoding", { ok, "Transfer-Encoding: gzip, chunked\r\n" }, firmware, Verdict::encoded },
        { "an encoding folded onto a line of its own", { ok, "Content-Encoding:\r\n", "\tgzip\r\n" }, firmware, Verdict::encoded },

        { "fewer bytes than announced", { ok, "Content-Length: 129\r\n" }, firmware, Verdict::wrongLength },
        { "more bytes than announced", { ok, "Content-Length: 100\r\n" }, firmware, Verdict::wrongLength },
        { "two lengths that differ", { ok, "Content-Length: 128\r\n", "Content-Length: 100\r\n" }, firmware, Verdict::wrongLength },
        { "a list of lengths", { ok, "Content-Length: 128, 128\r\n" }, firmware, Verdict::wrongLength },
        { "a signed length", { ok, "Content-Length: +128\r\n" }, firmware, Verdict::wrongLength },
        { "a length beyond any int64", { ok, "Content-Length: 99999999999999999999\r\n" }, firmware, Verdict::wrongLength },
        { "an empty length", { ok, "Content-Length:\r\n" }, firmware, Verdict::wrongLength },

        { "empty body", { ok }, {}, Verdict::tooShort },
        { "10 bytes", { ok, "Content-Length: 10\r\n" }, makeFirmwareImage (10, {}), Verdict::tooShort },
        { "90 bytes", { ok }, makeFirmwareImage (90, { 1, 0 }), Verdict::tooShort },

        { "text/html", { ok, "Content-Type: text/html\r\n" }, firmware, Verdict::textPage },
        { "TEXT/PLAIN with parameters", { ok, "Content-Type:  TEXT/PLAIN ; charset=utf-8\r\n" }, firmware, Verdict::textPage },
        { "xhtml", { ok, "Content-Type: application/xhtml+xml\r\n" }, firmware, Verdict::textPage },
        { "json", { ok, "Content-Type: application/json\r\n" }, firmware, Verdict::textPage },
        { "a page sent as bytes", { ok, "Content-Type: application/octet-stream\r\n" }, padded ("<!DOCTYPE html><html>"), Verdict::textPage },
        { "a page after a byte-order mark and blanks", { ok }, padded ("\xef\xbb\xbf \r\n\t<HTML lang=\"en\">"), Verdict::textPage },
        { "a page that begins with a comment", { ok }, padded ("<!-- portal --><html>"), Verdict::textPage },
        { "an XML document", { ok }, padded ("<?xml version=\"1.0\"?>"), Verdict::textPage },
        { "text that is no page", { ok }, padded ("firmware notes: <html> comes later"), Verdict::whole },
    };

    for (const auto& c : cases)
    {
        // All rows share the same two checks, so a failure needs the row's name to be traced to
        // its case.
        SCOPED_TRACE (c.name);
        const auto answer = makeAnswer (c.headers, c.body);
        EXPECT_EQ (answer.judge(), c.verdict) << FirmwareAnswer::describe (answer.judge());
        // Bytes are counted as received, whatever the verdict: the row that announces 129 still
        // counts 128.
        EXPECT_EQ (answer.getReceivedLength(), (juce::int64) c.body.getSize());
    }
}

TEST (FirmwareAnswer, HeaderBytesOfAnyKindAreReadWithoutHarm)
{
    const std::string ok = "HTTP/1.1 200 OK\r\n";

    // Bytes that are not UTF-8, NULs, a line of 64 KiB, fields without a name or a colon and a line
    // folded onto one that is no field: none of them may disturb what the plain fields said.
    const std::vector<std::string> hostile = {
        ok,
        std::string ("X-\xff\xfe\xc3(: \x80\x80\r\n"),
        std::string ("Content-Type\0: text/html\r\n", 27),
        std::string (65536, 'x') + ": y\r\n",
        ": no name\r\n",
        "no colon at all\r\n",
        " Content-Encoding: gzip\r\n",
        "Content-Length: 128\r\n",
        "\r\n",
    };

    // Two of these lines would change the verdict if misread: the one with a NUL in its name would
    // give textPage as a Content-Type, and the gzip line would give encoded as a Content-Encoding.
    // The latter begins with a blank, so it continues the line without a colon instead.
    const auto answer = makeAnswer (hostile, makeFirmwareImage (128, { 1, 0, 7 }));
    EXPECT_EQ (answer.getStatus(), 200);
    EXPECT_EQ (answer.getAnnouncedLength(), 128);
    EXPECT_TRUE (answer.hasAllAnnouncedBytes());
    EXPECT_EQ (answer.judge(), Verdict::whole);

    // The first bytes are kept for the check, not all of them, however much arrives.
    FirmwareAnswer large;
    large.takeHeaderLine (ok.data(), ok.size());
    const auto block = makeFirmwareImage (1024 * 1024, {});

    for (int i = 0; i < 64; ++i)
        large.takeBody (block.getData(), block.getSize());

    // 64 blocks of 1 MiB make 67108864 bytes, so the count has to add up across calls.
    EXPECT_EQ (large.getReceivedLength(), 64 * (juce::int64) block.getSize());
    // With no Content-Length the announced length is -1, and hasAllAnnouncedBytes is false
    // although the status is 200 and 64 MiB have arrived.
    EXPECT_FALSE (large.hasAllAnnouncedBytes());
    EXPECT_EQ (large.getAnnouncedLength(), -1);
}
