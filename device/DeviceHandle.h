#pragma once

#include "DeviceProtocol.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <optional>

struct hid_device_;

/** The hidapi handle of the open VRX50, shared by the link's scanner, reader and writer. A read and a
    write may run at the same time, each under its own lock; opening and closing take both, so no read
    or write uses the handle while it changes. Two events tell the link's threads when a device was
    opened or closed.
*/
class DeviceHandle
{
public:
    DeviceHandle() = default;

    /** Takes both locks, opens the device with opener (null: nothing opened) and, when it opened one,
        calls whenOpened while still holding them, then signals the opened event. Returns whether a
        device is open now. Nothing is opened while one is open.
    */
    bool open (const std::function<hid_device_*()>& opener, const std::function<void()>& whenOpened);

    /** Closes the device, if one is open, and signals the closed event. */
    void close();

    /** True while a device is open. */
    bool isOpen() const noexcept    { return device.load() != nullptr; }

    /** Reads one input report into a 64-byte buffer (zeroed first), waiting up to kReadTimeoutMs for
        it: the report's length, 0 when none came, -1 when no device is open, the read failed, or the
        read would have had to wait for a write under way (see the source).
    */
    int read (uint8_t* buffer);

    /** Writes a 12-byte report: hid_write's result, or nothing when no device is open. */
    std::optional<int> write (const DeviceProtocol::OutputReport& report);

    /** Signalled after each open and each close. */
    juce::WaitableEvent opened, closed;

private:
    std::atomic<hid_device_*> device { nullptr };
    juce::CriticalSection readLock, writeLock;
    bool lastReadFailed = false; // guarded by readLock

    JUCE_DECLARE_NON_COPYABLE (DeviceHandle)
};
