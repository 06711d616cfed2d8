#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** A tiny HTTP/1.1 server on 127.0.0.1 for tests, on a port the system picks.

    It listens from construction to destruction and handles one connection at a time on its own
    thread. Every request line it receives is recorded. A path without a canned answer gets a 404
    with an empty body. Connections held open by serveStalled and serveStalledBody are closed when
    the server is destroyed; destruction ends promptly.
*/
class LocalHttpServer : private juce::Thread
{
public:
    LocalHttpServer();

    /** A server on that port of 127.0.0.1 (one a server of this class had before, say); getPort()
        is 0 when the port cannot be taken.
    */
    explicit LocalHttpServer (int portToUse);

    ~LocalHttpServer() override;

    /** Answers path (the request target as sent, percent escapes included) with status and body. */
    void serve (const juce::String& path, int status, const juce::MemoryBlock& body,
                const juce::String& contentType = "application/octet-stream");

    /** Answers path with status 200 and a Content-Length of announcedLength, sends body (which may be
        shorter or longer than announced) and closes the connection.
    */
    void serveWithLength (const juce::String& path, juce::int64 announcedLength, const juce::MemoryBlock& body);

    /** Answers path with status 200, body and its Content-Length, and the given further header lines
        (such as "Content-Encoding: gzip").
    */
    void serveWithHeaders (const juce::String& path, const juce::MemoryBlock& body, const juce::StringArray& headerLines);

    /** Answers path with status 200 and body's Content-Length, then sends the body chunkBytes at a
        time, one chunk every intervalMs, and closes the connection after the last (or when the client
        has gone).
    */
    void serveDripping (const juce::String& path, const juce::MemoryBlock& body, size_t chunkBytes, int intervalMs);

    /** Answers path with status 200 and no Content-Length: the body ends when the connection closes. */
    void serveWithoutLength (const juce::String& path, const juce::MemoryBlock& body);

    /** Reads the request for path and closes the connection without answering. */
    void serveNoAnswer (const juce::String& path);

    /** Reads the request for path and then holds the connection open without answering. */
    void serveStalled (const juce::String& path);

    /** Like serveWithLength, but holds the connection open after bodyStart instead of closing it. */
    void serveStalledBody (const juce::String& path, juce::int64 announcedLength, const juce::MemoryBlock& bodyStart);

    /** The request lines received so far, such as "GET /a%20b HTTP/1.1", in order of arrival. */
    juce::StringArray getRequestLines() const;

    /** The port the server listens on (0 when it could not listen). */
    int getPort() const noexcept { return port; }

    /** "http://127.0.0.1:" followed by the port. */
    juce::String getBaseUrl() const;

private:
    enum class Ending { close, hold };

    struct Response
    {
        bool answers = true;
        int status = 404;
        juce::String contentType;
        juce::MemoryBlock body;
        juce::int64 announcedLength = 0;    // negative: no Content-Length header
        Ending ending = Ending::close;
        juce::StringArray extraHeaders;
        size_t chunkBytes = 0;              // 0: the body goes at once
        int chunkIntervalMs = 0;
    };

    void run() override;
    void handle (std::unique_ptr<juce::StreamingSocket> connection);
    juce::String readRequestHead (juce::StreamingSocket& connection);
    bool sendAll (juce::StreamingSocket& connection, const void* data, size_t size);
    bool sendBody (juce::StreamingSocket& connection, const Response& response);
    Response findResponse (const juce::String& path) const;
    void setResponse (const juce::String& path, Response response);

    juce::StreamingSocket listener;
    int port = 0;

    mutable juce::CriticalSection lock;
    std::map<juce::String, Response> responses;
    juce::StringArray requestLines;

    juce::OwnedArray<juce::StreamingSocket> heldConnections;

    JUCE_DECLARE_NON_COPYABLE (LocalHttpServer)
};
