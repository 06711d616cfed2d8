// Measures the device link against the simulated VRX50: the reader's and scanner's idle CPU cost,
// with no device and with a linked device that sends nothing, and the latency from sendCommand to
// the report reaching the device.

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

    void commandLatency (int count)
    {
        simulated_vrx50::reset();
        simulated_vrx50::plug();

        DeviceComm link (DeviceProtocol::kDeviceVendorId, DeviceProtocol::kDeviceProductIdA);
        link.start();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);

        std::vector<double> latencies;

        for (int i = 0; i < count; ++i)
        {
            simulated_vrx50::clearWrittenReports();
            const auto sent = std::chrono::steady_clock::now();
            link.sendCommand (DeviceProtocol::kCmdGain, (int16_t) (1 + i % 100));
            const auto written = simulated_vrx50::writtenReports();

            if (! written.empty())
                latencies.push_back (std::chrono::duration<double, std::micro> (written.front().when - sent).count());

            // Spread the commands over the reader's read-and-pause cycle.
            juce::Thread::sleep (1 + i % 7);
        }

        if (latencies.empty())
        {
            std::printf ("sendCommand latency: no report reached the device\n");
            return;
        }

        std::sort (latencies.begin(), latencies.end());
        const auto at = [&] (double q) { return latencies[(size_t) (q * (double) (latencies.size() - 1))]; };
        // The reader holds the device lock through its 20 ms read, so a write can wait up to that long.
        std::printf ("sendCommand to device: median %.1f us, p99 %.1f us, max %.1f us over %zu commands\n",
                     at (0.5), at (0.99), latencies.back(), latencies.size());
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
    commandLatency (400);

    deviceConnectionCallback = nullptr;
    return 0;
}
