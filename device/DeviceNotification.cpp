/*
 * Reports hidraw arrivals and removals by letting the JUCE message loop watch the socket of a udev
 * monitor. The first registered callback opens the monitor; when its socket becomes readable,
 * receiveEvents drains it and passes each event to dispatchDeviceChange, which copies the callback
 * under the lock and calls it after releasing it. All of this shares one Registration, whose
 * generation number ties a message-loop callback to the monitor it was made for.
 */
#include "DeviceNotification.h"
#include "DeviceNotificationHooks.h"

#include "DeviceChangeEvent.h"

#include <juce_events/juce_events.h>

#include <libudev.h>

#include <memory>
#include <mutex>

namespace
{
    /** A udev monitor of hidraw devices whose socket the JUCE message loop watches. */
    class HidrawMonitor
    {
    public:
        /** Opens the monitor; null when udev cannot be reached or the socket cannot be set up. */
        static std::unique_ptr<HidrawMonitor> open()
        {
            auto* context = udev_new();

            if (context == nullptr)
                return {};

            // The "udev" source delivers events after the udev daemon has handled them, later than
            // the "kernel" source would.
            auto* monitor = udev_monitor_new_from_netlink (context, "udev");

            if (monitor == nullptr)
            {
                udev_unref (context);
                return {};
            }

            // From here the object owns both pointers, so the failure return below releases them
            // through the destructor. Before this point they must be released by hand.
            std::unique_ptr<HidrawMonitor> result (new HidrawMonitor (context, monitor));

            // The filter is set before receiving is enabled, so events of other subsystems do not
            // reach the socket first.
            if (udev_monitor_filter_add_match_subsystem_devtype (monitor, "hidraw", nullptr) < 0
                || udev_monitor_enable_receiving (monitor) < 0
                || udev_monitor_get_fd (monitor) < 0)
                return {};

            return result;
        }

        ~HidrawMonitor()
        {
            // The monitor was made from the context, so it is released first.
            udev_monitor_unref (monitor);
            udev_unref (context);
        }

        int getFd() const  { return udev_monitor_get_fd (monitor); }

        /** The next event waiting on the socket, or nothing when none is (the socket never blocks). */
        std::optional<hid::DeviceChangeEvent> receive()
        {
            auto* device = udev_monitor_receive_device (monitor);

            if (device == nullptr)
                return {};

            // udev gives null for a missing property, which std::string must not be built from.
            // The texts belong to the device, so they are copied before it is released.
            const auto text = [] (const char* t) { return t != nullptr ? std::string (t) : std::string(); };
            hid::DeviceChangeEvent event { text (udev_device_get_action (device)),
                                           text (udev_device_get_devnode (device)),
                                           text (udev_device_get_devpath (device)) };
            udev_device_unref (device);
            return event;
        }

    private:
        HidrawMonitor (udev* udevContext, udev_monitor* udevMonitor)
            : context (udevContext), monitor (udevMonitor)
        {
        }

        udev* const context;
        udev_monitor* const monitor;

        JUCE_DECLARE_NON_COPYABLE (HidrawMonitor)
    };

    /** The process's one registration. The lock guards every field; callbacks run outside it. */
    struct Registration
    {
        std::mutex lock;
        hid_device_notification_callback callback = nullptr;
        void* userData = nullptr;
        std::unique_ptr<HidrawMonitor> monitor;
        unsigned generation = 0; // tells a message-loop callback of an earlier monitor from the current one
    };

    Registration& registration()
    {
        static Registration instance;
        return instance;
    }

    void receiveEvents (unsigned generation)
    {
        auto& r = registration();

        for (;;)
        {
            std::optional<hid::DeviceChangeEvent> event;

            {
                const std::lock_guard lock (r.lock);

                // Checked again for each event, because the callback may have unregistered or
                // registered anew in between. If generation 1 was stopped and generation 2
                // started, a leftover call carrying 1 returns here and leaves the new monitor's
                // events alone.
                if (r.monitor == nullptr || r.generation != generation)
                    return;

                // Read under the lock, so another thread cannot destroy the monitor during the
                // call.
                event = r.monitor->receive();
            }

            if (! event)
                return;

            // The lock is released by now: std::mutex is not recursive, so a callback that
            // registers or unregisters would otherwise deadlock.
            hid::dispatchDeviceChange (*event);
        }
    }

    void stopListening (Registration& r)
    {
        if (r.monitor != nullptr)
        {
            // The descriptor must leave the message loop while it is still open; once closed, its
            // number can be reused for something else.
            juce::LinuxEventLoop::unregisterFdCallback (r.monitor->getFd());
            r.monitor.reset();
        }

        r.callback = nullptr;
        r.userData = nullptr;
    }

    bool startListening (Registration& r)
    {
        // The events are read by the message loop: without one, nothing would ever read them.
        if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
            return false;

        auto monitor = HidrawMonitor::open();

        if (monitor == nullptr)
            return false;

        // The caller holds the lock, so a receiveEvents that starts right after the registration
        // below waits until the monitor is stored.
        const auto generation = ++r.generation;
        juce::LinuxEventLoop::registerFdCallback (monitor->getFd(), [generation] (int) { receiveEvents (generation); });
        r.monitor = std::move (monitor);
        return true;
    }
}

extern "C" void hid_register_device_notification (hid_device_notification_callback callback, void* userData)
{
    auto& r = registration();
    const std::lock_guard lock (r.lock);

    if (callback == nullptr)
    {
        stopListening (r);
        return;
    }

    // A stored callback means the monitor already runs, so replacing it skips startListening and
    // loses no waiting events.
    if (r.callback == nullptr && ! startListening (r))
        return;

    r.callback = callback;
    r.userData = userData;
}

namespace hid
{
    int getDeviceNotificationFd()
    {
        auto& r = registration();
        const std::lock_guard lock (r.lock);
        return r.monitor != nullptr ? r.monitor->getFd() : -1;
    }

    bool dispatchDeviceChange (const DeviceChangeEvent& event)
    {
        auto& r = registration();
        hid_device_notification_callback callback = nullptr;
        void* userData = nullptr;

        {
            // Both fields are copied under one lock, so a callback is not paired with the user
            // data of another registration.
            const std::lock_guard lock (r.lock);
            callback = r.callback;
            userData = r.userData;
        }

        return deliverDeviceChange (event, callback, userData);
    }
}
