#include "InProcessProgram.h"
#include "PanelUpdatePageHost.h"
#include "update/UpdatePageProbe.h"

#include "DeviceProtocol.h"
#include "support/FirmwareImage.h"
#include "support/LocalHttpServer.h"
#include "FirmwareDownload.h"
#include "ProgressFile.h"

using namespace UpdatePageProbe;

namespace
{
    /** The program with the stand-in updater installed and a firmware file downloaded from a local
        server, and a page of the test's own (the window's timer drives only the window's page), served
        by the window's panel as the window serves its own page.
    */
    struct UpdaterRun : public InProcessProgram
    {
        void SetUp() override
        {
            server.serve ("/upgrade/VX50/" + juce::String (firmwareFileName), 200, makeFirmwareImage (100, { 1, 0, 7 }));

            // A device that already runs the file's version, so the window opens nothing by itself.
            simulated_vrx50::reset();
            simulated_vrx50::DeviceSpec spec;
            spec.firmwarePatch = 7;
            device = simulated_vrx50::plug (spec);

            startLinked();
            ASSERT_TRUE (pumpUntil ([this] { return ! window().isDownloadPending(); }, 5000));
            ASSERT_TRUE (getLocalFirmwareFile (temporary.getFolder()).existsAsFile());

            host = std::make_unique<PanelUpdatePageHost> (window());
            updatePage = std::make_unique<updateComponent> (*host);
            page().setDeviceLinked (true);
            page().refreshPage();
        }

        updateComponent& page()     { return *updatePage; }

        juce::File progressFile() const    { return ProgressFile::locate (temporary.getFolder()); }

        /** Starts a run with the updater playing the given part and waits for its end. */
        void run (const char* mode)
        {
            ScopedEnvironmentVariable simulate ("VX50_UPDATER_SIMULATE", mode);
            page().startUpgrade();
            ASSERT_TRUE (page().isUpgrading());
            EXPECT_FALSE (panel().isHeartbeatActive());
            EXPECT_EQ (visibleButtons (page()), juce::StringArray ("updatebtn_ing"));
            ASSERT_TRUE (pumpUntil ([this] { return ! page().isUpgrading(); }, 20000));
        }

        double progress()   { return page().findControl<juce::Slider> ("progressSlider")->getValue(); }

        LocalHttpServer server;
        ScopedEnvironmentVariable updateServer { "VRX50_UPDATE_SERVER", server.getBaseUrl().toRawUTF8() };
        ScopedEnvironmentVariable step { "VX50_UPDATER_STEP_MS", "20" };
        ScopedEnvironmentVariable stall { "VX50_UPDATER_STALL_MS", "1500" };
        std::unique_ptr<PanelUpdatePageHost> host;
        std::unique_ptr<updateComponent> updatePage;
    };
}

TEST_F (UpdaterRun, OutcomesFollowTheProgressFile)
{
    struct Case { const char* mode; bool succeeded; };

    // "hundred" stops at 100% without a result, "garbage" ends with lines that are no result, "stall"
    // hangs and then exits without one: all of them end as failures.
    for (const auto& c : { Case { "success", true }, Case { "failure", false }, Case { "hundred", false },
                           Case { "garbage", false }, Case { "stall", false } })
    {
        run (c.mode);
        pump (100);

        EXPECT_EQ (page().hasSucceeded(), c.succeeded) << c.mode;
        EXPECT_EQ (progress(), c.succeeded ? 100.0 : 0.0) << c.mode;
        EXPECT_EQ (visibleButtons (page()), juce::StringArray (c.succeeded ? "updatebtn_no" : "updatebtn_again")) << c.mode;
        EXPECT_FALSE (progressFile().exists()) << c.mode;
        EXPECT_TRUE (panel().isHeartbeatActive()) << c.mode;
        page().resetPage();
        page().refreshPage();
    }
}

TEST_F (UpdaterRun, TheHeartbeatPausesDuringARunAndALeftoverResultIsIgnored)
{
    // A result left behind by an earlier run must not end this one.
    ASSERT_TRUE (progressFile().create());
    ASSERT_TRUE (progressFile().replaceWithText ("success 1\n"));

    ScopedEnvironmentVariable simulate ("VX50_UPDATER_SIMULATE", "stall");
    ScopedEnvironmentVariable slow ("VX50_UPDATER_STEP_MS", "100");
    ScopedEnvironmentVariable hang ("VX50_UPDATER_STALL_MS", "2500");
    page().startUpgrade();
    simulated_vrx50::clearWrittenReports();

    // A second press while the run goes changes nothing.
    page().startUpgrade();
    ASSERT_TRUE (page().isUpgrading());

    pump (1500);
    EXPECT_TRUE (page().isUpgrading());
    EXPECT_TRUE (valuesWritten (DeviceProtocol::kCmdHeartbeat).empty()) << "the heartbeat went on during the run";
    EXPECT_TRUE (page().getResultLine (0).getText().endsWith ("%"));

    ASSERT_TRUE (pumpUntil ([this] { return ! page().isUpgrading(); }, 20000));
    EXPECT_FALSE (page().hasSucceeded());
    EXPECT_TRUE (panel().isHeartbeatActive());
    pump (1600);
    EXPECT_FALSE (valuesWritten (DeviceProtocol::kCmdHeartbeat).empty());
}

TEST_F (UpdaterRun, AMissingUpdaterEndsInTheFailedView)
{
    ASSERT_TRUE (temporary.getFolder().getChildFile ("VRX50/pack/VX50.exe").deleteFile());
    page().startUpgrade();

    EXPECT_FALSE (page().isUpgrading());
    EXPECT_TRUE (page().isStarted());
    EXPECT_EQ (visibleButtons (page()), juce::StringArray ("updatebtn_again"));
    EXPECT_TRUE (panel().isHeartbeatActive());
}

TEST_F (UpdaterRun, TheWindowsHostReachesThePanelUntilThePanelIsGone)
{
    simulated_vrx50::clearWrittenReports();
    EXPECT_TRUE (host->sendCommand (DeviceProtocol::kCmdNoiseCancel, 1));
    EXPECT_EQ (valuesWritten (DeviceProtocol::kCmdNoiseCancel), std::vector<int> { 1 });
    EXPECT_EQ (host->getModelCode(), panel().getModelCode());

    host->suspendHeartbeat();
    EXPECT_FALSE (panel().isHeartbeatActive());
    host->restoreHeartbeat();
    EXPECT_TRUE (panel().isHeartbeatActive());

    // Without a panel behind it the host does nothing, and the page with it.
    window().setContentOwned (new juce::Component(), false);
    simulated_vrx50::clearWrittenReports();
    host->suspendHeartbeat();
    host->restoreHeartbeat();
    EXPECT_EQ (host->getModelCode(), 0);
    EXPECT_FALSE (host->sendCommand (DeviceProtocol::kCmdNoiseCancel, 0));

    ASSERT_TRUE (temporary.getFolder().getChildFile ("VRX50/pack/VX50.exe").deleteFile());
    page().startUpgrade();
    EXPECT_EQ (visibleButtons (page()), juce::StringArray ("updatebtn_again"));
    EXPECT_TRUE (wireReports().empty());
}
