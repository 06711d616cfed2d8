#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

/** Test control of the simulated VRX50 microphone that stands in for hidapi. The hidapi functions of
    this library act on the devices plugged here; these functions set the scene and read back what the
    program under test did. All of them are thread-safe. */
namespace simulated_vrx50
{
    /** What one simulated device looks like to hidapi and what its firmware reports. */
    struct DeviceSpec
    {
        unsigned short vendorId = 0x352F, productId = 0x0105;
        int interfaceNumber = 0;
        std::wstring serial = L"VRX50-0001";   // hasSerial false -> serial_number is nullptr in hid_device_info
        bool hasSerial = true;
        std::string path = "sim:0";            // hasPath false -> path is nullptr
        bool hasPath = true;
        unsigned char firmwareMajor = 1, firmwareMinor = 0, firmwarePatch = 6;
        unsigned short modelWord5 = 0x3130;    // model information reply word5
    };

    /** One report that hid_write accepted, with the device it went to and the time it was written. */
    struct WrittenReport
    {
        int deviceId;
        std::vector<unsigned char> bytes;
        std::chrono::steady_clock::time_point when;
    };

    /** Unplugs and forgets every device, closes every handle, clears the written reports and all
        counters and forgets that hid_exit was called. Device ids start again at 1. */
    void reset();

    /** Plugs in a new device; it appears at the end of later enumerations with noise cancelling on and
        gain 50. Returns its id. */
    int plug (const DeviceSpec& spec = {});

    /** Pulls the device out: it leaves the enumerations, its queued input is dropped and its open
        handles fail every later write and read with -1. Unknown ids are ignored. */
    void unplug (int deviceId);

    /** Plugs the device in again with the same DeviceSpec, at the end of the enumeration order. Handles
        opened before stay dead, even when the device was never unplugged. The device keeps its noise
        cancelling state and gain, as the microphone keeps its settings without power. */
    void replug (int deviceId);

    /** While set, hid_open_path and hid_open on this device return nullptr, as for a device held by
        another program. */
    void setRefuseOpen (int deviceId, bool refuse);

    /** While set, hid_write to this device returns -1 and records nothing. */
    void setFailWrites (int deviceId, bool fail);

    /** From now on each hid_write to this device first stalls for the given time (0: none), as a
        device that does not take its reports; then it fails with -1 when thenFail is set (as the
        kernel's write time-out does), or is taken as usual. A stalled write ends early, with -1, when
        its handle is closed, the device is unplugged or the simulator is reset. */
    void setWriteStall (int deviceId, int milliseconds, bool thenFail);

    /** While the list is not empty, every read of this device that finds no queued input returns the
        next report of the list at once, round and round, as a device that floods its reports. */
    void setInputFlood (int deviceId, std::vector<std::vector<unsigned char>> reports);

    /** Queues the bytes as one input report of the device, read after the replies queued before it.
        Any length and content is accepted; input to an unplugged or unknown device is dropped. */
    void feedInput (int deviceId, std::vector<unsigned char> bytes);

    /** Every report accepted by hid_write since the last reset or clear, all devices, in write order. */
    std::vector<WrittenReport> writtenReports();

    /** Forgets the written reports; waitForWrites counts from here. */
    void clearWrittenReports();

    /** Blocks until at least count reports are recorded (see writtenReports) or timeoutMs has passed.
        Returns whether the count was reached. */
    bool waitForWrites (size_t count, int timeoutMs);

    /** Blocks until some thread is inside a hidapi read, waiting for input that has not come, or
        timeoutMs has passed. Returns whether one is waiting. */
    bool waitForWaitingRead (int timeoutMs);

    /** Handles opened and not yet closed, dead ones (of unplugged devices) included. */
    int openHandleCount();

    /** Successful hid_open and hid_open_path calls since the last reset. */
    int openCount();

    /** hid_write calls that are stalling right now (see setWriteStall). */
    int stallingWriteCount();

    /** Lists returned by hid_enumerate and not yet freed with hid_free_enumeration. Lists survive a
        reset. */
    int liveEnumerationCount();

    /** hidapi calls other than hid_init made after hid_exit and before the next hid_init, added up
        since the last reset. */
    int callsAfterExit();

    /** Whether hid_exit was called since the last reset. */
    bool exitCalled();

    /** The device's noise cancelling state (0 off, 1 on), or -1 for an unknown id. */
    int noiseCancelState (int deviceId);

    /** The device's gain (1 to 100), or -1 for an unknown id. */
    int gain (int deviceId);

    /** hid_write calls that returned -1 on a known handle (dead handle, refused write, bad arguments)
        since the last reset. */
    int failedWriteCount();
}
