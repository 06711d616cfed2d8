#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

struct hid_device_info;

namespace hid
{
    /** One enumerated HID device, copied field by field from hidapi's hid_device_info. Copies share
        the strings and copy the numbers.
    */
    struct DeviceInfo
    {
        /** The fields of one enumeration entry. A null path, serial number, manufacturer or product
            becomes empty text, and so does a path that is not valid UTF-8.
        */
        static DeviceInfo fromHidInfo (const hid_device_info& info);

        juce::String path;
        uint16_t vendorId = 0;
        uint16_t productId = 0;
        juce::String serialNumber;
        uint16_t releaseNumber = 0;
        juce::String manufacturer;
        juce::String product;
        uint16_t usagePage = 0;
        uint16_t usage = 0;
        int interfaceNumber = -1; // hidapi's -1: no interface number known
    };
}
