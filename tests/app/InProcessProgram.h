#pragma once

#include <gtest/gtest.h>

#include "HushwellApplication.h"
#include "MainComponent.h"
#include "MainWindow.h"
#include "SimulatedVrx50.h"
#include "support/MessagePump.h"
#include "support/TemporaryFolder.h"

#include <chrono>

/** One report the program wrote to the simulated device, decoded. */
struct WireReport
{
    int type;
    uint16_t command;
    int16_t value;
    std::chrono::steady_clock::time_point when;
};

/** The reports written since the simulator's last clear, in order. */
std::vector<WireReport> wireReports();

/** The written reports of one command. */
std::vector<WireReport> wireReportsOf (uint16_t command);

/** The values written with one command, in order. */
std::vector<int> valuesWritten (uint16_t command);

/** Milliseconds from a to b. */
double millisecondsBetween (const WireReport& a, const WireReport& b);

/** A mouse event as JUCE would deliver it to the target, at its centre. */
juce::MouseEvent mouseEventOn (juce::Component& target);

/** The program started in this process as JUCE's start-up would start it, with its config folder in a
    temporary folder and a simulated VRX50 plugged in (unless the test unplugs it first).
*/
struct InProcessProgram : public ::testing::Test
{
    InProcessProgram();
    ~InProcessProgram() override;

    /** Runs initialise; the window and the control panel exist afterwards. */
    void start();

    /** Runs shutdown, which writes the settings file. */
    void stop();

    /** Starts the program and waits until the connect sequence has ended and the panel is enabled. */
    void startLinked();

    /** Waits until the window shows the link (its timer does so once it has read the device's
        identity, about 1.4 s after the link-up).
    */
    void waitForLinkedLook();

    HushwellApplication::MainWindow& window();
    MainComponent& panel();

    /** A child of the window or the panel with that component ID. */
    juce::Component& control (const juce::String& id);
    juce::Label& label (const juce::String& id);

    /** The layout's gain slider. */
    juce::Slider& slider();

    juce::File settingsFile() const;

    TemporaryFolder temporary;
    ScopedEnvironmentVariable config { "XDG_CONFIG_HOME", temporary.getFolder().getFullPathName().toRawUTF8() };
    ScopedEnvironmentVariable runtime { "XDG_RUNTIME_DIR", temporary.getFolder().getFullPathName().toRawUTF8() };

    // The program's diagnostic lines reach the standard error stream, where tests look for them.
    ScopedEnvironmentVariable debug { "VRX50_DEBUG", "1" };

    int device = 0;
    HushwellApplication application;
    bool running = false;
};
