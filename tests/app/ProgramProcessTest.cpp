#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include "DeviceProtocol.h"
#include "support/FirmwareImage.h"
#include "support/LocalHttpServer.h"
#include "support/PrivateXServer.h"
#include "support/TemporaryFolder.h"
#include "support/TestPictures.h"
#include "support/WaitUntil.h"
#include "WindowManagerView.h"

#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

// These tests start the real program, each on an X server of its own. Each test gives its copies a
// runtime folder of their own, so the per-user single-instance lock never meets a copy running
// elsewhere on the machine. The program talks to the simulated VRX50 (the stand-in hidapi library)
// and the simulator logs every report it is sent, so the wire traffic is checked from outside the
// process.

using namespace DeviceProtocol;

namespace
{
    const juce::String windowTitle ("VRX50 Noise Cancellation Tool");

    /** Runs a command to its end (bounded by timeoutMs) and returns its standard output. */
    juce::String run (const juce::StringArray& command, int timeoutMs = 20000)
    {
        juce::ChildProcess process;

        if (! process.start (command, juce::ChildProcess::wantStdOut))
            return {};

        const auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (timeoutMs);
        return output;
    }

    /** The ids of the visible windows that carry the program's title. */
    juce::StringArray programWindows()
    {
        auto ids = juce::StringArray::fromLines (run ({ "xdotool", "search", "--onlyvisible", "--name", "^" + windowTitle + "$" }));
        ids.removeEmptyStrings();
        return ids;
    }

    struct ProgramFixture : public ::testing::Test
    {
        void SetUp() override
        {
            // The program's windows are on an X server of the test's own, where nothing else opens
            // a window of the same title, and the tests run beside the others.
            ASSERT_TRUE (server.start()) << "no X server of the test's own (tools/install-deps.sh installs Xvfb)";
            ownDisplay.emplace ("DISPLAY", server.getDisplay().toRawUTF8());
        }

        /** The program windows that appeared since the test began, waiting up to timeoutMs for one. */
        juce::StringArray findProgramWindows (int timeoutMs) const
        {
            const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

            for (;;)
            {
                auto ids = programWindows();

                for (const auto& id : windowsBefore)
                    ids.removeString (id);

                if (! ids.isEmpty() || juce::Time::getMillisecondCounter() > deadline)
                    return ids;

                juce::Thread::sleep (200);
            }
        }

        void TearDown() override
        {
            for (auto* process : { &first, &second })
                if (process->isRunning())
                    process->kill();
        }

        juce::File file (const char* name) const   { return temporary.getFolder().getChildFile (name); }

        TemporaryFolder temporary;
        PrivateXServer server;
        std::optional<ScopedEnvironmentVariable> ownDisplay;
        ScopedEnvironmentVariable config { "XDG_CONFIG_HOME", temporary.getFolder().getFullPathName().toRawUTF8() };
        ScopedEnvironmentVariable runtime { "XDG_RUNTIME_DIR", temporary.getFolder().getFullPathName().toRawUTF8() };
        ScopedEnvironmentVariable library { "LD_LIBRARY_PATH", VRX50_SIMULATED_HIDAPI_DIR };
        ScopedEnvironmentVariable wireLog { "VRX50_SIM_LOG", file ("wire.log").getFullPathName().toRawUTF8() };
        ScopedEnvironmentVariable control { "VRX50_SIM_CONTROL", file ("control").getFullPathName().toRawUTF8() };
        juce::ChildProcess first, second;
        juce::StringArray windowsBefore;
    };

    /** One line of the simulator's log: a report the program wrote. */
    struct LoggedReport
    {
        int milliseconds = 0, type = 0, command = 0, value = 0;
    };

    std::vector<LoggedReport> readWireLog (const juce::File& log)
    {
        std::vector<LoggedReport> reports;

        for (const auto& line : juce::StringArray::fromLines (log.loadFileAsString()))
        {
            auto fields = juce::StringArray::fromTokens (line, " ", {});

            if (fields.size() < 11)
                continue;

            const auto byte = [&] (int index) { return fields[index + 1].getHexValue32(); };
            reports.push_back ({ fields[0].getIntValue(), byte (5), byte (6) | (byte (7) << 8),
                                 (int) (int16_t) (byte (8) | (byte (9) << 8)) });
        }

        return reports;
    }

    std::vector<LoggedReport> reportsOf (const std::vector<LoggedReport>& reports, int command)
    {
        std::vector<LoggedReport> found;
        std::copy_if (reports.begin(), reports.end(), std::back_inserter (found),
                      [command] (const LoggedReport& r) { return r.command == command; });
        return found;
    }

    /** Waits until the reports in the log, as a whole, satisfy the predicate. */
    template <typename Predicate>
    bool waitForLog (const juce::File& log, Predicate&& holds, int timeoutMs = 10000)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        for (;;)
        {
            if (holds (readWireLog (log)))
                return true;

            if (juce::Time::getMillisecondCounter() > deadline)
                return false;

            juce::Thread::sleep (50);
        }
    }

    /** Waits until the log holds a report that satisfies the predicate. */
    template <typename Predicate>
    bool waitForReport (const juce::File& log, Predicate&& matches, int timeoutMs = 10000)
    {
        return waitForLog (log, [&matches] (const std::vector<LoggedReport>& reports)
                           {
                               return std::any_of (reports.begin(), reports.end(), matches);
                           },
                           timeoutMs);
    }

    /** The offset of the window's content (the control panel) inside the window. */
    constexpr int contentX = 1, contentY = 63;
}

