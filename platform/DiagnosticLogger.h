#pragma once

#include <juce_core/juce_core.h>

/** Where the program's diagnostic lines go: the lines its code writes with juce::Logger::writeToLog
    (the data-folder path, the device's replies, the download's outcome and so on). They are for the
    developer, so they reach the standard error stream only when the environment variable VRX50_DEBUG
    is set to anything but "" or "0"; otherwise they are dropped and the console stays quiet. Errors
    meant for the user do not pass through here: they are written to the standard error stream
    directly.

    While the object exists it is JUCE's current logger; one at a time.
*/
class DiagnosticLogger : public juce::Logger
{
public:
    /** The environment variable that turns the lines on. */
    static constexpr const char* environmentVariable = "VRX50_DEBUG";

    /** Reads the environment variable once and becomes JUCE's current logger. */
    DiagnosticLogger();

    /** Stops being JUCE's current logger, if it still is. */
    ~DiagnosticLogger() override;

    /** True for a value of the variable that turns the lines on (null: the variable is unset). */
    static bool isEnabledBy (const char* value) noexcept;

    /** True when the lines reach the standard error stream. */
    bool isEnabled() const noexcept   { return enabled; }

private:
    void logMessage (const juce::String& message) override;

    const bool enabled;

    JUCE_DECLARE_NON_COPYABLE (DiagnosticLogger)
};
