#include "InProcessProgram.h"

#include "DeviceProtocol.h"
#include "support/FirmwareImage.h"
#include "support/LocalHttpServer.h"
#include "FirmwareDownload.h"

// The window's timer against the simulated device and a firmware server on 127.0.0.1.

namespace
{
    struct WindowTimer : public InProcessProgram
    {
        WindowTimer()
        {
            server.serve ("/upgrade/VX50/" + juce::String (firmwareFileName), 200, makeFirmwareImage (128, { 1, 0, 7 }));
        }

        /** Starts the program against one device of that firmware and model word and waits until the
            download has finished (unless it is to fail) and the seventh linked tick has passed.
        */
        void startWith (unsigned char major, unsigned char minor, unsigned char patch, unsigned short modelWord,
                        bool downloadSucceeds = true)
        {
            simulated_vrx50::reset();
            simulated_vrx50::DeviceSpec spec;
            spec.firmwareMajor = major;
            spec.firmwareMinor = minor;
            spec.firmwarePatch = patch;
            spec.modelWord5 = modelWord;
            device = simulated_vrx50::plug (spec);

            startLinked();

            // The tick after the sixth identity read decides; on a busy machine ticks come late.
            ASSERT_TRUE (pumpUntil ([this, downloadSucceeds]
            {
                return (! downloadSucceeds || ! window().isDownloadPending()) && window().getLinkTicks() >= 6;
            }, 10000));
            pump (600);
        }

        bool pageVisible()   { return window().getUpdatePage().isVisible(); }

        LocalHttpServer server;
        ScopedEnvironmentVariable updateServer { "VRX50_UPDATE_SERVER", server.getBaseUrl().toRawUTF8() };
    };
}

TEST_F (WindowTimer, ThePageOpensByItselfOnlyForOldFirmware)
{
    struct Case { const char* what; unsigned char major, minor, patch; unsigned short model; bool opens, offered; };

    const Case cases[] = {
        { "1.0.6, model 1",  1, 0, 6, 0x3130, true,  true },
        { "1.0.5, model 1",  1, 0, 5, 0x3130, true,  true },
        { "1.0.7, model 1",  1, 0, 7, 0x3130, false, false },
        { "1.1.0, model 1",  1, 1, 0, 0x3130, false, false },
        { "2.0.0, model 1",  2, 0, 0, 0x3130, false, false },
        { "1.0.6, model 11", 1, 0, 6, 0x3131, true,  false },
    };

    for (const auto& c : cases)
    {
        startWith (c.major, c.minor, c.patch, c.model);
        EXPECT_FALSE (window().isDownloadPending()) << c.what;
        EXPECT_EQ (pageVisible(), c.opens) << c.what;
        EXPECT_EQ (window().wasAutoOpened(), c.opens) << c.what;
        EXPECT_EQ (window().getUpdatePage().hasNewVersion(), c.offered) << c.what;

        // Closed by the user, it stays closed for the rest of the link.
        if (c.opens)
        {
            window().hideUpdatePage();
            pump (1000);
            EXPECT_FALSE (pageVisible()) << c.what;
            EXPECT_FALSE (window().wasAutoOpened()) << c.what;
            EXPECT_EQ (control ("newVersionDot").isVisible(), c.offered) << c.what;
        }

        EXPECT_TRUE (control ("linkedIcon").isVisible()) << c.what;
        stop();
    }
}

TEST_F (WindowTimer, OpeningByItselfClosesAnOpenLanguageMenuFirst)
{
    startLinked();
    ASSERT_FALSE (pageVisible());
    window().toggleLanguageMenu();
    ASSERT_TRUE (control ("languagePopup").isVisible());

    ASSERT_TRUE (pumpUntil ([this] { return pageVisible(); }, 5000));

    for (const auto* id : { "languagePopup", "menuBackdrop", "chineseLabel", "englishLabel", "languageHighlight" })
        EXPECT_FALSE (control (id).isVisible()) << id;

    // Nothing lies over the page: a click on its upgrade button reaches the button.
    auto* upgrade = window().getUpdatePage().findControl<juce::Button> ("updatebtn_repare");
    ASSERT_NE (upgrade, nullptr);
    ASSERT_TRUE (upgrade->isShowing());
    auto* hit = window().getComponentAt (window().getLocalPoint (upgrade, upgrade->getLocalBounds().getCentre()));
    EXPECT_TRUE (hit == upgrade || upgrade->isParentOf (hit));
}

TEST_F (WindowTimer, ADeviceWithoutVersionOrModelKeepsTheUnlinkedLook)
{
    startWith (0, 0, 0, 0x3232);
    EXPECT_FALSE (pageVisible());
    EXPECT_TRUE (control ("unlinkedIcon").isVisible());
    EXPECT_FALSE (control ("linkedIcon").isVisible());
}