namespace
{
    /** A picture of a window: its size and its pixels, three bytes each, row by row. */
    struct Picture
    {
        int width = 0, height = 0;
        juce::MemoryBlock rgb;

        /** Reads a binary PPM ("P6", 255 levels) as ImageMagick writes it; anything else gives an
            empty picture. */
        static Picture fromPpm (const juce::MemoryBlock& bytes)
        {
            const auto* data = static_cast<const char*> (bytes.getData());
            std::istringstream header (std::string (data, std::min<size_t> (bytes.getSize(), 64)));
            std::string magic;
            int width = 0, height = 0, levels = 0;
            header >> magic >> width >> height >> levels;

            const auto start = (size_t) header.tellg() + 1;
            const auto size = (size_t) width * (size_t) height * 3;

            if (magic != "P6" || levels != 255 || width <= 0 || height <= 0 || start + size > bytes.getSize())
                return {};

            return { width, height, juce::MemoryBlock (data + start, size) };
        }

        bool operator== (const Picture& other) const   { return width == other.width && height == other.height && rgb == other.rgb; }
        bool operator!= (const Picture& other) const   { return ! operator== (other); }

        /** True for an empty picture or one of a single colour, as a window shows before it paints. */
        bool isBlank() const
        {
            const auto* bytes = static_cast<const uint8_t*> (rgb.getData());

            for (size_t i = 3; i < rgb.getSize(); ++i)
                if (bytes[i] != bytes[i % 3])
                    return false;

            return true;
        }

        /** True where the pixel at (x, y) is the orange of the program's main buttons. */
        bool isOrangeAt (int x, int y) const
        {
            const auto* pixel = pixelAt (x, y);
            return pixel != nullptr && pixel[0] > 200 && pixel[1] > 120 && pixel[1] < 210 && pixel[2] < 110;
        }

        /** True where the pixel at (x, y) is the dark grey of a disabled button. */
        bool isDarkGreyAt (int x, int y) const
        {
            const auto* pixel = pixelAt (x, y);
            return pixel != nullptr && std::max ({ pixel[0], pixel[1], pixel[2] }) < 100
                && std::max ({ pixel[0], pixel[1], pixel[2] }) - std::min ({ pixel[0], pixel[1], pixel[2] }) < 24;
        }

    private:
        const uint8_t* pixelAt (int x, int y) const
        {
            if (x < 0 || y < 0 || x >= width || y >= height)
                return nullptr;

            return static_cast<const uint8_t*> (rgb.getData()) + ((size_t) y * (size_t) width + (size_t) x) * 3;
        }
    };

    /** Drives the program's window with the X pointer, watches its pixels and saves pictures of it.
        The gestures do not wait: what a gesture does is waited for in the window's pixels (or the
        wire log), each wait bounded at 30 s.
    */
    struct Screen
    {
        explicit Screen (juce::String windowId) : window (std::move (windowId)) {}

        void moveTo (int x, int y) const
        {
            run ({ "xdotool", "mousemove", "--window", window, juce::String (x), juce::String (y) });
        }

        void click (int x, int y) const
        {
            moveTo (x, y);
            run ({ "xdotool", "click", "1" });
        }

        /** Moves the pointer onto the panel's empty area (nothing there reacts to it). */
        void rest() const   { moveTo (contentX + 480, contentY + 30); }

        /** The window's pixels now. */
        Picture grab() const
        {
            grabbed.getFile().deleteFile();
            run ({ "timeout", "20", "import", "-window", window, "-depth", "8", "ppm:" + grabbed.getFile().getFullPathName() });

            juce::MemoryBlock bytes;
            grabbed.getFile().loadFileAsData (bytes);
            return Picture::fromPpm (bytes);
        }

        /** Waits for the first picture that satisfies the predicate and returns it; none within
            the bound fails the test with the given reason. */
        template <typename Predicate>
        Picture waitFor (Predicate&& holds, const char* reason) const
        {
            const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) boundMs;

            for (;;)
            {
                auto picture = grab();

                if (holds (picture))
                    return picture;

                if (juce::Time::getMillisecondCounter() > deadline)
                {
                    ADD_FAILURE() << "the window never showed " << reason;
                    return picture;
                }

                juce::Thread::sleep (100);
            }
        }

        /** Waits until the window is painted and shows the same pixels for half a second. */
        Picture settled() const
        {
            auto last = grab();
            auto since = juce::Time::getMillisecondCounter();

            return waitFor ([&] (const Picture& picture)
                            {
                                const auto now = juce::Time::getMillisecondCounter();

                                if (picture != last || picture.isBlank())
                                {
                                    last = picture;
                                    since = now;
                                    return false;
                                }

                                return now - since >= 500;
                            },
                            "steady pixels");
        }

