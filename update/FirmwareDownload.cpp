#include "FirmwareDownload.h"

#include "FirmwareAnswer.h"
#include "HostLookup.h"
#include "ResolverChannel.h"
#include "TransferStallWatch.h"
#include "updater/UpdaterContract.h"

#include <juce_events/juce_events.h>

#include <curl/curl.h>

#include <iostream>

const char* const firmwareFileName = "YLDA%20Quelmark_Firmware_K7RW44%28VRX50%29%20MCU%20V1.0.7_2023-08-31_Rev0.bin";

namespace
{
    constexpr int connectionTimeoutMs = 5000;
    constexpr int retryPauseMs = 1000;
    constexpr int stallCheckIntervalMs = 100;

    const char* const unreachableLine = "downloadtask could not be created";
    const char* const reachableAgainLine = "update server reachable again";
    const char* const stalledLine = "download stalled; trying again";
    const char* const progressLine = "downloading...";

    // Asked of the server: one answer on a connection it then closes, so that the body ends where the
    // connection does and no byte past its announced length goes unseen.
    const char* const closeRequestHeader = "Connection: close";

    bool isLoopbackHost (const juce::String& host)
    {
        return host == "127.0.0.1" || host == "::1" || host == "localhost";
    }

    // The host part of an address's authority (user information and port removed, IPv6 brackets
    // stripped, lower case), or an empty text when the authority holds anything unusual.
    juce::String getHost (const juce::String& authority)
    {
        if (! authority.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~:[]@%"))
            return {};

        const auto hostAndPort = authority.fromLastOccurrenceOf ("@", false, false);

        if (hostAndPort.startsWithChar ('['))
        {
            const auto close = hostAndPort.indexOfChar (']');
            const auto rest = hostAndPort.substring (close + 1);

            if (close < 0 || ! (rest.isEmpty() || rest.startsWithChar (':')))
                return {};

            return hostAndPort.substring (1, close).toLowerCase();
        }

        return hostAndPort.upToFirstOccurrenceOf (":", false, false).toLowerCase();
    }

    struct Address
    {
        juce::String scheme, host;
    };

    // The lower-case scheme and host of an address; both empty when it has no "scheme://" start.
    Address splitAddress (const juce::URL& url)
    {
        const auto text = url.toString (false);
        const auto schemeEnd = text.indexOf ("://");

        if (schemeEnd <= 0)
            return {};

        const auto authority = text.substring (schemeEnd + 3).initialSectionNotContaining ("/?#");
        return { text.substring (0, schemeEnd).toLowerCase(), getHost (authority) };
    }

    FirmwareDownloadResult failedResult()
    {
        return { false, { "0", "0", "0" } };
    }

    juce::String curlUserAgent()
    {
        const auto* info = curl_version_info (CURLVERSION_NOW);
        return juce::String ("curl/") + (info != nullptr ? info->version : "");
    }

    struct HostAndPort
    {
        juce::String host;
        int port = 0;
    };

    // The host and port curl itself reads from an address (the scheme's port when none is given);
    // an empty host when it reads none.
    HostAndPort readHostAndPort (const juce::String& address)
    {
        auto* parts = curl_url();
        char* hostPart = nullptr;
        char* portPart = nullptr;
        HostAndPort found;

        if (parts != nullptr
            && curl_url_set (parts, CURLUPART_URL, address.toRawUTF8(), 0) == CURLUE_OK
            && curl_url_get (parts, CURLUPART_HOST, &hostPart, 0) == CURLUE_OK
            && curl_url_get (parts, CURLUPART_PORT, &portPart, CURLU_DEFAULT_PORT) == CURLUE_OK)
            found = { juce::String::fromUTF8 (hostPart), juce::String (portPart).getIntValue() };

        curl_free (hostPart);
        curl_free (portPart);
        curl_url_cleanup (parts);
        return found;
    }
}

juce::URL getFirmwareUrl (const juce::String& serverBase)
{
    auto base = serverBase.trim();

    if (base.endsWithChar ('/'))
        base = base.dropLastCharacters (1);

    return juce::URL (base + "/upgrade/VX50/" + firmwareFileName);
}

juce::File getLocalFirmwareFile (const juce::File& applicationDataFolder)
{
    if (applicationDataFolder == juce::File())
        return {};

    return applicationDataFolder.getChildFile (firmwareFileName);
}

bool isLoopbackServer (const juce::URL& url)
{
    const auto address = splitAddress (url);
    return (address.scheme == "http" || address.scheme == "https") && isLoopbackHost (address.host);
}

bool isPermittedServer (const juce::URL& url)
{
    const auto address = splitAddress (url);
    return (address.scheme == "https" && address.host.isNotEmpty()) || isLoopbackServer (url);
}

FirmwareVersionTexts readFirmwareVersion (const juce::File& firmwareFile)
{
    juce::uint8 bytes[vx50updater::firmware::versionLength] = {};

    if (firmwareFile.existsAsFile())
    {
        juce::FileInputStream in (firmwareFile);

        if (in.openedOk() && in.setPosition ((juce::int64) vx50updater::firmware::versionOffset))
            in.read (bytes, (int) sizeof (bytes));
    }

    return { juce::String ((int) bytes[0]), juce::String ((int) bytes[1]), juce::String ((int) bytes[2]) };
}

//==============================================================================
/** What every attempt of a job shares, made at its first attempt and kept for the next, since an
    attempt every second while no server answers would otherwise make it each time: the curl
    handles, the name lookups' resolver channel, and the address with the host and port curl reads
    from it (the scheme's port when it gives none) and the user agent.
*/
struct FirmwareDownloadJob::RetryHandles
{
    explicit RetryHandles (const juce::URL& source)
        : easy (curl_easy_init()), multi (curl_multi_init()), resolver (connectionTimeoutMs), address (source.toString (true)),
          userAgent (curlUserAgent()), server (readHostAndPort (address))
    {
    }

