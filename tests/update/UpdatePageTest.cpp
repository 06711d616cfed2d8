#include <gtest/gtest.h>

#include "UpdatePageProbe.h"
#include "support/FirmwareImage.h"
#include "support/MessagePump.h"
#include "support/TemporaryFolder.h"
#include "FirmwareDownload.h"
#include "ProgressFileReader.h"
#include "UpdaterPackage.h"
#include "VersionLine.h"

using namespace UpdatePageProbe;

namespace
{
    /** A host without a device: it records what the page asks of it, in order. */
    struct RecordingHost : public UpdatePageHost
    {
        // Runs whenQuiet before returning, so the page's next step starts inside its own call and
        // any delay the tests then see is the page's.
        void suspendHeartbeat (std::function<void()> whenQuiet) override { calls.add ("suspend"); whenQuiet(); }
        void restoreHeartbeat() override                    { calls.add ("restore"); }
        // Marks the moment the page is about to start the updater, which the run tests rely on.
        int getModelCode() const override                   { calls.add ("model"); return 1; }
        // No expected list holds this word, so a device command in a checked run fails the test.
        bool sendCommand (uint16_t, int16_t) override       { calls.add ("command"); return false; }

        // mutable because getModelCode is const and still has to be noted.
        mutable juce::StringArray calls;
    };

    /** A page of its own in an application-data folder of its own, so no run can reach the user's files. */
    struct PageWithoutProgram : public ::testing::Test
    {
        // The order of these members matters: the folder exists before the variable names it, and
        // the page is built last; on the way out the page goes first, while its folder is still
        // there.
        TemporaryFolder temporary;
        ScopedEnvironmentVariable config { "XDG_CONFIG_HOME", temporary.getFolder().getFullPathName().toRawUTF8() };
        RecordingHost host;
        updateComponent page { host };

        /** Puts the stand-in updater and a firmware file in the folder, as a start and a download would. */
        void installUpdaterAndFirmware()
        {
            const auto folder = temporary.getFolder();
            // A failed ASSERT leaves just this helper, so callers wrap it in
            // ASSERT_NO_FATAL_FAILURE to stop as well.
            ASSERT_GT (installUpdaterPackage (folder.getChildFile ("VRX50")), 0);
            ASSERT_TRUE (getLocalFirmwareFile (folder).replaceWithData (makeFirmwareImage (100, { 1, 0, 7 }).getData(), 100));
        }
    };
}

TEST (UpdatePage, EachViewOffersExactlyOneUpgradeButton)
{
    struct Case
    {
        bool english;
        const char* view;
        const char* button;
        // Null where the caption and the version number are not checked.
        const char* caption;
        int resultLines;
    };

    const Case cases[] = {
        { true,  "newer",             "updatebtn_repare",   "New version:",    0 },
        { false, "newer",             "updatebtn_repare",   u8"发现最新版本：", 0 },
        { true,  "same",              "updatebtn_no",       "Latest version:", 0 },
        { false, "same",              "updatebtn_no",       u8"当前为最新版本:", 0 },
        { true,  "failed linked",     "updatebtn_again",    nullptr,           2 },
        { false, "failed unlinked",   "updatebtn_again_no", nullptr,           2 },
        { true,  "succeeded",         "updatebtn_no",       nullptr,           2 },
        { false, "succeeded",         "updatebtn_no",       nullptr,           1 },
    };

    for (const auto& c : cases)
    {
        RecordingHost host;
        updateComponent page { host };
        page.setEnglish (c.english);
        // Without this the page would show the check notice and offer no upgrade.
        page.setUpdateCheckSucceeded (true);
        c.english ? page.applyEnglishTexts() : page.applyChineseTexts();

        const juce::String view (c.view);
        const auto newer = view == "newer";
        // The offered version comes first and the current one second; the call also stores what
        // refreshPage then shows, 1.0.7 or 1.0.6.
        EXPECT_EQ (page.compareVersions ("1", "0", newer ? "7" : "6", "1", "0", "6"), newer) << c.view;
        page.refreshPage();

        if (view.startsWith ("failed"))
        {
            // The blank before linked counts: "failed unlinked" ends in "linked" too, but not in "
            // linked".
            page.setDeviceLinked (view.endsWith (" linked"));
            page.showUpgradeFailed();
        }
        else if (view == "succeeded")
        {
            page.showUpgradeSucceeded();
            EXPECT_TRUE (page.hasSucceeded());
            EXPECT_FALSE (page.hasNewVersion());
        }

        // Compares the whole list, so a second visible button fails as surely as a wrong one.
        EXPECT_EQ (visibleButtons (page), juce::StringArray (c.button)) << c.view << (c.english ? " en" : " zh");

        if (c.caption != nullptr)
        {
            EXPECT_EQ (textOf (page, "checkMcu"), zh (c.caption));
            EXPECT_EQ (textOf (page, "checkMcuNum"), newer ? "1.0.7" : "1.0.6");
        }

        const auto lines = (page.getResultLine (0).isVisible() ? 1 : 0) + (page.getResultLine (1).isVisible() ? 1 : 0);
        EXPECT_EQ (lines, c.resultLines) << c.view << (c.english ? " en" : " zh");
    }
}

