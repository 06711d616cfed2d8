/*
 * Reads the environment anew on each call and falls back to the built-in address.
 */
#include "UpdateServer.h"

#include "FirmwareDownload.h"

juce::String getUpdateServer()
{
    const auto local = juce::SystemStats::getEnvironmentVariable ("VRX50_UPDATE_SERVER", {});

    if (local.isNotEmpty() && isLoopbackServer (juce::URL (local)))
        return local;

    return VRX50_UPDATE_SERVER;
}
