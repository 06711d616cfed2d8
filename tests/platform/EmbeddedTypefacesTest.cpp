/*
 * Checks that the embedded Latin and CJK typefaces load and put visible text on an image, both
 * when used directly and when reached through JUCE's default look-and-feel. Text is drawn in white
 * on a transparent image and the covered pixels are counted, so the tests need no reference
 * pictures. The fixture installs its look-and-feel for one test and takes it out again afterwards.
 */
#include <gtest/gtest.h>

#include "EmbeddedTypefaces.h"

namespace
{
    int countInkedPixels (const juce::String& text, const juce::Font& font)
    {
        // The last argument clears the image to transparent, so any alpha found later comes from
        // the text.
        juce::Image image (juce::Image::ARGB, 240, 60, true);

        {
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            g.setFont (font);
            g.drawText (text, image.getBounds(), juce::Justification::centred, false);
        }

        // Pixels with an alpha of 64 or less, such as faint smoothed edges, are not counted.
        int inked = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 64)
                    ++inked;

        return inked;
    }

    // A default look-and-feel set up as the program sets up its own at start-up.
    struct DefaultTypefaceFixture : public ::testing::Test
    {
        DefaultTypefaceFixture()
        {
            // The name goes in before the typeface, since changing it afterwards would discard the
            // typeface.
            lookAndFeel.setDefaultSansSerifTypefaceName ("SimHei");
            EmbeddedTypefaces::useAsDefaultTypeface (lookAndFeel);
            juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        }

        ~DefaultTypefaceFixture() override
        {
            // JUCE must let go of the look-and-feel before this member is destroyed.
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        }

        juce::LookAndFeel_V4 lookAndFeel;
    };
}

TEST_F (DefaultTypefaceFixture, KeepsTheDefaultSansSerifName)
{
    // Setting a different name would drop the default typeface; setting the name it already has keeps it.
    lookAndFeel.setDefaultSansSerifTypefaceName ("SimHei");
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font (16.0f)), EmbeddedTypefaces::getCjk());
}

TEST_F (DefaultTypefaceFixture, DefaultFontDrawsLatinAndChinesePlainAndBold)
{
    const struct { const char* text; bool bold; } cases[] =
    {
        { "Noise Cancelling 100", false },
        { "Noise Cancelling 100", true },
        { u8"降噪 开 关", false },
        { u8"恢复默认", true },
        { u8"tip：升级过程中请勿进行拔插", false },
    };

    for (const auto& c : cases)
    {
        const juce::Font font (20.0f, c.bold ? juce::Font::bold : juce::Font::plain);
        // More than 40 pixels shows that something was drawn without tying the test to exact glyph
        // shapes.
        EXPECT_GT (countInkedPixels (juce::String::fromUTF8 (c.text), font), 40) << c.text << (c.bold ? " (bold)" : "");
    }
}

TEST (EmbeddedTypefaces, BothFacesLoadWithTheirCoverage)
{
    // Fatal checks, because both pointers are dereferenced below.
    ASSERT_NE (EmbeddedTypefaces::getLatin(), nullptr);
    ASSERT_NE (EmbeddedTypefaces::getCjk(), nullptr);
    EXPECT_EQ (EmbeddedTypefaces::getLatin()->getName(), "Open Sans");

    const juce::Font latin (EmbeddedTypefaces::getLatin());
    const juce::Font cjk (EmbeddedTypefaces::getCjk());

    EXPECT_GT (countInkedPixels ("English", latin.withHeight (20.0f)), 40);
    EXPECT_GT (countInkedPixels (juce::String::fromUTF8 (u8"简体中文 1.0.7"), cjk.withHeight (20.0f)), 40);
    // The CJK face has to draw Latin letters and digits too, as they appear in mixed text.
    EXPECT_GT (countInkedPixels ("VRX50 1.0.7", cjk.withHeight (20.0f)), 40);
}