    ~RetryHandles()
    {
        if (easy != nullptr)
            curl_easy_cleanup (easy);

        if (multi != nullptr)
            curl_multi_cleanup (multi);
    }

    CURL* const easy;
    CURLM* const multi;
    ResolverChannel resolver;
    const juce::String address, userAgent;
    const HostAndPort server;

    JUCE_DECLARE_NON_COPYABLE (RetryHandles)
};

//==============================================================================
/** One GET of a URL through libcurl into a file. The owner drives it with step(); wake() may be called
    from any thread to end a step early. Remote certificates are verified (curl's defaults), redirects
    are not followed and only HTTP/1.1 over http and https is spoken. A host name is looked up first
    (HostLookup, on the owner's thread); one that is not found ends the transfer without an answer.
    The answer's headers and body are gathered in a FirmwareAnswer; the body is read up to the end
    of the connection (the server is asked to close it), not up to its Content-Length, so that one
    longer than announced is seen. The file is created only when the first byte of a 200 answer's
    body arrives (or by finishFile, for an empty body), so a server that never answers leaves nothing
    behind; a body larger than maxBodyBytes, announced or streamed, ends the transfer with an error.
*/
class FirmwareDownloadJob::Transfer
{
public:
    /** Sets the job's handles up for a transfer of their address; they are left reset for the next one. */
    Transfer (RetryHandles& handles, const juce::File& destinationFile, juce::int64 maxBodyBytes)
        : destination (destinationFile), limit (maxBodyBytes), easy (handles.easy), multi (handles.multi),
          resolver (handles.resolver), host (handles.server.host), port (handles.server.port)
    {
        if (easy != nullptr)
            curl_easy_reset (easy);

        // The header callback refuses an announced Content-Length above the limit before any byte
        // is written; the write callback counts the bytes as they come.
        valid = easy != nullptr && multi != nullptr
             && host.isNotEmpty() && port > 0
             && curl_easy_setopt (easy, CURLOPT_URL, handles.address.toRawUTF8()) == CURLE_OK
             && curl_easy_setopt (easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
             && curl_easy_setopt (easy, CURLOPT_HTTPGET, 1L) == CURLE_OK
             && curl_easy_setopt (easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
             && curl_easy_setopt (easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK
             && curl_easy_setopt (easy, CURLOPT_CONNECTTIMEOUT_MS, (long) connectionTimeoutMs) == CURLE_OK
             && curl_easy_setopt (easy, CURLOPT_HTTP_VERSION, (long) CURL_HTTP_VERSION_1_1) == CURLE_OK
             && curl_easy_setopt (easy, CURLOPT_IGNORE_CONTENT_LENGTH, 1L) == CURLE_OK
             && (requestHeaders = curl_slist_append (nullptr, closeRequestHeader)) != nullptr
             && curl_easy_setopt (easy, CURLOPT_HTTPHEADER, requestHeaders) == CURLE_OK
             && curl_easy_setopt (easy, CURLOPT_USERAGENT, handles.userAgent.toRawUTF8()) == CURLE_OK
             && curl_easy_setopt (easy, CURLOPT_HEADERFUNCTION, headerCallback) == CURLE_OK
             && curl_easy_setopt (easy, CURLOPT_HEADERDATA, this) == CURLE_OK
             && curl_easy_setopt (easy, CURLOPT_WRITEFUNCTION, writeCallback) == CURLE_OK
             && curl_easy_setopt (easy, CURLOPT_WRITEDATA, this) == CURLE_OK;

        // curl would look a name up on a thread of its own, started anew for every attempt: the
        // name is looked up here, on the job's thread, and handed to curl with the address found.
        if (valid && ! HostLookup::isAddressLiteral (host))
            lookup = std::make_unique<HostLookup> (resolver, host, connectionTimeoutMs);
        else
            added = valid && curl_multi_add_handle (multi, easy) == CURLM_OK;

        valid = valid && (added || lookup != nullptr);
    }

    ~Transfer()
    {
        if (added)
            curl_multi_remove_handle (multi, easy);

        // The easy handle keeps pointers to the lists and to this transfer until it is reset.
        if (easy != nullptr)
            curl_easy_reset (easy);

        if (resolved != nullptr)
            curl_slist_free_all (resolved);

        if (requestHeaders != nullptr)
            curl_slist_free_all (requestHeaders);
    }

    bool isValid() const noexcept { return valid; }

    /** Lets the transfer proceed for at most waitMs; returns true once it has ended. */
    bool step (int waitMs)
    {
        if (! added)
            return stepLookup (waitMs);

        int running = 0;

        if (curl_multi_perform (multi, &running) != CURLM_OK)
        {
            result = CURLE_FAILED_INIT;
            return true;
        }

        if (running == 0)
        {
            int remaining = 0;

            while (const auto* message = curl_multi_info_read (multi, &remaining))
                if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                    result = message->data.result;

            return true;
        }

        curl_multi_poll (multi, nullptr, 0, waitMs, nullptr);
        return false;
    }

    /** Ends a running step at once; callable from any thread while the transfer exists. */
    void wake() { curl_multi_wakeup (multi); }

    /** The answer so far: its status is 0 while (or when) none has arrived. */
    const FirmwareAnswer& getAnswer() const noexcept { return answer; }

    /** The bytes of the answer received so far, headers included. */
    juce::int64 getReceivedBytes() const noexcept { return receivedBytes; }

    /** How the ended transfer went; a body larger than the limit is an error. */
    CURLcode getResult() const noexcept { return result; }

    /** True when the destination file could not be opened for writing. */
    bool couldNotWrite() const noexcept { return openFailed; }

    /** After a successful transfer: creates the file if the body was empty and writes out what is
        buffered. Returns false when the file could not be opened or written.
    */
    bool finishFile()
    {
        if (! openDestination())
            return false;

        out->flush();
        return out->getStatus().wasOk();
    }

private:
    // Waits on the name lookup (woken by wake() as the transfer is); once it has found addresses,
    // curl is given them and the transfer begins. A name that is not found is a server that gives
    // no answer at all.
    bool stepLookup (int waitMs)
    {
        auto sockets = lookup->getSockets();
        std::vector<curl_waitfd> waits;

        for (const auto& socket : sockets)
            waits.push_back ({ socket.descriptor, (short) ((socket.read ? CURL_WAIT_POLLIN : 0) | (socket.write ? CURL_WAIT_POLLOUT : 0)), 0 });

        curl_multi_poll (multi, waits.data(), (unsigned int) waits.size(), lookup->getWaitMs (waitMs), nullptr);

        std::vector<HostLookup::Socket> ready;

        for (const auto& wait : waits)
            if (wait.revents != 0)
                ready.push_back ({ wait.fd, (wait.revents & (CURL_WAIT_POLLIN | CURL_WAIT_POLLPRI)) != 0,
                                   (wait.revents & CURL_WAIT_POLLOUT) != 0 });

        lookup->process (ready);

        if (! lookup->isDone())
            return false;

        if (lookup->getAddresses().isEmpty())
        {
            result = CURLE_COULDNT_RESOLVE_HOST;
            return true;
        }

        const auto entry = host + ":" + juce::String (port) + ":" + lookup->getAddresses().joinIntoString (",");
        resolved = curl_slist_append (nullptr, entry.toRawUTF8());
        added = resolved != nullptr
             && curl_easy_setopt (easy, CURLOPT_RESOLVE, resolved) == CURLE_OK
             && curl_multi_add_handle (multi, easy) == CURLM_OK;

        if (! added)
        {
            result = CURLE_FAILED_INIT;
            return true;
        }

        return false;
    }

    bool openDestination()
    {
        if (out == nullptr && ! openFailed)
        {
            out = std::make_unique<juce::FileOutputStream> (destination);
            openFailed = ! out->openedOk();
        }

        return ! openFailed;
    }

    static size_t headerCallback (char* data, size_t size, size_t count, void* user)
    {
        auto& transfer = *static_cast<Transfer*> (user);
        const auto bytes = size * count;

        transfer.receivedBytes += (juce::int64) bytes;
        transfer.answer.takeHeaderLine (data, bytes);

        return transfer.answer.getAnnouncedLength() > transfer.limit ? 0 : bytes;
    }

    static size_t writeCallback (char* data, size_t size, size_t count, void* user)
    {
        auto& transfer = *static_cast<Transfer*> (user);
        const auto bytes = size * count;

        transfer.receivedBytes += (juce::int64) bytes;
        transfer.answer.takeBody (data, bytes);

        if (transfer.answer.getReceivedLength() > transfer.limit)
            return 0;

        // Only a 200 answer can be the firmware; the body of any other only has to arrive.
        if (transfer.answer.getStatus() != 200)
            return bytes;

        return transfer.openDestination() && transfer.out->write (data, bytes) ? bytes : 0;
    }

    const juce::File destination;
    const juce::int64 limit;
    std::unique_ptr<juce::FileOutputStream> out;
    FirmwareAnswer answer;
    juce::int64 receivedBytes = 0;
    bool openFailed = false;
    CURL* const easy;
    CURLM* const multi;
    ResolverChannel& resolver;
    const juce::String host;
    const int port;
    std::unique_ptr<HostLookup> lookup;
    curl_slist* resolved = nullptr;
    curl_slist* requestHeaders = nullptr;
    bool valid = false, added = false;
    CURLcode result = CURLE_OK;

    JUCE_DECLARE_NON_COPYABLE (Transfer)
};

//==============================================================================
FirmwareDownloadJob::FirmwareDownloadJob (juce::URL urlToFetch, juce::File targetFile,
                                          std::function<void (FirmwareDownloadResult)> resultCallback,
                                          juce::int64 maxBodyBytes, int stallBoundMs)
    : juce::ThreadPoolJob ("Firmware download"),
      url (std::move (urlToFetch)),
      target (std::move (targetFile)),
      onResult (std::move (resultCallback)),
      maxDownloadBytes (maxBodyBytes),
      stallTimeoutMs (stallBoundMs)
{
    addListener (this);
}

FirmwareDownloadJob::~FirmwareDownloadJob()
{
    removeListener (this);
}

juce::ThreadPoolJob::JobStatus FirmwareDownloadJob::runJob()
{
    const auto outcome = isPermittedServer (url) ? download() : Outcome::failed;

    if (outcome == Outcome::failed)
    {
        juce::Logger::writeToLog ("download failed");

        if (target != juce::File())
            target.deleteFile();
        post (failedResult());
    }
    else if (outcome == Outcome::succeeded)
    {
        juce::Logger::writeToLog ("downloaded ok");
        const auto version = readFirmwareVersion (target);
        juce::Logger::writeToLog ("x=" + version.major);
        juce::Logger::writeToLog ("y=" + version.minor);
        juce::Logger::writeToLog ("z=" + version.patch);
        post ({ true, version });
    }

    return jobHasFinished;
}

FirmwareDownloadJob::Outcome FirmwareDownloadJob::download()
{
    // The attempts go on every second for as long as no server answers; only the change of state
    // is written, not each attempt. A stalled attempt is tried again the same way; it takes the
    // stall bound, so its line is written each time.
    auto unreachable = false;

    for (;;)
    {
        const auto outcome = attemptDownload();

        if (outcome == Outcome::stalled)
        {
            juce::Logger::writeToLog (stalledLine);

            if (! pauseBeforeRetry())
                return Outcome::stopped;

            continue;
        }

        if (outcome != Outcome::notCreated)
        {
            if (unreachable && outcome != Outcome::stopped)
                juce::Logger::writeToLog (reachableAgainLine);

            return outcome;
        }

        if (! unreachable)
            juce::Logger::writeToLog (unreachableLine);

        unreachable = true;

        if (! pauseBeforeRetry())
            return Outcome::stopped;
    }
}

bool FirmwareDownloadJob::pauseBeforeRetry()
{
    const auto resumeAt = juce::Time::getMillisecondCounter() + (juce::uint32) retryPauseMs;

    for (auto now = juce::Time::getMillisecondCounter(); now < resumeAt; now = juce::Time::getMillisecondCounter())
    {
        if (shouldExit())
            return false;

        wakeUp.wait ((int) (resumeAt - now));
    }

    return ! shouldExit();
}

FirmwareDownloadJob::Outcome FirmwareDownloadJob::attemptDownload()
{
    // A folder that cannot take the file is known before the server is asked.
    const auto folder = target.getParentDirectory();

    if (target == juce::File() || ! folder.isDirectory() || ! folder.hasWriteAccess())
        return Outcome::notCreated;

    // One hidden file beside the target for all attempts; what an attempt that fails or is stopped
    // may have written of a body is deleted at once.
    if (temporary == nullptr)
        temporary = std::make_unique<juce::TemporaryFile> (target, juce::TemporaryFile::useHiddenFile);

    const auto outcome = fetch (temporary->getFile());

    if (outcome == Outcome::succeeded && temporary->overwriteTargetFileWithTemporary())
        return outcome;

    temporary->getFile().deleteFile();
    return outcome == Outcome::succeeded ? Outcome::failed : outcome;
}

FirmwareDownloadJob::Outcome FirmwareDownloadJob::fetch (const juce::File& destination)
{
    if (retryHandles == nullptr)
        retryHandles = std::make_unique<RetryHandles> (url);

    Transfer transfer (*retryHandles, destination, maxDownloadBytes);

    if (! transfer.isValid())
        return Outcome::notCreated;

    {
        const juce::ScopedLock sl (transferLock);
        activeTransfer = &transfer;
    }

    auto outcome = Outcome::stopped;
    TransferStallWatch watch (juce::Time::getMillisecondCounter(), stallTimeoutMs);

    while (! shouldExit())
    {
        const auto ended = transfer.step (stallCheckIntervalMs);

        // One line per download, when a server first answers (also when its answer came whole).
        if (transfer.getAnswer().getStatus() > 0 && ! progressLineWritten)
        {
            std::cout << progressLine << std::endl;
            progressLineWritten = true;
        }

        if (ended)
        {
            outcome = transfer.getAnswer().getStatus() <= 0 || transfer.couldNotWrite() ? Outcome::notCreated
                    : transfer.getResult() != CURLE_OK ? Outcome::failed
                    : finish (transfer);
            break;
        }

        if (watch.hasStalled (juce::Time::getMillisecondCounter(), transfer.getReceivedBytes()))
        {
            // A server that sent all it announced but keeps the connection open has given its answer.
            outcome = transfer.getAnswer().hasAllAnnouncedBytes() ? finish (transfer) : Outcome::stalled;
            break;
        }
    }

    {
        const juce::ScopedLock sl (transferLock);
        activeTransfer = nullptr;
    }

    return shouldExit() ? Outcome::stopped : outcome;
}

FirmwareDownloadJob::Outcome FirmwareDownloadJob::finish (Transfer& transfer)
{
    const auto verdict = transfer.getAnswer().judge();

    if (verdict != FirmwareAnswer::Verdict::whole)
    {
        juce::Logger::writeToLog (FirmwareAnswer::describe (verdict));
        return Outcome::failed;
    }

    if (transfer.finishFile())
        return Outcome::succeeded;

    return transfer.couldNotWrite() ? Outcome::notCreated : Outcome::failed;
}

void FirmwareDownloadJob::post (const FirmwareDownloadResult& result)
{
    if (onResult == nullptr || shouldExit())
        return;

    juce::MessageManager::callAsync ([stopped = stopRequested, callback = onResult, result]
    {
        if (! stopped->load())
            callback (result);
    });
}

void FirmwareDownloadJob::exitSignalSent()
{
    stopRequested->store (true);
    wakeUp.signal();

    const juce::ScopedLock sl (transferLock);

    if (activeTransfer != nullptr)
        activeTransfer->wake();
}
