/*
 * Draws linear sliders through the look-and-feel into an off-screen image and checks exact pixel
 * colours, colour bounds and pixel counts. The fixture holds the look-and-feel and a slider that
 * carries the style and colours; a test hands draw() an area and a position and gets a new image
 * back. The position is a pixel coordinate, not a slider value. Thumb images have to be set before
 * drawing or asking for the radius, and stay in the look-and-feel until they are replaced.
 */
#include "../PixelProbe.h"

#include <vantor_gui_magic/LookAndFeels/vantor_CustomSliderLookAndFeel_NoForeImage.h>

#include <gtest/gtest.h>

#include <vector>

using PixelProbe::describe;

namespace
{

// Opaque primaries, so an antialiased edge over the transparent image, which has a lower alpha,
// equals none of them in an exact comparison.
const juce::Colour trackColour (0xffff0000);
const juce::Colour backgroundColour (0xff0000ff);
const juce::Colour thumbColour (0xff00ff00);

class NoForeImageSliderTest : public ::testing::Test
{
protected:
    NoForeImageSliderTest()
    {
        // The track colour ends up on the stretch from the position to the maximum and the
        // background colour on the stretch before it, which is how the pixel table assigns them.
        slider.setColour (juce::Slider::trackColourId, trackColour);
        slider.setColour (juce::Slider::backgroundColourId, backgroundColour);
    }

    /** The look-and-feel's drawing of the slider area at the position, in a 500 x 200 image. */
    juce::Image draw (juce::Slider::SliderStyle style, juce::Rectangle<int> area, float position)
    {
        // The style goes both into the slider and into the call below, so the two agree whichever
        // one the drawing code reads.
        slider.setSliderStyle (style);

        return PixelProbe::paint (500, 200, [&] (juce::Graphics& g)
        {
            // The two zeros are the minimum and maximum thumb positions, which matter to
            // multi-value styles; the styles drawn here have a single position.
            lookAndFeel.drawLinearSlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                          position, 0.0f, 0.0f, style, slider);
        });
    }

    // Called directly and never attached to the slider, so no detaching is needed at the end.
    vantor::CustomSliderLookAndFeel_NoForeImage lookAndFeel;
    juce::Slider slider;
};

} // namespace

//==============================================================================
TEST_F (NoForeImageSliderTest, DrawsTheTrackAndTheRemainderFromThePositionToTheMaximum)
{
    struct Case
    {
        const char* name;
        juce::Slider::SliderStyle style;
        juce::Rectangle<int> area;
        float position;
        juce::Point<int> pixel;
        juce::Colour expected;
    };

    // A 200 x 100 horizontal slider has a 40 thick track (y 30..70); a 50 x 200 vertical one a 10 wide track
    // (x 20..30). The remainder's round cap reaches half the thickness before the position.
    const auto transparent = juce::Colours::transparentBlack;
    // The pixels sit just either side of the expected edges. Row 31 is inside a track starting at
    // 30 and row 28 is above it; columns 18 and 32 flank the vertical track at 20..30. With a
    // thickness of 40 the cap has radius 20 and starts at x 80, so x 85 already shows the
    // remainder although the position is 100.
    const std::vector<Case> cases {
        { "track before the position",        juce::Slider::LinearHorizontal, { 0, 0, 200, 100 }, 100.0f, {  50, 50 }, backgroundColour },
        { "track top edge",                   juce::Slider::LinearHorizontal, { 0, 0, 200, 100 }, 100.0f, {  50, 31 }, backgroundColour },
        { "nothing above the track",          juce::Slider::LinearHorizontal, { 0, 0, 200, 100 }, 100.0f, {  50, 28 }, transparent },
        { "remainder after the position",     juce::Slider::LinearHorizontal, { 0, 0, 200, 100 }, 100.0f, { 150, 50 }, trackColour },
        { "remainder reaches the maximum",    juce::Slider::LinearHorizontal, { 0, 0, 200, 100 }, 100.0f, { 199, 31 }, trackColour },
        { "round cap before the position",    juce::Slider::LinearHorizontal, { 0, 0, 200, 100 }, 100.0f, {  85, 50 }, trackColour },
        { "wide slider: track over all rows", juce::Slider::LinearHorizontal, { 0, 0, 500, 50 },  250.0f, {  10,  0 }, backgroundColour },
        { "wide slider: bottom row too",      juce::Slider::LinearHorizontal, { 0, 0, 500, 50 },  250.0f, {  10, 49 }, backgroundColour },
        { "vertical track above the position", juce::Slider::LinearVertical,  { 0, 0, 50, 200 },  100.0f, {  25, 50 }, backgroundColour },
        { "vertical remainder below it",      juce::Slider::LinearVertical,   { 0, 0, 50, 200 },  100.0f, {  25, 150 }, trackColour },
        { "vertical track is 10 wide",        juce::Slider::LinearVertical,   { 0, 0, 50, 200 },  100.0f, {  18, 50 }, transparent },
        { "vertical remainder is 10 wide",    juce::Slider::LinearVertical,   { 0, 0, 50, 200 },  100.0f, {  32, 150 }, transparent },
    };

    for (const auto& c : cases)
    {
        const auto actual = draw (c.style, c.area, c.position).getPixelAt (c.pixel.x, c.pixel.y);
        EXPECT_EQ (actual, c.expected) << c.name << ": " << describe (actual);
    }
}

