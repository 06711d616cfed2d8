#include "TransferStallWatch.h"

TransferStallWatch::TransferStallWatch (juce::uint32 start, int bound) noexcept
    : startMs (start), boundMs ((juce::uint32) juce::jmax (1, bound)), progressMs (start)
{
}

bool TransferStallWatch::hasStalled (juce::uint32 nowMs, juce::int64 bytesSoFar) noexcept
{
    if (bytesSoFar - progressMark >= progressBytes)
    {
        progressMark = bytesSoFar;
        progressMs = nowMs;
    }

    // Differences of the counter, so that its wrap-around after 49 days changes nothing.
    return nowMs - progressMs >= boundMs || (juce::uint64) (nowMs - startMs) >= (juce::uint64) boundMs * overallBounds;
}
