/*
 * Runs the built updater as a real child process and judges it from outside, by its exit code, its
 * progress file and its standard error. The fixture builds a complete environment that points the
 * configuration folder into a temporary folder, writes a firmware image and starts the program.
 * Tests mostly use run, which waits for the end, while the stall test uses start to watch and kill
 * a live process. The files are read back through the ProgressText helpers.
 */
#include "ProgressText.h"
#include "TemporaryFolder.h"
#include "UpdaterProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// Bounds a hanging program without failing a slow machine; normal runs end long before it.
constexpr auto generousLimit = 20s;

constexpr const char* percentEscapedName =
    "YLDA%20Quelmark_Firmware_K7RW44%28VRX50%29%20MCU%20V1.0.7_2023-08-31_Rev0.bin";

/** One run of VX50.exe in a temporary folder whose config/ is XDG_CONFIG_HOME. */
class UpdaterProcessTest : public ::testing::Test
{
protected:
    std::filesystem::path configFolder() const { return folder.getPath() / "config"; }
    std::filesystem::path progressFile() const { return configFolder() / "VX50" / "VX50_bin.txt"; }
    std::filesystem::path errorFile() const { return folder.getPath() / "stderr.txt"; }

    // The image goes into its own download folder, so writing it does not create the configuration
    // folder, whose absence one test checks.
    std::string validFirmware (const std::string& name = "firmware.bin") const
    {
        return folder.writeFile ("download/" + name, makeFirmwareImage (128, 1, 0, 7)).string();
    }

    // The child gets these values and nothing from the test's own environment. HOME is left out,
    // and the step time of 0 removes the waits between lines.
    std::vector<std::string> environment (const std::vector<std::string>& extra = {}) const
    {
        std::vector<std::string> values { "XDG_CONFIG_HOME=" + configFolder().string(), "VX50_UPDATER_STEP_MS=0" };
        values.insert (values.end(), extra.begin(), extra.end());
        return values;
    }

    std::unique_ptr<UpdaterProcess> start (const std::vector<std::string>& arguments,
                                           const std::vector<std::string>& environmentValues) const
    {
        auto process = std::make_unique<UpdaterProcess> (arguments, environmentValues, errorFile());
        // An ASSERT would not compile here, since it returns without a value and this function
        // must return the process.
        EXPECT_TRUE (process->wasStarted()) << updaterProgramPath();
        return process;
    }

    /** Runs to the end and returns the exit code; a run that outlives the generous limit fails the test. */
    int run (const std::vector<std::string>& arguments, const std::vector<std::string>& environmentValues) const
    {
        // If the limit passes, the result is -1 and the process object kills the child on leaving
        // this function.
        auto process = start (arguments, environmentValues);
        const auto exitCode = process->waitForExit (generousLimit);
        EXPECT_TRUE (exitCode.has_value()) << "VX50.exe did not end";
        return exitCode.value_or (-1);
    }

    // Each start truncates the error file, so the lines belong to the latest run. Empty lines are
    // dropped, so a test can count the messages.
    std::vector<std::string> errorLines() const
    {
        auto lines = splitProgressLines (readWholeFile (errorFile()));
        lines.erase (std::remove (lines.begin(), lines.end(), std::string()), lines.end());
        return lines;
    }

    TemporaryFolder folder;
};

