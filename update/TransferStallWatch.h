#pragma once

#include <juce_core/juce_core.h>

/** Decides when a transfer has stopped getting anywhere, from the times and byte counts its owner
    hands it (so it needs no clock of its own).

    Progress is a further progressBytes of the answer (headers and body). A transfer that has gone
    boundMs without progress has stalled: a server that never answers, one that stops halfway, one
    that drips a few bytes a second. So has one still running overallBounds × boundMs after its
    start, however fast it trickles, so that no server can hold a transfer for days.
*/
class TransferStallWatch
{
public:
    static constexpr juce::int64 progressBytes = 4096;
    static constexpr int overallBounds = 20;

    /** Watches a transfer that starts at startMs (a millisecond counter) with the given bound. */
    TransferStallWatch (juce::uint32 startMs, int boundMs) noexcept;

    /** Takes the bytes received so far at nowMs; true once the transfer has stalled. */
    bool hasStalled (juce::uint32 nowMs, juce::int64 bytesSoFar) noexcept;

private:
    const juce::uint32 startMs;
    const juce::uint32 boundMs;
    juce::uint32 progressMs;
    juce::int64 progressMark = 0;
};
