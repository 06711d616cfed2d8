/*
 * Checks that one language flag selects both the wording and the matching embedded typeface, and
 * that fonts made this way are independent copies. The shared fonts are compared before and after
 * a copy is resized and made bold.
 */
#include <gtest/gtest.h>

#include "EmbeddedTypefaces.h"
#include "LanguageText.h"

TEST (LanguageText, PicksTheTextAndTheFaceOfTheLanguage)
{
    const struct { bool english; const char* expected; juce::Typeface::Ptr face; } cases[] =
    {
        { true,  "Linked",  EmbeddedTypefaces::getLatin() },
        { false, u8"已连接", EmbeddedTypefaces::getCjk() },
    };

    for (const auto& c : cases)
    {
        // The Chinese literal is passed as raw bytes, so this also shows that pick reads them as
        // UTF-8.
        EXPECT_EQ (LanguageText::pick (c.english, "Linked", u8"已连接"), juce::String::fromUTF8 (c.expected));

        const auto font = LanguageText::font (c.english, 17.0f);
        EXPECT_EQ (font.getTypefaceName(), c.face->getName()) << (c.english ? "en" : "zh");
        EXPECT_FLOAT_EQ (font.getHeight(), 17.0f);
    }
}

TEST (LanguageText, ACopyAtAnotherHeightLeavesTheSharedFontAsItWas)
{
    const auto before = EmbeddedTypefaces::getLatinFont().getHeight();
    const auto big = LanguageText::font (true, 87.0f).boldened();

    EXPECT_TRUE (big.isBold());
    EXPECT_FLOAT_EQ (EmbeddedTypefaces::getLatinFont().getHeight(), before);
    EXPECT_FALSE (EmbeddedTypefaces::getLatinFont().isBold());
    // Equal addresses show that each call returns the same shared object, not a fresh one.
    EXPECT_EQ (&EmbeddedTypefaces::getLatinFont(), &EmbeddedTypefaces::getLatinFont());
    EXPECT_EQ (EmbeddedTypefaces::getCjkFont().getTypefacePtr(), EmbeddedTypefaces::getCjk());
}
