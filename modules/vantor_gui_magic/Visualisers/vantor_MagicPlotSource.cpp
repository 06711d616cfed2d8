#include "vantor_MagicPlotSource.h"

namespace vantor
{

MagicPlotSource::~MagicPlotSource() = default;

bool MagicPlotSource::isActive() const
{
    return active.load();
}

void MagicPlotSource::setActive (bool shouldBeActive)
{
    active.store (shouldBeActive);
    markUpdated();
}

void MagicPlotSource::markUpdated() noexcept
{
    // Two changes within one millisecond still give two different times, or a view that drew the
    // first would miss the second.
    const auto now = juce::Time::currentTimeMillis();
    auto previous = lastUpdateMs.load();

    while (! lastUpdateMs.compare_exchange_weak (previous, juce::jmax (now, previous + 1)))
    {
    }
}

} // namespace vantor
