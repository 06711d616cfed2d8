#include <gtest/gtest.h>

#include "support/CapturedStream.h"
#include "support/LocalHttpServer.h"
#include "support/FirmwareImage.h"
#include "support/MessagePump.h"
#include "support/TemporaryFolder.h"
#include "FirmwareDownload.h"

#include <iostream>
#include <sys/inotify.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace
{
    const juce::String expectedFileName ("YLDA%20Quelmark_Firmware_K7RW44%28VRX50%29%20MCU%20V1.0.7_2023-08-31_Rev0.bin");
    const juce::String firmwarePath ("/upgrade/VX50/" + expectedFileName);

    constexpr int stopTimeoutMs = 5000;
    constexpr int resultTimeoutMs = 5000;

    juce::MemoryBlock makeText (const char* text)
    {
        return juce::MemoryBlock (text, std::strlen (text));
    }

    void expectVersion (const FirmwareVersionTexts& version, const char* major, const char* minor, const char* patch)
    {
        EXPECT_EQ (version.major, major);
        EXPECT_EQ (version.minor, minor);
        EXPECT_EQ (version.patch, patch);
    }

    // The threads of this process now.
    int countThreads()
    {
        return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
    }

    // Every entry of the folder, hidden ones included.
    juce::StringArray listFolder (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());

        return names;
    }

    // Counts the entries created in a folder while it lives (through inotify, so that a file that
    // exists only for an instant is seen as well).
    class CreationWatch
    {
    public:
        explicit CreationWatch (const juce::File& folder)
            : descriptor (inotify_init1 (IN_NONBLOCK | IN_CLOEXEC))
        {
            if (descriptor >= 0)
                watching = inotify_add_watch (descriptor, folder.getFullPathName().toRawUTF8(), IN_CREATE | IN_MOVED_TO) >= 0;
        }

        ~CreationWatch()
        {
            if (descriptor >= 0)
                ::close (descriptor);
        }

        bool isWatching() const noexcept { return watching; }

        /** The names created since the watch began. */
        juce::StringArray created()
        {
            alignas (inotify_event) char buffer[4096];

            for (auto count = ::read (descriptor, buffer, sizeof (buffer)); count > 0; count = ::read (descriptor, buffer, sizeof (buffer)))
            {
                for (ssize_t at = 0; at < count;)
                {
                    const auto* event = reinterpret_cast<const inotify_event*> (buffer + at);

                    if (event->len > 0)
                        names.add (event->name);

                    at += (ssize_t) (sizeof (inotify_event) + event->len);
                }
            }

            return names;
        }

    private:
        const int descriptor;
        bool watching = false;
        juce::StringArray names;

        JUCE_DECLARE_NON_COPYABLE (CreationWatch)
    };

    struct FirmwareDownloadFixture : public ::testing::Test
    {
        CapturedStream standardOutput { std::cout };
        CapturedStream debugOutput { std::cerr };
        TemporaryFolder temporary;
        const juce::File target { getLocalFirmwareFile (temporary.getFolder()) };
        LocalHttpServer server;
        const std::shared_ptr<std::vector<FirmwareDownloadResult>> results = std::make_shared<std::vector<FirmwareDownloadResult>>();
        juce::ThreadPool pool { 1 };

        void startDownload (const juce::URL& url, juce::int64 maxBodyBytes = maxFirmwareDownloadBytes)
        {
            pool.addJob (new FirmwareDownloadJob (url, target, [results = results] (FirmwareDownloadResult result)
                                                  {
                                                      results->push_back (result);
                                                  },
                                                  maxBodyBytes),
                         true);
        }

        bool waitForResult()
        {
            return pumpUntil ([this] { return ! results->empty(); }, resultTimeoutMs);
        }

        bool stopDownload()
        {
            const auto ended = pool.removeAllJobs (true, stopTimeoutMs);
            pump (100);
            return ended;
        }
    };
}

