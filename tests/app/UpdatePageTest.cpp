#include "InProcessProgram.h"
#include "PanelUpdatePageHost.h"
#include "update/UpdatePageProbe.h"

#include "DeviceProtocol.h"
#include "support/CapturedStream.h"
#include "support/FirmwareImage.h"
#include "support/TestPictures.h"
#include "support/LocalHttpServer.h"
#include "FirmwareDownload.h"
#include "ProgressFileReader.h"
#include "UpdaterOutputLog.h"

#include <cmath>
#include <functional>

using namespace UpdatePageProbe;

//==============================================================================
namespace
{
    /** The runs of consecutive pixel rows of an image that hold any ink (alpha above a faint level). */
    std::vector<juce::Range<int>> inkedRows (const juce::Image& image)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        std::vector<juce::Range<int>> runs;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            auto inked = false;

            for (int x = 0; x < image.getWidth() && ! inked; ++x)
                inked = pixels.getPixelColour (x, y).getAlpha() > 24;

            if (! inked)
                continue;

            if (! runs.empty() && runs.back().getEnd() == y)
                runs.back().setEnd (y + 1);
            else
                runs.push_back ({ y, y + 1 });
        }

        return runs;
    }

    /** Whether any pixel of the image's outermost rows or columns holds ink. */
    bool inkOnTheEdge (const juce::Image& image)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        const auto inked = [&] (int x, int y) { return pixels.getPixelColour (x, y).getAlpha() > 24; };

        for (int x = 0; x < image.getWidth(); ++x)
            if (inked (x, 0) || inked (x, image.getHeight() - 1))
                return true;

        for (int y = 0; y < image.getHeight(); ++y)
            if (inked (0, y) || inked (image.getWidth() - 1, y))
                return true;

        return false;
    }

    /** The height of the ink of one line drawn whole, on one row, in a roomy image. */
    int naturalInkHeight (const juce::String& line, const juce::Font& font)
    {
        const auto width = (int) std::ceil (font.getStringWidthFloat (line)) + 20;
        const auto height = (int) std::ceil (font.getHeight()) * 3;
        juce::Image image (juce::Image::ARGB, width, height, true);

        {
            juce::Graphics g (image);
            g.setColour (juce::Colours::black);
            g.setFont (font);
            g.drawSingleLineText (line, 10, (int) font.getHeight() * 2);
        }

        const auto rows = inkedRows (image);
        return rows.empty() ? 0 : rows.back().getEnd() - rows.front().getStart();
    }

    void saveScreenshot (const juce::Image& image, const char* name)
    {
        saveTestPicture (image, "screenshots", name);
    }
}

/** The running program, so that the page is drawn with the program's own look and faces. */
using UpdatePageInProgram = InProcessProgram;

