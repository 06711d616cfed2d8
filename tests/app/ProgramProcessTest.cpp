#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include "support/TemporaryFolder.h"

#include <cstdlib>

// These tests start the real program, which needs a display; JUCE's single-instance lock is
// machine-wide, so they run one at a time.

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

    /** The ids of the visible windows that carry the program's title, waiting up to timeoutMs for one. */
    juce::StringArray findProgramWindows (int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        for (;;)
        {
            auto ids = juce::StringArray::fromLines (run ({ "xdotool", "search", "--onlyvisible", "--name", "^" + windowTitle + "$" }));
            ids.removeEmptyStrings();

            if (! ids.isEmpty() || juce::Time::getMillisecondCounter() > deadline)
                return ids;

            juce::Thread::sleep (200);
        }
    }

    struct ProgramFixture : public ::testing::Test
    {
        void SetUp() override
        {
            if (std::getenv ("DISPLAY") == nullptr)
                GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";
        }

        void TearDown() override
        {
            for (auto* process : { &first, &second })
                if (process->isRunning())
                    process->kill();
        }

        TemporaryFolder temporary;
        ScopedEnvironmentVariable config { "XDG_CONFIG_HOME", temporary.getFolder().getFullPathName().toRawUTF8() };
        juce::ChildProcess first, second;
    };
}

TEST_F (ProgramFixture, ShowsItsTitledWindowAndStaysSingleInstance)
{
    ASSERT_TRUE (first.start (juce::StringArray { VRX50_PROGRAM }, 0));

    const auto windows = findProgramWindows (30000);
    ASSERT_EQ (windows.size(), 1) << "the program's window did not appear";
    EXPECT_EQ (run ({ "xdotool", "getwindowname", windows[0] }).trim(), windowTitle);

    const auto screenshots = juce::File (VRX50_OUTPUT_DIR).getChildFile ("screenshots");
    screenshots.createDirectory();
    run ({ "import", "-window", "root", screenshots.getChildFile ("start-up.png").getFullPathName() });

    ASSERT_TRUE (second.start (juce::StringArray { VRX50_PROGRAM }, 0));
    EXPECT_TRUE (second.waitForProcessToFinish (30000)) << "a second instance kept running";

    EXPECT_TRUE (first.isRunning());
    EXPECT_EQ (findProgramWindows (0).size(), 1);
    EXPECT_TRUE (temporary.getFolder().getChildFile ("VRX50/pack/VX50.exe").existsAsFile());
}
