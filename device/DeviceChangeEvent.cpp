/*
 * Turns a device event's action and path into a callback carrying vendor and product numbers.
 * deliverDeviceChange maps the action text, takes the numbers from the folder name above
 * "/hidraw/" in the path, and calls back only when both succeed. parse_vid_pid is a separate entry
 * for paths holding "#VID_", sharing the same strict four-digit reader. No state is kept between
 * calls, and unusable input gives an empty optional, 0 or false.
 */
#include "DeviceChangeEvent.h"

#include <algorithm>
#include <cstring>

namespace hid
{
    namespace
    {
        constexpr bool isHexDigit (char c) noexcept
        {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        }

        constexpr int hexValue (char c) noexcept
        {
            // Valid only for characters isHexDigit accepts. Setting bit 0x20 lowers a letter's
            // case, so 'B' becomes 'b' and gives 1 + 10 = 11.
            return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        }

        bool isAllHex (std::string_view text) noexcept
        {
            return ! text.empty() && std::all_of (text.begin(), text.end(), isHexDigit);
        }

        // Four hexadecimal digits, each checked: no blanks, signs or "0x" prefix.
        std::optional<uint16_t> readFourHexDigits (std::string_view text) noexcept
        {
            if (text.size() != 4 || ! isAllHex (text))
                return {};

            int value = 0;

            for (const auto c : text)
                value = value * 16 + hexValue (c);

            return (uint16_t) value;
        }

        constexpr char toUpperAscii (char c) noexcept
        {
            return c >= 'a' && c <= 'z' ? (char) (c - 'a' + 'A') : c;
        }
    }

    std::optional<DeviceChange> deviceChangeForAction (std::string_view action) noexcept
    {
        if (action == "add")
            return DeviceChange::arrival;

        if (action == "remove")
            return DeviceChange::removal;

        return {};
    }

    std::optional<VendorProduct> parseHidKernelName (std::string_view name) noexcept
    {
        // In "0003:1234:ABCD.0001" the separators sit at 4, 9 and 14, so the instance starts at
        // 15. The length test must come first, as it keeps the fixed indexes below in range.
        constexpr size_t instanceStart = 15;

        if (name.size() <= instanceStart || name[4] != ':' || name[9] != ':' || name[14] != '.')
            return {};

        // The bus is read only to validate the name; its value is not returned.
        const auto bus = readFourHexDigits (name.substr (0, 4));
        const auto vendor = readFourHexDigits (name.substr (5, 4));
        const auto product = readFourHexDigits (name.substr (10, 4));

        if (! bus || ! vendor || ! product || ! isAllHex (name.substr (instanceStart)))
            return {};

        return VendorProduct { *vendor, *product };
    }

    std::optional<VendorProduct> vendorProductFromDevicePath (std::string_view devicePath) noexcept
    {
        constexpr std::string_view classFolder = "/hidraw/";
        // Searching from the end picks the last class folder:
        // ".../0003:1234:ABCD.0001/hidraw/hidraw0" leaves the kernel name as the last part before
        // it.
        const auto classStart = devicePath.rfind (classFolder);

        if (classStart == std::string_view::npos || classStart == 0)
            return {};

        const auto nodeName = devicePath.substr (classStart + classFolder.size());

        // The node must be the final path component, so anything nested below it is rejected.
        if (nodeName.empty() || nodeName.find ('/') != std::string_view::npos)
            return {};

        const auto parentPath = devicePath.substr (0, classStart);
        const auto parentStart = parentPath.rfind ('/');
        return parseHidKernelName (parentStart == std::string_view::npos ? parentPath : parentPath.substr (parentStart + 1));
    }

    int parse_vid_pid (const char* path, uint16_t& vendorId, uint16_t& productId) noexcept
    {
        if (path == nullptr)
            return 0;

        char copy[512] = {};
        // At most 511 characters are examined; upper-casing the copy lets "#vid_" match too.
        const auto length = strnlen (path, sizeof (copy) - 1);
        std::transform (path, path + length, copy, toUpperAscii);

        const std::string_view text (copy, length);
        const auto marker = text.find ("#VID_");

        // The product's digits end at character 17 after the "#": it must lie inside the copy.
        if (marker == std::string_view::npos || text.size() - marker < 18)
            return 0;

        const auto vendor = readFourHexDigits (text.substr (marker + 5, 4));
        const auto product = readFourHexDigits (text.substr (marker + 14, 4));

        if (! vendor || ! product)
            return 0;

        // Both outputs are written only after both numbers parse, so a return of 0 leaves the
        // caller's values untouched.
        vendorId = *vendor;
        productId = *product;
        return 1;
    }

    bool deliverDeviceChange (const DeviceChangeEvent& event, hid_device_notification_callback callback, void* userData)
    {
        if (callback == nullptr || event.deviceNode.empty())
            return false;

        const auto change = deviceChangeForAction (event.action);
        const auto ids = vendorProductFromDevicePath (event.devicePath);

        if (! change || ! ids)
            return false;

        // The callback runs synchronously, and the node pointer belongs to the event's string, so
        // a callback that needs the text later must copy it.
        callback (ids->vendorId, ids->productId, event.deviceNode.c_str(), *change == DeviceChange::removal ? 1 : 0, userData);
        return true;
    }
}
