/*
 * Checks a look-and-feel that draws a linear slider as a progress bar, with an image up to the
 * value and the background colour beyond it. The fixture gives each test its own look-and-feel and
 * slider; a test sets the image, configures the slider through setUpSlider and paints into an
 * off-screen image. The degenerate cases skip that path and call drawLinearSlider with areas and
 * positions of their own. Solid or column-coded images make the border between image and
 * background readable to the pixel.
 */
#include "../PixelProbe.h"

#include <vantor_gui_magic/Core/vantor_Resources.h>
#include <vantor_gui_magic/LookAndFeels/vantor_CustomProgressLookAndFeel.h>

#include <gtest/gtest.h>

#include <vector>

using PixelProbe::describe;

namespace
{

const juce::Colour foreColour (0xff00ff00);
const juce::Colour backgroundColour (0xff0000ff);

/** A progress slider from 0 to 100 without a value box, drawn by the progress look-and-feel. */
class CustomProgressTest : public ::testing::Test
{
protected:
    void setUpSlider (juce::Slider::SliderStyle style, int width, int height, double value)
    {
        slider.setSliderStyle (style);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // The range is set before the value because setValue clamps to the range in force, and 37
        // or 100 would not survive a narrower one.
        slider.setRange (0.0, 100.0);
        slider.setColour (juce::Slider::backgroundColourId, backgroundColour);
        slider.setLookAndFeel (&lookAndFeel);
        slider.setSize (width, height);
        slider.setValue (value, juce::dontSendNotification);
    }

    // Declared before the slider, so that the slider, which refers to it, is destroyed first.
    vantor::CustomProgressLookAndFeel lookAndFeel;
    juce::Slider slider;
};

} // namespace

//==============================================================================
TEST_F (CustomProgressTest, FillsTheImageUpToThePositionAndTheBackgroundBeyond)
{
    struct Case
    {
        juce::Slider::SliderStyle style;
        int width, height;
        double value;
        juce::Range<int> filled;   // pixels along the slider that show the image
    };

    // Widths and heights are truncated: 37 % of 210 is 77.7, so 77 columns; vertical bars fill from the bottom,
    // from the truncated position 132.3 for a truncated height of 77.
    const std::vector<Case> cases {
        { juce::Slider::LinearHorizontal, 210, 3,   0.0, {   0,   0 } },
        { juce::Slider::LinearHorizontal, 210, 3,  37.0, {   0,  77 } },
        { juce::Slider::LinearHorizontal, 210, 3, 100.0, {   0, 210 } },
        { juce::Slider::LinearHorizontal, 420, 6,  37.0, {   0, 155 } },
        { juce::Slider::LinearVertical,   3, 210,   0.0, { 210, 210 } },
        { juce::Slider::LinearVertical,   3, 210,  37.0, { 132, 209 } },
        { juce::Slider::LinearVertical,   3, 210, 100.0, {   0, 210 } },
    };

    for (const auto& c : cases)
    {
        const auto horizontal = c.width > c.height;
        lookAndFeel.setForeImage (horizontal ? PixelProbe::solidImage (210, 3, foreColour)
                                             : PixelProbe::solidImage (3, 210, foreColour));
        setUpSlider (c.style, c.width, c.height, c.value);
        // With a radius of 0 the slider's track is not inset, so 37 % falls at 0.37 of the full
        // length, as the table assumes.
        ASSERT_EQ (lookAndFeel.getSliderThumbRadius (slider), 0);

        const auto image = PixelProbe::paint (c.width, c.height, [this] (juce::Graphics& g) { slider.paint (g); });
        const auto length = horizontal ? c.width : c.height;
        int mismatches = 0;

        for (int i = 0; i < length; ++i)
        {
            const auto pixel = horizontal ? image.getPixelAt (i, c.height / 2) : image.getPixelAt (c.width / 2, i);
            // The range is half open, so { 210, 210 } contains nothing and { 0, 77 } ends with
            // pixel 76. In the vertical 37 % case the image covers rows 132 to 208, which leaves
            // row 209 at the bottom in the background colour.
            const auto expected = c.filled.contains (i) ? foreColour : backgroundColour;

            // The counter goes up only on a mismatch and limits the output to three failures per
            // case.
            if (pixel != expected && mismatches++ < 3)
                ADD_FAILURE() << "style " << c.style << ", value " << c.value << ", pixel " << i << ": "
                              << describe (pixel) << ", expected " << describe (expected);
        }
    }
}