TEST_F (UpdaterProcessTest, RunsEndWithTheirResultLine)
{
    struct Case
    {
        const char* description;
        std::vector<std::string> extraEnvironment;
        bool firmwareExists;
        int exitCode;
        std::string lastLine;
        std::string errorWords;
    };

    // An empty errorWords means that nothing may be printed; otherwise exactly one line holding
    // these words is expected. Simulated success with a missing file still fails, since the
    // firmware check comes before the simulation.
    const Case cases[] = {
        { "normal run", {}, true, 1, "success -1", "cannot flash VRX50 firmware 1.0.7" },
        { "normal run, missing file", {}, false, 1, "success -1", "firmware file not found: " },
        { "simulated success", { "VX50_UPDATER_SIMULATE=success" }, true, 0, "success 1", "" },
        { "simulated success, missing file", { "VX50_UPDATER_SIMULATE=success" }, false, 1, "success -1", "not found" },
        { "simulated failure", { "VX50_UPDATER_SIMULATE=failure" }, true, 1, "success -1", "failure" },
        { "simulated hundred", { "VX50_UPDATER_SIMULATE=hundred" }, true, 0, "100%", "" },
        { "empty mode is normal", { "VX50_UPDATER_SIMULATE=" }, true, 1, "success -1", "cannot flash" },
        { "bad step text", { "VX50_UPDATER_SIMULATE=success", "VX50_UPDATER_STEP_MS=fast" }, true, 0, "success 1", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        // Removes the progress file of the case before, which could otherwise pass for the output
        // of this one.
        std::filesystem::remove_all (configFolder());

        const auto firmware = c.firmwareExists ? validFirmware() : (folder.getPath() / "absent.bin").string();
        auto values = environment();
        values.insert (values.end(), c.extraEnvironment.begin(), c.extraEnvironment.end());

        EXPECT_EQ (run ({ firmware }, values), c.exitCode);

        const auto content = readWholeFile (progressFile());
        EXPECT_EQ (lastNonEmptyLine (content), c.lastLine);
        // The size comes first, because the subtraction would wrap around for shorter content.
        EXPECT_TRUE (content.size() >= 2 && content.compare (content.size() - 2, 2, "\r\n") == 0) << "no CR LF at the end";

        const auto errors = errorLines();

        if (c.errorWords.empty())
        {
            // The message after the check is evaluated only on failure, when errors has an
            // element.
            EXPECT_TRUE (errors.empty()) << errors.front();
        }
        else
        {
            ASSERT_EQ (errors.size(), 1u);
            EXPECT_NE (errors.front().find (c.errorWords), std::string::npos) << errors.front();
        }

        if (! c.firmwareExists && ! errors.empty())
        {
            EXPECT_NE (errors.front().find (firmware), std::string::npos) << errors.front();
        }
    }
}

TEST_F (UpdaterProcessTest, SimulatedSuccessWritesRisingPercentagesInCrLfLines)
{
    ASSERT_EQ (run ({ validFirmware() }, environment ({ "VX50_UPDATER_SIMULATE=success" })), 0);

    const auto content = readWholeFile (progressFile());
    // The first LF must directly follow the first CR. With neither in the file, the two sides
    // still differ, so the check fails as it should.
    ASSERT_EQ (content.find ('\n') - 1, content.find ('\r'));
    EXPECT_EQ (std::count (content.begin(), content.end(), '\n'), std::count (content.begin(), content.end(), '\r'));

    auto lines = splitProgressLines (content);
    ASSERT_GE (lines.size(), 3u);
    EXPECT_EQ (lines.back(), "success 1");
    // The result line has to go before the comparison below, since its leading number reads as 0
    // and would break the rise from 100.
    lines.pop_back();

    EXPECT_EQ (lines.front(), "0%");
    EXPECT_EQ (lines.back(), "100%");

    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_LT (progressNumber (lines[i - 1]), progressNumber (lines[i])) << lines[i];
}

TEST_F (UpdaterProcessTest, OpensAPercentEscapedFileNameLiterally)
{
    const auto firmware = validFirmware (percentEscapedName);
    // The name starts at the path's size minus its own, and "%20" follows the four letters of
    // "YLDA". This proves that the file on disk really carries the escapes.
    ASSERT_EQ (firmware.find ("%20"), firmware.size() - std::string (percentEscapedName).size() + 4);

    // Exit code 1 is also what a missing file gives, so the version in the message is what shows
    // that the file was opened and read.
    EXPECT_EQ (run ({ firmware }, environment()), 1);
    ASSERT_EQ (errorLines().size(), 1u);
    EXPECT_NE (errorLines().front().find ("cannot flash VRX50 firmware 1.0.7"), std::string::npos) << errorLines().front();

    EXPECT_EQ (run ({ firmware }, environment ({ "VX50_UPDATER_SIMULATE=success" })), 0);
    EXPECT_EQ (lastNonEmptyLine (readWholeFile (progressFile())), "success 1");
}

TEST_F (UpdaterProcessTest, StallKeepsRunningUntilKilled)
{
    // The stall of 60 seconds outlasts the limit of 20, so the program cannot end by itself while
    // the test waits for the line.
    auto process = start ({ validFirmware() }, environment ({ "VX50_UPDATER_SIMULATE=stall", "VX50_UPDATER_STALL_MS=60000" }));

    const auto deadline = std::chrono::steady_clock::now() + generousLimit;

    while (lastNonEmptyLine (readWholeFile (progressFile())) != "30%" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (10ms);

    // The loop also ends at the deadline, so the line has to be checked again here.
    EXPECT_EQ (lastNonEmptyLine (readWholeFile (progressFile())), "30%");

    // Gives the program time to go wrong: it must neither end nor write another line after the
    // last percentage.
    std::this_thread::sleep_for (200ms);
    EXPECT_TRUE (process->isRunning());
    EXPECT_EQ (lastNonEmptyLine (readWholeFile (progressFile())), "30%");

    process->kill();
    EXPECT_FALSE (process->isRunning());
}

TEST_F (UpdaterProcessTest, StallEndsByItselfAfterItsBound)
{
    // With a bound of 50 ms the same mode ends by itself, and exit code 2 sets it apart from
    // success and failure.
    EXPECT_EQ (run ({ validFirmware() }, environment ({ "VX50_UPDATER_SIMULATE=stall", "VX50_UPDATER_STALL_MS=50" })), 2);
    EXPECT_EQ (lastNonEmptyLine (readWholeFile (progressFile())), "30%");
}

TEST_F (UpdaterProcessTest, GarbageWritesLinesThatAreNoProgress)
{
    EXPECT_EQ (run ({ validFirmware() }, environment ({ "VX50_UPDATER_SIMULATE=garbage" })), 0);

    const auto content = readWholeFile (progressFile());
    EXPECT_NE (content.find ('\0'), std::string::npos);
    EXPECT_NE (content.find ('\xff'), std::string::npos);
    // The single long line alone accounts for 102400 bytes.
    EXPECT_GE (content.size(), 100u * 1024u);
    EXPECT_EQ (content.find ("success"), std::string::npos);
    // The first CR LF ends the long line and the second one is the empty last line.
    EXPECT_EQ (content.substr (content.size() - 4), "\r\n\r\n");
}

TEST_F (UpdaterProcessTest, UsesHomeConfigWhenXdgConfigHomeIsRelative)
{
    const auto home = folder.getPath() / "home";
    // Built by hand because the fixture's environment has an absolute configuration path and no
    // HOME. The relative value must be passed over in favour of .config below HOME.
    const std::vector<std::string> values { "XDG_CONFIG_HOME=relative/config", "HOME=" + home.string(), "VX50_UPDATER_STEP_MS=0" };

    EXPECT_EQ (run ({ validFirmware() }, values), 1);
    EXPECT_EQ (lastNonEmptyLine (readWholeFile (home / ".config" / "VX50" / "VX50_bin.txt")), "success -1");
}

TEST_F (UpdaterProcessTest, RefusesToRunWithoutWritingAProgressFile)
{
    struct Case { const char* description; std::vector<std::string> environment; int exitCode; std::string errorWords; };

    // The first case leaves no absolute folder to write to, as HOME is unset too. The second has a
    // usable folder, so there the unknown mode alone must stop the run before anything is created.
    const Case cases[] = {
        { "no application-data folder", { "XDG_CONFIG_HOME=relative", "VX50_UPDATER_STEP_MS=0" }, 78, "application-data folder" },
        { "unknown mode", environment ({ "VX50_UPDATER_SIMULATE=explode" }), 64,
          "\"explode\"; valid values: success, failure, stall, hundred, garbage" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);

        EXPECT_EQ (run ({ validFirmware() }, c.environment), c.exitCode);
        EXPECT_FALSE (std::filesystem::exists (configFolder()));

        const auto errors = errorLines();
        ASSERT_EQ (errors.size(), 1u);
        EXPECT_NE (errors.front().find (c.errorWords), std::string::npos) << errors.front();
    }
}

TEST_F (UpdaterProcessTest, AWrongArgumentCountFailsTheRun)
{
    const auto firmware = validFirmware();

    // Unlike an unknown mode, a wrong count still writes the result line, so a reader of the
    // progress file learns of the failure.
    for (const auto& arguments : { std::vector<std::string> {}, std::vector<std::string> { firmware, firmware } })
    {
        SCOPED_TRACE (std::to_string (arguments.size()) + " arguments");
        // Without this, the file from the run with no arguments could satisfy the check for the
        // run with two.
        std::filesystem::remove_all (configFolder());

        EXPECT_EQ (run (arguments, environment()), 64);
        EXPECT_EQ (lastNonEmptyLine (readWholeFile (progressFile())), "success -1");
        ASSERT_EQ (errorLines().size(), 1u);
        EXPECT_NE (errorLines().front().find ("usage"), std::string::npos);
    }
}

} // namespace
