// Measures the device link against the simulated VRX50: the reader's and scanner's idle CPU cost,
// with no device and with a linked device that sends nothing, and the latency from sendCommand to
// the report reaching the device while the reader waits inside a read.

#include "DeviceComm.h"
#include "DeviceProtocol.h"
#include "SimulatedVrx50.h"

#include <juce_events/juce_events.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
    // The heartbeat's value while armed: the device answers it with nothing, so the reader stays in its read.
    constexpr int16_t heartbeatValue = 700;

    double processCpuSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (double) usage.ru_utime.tv_sec + (double) usage.ru_utime.tv_usec / 1e6
             + (double) usage.ru_stime.tv_sec + (double) usage.ru_stime.tv_usec / 1e6;
    }

    bool connected = false;
    void onConnection (bool isConnected) { connected = isConnected; }

    /** CPU milliseconds per second of wall time that the process uses while its main thread sleeps
        for the given time, so only the link's own threads run.
    */
    double idleCpuMillisecondsPerSecond (int seconds)
    {
        const auto cpuBefore = processCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        juce::Thread::sleep (seconds * 1000);
        const auto wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallBefore).count();

        return (processCpuSeconds() - cpuBefore) * 1000.0 / wall;
    }

    /** The same, with a started link and, when asked, a linked device that sends nothing. */
    double idleLinkCpuMillisecondsPerSecond (bool withDevice, int seconds)
    {
        simulated_vrx50::reset();
        connected = false;

        if (withDevice)
            simulated_vrx50::plug();

        DeviceComm link (DeviceProtocol::kDeviceVendorId, DeviceProtocol::kDeviceProductIdA);
        link.start();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);

        if (withDevice && ! connected)
            std::fprintf (stderr, "the simulated device did not link\n");

        return idleCpuMillisecondsPerSecond (seconds);
    }

    /** The latency from sendCommand to the report reaching the simulated wire, each command sent while
        the reader sits inside its read with no reply pending, at a different point of that read.
    */
    void commandLatencyDuringARead (int count)
    {
        simulated_vrx50::reset();
        simulated_vrx50::plug();

        DeviceComm link (DeviceProtocol::kDeviceVendorId, DeviceProtocol::kDeviceProductIdA);
        link.start();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);

        std::vector<double> latencies;
        int missed = 0;

        for (int i = 0; i < count; ++i)
        {
            if (! simulated_vrx50::waitForWaitingRead (1000))
            {
                ++missed;
                continue;
            }

            // From the start of the read to three quarters of its length.
            juce::Thread::sleep (i % (DeviceProtocol::kReadTimeoutMs * 3 / 4));

            simulated_vrx50::clearWrittenReports();
            const auto sent = std::chrono::steady_clock::now();
            link.sendCommand (DeviceProtocol::kCmdHeartbeat, heartbeatValue);
            simulated_vrx50::waitForWrites (1, 1000);
            const auto written = simulated_vrx50::writtenReports();

            if (written.empty())
                ++missed;
            else
                latencies.push_back (std::chrono::duration<double, std::micro> (written.front().when - sent).count());
        }

        if (latencies.empty())
        {
            std::printf ("sendCommand during a read: no report reached the device\n");
            return;
        }

        std::sort (latencies.begin(), latencies.end());
        const auto at = [&] (double q) { return latencies[(size_t) (q * (double) (latencies.size() - 1))]; };
        std::printf ("sendCommand to device during a read: median %.1f us, p99 %.1f us, worst %.1f us over %zu commands",
                     at (0.5), at (0.99), latencies.back(), latencies.size());
        std::printf (missed > 0 ? " (%d not measured)\n" : "\n", missed);
    }
}

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    deviceConnectionCallback = onConnection;

    const int seconds = 5;
    std::printf ("process at rest:            %.2f ms CPU per second\n", idleCpuMillisecondsPerSecond (seconds));
    std::printf ("idle link, no device:       %.2f ms CPU per second\n", idleLinkCpuMillisecondsPerSecond (false, seconds));
    std::printf ("idle link, silent device:   %.2f ms CPU per second\n", idleLinkCpuMillisecondsPerSecond (true, seconds));
    commandLatencyDuringARead (400);

    deviceConnectionCallback = nullptr;
    return 0;
}