        /** Runs the gesture once the window is steady, and waits until the window has changed and
            is steady again. */
        template <typename Gesture>
        Picture after (Gesture&& gesture) const
        {
            const auto before = settled();
            gesture();
            waitFor ([&before] (const Picture& picture) { return picture != before; }, "what the gesture changes");
            return settled();
        }

        void save (const char* name, const Picture& picture) const
        {
            const auto target = testOutputFolder ("screenshots").getChildFile (name);
            target.deleteFile();

            juce::MemoryOutputStream ppm;
            ppm << "P6\n" << picture.width << " " << picture.height << "\n255\n";
            ppm.write (picture.rgb.getData(), picture.rgb.getSize());
            grabbed.getFile().replaceWithData (ppm.getData(), ppm.getDataSize());
            run ({ "timeout", "20", "convert", "ppm:" + grabbed.getFile().getFullPathName(), "png:" + target.getFullPathName() });
            EXPECT_TRUE (target.existsAsFile()) << name;
        }

        static constexpr int boundMs = 30000;
        const juce::String window;
        const juce::TemporaryFile grabbed { ".ppm" };
    };
}

namespace
{
    /** JUCE's machine-wide lock of the program, as another user's copy would leave and hold it: the
        file in /var/tmp (handed to "nobody" when the test runs as root, so it is another user's), held
        by this process for the object's life. A file that was not there before is removed again.
    */
    struct OtherUsersLock
    {
        OtherUsersLock()
        {
            if (! file.exists() && file.create().wasOk())
            {
                created = true;

                if (::geteuid() == 0)
                {
                    const auto changed = ::chown (file.getFullPathName().toRawUTF8(), 65534, 65534);
                    juce::ignoreUnused (changed);
                }
            }

            held = lock.enter (0);
        }

        ~OtherUsersLock()
        {
            lock.exit();

            if (created)
                file.deleteFile();
        }

        const juce::File file { "/var/tmp/juceAppLock_" + windowTitle };
        bool created = false, held = false;
        juce::InterProcessLock lock { "juceAppLock_" + windowTitle };
    };
}

namespace
{
    /** The window's size as the X server has it, "WIDTHxHEIGHT". */
    juce::String windowSize (const juce::String& window)
    {
        return run ({ "xdotool", "getwindowgeometry", window }).fromFirstOccurrenceOf ("Geometry: ", false, false).upToFirstOccurrenceOf ("\n", false, false).trim();
    }
}

TEST_F (ProgramFixture, TheFixedSizeWindowKeepsItsSizeUnderAWindowManager)
{
    // An X server of the test's own with Debian's openbox managing it, made the display of the
    // program and the tools the test starts.
    PrivateXServer managed;
    ASSERT_TRUE (managed.start());
    ASSERT_TRUE (managed.startWindowManager()) << "openbox did not start on " << managed.getDisplay();
    const ScopedEnvironmentVariable onManagedDisplay ("DISPLAY", managed.getDisplay().toRawUTF8());
    windowsBefore = programWindows();

    ASSERT_TRUE (first.start (juce::StringArray { VRX50_PROGRAM }, 0));
    const auto windows = findProgramWindows (30000);
    ASSERT_EQ (windows.size(), 1);
    const auto window = windows[0];
    const juce::String fixedSize ("575x462");
    ASSERT_EQ (windowSize (window), fixedSize);

    struct Request { const char* what; juce::StringArray command; };

    for (const auto& request : { Request { "maximise", { "wmctrl", "-i", "-r", window, "-b", "add,maximized_vert,maximized_horz" } },
                                 Request { "resize by the window manager", { "wmctrl", "-i", "-r", window, "-e", "0,-1,-1,695,522" } },
                                 Request { "resize asked by another client", { "xdotool", "windowsize", window, "695", "522" } } })
    {
        run (request.command);
        juce::Thread::sleep (1000);
        EXPECT_EQ (windowSize (window), fixedSize) << request.what;
    }
}

TEST_F (ProgramFixture, ShowsItsTitledWindowAndStaysSingleInstance)
{
    // Neither another user's lock file nor a copy running elsewhere keeps this user's program away.
    const OtherUsersLock otherUser;
    ASSERT_TRUE (otherUser.file.exists());

    ASSERT_TRUE (first.start (juce::StringArray { VRX50_PROGRAM }, 0));

    const auto windows = findProgramWindows (30000);
    ASSERT_EQ (windows.size(), 1) << "the program's window did not appear";
    EXPECT_EQ (run ({ "xdotool", "getwindowname", windows[0] }).trim(), windowTitle);

    // The window itself, once it has painted: its pixels are its own (it is not opaque), so a picture
    // of the root window would show none of them.
    const Screen screen { windows[0] };
    screen.save ("start-up.png", screen.settled());

    ASSERT_TRUE (second.start (juce::StringArray { VRX50_PROGRAM }, 0));
    EXPECT_TRUE (second.waitForProcessToFinish (30000)) << "a second instance kept running";

    EXPECT_TRUE (first.isRunning());
    EXPECT_EQ (findProgramWindows (0).size(), 1);
    EXPECT_TRUE (temporary.getFolder().getChildFile ("VRX50/pack/VX50.exe").existsAsFile());
}

