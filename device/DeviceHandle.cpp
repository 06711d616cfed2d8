#include "DeviceHandle.h"

#include <hidapi/hidapi.h>

using namespace DeviceProtocol;

bool DeviceHandle::open (const std::function<hid_device_*()>& opener, const std::function<void()>& whenOpened)
{
    const juce::ScopedLock reading (readLock);
    const juce::ScopedLock writing (writeLock);

    if (device.load() != nullptr)
        return true;

    device = opener();

    if (device.load() == nullptr)
        return false;

    lastReadFailed = false;
    whenOpened();
    opened.signal();
    return true;
}

void DeviceHandle::close()
{
    const juce::ScopedLock reading (readLock);
    const juce::ScopedLock writing (writeLock);

    if (auto* open = device.exchange (nullptr))
    {
        hid_close (open);
        closed.signal();
    }
}

int DeviceHandle::read (uint8_t* buffer)
{
    const juce::ScopedLock lock (readLock);
    std::fill (buffer, buffer + kInputReportSize, (uint8_t) 0);

    if (device.load() == nullptr)
        return -1;

    // hidapi keeps one error text per handle, which every read and write frees and replaces; it is
    // only set after a failed call. So after a failed read the next read also holds the write lock,
    // and a read and a write never free the same text. The reader never waits for a write, which
    // may stall: while one is under way that read is left out.
    std::optional<juce::ScopedTryLock> writing;

    if (lastReadFailed)
    {
        writing.emplace (writeLock);

        if (! writing->isLocked())
            return -1;
    }

    const auto result = hid_read_timeout (device.load(), buffer, kInputReportSize, kReadTimeoutMs);
    lastReadFailed = result < 0;
    return result;
}

std::optional<int> DeviceHandle::write (const OutputReport& report)
{
    // Only the write lock: a write goes out at once, also while the reader waits inside a read.
    const juce::ScopedLock lock (writeLock);

    if (device.load() == nullptr)
        return std::nullopt;

    return hid_write (device.load(), report.data(), report.size());
}
