#pragma once

#include "HidDeviceInfo.h"

#include <juce_events/juce_events.h>

namespace hid
{
    /** A polling scanner of all attached HID devices. Each timer tick enumerates them and, when their
        number differs from the last list, keeps the new list and sends a change message (listeners
        run asynchronously on the message thread). Only the count is compared: a device replaced by
        another between two ticks is not broadcast. It does nothing until its owner starts the timer.
    */
    class DeviceScanner : public juce::ChangeBroadcaster,
                          public juce::Timer
    {
    public:
        DeviceScanner() = default;

        /** Stops the timer; change messages still pending are cancelled. */
        ~DeviceScanner() override;

        /** Every attached HID device in enumeration order; the hidapi list is freed before returning. */
        static juce::Array<DeviceInfo> enumerateDevices();

        /** True when a freshly found list counts as a change from the previous one: their sizes differ. */
        static bool hasListChanged (const juce::Array<DeviceInfo>& previous, const juce::Array<DeviceInfo>& found) noexcept;

        /** One scan: enumerates, and on a change keeps the new list and sends a change message. */
        void timerCallback() override;

        /** The last list that was broadcast; empty before the first change. */
        const juce::Array<DeviceInfo>& getDevices() const noexcept  { return devices; }

    private:
        juce::Array<DeviceInfo> devices;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceScanner)
    };
}
