#pragma once

// The C++ side of the device-change notification, beside its exported C face: what the message loop
// watches and how one event reaches the callback, for the notification itself and its tests.

#include "DeviceNotification.h"

namespace hid
{
    struct DeviceChangeEvent;

    /** The file descriptor the message loop watches for device changes while a callback is
        registered, or -1.
    */
    int getDeviceNotificationFd();

    /** Hands one device event to the registered callback, as the message loop does for each event it
        receives; the callback is called outside any lock, so it may register or unregister. Returns
        whether the callback was called.
    */
    bool dispatchDeviceChange (const DeviceChangeEvent& event);
}
