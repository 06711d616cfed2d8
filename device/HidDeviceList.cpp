/*
 * Walks a hidapi linked list with a cursor that starts at the head and follows the next pointers
 * until null.
 */
#include "HidDeviceList.h"

#include "HidEnumeration.h"

#include <hidapi/hidapi.h>

namespace hid
{
    DeviceList::DeviceList()
        : head (enumerate (0, 0)), current (head)
    {
    }

    DeviceList::~DeviceList()
    {
        // Frees from head, because current has moved on and may be null.
        hid_free_enumeration (head);
    }

    bool DeviceList::hasNext() const noexcept
    {
        return current != nullptr;
    }

    DeviceInfo DeviceList::next()
    {
        if (current == nullptr)
            return {};

        auto info = DeviceInfo::fromHidInfo (*current);
        current = current->next;
        return info;
    }
}
