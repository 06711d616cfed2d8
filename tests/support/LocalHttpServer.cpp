#include "LocalHttpServer.h"

#include <cerrno>
#include <sys/socket.h>

namespace
{
    // Longest single wait on a socket, and so about how long a request to stop can go unnoticed.
    constexpr int pollIntervalMs = 50;
    constexpr int requestTimeoutMs = 2000;
    constexpr int maxRequestHeadSize = 0x10000;

    juce::String getReasonPhrase (int status)
    {
        switch (status)
        {
            case 200: return "OK";
            case 404: return "Not Found";
            case 500: return "Internal Server Error";
            default:  return "Status";
        }
    }
}

// Port 0 lets the system pick a free port, which getBoundPort() then reports.
LocalHttpServer::LocalHttpServer()
    : LocalHttpServer (0)
{
}

LocalHttpServer::LocalHttpServer (int portToUse)
    : juce::Thread ("Local HTTP server")
{
    if (listener.createListener (portToUse, "127.0.0.1"))
    {
        port = listener.getBoundPort();
        startThread();
    }
}

LocalHttpServer::~LocalHttpServer()
{
    // -1 waits without a limit, so the thread has left the listener before it is closed.
    stopThread (-1);
    listener.close();
}

void LocalHttpServer::serve (const juce::String& path, int status, const juce::MemoryBlock& body,
                             const juce::String& contentType)
{
    setResponse (path, { true, status, contentType, body, (juce::int64) body.getSize(), Ending::close });
}

void LocalHttpServer::serveWithLength (const juce::String& path, juce::int64 announcedLength, const juce::MemoryBlock& body)
{
    // A length above the body's, say 100 for 40 bytes, makes the client see the connection end
    // early.
    setResponse (path, { true, 200, "application/octet-stream", body, announcedLength, Ending::close });
}

void LocalHttpServer::serveWithHeaders (const juce::String& path, const juce::MemoryBlock& body, const juce::StringArray& headerLines)
{
    Response response { true, 200, "application/octet-stream", body, (juce::int64) body.getSize(), Ending::close };
    response.extraHeaders = headerLines;
    setResponse (path, std::move (response));
}

void LocalHttpServer::serveDripping (const juce::String& path, const juce::MemoryBlock& body, size_t chunkBytes, int intervalMs)
{
    Response response { true, 200, "application/octet-stream", body, (juce::int64) body.getSize(), Ending::close };
    // At least 1, because 0 is what sendBody() takes as the sign to send the body in one go. Ten
    // bytes in chunks of 4 go out as 4, 4 and 2 with two pauses.
    response.chunkBytes = juce::jmax ((size_t) 1, chunkBytes);
    response.chunkIntervalMs = intervalMs;
    setResponse (path, std::move (response));
}

void LocalHttpServer::serveWithoutLength (const juce::String& path, const juce::MemoryBlock& body)
{
    // -1 leaves Content-Length out, so the closing of the connection marks the end of the body.
    setResponse (path, { true, 200, "application/octet-stream", body, -1, Ending::close });
}

void LocalHttpServer::serveNoAnswer (const juce::String& path)
{
    // Nothing is sent, so the 404 does not reach the client; the connection just closes once the
    // request is read.
    setResponse (path, { false, 404, {}, {}, 0, Ending::close });
}

void LocalHttpServer::serveStalled (const juce::String& path)
{
    setResponse (path, { false, 404, {}, {}, 0, Ending::hold });
}

void LocalHttpServer::serveStalledBody (const juce::String& path, juce::int64 announcedLength, const juce::MemoryBlock& bodyStart)
{
    setResponse (path, { true, 200, "application/octet-stream", bodyStart, announcedLength, Ending::hold });
}

juce::StringArray LocalHttpServer::getRequestLines() const
{
    const juce::ScopedLock sl (lock);
    return requestLines;
}

juce::String LocalHttpServer::getBaseUrl() const
{
    return "http://127.0.0.1:" + juce::String (port);
}

void LocalHttpServer::run()
{
    while (! threadShouldExit())
    {
        if (listener.waitUntilReady (true, pollIntervalMs) != 1)
            continue;

        if (std::unique_ptr<juce::StreamingSocket> connection { listener.waitForNextConnection() })
            handle (std::move (connection));
    }

    heldConnections.clear();
}

