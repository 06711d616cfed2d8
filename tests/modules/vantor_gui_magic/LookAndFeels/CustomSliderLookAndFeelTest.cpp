/*
 * Checks a look-and-feel that draws sliders from a thumb image, a fore image and coloured tracks,
 * and rotary sliders from arcs and a dot. Tests either configure the fixture's slider through
 * setUpSlider and take a snapshot, or call drawLinearSlider directly when they need exact
 * fractional positions. Thumb images come first in the first path, because half the thumb's size
 * insets the track and so moves everything placed along it. Distinct plain colours tell the drawn
 * parts apart, and the expected coordinates follow from the slider's size, the inset and a shift
 * of 10 pixels below the centre line.
 */
#include "../PixelProbe.h"

#include <vantor_gui_magic/Core/vantor_Resources.h>
#include <vantor_gui_magic/LookAndFeels/vantor_CustomSliderLookAndFeel.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using PixelProbe::describe;

namespace
{

const juce::Colour trackColour (0xffff0000);
const juce::Colour backgroundColour (0xff0000ff);
const juce::Colour thumbColour (0xff00ff00);
const juce::Colour foreColour (0xff00ffff);

/** A slider from 0 to 100 without a value box, drawn by the image slider look-and-feel. */
class CustomSliderTest : public ::testing::Test
{
protected:
    void setUpSlider (juce::Slider::SliderStyle style, int width, int height, double value)
    {
        slider.setSliderStyle (style);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // Set before the value, which setValue would otherwise clamp to the range in force.
        slider.setRange (0.0, 100.0);
        slider.setColour (juce::Slider::trackColourId, trackColour);
        slider.setColour (juce::Slider::backgroundColourId, backgroundColour);
        slider.setLookAndFeel (&lookAndFeel);
        slider.setSize (width, height);
        slider.setValue (value, juce::dontSendNotification);
    }

    /** Sets a plain 10 x 8 thumb, so its pixels can be found by colour. */
    void useSmallThumb()
    {
        // The same image serves all four thumb states, so the result does not depend on which
        // state the look-and-feel picks.
        const auto thumb = PixelProbe::solidImage (10, 8, thumbColour);
        lookAndFeel.setThumbImages (thumb, thumb, thumb, thumb);
    }

    // Must outlive the slider that refers to it, hence the order of these two members.
    vantor::CustomSliderLookAndFeel lookAndFeel;
    juce::Slider slider;
};

} // namespace

//==============================================================================
TEST_F (CustomSliderTest, ThumbFollowsTheValueAndStaysInsideTheSliderAtBothEnds)
{
    // The last member is the expected thumb rectangle. Horizontal at 50: the track runs from 5 to
    // 195, its middle is 100, and minus half of 10 the thumb starts at x = 95; y is 30 + 10 - 4 =
    // 36. Vertical at 0: the track ends at 196, so the thumb starts at 196 - 4 = 192, and x is 30
    // - 5 = 25.
    struct Case
    {
        juce::Slider::SliderStyle style;
        int width, height;
        double value;
        juce::Rectangle<int> thumb;
    };

    // Horizontal: the track is inset by the thumb radius 5 and the thumb sits 10 pixels below the centre line.
    // Vertical: inset by 4 (half the thumb's height), the thumb centred across the slider.
    const std::vector<Case> cases {
        { juce::Slider::LinearHorizontal, 200, 60,   0.0, {   0,  36, 10, 8 } },
        { juce::Slider::LinearHorizontal, 200, 60,  50.0, {  95,  36, 10, 8 } },
        { juce::Slider::LinearHorizontal, 200, 60, 100.0, { 190,  36, 10, 8 } },
        { juce::Slider::LinearVertical,    60, 200,   0.0, { 25, 192, 10, 8 } },
        { juce::Slider::LinearVertical,    60, 200,  50.0, { 25,  96, 10, 8 } },
        { juce::Slider::LinearVertical,    60, 200, 100.0, { 25,   0, 10, 8 } },
    };

    // Needed before the slider is laid out, since the track inset depends on the thumb's size.
    useSmallThumb();

    for (const auto& c : cases)
    {
        setUpSlider (c.style, c.width, c.height, c.value);
        const auto image = PixelProbe::snapshot (slider);

        EXPECT_EQ (PixelProbe::boundsOfColour (image, thumbColour), c.thumb)
            << "style " << c.style << ", value " << c.value;
    }
}

