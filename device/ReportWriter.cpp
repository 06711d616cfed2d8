/*
 * Runs a worker thread that takes requests from a queue, writes their reports outside the lock,
 * waits their pause and posts the outcome to the message thread. The writer's callers and the
 * worker share State, whose mutex guards the queue, the flags and the loss figures, and one
 * condition variable wakes both sides. A failed or slow write ends in loseLink on the worker,
 * while checkForStall can report a write that is still blocked. After either, queue refuses
 * requests until linkOpened is called.
 */
#include "ReportWriter.h"

#include <juce_events/juce_events.h>

#include <condition_variable>
#include <deque>
#include <mutex>

using namespace DeviceProtocol;
using Clock = std::chrono::steady_clock;

// Owned jointly by the writer and its thread, so a detached thread still has valid memory once the
// writer is gone.
struct ReportWriter::State
{
    State (std::shared_ptr<DeviceHandle> deviceHandle, std::function<void()> whenLost)
        : handle (std::move (deviceHandle)), onLinkLost (std::move (whenLost)) {}

    // Posts instead of calling, so whenDone runs later on the message thread even when postDone is
    // used with the lock held.
    static void postDone (const WriteDone& whenDone, bool written)
    {
        if (whenDone != nullptr)
            juce::MessageManager::callAsync ([whenDone, written] { whenDone (written); });
    }

    static void logWrite (const OutputReport& report, int result)
    {
        juce::String bytes;

        for (const auto byte : report)
            bytes << (int) byte << " ";

        juce::Logger::writeToLog (bytes);
        juce::Logger::writeToLog (juce::String (result));
    }

    /** Marks the link lost and takes the queue out; the caller tells whoever waits. Under the lock. */
    std::deque<Request> markLost()
    {
        lost = true;
        return std::exchange (queue, {});
    }

    static void dropAll (const std::deque<Request>& dropped)
    {
        for (const auto& request : dropped)
            postDone (request.whenDone, false);
    }

    /** After a write that failed or took too long: closes the device and counts the loss. Called and
        returns with the lock held.
    */
    void loseLink (std::unique_lock<std::mutex>& lock)
    {
        // Read before markLost sets the flag: if checkForStall has already reported this loss,
        // onLinkLost is not called a second time.
        const auto alreadyReported = lost;
        const auto dropped = markLost();
        const auto now = Clock::now();

        // A link that held for at least kLinkSettledMs counts as stable, so its loss is number 1
        // again and gets the shortest pause.
        if (now - openedAt >= std::chrono::milliseconds (kLinkSettledMs))
            losses = 0;

        ++losses;
        lastLoss = now;

        // Released so that a callback into the writer does not deadlock on the mutex and callers
        // do not wait for the close.
        lock.unlock();

        // The window hears of the loss before the scanner can open the device again.
        if (! alreadyReported)
            onLinkLost();

        handle->close();

        dropAll (dropped);
        lock.lock();
    }

    /** The thread's loop; it owns a share of the state, so the writer may leave it behind. */
    static void run (std::shared_ptr<State> self)
    {
        auto& s = *self;
        std::unique_lock lock (s.mutex);

        for (;;)
        {
            s.wake.wait (lock, [&s] { return s.stopping || ! s.queue.empty(); });

            if (s.stopping)
                break;

            // Taken out before the write, so a dropped queue does not contain it; the loop reports
            // this request itself.
            auto request = std::move (s.queue.front());
            s.queue.pop_front();
            // A pause alone is kept only on a usable link; a report's pause only after it was written.
            auto written = ! request.report && s.handle->isOpen() && ! s.lost;
            auto pause = written;

            if (request.report)
            {
                // Set under the lock, because checkForStall reads both from another thread to time
                // the write.
                s.writeStarted = Clock::now();
                s.inWrite = true;
                lock.unlock();
                const auto result = s.handle->write (*request.report);
                const auto took = Clock::now() - s.writeStarted;
                lock.lock();
                s.inWrite = false;

                // Left behind by a writer that is gone: nothing here may be touched but the state.
                if (s.abandoned)
                    return;

                // An empty result fails the request but does not cost the link; -1, hid_write's
                // error value, does both.
                written = result.has_value() && *result != -1;
                pause = written;

                if (written && request.logged)
                {
                    lock.unlock();
                    logWrite (*request.report, *result);
                    lock.lock();
                }

                // A write that succeeded too slowly also loses the link, yet its whenDone is still
                // told true.
                if (result.has_value() && (! written || took > std::chrono::milliseconds (kWriteStallLimitMs)))
                {
                    s.loseLink (lock);
                    pause = false;
                }
            }

            // The wait releases the lock, so requests can be queued during the pause. Stopping
            // ends it early, and whenDone is then not told.
            if (pause && request.pauseAfterMs > 0)
                if (s.wake.wait_for (lock, std::chrono::milliseconds (request.pauseAfterMs), [&s] { return s.stopping; }))
                    break;

            postDone (request.whenDone, written);
        }

        s.finished = true;
        s.wake.notify_all();
    }

