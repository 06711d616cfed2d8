/*
 * Checks that embedded images come out at the size asked for, whether drawn on request or prepared
 * earlier. The stored image drawn through JUCE serves as the reference for the picture, and a
 * request that cannot be met gives an invalid image.
 */
#include <gtest/gtest.h>

#include "DrawnImages.h"

#include <vantor_gui_magic/Core/vantor_Resources.h>

TEST (DrawnImages, AnEmbeddedImageComesAtTheSizeItIsDrawnAndLooksAsDrawnScaled)
{
    const auto stored = vantor::Resources::getImage ("background3x_png");
    ASSERT_TRUE (stored.isValid());

    const juce::Rectangle<int> drawn (575, 462);
    const auto image = DrawnImages::atSize ("background3x_png", drawn.getWidth(), drawn.getHeight());
    ASSERT_EQ (image.getBounds(), drawn);

    // The same picture as the stored image drawn scaled into that size, pixel for pixel.
    juce::Image scaled (stored.getFormat(), drawn.getWidth(), drawn.getHeight(), true);

    {
        // The inner block ends this context, and with it any pending drawing, before the pixels
        // are read.
        juce::Graphics g (scaled);
        g.drawImage (stored, drawn.toFloat());
    }

    // Differences are counted so that a mismatch gives one failure, not thousands. Every third
    // pixel each way is compared: 192 columns by 154 rows.
    int differing = 0;

    for (int y = 0; y < drawn.getHeight(); y += 3)
        for (int x = 0; x < drawn.getWidth(); x += 3)
            if (image.getPixelAt (x, y) != scaled.getPixelAt (x, y))
                ++differing;

    EXPECT_EQ (differing, 0);
}

TEST (DrawnImages, NoImageForAnUnknownNameOrAnEmptySize)
{
    EXPECT_FALSE (DrawnImages::atSize ("no_such_png", 10, 10).isValid());
    EXPECT_FALSE (DrawnImages::atSize ("background3x_png", 0, 10).isValid());
    EXPECT_FALSE (DrawnImages::atSize ("background3x_png", 10, -1).isValid());
}

TEST (DrawnImages, AnImageMadeAheadIsTakenOnceAndOnlyAtItsSize)
{
    // Taken before anything is made ahead under this name here, to serve as the reference.
    const auto fresh = DrawnImages::atSize ("logo3x_png", 93, 27);
    ASSERT_TRUE (fresh.isValid());

    // Made ahead at the asked size: the same picture.
    DrawnImages::makeAhead ("logo3x_png", 93, 27);
    const auto taken = DrawnImages::atSize ("logo3x_png", 93, 27);
    ASSERT_EQ (taken.getBounds(), fresh.getBounds());
    // The middle pixel: 93 / 2 is 46 and 27 / 2 is 13.
    EXPECT_EQ (taken.getPixelAt (46, 13), fresh.getPixelAt (46, 13));

    // Made ahead at another size: the asked size all the same.
    DrawnImages::makeAhead ("logo3x_png", 40, 12);
    // The waiting 40 by 12 image must not be handed out for this request.
    EXPECT_EQ (DrawnImages::atSize ("logo3x_png", 93, 27).getBounds(), juce::Rectangle<int> (93, 27));
    EXPECT_EQ (DrawnImages::atSize ("logo3x_png", 40, 12).getBounds(), juce::Rectangle<int> (40, 12));
}