TEST_F (FirmwareDownloadFixture, DownloadedFileGivesTheVersionBytesAsDecimalTexts)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock body;
        const char* major;
        const char* minor;
        const char* patch;
    };

    // The short file comes after a longer one, so a target that is not replaced as a whole shows.
    const Case cases[] = {
        { "bytes 1, 0, 7", makeFirmwareImage (4096, { 1, 0, 7 }), "1", "0", "7" },
        { "89 bytes: 89 and 90 missing", makeFirmwareImage (89, { 5 }), "5", "0", "0" },
        { "unsigned bytes", makeFirmwareImage (91, { 255, 128, 10 }), "255", "128", "10" },
        { "empty body", juce::MemoryBlock(), "0", "0", "0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        results->clear();
        server.serve (firmwarePath, 200, c.body);

        startDownload (getFirmwareUrl (server.getBaseUrl()));
        ASSERT_TRUE (waitForResult());

        ASSERT_EQ (results->size(), 1u);
        EXPECT_TRUE (results->front().succeeded);
        expectVersion (results->front().version, c.major, c.minor, c.patch);

        // Compared byte for byte only when there are bytes: an empty block has no data to compare.
        juce::MemoryBlock written;
        ASSERT_TRUE (target.loadFileAsData (written));
        ASSERT_EQ (written.getSize(), c.body.getSize());

        if (! c.body.isEmpty())
        {
            EXPECT_EQ (written, c.body);
        }

        const auto expectedLog = "downloaded ok\nx=" + std::string (c.major) + "\ny=" + c.minor + "\nz=" + c.patch + "\n";
        EXPECT_TRUE (debugOutput.contains (expectedLog));
    }

    EXPECT_EQ (debugOutput.countLines ("download failed"), 0);
}

TEST_F (FirmwareDownloadFixture, RequestAndLocalFileKeepTheEscapedName)
{
    server.serve (firmwarePath, 200, makeFirmwareImage (128, { 1, 0, 7 }));

    for (const auto& base : { server.getBaseUrl(), server.getBaseUrl() + "/" })
    {
        SCOPED_TRACE (base);
        EXPECT_EQ (getFirmwareUrl (base).toString (true), server.getBaseUrl() + firmwarePath);
    }

    startDownload (getFirmwareUrl (server.getBaseUrl() + "/"));
    ASSERT_TRUE (waitForResult());
    ASSERT_TRUE (results->front().succeeded);

    EXPECT_EQ (server.getRequestLines(), juce::StringArray ("GET " + firmwarePath + " HTTP/1.1"));

    EXPECT_EQ (target.getParentDirectory(), temporary.getFolder());
    EXPECT_EQ (target.getFileName(), expectedFileName);
    EXPECT_EQ (listFolder (temporary.getFolder()), juce::StringArray (expectedFileName));

    EXPECT_EQ (getLocalFirmwareFile (juce::File()), juce::File());
}

TEST_F (FirmwareDownloadFixture, AServerNamedByHostNameIsLookedUpAndReached)
{
    server.serve (firmwarePath, 200, makeFirmwareImage (128, { 1, 0, 7 }));

    startDownload (getFirmwareUrl ("http://localhost:" + juce::String (server.getPort())));
    ASSERT_TRUE (waitForResult());

    EXPECT_TRUE (results->front().succeeded);
    expectVersion (results->front().version, "1", "0", "7");
    EXPECT_EQ (server.getRequestLines(), juce::StringArray ("GET " + firmwarePath + " HTTP/1.1"));
}