TEST (UpdatePage, TextsFollowTheLanguage)
{
    RecordingHost host;
    updateComponent page { host };

    page.applyEnglishTexts();
    EXPECT_EQ (page.findControl<juce::Button> ("updatebtn_repare")->getButtonText(), "Upgrade");
    EXPECT_EQ (page.findControl<juce::Button> ("updatebtn_again")->getButtonText(), "Re-Upgrade");
    EXPECT_EQ (page.findControl<juce::Button> ("updatebtn_ing")->getButtonText(), "upgrading...");
    EXPECT_TRUE (textOf (page, "tipText").startsWith ("Tip: Do not unplug"));

    page.applyChineseTexts();
    EXPECT_EQ (page.findControl<juce::Button> ("updatebtn_repare")->getButtonText(), zh (u8"立即升级"));
    EXPECT_EQ (page.findControl<juce::Button> ("updatebtn_again_no")->getButtonText(), zh (u8"再次升级"));
    EXPECT_EQ (page.findControl<juce::Button> ("updatebtn_ing")->getButtonText(), zh (u8"正在升级中..."));
    EXPECT_TRUE (textOf (page, "tipText").startsWith (zh (u8"tip：升级过程中")));

    // Before any version was handed over, the line shows only its dots and nothing is offered.
    updateComponent fresh { host };
    // With the check marked as succeeded, the version line shows instead of the notice; three
    // empty parts joined by two dots give the ".." below.
    fresh.setUpdateCheckSucceeded (true);
    fresh.refreshPage();
    EXPECT_EQ (textOf (fresh, "checkMcuNum"), "..");
    EXPECT_EQ (visibleButtons (fresh), juce::StringArray ("updatebtn_no"));
    EXPECT_FALSE (fresh.findControl<juce::Slider> ("progressSlider")->isEnabled());
}

TEST (UpdatePage, AHiddenPageBuildsItsLayoutWhenItFirstShowsWithTheTextsChosenBefore)
{
    RecordingHost host;
    updateComponent page { host };
    // The page's children before its layout is built. Counting them builds nothing, whereas
    // findControl may: the test above finds controls on a page it never shows.
    const auto ownChildren = page.getNumChildComponents();

    // Chosen while the page is hidden: nothing is built (and no image decoded) for them.
    page.applyEnglishTexts();
    // The later choice wins, so the layout has to come up in Chinese.
    page.applyChineseTexts();
    EXPECT_EQ (page.getNumChildComponents(), ownChildren);

    page.setVisible (true);
    EXPECT_GT (page.getNumChildComponents(), ownChildren);
    EXPECT_EQ (page.findControl<juce::Button> ("updatebtn_repare")->getButtonText(), zh (u8"立即升级"));
    EXPECT_TRUE (textOf (page, "tipText").startsWith (zh (u8"tip：升级过程中")));

    // As on a page built from the start: the English texts left the tip's justification behind.
    EXPECT_EQ (page.findControl<juce::Label> ("tipText")->getJustificationType(), juce::Justification::topLeft);
}

