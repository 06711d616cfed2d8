#pragma once

#include <juce_core/juce_core.h>

/** What the update page's version line says, decided without a page. */
namespace VersionLine
{
    /** The line's text, whether the version number follows it, and the one upgrade button offered. */
    struct Content
    {
        juce::String text;
        bool showsVersion = false;
        juce::String button;
    };

    /** Until a download of the firmware file has succeeded (checkSucceeded false) the line says that
        the check has not succeeded, shows no version and offers nothing (the grey "updatebtn_no"),
        whatever the versions say. Afterwards it is "New version:" with the orange "updatebtn_repare"
        when a newer firmware is on offer, and "Latest version:" with the grey button otherwise; the
        texts are English or Simplified Chinese by the language flag.
    */
    Content decide (bool checkSucceeded, bool newVersion, bool english);
}
