/*
 * Runs the firmware download job against a local HTTP server with prepared answers and checks what
 * it leaves behind: the reported result, the file on disk, the log lines and the requests the
 * server received. A test prepares the server first, then queues a job on the fixture's one-thread
 * pool and pumps messages until the job's callback has put a result into a shared vector. Jobs
 * that keep retrying are stopped through the pool instead, and the vector must then still be
 * empty. The last three tests need no server: they check the version reader, the rule for
 * permitted addresses and the stall timing directly.
 */
#include <gtest/gtest.h>

#include "support/CapturedStream.h"
#include "support/LocalHttpServer.h"
#include "support/FirmwareImage.h"
#include "support/MessagePump.h"
#include "support/TemporaryFolder.h"
#include "FirmwareAnswer.h"
#include "FirmwareDownload.h"
#include "TransferStallWatch.h"

#include <iostream>
#include <limits>
#include <sys/inotify.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace
{
    // The percent escapes are part of the name itself. The same text is compared with the request
    // line and with the file name on disk, so decoding it, or escaping it again (%20 to %2520),
    // would break both.
    const juce::String expectedFileName ("YLDA%20Quelmark_Firmware_K7RW44%28VRX50%29%20MCU%20V1.0.7_2023-08-31_Rev0.bin");
    // Built from expectedFileName, so it has to stay below it: constants of one file are
    // initialised in the order they stand.
    const juce::String firmwarePath ("/upgrade/VX50/" + expectedFileName);

    constexpr int stopTimeoutMs = 5000;
    constexpr int resultTimeoutMs = 5000;

    // The length comes from strlen, so the terminating zero is not part of the body.
    juce::MemoryBlock makeText (const char* text)
    {
        return juce::MemoryBlock (text, std::strlen (text));
    }

    // A network's sign-in page, served in place of the file; read as firmware, its bytes 88 to 90
    // ("n. ") would be version 110.46.32.
    juce::MemoryBlock makeSignInPage()
    {
        // The opening tags are 71 characters long and are padded with 11 spaces, so "Sign in. "
        // starts at offset 82 and its "n. " falls on 88 to 90. An opening longer than 82
        // characters would not be padded and would shift those bytes.
        const auto page = juce::String ("<!DOCTYPE html><html><head><title>Guest network</title></head><body><p>").paddedRight (' ', 82)
                        + "Sign in. Accept the terms to reach the internet.</p></body></html>";
        return juce::MemoryBlock (page.toRawUTF8(), page.getNumBytesAsUTF8());
    }

    // Gives the data in the gzip format, header and trailer included, rather than in the zlib
    // format.
    juce::MemoryBlock gzip (const juce::MemoryBlock& data)
    {
        juce::MemoryOutputStream compressed;

        {
            // The inner scope matters: the compressor writes its last data and the trailer when it
            // is destroyed, so the block may be read only after that.
            juce::GZIPCompressorOutputStream zipper (compressed, 9, juce::GZIPCompressorOutputStream::windowBitsGZIP);
            zipper.write (data.getData(), data.getSize());
        }

        return compressed.getMemoryBlock();
    }

    // Compares texts, not numbers, so "07" would not pass for "7". A wrong part does not end the
    // test, and the other parts are still reported.
    void expectVersion (const FirmwareVersionTexts& version, const char* major, const char* minor, const char* patch)
    {
        EXPECT_EQ (version.major, major);
        EXPECT_EQ (version.minor, minor);
        EXPECT_EQ (version.patch, patch);
    }

    // The threads of this process now.
    int countThreads()
    {
        // Linux keeps one directory per thread here, so counting directories counts threads.
        return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
    }

    // Every entry of the folder, hidden ones included.
    juce::StringArray listFolder (const juce::File& folder)
    {
        juce::StringArray names;

        // Looks at the folder itself without going into subfolders. The order is the one the file
        // system gives, which is enough here because the tests expect one name at most.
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
            // IN_MOVED_TO is needed beside IN_CREATE, since a file written elsewhere and then
            // renamed into the folder raises no creation event there.
            if (descriptor >= 0)
                watching = inotify_add_watch (descriptor, folder.getFullPathName().toRawUTF8(), IN_CREATE | IN_MOVED_TO) >= 0;
        }

        ~CreationWatch()
        {
            if (descriptor >= 0)
                ::close (descriptor);
        }

        // Has to be checked before an empty list from created() means anything: a watch that could
        // not be set up reports no names either.
        bool isWatching() const noexcept { return watching; }

        /** The names created since the watch began. */
        juce::StringArray created()
        {
            // One read can return several events, which are used in place, so the buffer needs the
            // alignment of the event struct. Its size leaves ample room for an event with the
            // longest file name; a read into too small a buffer would fail.
            alignas (inotify_event) char buffer[4096];

            for (auto count = ::read (descriptor, buffer, sizeof (buffer)); count > 0; count = ::read (descriptor, buffer, sizeof (buffer)))
            {
                for (ssize_t at = 0; at < count;)
                {
                    const auto* event = reinterpret_cast<const inotify_event*> (buffer + at);

                    // Events without a name, such as the one for an overflowing queue, have a
                    // length of zero and carry no text to read.
                    if (event->len > 0)
                        names.add (event->name);

                    // Events vary in size: len is the space taken by the name including its
                    // padding, so the next event starts after the header plus len bytes.
                    at += (ssize_t) (sizeof (inotify_event) + event->len);
                }
            }

            return names;
        }

    private:
        const int descriptor;
        bool watching = false;
        // Reading takes the events out of the queue, so names are gathered here and a second call
        // still returns the earlier ones.
        juce::StringArray names;

        JUCE_DECLARE_NON_COPYABLE (CreationWatch)
    };

    struct FirmwareDownloadFixture : public ::testing::Test
    {
        CapturedStream standardOutput { std::cout };
        CapturedStream debugOutput { std::cerr };
        TemporaryFolder temporary;
        // Derived from the temporary folder, which therefore has to be declared before it.
        const juce::File target { getLocalFirmwareFile (temporary.getFolder()) };
        LocalHttpServer server;
        // Shared with the callback of each job, which holds its own reference. A callback that
        // runs late still writes into a living vector.
        const std::shared_ptr<std::vector<FirmwareDownloadResult>> results = std::make_shared<std::vector<FirmwareDownloadResult>>();
        // Declared last and so destroyed first: the pool's destructor stops its jobs while the
        // server, the folder and the captured streams still exist. With one thread, jobs run one
        // after the other.
        juce::ThreadPool pool { 1 };

        // The defaults are the limits the program itself uses; tests pass smaller ones to reach a
        // limit quickly. The final true given to the pool makes it delete the job when it has
        // ended.
        void startDownload (const juce::URL& url, juce::int64 maxBodyBytes = maxFirmwareDownloadBytes,
                            int stallBoundMs = firmwareStallTimeoutMs)
        {
            pool.addJob (new FirmwareDownloadJob (url, target, [results = results] (FirmwareDownloadResult result)
                                                  {
                                                      results->push_back (result);
                                                  },
                                                  maxBodyBytes, stallBoundMs),
                         true);
        }

        // Returns at the first result and also when one is left over from before, so a loop has to
        // clear the vector before each download. A second result would not be waited for.
        bool waitForResult()
        {
            return pumpUntil ([this] { return ! results->empty(); }, resultTimeoutMs);
        }

        bool stopDownload()
        {
            // Asks the running job to stop and blocks until it has ended or the timeout has
            // passed; false means that it was still running.
            const auto ended = pool.removeAllJobs (true, stopTimeoutMs);
            // Gives a result that is already on its way time to arrive, so a following check that
            // there is none means something.
            pump (100);
            return ended;
        }
    };
}

