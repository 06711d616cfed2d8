/*
 * Funnels device enumeration through one process-wide lock, held until hid_enumerate has returned.
 */
#include "HidEnumeration.h"

#include <hidapi/hidapi.h>

namespace hid
{
    juce::CriticalSection& getEnumerationLock() noexcept
    {
        // Built on first use, which C++ makes thread-safe.
        static juce::CriticalSection lock;
        return lock;
    }

    hid_device_info* enumerate (uint16_t vendorId, uint16_t productId)
    {
        const juce::ScopedLock lock (getEnumerationLock());
        return hid_enumerate (vendorId, productId);
    }
}
