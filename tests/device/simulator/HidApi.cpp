// The hidapi 0.13 functions, answered by the simulated devices instead of hidraw.

#include "Simulator.h"

using simulated_vrx50::Simulator;

namespace
{
    // Has static storage because hid_version() hands out its address, which callers may keep. The
    // numbers come from the hidapi header this was compiled with.
    const hid_api_version libraryVersion { HID_API_VERSION_MAJOR, HID_API_VERSION_MINOR, HID_API_VERSION_PATCH };
}

// C linkage and the exact signatures of hidapi.h let the linker resolve a program's hidapi calls
// to these functions. They keep no state of their own: each goes to the one Simulator, so handles
// and lists from one function are known to the others.
extern "C"
{
    int HID_API_EXPORT HID_API_CALL hid_init (void)
    {
        return Simulator::get().init();
    }

    int HID_API_EXPORT HID_API_CALL hid_exit (void)
    {
        return Simulator::get().exit();
    }

    // As in hidapi, the caller owns the returned list and must give its head back to
    // hid_free_enumeration() once.
    struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate (unsigned short vendor_id, unsigned short product_id)
    {
        return Simulator::get().enumerate (vendor_id, product_id);
    }

    void HID_API_EXPORT HID_API_CALL hid_free_enumeration (struct hid_device_info* devs)
    {
        Simulator::get().freeEnumeration (devs);
    }

    HID_API_EXPORT hid_device* HID_API_CALL hid_open (unsigned short vendor_id, unsigned short product_id, const wchar_t* serial_number)
    {
        return Simulator::get().open (vendor_id, product_id, serial_number);
    }

    HID_API_EXPORT hid_device* HID_API_CALL hid_open_path (const char* path)
    {
        return Simulator::get().openPath (path);
    }

    int HID_API_EXPORT HID_API_CALL hid_write (hid_device* dev, const unsigned char* data, size_t length)
    {
        return Simulator::get().write (dev, data, length);
    }

    // The timeout is passed on with the call, whereas hid_read() below has none and depends on the
    // mode chosen with hid_set_nonblocking().
    int HID_API_EXPORT HID_API_CALL hid_read_timeout (hid_device* dev, unsigned char* data, size_t length, int milliseconds)
    {
        return Simulator::get().read (dev, data, length, milliseconds);
    }

    int HID_API_EXPORT HID_API_CALL hid_read (hid_device* dev, unsigned char* data, size_t length)
    {
        return Simulator::get().read (dev, data, length);
    }

    int HID_API_EXPORT HID_API_CALL hid_set_nonblocking (hid_device* dev, int nonblock)
    {
        return Simulator::get().setNonBlocking (dev, nonblock);
    }

    // Feature reports and hid_get_input_report() are all refused in the same way. The buffer and
    // its length are unnamed and not passed on, so nothing is sent and a caller's buffer stays as
    // it was.
    int HID_API_EXPORT HID_API_CALL hid_send_feature_report (hid_device* dev, const unsigned char*, size_t)
    {
        return Simulator::get().refuseControlTransfer (dev);
    }

    int HID_API_EXPORT HID_API_CALL hid_get_feature_report (hid_device* dev, unsigned char*, size_t)
    {
        return Simulator::get().refuseControlTransfer (dev);
    }

    int HID_API_EXPORT HID_API_CALL hid_get_input_report (hid_device* dev, unsigned char*, size_t)
    {
        return Simulator::get().refuseControlTransfer (dev);
    }

    // As with hidapi itself, the handle must not be used after this call.
    void HID_API_EXPORT HID_API_CALL hid_close (hid_device* dev)
    {
        Simulator::get().close (dev);
    }

    // The three text getters differ only in the StringKind they pass. By hidapi's convention
    // maxlen counts wide characters, not bytes.
    int HID_API_EXPORT_CALL hid_get_manufacturer_string (hid_device* dev, wchar_t* string, size_t maxlen)
    {
        return Simulator::get().getString (dev, Simulator::StringKind::manufacturer, string, maxlen);
    }

    int HID_API_EXPORT_CALL hid_get_product_string (hid_device* dev, wchar_t* string, size_t maxlen)
    {
        return Simulator::get().getString (dev, Simulator::StringKind::product, string, maxlen);
    }

    int HID_API_EXPORT_CALL hid_get_serial_number_string (hid_device* dev, wchar_t* string, size_t maxlen)
    {
        return Simulator::get().getString (dev, Simulator::StringKind::serial, string, maxlen);
    }

    struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_get_device_info (hid_device* dev)
    {
        return Simulator::get().deviceInfo (dev);
    }

    // Neither the index nor the buffer reaches the Simulator, so the outcome cannot depend on
    // which string is asked for, and no text is written.
    int HID_API_EXPORT_CALL hid_get_indexed_string (hid_device* dev, int, wchar_t*, size_t)
    {
        return Simulator::get().getIndexedString (dev);
    }

    HID_API_EXPORT const wchar_t* HID_API_CALL hid_error (hid_device* dev)
    {
        return Simulator::get().error (dev);
    }

    // The version needs nothing from the Simulator, so the call is reported to it separately;
    // without that line it would be missing from the count of calls.
    HID_API_EXPORT const struct hid_api_version* HID_API_CALL hid_version (void)
    {
        Simulator::get().countCall();
        return &libraryVersion;
    }

    // Comes from the same header as libraryVersion, so the text and the numbers agree.
    HID_API_EXPORT const char* HID_API_CALL hid_version_str (void)
    {
        Simulator::get().countCall();
        return HID_API_VERSION_STR;
    }
}