namespace
{
    /** The seven queries of a link-up as the first reports from index first on, with their pauses,
        and nothing else between them: the heartbeat, armed at the sequence's end, beats no sooner
        than a period after the last query.
    */
    void expectConnectQueries (const std::vector<LoggedReport>& all, size_t first)
    {
        const std::vector<LoggedReport> reports (all.begin() + (std::ptrdiff_t) std::min (first, all.size()), all.end());

        const std::pair<int, int> expected[] = {
            { kCmdFirmwareVersion, 3 }, { kCmdNoiseCancel, 2 }, { kCmdFirmwareVersion, 3 }, { kCmdNoiseCancel, 2 },
            { kCmdFirmwareVersion, 3 }, { kCmdNoiseCancel, 2 }, { kCmdModelInfo, 3 }
        };

        ASSERT_GE (reports.size(), std::size (expected));

        for (size_t i = 0; i < std::size (expected); ++i)
        {
            const auto& r = reports[i];
            EXPECT_EQ (r.type, kReportQuery) << "query " << i;
            EXPECT_EQ (r.command, expected[i].first) << "query " << i;
            EXPECT_EQ (r.value, expected[i].second) << "query " << i;

            if (i > 0)
            {
                EXPECT_GE (r.milliseconds - reports[i - 1].milliseconds, 159) << "query " << i;
            }
        }

        const auto& modelQuery = reports[std::size (expected) - 1];

        for (const auto& r : reportsOf (reports, kCmdHeartbeat))
            EXPECT_GE (r.milliseconds - modelQuery.milliseconds, 700) << "a heartbeat came before the sequence armed it";
    }
}

TEST_F (ProgramFixture, DrivesTheSimulatedDeviceAndFollowsItsLink)
{
    ASSERT_TRUE (first.start (juce::StringArray { VRX50_PROGRAM }, 0));

    const auto windows = findProgramWindows (30000);
    ASSERT_EQ (windows.size(), 1);
    const Screen screen { windows[0] };
    screen.rest();

    const auto log = file ("wire.log");
    ASSERT_TRUE (waitForReport (log, [] (const LoggedReport& r) { return r.command == kCmdHeartbeat; }))
        << "no heartbeat after the link-up";

    auto reports = readWireLog (log);
    expectConnectQueries (reports, 0);

    // The simulated device reports gain 50, which the slider takes and writes back once: by the
    // second heartbeat, a period after the first, nothing more has come.
    ASSERT_TRUE (waitForLog (log, [] (const std::vector<LoggedReport>& logged) { return reportsOf (logged, kCmdHeartbeat).size() >= 2; }));
    reports = readWireLog (log);
    const auto gains = reportsOf (reports, kCmdGain);
    ASSERT_EQ (gains.size(), 1u);
    EXPECT_EQ (gains[0].value, 50);

    const auto heartbeats = reportsOf (reports, kCmdHeartbeat);
    ASSERT_GE (heartbeats.size(), 2u);
    EXPECT_EQ (heartbeats[0].type, kReportSet);
    EXPECT_EQ (heartbeats[0].value, 700);
    EXPECT_GE (heartbeats[1].milliseconds - heartbeats[0].milliseconds, 650);

    screen.save ("linked-chinese.png", screen.settled());

    // The switch's knob (on, at the right) turns noise cancelling off; the track turns it on again.
    screen.click (contentX + 93, contentY + 86);
    ASSERT_TRUE (waitForReport (log, [] (const LoggedReport& r) { return r.command == kCmdNoiseCancel && r.type == kReportSet && r.value == 0; }));
    screen.click (contentX + 60, contentY + 86);
    ASSERT_TRUE (waitForReport (log, [] (const LoggedReport& r) { return r.command == kCmdNoiseCancel && r.type == kReportSet && r.value == 1; }));

    // Plus, pressed twice: the device gets 52.
    screen.moveTo (contentX + 393, contentY + 260);
    run ({ "xdotool", "click", "--repeat", "2", "--delay", "150", "1" });
    ASSERT_TRUE (waitForReport (log, [] (const LoggedReport& r) { return r.command == kCmdGain && r.value == 52; }));
    screen.rest();

    // The language menu opens on hover and closes when the pointer leaves it; the help hint shows
    // beside the open update page.
    const auto saveMenuAndHelp = [&screen] (const juce::String& language)
    {
        screen.save (("language-menu-" + language + ".png").toRawUTF8(), screen.after ([&] { screen.moveTo (400, 30); }));
        screen.after ([&] { screen.rest(); });
        screen.after ([&] { screen.click (472, 30); });
        screen.save (("help-" + language + ".png").toRawUTF8(), screen.after ([&] { screen.moveTo (375, 113); }));
        screen.after ([&] { screen.click (403, 113); screen.rest(); });
    };

    // Choosing a language from the menu, which closes it.
    const auto chooseLanguage = [&screen] (bool english)
    {
        screen.after ([&] { screen.moveTo (400, 30); });
        return screen.after ([&] { screen.click (english ? 397 : 401, english ? 85 : 58); screen.rest(); });
    };

    saveMenuAndHelp ("chinese");
    screen.save ("linked-english.png", chooseLanguage (true));
    saveMenuAndHelp ("english");

    // Unplugged, the panel resets; plugged in again, the link-up runs once more, and the heartbeat
    // comes a period after it.
    const auto control = file ("control");
    screen.save ("unlinked-english.png", screen.after ([&control] { control.replaceWithText ("unplug"); }));

    const auto before = readWireLog (log).size();
    control.replaceWithText ("plug");
    ASSERT_TRUE (waitForLog (log, [before] (const std::vector<LoggedReport>& logged)
                             {
                                 return logged.size() > before + 7
                                     && std::any_of (logged.begin() + (std::ptrdiff_t) before + 7, logged.end(),
                                                     [] (const LoggedReport& r) { return r.command == kCmdHeartbeat; });
                             }));
    expectConnectQueries (readWireLog (log), before);

    // Back to Chinese, unplugged.
    chooseLanguage (false);
    screen.save ("unlinked-chinese.png", screen.after ([&control] { control.replaceWithText ("unplug"); }));

    EXPECT_TRUE (first.isRunning());
}