TEST_F (CustomProgressTest, TheUpdatePageImageIsDrawnUnscaledUpToHalfway)
{
    const auto progress = vantor::Resources::getImage ("progress_png");
    // The image must have the size of the slider below, or the pixel by pixel comparison would
    // meet a scaled copy.
    ASSERT_EQ (progress.getBounds(), juce::Rectangle<int> (210, 3));

    lookAndFeel.setForeImage (progress);
    setUpSlider (juce::Slider::LinearHorizontal, 210, 3, 50.0);
    const auto image = PixelProbe::paint (210, 3, [this] (juce::Graphics& g) { slider.paint (g); });

    // Half of 210 is 105, so columns 0 to 104 show the image and 105 to 209 the background. The
    // probes at 104 and 105 lie on either side of that border.
    for (const auto x : { 0, 52, 104 })
        EXPECT_EQ (image.getPixelAt (x, 1), progress.getPixelAt (x, 1)) << "x " << x;

    for (const auto x : { 105, 160, 209 })
        EXPECT_EQ (image.getPixelAt (x, 1), backgroundColour) << "x " << x;
}

TEST_F (CustomProgressTest, SourceWidthIsTruncatedLikeTheTargetWidth)
{
    // Every column of the image has its own red level, so any scaling between source and target shows.
    juce::Image columns (juce::Image::ARGB, 210, 3, true);

    // The largest level is 209, which fits into a uint8, so no two columns share a colour.
    for (int x = 0; x < 210; ++x)
        columns.clear ({ x, 0, 1, 3 }, juce::Colour ((juce::uint8) x, 0, 255, 1.0f));

    lookAndFeel.setForeImage (columns);
    setUpSlider (juce::Slider::LinearHorizontal, 210, 3, 37.0);   // position 77.7: 77 source and target columns
    const auto image = PixelProbe::paint (210, 3, [this] (juce::Graphics& g) { slider.paint (g); });

    for (int x = 0; x < 77; ++x)
        ASSERT_EQ (image.getPixelAt (x, 1), columns.getPixelAt (x, 1)) << "x " << x;

    // Column 77 is covered only to 0.7 by the position and must show plain background, not a
    // blended or partial image column.
    EXPECT_EQ (image.getPixelAt (77, 1), backgroundColour);
}

TEST_F (CustomProgressTest, WithoutImageOrWithDegenerateSizesOnlyTheBackgroundIsDrawn)
{
    struct Case
    {
        const char* name;
        juce::Image image;
        juce::Rectangle<int> area;
        float position;
    };

    // In the two narrow cases the share of the image is below one pixel: 1 of 210 steps of a 3
    // pixel image is about 0.014, which truncates to 0. In the vertical case position 209 is one
    // step above the bottom, giving the same share.
    const std::vector<Case> cases {
        { "no image",                          {},                                          { 0, 0, 210, 3 }, 105.0f },
        { "image narrower than one step",      PixelProbe::solidImage (3, 3, foreColour),   { 0, 0, 210, 3 }, 1.0f },
        { "zero width",                        PixelProbe::solidImage (210, 3, foreColour), { 0, 0, 0, 3 },   0.0f },
        { "vertical, image shorter than one step", PixelProbe::solidImage (3, 3, foreColour), { 0, 0, 3, 210 }, 209.0f },
    };

    for (const auto& c : cases)
    {
        lookAndFeel.setForeImage (c.image);
        // setUpSlider is not called here, so the colour read from the slider has to be set by
        // hand.
        slider.setColour (juce::Slider::backgroundColourId, backgroundColour);
        // The 0 x 3 area is higher than wide and is therefore drawn as a vertical slider.
        const auto style = c.area.getWidth() >= c.area.getHeight() ? juce::Slider::LinearHorizontal : juce::Slider::LinearVertical;

        // The canvas is larger than the areas, so drawing outside them would show up in the bounds
        // below.
        const auto image = PixelProbe::paint (210, 210, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawLinearSlider (g, c.area.getX(), c.area.getY(), c.area.getWidth(), c.area.getHeight(),
                                          c.position, 0.0f, 0.0f, style, slider);
        });

        EXPECT_EQ (PixelProbe::countPixels (image, image.getBounds(), [] (juce::Colour p) { return p == foreColour; }), 0) << c.name;
        // An area of 0 x 3 is empty but not equal to a default rectangle, so the expected value is
        // replaced by the latter.
        EXPECT_EQ (PixelProbe::boundsOfColour (image, backgroundColour), c.area.isEmpty() ? juce::Rectangle<int>() : c.area) << c.name;
    }
}
