#pragma once

#include "DeviceHandle.h"

#include <functional>
#include <memory>
#include <optional>
#include <thread>

/** The writing side of the device link: a thread of its own writes the queued reports to the open
    device one after another, in the order they were queued, each followed by its pause, so no caller
    ever waits on the device. The queue is bounded. A write that fails or is still under way after
    kWriteStallLimitMs loses the link: the queue is dropped, the device closed once its write has
    returned, and the scanner is asked to wait a growing pause (see getReopenPauseMs) before it opens
    the device again. What the thread uses lives as long as the thread, so a thread stuck in a write
    can be left behind when the writer is destroyed.
*/
class ReportWriter
{
public:
    /** Told on the message thread whether a queued report was written, once its pause is over. */
    using WriteDone = std::function<void (bool written)>;

    /** One entry of the queue: a report (or none, for a pause alone) and the pause after it. */
    struct Request
    {
        std::optional<DeviceProtocol::OutputReport> report;
        int pauseAfterMs = 0;
        bool logged = false;    // logs the report's bytes and hid_write's result after the write
        WriteDone whenDone;
    };

    /** Starts the thread. onLinkLost runs once per lost link, on the writer's or the scanner's thread. */
    ReportWriter (std::shared_ptr<DeviceHandle> handle, std::function<void()> onLinkLost);

    /** Stops the writer (see stop). */
    ~ReportWriter();

    /** Queues the request and returns true: it is accepted for writing on an open device. Returns
        false, and tells whenDone so, when no device is open, the link is lost or the queue is full.
        A report that finds no device when its turn comes is dropped without its pause; a pause alone
        is kept only while the device is open. A request dropped with the queue is told at once.
    */
    bool queue (Request request);

    /** The scanner opened the device: the link is usable again. */
    void linkOpened();

    /** Called by the scanner while the device is open: true, once, when the write under way has
        taken longer than kWriteStallLimitMs; the link then counts as lost and the queue is dropped.
    */
    bool checkForStall();

    /** How long the scanner still waits before it opens the device again: 0 without a recent loss. */
    int getReopenPauseMs() const;

    /** The device went away: the next link starts without a pause. */
    void forgetLosses();

    /** Ends the thread, dropping the queue without telling anyone. Waits up to kWriterStopWaitMs for
        a write under way and, should it still not return, leaves the thread behind with the handle,
        which must then not be closed. Returns whether the thread ended.
    */
    bool stop();

private:
    struct State;

    std::shared_ptr<State> state;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (ReportWriter)
};
