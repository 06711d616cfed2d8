/*
 * Polls for HID devices by building a complete new list on each tick and comparing it with the
 * stored one.
 */
#include "HidDeviceScanner.h"

#include "HidDeviceList.h"

namespace hid
{
    DeviceScanner::~DeviceScanner()
    {
        stopTimer();
    }

    juce::Array<DeviceInfo> DeviceScanner::enumerateDevices()
    {
        juce::Array<DeviceInfo> found;

        for (DeviceList list; list.hasNext();)
            found.add (list.next());

        return found;
    }

    bool DeviceScanner::hasListChanged (const juce::Array<DeviceInfo>& previous, const juce::Array<DeviceInfo>& found) noexcept
    {
        return previous.size() != found.size();
    }

    void DeviceScanner::timerCallback()
    {
        auto found = enumerateDevices();

        if (! hasListChanged (devices, found))
            return;

        // Stored before the message goes out, so a listener that calls getDevices sees the new
        // list.
        devices = std::move (found);
        sendChangeMessage();
    }
}