namespace
{
    /** Where the update page's controls lie in the window; a point of the upgrade button away
        from its text, orange while it offers a run and dark grey during one; and the start of the
        progress bar, orange once a run has made progress. */
    constexpr int upgradeButtonX = 149 + 137, upgradeButtonY = 93 + 173;
    constexpr int pageCloseX = 403, pageCloseY = 113;
    constexpr int upgradeButtonEdgeX = upgradeButtonX - 90;
    constexpr int progressStartX = 185, progressY = 212;

    bool offersAnUpgrade (const Picture& picture)   { return picture.isOrangeAt (upgradeButtonEdgeX, upgradeButtonY); }

    bool showsARunUnderWay (const Picture& picture)
    {
        return picture.isDarkGreyAt (upgradeButtonEdgeX, upgradeButtonY) && picture.isOrangeAt (progressStartX, progressY);
    }

    /** The longest pause between two heartbeats, counting those logged from the given time on. */
    int longestHeartbeatPause (const juce::File& log, int fromMilliseconds)
    {
        int longest = 0, previous = -1;

        for (const auto& r : reportsOf (readWireLog (log), kCmdHeartbeat))
        {
            if (r.value != 700)
                continue;

            if (previous >= 0 && r.milliseconds >= fromMilliseconds)
                longest = std::max (longest, r.milliseconds - previous);

            previous = r.milliseconds;
        }

        return longest;
    }

    int lastLoggedMilliseconds (const juce::File& log)
    {
        const auto reports = readWireLog (log);
        return reports.empty() ? 0 : reports.back().milliseconds;
    }

    /** This machine's update server, offering firmware 1.0.7 to the simulated device's 1.0.6, so that
        the program's update page opens by itself.
    */
    struct NewerFirmwareServer
    {
        NewerFirmwareServer()
        {
            server.serve ("/upgrade/VX50/YLDA%20Quelmark_Firmware_K7RW44%28VRX50%29%20MCU%20V1.0.7_2023-08-31_Rev0.bin", 200,
                          makeFirmwareImage (256, { 1, 0, 7 }));
        }

        LocalHttpServer server;
        ScopedEnvironmentVariable address { "VRX50_UPDATE_SERVER", server.getBaseUrl().toRawUTF8() };
    };

    /** Starts the fixture's first program and waits until its window is up, the link beats (in the
        wire log given) and the update page has opened by itself, offering the upgrade; the window's
        id goes to window. The program's output streams are those of juce::ChildProcess's flags.
    */
    void startUntilThePageOpens (ProgramFixture& fixture, const juce::File& log, juce::String& window, int streamFlags = 0)
    {
        ASSERT_TRUE (fixture.first.start (juce::StringArray { VRX50_PROGRAM }, streamFlags));
        const auto windows = fixture.findProgramWindows (30000);
        ASSERT_EQ (windows.size(), 1);
        window = windows[0];
        const Screen screen { window };
        screen.rest();

        ASSERT_TRUE (waitForReport (log, [] (const LoggedReport& r) { return r.command == kCmdHeartbeat; }));
        ASSERT_TRUE (offersAnUpgrade (screen.waitFor (offersAnUpgrade, "the update page's offer")));
    }
}