TEST_F (UpdatePageInProgram, BothTipLinesShowWholeInEitherLanguage)
{
    start();

    struct Case { const char* name; std::function<void (updateComponent&)> apply; const char* lines[2]; };

    const Case cases[] = {
        { "zh", [] (updateComponent& p) { p.applyChineseTexts(); },
          { u8"tip：升级过程中请勿进行拔插、退出软件等", u8"操作" } },
        { "en", [] (updateComponent& p) { p.setEnglish (true); p.applyEnglishTexts(); },
          { "Tip: Do not unplug or exit the software", "during the upgrade process" } },
        { "zh-after-en", [] (updateComponent& p) { p.applyEnglishTexts(); p.applyChineseTexts(); },
          { u8"tip：升级过程中请勿进行拔插、退出软件等", u8"操作" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PanelUpdatePageHost host (window());
        updateComponent page (host);
        c.apply (page);
        page.refreshPage();

        saveScreenshot (page.createComponentSnapshot (page.getLocalBounds(), true, 2.0f),
                        (juce::String ("update-page-") + c.name + ".png").toRawUTF8());

        auto* tip = page.findControl<juce::Label> ("tipText");
        ASSERT_NE (tip, nullptr);
        EXPECT_EQ (tip->getText(), zh (c.lines[0]) + "\n" + zh (c.lines[1]));
        EXPECT_EQ (tip->getFont().getHeight(), 16.0f);
        ASSERT_EQ (tip->getBounds().getWidth(), 222);
        ASSERT_EQ (tip->getBounds().getHeight(), 33);

        // Two rows of ink, neither one clipped by the label's edges, each as tall as its line drawn
        // whole: a wrapped line would add a row, a cut one would touch an edge or come out shorter.
        const auto image = tip->createComponentSnapshot (tip->getLocalBounds());
        const auto rows = inkedRows (image);
        EXPECT_FALSE (inkOnTheEdge (image));
        EXPECT_EQ (rows.size(), 2u);

        for (size_t i = 0; i < 2 && rows.size() == 2; ++i)
            EXPECT_NEAR (rows[i].getLength(), naturalInkHeight (zh (c.lines[i]), tip->getFont()), 1) << "line " << i;

    }
}

namespace
{
    /** The program with its update server down at first, on a port of 127.0.0.1 it can come up on. */
    struct UpdateCheckStates : public InProcessProgram
    {
        const int port = [] { return LocalHttpServer().getPort(); }();
        ScopedEnvironmentVariable updateServer { "VRX50_UPDATE_SERVER", ("http://127.0.0.1:" + juce::String (port)).toRawUTF8() };
        CapturedStream debugOutput { std::cerr };

        /** Shows the page's version view in that language, checks what the version line says and
            keeps a picture of the page.
        */
        void expectVersionLine (updateComponent& page, bool english, const char* state, const juce::String& expected,
                                bool showsVersion)
        {
            SCOPED_TRACE (juce::String (state) + (english ? " en" : " zh"));
            page.setEnglish (english);
            english ? page.applyEnglishTexts() : page.applyChineseTexts();
            page.refreshPage();

            saveScreenshot (page.createComponentSnapshot (page.getLocalBounds(), true, 2.0f),
                            ("update-page-check-" + juce::String (state) + (english ? "-en" : "-zh") + ".png").toRawUTF8());

            const auto& notice = page.getCheckNotice();
            EXPECT_EQ (notice.isVisible(), ! showsVersion);
            EXPECT_EQ (page.findControl<juce::Label> ("checkMcu")->isVisible(), showsVersion);
            EXPECT_EQ (page.findControl<juce::Label> ("checkMcuNum")->isVisible(), showsVersion);

            if (showsVersion)
            {
                EXPECT_EQ (textOf (page, "checkMcu"), expected);
                return;
            }

            EXPECT_EQ (notice.getText(), expected);
            EXPECT_EQ (visibleButtons (page), juce::StringArray ("updatebtn_no"));

            // One row of ink, inside the line's box: fitted, not wrapped or cut.
            const auto image = const_cast<juce::Label&> (notice).createComponentSnapshot (notice.getLocalBounds());
            EXPECT_FALSE (inkOnTheEdge (image));
            EXPECT_EQ (inkedRows (image).size(), 1u);
        }
    };
}

TEST_F (UpdateCheckStates, TheVersionLineClaimsNothingUntilADownloadHasSucceeded)
{
    const auto notChecked = [] (bool english)
    {
        return english ? juce::String ("Update check not yet successful") : zh (u8"检查更新尚未成功");
    };

    startLinked();
    waitForLinkedLook();

    // Not yet checked: a page to which no outcome has been handed.
    {
        PanelUpdatePageHost host (window());
        updateComponent fresh (host);

        for (const auto english : { false, true })
            expectVersionLine (fresh, english, "not-yet", notChecked (english), false);
    }

    // Offline: the attempts reach no server; the device's own version is no latest version.
    ASSERT_TRUE (pumpUntil ([this] { return debugOutput.countLines ("downloadtask could not be created") == 1; }, 5000));
    window().showUpdatePage();
    auto& page = window().getUpdatePage();
    ASSERT_TRUE (page.isVisible());

    for (const auto english : { false, true })
        expectVersionLine (page, english, "offline", notChecked (english), false);

    // The server comes up: the open page shows the firmware on offer as soon as the file is in.
    LocalHttpServer server (port);
    ASSERT_EQ (server.getPort(), port);
    server.serve ("/upgrade/VX50/" + juce::String (firmwareFileName), 200, makeFirmwareImage (100, { 1, 0, 7 }));
    ASSERT_TRUE (pumpUntil ([this] { return ! window().isDownloadPending(); }, 5000));

    EXPECT_FALSE (page.getCheckNotice().isVisible());
    EXPECT_EQ (textOf (page, "checkMcuNum"), "1.0.7");
    EXPECT_EQ (visibleButtons (page), juce::StringArray ("updatebtn_repare"));
    EXPECT_EQ (debugOutput.countLines ("update server reachable again"), 1);

    for (const auto english : { false, true })
        expectVersionLine (page, english, "checked", english ? juce::String ("New version:") : zh (u8"发现最新版本："), true);
}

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

        juce::File progressFile() const    { return ProgressFileReader::locate (temporary.getFolder()); }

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
    // A heartbeat the link had taken before the press goes out ahead of the device's quiet time.
    pump (600);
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

TEST_F (UpdaterRun, WhatTheUpdaterPrintsReachesTheDiagnosticLog)
{
    // Without a simulated part the stand-in cannot flash and says why on its standard error.
    CapturedStream debugOutput { std::cerr };
    page().startUpgrade();
    ASSERT_TRUE (page().isUpgrading());
    ASSERT_TRUE (pumpUntil ([this] { return ! page().isUpgrading(); }, 20000));

    EXPECT_FALSE (page().hasSucceeded());
    EXPECT_TRUE (debugOutput.contains (std::string (UpdaterOutputLog::linePrefix) + "VX50: cannot flash VRX50 firmware 1.0.7"));
}

TEST_F (UpdaterRun, TheUpdaterStartsAfterTheDevicesQuietTimeWithoutHoldingTheWindow)
{
    // The heartbeat is suspended at once; the updater is launched only once the device has been
    // left alone for the 500 ms after it, and the press itself returns without waiting for them.
    ASSERT_TRUE (panel().isHeartbeatActive());
    CapturedStream debugOutput { std::cerr };
    const auto pressed = juce::Time::getMillisecondCounterHiRes();
    page().startUpgrade();
    const auto returned = juce::Time::getMillisecondCounterHiRes();

    EXPECT_FALSE (panel().isHeartbeatActive());
    EXPECT_FALSE (debugOutput.contains ("Path==")) << "the updater was launched with the press";
    EXPECT_LT (returned - pressed, 400.0) << "the press waited for the device's quiet time";

    ASSERT_TRUE (pumpUntil ([&] { return debugOutput.contains ("Path=="); }));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - pressed, 500.0);
    ASSERT_TRUE (pumpUntil ([this] { return ! page().isUpgrading(); }, 20000));
}

TEST_F (UpdaterRun, AMissingUpdaterEndsInTheFailedView)
{
    ASSERT_TRUE (temporary.getFolder().getChildFile ("VRX50/pack/VX50.exe").deleteFile());
    page().startUpgrade();

    ASSERT_TRUE (pumpUntil ([this] { return ! page().isUpgrading(); }));
    EXPECT_TRUE (page().isStarted());
    EXPECT_EQ (visibleButtons (page()), juce::StringArray ("updatebtn_again"));
    EXPECT_TRUE (panel().isHeartbeatActive());
}

TEST_F (UpdaterRun, TheWindowsHostReachesThePanelUntilThePanelIsGone)
{
    simulated_vrx50::clearWrittenReports();
    EXPECT_TRUE (host->sendCommand (DeviceProtocol::kCmdNoiseCancel, 1));
    EXPECT_TRUE (pumpUntil ([] { return ! valuesWritten (DeviceProtocol::kCmdNoiseCancel).empty(); }));
    EXPECT_EQ (valuesWritten (DeviceProtocol::kCmdNoiseCancel), std::vector<int> { 1 });
    EXPECT_EQ (host->getModelCode(), panel().getModelCode());

    host->suspendHeartbeat ({});
    EXPECT_FALSE (panel().isHeartbeatActive());
    host->restoreHeartbeat();
    EXPECT_TRUE (panel().isHeartbeatActive());

    // Without a panel behind it the host does nothing, and the page with it.
    window().setContentOwned (new juce::Component(), false);
    simulated_vrx50::clearWrittenReports();
    bool quiet = false;
    host->suspendHeartbeat ([&quiet] { quiet = true; });
    EXPECT_TRUE (quiet);
    host->restoreHeartbeat();
    EXPECT_EQ (host->getModelCode(), 0);
    EXPECT_FALSE (host->sendCommand (DeviceProtocol::kCmdNoiseCancel, 0));

    ASSERT_TRUE (temporary.getFolder().getChildFile ("VRX50/pack/VX50.exe").deleteFile());
    page().startUpgrade();
    ASSERT_TRUE (pumpUntil ([this] { return ! page().isUpgrading(); }));
    EXPECT_EQ (visibleButtons (page()), juce::StringArray ("updatebtn_again"));
    EXPECT_TRUE (wireReports().empty());
}

TEST_F (UpdaterRun, WithoutAnApplicationDataFolderNothingIsDeletedOrLaunched)
{
    struct Case { const char* xdgConfigHome; const char* home; };

    for (const auto& c : { Case { nullptr, nullptr }, Case { "relative/config", "relative-home" }, Case { "", "~" } })
    {
        SCOPED_TRACE (std::string (c.xdgConfigHome != nullptr ? c.xdgConfigHome : "(unset)") + ", "
                      + (c.home != nullptr ? c.home : "(unset)"));

        ScopedEnvironmentVariable unresolvedConfig ("XDG_CONFIG_HOME", c.xdgConfigHome);
        ScopedEnvironmentVariable unresolvedHome ("HOME", c.home);
        ScopedEnvironmentVariable simulate ("VX50_UPDATER_SIMULATE", "success");
        const CapturedStream debugOutput (std::cerr);

        page().startUpgrade();
        ASSERT_TRUE (pumpUntil ([this] { return ! page().isUpgrading(); }));
        EXPECT_EQ (visibleButtons (page()), juce::StringArray ("updatebtn_again"));
        EXPECT_TRUE (panel().isHeartbeatActive());

        pump (1200);
        EXPECT_FALSE (page().hasSucceeded());
        page().resetPage();

        // Every path of the run would hang below the root: none may even be formed.
        EXPECT_FALSE (debugOutput.contains ("Path==")) << "the updater's command line was formed";
        EXPECT_FALSE (debugOutput.contains ("/VX50")) << "a progress file path was formed";
        EXPECT_FALSE (debugOutput.contains ("/VRX50")) << "an updater path was formed";
        page().refreshPage();
    }

    EXPECT_TRUE (getLocalFirmwareFile (temporary.getFolder()).existsAsFile());
}
