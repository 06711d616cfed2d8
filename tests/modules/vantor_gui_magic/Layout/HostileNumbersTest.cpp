/*
 * Drives numbers beyond the int range, infinities and NaN through decorator painting and item
 * layout. The painting tests go through paintDecorator, which makes a new state, builder and node
 * per call, so no case inherits a setting from another. The position test builds a real layout
 * from XML for each number and reads back the bounds of the item with id "p". Images are judged by
 * size or by chosen pixels, bounds by vantor::maxCoordinate.
 */
#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>
#include <vantor_gui_magic/Core/vantor_TextHelpers.h>
#include <vantor_gui_magic/Layout/vantor_Decorator.h>

#include <gtest/gtest.h>

#include <vector>

namespace IDs = vantor::IDs;

namespace
{

/** Paints a decorator read from the properties into a 100 x 100 image. */
juce::Image paintDecorator (const std::vector<std::pair<juce::Identifier, juce::var>>& properties)
{
    vantor::MagicGUIState state;
    vantor::MagicGUIBuilder builder (state);
    juce::ValueTree node (IDs::view);
    builder.getGuiRootNode().appendChild (node, nullptr);

    for (const auto& [name, value] : properties)
        node.setProperty (name, value, nullptr);

    vantor::Decorator decorator;
    decorator.configure (builder, node);
    decorator.updateColours (builder, node);

    // The image starts fully transparent, so alpha 0 at a pixel means the decorator left it
    // unpainted.
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    {
        // The inner scope ends the Graphics before the image is returned, so drawing is complete
        // when pixels are read.
        juce::Graphics g (image);
        decorator.drawDecorator (g, image.getBounds());
    }
    return image;
}

} // namespace

TEST (HostileNumbersTest, HugeAndUnreadableRadiiAndBordersPaintSafely)
{
    const std::vector<const char*> numbers { "2147483648", "-2147483648", "4294967296", "1e30", "-1e30",
                                             "1e300", "nan", "-nan", "inf", "-inf", "0x7fffffff" };

    for (const auto* number : numbers)
    {
        // The first pair keeps a plain border of 2 beside the extreme radius; the others put the
        // same number into border, margin or padding as well.
        for (const auto& extra : std::vector<std::pair<juce::Identifier, juce::var>> {
                 { IDs::border, "2" }, { IDs::border, number }, { IDs::margin, number }, { IDs::padding, number } })
        {
            const auto image = paintDecorator ({ { IDs::radius, number }, { IDs::backgroundColor, "ff0000ff" }, extra,
                                                 { IDs::caption, "Gain" }, { IDs::captionSize, number } });
            EXPECT_EQ (image.getWidth(), 100) << number;
        }

        const auto gradient = paintDecorator ({ { IDs::radius, number },
                                                { IDs::backgroundGradient, "linear-gradient(0,red,blue)" } });
        EXPECT_EQ (gradient.getWidth(), 100) << number;
    }
}

TEST (HostileNumbersTest, AHugeRadiusStillRoundsTheBoxToAnEllipse)
{
    const auto image = paintDecorator ({ { IDs::radius, "2147483648" }, { IDs::backgroundColor, "ff0000ff" } });

    EXPECT_EQ (image.getPixelAt (50, 50), juce::Colour (0xff0000ff)) << "the middle is filled";
    // With corners cut as far as 100 x 100 allows, the shape has radius 50. Pixel (1, 1) lies
    // about 69 from the centre, hence outside it.
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0) << "the corners are cut off";
}

TEST (HostileNumbersTest, HugeAndUnreadablePositionsStayWithinTheCoordinateRange)
{
    constexpr auto limit = (int) vantor::maxCoordinate;

    for (const auto* number : { "1e300", "-1e308", "1e300%", "-1e300%", "2147483648", "nan", "inf", "-inf%" })
    {
        juce::Component parent;
        vantor::MagicGUIState state;
        vantor::MagicGUIBuilder builder (state);
        state.setGuiValueTree ((juce::String (R"(<magic><View display="contents"><View id="p" pos-x=")") + number
                                + R"(" pos-y=")" + number + R"(" pos-width=")" + number + R"(" pos-height=")" + number
                                + R"("/></View></magic>)").toRawUTF8());
        parent.setSize (300, 200);
        builder.setParent (&parent);
        builder.updateComponents();
        builder.updateLayout();

        auto* item = builder.findGuiItemWithId ("p");
        // The assertion ends the test before a null item is dereferenced in the loop below.
        ASSERT_NE (item, nullptr) << number;

        for (const auto coordinate : { item->getX(), item->getY(), item->getWidth(), item->getHeight() })
        {
            EXPECT_LE (coordinate, limit) << number;
            EXPECT_GE (coordinate, -limit) << number;
        }
    }
}
