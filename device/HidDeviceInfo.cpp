/*
 * Turns one node of a hidapi enumeration into a DeviceInfo that holds its own text, so the result
 * stays usable after the enumeration is freed. The numbers are copied as they are, and the strings
 * pass through two helpers that turn null into empty text.
 */
#include "HidDeviceInfo.h"

#include <hidapi/hidapi.h>

#include <cstring>

namespace hid
{
    namespace
    {
        juce::String wideText (const wchar_t* text)
        {
            return text != nullptr ? juce::String (text) : juce::String();
        }

        juce::String pathText (const char* path)
        {
            if (path == nullptr)
                return {};

            // The validity check and the conversion both get this length, so they cover the same
            // bytes.
            const auto length = (int) std::strlen (path);
            return juce::CharPointer_UTF8::isValidString (path, length) ? juce::String::fromUTF8 (path, length)
                                                                        : juce::String();
        }
    }

    DeviceInfo DeviceInfo::fromHidInfo (const hid_device_info& info)
    {
        DeviceInfo result;
        result.path = pathText (info.path);
        result.vendorId = info.vendor_id;
        result.productId = info.product_id;
        result.serialNumber = wideText (info.serial_number);
        result.releaseNumber = info.release_number;
        result.manufacturer = wideText (info.manufacturer_string);
        result.product = wideText (info.product_string);
        result.usagePage = info.usage_page;
        result.usage = info.usage;
        result.interfaceNumber = info.interface_number;
        return result;
    }
}
