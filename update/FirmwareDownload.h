#pragma once

#include "FirmwareVersionCompare.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

/** The firmware file's name, percent escapes included. It is used in this form as the last part of
    the download path and as the local file name, and is never decoded.
*/
extern const char* const firmwareFileName;

/** The download address of the firmware file on the given server ("https://host" or
    "http://127.0.0.1:8123", with or without one trailing slash): the server, "/upgrade/VX50/" and
    firmwareFileName, which reaches the request line unchanged.
*/
juce::URL getFirmwareUrl (const juce::String& serverBase);

/** The local firmware file: the child of applicationDataFolder named firmwareFileName. */
juce::File getLocalFirmwareFile (const juce::File& applicationDataFolder);

/** True for an http or https address whose host is a loopback name (127.0.0.1, ::1 or localhost). */
bool isLoopbackServer (const juce::URL& url);

/** True for an https address with a host, and for an http address whose host is a loopback name
    (127.0.0.1, ::1 or localhost). Plain http to any other host, every other scheme and an empty or
    host-less address are refused.
*/
bool isPermittedServer (const juce::URL& url);

/** Reads the version bytes of a firmware file: the unsigned bytes at offsets 88, 89 and 90 as decimal
    texts. Only those three bytes are read; each one that cannot be read (missing or unopenable file,
    file shorter than 91 bytes) counts as "0".
*/
FirmwareVersionTexts readFirmwareVersion (const juce::File& firmwareFile);

/** What a download job hands back: whether the file was downloaded, and its version ("0", "0", "0"
    after a failed download).
*/
struct FirmwareDownloadResult
{
    bool succeeded = false;
    FirmwareVersionTexts version;
};

/** The largest firmware body a download accepts: far above any firmware image. */
constexpr juce::int64 maxFirmwareDownloadBytes = 64 * 1024 * 1024;

/** How long a download attempt may go without progress (see TransferStallWatch). */
constexpr int firmwareStallTimeoutMs = 30000;

/** Downloads the firmware file once, as a thread-pool job.

    The job fetches url with a plain GET into target. While the server gives no answer at all (name
    not found, connection refused or timed out, no certificate trust, target folder not writable) it
    tries again after about a second, on its own thread, which sleeps in between: an attempt starts
    no thread. It logs "downloadtask could not be created" once, when an attempt first reaches no
    server, and "update server reachable again" once, when a server answers after that; the attempts
    in between write nothing. When a server first answers it writes "downloading..." to the
    standard output, once per download.

    Only a whole firmware file counts (FirmwareAnswer): status 200, exactly as many body bytes as
    a Content-Length announced, no content or transfer encoding but chunked, at least the bytes up
    to the version's, and no text or HTML page. Any other answer, a transfer error or a body larger
    than maxBodyBytes (announced or streamed) is a failed download (the reason, then "download
    failed"): the transfer is stopped, target is deleted and nothing is read. An attempt that makes
    no progress for stallBoundMs (TransferStallWatch) is stopped and, after "download stalled;
    trying again", tried again as one that reached no server; one whose server sent its whole
    announced body and only keeps the connection open is judged as it stands. No file is created
    before the server has answered, so attempts that reach no server create none. A whole firmware
    file replaces target ("downloaded ok"), and its version is read and logged as "x=", "y=" and
    "z=" lines. An address that isPermittedServer refuses is a failed download without any request.
    Redirects are not followed; a redirect counts as a failed download.

    The result is passed to onResult on the message thread. When the pool asks the job to stop it ends
    at once, also while connecting or in the middle of a transfer, without calling onResult (even when
    a result is already on its way) and without leaving a partial file behind.
*/
class FirmwareDownloadJob : public juce::ThreadPoolJob,
                            private juce::Thread::Listener
{
public:
    FirmwareDownloadJob (juce::URL url, juce::File target, std::function<void (FirmwareDownloadResult)> onResult,
                         juce::int64 maxBodyBytes = maxFirmwareDownloadBytes,
                         int stallBoundMs = firmwareStallTimeoutMs);
    ~FirmwareDownloadJob() override;

    JobStatus runJob() override;

private:
    struct RetryHandles;
    class Transfer;

    enum class Outcome { notCreated, stalled, failed, succeeded, stopped };

    Outcome download();
    bool pauseBeforeRetry();
    Outcome attemptDownload();
    Outcome fetch (const juce::File& destination);
    Outcome finish (Transfer& transfer);
    void post (const FirmwareDownloadResult& result);
    void exitSignalSent() override;

    const juce::URL url;
    const juce::File target;
    const std::function<void (FirmwareDownloadResult)> onResult;
    const juce::int64 maxDownloadBytes;
    const int stallTimeoutMs;
    bool progressLineWritten = false;

    std::unique_ptr<RetryHandles> retryHandles;
    std::unique_ptr<juce::TemporaryFile> temporary;
    juce::WaitableEvent wakeUp;
    juce::CriticalSection transferLock;
    Transfer* activeTransfer = nullptr;
    const std::shared_ptr<std::atomic<bool>> stopRequested = std::make_shared<std::atomic<bool>> (false);

    JUCE_DECLARE_NON_COPYABLE (FirmwareDownloadJob)
};
