/*
 * Keeps a HID link running with two pool jobs that share one DeviceHandle: a scanner that finds
 * and opens the device, and a reader that turns its reports into replies. Each job sleeps on one
 * of the handle's events, the scanner on closed and the reader on opened, so an open or close by
 * another thread wakes it. Outgoing reports are only framed here and then queued for the writer.
 * Stopping has a fixed order: flag, events, then the wait for the pool.
 */
#include "DeviceComm.h"

#include "DeviceProtocol.h"
#include "HidEnumeration.h"

#include <hidapi/hidapi.h>

#include <cwchar>

using namespace DeviceProtocol;

DeviceReplyCallback deviceReplyCallback = nullptr;
DeviceConnectionCallback deviceConnectionCallback = nullptr;

void invokeReplyCallback (uint16_t command, int16_t value, uint16_t word3, int16_t word4, uint16_t word5, int16_t word6)
{
    if (deviceReplyCallback != nullptr)
        deviceReplyCallback (command, value, word3, word4, word5, word6);
}

void invokeConnectionCallback (bool connected)
{
    if (deviceConnectionCallback != nullptr)
        deviceConnectionCallback (connected);
}

namespace
{
    void postConnection (bool connected)
    {
        // Captures only the bool, not the link, so the message can still run after the link has
        // been destroyed.
        juce::MessageManager::callAsync ([connected] { invokeConnectionCallback (connected); });
    }

    void handleReply (const ReplyWords& w)
    {
        invokeReplyCallback (w.command, w.value, w.word3, w.word4, w.word5, w.word6);
    }

    bool isCandidate (const hid_device_info& info) noexcept
    {
        return info.vendor_id == kDeviceVendorId
            && (info.product_id == kDeviceProductIdA || info.product_id == kDeviceProductIdB);
    }
}

//==============================================================================
DeviceComm::HeartTimer::~HeartTimer()
{
    stopTimer();
}

void DeviceComm::HeartTimer::timerCallback()
{
    // The timer keeps ticking while the value is 0 or the heartbeat is held, so lifting either
    // takes effect at the next tick without a restart.
    if (owner != nullptr && owner->heartbeatValue != 0 && ! owner->heartbeatHeld)
        owner->sendCommand (owner->heartbeatCommand, (int16_t) owner->heartbeatValue);
}

//==============================================================================
DeviceComm::DeviceComm (uint16_t vendor, uint16_t product)
    : vendorId (vendor), productId (product),
      replies (std::make_shared<ReplyMailbox> (handleReply)),
      writer (handle, [] { postConnection (false); })
{
}

DeviceComm::~DeviceComm()
{
    // The timer and both jobs call into the writer, so they must end before it is stopped.
    heartTimer.stopTimer();
    stopJobs();

    // A writer left inside a stalled write still uses the handle: it stays open until the process ends.
    if (writer.stop())
        handle->close();

    // Comes after the jobs have ended, so no scan or read is inside hidapi when it shuts down.
    hid_exit();
}

void DeviceComm::stopJobs()
{
    // The flag must fall before the events are signalled: a job woken while it was still true
    // would loop and go back to sleep.
    running = false;
    stopRequested.signal();
    handle->closed.signal();
    handle->opened.signal();

    if (pool != nullptr)
    {
        // The jobs capture this, so the wait has no time limit; returning earlier would let them
        // use a link that is being destroyed.
        pool->removeAllJobs (true, -1);
        pool.reset();
    }
}

void DeviceComm::start()
{
    stopJobs();
    hid_init();

    // This event is a manual-reset one and stopJobs left it signalled. Without the reset its waits
    // would return at once and the scanner would spin.
    stopRequested.reset();
    running = true;
    // Both jobs loop until they are stopped, so with a single thread the reader would never get
    // its turn.
    pool = std::make_unique<juce::ThreadPool> (2);
    pool->addJob ([this] { scannerLoop(); });
    pool->addJob ([this] { readerLoop(); });
}

bool DeviceComm::shouldKeepRunning() const
{
    if (! running)
        return false;

    // Outside a pool thread there is no current job, and the running flag alone decides.
    auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob();
    return job == nullptr || ! job->shouldExit();
}

//==============================================================================
bool DeviceComm::sendCommand (uint16_t command, int16_t value, int pauseAfterMs, WriteDone whenDone)
{
    return writer.queue ({ frameReport (kReportSet, command, value), pauseAfterMs, false, std::move (whenDone) });
}

