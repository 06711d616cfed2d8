#pragma once

#include "DeviceNotification.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hid
{
    /** One device event as udev reports it for a hidraw device: its action ("add", "remove", ...), its
        device node (/dev/hidrawN) and its device path in sysfs, which runs through the parent HID
        device (.../0003:352F:0105.0004/hidraw/hidraw2). Removals carry all three as well.
    */
    struct DeviceChangeEvent
    {
        std::string action;
        std::string deviceNode;
        std::string devicePath;
    };

    /** A vendor id and product id pair. */
    struct VendorProduct
    {
        uint16_t vendorId = 0;
        uint16_t productId = 0;

        bool operator== (const VendorProduct& other) const noexcept
        {
            return vendorId == other.vendorId && productId == other.productId;
        }
    };

    /** What a device event means for the callback. */
    enum class DeviceChange
    {
        arrival,
        removal
    };

    /** "add" is an arrival and "remove" a removal; any other action (or none) is not a device change. */
    std::optional<DeviceChange> deviceChangeForAction (std::string_view action) noexcept;

    /** The ids in a HID device's kernel name "BBBB:VVVV:PPPP.NNNN": bus, vendor and product of exactly
        four hexadecimal digits each, a dot and an instance number of one or more; nothing otherwise.
    */
    std::optional<VendorProduct> parseHidKernelName (std::string_view name) noexcept;

    /** The ids of the HID device whose hidraw node a sysfs device path names: the kernel name of the
        folder just above ".../hidraw/hidrawN"; nothing when the path has no such folder.
    */
    std::optional<VendorProduct> vendorProductFromDevicePath (std::string_view devicePath) noexcept;

    /** Reads the ids from a device interface path of the form "...#VID_vvvv&PID_pppp...": the path's
        first 511 characters are copied and upper-cased (ASCII only), the first "#VID_" is found, and
        the four characters 5 to 8 and 14 to 17 after its "#" must each be a hexadecimal digit. Returns
        1 and sets both ids on success; returns 0, leaving them as they were, when the path is null,
        has no "#VID_", has any other character there, or ends (or is cut off) before character 17.
    */
    int parse_vid_pid (const char* path, uint16_t& vendorId, uint16_t& productId) noexcept;

    /** Calls the callback for an event that is a device change of a node with a known HID parent:
        vendor, product, the node's path as received, 1 for a removal or 0 for an arrival, and the user
        data. Returns whether it was called; nothing is called for a null callback, another action, an
        empty node or a device path without the parent's kernel name.
    */
    bool deliverDeviceChange (const DeviceChangeEvent& event, hid_device_notification_callback callback, void* userData);
}
