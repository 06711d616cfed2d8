/*
 * Passes the update page's requests on to the control panel, looked up afresh through the window
 * each time, with a fallback when there is none.
 */
#include "PanelUpdatePageHost.h"

#include "MainComponent.h"
#include "MainWindow.h"

// Only stores the reference: the window makes this host as one of its own members, while still
// under construction.
PanelUpdatePageHost::PanelUpdatePageHost (const HushwellApplication::MainWindow& windowToServe) noexcept
    : window (windowToServe)
{
}

// Without a panel there is no heartbeat to wait for, so whenQuiet runs at once, before this
// returns; otherwise a caller that continues in it would never go on.
void PanelUpdatePageHost::suspendHeartbeat (std::function<void()> whenQuiet)
{
    if (auto* panel = window.getMainComponent())
        panel->stopHeartbeat (std::move (whenQuiet));
    else if (whenQuiet != nullptr)
        whenQuiet();
}

void PanelUpdatePageHost::restoreHeartbeat()
{
    if (auto* panel = window.getMainComponent())
        panel->startHeartbeat();
}

int PanelUpdatePageHost::getModelCode() const
{
    const auto* panel = window.getMainComponent();
    return panel != nullptr ? panel->getModelCode() : 0;
}

bool PanelUpdatePageHost::sendCommand (uint16_t command, int16_t value)
{
    auto* panel = window.getMainComponent();
    auto* link = panel != nullptr ? panel->getDeviceComm() : nullptr;
    return link != nullptr && link->sendCommand (command, value);
}