void LocalHttpServer::handle (std::unique_ptr<juce::StreamingSocket> connection)
{
    const auto head = readRequestHead (*connection);

    if (head.isEmpty())
        return;

    const auto requestLine = head.upToFirstOccurrenceOf ("\r\n", false, false);

    {
        const juce::ScopedLock sl (lock);
        // Noted before the answer goes out, so a client that has its answer finds its request in
        // getRequestLines().
        requestLines.add (requestLine);
    }

    // "GET /a?b=1 HTTP/1.1" gives "/a?b=1": a query is part of the key.
    const auto path = requestLine.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);
    // A copy, so the test may replace the stored response while this one is being sent.
    const auto response = findResponse (path);

    if (response.answers)
    {
        juce::String headers;
        headers << "HTTP/1.1 " << response.status << " " << getReasonPhrase (response.status) << "\r\n"
                << "Content-Type: " << response.contentType << "\r\n";

        if (response.announcedLength >= 0)
            headers << "Content-Length: " << response.announcedLength << "\r\n";

        for (const auto& line : response.extraHeaders)
            headers << line << "\r\n";

        headers << "Connection: close\r\n\r\n";

        if (! sendAll (*connection, headers.toRawUTF8(), headers.getNumBytesAsUTF8())
            || ! sendBody (*connection, response))
            return;
    }

    // Keeps the socket alive past this call, so the client is left waiting until run() clears the
    // list; otherwise the connection closes on return.
    if (response.ending == Ending::hold)
        heldConnections.add (connection.release());
}

bool LocalHttpServer::sendBody (juce::StreamingSocket& connection, const Response& response)
{
    if (response.chunkBytes == 0)
        return sendAll (connection, response.body.getData(), response.body.getSize());

    const auto* bytes = static_cast<const char*> (response.body.getData());

    for (size_t at = 0; at < response.body.getSize(); at += response.chunkBytes)
    {
        if (at > 0)
        {
            // In short waits, so that the server's end is not held up by a slow drip.
            const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) response.chunkIntervalMs;

            for (auto now = juce::Time::getMillisecondCounter(); now < until; now = juce::Time::getMillisecondCounter())
            {
                if (threadShouldExit())
                    return false;

                wait (juce::jmin (pollIntervalMs, (int) (until - now)));
            }
        }

        if (! sendAll (connection, bytes + at, juce::jmin (response.chunkBytes, response.body.getSize() - at)))
            return false;
    }

    return true;
}

bool LocalHttpServer::sendAll (juce::StreamingSocket& connection, const void* data, size_t size)
{
    auto* bytes = static_cast<const char*> (data);

    while (size > 0)
    {
        if (threadShouldExit())
            return false;

        // A client that stays connected but does not read is waited for until the server stops;
        // there is no other limit.
        if (connection.waitUntilReady (false, pollIntervalMs) != 1)
            continue;

        // MSG_NOSIGNAL: a client that has gone must not raise SIGPIPE in the test process.
        const auto sent = ::send (connection.getRawSocketHandle(), bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);

        // Ready for writing does not promise room for everything, so a send that would block is
        // tried again, and a partial one moves on by what was sent.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;

        if (sent <= 0)
            return false;

        bytes += sent;
        size -= (size_t) sent;
    }

    return true;
}

juce::String LocalHttpServer::readRequestHead (juce::StreamingSocket& connection)
{
    juce::MemoryOutputStream head;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) requestTimeoutMs;
    char buffer[1024];

    // The deadline covers the whole head, not a single read. The size is checked before a read, so
    // the head can exceed the limit by up to 1023 bytes.
    while (! threadShouldExit() && juce::Time::getMillisecondCounter() < deadline
           && head.getDataSize() < (size_t) maxRequestHeadSize)
    {
        if (connection.waitUntilReady (true, pollIntervalMs) != 1)
            continue;

        const auto count = connection.read (buffer, (int) sizeof (buffer), false);

        if (count <= 0)
            return {};

        head.write (buffer, (size_t) count);

        // The blank line may arrive split across two reads, so the text collected so far is
        // searched again.
        if (head.toString().contains ("\r\n\r\n"))
            return head.toString();
    }

    return {};
}

LocalHttpServer::Response LocalHttpServer::findResponse (const juce::String& path) const
{
    const juce::ScopedLock sl (lock);
    const auto found = responses.find (path);

    if (found != responses.end())
        return found->second;

    Response notFound;
    notFound.contentType = "text/plain";
    return notFound;
}

void LocalHttpServer::setResponse (const juce::String& path, Response response)
{
    const juce::ScopedLock sl (lock);
    // Replaces an earlier response for the same path; later requests get the new one.
    responses[path] = std::move (response);
}
