/*
 * Table-driven checks of the steps that turn a hidraw device event into a callback. Vendor and
 * product ids are read from an interface path, from a HID kernel name or from the device path that
 * holds such a name; the action word is mapped to arrival or removal; deliverDeviceChange joins
 * these and makes the call. The recorder appends each call to one shared list, which has to be
 * emptied before every delivery case so that its size speaks for that case alone.
 */
#include <gtest/gtest.h>

#include "DeviceChangeEvent.h"

#include <string>
#include <vector>

using hid::VendorProduct;

namespace
{
    // One callback invocation as it arrived. The path is held as a string, so it can still be
    // compared after the pointer passed to the callback has gone.
    struct Call
    {
        uint16_t vendorId;
        uint16_t productId;
        std::string path;
        int removed;
        void* userData;
    };

    // At namespace scope because recordCall is handed over as a plain function and captures
    // nothing.
    std::vector<Call> calls;

    // Copies the path at once; a null path would not do here, since a std::string is built from
    // it.
    void recordCall (uint16_t vendorId, uint16_t productId, const char* path, int removed, void* userData)
    {
        calls.push_back ({ vendorId, productId, path, removed, userData });
    }

    // The ids 352F and 0105 sit in the directory two levels above hidraw2. Earlier segments such
    // as 0000:00:14.0 also contain colons and must not be mistaken for it.
    const std::string hidrawPath = "/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.3/0003:352F:0105.0004/hidraw/hidraw2";
}