bool DeviceComm::sendQuery (uint16_t command, int16_t value, int pauseAfterMs, WriteDone whenDone)
{
    // The extra pause adds to the fixed one: pauseAfterMs 40 gives 60 + 40 = 100 ms.
    return writer.queue ({ frameReport (kReportQuery, command, value), kQueryPauseMs + pauseAfterMs, true, std::move (whenDone) });
}

void DeviceComm::pauseWrites (int milliseconds, WriteDone whenDone)
{
    writer.queue ({ std::nullopt, milliseconds, false, std::move (whenDone) });
}

int DeviceComm::readReport (uint8_t* buffer)
{
    return handle->read (buffer);
}

uint16_t DeviceComm::computeChecksum (const uint8_t* report) noexcept
{
    return DeviceProtocol::computeChecksum (report);
}

void DeviceComm::setHeartbeat (int16_t value)
{
    heartbeatCommand = kCmdHeartbeat;
    // Stored unsigned and cast back when sent, so -1 is kept as 65535 and goes out as -1 again.
    heartbeatValue = (uint16_t) value;
    // The first heartbeat goes out one full period after this call, not at once.
    heartTimer.startTimer (kHeartbeatPeriodMs);
}

//==============================================================================
hid_device_* DeviceComm::openMatchingDevice (const hid_device_info& candidate)
{
    auto* list = hid::enumerate (kDeviceVendorId, candidate.product_id);
    hid_device* opened = nullptr;

    for (auto* entry = list; entry != nullptr; entry = entry->next)
    {
        // One device can appear once per interface, so equal ids are not enough to pick the entry
        // the scanner saw.
        if (entry->vendor_id != candidate.vendor_id
            || entry->product_id != candidate.product_id
            || entry->interface_number != candidate.interface_number)
            continue;

        // A candidate without a serial number accepts the first entry that got this far; one with
        // a serial number needs an equal one.
        if (candidate.serial_number != nullptr
            && (entry->serial_number == nullptr || std::wcscmp (entry->serial_number, candidate.serial_number) != 0))
            continue;

        if (entry->path != nullptr)
            opened = hid_open_path (entry->path);

        // The first match ends the search even when opening it failed; null then sends the scanner
        // on to its next candidate.
        break;
    }

    hid_free_enumeration (list);
    return opened;
}

void DeviceComm::scannerLoop()
{
    while (shouldKeepRunning())
    {
        // While the device is open the scanner only watches the write under way, waking once per
        // stall limit, or at once when the device closes.
        if (isDeviceOpen())
        {
            writer.checkForStall();
            handle->closed.wait (kWriteStallLimitMs);
            continue;
        }

        // After a lost link the device is left alone for a while, so one that fails every write is
        // not opened again and again.
        if (const auto pause = writer.getReopenPauseMs(); pause > 0)
        {
            // Waiting on the stop event instead of sleeping lets stopJobs end a long pause early.
            stopRequested.wait (pause);
            continue;
        }

        auto* list = hid::enumerate (0, 0);
        bool opened = false, found = false;

        for (auto* entry = list; entry != nullptr && ! opened; entry = entry->next)
        {
            if (! isCandidate (*entry))
                continue;

            found = true;
            // The second function runs while the handle's locks are held, so the writer knows of
            // the new link before a report can go out on it. The entry stays valid because the
            // list is freed after the loop.
            opened = handle->open ([this, entry] { return openMatchingDevice (*entry); },
                                   [this] { writer.linkOpened(); postConnection (true); });
        }

        // A device that is present but could not be opened does not count as absent here.
        if (! found)
            writer.forgetLosses();

        if (! opened)
            postConnection (false);

        hid_free_enumeration (list);
        stopRequested.wait (kScanPauseMs);
    }
}

void DeviceComm::readerLoop()
{
    InputReport buffer {};

    while (shouldKeepRunning())
    {
        // While all goes well the read, which waits for the next report, is the reader's only wait:
        // it wakes when a report comes or the read times out. It pauses when it cannot read, and
        // without a device it sleeps until the scanner opens one.
        if (! isDeviceOpen())
        {
            // A wake can also come from stopJobs, so the loop condition and the device are checked
            // again before reading.
            handle->opened.wait (-1);
            continue;
        }

        const auto result = readReport (buffer.data());

        if (const auto words = parseInputReport (buffer, result))
            replies->add (*words);

        // A failed read may return at once, so this pause keeps the loop from spinning; a timeout
        // gives 0 and has already waited.
        if (result < 0)
            stopRequested.wait (kReadPauseMs);
    }
}
