#pragma once

/* The device-change notification the program exports for other code in its process: a callback for
   every HID device that arrives or is removed, with its vendor id, product id and path. On Linux the
   events come from udev's hidraw devices; the path is the device node (/dev/hidrawN), the text that
   hid_open_path takes.
*/

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/** Called on the JUCE message thread for each arrival (removed 0) or removal (removed 1) of a HID
    device; path is valid during the call only.
*/
typedef void (*hid_device_notification_callback) (uint16_t vendorId, uint16_t productId, const char* path,
                                                  int removed, void* userData);

/** Registers, replaces or removes the process's one device-change callback.
    - callback null: stops listening and forgets the callback and user data.
    - callback set while one is stored: only the callback and user data are replaced.
    - callback set while none is stored: starts listening, then stores both. When that fails (no JUCE
      message loop in the process, or udev cannot be reached) nothing is stored.
    The events are delivered by the JUCE message loop, which the caller's process must run.
*/
__attribute__ ((visibility ("default")))
void hid_register_device_notification (hid_device_notification_callback callback, void* userData);

#ifdef __cplusplus
}
#endif