TEST_F (CustomSliderTest, ThumbTopLeftIsTruncatedAndOnlyLinearVerticalCentresItAcross)
{
    struct Case
    {
        const char* name;
        juce::Slider::SliderStyle style;
        juce::Rectangle<int> area;
        // Handed straight to the drawing call, so no track inset applies and half pixels can be
        // tested.
        float position;
        int thumbWidth, thumbHeight;
        juce::Point<int> topLeft;
    };

    // Horizontal with a 9 x 7 thumb: 50.5 - 4.5 = 46, and 30 + 10 - 3.5 = 36.5 becomes 36. The
    // offset area has its centre line at y = 40, so y is 40 + 10 - 4 = 46. Vertical: 30 - 4.5 =
    // 25.5 becomes 25, and 80.5 - 3.5 = 77. The vertical bar uses the horizontal rule despite its
    // shape: 40 - 5 = 35 and 100 + 10 - 4 = 106.
    const std::vector<Case> cases {
        { "horizontal, odd thumb",         juce::Slider::LinearHorizontal,  {  0,  0, 200,  60 }, 50.5f, 9, 7, { 46,  36 } },
        { "horizontal, offset area",       juce::Slider::LinearHorizontal,  { 10, 20, 200,  40 }, 110.0f, 10, 8, { 105, 46 } },
        { "vertical, odd thumb",           juce::Slider::LinearVertical,    {  0,  0,  60, 200 }, 80.5f, 9, 7, { 25,  77 } },
        { "vertical bar, placed as horizontal", juce::Slider::LinearBarVertical, { 0, 0, 60, 200 }, 40.0f, 10, 8, { 35, 106 } },
    };

    for (const auto& c : cases)
    {
        const auto thumb = PixelProbe::solidImage (c.thumbWidth, c.thumbHeight, thumbColour);
        // Only the normal image is set, which is enough for an enabled slider that the mouse does
        // not touch.
        lookAndFeel.setThumbImages (thumb, {}, {}, {});
        slider.setSliderStyle (c.style);

        // The canvas reaches past the largest area, so a misplaced thumb shows up with wrong
        // bounds instead of being cut off at the area's edge.
        const auto image = PixelProbe::paint (240, 240, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawLinearSlider (g, c.area.getX(), c.area.getY(), c.area.getWidth(), c.area.getHeight(),
                                          c.position, 0.0f, 0.0f, c.style, slider);
        });

        EXPECT_EQ (PixelProbe::boundsOfColour (image, thumbColour),
                   juce::Rectangle<int> (c.topLeft.x, c.topLeft.y, c.thumbWidth, c.thumbHeight)) << c.name;
    }
}

TEST_F (CustomSliderTest, ThumbRadiusIsHalfTheThumbAlongTheSlider)
{
    const auto sliderButton = vantor::Resources::getImage ("Sliderbutton_png");
    // The radii below derive from this size: 46 / 2 = 23 across, and 29 / 2 = 14 after truncation.
    ASSERT_EQ (sliderButton.getBounds(), juce::Rectangle<int> (46, 29));

    struct Case
    {
        bool withThumb;
        juce::Slider::SliderStyle style;
        int radius;
    };

    // Horizontal styles, including bars and those with several values, use half the width. The
    // vertical ones use half the height, and so does Rotary, which is not horizontal. Without a
    // thumb image the radius is 0.
    const std::vector<Case> cases {
        { false, juce::Slider::LinearHorizontal,     0 },
        { false, juce::Slider::LinearVertical,       0 },
        { true,  juce::Slider::LinearHorizontal,     23 },
        { true,  juce::Slider::LinearBar,            23 },
        { true,  juce::Slider::TwoValueHorizontal,   23 },
        { true,  juce::Slider::ThreeValueHorizontal, 23 },
        { true,  juce::Slider::LinearVertical,       14 },
        { true,  juce::Slider::LinearBarVertical,    14 },
        { true,  juce::Slider::TwoValueVertical,     14 },
        { true,  juce::Slider::Rotary,               14 },
    };

    for (const auto& c : cases)
    {
        lookAndFeel.setThumbImages (c.withThumb ? sliderButton : juce::Image(), {}, {}, {});
        slider.setSliderStyle (c.style);
        EXPECT_EQ (lookAndFeel.getSliderThumbRadius (slider), c.radius) << "style " << c.style << ", thumb " << c.withThumb;
    }
}