    const std::shared_ptr<DeviceHandle> handle;
    const std::function<void()> onLinkLost;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Request> queue;
    // stop sets stopping and waits for finished, which the loop sets at its end; abandoned means
    // that stop gave up on a blocked write and detached the thread.
    bool stopping = false, finished = false, abandoned = false;
    bool inWrite = false, lost = false;
    Clock::time_point writeStarted, openedAt, lastLoss;
    // Losses in a row without a settled link between them; sets the length of the reopen pause.
    int losses = 0;
};

//==============================================================================
ReportWriter::ReportWriter (std::shared_ptr<DeviceHandle> handle, std::function<void()> onLinkLost)
    : state (std::make_shared<State> (std::move (handle), std::move (onLinkLost))),
      thread (State::run, state)
{
}

ReportWriter::~ReportWriter()
{
    stop();
}

bool ReportWriter::queue (Request request)
{
    {
        const std::lock_guard lock (state->mutex);

        if (! state->stopping && ! state->lost && state->handle->isOpen()
            && state->queue.size() < (size_t) kWriteQueueCapacity)
        {
            state->queue.push_back (std::move (request));
            state->wake.notify_all();
            return true;
        }
    }

    // The request is moved from only on the accepting path, so whenDone is still intact here.
    State::postDone (request.whenDone, false);
    return false;
}

void ReportWriter::linkOpened()
{
    const std::lock_guard lock (state->mutex);
    state->lost = false;
    state->openedAt = Clock::now();
}

bool ReportWriter::checkForStall()
{
    std::deque<Request> dropped;

    {
        const std::lock_guard lock (state->mutex);

        if (! state->inWrite || state->lost
            || Clock::now() - state->writeStarted <= std::chrono::milliseconds (kWriteStallLimitMs))
            return false;

        // Only the queue is dropped here. The blocked write still uses the device, so loseLink
        // closes it and counts the loss once the write returns.
        dropped = state->markLost();
    }

    state->onLinkLost();
    State::dropAll (dropped);
    return true;
}

int ReportWriter::getReopenPauseMs() const
{
    const std::lock_guard lock (state->mutex);

    if (state->losses == 0)
        return 0;

    // Doubles with each loss: the first gives kReopenPauseFirstMs, the third four times that, up
    // to kReopenPauseMaxMs. Capping the shift at 16 limits how far the int can grow.
    const auto pause = std::min (kReopenPauseFirstMs << std::min (state->losses - 1, 16), kReopenPauseMaxMs);
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - state->lastLoss).count();
    // Time already passed since the loss is taken off, and 0 means the pause is over.
    return (int) std::max<long long> (0, pause - since);
}

void ReportWriter::forgetLosses()
{
    const std::lock_guard lock (state->mutex);
    state->losses = 0;
}

bool ReportWriter::stop()
{
    // An earlier call has joined or detached the thread, so the destructor can call stop again
    // after its owner did.
    if (! thread.joinable())
        return ! state->abandoned;

    {
        std::unique_lock lock (state->mutex);
        state->stopping = true;
        state->queue.clear();
        state->wake.notify_all();

        if (! state->wake.wait_for (lock, std::chrono::milliseconds (kWriterStopWaitMs), [this] { return state->finished; }))
        {
            // Only a write can take this long: hidapi may not close a handle that a write still uses.
            if (state->inWrite)
            {
                state->abandoned = true;
                lock.unlock();
                thread.detach();
                return false;
            }

            state->wake.wait (lock, [this] { return state->finished; });
        }
    }

    thread.join();
    return true;
}