// A row passes when the return value and both ids match. The digits after #VID_ and those of the
// product must be exactly four hex digits each: a blank, a sign or a 0x prefix, which the C number
// parsers would let through, makes the result 0.
TEST (ParseVidPid, InterfacePaths)
{
    // 480 characters plus the 18 of "#VID_352F&PID_0105" make 498, which still fits in the 511
    // characters that are looked at.
    const std::string padding (480, 'x');

    const struct
    {
        const char* what;
        std::string path;
        int result;
        uint16_t vendorId, productId;
    } cases[] =
    {
        { "the usual form", R"(\\?\HID#VID_352F&PID_0105#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})", 1, 0x352F, 0x0105 },
        { "lower case is upper-cased before it is read", R"(\\?\hid#vid_352f&pid_0107#7&1a2b&0&0000)", 1, 0x352F, 0x0107 },
        { "the five characters before the product are not examined", "#VID_352F!!!!!0105", 1, 0x352F, 0x0105 },
        { "the first #VID_ counts", "#VID_0001&PID_0002#VID_352F&PID_0105", 1, 0x0001, 0x0002 },
        { "ending right after the product", "#VID_abcd&PID_EF09", 1, 0xABCD, 0xEF09 },
        { "a G among the vendor digits", "#VID_35G0&PID_0105", 0, 0, 0 },
        { "a G among the product digits", "#VID_352F&PID_01G5", 0, 0, 0 },
        { "a blank before the vendor digits", "#VID_ 35F&PID_0105", 0, 0, 0 },
        { "a sign before the vendor digits", "#VID_+35F&PID_0105", 0, 0, 0 },
        { "a 0x prefix on the product", "#VID_352F&PID_0x05", 0, 0, 0 },
        { "a product cut short", "#VID_352F&PID_010", 0, 0, 0 },
        { "a path that ends after the vendor", "#VID_352F", 0, 0, 0 },
        { "no #VID_ at all", R"(\\?\HID#PID_0105)", 0, 0, 0 },
        { "VID_ without its #", "VID_352F&PID_0105", 0, 0, 0 },
        { "empty", "", 0, 0, 0 },
        { "a #VID_ inside the first 511 characters of a long path", padding + "#VID_352F&PID_0105", 1, 0x352F, 0x0105 },
        // Its product's digits would lie past the end of the 512-byte copy.
        { "a #VID_ near the end of a long path is cut off", padding + "xxxxxxxxxxxxxxxxxxxxxxx#VID_352F&PID_0105", 0, 0, 0 },
        { "a #VID_ past the first 511 characters", std::string (600, 'x') + "#VID_352F&PID_0105", 0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        // Puts the row's description into any failure message from inside the loop.
        SCOPED_TRACE (c.what);
        uint16_t vendorId = 0, productId = 0;
        EXPECT_EQ (hid::parse_vid_pid (c.path.c_str(), vendorId, productId), c.result);
        EXPECT_EQ (vendorId, c.vendorId);
        EXPECT_EQ (productId, c.productId);
    }

    // Non-zero starting values show that a null path leaves both ids untouched; from zero,
    // untouched and zeroed would look alike.
    uint16_t vendorId = 7, productId = 9;
    EXPECT_EQ (hid::parse_vid_pid (nullptr, vendorId, productId), 0);
    EXPECT_EQ (vendorId, 7);
    EXPECT_EQ (productId, 9);
}

// The accepted form is bus:vendor:product.instance. The first three take exactly four hex digits
// each, in either case; the instance takes one or more, so both .4 and .10000 pass, but it may not
// be empty.
TEST (HidKernelName, StrictForm)
{
    const struct
    {
        const char* name;
        bool valid;
        uint16_t vendorId, productId;
    } cases[] =
    {
        { "0003:352F:0105.0004", true, 0x352F, 0x0105 },
        { "0003:352f:0107.000A", true, 0x352F, 0x0107 },
        { "0005:046D:B023.10000", true, 0x046D, 0xB023 },
        { "0003:352F:0105.4", true, 0x352F, 0x0105 },
        { "0003:352F:0105.", false, 0, 0 },
        { "0003:352F:0105", false, 0, 0 },
        { "0003:352F:105.0004", false, 0, 0 },
        { "0003:0352F:0105.0004", false, 0, 0 },
        { "0003:35 F:0105.0004", false, 0, 0 },
        { "0003:+35F:0105.0004", false, 0, 0 },
        { "0003:0x5F:0105.0004", false, 0, 0 },
        { "0003:352F:01G5.0004", false, 0, 0 },
        { "003G:352F:0105.0004", false, 0, 0 },
        { "0003:352F:0105.00x4", false, 0, 0 },
        { "0003-352F-0105.0004", false, 0, 0 },
        { "hidraw2", false, 0, 0 },
        { "", false, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto ids = hid::parseHidKernelName (c.name);
        // Ends the test on a mismatch, because the ids are dereferenced below and an empty
        // optional must not be.
        ASSERT_EQ (ids.has_value(), c.valid);

        if (c.valid)
        {
            EXPECT_EQ (*ids, (VendorProduct { c.vendorId, c.productId }));
        }
    }
}

// The path has to end in kernel name, "hidraw" and a node name. A missing node name, a further
// segment or another subsystem such as input gives no ids, while a leading slash is not required.
TEST (HidKernelName, FoundAboveTheHidrawNodeInADevicePath)
{
    const struct
    {
        const char* path;
        bool valid;
        uint16_t vendorId, productId;
    } cases[] =
    {
        { "/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.3/0003:352F:0105.0004/hidraw/hidraw2", true, 0x352F, 0x0105 },
        { "/devices/virtual/misc/uhid/0003:352F:0107.0001/hidraw/hidraw0", true, 0x352F, 0x0107 },
        { "0003:352F:0105.0004/hidraw/hidraw2", true, 0x352F, 0x0105 },
        // The nearest HID device counts, not one further up.
        { "/devices/0003:1234:5678.0001/0003:352F:0105.0002/hidraw/hidraw1", true, 0x352F, 0x0105 },
        { "/devices/usb1/1-2/1-2:1.3/hidraw/hidraw2", false, 0, 0 },
        { "/devices/usb1/0003:352F:0105.0004/hidraw/", false, 0, 0 },
        { "/devices/usb1/0003:352F:0105.0004/hidraw/hidraw2/extra", false, 0, 0 },
        { "/devices/usb1/0003:352F:0105.0004/input/input7", false, 0, 0 },
        { "/devices/usb1/0003:352F:0105.0004", false, 0, 0 },
        { "/hidraw/hidraw2", false, 0, 0 },
        { "", false, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        const auto ids = hid::vendorProductFromDevicePath (c.path);
        ASSERT_EQ (ids.has_value(), c.valid);

        if (c.valid)
        {
            EXPECT_EQ (*ids, (VendorProduct { c.vendorId, c.productId }));
        }
    }
}

// The action is compared as a whole and with its case, so "ADD" and "add " are no changes.
TEST (DeviceChangeAction, OnlyAddAndRemoveAreChanges)
{
    EXPECT_EQ (hid::deviceChangeForAction ("add"), hid::DeviceChange::arrival);
    EXPECT_EQ (hid::deviceChangeForAction ("remove"), hid::DeviceChange::removal);

    for (const auto* other : { "change", "bind", "unbind", "move", "online", "offline", "ADD", "add ", "" })
        EXPECT_FALSE (hid::deviceChangeForAction (other).has_value()) << other;
}

// The return value has to agree with whether the callback ran. An event needs a known action, a
// device node and a device path with a HID parent; lacking one of them, it is dropped without a
// call.
TEST (DeliverDeviceChange, EventsThatReachTheCallback)
{
    // Its address is what gets compared; the value plays no part.
    int userData = 0;

    const struct
    {
        const char* what;
        hid::DeviceChangeEvent event;
        bool delivered;
        int removed;
    } cases[] =
    {
        { "an arrival", { "add", "/dev/hidraw2", hidrawPath }, true, 0 },
        { "a removal", { "remove", "/dev/hidraw2", hidrawPath }, true, 1 },
        { "a change of the same node", { "change", "/dev/hidraw2", hidrawPath }, false, 0 },
        { "an arrival without a device node", { "add", "", hidrawPath }, false, 0 },
        { "an arrival whose parent is no HID device", { "add", "/dev/hidraw2", "/devices/usb1/1-2/hidraw/hidraw2" }, false, 0 },
        { "an arrival without a device path", { "add", "/dev/hidraw2", "" }, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        calls.clear();
        EXPECT_EQ (hid::deliverDeviceChange (c.event, recordCall, &userData), c.delivered);
        // Guards the calls[0] accesses below as well as checking for a repeated call.
        ASSERT_EQ (calls.size(), c.delivered ? 1u : 0u);

        if (c.delivered)
        {
            // The ids come from the device path, while the path handed to the callback is the
            // device node.
            EXPECT_EQ (calls[0].vendorId, 0x352F);
            EXPECT_EQ (calls[0].productId, 0x0105);
            EXPECT_EQ (calls[0].path, "/dev/hidraw2");
            EXPECT_EQ (calls[0].removed, c.removed);
            EXPECT_EQ (calls[0].userData, &userData);
        }
    }

    // The same event is delivered in the first row, so the null callback is the one reason for
    // false here.
    EXPECT_FALSE (hid::deliverDeviceChange ({ "add", "/dev/hidraw2", hidrawPath }, nullptr, &userData));
}
