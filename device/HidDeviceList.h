#pragma once

#include "HidDeviceInfo.h"

namespace hid
{
    /** Owns one hidapi enumeration of every HID device and walks it front to back. The list is freed
        with the object, so it can be neither copied nor moved.
    */
    class DeviceList
    {
    public:
        /** Enumerates all devices (vendor and product 0) under the process-wide enumeration lock. */
        DeviceList();

        /** Frees every node of the enumeration. */
        ~DeviceList();

        /** True while there is a device that next() has not returned yet. */
        bool hasNext() const noexcept;

        /** The device at the current position, which then moves on by one; past the end, an empty
            DeviceInfo and the position stays.
        */
        DeviceInfo next();

    private:
        hid_device_info* const head;
        hid_device_info* current;

        JUCE_DECLARE_NON_COPYABLE (DeviceList)
    };
}
