/*
 * Makes itself JUCE's current logger while it exists and forwards or drops each line by a switch
 * read once at construction.
 */
#include "DiagnosticLogger.h"

#include <cstdlib>
#include <cstring>

bool DiagnosticLogger::isEnabledBy (const char* value) noexcept
{
    return value != nullptr && value[0] != 0 && std::strcmp (value, "0") != 0;
}

DiagnosticLogger::DiagnosticLogger()
    : enabled (isEnabledBy (std::getenv (environmentVariable)))
{
    juce::Logger::setCurrentLogger (this);
}

DiagnosticLogger::~DiagnosticLogger()
{
    // A logger installed since then stays in place.
    if (juce::Logger::getCurrentLogger() == this)
        juce::Logger::setCurrentLogger (nullptr);
}

void DiagnosticLogger::logMessage (const juce::String& message)
{
    if (enabled)
        juce::Logger::outputDebugString (message);
}
