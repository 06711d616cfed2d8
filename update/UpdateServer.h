#pragma once

#include <juce_core/juce_core.h>

/** The update server the firmware file is fetched from: the build's setting (VRX50_UPDATE_SERVER,
    an https address), or the environment variable VRX50_UPDATE_SERVER when it names a server on this
    machine (127.0.0.1, ::1 or localhost), as the tests' local servers do. Any other value of the
    variable is ignored, so the environment can never send the program elsewhere for its firmware.
*/
juce::String getUpdateServer();