TEST_F (ProgramFixture, UpdatesTheFirmwareFromALocalServer)
{
    // The server on this machine offers firmware 1.0.7; the simulated device runs 1.0.6.
    const NewerFirmwareServer server;
    ScopedEnvironmentVariable step ("VX50_UPDATER_STEP_MS", "300");

    juce::File log;     // one per run of the program
    const auto progressFile = file ("VX50/VX50_bin.txt");

    // One upgrade from the open page: offered, running, then the updater's result.
    const auto upgrade = [&] (const Screen& screen, const juce::String& language, bool succeeds)
    {
        screen.save (("update-offer-" + language + ".png").toRawUTF8(), screen.settled());
        const auto pressed = lastLoggedMilliseconds (log);
        screen.click (upgradeButtonX, upgradeButtonY);

        if (succeeds)
        {
            screen.save (("update-running-" + language + ".png").toRawUTF8(), screen.waitFor (showsARunUnderWay, "the upgrade under way"));
        }

        // The heartbeat rests while the updater runs (a pause of two periods at least) and beats
        // again once the run has ended.
        EXPECT_TRUE (waitForReport (log, [pressed] (const LoggedReport& r) { return r.command == kCmdHeartbeat && r.value == 700 && r.milliseconds > pressed + 1400; }, 15000))
            << "no heartbeat after the run, " << language;
        EXPECT_GE (longestHeartbeatPause (log, pressed), 1400) << language;
        screen.save (((succeeds ? "update-succeeded-" : "update-failed-") + language + ".png").toRawUTF8(), screen.settled());
        EXPECT_FALSE (progressFile.exists()) << language;
    };

    // The page closed, a language chosen from the menu, and the page opened again from the title bar.
    const auto chooseLanguage = [] (const Screen& screen, bool english)
    {
        screen.after ([&] { screen.click (pageCloseX, pageCloseY); });
        screen.after ([&] { screen.moveTo (400, 30); });
        screen.after ([&] { screen.click (english ? 397 : 401, english ? 85 : 58); screen.rest(); });
        screen.click (472, 30);
        screen.rest();
        screen.waitFor (offersAnUpgrade, "the update page's offer");
    };

    for (const auto* mode : { "success", "failure" })
    {
        SCOPED_TRACE (mode);
        const auto succeeds = juce::String (mode) == "success";
        ScopedEnvironmentVariable simulate ("VX50_UPDATER_SIMULATE", mode);
        log = file (("wire-" + juce::String (mode) + ".log").toRawUTF8());
        ScopedEnvironmentVariable runLog ("VRX50_SIM_LOG", log.getFullPathName().toRawUTF8());

        // The page opens by itself once the link is up and the file's version is known.
        juce::String window;
        ASSERT_NO_FATAL_FAILURE (startUntilThePageOpens (*this, log, window));
        const Screen screen { window };

        // The first run starts in Chinese and ends in English; the settings carry English into the
        // second, which ends in Chinese.
        upgrade (screen, succeeds ? "chinese" : "english", succeeds);
        chooseLanguage (screen, succeeds);
        upgrade (screen, succeeds ? "english" : "chinese", succeeds);

        // The title bar's close button works with the page open.
        screen.click (537 + 10, 21 + 10);
        const auto closed = first.waitForProcessToFinish (10000);

        if (! closed)
            first.kill();

        ASSERT_TRUE (closed) << "the close button did not end the program";
    }

    EXPECT_FALSE (file ("YLDA%20Quelmark_Firmware_K7RW44%28VRX50%29%20MCU%20V1.0.7_2023-08-31_Rev0.bin").exists())
        << "the downloaded firmware file was left behind";
}

namespace
{
    /** True while a process runs whose program (its first argument) is that path. */
    bool processRuns (const juce::String& program)
    {
        for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
        {
            if (! entry.getFileName().containsOnly ("0123456789"))
                continue;

            // /proc reports no size for its files, so the first argument is read up to its end.
            std::ifstream commandLine (entry.getChildFile ("cmdline").getFullPathName().toStdString());
            std::string firstArgument;

            if (std::getline (commandLine, firstArgument, '\0') && firstArgument == program.toStdString())
                return true;
        }

        return false;
    }
}

TEST_F (ProgramFixture, TheSessionsCloseRequestQuitsAsTheCloseButtonDoes)
{
    const NewerFirmwareServer server;
    ScopedEnvironmentVariable simulate ("VX50_UPDATER_SIMULATE", "stall");

    const auto updater = file ("VRX50/pack/VX50.exe").getFullPathName();
    const auto firmware = file ("YLDA%20Quelmark_Firmware_K7RW44%28VRX50%29%20MCU%20V1.0.7_2023-08-31_Rev0.bin");
    const auto settings = file ("VRX50 Noise Cancellation Tool.settings");

    for (const auto signalNumber : { SIGTERM, SIGHUP })
    {
        SCOPED_TRACE (signalNumber == SIGTERM ? "SIGTERM" : "SIGHUP");
        settings.deleteFile();
        const auto log = file (("wire-" + juce::String (signalNumber) + ".log").toRawUTF8());
        ScopedEnvironmentVariable runLog ("VRX50_SIM_LOG", log.getFullPathName().toRawUTF8());

        // The page opens by itself for the device's old firmware; its upgrade button starts the
        // updater, which stalls.
        juce::String window;
        ASSERT_NO_FATAL_FAILURE (startUntilThePageOpens (*this, log, window));
        Screen { window }.click (upgradeButtonX, upgradeButtonY);
        ASSERT_TRUE (waitUntil ([&updater] { return processRuns (updater); }, 10000)) << "the updater did not start";
        ASSERT_TRUE (firmware.existsAsFile());

        const auto pid = run ({ "xdotool", "getwindowpid", window }).trim().getIntValue();
        ASSERT_GT (pid, 0);
        ASSERT_EQ (::kill (pid, signalNumber), 0);

        const auto ended = first.waitForProcessToFinish (10000);

        if (! ended)
            first.kill();

        ASSERT_TRUE (ended) << "the program kept running";
        EXPECT_EQ (first.getExitCode(), 0u);

        // As after the close button: settings written, firmware file gone, no updater left behind.
        EXPECT_TRUE (settings.loadFileAsString().contains ("name=\"lan\""));
        EXPECT_TRUE (settings.loadFileAsString().contains ("name=\"onopen\""));
        EXPECT_FALSE (firmware.exists());
        EXPECT_TRUE (waitUntil ([&updater] { return ! processRuns (updater); }, 3000)) << "the updater was left running";
    }
}

