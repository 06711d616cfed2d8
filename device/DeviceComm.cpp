#include "DeviceComm.h"

#include "DeviceProtocol.h"
#include "HidEnumeration.h"

#include <hidapi/hidapi.h>

#include <cwchar>
#include <optional>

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
        juce::MessageManager::callAsync ([connected] { invokeConnectionCallback (connected); });
    }

    void postReply (const ReplyWords& w)
    {
        juce::MessageManager::callAsync ([w] { invokeReplyCallback (w.command, w.value, w.word3, w.word4, w.word5, w.word6); });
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
    if (owner != nullptr && owner->heartbeatValue != 0 && ! owner->heartbeatHeld)
        owner->sendCommand (owner->heartbeatCommand, (int16_t) owner->heartbeatValue);
}

//==============================================================================
DeviceComm::DeviceComm (uint16_t vendor, uint16_t product)
    : vendorId (vendor), productId (product)
{
}

DeviceComm::~DeviceComm()
{
    stopJobs();
    close();
    hid_exit();
    heartTimer.stopTimer();
}

void DeviceComm::stopJobs()
{
    running = false;
    stopRequested.signal();
    deviceClosed.signal();
    deviceOpened.signal();

    if (pool != nullptr)
    {
        pool->removeAllJobs (true, -1);
        pool.reset();
    }
}

void DeviceComm::start()
{
    stopJobs();
    hid_init();

    stopRequested.reset();
    running = true;
    pool = std::make_unique<juce::ThreadPool> (2);
    pool->addJob ([this] { scannerLoop(); });
    pool->addJob ([this] { readerLoop(); });
}

bool DeviceComm::shouldKeepRunning() const
{
    if (! running)
        return false;

    auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob();
    return job == nullptr || ! job->shouldExit();
}

//==============================================================================
bool DeviceComm::sendCommand (uint16_t command, int16_t value)
{
    const auto report = frameReport (kReportSet, command, value);

    if (writeReport (report.data()) == -1)
    {
        close();
        return false;
    }

    return true;
}

void DeviceComm::sendQuery (uint16_t command, int16_t value)
{
    const auto report = frameReport (kReportQuery, command, value);

    if (! isDeviceOpen())
        return;

    const auto result = writeReport (report.data());

    if (result == -1)
    {
        close();
        return;
    }

    juce::String bytes;

    for (const auto byte : report)
        bytes << (int) byte << " ";

    juce::Logger::writeToLog (bytes);
    juce::Logger::writeToLog (juce::String (result));
    juce::Thread::sleep (kQueryPauseMs);
}

void DeviceComm::close()
{
    // Holding both locks, no read or write is using the handle while it is closed.
    const juce::ScopedLock reading (readLock);
    const juce::ScopedLock writing (writeLock);

    if (auto* open = device.exchange (nullptr))
    {
        hid_close (open);
        deviceClosed.signal();
    }
}

int DeviceComm::readReport (uint8_t* buffer)
{
    const juce::ScopedLock lock (readLock);

    if (device.load() == nullptr)
        return -1;

    // hidapi keeps one error text per handle, which every read and write frees and replaces; it is
    // only set after a failed call. So after a failed read the next read also holds the write lock,
    // and a read and a write never free the same text.
    std::optional<juce::ScopedLock> writing;

    if (lastReadFailed)
        writing.emplace (writeLock);

    std::fill (buffer, buffer + kInputReportSize, (uint8_t) 0);
    const auto result = hid_read_timeout (device.load(), buffer, kInputReportSize, kReadTimeoutMs);
    lastReadFailed = result < 0;
    return result;
}

int DeviceComm::writeReport (const uint8_t* report)
{
    // Only the write lock: a write goes out at once, also while the reader waits inside a read.
    const juce::ScopedLock lock (writeLock);

    if (device.load() == nullptr)
        return -1;

    return hid_write (device.load(), report, kOutputReportSize);
}

uint16_t DeviceComm::computeChecksum (const uint8_t* report) noexcept
{
    return DeviceProtocol::computeChecksum (report);
}

void DeviceComm::setHeartbeat (int16_t value)
{
    heartbeatCommand = kCmdHeartbeat;
    heartbeatValue = (uint16_t) value;
    heartTimer.startTimer (kHeartbeatPeriodMs);
}

//==============================================================================
bool DeviceComm::openMatchingDevice (const hid_device_info& candidate)
{
    auto* list = hid::enumerate (kDeviceVendorId, candidate.product_id);

    for (auto* entry = list; entry != nullptr; entry = entry->next)
    {
        if (entry->vendor_id != candidate.vendor_id
            || entry->product_id != candidate.product_id
            || entry->interface_number != candidate.interface_number)
            continue;

        if (candidate.serial_number != nullptr
            && (entry->serial_number == nullptr || std::wcscmp (entry->serial_number, candidate.serial_number) != 0))
            continue;

        if (entry->path != nullptr)
            device = hid_open_path (entry->path);

        break;
    }

    hid_free_enumeration (list);
    return device.load() != nullptr;
}

void DeviceComm::scannerLoop()
{
    while (shouldKeepRunning())
    {
        // There is nothing to scan for while the device is open: the scanner sleeps until it closes.
        if (isDeviceOpen())
        {
            deviceClosed.wait (-1);
            continue;
        }

        auto* list = hid::enumerate (0, 0);
        bool opened = false;

        for (auto* entry = list; entry != nullptr && ! opened; entry = entry->next)
        {
            if (! isCandidate (*entry))
                continue;

            const juce::ScopedLock reading (readLock);
            const juce::ScopedLock writing (writeLock);
            opened = openMatchingDevice (*entry);

            if (opened)
            {
                deviceOpened.signal();
                postConnection (true);
            }
        }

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
            deviceOpened.wait (-1);
            continue;
        }

        const auto result = readReport (buffer.data());

        if (const auto words = parseInputReport (buffer, result))
            postReply (*words);

        if (result < 0)
            stopRequested.wait (kReadPauseMs);
    }
}
