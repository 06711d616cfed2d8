#pragma once

#include "HushwellApplication.h"
#include "UpdatePageHost.h"

/** The update page's host in the program: it reaches the control panel that is the main window's
    content at each call, and does nothing (model code 0, nothing sent) while the window holds no panel.
    Message thread only.
*/
class PanelUpdatePageHost : public UpdatePageHost
{
public:
    /** Serves the panel of that window, which must outlive the host. */
    explicit PanelUpdatePageHost (const HushwellApplication::MainWindow& window) noexcept;

    /** MainComponent::stopHeartbeat. */
    void suspendHeartbeat (std::function<void()> whenQuiet) override;

    /** MainComponent::startHeartbeat. */
    void restoreHeartbeat() override;

    /** MainComponent::getModelCode. */
    int getModelCode() const override;

    /** Sends the command through the panel's device link: true when it was accepted for writing on an
        open device; false without a panel or a link, or when the link refused it.
    */
    bool sendCommand (uint16_t command, int16_t value) override;

private:
    const HushwellApplication::MainWindow& window;

    JUCE_DECLARE_NON_COPYABLE (PanelUpdatePageHost)
};
