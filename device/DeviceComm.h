#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>

struct hid_device_;
struct hid_device_info;

/** Receives the six words of a device reply on the message thread. */
using DeviceReplyCallback = void (*) (uint16_t command, int16_t value, uint16_t word3, int16_t word4, uint16_t word5, int16_t word6);

/** Receives every link change on the message thread: true when a device was opened, false after each
    scan that opened nothing.
*/
using DeviceConnectionCallback = void (*) (bool connected);

/** The process-wide receivers of the link's replies and link changes; null until the control panel sets them. */
extern DeviceReplyCallback deviceReplyCallback;
extern DeviceConnectionCallback deviceConnectionCallback;

/** Calls deviceReplyCallback when it is set. Message thread. */
void invokeReplyCallback (uint16_t command, int16_t value, uint16_t word3, int16_t word4, uint16_t word5, int16_t word6);

/** Calls deviceConnectionCallback when it is set. Message thread. */
void invokeConnectionCallback (bool connected);

//==============================================================================
/** The link to the VRX50 over hidapi. Once started, a scanner job finds and opens the device while
    none is open and a reader job reads its reports; both hand their results to the message thread
    through the two process-wide callbacks. Reports are written on the caller's thread (the message
    thread); a write that fails closes the device, and the scanner then reports the link lost. Once
    armed, a heartbeat keeps the link alive.
*/
class DeviceComm
{
public:
    /** Creates a link that is not started; the ids are kept but scanning matches the VRX50's own ids. */
    DeviceComm (uint16_t vendorId, uint16_t productId);

    /** Stops both jobs, closes the device, shuts hidapi down and stops the heartbeat. */
    ~DeviceComm();

    /** Starts the scanner and the reader on a pool of two threads. A link that already runs stops its
        jobs first, so no pool is deleted while its jobs loop.
    */
    void start();

    /** Writes a set report and returns true when it was written; nothing is written when no device is
        open, and a failed write closes it.
    */
    bool sendCommand (uint16_t command, int16_t value);

    /** Writes a query report like sendCommand; after a write that did not fail, logs the report and the
        result and pauses 60 ms on the calling thread.
    */
    void sendQuery (uint16_t command, int16_t value);

    /** Closes the device if one is open. */
    void close();

    /** Reads one input report into a 64-byte buffer (zeroed first), waiting up to kReadTimeoutMs
        (100 ms) for it: the report's length, 0 when none came, -1 when no device is open or the read failed.
    */
    int readReport (uint8_t* buffer);

    /** Writes a 12-byte report; -1 when no device is open. */
    int writeReport (const uint8_t* report);

    /** The checksum of an output report over its bytes 1 to 9. */
    static uint16_t computeChecksum (const uint8_t* report) noexcept;

    /** Arms the heartbeat with the given value (700 on, 0 suspended: the timer runs and sends nothing)
        and restarts its 700 ms timer.
    */
    void setHeartbeat (int16_t value);

    /** Holds back the heartbeat's writes while true, whatever its value; its timer keeps running. The
        control panel holds it while a connect sequence writes its queries.
    */
    void setHeartbeatHeld (bool shouldBeHeld) noexcept  { heartbeatHeld = shouldBeHeld; }

    /** True while the heartbeat's writes are held back. */
    bool isHeartbeatHeld() const noexcept           { return heartbeatHeld; }

    /** The heartbeat value: 700 while armed, 0 while suspended or never armed. */
    uint16_t getHeartbeatValue() const noexcept     { return heartbeatValue; }

    /** True while the heartbeat timer runs. */
    bool isHeartbeatTimerRunning() const noexcept   { return heartTimer.isTimerRunning(); }

    /** True while a device is open. */
    bool isDeviceOpen() const noexcept              { return device.load() != nullptr; }

    /** The heartbeat timer: sends the owner's heartbeat every 700 ms while its value is not 0. */
    class HeartTimer : public juce::Timer
    {
    public:
        explicit HeartTimer (DeviceComm* ownerLink) : owner (ownerLink) {}
        ~HeartTimer() override;

        void timerCallback() override;

    private:
        DeviceComm* owner;
    };

private:
    void scannerLoop();
    void readerLoop();
    bool openMatchingDevice (const hid_device_info& candidate);
    bool shouldKeepRunning() const;
    void stopJobs();

    [[maybe_unused]] uint16_t vendorId, productId;
    std::atomic<bool> running { false };
    std::atomic<hid_device_*> device { nullptr };
    // The handle is read under readLock and written under writeLock, so neither waits for the other;
    // opening and closing take both, in that order.
    juce::CriticalSection readLock, writeLock;
    bool lastReadFailed = false; // guarded by readLock
    juce::WaitableEvent stopRequested { true };
    juce::WaitableEvent deviceClosed; // wakes the scanner, which waits for it while the device is open
    juce::WaitableEvent deviceOpened; // wakes the reader, which waits for it while no device is open
    std::unique_ptr<juce::ThreadPool> pool;
    HeartTimer heartTimer { this };
    uint16_t heartbeatCommand = 0;
    uint16_t heartbeatValue = 0;
    bool heartbeatHeld = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceComm)
};