TEST (VersionLine, NoVersionIsClaimedUntilTheCheckHasSucceeded)
{
    struct Case
    {
        // The table runs through all eight combinations of these three flags.
        bool checkSucceeded, newVersion, english;
        const char* text;
        bool showsVersion;
        const char* button;
    };

    // A newer version "on offer" before any check succeeded (an offer compared against nothing) is
    // no offer either.
    const Case cases[] = {
        { false, false, true,  "Update check not yet successful", false, "updatebtn_no" },
        { false, false, false, u8"检查更新尚未成功",                false, "updatebtn_no" },
        { false, true,  true,  "Update check not yet successful", false, "updatebtn_no" },
        { false, true,  false, u8"检查更新尚未成功",                false, "updatebtn_no" },
        { true,  false, true,  "Latest version:",                 true,  "updatebtn_no" },
        { true,  false, false, u8"当前为最新版本:",                 true,  "updatebtn_no" },
        { true,  true,  true,  "New version:",                    true,  "updatebtn_repare" },
        { true,  true,  false, u8"发现最新版本：",                  true,  "updatebtn_repare" },
    };

    for (const auto& c : cases)
    {
        const auto line = VersionLine::decide (c.checkSucceeded, c.newVersion, c.english);
        SCOPED_TRACE (juce::String (c.checkSucceeded ? "checked" : "not checked") + (c.newVersion ? ", newer" : "")
                      + (c.english ? ", en" : ", zh"));
        EXPECT_EQ (line.text, zh (c.text));
        EXPECT_EQ (line.showsVersion, c.showsVersion);
        EXPECT_EQ (line.button, c.button);
    }
}

TEST (UpdatePage, UntilTheCheckHasSucceededTheNoticeStandsInForTheVersionLine)
{
    RecordingHost host;
    updateComponent page { host };
    page.compareVersions ("1", "0", "6", "1", "0", "6");

    // Going back to false shows that an earlier success is not held on to.
    for (const auto succeeded : { false, true, false })
    {
        SCOPED_TRACE (succeeded ? "checked" : "not checked");
        page.setUpdateCheckSucceeded (succeeded);
        page.refreshPage();

        EXPECT_EQ (page.hasUpdateCheckSucceeded(), succeeded);
        EXPECT_EQ (page.getCheckNotice().isVisible(), ! succeeded);
        EXPECT_EQ (page.findControl<juce::Label> ("checkMcu")->isVisible(), succeeded);
        EXPECT_EQ (page.findControl<juce::Label> ("checkMcuNum")->isVisible(), succeeded);
        EXPECT_EQ (page.getCheckNotice().getBounds(), juce::Rectangle<int> (32, 88, 210, 17));
        EXPECT_EQ (visibleButtons (page), juce::StringArray ("updatebtn_no"));
    }
}

TEST_F (PageWithoutProgram, EveryWayOutOfARunRestoresTheHeartbeatItSuspended)
{
    // Building and showing the page asks nothing of the host.
    page.applyChineseTexts();
    // 1.0.7 against 1.0.6 puts an upgrade on offer, and even that asks nothing.
    page.compareVersions ("1", "0", "7", "1", "0", "6");
    page.refreshPage();
    EXPECT_TRUE (host.calls.isEmpty());

    // The steps share one page and run in this order. The folder holds no updater, so the first
    // run ends by itself after asking for the model; the others restore without a run going.
    const struct { const char* step; std::function<void (updateComponent&)> act; const char* calls; } cases[] =
    {
        { "start without an updater", [] (updateComponent& p) { p.startUpgrade(); },         "suspend model restore" },
        { "failed view",              [] (updateComponent& p) { p.showUpgradeFailed(); },    "restore" },
        { "succeeded view",           [] (updateComponent& p) { p.showUpgradeSucceeded(); }, "restore" },
        { "closing the page",         [] (updateComponent& p) { p.resetPage(); },            "restore" },
    };

    for (const auto& c : cases)
    {
        host.calls.clear();
        c.act (page);
        // A timeout here is not checked itself: the comparison below then fails and prints the
        // calls that were made.
        pumpUntil ([&] { return host.calls.joinIntoString (" ") == c.calls; });
        EXPECT_EQ (host.calls.joinIntoString (" "), c.calls) << c.step;
    }
}

