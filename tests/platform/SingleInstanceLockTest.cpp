#include <gtest/gtest.h>

#include "SingleInstanceLock.h"
#include "support/TemporaryFolder.h"

#include <sys/stat.h>

namespace
{
    const juce::String name ("VRX50 Noise Cancellation Tool");
}

TEST (SingleInstanceLock, LivesInTheRuntimeFolderElseTheApplicationDataFolder)
{
    TemporaryFolder runtime, data;
    const auto runtimePath = runtime.getFolder().getFullPathName();
    const auto expectedName = name + ".lock";

    struct Case { const char* what; const char* xdgRuntimeDir; juce::File dataFolder; juce::File expected; };

    const Case cases[] = {
        { "runtime folder",          runtimePath.toRawUTF8(), data.getFolder(), runtime.getFolder().getChildFile (expectedName) },
        { "no runtime folder",       nullptr,                 data.getFolder(), data.getFolder().getChildFile (expectedName) },
        { "relative runtime folder", "run/user",              data.getFolder(), data.getFolder().getChildFile (expectedName) },
        { "missing runtime folder",  "/nonexistent/run/user", data.getFolder(), data.getFolder().getChildFile (expectedName) },
        { "neither",                 nullptr,                 juce::File(),     juce::File() },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SingleInstanceLock::locate (name, c.xdgRuntimeDir, c.dataFolder), c.expected) << c.what;
}

TEST (SingleInstanceLock, OneHolderAtATimeAndTheFileIsTheUsersOwn)
{
    TemporaryFolder runtime;
    ScopedEnvironmentVariable runtimeDir ("XDG_RUNTIME_DIR", runtime.getFolder().getFullPathName().toRawUTF8());

    {
        const SingleInstanceLock first (name);
        EXPECT_FALSE (first.isHeldElsewhere());

        // Even within one process a second lock of the name does not get in.
        const SingleInstanceLock second (name);
        EXPECT_TRUE (second.isHeldElsewhere());

        // Another name is another program.
        const SingleInstanceLock other (name + " 2");
        EXPECT_FALSE (other.isHeldElsewhere());

        struct stat info {};
        ASSERT_EQ (::stat (runtime.getFolder().getChildFile (name + ".lock").getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0600u);
    }

    // Released with its holder; the file left behind stands in nobody's way.
    const SingleInstanceLock again (name);
    EXPECT_FALSE (again.isHeldElsewhere());
}

TEST (SingleInstanceLock, ALockThatCannotBeMadeHoldsNothingBack)
{
    TemporaryFolder runtime;
    ScopedEnvironmentVariable runtimeDir ("XDG_RUNTIME_DIR", runtime.getFolder().getFullPathName().toRawUTF8());

    // A link in the lock's place is not followed.
    const auto lockFile = runtime.getFolder().getChildFile (name + ".lock");
    const auto target = runtime.getFolder().getChildFile ("elsewhere");
    ASSERT_TRUE (target.createSymbolicLink (lockFile, true));

    const SingleInstanceLock lock (name);
    EXPECT_FALSE (lock.isHeldElsewhere());
    EXPECT_FALSE (target.exists());
}