TEST_F (NoForeImageSliderTest, ThumbIsCentredOnThePositionAndTruncated)
{
    struct Case
    {
        const char* name;
        juce::Slider::SliderStyle style;
        juce::Rectangle<int> area;
        float position;
        int thumbWidth, thumbHeight;
        juce::Point<int> topLeft;
    };

    // The corner is the centre less half the thumb, cut to whole pixels. The odd thumb gives 50.5
    // - 4.5 = 46 across and 50 - 3.5 = 46.5, cut to 46, down. The vertical bar takes its position
    // as x, so 30 - 5 = 25, and is centred in the height at 100 - 4 = 96.
    const std::vector<Case> cases {
        { "horizontal",                      juce::Slider::LinearHorizontal,  { 0, 0, 200, 100 }, 100.0f, 10, 8, { 95, 46 } },
        { "horizontal, odd thumb",           juce::Slider::LinearHorizontal,  { 0, 0, 200, 100 }, 50.5f,  9, 7,  { 46, 46 } },
        { "vertical",                        juce::Slider::LinearVertical,    { 0, 0, 50, 200 },  100.0f, 10, 8, { 20, 96 } },
        { "vertical bar, placed as horizontal", juce::Slider::LinearBarVertical, { 0, 0, 50, 200 }, 30.0f, 10, 8, { 25, 96 } },
    };

    for (const auto& c : cases)
    {
        lookAndFeel.setThumbImages (PixelProbe::solidImage (c.thumbWidth, c.thumbHeight, thumbColour), {}, {}, {});

        // Comparing the whole bounds also proves that the thumb is drawn at its own size, not
        // scaled to the track.
        EXPECT_EQ (PixelProbe::boundsOfColour (draw (c.style, c.area, c.position), thumbColour),
                   juce::Rectangle<int> (c.topLeft.x, c.topLeft.y, c.thumbWidth, c.thumbHeight)) << c.name;
    }
}

TEST_F (NoForeImageSliderTest, ThumbRadiusIsHalfTheThumbAlongTheSliderAndZeroWithoutOne)
{
    struct Case
    {
        bool withThumb;
        juce::Slider::SliderStyle style;
        int radius;
    };

    // Horizontal styles halve the width, 46 / 2 = 23; vertical ones halve the height, 29 / 2 = 14
    // after truncation.
    const std::vector<Case> cases {
        { false, juce::Slider::LinearHorizontal,   0 },
        { true,  juce::Slider::LinearHorizontal,   23 },
        { true,  juce::Slider::LinearBar,          23 },
        { true,  juce::Slider::TwoValueHorizontal, 23 },
        { true,  juce::Slider::LinearVertical,     14 },
        { true,  juce::Slider::LinearBarVertical,  14 },
    };

    for (const auto& c : cases)
    {
        // A null image stands for no thumb. The same image fills the four slots, so the result
        // does not depend on which slot is read.
        const auto thumb = c.withThumb ? PixelProbe::solidImage (46, 29, thumbColour) : juce::Image();
        lookAndFeel.setThumbImages (thumb, thumb, thumb, thumb);
        slider.setSliderStyle (c.style);
        EXPECT_EQ (lookAndFeel.getSliderThumbRadius (slider), c.radius) << "style " << c.style;
    }
}

TEST_F (NoForeImageSliderTest, WithoutThumbImageNoThumbIsDrawn)
{
    // The fixture is built anew for this test, so no thumb set by another test is left over.
    const auto image = draw (juce::Slider::LinearHorizontal, { 0, 0, 200, 100 }, 100.0f);
    const auto others = PixelProbe::countPixels (image, image.getBounds(), [] (juce::Colour p)
    {
        return p.getAlpha() != 0 && p != trackColour && p != backgroundColour;
    });

    // The allowance is small beside the 200 x 40 = 8000 pixels of the track, so a thumb of any
    // notable size in another colour would exceed it.
    EXPECT_LT (others, 200) << "only antialiased edges of the track and remainder";
    EXPECT_EQ (PixelProbe::boundsOfColour (image, thumbColour), juce::Rectangle<int>());
}
