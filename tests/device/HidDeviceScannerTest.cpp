/*
 * Runs the enumeration wrapper and the scanner against simulated devices that the tests plug and
 * unplug themselves. Most scanner tests call timerCallback() directly, so a tick happens exactly
 * where the test wants it, and then pump messages, because a change reaches its listeners
 * asynchronously. The simulator is state shared by the whole process, which is why the fixture
 * resets it before and after each test. The last test uses a second thread and a DeviceComm to
 * show that both ways of enumerating wait for the same lock.
 */
#include <gtest/gtest.h>

#include "DeviceComm.h"
#include "DeviceProtocol.h"
#include "HidDeviceList.h"
#include "HidDeviceScanner.h"
#include "HidEnumeration.h"
#include "SimulatedVrx50.h"
#include "support/MessagePump.h"

#include <hidapi/hidapi.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>

namespace
{
    simulated_vrx50::DeviceSpec deviceAt (const char* path, uint16_t productId = 0x0105)
    {
        simulated_vrx50::DeviceSpec spec;
        spec.path = path;
        spec.productId = productId;
        return spec;
    }

    juce::StringArray pathsOf (const juce::Array<hid::DeviceInfo>& devices)
    {
        juce::StringArray paths;

        for (const auto& device : devices)
            paths.add (device.path);

        return paths;
    }

    // A plain int is enough, because JUCE delivers change messages on the message thread, the one
    // that pumps and reads the count here.
    struct ChangeCounter : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override  { ++changes; }
        int changes = 0;
    };

    struct HidScannerFixture : public ::testing::Test
    {
        HidScannerFixture()   { simulated_vrx50::reset(); }
        // Locals of the test body are gone by now, so an enumeration still alive was leaked by the
        // code under test. The count is read before reset() so that it speaks of this test alone.
        ~HidScannerFixture() override
        {
            EXPECT_EQ (simulated_vrx50::liveEnumerationCount(), 0) << "an enumeration was not freed";
            simulated_vrx50::reset();
        }
    };
}

static_assert (! std::is_copy_constructible_v<hid::DeviceList> && ! std::is_copy_assignable_v<hid::DeviceList>,
               "a copy would free the enumeration twice");

TEST (HidDeviceInfo, CopiesEveryFieldAndReadsMissingTextsAsEmpty)
{
    // hid_device_info holds non-const pointers, so the texts are arrays rather than literals. The
    // product name goes beyond Latin-1 to show that wide characters survive the conversion.
    wchar_t serial[] = L"S-1", manufacturer[] = L"Hushwell", product[] = L"VRX50 \u9ea6\u514b\u98ce";
    char path[] = "/dev/hidraw3";

    hid_device_info full {};
    full.path = path;
    // The numbers all differ from one another, so a field filled from the wrong member fails the
    // checks below.
    full.vendor_id = 0x352F;
    full.product_id = 0x0107;
    full.serial_number = serial;
    full.release_number = 0x0203;
    full.manufacturer_string = manufacturer;
    full.product_string = product;
    full.usage_page = 0xFF00;
    full.usage = 0x0001;
    full.interface_number = 3;

    const auto info = hid::DeviceInfo::fromHidInfo (full);
    EXPECT_EQ (info.path, "/dev/hidraw3");
    EXPECT_EQ (info.vendorId, 0x352F);
    EXPECT_EQ (info.productId, 0x0107);
    EXPECT_EQ (info.serialNumber, "S-1");
    EXPECT_EQ (info.releaseNumber, 0x0203);
    EXPECT_EQ (info.manufacturer, "Hushwell");
    EXPECT_EQ (info.product, juce::String (product));
    EXPECT_EQ (info.usagePage, 0xFF00);
    EXPECT_EQ (info.usage, 0x0001);
    EXPECT_EQ (info.interfaceNumber, 3);

    hid_device_info bare {};
    const auto empty = hid::DeviceInfo::fromHidInfo (bare);
    EXPECT_TRUE (empty.path.isEmpty());
    EXPECT_TRUE (empty.serialNumber.isEmpty());
    EXPECT_TRUE (empty.manufacturer.isEmpty());
    EXPECT_TRUE (empty.product.isEmpty());

    // Three ways to break UTF-8: a continuation byte with no lead byte, a three-byte sequence cut
    // off after two, and a lead byte UTF-8 does not have. Such a path has to come out empty
    // instead of altered, since an altered one would name another device or none.
    for (const char* notUtf8 : { "/dev/hid\x80raw", "/dev/hidraw\xE4\xB8", "/dev/\xF8\x88\x80\x80\x80" })
    {
        // The path member needs writable storage. It points into this copy, so it is valid until
        // the end of this iteration and is set anew in the next.
        std::string copy (notUtf8);
        bare.path = copy.data();
        EXPECT_TRUE (hid::DeviceInfo::fromHidInfo (bare).path.isEmpty()) << notUtf8;
    }
}

