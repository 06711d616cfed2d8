/*
 * Picks a text and the font to draw it with by the same flag.
 */
#include "LanguageText.h"

#include "EmbeddedTypefaces.h"

namespace LanguageText
{
    juce::String pick (bool english, const char* englishText, const char* chineseText)
    {
        // Only the Chinese text is decoded as UTF-8; the English one must be plain ASCII.
        return english ? juce::String (englishText) : juce::String::fromUTF8 (chineseText);
    }

    juce::Font font (bool english, float height)
    {
        return (english ? EmbeddedTypefaces::getLatinFont() : EmbeddedTypefaces::getCjkFont()).withHeight (height);
    }
}