TEST_F (CustomSliderTest, DrawsForeImageAndTracksBelowTheCentreLine)
{
    struct Case
    {
        const char* name;
        juce::Slider::SliderStyle style;
        int width, height;
        // Switches the fore image and the thumb together; without them the radius is 0 and the
        // tracks span the full length.
        bool withImages;
        juce::Point<int> pixel;
        juce::Colour expected;
        int tolerance;
    };

    // Value 50. Without images a 300 x 60 slider's tracks are 20 thick around y = 40 (10 below the centre);
    // the value track runs from x = 150 to the right end and the background track's gradient blends over x 0..100.
    // A 60 x 300 vertical slider's tracks are 100 thick, so they cover its whole width.
    // With a 10 x 8 thumb the 200 x 60 slider's track area is x 5..195, where the fore image is stretched.
    const auto transparent = juce::Colours::transparentBlack;
    // The gradient runs from the track colour to the background colour over 100 pixels, so x = 30
    // keeps 70 % red: 255 * 0.7 is about 178, with 77 blue. The tolerance of 8 allows for rounding
    // in the blend. The horizontal track covers y 30 to 50, which the probes at 22, 31 and 52
    // bracket. The fore image is probed at y = 5, above both track and thumb, and at x = 3, 6, 193
    // and 197 around its edges at 5 and 195.
    const std::vector<Case> cases {
        { "value track right of the thumb",         juce::Slider::LinearHorizontal, 300, 60, false, { 200, 40 }, trackColour, 0 },
        { "background track past 100 px is solid",  juce::Slider::LinearHorizontal, 300, 60, false, { 120, 40 }, backgroundColour, 0 },
        { "gradient starts in the track colour",    juce::Slider::LinearHorizontal, 300, 60, false, {   2, 40 }, juce::Colour (250, 0, 5), 8 },
        { "gradient halfway at x = 50",             juce::Slider::LinearHorizontal, 300, 60, false, {  50, 40 }, juce::Colour (127, 0, 128), 8 },
        { "track top edge is 10 below centre",      juce::Slider::LinearHorizontal, 300, 60, false, { 120, 31 }, backgroundColour, 0 },
        { "nothing on the unshifted centre line",   juce::Slider::LinearHorizontal, 300, 60, false, { 120, 22 }, transparent, 0 },
        { "nothing below the shifted track",        juce::Slider::LinearHorizontal, 300, 60, false, { 120, 52 }, transparent, 0 },
        { "no fore image: nothing above the track", juce::Slider::LinearHorizontal, 300, 60, false, { 200,  5 }, transparent, 0 },
        { "fore image fills the track area",        juce::Slider::LinearHorizontal, 200, 60, true,  { 100,  5 }, foreColour, 0 },
        { "fore image starts after the inset",      juce::Slider::LinearHorizontal, 200, 60, true,  {   6,  5 }, foreColour, 0 },
        { "fore image ends before the inset",       juce::Slider::LinearHorizontal, 200, 60, true,  { 193,  5 }, foreColour, 0 },
        { "no fore image in the left inset",        juce::Slider::LinearHorizontal, 200, 60, true,  {   3,  5 }, transparent, 0 },
        { "no fore image in the right inset",       juce::Slider::LinearHorizontal, 200, 60, true,  { 197,  5 }, transparent, 0 },
        { "vertical value track below the thumb",   juce::Slider::LinearVertical,    60, 300, false, {  30, 200 }, trackColour, 0 },
        { "vertical background track blends by x",  juce::Slider::LinearVertical,    60, 300, false, {  30, 100 }, juce::Colour (178, 0, 77), 8 },
        { "vertical tracks are a third of H thick", juce::Slider::LinearVertical,    60, 300, false, {   5, 100 }, juce::Colour (242, 0, 13), 8 },
    };

    for (const auto& c : cases)
    {
        // Both images are set again for each case, with null ones where none are wanted, because
        // the look-and-feel is shared by the loop and would keep the previous ones.
        lookAndFeel.setForeImage (c.withImages ? PixelProbe::solidImage (4, 4, foreColour) : juce::Image());
        const auto thumb = c.withImages ? PixelProbe::solidImage (10, 8, thumbColour) : juce::Image();
        lookAndFeel.setThumbImages (thumb, thumb, thumb, thumb);
        // Comes after the images, so that the layout uses the radius of this case's thumb.
        setUpSlider (c.style, c.width, c.height, 50.0);

        const auto actual = PixelProbe::snapshot (slider).getPixelAt (c.pixel.x, c.pixel.y);
        EXPECT_TRUE (PixelProbe::isNear (actual, c.expected, c.tolerance))
            << c.name << ": " << describe (actual) << ", expected " << describe (c.expected);
    }
}