TEST_F (ProgramFixture, ADeviceThatNeverTakesItsReportsHoldsNeitherTheWindowNorTheQuit)
{
    // Every report the program writes stalls for ten seconds; the update server refuses at once.
    const auto unreachable = [] { LocalHttpServer gone; return gone.getBaseUrl(); }();
    ScopedEnvironmentVariable refused ("VRX50_UPDATE_SERVER", unreachable.toRawUTF8());
    ScopedEnvironmentVariable stall ("VRX50_SIM_WRITE_STALL_MS", "10000");
    const auto log = file ("wire.log");
    const auto settings = file ("VRX50 Noise Cancellation Tool.settings");

    ASSERT_TRUE (first.start (juce::StringArray { VRX50_PROGRAM }, 0));
    const auto windows = findProgramWindows (30000);
    ASSERT_EQ (windows.size(), 1);
    ASSERT_TRUE (waitUntil ([&log] { return log.loadFileAsString().contains ("stalling"); }, 10000)) << "no write reached the device";

    // The window still answers the window manager while the write stalls.
    EXPECT_EQ (run ({ "xdotool", "getwindowname", windows[0] }, 2000).trim(), windowTitle);

    const auto pid = run ({ "xdotool", "getwindowpid", windows[0] }).trim().getIntValue();
    ASSERT_GT (pid, 0);
    const auto signalled = juce::Time::getMillisecondCounterHiRes();
    ASSERT_EQ (::kill (pid, SIGTERM), 0);

    const auto ended = first.waitForProcessToFinish (5000);
    const auto took = juce::Time::getMillisecondCounterHiRes() - signalled;

    if (! ended)
        first.kill();

    ASSERT_TRUE (ended) << "the program kept running";
    EXPECT_LT (took, 1500.0) << "the quit waited for the device";
    EXPECT_EQ (first.getExitCode(), 0u);
    EXPECT_TRUE (settings.loadFileAsString().contains ("name=\"lan\""));
}

TEST_F (ProgramFixture, AFifoInPlaceOfTheSettingsFileHoldsNeitherTheStartNorTheQuit)
{
    const auto settings = file ("VRX50 Noise Cancellation Tool.settings");
    const auto aside = file ("VRX50 Noise Cancellation Tool.settings.unreadable");
    ASSERT_EQ (::mkfifo (settings.getFullPathName().toRawUTF8(), 0600), 0);

    ASSERT_TRUE (first.start (juce::StringArray { VRX50_PROGRAM }, 0));
    const auto windows = findProgramWindows (30000);
    ASSERT_EQ (windows.size(), 1) << "no window: the start waits on the FIFO";

    const auto pid = run ({ "xdotool", "getwindowpid", windows[0] }).trim().getIntValue();
    ASSERT_GT (pid, 0);
    ASSERT_EQ (::kill (pid, SIGTERM), 0);

    const auto ended = first.waitForProcessToFinish (10000);

    if (! ended)
        first.kill();

    ASSERT_TRUE (ended) << "the program kept running";
    EXPECT_EQ (first.getExitCode(), 0u);

    // The FIFO is kept aside as it was, and the defaults are written in its place.
    struct stat info {};
    EXPECT_TRUE (::lstat (aside.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode));
    EXPECT_TRUE (settings.existsAsFile());
    EXPECT_TRUE (settings.loadFileAsString().contains ("<VALUE name=\"lan\" val=\"0\"/>"));
}

namespace
{
    /** A display that no X server on this machine has taken: neither its socket nor its lock file is there. */
    juce::String unusedDisplay()
    {
        for (int number = 900;; ++number)
            if (! juce::File ("/tmp/.X11-unix/X" + juce::String (number)).exists()
                && ! juce::File ("/tmp/.X" + juce::String (number) + "-lock").exists())
                return ":" + juce::String (number);
    }
}