TEST_F (WindowTimer, AFailedDownloadNeverOpensThePageNorOffersAnything)
{
    const auto page = [] (const char* text) { return juce::MemoryBlock (text, std::strlen (text)); };
    const auto signIn = juce::String ("<!DOCTYPE html><html><head><title>Guest network</title></head><body><p>").paddedRight (' ', 82)
                      + "Sign in. Accept the terms to reach the internet.</p></body></html>";

    struct Case { const char* what; int status; juce::MemoryBlock body; const char* type; };

    // The sign-in page's bytes 88 to 90 would read as version 110.46.32; the empty body as 0.0.0.
    const Case cases[] = {
        { "404", 404, page ("<html>not found</html>"), "text/html" },
        { "a sign-in page with status 200", 200, juce::MemoryBlock (signIn.toRawUTF8(), signIn.getNumBytesAsUTF8()), "text/html" },
        { "an empty 200", 200, {}, "application/octet-stream" },
    };

    for (const auto& c : cases)
    {
        server.serve ("/upgrade/VX50/" + juce::String (firmwareFileName), c.status, c.body, c.type);
        startWith (1, 0, 6, 0x3130, false);
        ASSERT_TRUE (pumpUntil ([this] { return ! panel().isUpdateCheckPending(); }, 5000)) << c.what;

        EXPECT_TRUE (window().isDownloadPending()) << c.what;
        EXPECT_FALSE (pageVisible()) << c.what;
        EXPECT_FALSE (control ("newVersionDot").isVisible()) << c.what;

        window().showUpdatePage();
        pump (300);
        auto& updatePage = window().getUpdatePage();
        EXPECT_TRUE (pageVisible()) << c.what;
        EXPECT_FALSE (updatePage.hasNewVersion()) << c.what;
        EXPECT_FALSE (updatePage.hasUpdateCheckSucceeded()) << c.what;
        EXPECT_TRUE (updatePage.getCheckNotice().isVisible()) << c.what;
        EXPECT_FALSE (updatePage.findControl<juce::Button> ("updatebtn_repare")->isVisible()) << c.what;
        stop();
    }
}

TEST_F (WindowTimer, ClosingWhileTheServerRefusesIsPromptAndRemovesTheFirmwareFile)
{
    const auto unreachable = [] { LocalHttpServer gone; return gone.getBaseUrl(); }();
    ScopedEnvironmentVariable refused ("VRX50_UPDATE_SERVER", unreachable.toRawUTF8());

    start();
    pump (1500);
    EXPECT_TRUE (window().isDownloadPending());

    const auto local = getLocalFirmwareFile (temporary.getFolder());
    ASSERT_TRUE (local.replaceWithText ("left from a download"));

    const auto before = juce::Time::getMillisecondCounter();
    stop();
    EXPECT_LT (juce::Time::getMillisecondCounter() - before, 5000u);
    EXPECT_FALSE (local.exists());
}

TEST_F (WindowTimer, FactoryResetShowsItsMessageOnlyAfterTheCommandWasWritten)
{
    startWith (1, 0, 7, 0x3130);
    simulated_vrx50::clearWrittenReports();

    // The click returns at once: the reset's pause is kept on the link, not on the message thread.
    const auto clicked = juce::Time::getMillisecondCounterHiRes();
    dynamic_cast<juce::Button&> (control ("resetButton")).triggerClick();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - clicked, 500.0);
    pump (100);

    EXPECT_EQ (valuesWritten (DeviceProtocol::kCmdFactoryReset), std::vector<int> { 1 });
    EXPECT_FALSE (control ("resetDoneMessage").isVisible()) << "shown before the reset's pause was over";

    // The message shows once the reset's 1500 ms have passed, and nothing else went to the device meanwhile.
    ASSERT_TRUE (pumpUntil ([this] { return control ("resetDoneMessage").isVisible(); }, 3000));
    const auto shown = std::chrono::steady_clock::now();
    const auto reset = wireReportsOf (DeviceProtocol::kCmdFactoryReset).front().when;
    const auto waited = std::chrono::duration<double, std::milli> (shown - reset).count();
    EXPECT_GE (waited, 1500.0);

    for (const auto& report : wireReports())
        if (report.command != DeviceProtocol::kCmdFactoryReset)
            EXPECT_GE (millisecondsBetween (wireReportsOf (DeviceProtocol::kCmdFactoryReset).front(), report), 1500.0 - 1.0) << report.command;
    EXPECT_EQ (control ("resetDoneMessage").getBounds(), juce::Rectangle<int> (209, 201, 156, 49));

    ASSERT_TRUE (pumpUntil ([this] { return ! control ("resetDoneMessage").isVisible(); }, 3000));

    // Without a device nothing is sent and nothing is claimed.
    simulated_vrx50::unplug (device);
    ASSERT_TRUE (pumpUntil ([this] { return ! panel().isLinked(); }, 3000));
    simulated_vrx50::clearWrittenReports();
    window().factoryReset();
    pump (100);
    EXPECT_TRUE (valuesWritten (DeviceProtocol::kCmdFactoryReset).empty());
    EXPECT_FALSE (control ("resetDoneMessage").isVisible());
}

TEST_F (WindowTimer, AfterAFactoryResetEachSwitchLabelFollowsItsKnob)
{
    startWith (1, 0, 7, 0x3130);
    ASSERT_TRUE (panel().isNoiseCancelOn());

    const auto expectShown = [this] (bool on)
    {
        for (const auto* id : { "onButton", "onSwitch", "onLabel" })
            EXPECT_EQ (control (id).isVisible(), on) << id;
        for (const auto* id : { "offButton", "offSwitch", "offLabel" })
            EXPECT_EQ (control (id).isVisible(), ! on) << id;
    };

    // Right after the reset the switch shows off, label included; the state itself is left alone.
    window().factoryReset();
    expectShown (false);
    EXPECT_TRUE (panel().isNoiseCancelOn());

    // The device's own report after its reset (noise cancelling on) turns the switch back, label too.
    ASSERT_TRUE (pumpUntil ([this] { return control ("onButton").isVisible(); }, 3000));
    expectShown (true);
}