TEST_F (FirmwareDownloadFixture, DownloadedFileGivesTheVersionBytesAsDecimalTexts)
{
    // In the 91-byte case the last byte has index 90 and is the patch number. The values 255 and
    // 128 would come out as -1 and -128 if the bytes were read as signed.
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
        { "unsigned bytes, the file ending with them", makeFirmwareImage (91, { 255, 128, 10 }), "255", "128", "10" },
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

        // The second body has 91 bytes and the first 4096, so leftovers of the first would make
        // the comparison fail.
        juce::MemoryBlock written;
        ASSERT_TRUE (target.loadFileAsData (written));
        EXPECT_EQ (written, c.body);

        // Searched for as one block, for example "downloaded ok\nx=255\ny=128\nz=10\n", so no
        // other line may come in between. The cases have different numbers, and the second cannot
        // pass on the output of the first.
        const auto expectedLog = "downloaded ok\nx=" + std::string (c.major) + "\ny=" + c.minor + "\nz=" + c.patch + "\n";
        EXPECT_TRUE (debugOutput.contains (expectedLog));
    }

    EXPECT_EQ (debugOutput.countLines ("download failed"), 0);
}

TEST_F (FirmwareDownloadFixture, RequestAndLocalFileKeepTheEscapedName)
{
    server.serve (firmwarePath, 200, makeFirmwareImage (128, { 1, 0, 7 }));

    // A base address with a closing slash and one without have to give the same URL, with no
    // doubled slash before the path.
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
    // The exact listing also shows that no temporary file stays beside the finished one.
    EXPECT_EQ (listFolder (temporary.getFolder()), juce::StringArray (expectedFileName));

    // Without a folder the answer is an empty File, not the bare name resolved against some other
    // directory.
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

TEST_F (FirmwareDownloadFixture, OnlyAWholeFirmwareFileCountsAndAnythingElseIsAFailedCheck)
{
    using Verdict = FirmwareAnswer::Verdict;

    struct Case
    {
        const char* name;
        std::function<void (LocalHttpServer&)> prepare;
        Verdict verdict;
    };

    // The version 9.9.9 gives a mistake away: a refused answer has to report 0.0.0, so any 9 in a
    // result comes from a body that should not have counted.
    const auto firmware = makeFirmwareImage (4096, { 9, 9, 9 });

    // Several bodies carry plausible version bytes, so only the status, the length or the encoding
    // can refuse them. The sign-in page comes once as text/html and once without a type named
    // here, because the verdict has to come from its content as well.
    const Case cases[] = {
        { "404 with an error page", [] (LocalHttpServer& s)
          {
              s.serve (firmwarePath, 404, makeText ("<html><body><h1>404 Not Found</h1></body></html>"), "text/html");
          }, Verdict::notOk },
        { "500 with a body that looks like firmware", [&] (LocalHttpServer& s) { s.serve (firmwarePath, 500, firmware); }, Verdict::notOk },
        { "204 No Content", [] (LocalHttpServer& s) { s.serve (firmwarePath, 204, {}); }, Verdict::notOk },
        { "body shorter than its Content-Length", [] (LocalHttpServer& s)
          {
              // The 1000 bytes that do arrive include offsets 88 to 90, so the missing 99000 are
              // the only sign that something is wrong.
              s.serveWithLength (firmwarePath, 100000, makeFirmwareImage (1000, { 9, 9, 9 }));
          }, Verdict::wrongLength },
        { "Content-Length 100 and more bytes sent", [&] (LocalHttpServer& s) { s.serveWithLength (firmwarePath, 100, firmware); },
          Verdict::wrongLength },
        { "two Content-Lengths that differ", [&] (LocalHttpServer& s)
          {
              s.serveWithHeaders (firmwarePath, firmware, { "Content-Length: 100" });
          }, Verdict::wrongLength },
        { "200 with an empty body", [] (LocalHttpServer& s) { s.serve (firmwarePath, 200, {}); }, Verdict::tooShort },
        { "10 bytes", [] (LocalHttpServer& s) { s.serve (firmwarePath, 200, makeFirmwareImage (10, {})); }, Verdict::tooShort },
        { "90 bytes: the last version byte missing", [] (LocalHttpServer& s)
          {
              // Offsets 88 and 89 exist and 90 does not. One byte more would make this the
              // shortest file that is accepted.
              s.serve (firmwarePath, 200, makeFirmwareImage (90, { 1, 0 }));
          }, Verdict::tooShort },
        { "gzip content encoding", [&] (LocalHttpServer& s)
          {
              s.serveWithHeaders (firmwarePath, gzip (firmware), { "Content-Encoding: gzip" });
          }, Verdict::encoded },
        { "gzip transfer encoding", [&] (LocalHttpServer& s)
          {
              s.serveWithHeaders (firmwarePath, gzip (firmware), { "Transfer-Encoding: gzip" });
          }, Verdict::encoded },
        { "a sign-in page", [] (LocalHttpServer& s) { s.serve (firmwarePath, 200, makeSignInPage(), "text/html; charset=utf-8"); },
          Verdict::textPage },
        { "a sign-in page sent as bytes", [] (LocalHttpServer& s) { s.serve (firmwarePath, 200, makeSignInPage()); },
          Verdict::textPage },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        results->clear();
        // An older file lies in place before every case, so the empty folder expected below proves
        // that a failed check removes it too.
        ASSERT_TRUE (target.replaceWithText ("firmware of an earlier start"));
        c.prepare (server);

        const auto reason = FirmwareAnswer::describe (c.verdict).toStdString();
        // Several cases share a verdict and the log is never cleared, so the count has to grow by
        // exactly one over its earlier value.
        const auto reasonsBefore = debugOutput.countLines (reason);

        startDownload (getFirmwareUrl (server.getBaseUrl()));
        ASSERT_TRUE (waitForResult());

        ASSERT_EQ (results->size(), 1u);
        EXPECT_FALSE (results->front().succeeded);
        expectVersion (results->front().version, "0", "0", "0");
        EXPECT_TRUE (listFolder (temporary.getFolder()).isEmpty());
        EXPECT_EQ (debugOutput.countLines (reason), reasonsBefore + 1);
    }

    // One failure line and one request per case: an answer that is refused is final and is not
    // asked for again.
    const auto count = (int) std::size (cases);
    EXPECT_EQ (debugOutput.countLines ("download failed"), count);
    EXPECT_FALSE (debugOutput.contains ("downloaded ok"));
    EXPECT_FALSE (debugOutput.contains ("x="));
    EXPECT_EQ (server.getRequestLines().size(), count);
}

TEST_F (FirmwareDownloadFixture, ABodyAboveTheCapIsAFailedDownloadWithoutAPartialFile)
{
    // A cap of 1 MiB lets the cases without a Content-Length pass the limit without sending more
    // than 64 MiB.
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
              // With the next case this fixes the limit to the byte: 1048577 bytes fail and
              // 1048576 bytes succeed.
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
        // Removes the file of an earlier case, so that anything listed afterwards was written by
        // this download.
        target.deleteFile();
        c.prepare (server);

        startDownload (getFirmwareUrl (server.getBaseUrl()), c.cap);
        ASSERT_TRUE (waitForResult());

        ASSERT_EQ (results->size(), 1u);
        EXPECT_EQ (results->front().succeeded, c.succeeds);
        // The minor number is 0 in both outcomes, 1.0.7 and 0.0.0, so it needs no choice.
        expectVersion (results->front().version, c.succeeds ? "1" : "0", "0", c.succeeds ? "7" : "0");
        EXPECT_EQ (listFolder (temporary.getFolder()), c.succeeds ? juce::StringArray (expectedFileName) : juce::StringArray());
    }

    EXPECT_EQ (debugOutput.countLines ("download failed"), 3);
    // Pins the program's own limit at 67108864 bytes, so that changing it has to be a deliberate
    // step here too.
    EXPECT_EQ (maxFirmwareDownloadBytes, 64 * 1024 * 1024);
}

