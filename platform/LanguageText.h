#pragma once

#include <juce_graphics/juce_graphics.h>

/** The two languages of the program's texts: English (true) and Simplified Chinese (false). */
namespace LanguageText
{
    /** The English text or the Chinese one (UTF-8), by the language flag. */
    juce::String pick (bool english, const char* englishText, const char* chineseText);

    /** A copy of the language's font (Open Sans for English, the Chinese face otherwise) at that height. */
    juce::Font font (bool english, float height);
}