TEST_F (ProgramFixture, WithoutADisplayItSaysSoAndEndsBeforeTouchingAnything)
{
    const auto missing = unusedDisplay();

    struct Case { const char* what; const char* display; juce::String line; };
    const Case cases[] = {
        { "DISPLAY unset", nullptr,            "vrx50: cannot open the display: DISPLAY is not set" },
        { "DISPLAY empty", "",                 "vrx50: cannot open the display: DISPLAY is not set" },
        { "no server",     missing.toRawUTF8(), "vrx50: cannot open the display \"" + missing + "\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const ScopedEnvironmentVariable display ("DISPLAY", c.display);

        // Bounded, should the program wait for anything.
        ASSERT_TRUE (first.start (juce::StringArray { "timeout", "30", VRX50_PROGRAM },
                                  juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
        const auto output = first.readAllProcessOutput();
        ASSERT_TRUE (first.waitForProcessToFinish (30000));

        EXPECT_EQ (first.getExitCode(), 1u);
        EXPECT_EQ (output, c.line + "\n");
        EXPECT_FALSE (file ("VRX50").exists()) << "the updater package was unpacked";
        EXPECT_FALSE (file ("VRX50 Noise Cancellation Tool.lock").exists()) << "the lock was taken";
        EXPECT_FALSE (file ("VRX50 Noise Cancellation Tool.socket").exists());
        EXPECT_FALSE (file ("VRX50 Noise Cancellation Tool.settings").exists());
    }
}

TEST_F (ProgramFixture, NormalUseLeavesTheConsoleQuietUnlessDiagnosticsAreAskedFor)
{
    // The download succeeds and the update page opens by itself: a whole ordinary start.
    const NewerFirmwareServer server;

    for (const auto* debug : { static_cast<const char*> (nullptr), "1" })
    {
        SCOPED_TRACE (debug == nullptr ? "VRX50_DEBUG unset" : "VRX50_DEBUG=1");
        const ScopedEnvironmentVariable diagnostics ("VRX50_DEBUG", debug);
        const auto log = file (debug == nullptr ? "wire-quiet.log" : "wire-debug.log");
        const ScopedEnvironmentVariable runLog ("VRX50_SIM_LOG", log.getFullPathName().toRawUTF8());

        juce::String window;
        ASSERT_NO_FATAL_FAILURE (startUntilThePageOpens (*this, log, window,
                                                         juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));

        // Closed with the title bar's close button.
        Screen { window }.click (537 + 10, 21 + 10);
        const auto closed = first.waitForProcessToFinish (10000);

        if (! closed)
            first.kill();

        ASSERT_TRUE (closed) << "the close button did not end the program";
        EXPECT_EQ (first.getExitCode(), 0u);

        // The download's progress line is the one line the program writes in normal use.
        auto lines = juce::StringArray::fromLines (first.readAllProcessOutput());
        lines.removeString ("downloading...");
        lines.removeEmptyStrings();

        if (debug == nullptr)
        {
            EXPECT_TRUE (lines.isEmpty()) << lines.joinIntoString ("\n");
        }
        else
        {
            EXPECT_TRUE (lines.contains ("Path==" + temporary.getFolder().getFullPathName())) << lines.joinIntoString ("\n");
            EXPECT_TRUE (lines.contains ("modelcode:1"));
            EXPECT_TRUE (lines.contains ("downloaded ok"));
        }
    }
}

TEST_F (ProgramFixture, OfflineUseLeavesTheConsoleQuietToo)
{
    // A port of 127.0.0.1 that nothing listens on any more: every attempt is refused.
    const auto port = LocalHttpServer().getPort();
    const ScopedEnvironmentVariable server ("VRX50_UPDATE_SERVER", ("http://127.0.0.1:" + juce::String (port)).toRawUTF8());
    const ScopedEnvironmentVariable diagnostics ("VRX50_DEBUG", nullptr);

    ASSERT_TRUE (first.start (juce::StringArray { VRX50_PROGRAM }, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto windows = findProgramWindows (30000);
    ASSERT_EQ (windows.size(), 1);

    // A few of the one-second retries go by before the window is closed.
    juce::Thread::sleep (3000);
    Screen { windows[0] }.click (537 + 10, 21 + 10);
    const auto closed = first.waitForProcessToFinish (10000);

    if (! closed)
        first.kill();

    ASSERT_TRUE (closed) << "the close button did not end the program";

    auto lines = juce::StringArray::fromLines (first.readAllProcessOutput());
    lines.removeEmptyStrings();
    EXPECT_TRUE (lines.isEmpty()) << lines.joinIntoString ("\n");
}

TEST_F (ProgramFixture, ASecondStartBringsTheMinimisedWindowBackToTheFront)
{
    WindowManagerView windowManager;
    ASSERT_TRUE (windowManager.isOpen());

    ASSERT_TRUE (first.start (juce::StringArray { VRX50_PROGRAM }, 0));
    const auto windows = findProgramWindows (30000);
    ASSERT_EQ (windows.size(), 1);
    const auto window = windows[0];

    ASSERT_TRUE (windowManager.minimise (window)) << "the window stayed mapped";
    EXPECT_TRUE (findProgramWindows (0).isEmpty());
    windowManager.forgetRequests();

    ASSERT_TRUE (second.start (juce::StringArray { VRX50_PROGRAM }, 0));
    ASSERT_TRUE (second.waitForProcessToFinish (30000)) << "the second start kept running";
    EXPECT_EQ (second.getExitCode(), 0u);

    // The first copy maps its window again (ICCCM's way out of the iconic state) and asks the window
    // manager to raise and activate it.
    EXPECT_TRUE (waitUntil ([&] { return windowManager.isMapped (window); }, 10000)) << "the window stayed minimised";
    EXPECT_TRUE (windowManager.waitForActivationRequest (window, 10000)) << "the window was not brought to the front";
    EXPECT_EQ (findProgramWindows (0), juce::StringArray (window));
    EXPECT_TRUE (first.isRunning());
}
