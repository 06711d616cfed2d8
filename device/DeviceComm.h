#pragma once

#include "DeviceHandle.h"
#include "ReplyMailbox.h"
#include "ReportWriter.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>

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
    through the two process-wide callbacks, the replies through a bounded mailbox. Reports are written
    by a writer thread of the link's own, in the order they were sent, each followed by its pause, so
    the caller never waits on the device. A write that fails or stalls loses the link: the window is
    told at once that the device is gone, and the device is opened again only after a growing pause.
    Once armed, a heartbeat keeps the link alive.
*/
class DeviceComm
{
public:
    /** Told on the message thread whether a report that was sent has been written, once its pause is over. */
    using WriteDone = ReportWriter::WriteDone;

    /** Creates a link that is not started; the ids are kept but scanning matches the VRX50's own ids. */
    DeviceComm (uint16_t vendorId, uint16_t productId);

    /** Stops both jobs and the writer, closes the device, shuts hidapi down and stops the heartbeat.
        Returns within about kWriterStopWaitMs also when a write is stalled: that write's thread is
        left behind, and its device is not closed.
    */
    ~DeviceComm();

    /** Starts the scanner and the reader on a pool of two threads. A link that already runs stops its
        jobs first, so no pool is deleted while its jobs loop.
    */
    void start();

    /** Sends a set report: it is written after the reports sent before it and, once written, is
        followed by a pause of pauseAfterMs before the next one. Returns true when the report was
        accepted for writing on an open device; false when no device is open, the link is lost or
        too many reports wait. whenDone, if given, is told whether the report was written, after its
        pause; when the link is lost first, at once.
    */
    bool sendCommand (uint16_t command, int16_t value, int pauseAfterMs = 0, WriteDone whenDone = {});

    /** Sends a query report like sendCommand; once written, the report and the write's result are
        logged and the writer pauses kQueryPauseMs, then pauseAfterMs more.
    */
    bool sendQuery (uint16_t command, int16_t value, int pauseAfterMs = 0, WriteDone whenDone = {});

    /** Holds back the reports sent after this call for the given time, counted from the end of the
        writes before it; nothing is held while no device is open. whenDone is told on the message
        thread once the pause is over (or was dropped).
    */
    void pauseWrites (int milliseconds, WriteDone whenDone = {});

    /** Reads one input report into a 64-byte buffer (zeroed first), waiting up to kReadTimeoutMs
        (100 ms) for it: the report's length, 0 when none came, -1 when no device is open or the read failed.
    */
    int readReport (uint8_t* buffer);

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

    /** True while the heartbeat timer runs. */
    bool isHeartbeatTimerRunning() const noexcept   { return heartTimer.isTimerRunning(); }

    /** True while a device is open. */
    bool isDeviceOpen() const noexcept              { return handle->isOpen(); }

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
    hid_device_* openMatchingDevice (const hid_device_info& candidate);
    bool shouldKeepRunning() const;
    void stopJobs();

    [[maybe_unused]] uint16_t vendorId, productId;
    std::atomic<bool> running { false };
    const std::shared_ptr<DeviceHandle> handle = std::make_shared<DeviceHandle>();
    const std::shared_ptr<ReplyMailbox> replies;
    ReportWriter writer;
    juce::WaitableEvent stopRequested { true };
    std::unique_ptr<juce::ThreadPool> pool;
    HeartTimer heartTimer { this };
    uint16_t heartbeatCommand = 0;
    uint16_t heartbeatValue = 0;
    bool heartbeatHeld = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceComm)
};