TEST_F (HidScannerFixture, ListWalksTheEnumerationInOrderAndStopsAtItsEnd)
{
    simulated_vrx50::plug (deviceAt ("sim:a"));
    simulated_vrx50::plug (deviceAt ("sim:b", 0x0107));

    hid::DeviceList list;
    ASSERT_TRUE (list.hasNext());
    EXPECT_EQ (list.next().path, "sim:a");
    ASSERT_TRUE (list.hasNext());
    const auto second = list.next();
    EXPECT_EQ (second.path, "sim:b");
    EXPECT_EQ (second.productId, 0x0107);
    EXPECT_FALSE (list.hasNext());

    // Calling next() past the end is allowed: it gives an empty DeviceInfo and leaves the list at
    // its end.
    EXPECT_TRUE (list.next().path.isEmpty());
    EXPECT_FALSE (list.hasNext());
}

TEST_F (HidScannerFixture, ListFreesAnEnumerationItDidNotWalk)
{
    simulated_vrx50::plug (deviceAt ("sim:a"));
    simulated_vrx50::plug (deviceAt ("sim:b"));

    {
        hid::DeviceList list;
        // Two devices are plugged in but the count is 1, as it counts whole enumerations and not
        // their entries.
        EXPECT_EQ (simulated_vrx50::liveEnumerationCount(), 1);
        // Moves the list off its first entry. The destructor must still free from the head that
        // hid_enumerate returned, not from the current position.
        list.next();
    }

    EXPECT_EQ (simulated_vrx50::liveEnumerationCount(), 0);
}

TEST_F (HidScannerFixture, EnumerateDevicesReturnsAllDevicesInOrder)
{
    EXPECT_TRUE (hid::DeviceScanner::enumerateDevices().isEmpty());

    // A foreign vendor id and a missing serial number show that enumerateDevices() filters nothing
    // out: choosing the right device is left to its caller.
    auto other = deviceAt ("sim:other");
    other.vendorId = 0x1234;
    other.hasSerial = false;
    simulated_vrx50::plug (deviceAt ("sim:a"));
    simulated_vrx50::plug (other);

    const auto devices = hid::DeviceScanner::enumerateDevices();
    EXPECT_EQ (pathsOf (devices), juce::StringArray ({ "sim:a", "sim:other" }));
    EXPECT_EQ (devices[0].serialNumber, "VRX50-0001");
    EXPECT_EQ (devices[0].manufacturer, "Hushwell");
    EXPECT_EQ (devices[0].product, "VRX50");
    EXPECT_EQ (devices[1].vendorId, 0x1234);
    EXPECT_TRUE (devices[1].serialNumber.isEmpty());
}

TEST (HidDeviceScanner, OnlyTheCountTellsAChange)
{
    const auto listOf = [] (std::initializer_list<const char*> paths)
    {
        juce::Array<hid::DeviceInfo> list;

        for (const auto* path : paths)
        {
            hid::DeviceInfo info;
            info.path = path;
            list.add (info);
        }

        return list;
    };

    EXPECT_FALSE (hid::DeviceScanner::hasListChanged ({}, {}));
    EXPECT_TRUE (hid::DeviceScanner::hasListChanged ({}, listOf ({ "a" })));
    EXPECT_TRUE (hid::DeviceScanner::hasListChanged (listOf ({ "a", "b" }), listOf ({ "a" })));
    // Different paths with equal counts are no change, which is what lets a swap between two ticks
    // pass unnoticed.
    EXPECT_FALSE (hid::DeviceScanner::hasListChanged (listOf ({ "a" }), listOf ({ "b" })));
}