TEST_F (PageWithoutProgram, TheHeartbeatStaysSuspendedUntilTheUpdaterEnds)
{
    ASSERT_NO_FATAL_FAILURE (installUpdaterAndFirmware());

    ScopedEnvironmentVariable simulate ("VX50_UPDATER_SIMULATE", "success");
    ScopedEnvironmentVariable step ("VX50_UPDATER_STEP_MS", "20");
    page.startUpgrade();
    ASSERT_TRUE (page.isUpgrading());
    // whenQuiet has run by now, yet the model has not been asked for: the page puts that off until
    // the message loop is pumped.
    EXPECT_EQ (host.calls.joinIntoString (" "), "suspend") << "the updater was started before the device's quiet time";
    EXPECT_TRUE (pumpUntil ([this] { return host.calls.joinIntoString (" ") == "suspend model"; }));

    // A second press while the run goes asks nothing more.
    page.startUpgrade();
    EXPECT_EQ (host.calls.joinIntoString (" "), "suspend model");

    ASSERT_TRUE (pumpUntil ([this] { return ! page.isUpgrading(); }, 20000));
    EXPECT_TRUE (page.hasSucceeded());
    // One restore for the two presses, and it comes after the updater has ended.
    EXPECT_EQ (host.calls.joinIntoString (" "), "suspend model restore");
}

TEST_F (PageWithoutProgram, AnUnreadableProgressLineKeepsTheLastGoodPercentage)
{
    ASSERT_NO_FATAL_FAILURE (installUpdaterAndFirmware());

    // The stand-in updater writes 0% to 30% and then waits, writing nothing more, while the test
    // writes the lines; the page is closed long before the updater would give up.
    ScopedEnvironmentVariable simulate ("VX50_UPDATER_SIMULATE", "stall");
    ScopedEnvironmentVariable step ("VX50_UPDATER_STEP_MS", "20");
    ScopedEnvironmentVariable stall ("VX50_UPDATER_STALL_MS", "60000");

    auto* progress = page.findControl<juce::Slider> ("progressSlider");
    ASSERT_NE (progress, nullptr);
    const auto progressFile = ProgressFileReader::locate (temporary.getFolder());
    const auto shown = [this] { return page.getResultLine (0).getText(); };

    page.startUpgrade();
    ASSERT_TRUE (page.isUpgrading());
    // Writing earlier would race with the updater; at 30% it has stopped writing and the file is
    // left to the test.
    ASSERT_TRUE (pumpUntil ([&] { return progress->getValue() == 30.0; }, 10000));

    // kept is the percentage the page must show after the line. The steps build on each other,
    // since an unreadable line keeps what the step before it left. 0% after 64% shows that a lower
    // readable value is taken, not the highest so far. The count of 12 carries the bytes past the
    // NUL.
    struct Step { std::string content; double kept; };

    // Each line stands for at least two of the page's half-second ticks.
    const Step steps[] = {
        { "30%\nprogress unknown\n", 30 },
        { std::string ("30%\n\x01\0\xff\xfe\x7f\xc3(\n", 12), 30 },
        { "30%\n\n\n", 30 },
        { "", 30 },
        { "64%\n", 64 },
        { "64%\n%65\n", 64 },
        { "64%\n- 5\n", 64 },
        { "64%\nsuccess 2\n", 64 },
        { "0%\n", 0 },
        { "0%\nabc\n", 0 },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (juce::String::toHexString (s.content.data(), (int) s.content.size()).toStdString());
        // The empty step writes 0 bytes, for which replaceWithData deletes the file; a missing
        // file keeps the percentage too.
        ASSERT_TRUE (progressFile.replaceWithData (s.content.data(), s.content.size()));
        pump (1200);

        // An unreadable line, "success 2" among them, must not end the run.
        ASSERT_TRUE (page.isUpgrading());
        EXPECT_EQ (progress->getValue(), s.kept);
        EXPECT_EQ (shown(), juce::String ((int) s.kept) + "%");
    }

    page.resetPage();
    EXPECT_FALSE (page.isUpgrading());
}