TEST_F (FirmwareDownloadFixture, FailedDownloadIsNeverTakenForFirmware)
{
    struct Case
    {
        const char* name;
        std::function<void (LocalHttpServer&)> prepare;
    };

    const Case cases[] = {
        { "404 with an error page", [] (LocalHttpServer& s)
          {
              s.serve (firmwarePath, 404, makeText ("<html><body><h1>404 Not Found</h1></body></html>"), "text/html");
          } },
        { "500 with a body that looks like firmware", [] (LocalHttpServer& s)
          {
              s.serve (firmwarePath, 500, makeFirmwareImage (256, { 9, 9, 9 }));
          } },
        { "body shorter than its Content-Length", [] (LocalHttpServer& s)
          {
              s.serveTruncated (firmwarePath, 100000, makeFirmwareImage (1000, { 9, 9, 9 }));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        results->clear();
        ASSERT_TRUE (target.replaceWithText ("firmware of an earlier start"));
        c.prepare (server);

        startDownload (getFirmwareUrl (server.getBaseUrl()));
        ASSERT_TRUE (waitForResult());

        ASSERT_EQ (results->size(), 1u);
        EXPECT_FALSE (results->front().succeeded);
        expectVersion (results->front().version, "0", "0", "0");
        EXPECT_TRUE (listFolder (temporary.getFolder()).isEmpty());
    }

    EXPECT_EQ (debugOutput.countLines ("download failed"), 3);
    EXPECT_FALSE (debugOutput.contains ("downloaded ok"));
    EXPECT_FALSE (debugOutput.contains ("x="));
    EXPECT_EQ (server.getRequestLines().size(), 3);
}

TEST_F (FirmwareDownloadFixture, ABodyAboveTheCapIsAFailedDownloadWithoutAPartialFile)
{
    constexpr juce::int64 smallCap = 1024 * 1024;

    struct Case
    {
        const char* name;
        juce::int64 cap;
        std::function<void (LocalHttpServer&)> prepare;
        bool succeeds;
    };

    // The announced body is held open after its start: only a refusal of the length ends it at once.
    const Case cases[] = {
        { "Content-Length above the cap", maxFirmwareDownloadBytes, [] (LocalHttpServer& s)
          {
              s.serveStalledBody (firmwarePath, maxFirmwareDownloadBytes + 1, makeFirmwareImage (4096, { 1, 0, 7 }));
          }, false },
        { "no Content-Length, streamed past the cap", smallCap, [] (LocalHttpServer& s)
          {
              s.serveWithoutLength (firmwarePath, makeFirmwareImage ((size_t) (2 * smallCap), { 1, 0, 7 }));
          }, false },
        { "no Content-Length, one byte past the cap", smallCap, [] (LocalHttpServer& s)
          {
              s.serveWithoutLength (firmwarePath, makeFirmwareImage ((size_t) smallCap + 1, { 1, 0, 7 }));
          }, false },
        { "no Content-Length, exactly the cap", smallCap, [] (LocalHttpServer& s)
          {
              s.serveWithoutLength (firmwarePath, makeFirmwareImage ((size_t) smallCap, { 1, 0, 7 }));
          }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        results->clear();
        target.deleteFile();
        c.prepare (server);

        startDownload (getFirmwareUrl (server.getBaseUrl()), c.cap);
        ASSERT_TRUE (waitForResult());

        ASSERT_EQ (results->size(), 1u);
        EXPECT_EQ (results->front().succeeded, c.succeeds);
        expectVersion (results->front().version, c.succeeds ? "1" : "0", "0", c.succeeds ? "7" : "0");
        EXPECT_EQ (listFolder (temporary.getFolder()), c.succeeds ? juce::StringArray (expectedFileName) : juce::StringArray());
    }

    EXPECT_EQ (debugOutput.countLines ("download failed"), 3);
    EXPECT_EQ (maxFirmwareDownloadBytes, 64 * 1024 * 1024);
}

TEST_F (FirmwareDownloadFixture, AttemptsThatReachNoServerCreateNoFile)
{
    const auto port = [] { return LocalHttpServer().getPort(); }();
    ASSERT_NE (port, 0);

    CreationWatch watch (temporary.getFolder());
    ASSERT_TRUE (watch.isWatching());

    // About three attempts, one every second.
    startDownload (getFirmwareUrl ("http://127.0.0.1:" + juce::String (port)));
    pump (2500);
    EXPECT_TRUE (stopDownload());

    EXPECT_EQ (watch.created(), juce::StringArray());
}

TEST_F (FirmwareDownloadFixture, AddressThatIsNotPermittedFailsWithoutARequest)
{
    startDownload (juce::URL ("ftp://127.0.0.1:" + juce::String (server.getPort()) + firmwarePath));
    ASSERT_TRUE (waitForResult());

    EXPECT_FALSE (results->front().succeeded);
    expectVersion (results->front().version, "0", "0", "0");
    EXPECT_EQ (debugOutput.countLines ("download failed"), 1);
    EXPECT_TRUE (server.getRequestLines().isEmpty());
}

TEST_F (FirmwareDownloadFixture, AServerThatNeverAnswersIsRetriedWithPausesAndOneLineUntilStopped)
{
    server.serveNoAnswer (firmwarePath);

    const auto started = juce::Time::getMillisecondCounter();
    startDownload (getFirmwareUrl (server.getBaseUrl()));

    const auto attempts = [this] { return server.getRequestLines().size(); };
    ASSERT_TRUE (pumpUntil ([&] { return attempts() >= 3; }, 3 * resultTimeoutMs));

    // A new attempt at most about every second: slowness can only lower the count.
    const auto elapsedMs = (int) (juce::Time::getMillisecondCounter() - started);
    EXPECT_LE (attempts(), 1 + elapsedMs / 500);

    EXPECT_TRUE (stopDownload());
    EXPECT_TRUE (results->empty());
    EXPECT_EQ (debugOutput.countLines ("downloadtask could not be created"), 1);
    EXPECT_EQ (debugOutput.countLines ("download failed"), 0);
    EXPECT_FALSE (standardOutput.contains ("downloading..."));
    EXPECT_TRUE (listFolder (temporary.getFolder()).isEmpty());
}

TEST_F (FirmwareDownloadFixture, OfflineRetriesKeepOneThreadAndTheLogSaysOnlyWhenTheStateChanges)
{
    const auto port = [] { return LocalHttpServer().getPort(); }();
    ASSERT_NE (port, 0);

    const auto offline = [this] { return debugOutput.countLines ("downloadtask could not be created"); };
    const auto online = [this] { return debugOutput.countLines ("update server reachable again"); };

    startDownload (getFirmwareUrl ("http://127.0.0.1:" + juce::String (port)));
    ASSERT_TRUE (pumpUntil ([&] { return offline() == 1; }, resultTimeoutMs));

    // Sampled often over three more attempts: a thread started per attempt and ended after it shows
    // as a count above the first one.
    const auto threadsAtFirstAttempt = countThreads();
    auto mostThreads = threadsAtFirstAttempt;
    const auto until = juce::Time::getMillisecondCounter() + 3500;

    while (juce::Time::getMillisecondCounter() < until)
    {
        pump (2);
        mostThreads = juce::jmax (mostThreads, countThreads());
    }

    EXPECT_EQ (mostThreads, threadsAtFirstAttempt);
    EXPECT_EQ (countThreads(), threadsAtFirstAttempt);
    EXPECT_EQ (offline(), 1);
    EXPECT_EQ (online(), 0);
    EXPECT_FALSE (standardOutput.contains ("downloading..."));

    // The server comes up on the address the job keeps trying.
    LocalHttpServer upAgain (port);
    ASSERT_EQ (upAgain.getPort(), port);
    upAgain.serve (firmwarePath, 200, makeFirmwareImage (128, { 1, 0, 7 }));

    ASSERT_TRUE (pumpUntil ([this] { return ! results->empty(); }, resultTimeoutMs));
    ASSERT_TRUE (results->front().succeeded);
    expectVersion (results->front().version, "1", "0", "7");
    EXPECT_EQ (upAgain.getRequestLines().size(), 1);
    EXPECT_EQ (offline(), 1);
    EXPECT_EQ (online(), 1);
    EXPECT_TRUE (debugOutput.contains ("update server reachable again\ndownloaded ok\n"));
}

TEST_F (FirmwareDownloadFixture, StopWhileSleepingBetweenAttemptsIsPrompt)
{
    const auto port = [] { return LocalHttpServer().getPort(); }();
    ASSERT_NE (port, 0);

    startDownload (getFirmwareUrl ("http://127.0.0.1:" + juce::String (port)));

    // The line is written just before the job lies down for its second-long pause.
    ASSERT_TRUE (pumpUntil ([this] { return debugOutput.countLines ("downloadtask could not be created") == 1; }, resultTimeoutMs));
    pump (100);

    const auto before = juce::Time::getMillisecondCounter();
    const auto ended = pool.removeAllJobs (true, stopTimeoutMs);
    const auto stopMs = juce::Time::getMillisecondCounter() - before;
    pump (100);
    EXPECT_TRUE (ended);

    // Waiting out the pause would take the rest of the second.
    EXPECT_LT (stopMs, 500u);
    EXPECT_TRUE (results->empty());
}

TEST_F (FirmwareDownloadFixture, StopWhileTheServerHangsEndsWithoutResultOrFile)
{
    struct Case
    {
        const char* name;
        bool bodyStarted;
    };

    const Case cases[] = {
        { "request never answered", false },
        { "body stalls after its first part", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LocalHttpServer hangingServer;

        if (c.bodyStarted)
            hangingServer.serveStalledBody (firmwarePath, 1000000, makeFirmwareImage (4000, { 1, 0, 7 }));
        else
            hangingServer.serveStalled (firmwarePath);

        startDownload (getFirmwareUrl (hangingServer.getBaseUrl()));
        ASSERT_TRUE (pumpUntil ([&] { return hangingServer.getRequestLines().size() == 1; }, resultTimeoutMs));

        if (c.bodyStarted)
        {
            ASSERT_TRUE (pumpUntil ([this] { return standardOutput.countLines ("downloading...") > 0; }, resultTimeoutMs));
        }

        EXPECT_TRUE (stopDownload());
        EXPECT_TRUE (results->empty());
        EXPECT_TRUE (listFolder (temporary.getFolder()).isEmpty());
    }

    EXPECT_EQ (debugOutput.countLines ("download failed"), 0);
}

TEST (FirmwareVersion, ReadsBytes88To90AndCountsMissingOnesAsZero)
{
    TemporaryFolder temporary;
    const auto folder = temporary.getFolder();

    struct Case
    {
        const char* name;
        std::function<juce::File()> makeFile;
        const char* major;
        const char* minor;
        const char* patch;
    };

    const auto writeFile = [folder] (const char* name, const juce::MemoryBlock& data)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithData (data.getData(), data.getSize());
        return file;
    };

    const Case cases[] = {
        { "91 bytes", [&] { return writeFile ("a.bin", makeFirmwareImage (91, { 7, 0, 255 })); }, "7", "0", "255" },
        { "89 bytes", [&] { return writeFile ("b.bin", makeFirmwareImage (89, { 2 })); }, "2", "0", "0" },
        { "88 bytes", [&] { return writeFile ("c.bin", makeFirmwareImage (88, {})); }, "0", "0", "0" },
        { "missing file", [&] { return folder.getChildFile ("missing.bin"); }, "0", "0", "0" },
        { "folder", [&] { return folder; }, "0", "0", "0" },
        { "no path", [] { return juce::File(); }, "0", "0", "0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectVersion (readFirmwareVersion (c.makeFile()), c.major, c.minor, c.patch);
    }
}

TEST (FirmwareServer, RemoteHostsOnlyOverHttps)
{
    struct Case
    {
        const char* address;
        bool permitted, loopback;
    };

    const Case cases[] = {
        { "https://updates.example.com", true, false },
        { "https://updates.example.com:8443/upgrade/VX50/x.bin", true, false },
        { "http://updates.example.com", false, false },
        { "http://updates.example.com/upgrade/VX50/x.bin", false, false },
        { "http://127.0.0.1:8123", true, true },
        { "https://127.0.0.1:8123", true, true },
        { "http://localhost/upgrade/VX50/x.bin", true, true },
        { "http://[::1]:8123/x.bin", true, true },
        { "HTTP://127.0.0.1:8123", true, true },
        { "http://127.0.0.1@updates.example.com/x.bin", false, false },
        { "http://127.0.0.1.updates.example.com/x.bin", false, false },
        { "http://updates.example.com\\@127.0.0.1/x.bin", false, false },
        { "http://[::1]x/x.bin", false, false },
        { "ftp://127.0.0.1/x.bin", false, false },
        { "ftp://updates.example.com/x.bin", false, false },
        { "file:///tmp/x.bin", false, false },
        { "127.0.0.1:8123/x.bin", false, false },
        { "https://", false, false },
        { "", false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        EXPECT_EQ (isPermittedServer (juce::URL (c.address)), c.permitted);
        EXPECT_EQ (isLoopbackServer (juce::URL (c.address)), c.loopback);
    }

    EXPECT_FALSE (isPermittedServer (juce::URL()));
}