TEST_F (HidScannerFixture, TicksBroadcastOnlyWhenTheNumberOfDevicesChanges)
{
    ChangeCounter counter;
    hid::DeviceScanner scanner;
    scanner.addChangeListener (&counter);

    scanner.timerCallback();
    // Waiting is needed before checking that nothing came: without the pump a wrongly sent message
    // would still be queued and the check would pass.
    pump (20);
    EXPECT_EQ (counter.changes, 0);

    const auto first = simulated_vrx50::plug (deviceAt ("sim:a"));
    scanner.timerCallback();
    ASSERT_TRUE (pumpUntil ([&] { return counter.changes == 1; }));
    EXPECT_EQ (pathsOf (scanner.getDevices()), juce::StringArray ({ "sim:a" }));

    scanner.timerCallback();
    pump (20);
    EXPECT_EQ (counter.changes, 1);

    // One device swapped for another between two ticks goes unnoticed.
    simulated_vrx50::unplug (first);
    simulated_vrx50::plug (deviceAt ("sim:b"));
    scanner.timerCallback();
    pump (20);
    EXPECT_EQ (counter.changes, 1);
    // The stored list is replaced only together with a changed count, so it still names the
    // unplugged device.
    EXPECT_EQ (pathsOf (scanner.getDevices()), juce::StringArray ({ "sim:a" }));

    simulated_vrx50::plug (deviceAt ("sim:c"));
    scanner.timerCallback();
    ASSERT_TRUE (pumpUntil ([&] { return counter.changes == 2; }));
    // The count goes from 1 to 2, and the new list now also brings in sim:b, which the tick before
    // had passed over.
    EXPECT_EQ (pathsOf (scanner.getDevices()), juce::StringArray ({ "sim:b", "sim:c" }));

    scanner.removeChangeListener (&counter);
}

TEST_F (HidScannerFixture, ATimerStartedByItsOwnerScansUntilTheScannerIsDestroyed)
{
    ChangeCounter counter;
    auto scanner = std::make_unique<hid::DeviceScanner>();
    scanner->addChangeListener (&counter);
    scanner->startTimer (10);

    simulated_vrx50::plug (deviceAt ("sim:a"));
    ASSERT_TRUE (pumpUntil ([&] { return counter.changes == 1; }));

    // A change found by the last tick is still to be delivered when the scanner goes.
    simulated_vrx50::plug (deviceAt ("sim:b"));
    scanner->stopTimer();
    scanner->timerCallback();
    // No message has been pumped since the tick, so its change is still pending here. Destroying
    // the scanner must cancel it; otherwise the pump below would raise the count to 2.
    scanner.reset();
    pump (50);
    EXPECT_EQ (counter.changes, 1);
}

TEST_F (HidScannerFixture, BothScannersEnumerateUnderTheOneProcessWideLock)
{
    // While the lock is held nothing may happen, and no event can show that: each check gives the
    // scanner a window to do the wrong thing. A slow machine can only make the window too short
    // to catch a fault, never fail a sound scanner.
    simulated_vrx50::plug();
    std::atomic<bool> enumerated { false };

    {
        const juce::ScopedLock held (hid::getEnumerationLock());
        // The scan needs a thread of its own: juce::CriticalSection is re-entrant, so on this
        // thread the call would get through the held lock.
        std::thread scan ([&] { hid::DeviceScanner::enumerateDevices(); enumerated = true; });
        juce::Thread::sleep (100);
        // EXPECT rather than ASSERT, since returning early would destroy a thread not yet joined
        // and end the process.
        EXPECT_FALSE (enumerated) << "DeviceScanner enumerated while another enumeration held the lock";

        // Gives the lock up for the join. Joining with it held would deadlock, as the scan waits
        // for it. It is taken again at the end of the block, just before the outer ScopedLock
        // releases it.
        const juce::ScopedUnlock released (hid::getEnumerationLock());
        scan.join();
    }

    EXPECT_TRUE (enumerated);

    {
        // The link outlives the inner block, so the same scanner that was held back is seen to
        // open the device once the lock is free.
        DeviceComm link (DeviceProtocol::kDeviceVendorId, DeviceProtocol::kDeviceProductIdA);

        {
            const juce::ScopedLock held (hid::getEnumerationLock());
            link.start();
            juce::Thread::sleep (300);
            EXPECT_FALSE (link.isDeviceOpen()) << "the link's scanner enumerated while the lock was held";
        }

        EXPECT_TRUE (pumpUntil ([&] { return link.isDeviceOpen(); }));
    }

    // The link is destroyed by now; messages it may have left queued are dispatched here and not
    // in a later test.
    pump (50);
}
