#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

struct hid_device_info;

namespace hid
{
    /** The one lock that serialises hid_enumerate in this process. hidapi's enumeration is not safe to
        run on two threads at once (it keeps process-wide state, such as its last error text), and the
        link's scanner and DeviceScanner may enumerate at the same time.
    */
    juce::CriticalSection& getEnumerationLock() noexcept;

    /** hid_enumerate under the enumeration lock: the devices matching vendorId and productId (0 for
        any), or null for none. The caller frees the list with hid_free_enumeration.
    */
    hid_device_info* enumerate (uint16_t vendorId, uint16_t productId);
}
