/*
 * Checks when diagnostic lines are printed: first the rule that turns an environment value into on
 * or off, then a live logger whose output is caught from std::cerr. The second test leans on
 * object lifetimes, because the logger is JUCE's current logger only while it exists.
 */
#include <gtest/gtest.h>

#include "DiagnosticLogger.h"
#include "support/CapturedStream.h"
#include "support/TemporaryFolder.h"

TEST (DiagnosticLogger, TheEnvironmentVariableTurnsTheLinesOn)
{
    struct Case { const char* value; bool enabled; };

    // "00" counts as on although "0" is off, so the value is not judged as a number.
    for (const auto& c : { Case { nullptr, false }, Case { "", false }, Case { "0", false },
                           Case { "1", true }, Case { "yes", true }, Case { "00", true } })
        EXPECT_EQ (DiagnosticLogger::isEnabledBy (c.value), c.enabled) << (c.value != nullptr ? c.value : "(unset)");
}

TEST (DiagnosticLogger, LinesReachTheStandardErrorStreamOnlyWhenTurnedOn)
{
    for (const auto* value : { static_cast<const char*> (nullptr), "0", "1" })
    {
        SCOPED_TRACE (value != nullptr ? value : "(unset)");
        const ScopedEnvironmentVariable debug (DiagnosticLogger::environmentVariable, value);
        // Declared outside the inner block so that it outlives the logger and also catches the
        // line written afterwards.
        const CapturedStream standardError (std::cerr);

        {
            const DiagnosticLogger logger;
            EXPECT_EQ (juce::Logger::getCurrentLogger(), &logger);
            juce::Logger::writeToLog ("Path==/somewhere");
            EXPECT_EQ (standardError.countLines ("Path==/somewhere"), logger.isEnabled() ? 1 : 0);
        }

        // Gone, it is no longer JUCE's logger: lines go to the standard error stream as JUCE sends them.
        EXPECT_EQ (juce::Logger::getCurrentLogger(), nullptr);
        juce::Logger::writeToLog ("after");
        EXPECT_EQ (standardError.countLines ("after"), 1);
    }
}
