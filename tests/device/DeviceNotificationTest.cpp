/*
 * Checks how a device notification is registered, replaced and removed on Linux. Registering opens
 * a udev monitor and has the JUCE message loop watch its descriptor; a descriptor of -1 stands for
 * no monitor. The tests pass events to dispatchDeviceChange and read from a shared list which
 * callback ran and with what data. The registration outlives a single test, so the fixture empties
 * the list before each test and unregisters after it.
 */
#include <gtest/gtest.h>

#include "DeviceChangeEvent.h"
#include "DeviceNotificationHooks.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
    // The letter tells which of the recorders was called.
    struct Call
    {
        char callback;
        std::string path;
        int removed;
        void* userData;
    };

    std::vector<Call> calls;

    // The letter is a template argument, so record<'A'> and record<'B'> are two separate functions
    // that still fit a plain function pointer.
    template <char name>
    void record (uint16_t, uint16_t, const char* path, int removed, void* userData)
    {
        calls.push_back ({ name, path, removed, userData });
    }

    // Removes the registration while the dispatch that called it is still running.
    void unregisterFromInside (uint16_t, uint16_t, const char*, int, void*)
    {
        calls.push_back ({ 'U', {}, 0, nullptr });
        hid_register_device_notification (nullptr, nullptr);
    }

    const hid::DeviceChangeEvent arrival { "add", "/dev/hidraw5",
                                           "/devices/pci0000:00/usb1/1-1/1-1:1.0/0003:352F:0105.0007/hidraw/hidraw5" };

    bool isWatchedByTheMessageLoop (int fd)
    {
        const auto fds = juce::LinuxEventLoopInternal::getRegisteredFds();
        return std::find (fds.begin(), fds.end(), fd) != fds.end();
    }

    struct DeviceNotificationFixture : public ::testing::Test
    {
        DeviceNotificationFixture()            { calls.clear(); }
        // Runs after a failed ASSERT too, so a test that stops early leaves no monitor behind.
        ~DeviceNotificationFixture() override  { hid_register_device_notification (nullptr, nullptr); }

        // Their addresses tell one registration's user data from another's.
        int a = 0, b = 0;
    };
}

// The udev monitor opens here, but the machine has no hidraw devices and no udev daemon that would
// announce one: the events below are handed to the same function the monitor's reader calls.
TEST_F (DeviceNotificationFixture, RegisterReplaceUnregisterAndRegisterAgain)
{
    EXPECT_EQ (hid::getDeviceNotificationFd(), -1);
    EXPECT_FALSE (hid::dispatchDeviceChange (arrival));

    hid_register_device_notification (record<'A'>, &a);
    const auto fd = hid::getDeviceNotificationFd();
    ASSERT_GE (fd, 0) << "the udev monitor did not open";
    EXPECT_TRUE (isWatchedByTheMessageLoop (fd));
    EXPECT_TRUE (hid::dispatchDeviceChange (arrival));

    // A second registration only replaces the callback and its data: one monitor stays.
    hid_register_device_notification (record<'B'>, &b);
    EXPECT_EQ (hid::getDeviceNotificationFd(), fd);
    EXPECT_TRUE (hid::dispatchDeviceChange ({ "remove", arrival.deviceNode, arrival.devicePath }));

    // A null callback unregisters even when user data comes with it.
    hid_register_device_notification (nullptr, &a);
    EXPECT_EQ (hid::getDeviceNotificationFd(), -1);
    EXPECT_FALSE (isWatchedByTheMessageLoop (fd));
    EXPECT_FALSE (hid::dispatchDeviceChange (arrival));

    hid_register_device_notification (record<'A'>, &a);
    // Not compared with the first descriptor, since the system may hand out the same number again.
    const auto again = hid::getDeviceNotificationFd();
    ASSERT_GE (again, 0);
    EXPECT_TRUE (isWatchedByTheMessageLoop (again));
    EXPECT_TRUE (hid::dispatchDeviceChange (arrival));

    // Five events were dispatched; the first and the fourth met no registration and must have left
    // no trace.
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_EQ (calls[0].callback, 'A');
    EXPECT_EQ (calls[0].userData, &a);
    EXPECT_EQ (calls[0].path, "/dev/hidraw5");
    EXPECT_EQ (calls[0].removed, 0);
    EXPECT_EQ (calls[1].callback, 'B');
    EXPECT_EQ (calls[1].userData, &b);
    EXPECT_EQ (calls[1].removed, 1);
    EXPECT_EQ (calls[2].callback, 'A');
    EXPECT_EQ (calls[2].userData, &a);
}

TEST_F (DeviceNotificationFixture, TheMessageLoopReadsAQuietMonitorWithoutWaiting)
{
    hid_register_device_notification (record<'A'>, &a);
    const auto fd = hid::getDeviceNotificationFd();
    ASSERT_GE (fd, 0);

    // The reader the loop calls when the socket is readable: with nothing waiting it returns at
    // once and calls nothing.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (calls.empty());
}

// The dispatch still returns true, because the callback did run, although its registration is gone
// by then. The second dispatch finds nothing to call.
TEST_F (DeviceNotificationFixture, ACallbackMayUnregisterItself)
{
    hid_register_device_notification (unregisterFromInside, nullptr);
    ASSERT_GE (hid::getDeviceNotificationFd(), 0);

    EXPECT_TRUE (hid::dispatchDeviceChange (arrival));
    EXPECT_EQ (hid::getDeviceNotificationFd(), -1);
    EXPECT_FALSE (hid::dispatchDeviceChange (arrival));
    EXPECT_EQ (calls.size(), 1u);
}

// Without a message manager there is no loop to watch the descriptor, so registering must leave
// neither a monitor nor a callback behind.
TEST_F (DeviceNotificationFixture, WithoutAMessageLoopNothingIsStored)
{
    juce::MessageManager::deleteInstance();
    hid_register_device_notification (record<'A'>, &a);
    const auto fd = hid::getDeviceNotificationFd();
    const auto delivered = hid::dispatchDeviceChange (arrival);
    // Creates the message manager anew before anything is checked; the registration below and the
    // later tests need it. The two results were taken while it was absent.
    juce::MessageManager::getInstance();

    EXPECT_EQ (fd, -1);
    EXPECT_FALSE (delivered);

    // Nothing was stored, so the next registration sets up as a first one does.
    hid_register_device_notification (record<'A'>, &a);
    EXPECT_TRUE (isWatchedByTheMessageLoop (hid::getDeviceNotificationFd()));
}