TEST_F (FirmwareDownloadFixture, AStalledCheckIsTriedAgainUntilTheServerGivesTheFile)
{
    constexpr int shortBoundMs = 1000;
    const auto firmware = makeFirmwareImage (1024 * 1024, { 1, 0, 7 });

    struct Case
    {
        const char* name;
        std::function<void (LocalHttpServer&)> prepare;
        int boundMs;
    };

    // The last one keeps making progress, but at a rate that would take far longer than the overall
    // bound (twenty stall bounds, here five seconds) to bring the whole body.
    const Case cases[] = {
        { "request never answered", [] (LocalHttpServer& s) { s.serveStalled (firmwarePath); }, shortBoundMs },
        { "body stops after its first part", [&] (LocalHttpServer& s)
          {
              // The 4000 bytes stay just below the 4 KiB that count as progress, so they do not
              // extend the bound.
              s.serveStalledBody (firmwarePath, (juce::int64) firmware.getSize(), makeFirmwareImage (4000, { 1, 0, 7 }));
          }, shortBoundMs },
        { "two bytes a second", [&] (LocalHttpServer& s) { s.serveDripping (firmwarePath, firmware, 1, 500); }, shortBoundMs },
        { "steady, but too slow for the overall bound", [&] (LocalHttpServer& s)
          {
              // Each bound of 250 ms sees at least 16 KiB, which is progress. The whole 1 MiB
              // needs 128 parts, about 12.8 seconds, and so runs into the overall bound of five
              // seconds.
              s.serveDripping (firmwarePath, firmware, 8192, 100);
          }, 250 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        results->clear();
        // A server of its own for each case starts the list of requests at zero. The job is
        // stopped at the end of the loop body, before this server is destroyed.
        LocalHttpServer slowServer;
        c.prepare (slowServer);

        // Captures for this case alone, so the exact counts below do not include lines of earlier
        // cases.
        const CapturedStream attemptOutput { std::cout };
        const CapturedStream attemptLog { std::cerr };
        startDownload (getFirmwareUrl (slowServer.getBaseUrl()), maxFirmwareDownloadBytes, c.boundMs);

        // The line comes just before the pause ahead of the next attempt, which then finds the file.
        ASSERT_TRUE (pumpUntil ([&] { return attemptLog.countLines ("download stalled; trying again") == 1; },
                                TransferStallWatch::overallBounds * c.boundMs + resultTimeoutMs));
        // A stall is not reported as a failed download; the job keeps it to itself and tries
        // again.
        EXPECT_TRUE (results->empty());
        // Replaces the slow answer during the pause, so it has to come after the wait for the log
        // line; the second request then gets the whole file.
        slowServer.serve (firmwarePath, 200, makeFirmwareImage (128, { 1, 0, 7 }));

        ASSERT_TRUE (waitForResult());
        ASSERT_TRUE (results->front().succeeded);
        expectVersion (results->front().version, "1", "0", "7");

        // Nothing the stalled attempt wrote is left in front of the answer that came whole.
        EXPECT_EQ (temporary.getFolder().getChildFile (expectedFileName).getSize(), 128);
        EXPECT_EQ (slowServer.getRequestLines().size(), 2);
        // One line for both attempts together, whether or not the first got as far as a body.
        EXPECT_EQ (attemptOutput.countLines ("downloading..."), 1);
        EXPECT_EQ (attemptLog.countLines ("download failed"), 0);
        EXPECT_EQ (attemptLog.countLines ("downloadtask could not be created"), 0);
        EXPECT_EQ (listFolder (temporary.getFolder()), juce::StringArray (expectedFileName));
        EXPECT_TRUE (stopDownload());
    }
}

TEST_F (FirmwareDownloadFixture, ASlowButSteadyBodyOrOneLeftOpenAfterItsEndIsNoStall)
{
    constexpr int boundMs = 1000;

    struct Case
    {
        const char* name;
        std::function<void (LocalHttpServer&)> prepare;
    };

    // The first takes longer than a bound in all; the second ends only by the bound.
    const Case cases[] = {
        { "8 KiB every 200 ms", [] (LocalHttpServer& s)
          {
              // Eight parts at 200 ms take about 1.6 seconds, longer than the bound of one second,
              // yet each bound brings far more than 4 KiB.
              s.serveDripping (firmwarePath, makeFirmwareImage (64 * 1024, { 1, 0, 7 }), 8192, 200);
          } },
        { "the whole body, then the connection held open", [] (LocalHttpServer& s)
          {
              // All 4096 announced bytes are there, so when the bound ends the wait the download
              // counts as complete and not as stalled.
              s.serveStalledBody (firmwarePath, 4096, makeFirmwareImage (4096, { 1, 0, 7 }));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        results->clear();
        LocalHttpServer slowServer;
        c.prepare (slowServer);

        startDownload (getFirmwareUrl (slowServer.getBaseUrl()), maxFirmwareDownloadBytes, boundMs);
        ASSERT_TRUE (waitForResult());

        ASSERT_TRUE (results->front().succeeded);
        expectVersion (results->front().version, "1", "0", "7");
        // A single request shows that the job did not get its result by trying a second time.
        EXPECT_EQ (slowServer.getRequestLines().size(), 1);
        EXPECT_TRUE (stopDownload());
    }

    EXPECT_EQ (debugOutput.countLines ("download stalled; trying again"), 0);
}

TEST_F (FirmwareDownloadFixture, AttemptsThatReachNoServerCreateNoFile)
{
    // The server lives only inside the lambda, so its port number is left with nobody listening on
    // it. A port of 0 would mean that it never got one.
    const auto port = [] { return LocalHttpServer().getPort(); }();
    ASSERT_NE (port, 0);

    // The watch has to start before the job, since it knows nothing of files created earlier. It
    // also sees a file that each attempt creates and deletes, which a listing at the end would
    // miss.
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
    // The address points at the running server, so a request sent in spite of the scheme would
    // appear in its list.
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
    // Allows twice the expected pace: three attempts after 2000 ms are below the limit of 5.
    // Without pauses, three attempts within 100 ms would face a limit of 1 and fail.
    EXPECT_LE (attempts(), 1 + elapsedMs / 500);

    EXPECT_TRUE (stopDownload());
    EXPECT_TRUE (results->empty());
    // One line stands for all the attempts, since the job logs the change to offline and not each
    // retry.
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
    // The maximum above cannot show a thread that has gone; this check does.
    EXPECT_EQ (countThreads(), threadsAtFirstAttempt);
    EXPECT_EQ (offline(), 1);
    EXPECT_EQ (online(), 0);
    EXPECT_FALSE (standardOutput.contains ("downloading..."));

    // The server comes up on the address the job keeps trying.
    LocalHttpServer upAgain (port);
    // The job knows only the old port, so a server that came up on another one would never be
    // found.
    ASSERT_EQ (upAgain.getPort(), port);
    upAgain.serve (firmwarePath, 200, makeFirmwareImage (128, { 1, 0, 7 }));

    ASSERT_TRUE (pumpUntil ([this] { return ! results->empty(); }, resultTimeoutMs));
    ASSERT_TRUE (results->front().succeeded);
    expectVersion (results->front().version, "1", "0", "7");
    EXPECT_EQ (upAgain.getRequestLines().size(), 1);
    EXPECT_EQ (offline(), 1);
    EXPECT_EQ (online(), 1);
    // The two lines have to follow each other directly, the return of the server first.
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
    // Calls the pool directly because stopDownload() pumps for another 100 ms, which would count
    // towards the measured time.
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
        // Waits until the request has arrived, so that the stop meets a transfer that hangs and
        // not a job that has yet to connect.
        ASSERT_TRUE (pumpUntil ([&] { return hangingServer.getRequestLines().size() == 1; }, resultTimeoutMs));

        if (c.bodyStarted)
        {
            // The stop has to come after the body has begun, when there may be a partial file to
            // clean up.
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

    // Returns the file it has written, so each case can create its input at the moment it is read.
    const auto writeFile = [folder] (const char* name, const juce::MemoryBlock& data)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithData (data.getData(), data.getSize());
        return file;
    };

    // Offsets count from 0: a file of 89 bytes ends with the major number at 88, and one of 88
    // bytes ends just before it. Missing files, folders and empty paths give zeros as well, not an
    // error.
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

TEST (TransferStallWatch, ProgressIsFourKiBWithinTheBoundAndNoTransferOutlastsTwentyBounds)
{
    constexpr int bound = 1000;

    // The bytes are the total received so far, not the amount since the step before.
    struct Step { juce::uint32 atMs; juce::int64 bytes; bool stalled; };
    struct Case { const char* name; std::vector<Step> steps; };

    // Times are relative to the start; each case also runs across the counter's wrap-around.
    const Case cases[] = {
        { "nothing arrives", { { 0, 0, false }, { 999, 0, false }, { 1000, 0, true } } },
        { "a few bytes are no progress", { { 500, 100, false }, { 999, 4095, false }, { 1000, 4095, true } } },
        { "4 KiB move the bound on", { { 900, 4096, false }, { 1899, 4096, false }, { 1900, 4096, true } } },
        { "progress counts from the last mark", { { 900, 4096, false }, { 1800, 8191, false }, { 1900, 8191, true } } },
        { "steady progress ends at twenty bounds", { { 900, 4096, false }, { 10000, 1 << 20, false },
                                                      { 19999, 1 << 21, false }, { 20000, 1 << 22, true } } },
    };

    // In the fourth case the mark stands at 900 ms and 4096 bytes. At 1800 ms only 4095 more have
    // come, so the mark stays and the bound runs out at 1900. In the last case new bytes are
    // counted before the time is judged, so the long gap up to 10000 is no stall.
    for (const auto& c : cases)
    {
        // Starting 3000 below the maximum, the step at 10000 ms reads 6999 on the counter, less
        // than the start. Only unsigned differences give the right elapsed time there.
        for (const auto start : { (juce::uint32) 5000, std::numeric_limits<juce::uint32>::max() - 3000 })
        {
            SCOPED_TRACE (c.name + std::string (start > 5000 ? ", across the wrap-around" : ""));
            TransferStallWatch watch (start, bound);

            // The steps share one watch and have to run in order, because each call can move the
            // mark that the next is measured from.
            for (const auto& step : c.steps)
                EXPECT_EQ (watch.hasStalled (start + step.atMs, step.bytes), step.stalled) << "at " << step.atMs;
        }
    }
}