TEST_F (CustomSliderTest, SettingTheHeldImageAgainKeepsIt)
{
    const auto thumb = PixelProbe::solidImage (10, 8, thumbColour);
    lookAndFeel.setThumbImages (thumb, thumb, thumb, thumb);
    // Passes three images that are already held and clears the third slot, so keeping an image and
    // removing one are tested in the same call.
    lookAndFeel.setThumbImages (thumb, thumb, {}, thumb);

    // Comparing the pixel data objects shows that the very same shared image is held, not a copy
    // with equal contents.
    EXPECT_EQ (lookAndFeel.getThumbNormal().getPixelData(), thumb.getPixelData());
    EXPECT_EQ (lookAndFeel.getThumbOver().getPixelData(), thumb.getPixelData());
    EXPECT_FALSE (lookAndFeel.getThumbDown().isValid());
    EXPECT_EQ (lookAndFeel.getThumbDisabled().getPixelData(), thumb.getPixelData());
}

TEST_F (CustomSliderTest, RotaryDrawsArcsAndAThumbDotInsideItsBounds)
{
    struct Case
    {
        const char* name;
        bool enabled;
        juce::Point<int> pixel;
        juce::Colour expected;
    };

    // 100 x 100 at value 50: arc radius 48.5, line width 3; the value reaches straight up.
    const juce::Colour fill (0xff00ff00), outline (0xffff0000), thumb (0xff0000ff);
    // The left and right probes have their pixel centres at 1.5 and 98.5, which is 48.5 from the
    // centre and thus on the middle of the arc line. The dot lies 3 * 3 = 9 further in: 50 - 48.5
    // + 9 = 10.5, the centre of row 10. At value 50 the value arc covers the left half only, and
    // when the slider is disabled the outline shows there instead.
    const std::vector<Case> cases {
        { "value arc on the left",             true,  {  1, 50 }, fill },
        { "outline arc on the right",          true,  { 98, 50 }, outline },
        { "thumb dot 3 line widths inside",    true,  { 50, 10 }, thumb },
        { "disabled: no value arc",            false, {  1, 50 }, outline },
        { "centre stays empty",                true,  { 50, 50 }, juce::Colours::transparentBlack },
    };

    for (const auto& c : cases)
    {
        setUpSlider (juce::Slider::RotaryHorizontalVerticalDrag, 100, 100, 50.0);
        slider.setColour (juce::Slider::rotarySliderFillColourId, fill);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, outline);
        slider.setColour (juce::Slider::thumbColourId, thumb);
        // Set in each pass because the slider is reused: the case after the disabled one needs it
        // enabled again.
        slider.setEnabled (c.enabled);

        const auto actual = PixelProbe::snapshot (slider).getPixelAt (c.pixel.x, c.pixel.y);
        EXPECT_EQ (actual, c.expected) << c.name << ": " << describe (actual);
    }
}
