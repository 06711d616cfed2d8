/*
 * Renders rotary sliders, combo boxes and tabs with several look-and-feels and compares the pixels
 * with positions and colours worked out from the expected geometry. Some tests call a draw method
 * directly with a chosen area, to test its arguments; others take a snapshot of a component that
 * has the look-and-feel attached, to test the path through the component's own painting.
 * RotarySlider supplies a slider in known colours, and pixelOnDial() with dialAngle() turns a
 * proportion of the range into the pixel to sample. An attached look-and-feel must outlive its
 * component or be detached first.
 */
#include "../PixelProbe.h"

#include <vantor_gui_magic/LookAndFeels/vantor_CustomSliderLookAndFeel.h>
#include <vantor_gui_magic/LookAndFeels/vantor_LookAndFeel.h>
#include <vantor_gui_magic/LookAndFeels/vantor_Skeuomorphic.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using PixelProbe::describe;

namespace
{

// The outline is a half-bright red, so its brighter and darker variants stay distinct from it.
const juce::Colour outlineColour (0xff800000);
const juce::Colour fillColour (0xff00ff00);
const juce::Colour textColour (0xff0000ff);

/** A rotary slider from 0 to 100 at value 50, without a value box, in the test colours. */
struct RotarySlider : public juce::Slider
{
    // The range is set before the value because a value is limited to the range in force, and 50
    // lies outside JUCE's default of 0 to 10. With no text box the dial gets the whole square.
    RotarySlider (juce::LookAndFeel& lookAndFeelToUse, int size, bool enabled = true)
    {
        setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        setRange (0.0, 100.0);
        setValue (50.0, juce::dontSendNotification);
        setColour (juce::Slider::rotarySliderOutlineColourId, outlineColour);
        setColour (juce::Slider::rotarySliderFillColourId, fillColour);
        setColour (juce::Slider::textBoxTextColourId, textColour);
        setEnabled (enabled);
        setLookAndFeel (&lookAndFeelToUse);
        setSize (size, size);
    }

    // The slider does not own the look-and-feel, so it lets go of it here. Declare the
    // look-and-feel before the slider, so that it is destroyed after it.
    ~RotarySlider() override   { setLookAndFeel (nullptr); }
};

/** The pixel at the angle (clockwise from straight up) and distance from the centre. */
juce::Point<int> pixelOnDial (float centreX, float centreY, float angle, float distance)
{
    // Angle 0 points up, so the sine moves x and the cosine is subtracted from y, which grows
    // downwards. A quarter turn at distance 24 from (50, 50) gives (74, 50). Flooring picks the
    // pixel that contains the point.
    return { (int) std::floor (centreX + std::sin (angle) * distance), (int) std::floor (centreY - std::cos (angle) * distance) };
}

/** The angle a proportion of the way along JUCE's default rotary range. */
float dialAngle (float proportion)
{
    // The range runs clockwise from 216 to 504 degrees, a sweep of 288. Proportion 0.5 is a full
    // turn, straight up; 0.25 is 288 degrees, on the left, and 0.75 is 72 degrees, on the right.
    const auto start = juce::MathConstants<float>::pi * 1.2f;
    const auto end = juce::MathConstants<float>::pi * 2.8f;
    return start + proportion * (end - start);
}

// The loose limits let partly covered glyph edges count as text while shades of the red outline
// and green fill stay out.
bool isTextColoured (juce::Colour c)   { return c.getAlpha() > 100 && c.getBlue() > 128 && c.getRed() < 60 && c.getGreen() < 60; }
bool isReddish (juce::Colour c)        { return c.getRed() > c.getGreen() + 80 && c.getRed() > c.getBlue() + 80; }

} // namespace

//==============================================================================
TEST (RotaryKnobsTest, EachRotaryLookAndFeelDrawsInsideTheSliderArea)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<juce::LookAndFeel>()> create;
    };

    const std::vector<Case> cases {
        { "VantorWorks",             [] { return std::make_unique<vantor::LookAndFeel>(); } },
        { "Skeuomorphic",            [] { return std::make_unique<vantor::Skeuomorphic>(); } },
        { "CustomSliderLookAndFeel", [] { return std::make_unique<vantor::CustomSliderLookAndFeel>(); } },
    };

    // The area is off the origin and not square, so drawing that ignores x and y, or takes the
    // width as the diameter, spills over an edge.
    const juce::Rectangle<int> area (30, 40, 100, 80);

    for (const auto& c : cases)
    {
        // Created before the slider that points to it, and so destroyed after it.
        auto lookAndFeel = c.create();
        RotarySlider slider (*lookAndFeel, 100);

        const auto image = PixelProbe::paint (200, 200, [&] (juce::Graphics& g)
        {
            lookAndFeel->drawRotarySlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                           0.5f, dialAngle (0.0f), dialAngle (1.0f), slider);
        });

        const auto inside = PixelProbe::countPixels (image, area, [] (juce::Colour p) { return p.getAlpha() != 0; });
        const auto all = PixelProbe::countPixels (image, image.getBounds(), [] (juce::Colour p) { return p.getAlpha() != 0; });
        // At least a tenth of the area, 800 of 8000 pixels, has to be covered; without this an
        // empty drawing would pass the comparison below.
        EXPECT_GT (inside, area.getWidth() * area.getHeight() / 10) << c.name;
        EXPECT_EQ (all, inside) << c.name << ": drawn outside the slider area";
    }
}

//==============================================================================
TEST (VantorLookAndFeelTest, RotaryShowsScaleLabelsAndTickDotsOnlyOnLargeDials)
{
    // Two sizes sit exactly on a limit and must stay below it: 120 leaves an area of 100 and a
    // radius of 50, so no dots; 200 leaves 180, half of which is 90, so no labels. At 220 half the
    // area is 100 and labels appear.
    struct Case
    {
        int size;
        bool labels, dots;
    };

    // The dial area is the slider less 10 on each side; labels need half of it above 90, dots a radius above 50.
    const std::vector<Case> cases {
        { 100, false, false },
        { 120, false, false },
        { 150, false, true },
        { 200, false, true },
        { 220, true,  true },
    };

    vantor::LookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        RotarySlider slider (lookAndFeel, c.size);
        const auto image = PixelProbe::snapshot (slider);

        // A strip where the top left scale label is expected. Text-coloured pixels outside it are
        // tick dots or other labels, which is why the second check accepts either.
        const auto inTopLeftLabel = PixelProbe::countPixels (image, { 10, 4, 40, 16 }, isTextColoured);
        const auto everywhere = PixelProbe::countPixels (image, image.getBounds(), isTextColoured);

        EXPECT_EQ (inTopLeftLabel > 0, c.labels) << "size " << c.size;
        EXPECT_EQ (everywhere - inTopLeftLabel > 0, c.dots || c.labels) << "size " << c.size;
        // No size in the table has labels without dots, so the presence of any text colour follows
        // the dots column alone.
        EXPECT_EQ (everywhere > 0, c.dots) << "size " << c.size;
    }
}

TEST (VantorLookAndFeelTest, RotaryDrawsTrackValueArcKnobAndPointer)
{
    struct Case
    {
        const char* name;
        bool enabled;
        juce::Point<int> pixel;
        juce::Colour expected;
        bool equal;   // false: the pixel must differ from the expected colour
    };

    // A 100 x 100 slider: dial radius 40, line width 4, arc radius 36, knob radius 28, ring radius 24,
    // value 50 points straight up; the pointer runs from 20 to 12 pixels above the centre.
    const auto highlight = outlineColour.brighter (0.4f);
    // The value lies at proportion 0.5, so 0.25 is on the filled arc and 0.75 beyond it. Pixel
    // (50, 34) is 16 above the centre, in the middle of the pointer; (74, 50) is 24 to the right,
    // on the ring; (50, 64) is 14 below, on the knob's face. The highlight is about (164, 72, 72),
    // too far from the outline's (128, 0, 0) to pass for it within the tolerance of 12.
    const std::vector<Case> cases {
        { "value arc",                    true,  pixelOnDial (50, 50, dialAngle (0.25f), 36), fillColour, true },
        { "track beyond the value",       true,  pixelOnDial (50, 50, dialAngle (0.75f), 36), outlineColour, true },
        { "disabled: no value arc",       false, pixelOnDial (50, 50, dialAngle (0.25f), 36), outlineColour, true },
        { "pointer in the fill colour",   true,  { 50, 34 }, fillColour, true },
        { "disabled pointer",             false, { 50, 34 }, highlight, true },
        { "knob ring",                    true,  { 74, 50 }, highlight, true },
        { "shaded knob",                  true,  { 50, 64 }, outlineColour, false },
        { "disabled: flat knob",          false, { 50, 64 }, outlineColour, true },
    };

    vantor::LookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        RotarySlider slider (lookAndFeel, 100, c.enabled);
        const auto actual = PixelProbe::snapshot (slider).getPixelAt (c.pixel.x, c.pixel.y);

        // The tolerance absorbs antialiasing and rounding. For the shaded knob the expectation is
        // reversed: the pixel has to be further from the flat colour than that.
        EXPECT_EQ (PixelProbe::isNear (actual, c.expected, 12), c.equal)
            << c.name << ": " << describe (actual) << " against " << describe (c.expected);
    }
}

TEST (VantorLookAndFeelTest, ComboBoxHasNoArrowAndSquareCornersOnlyInAChoiceProperty)
{
    struct Case
    {
        bool insideChoiceProperty;
        bool opaqueCorner;
    };

    const std::vector<Case> cases { { false, false }, { true, true } };
    const juce::Colour background (0xff0000ff), outline (0xffff0000);

    vantor::LookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        juce::Value value;
        // Built for both rows, so the box's parent is the only thing that differs between them.
        juce::ChoicePropertyComponent property (value, "choice", { "a" }, { juce::var ("a") });
        juce::ComboBox box;
        box.setColour (juce::ComboBox::backgroundColourId, background);
        box.setColour (juce::ComboBox::outlineColourId, outline);

        if (c.insideChoiceProperty)
            property.addAndMakeVisible (box);

        const auto image = PixelProbe::paint (120, 24, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawComboBox (g, 120, 24, false, 90, 0, 30, 24, box);
        });

        // A rounded corner covers pixel (0, 0) partly at most, so it does not equal the opaque
        // outline; a square corner fills it. The middle of the top edge is outline in both cases.
        EXPECT_EQ (image.getPixelAt (0, 0) == outline, c.opaqueCorner) << describe (image.getPixelAt (0, 0));
        EXPECT_EQ (image.getPixelAt (60, 0), outline);
        EXPECT_EQ (PixelProbe::boundsOfColour (image, background), juce::Rectangle<int> (1, 1, 118, 22))
            << "no arrow: the whole inside is background";
    }
}

TEST (VantorLookAndFeelTest, ComboBoxTextSpansTheBoxLessOnePixel)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> label;
    };

    // One pixel comes off each side, so 120 x 24 leaves 118 x 22 and a 2 x 2 box leaves an empty
    // label, not a negative size.
    const std::vector<Case> cases {
        { 120, 24, { 1, 1, 118, 22 } },
        {  40, 10, { 1, 1, 38, 8 } },
        {   2,  2, { 1, 1, 0, 0 } },
    };

    vantor::LookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        juce::ComboBox box;
        box.setLookAndFeel (&lookAndFeel);
        // Resizing lays out the label through the look-and-feel, so that has to be attached first.
        box.setSize (c.width, c.height);

        juce::Label* label = nullptr;

        // The box offers no access to its label, so it is looked up among the child components.
        for (auto* child : box.getChildren())
            if (auto* asLabel = dynamic_cast<juce::Label*> (child))
                label = asLabel;

        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getBounds(), c.label) << c.width << " x " << c.height;
        EXPECT_EQ (label->getFont(), lookAndFeel.getComboBoxFont (box));
        box.setLookAndFeel (nullptr);
    }
}

TEST (VantorLookAndFeelTest, TabButtonsAreGradientsOfTheirTabColour)
{
    const juce::Colour tabColour (0xff808080), outline (0xffff0000);

    vantor::LookAndFeel lookAndFeel;
    // The outline colour is set on the look-and-feel and not on the bar, so finding it in the
    // image shows that it is taken from there.
    lookAndFeel.setColour (juce::TabbedButtonBar::tabOutlineColourId, outline);

    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setLookAndFeel (&lookAndFeel);
    // Index -1 appends, which makes "One" tab 0, the front tab, and "Two" tab 1 behind it.
    bar.addTab ("One", tabColour, -1);
    bar.addTab ("Two", tabColour, -1);
    bar.setSize (300, 40);
    bar.setCurrentTabIndex (0, false);

    struct Case
    {
        int tab;
        juce::Colour top, bottom;   // the gradient's ends at the active area's top and bottom edges
    };

    // From a grey of 128 the front tab runs from about 139 down to 106 and the one behind from
    // about 106 down to 85, so the front tab's bottom matches the other's top.
    const std::vector<Case> cases {
        { 0, tabColour.brighter (0.1f), tabColour.darker (0.2f) },
        { 1, tabColour.darker (0.2f),   tabColour.darker (0.5f) },
    };

    for (const auto& c : cases)
    {
        auto* button = bar.getTabButton (c.tab);
        ASSERT_NE (button, nullptr);
        const auto image = PixelProbe::snapshot (*button);
        const auto area = button->getActiveArea();
        // Three pixels in, clear of the outline strip on the left edge.
        const auto x = area.getX() + 3;

        const auto at = [&] (int y)
        {
            // Colours are sampled at pixel centres, hence the half: the first row lies at 0.5 /
            // height along the gradient, not at 0.
            return c.top.interpolatedWith (c.bottom, ((float) y + 0.5f - (float) area.getY()) / (float) area.getHeight());
        };

        EXPECT_EQ (image.getPixelAt (x, area.getY()), outline) << "tab " << c.tab << ": top strip";
        EXPECT_EQ (image.getPixelAt (area.getX(), area.getCentreY()), outline) << "tab " << c.tab << ": left strip";
        EXPECT_EQ (image.getPixelAt (area.getRight() - 1, area.getCentreY()), outline) << "tab " << c.tab << ": right strip";

        // Two rows down skips the top outline strip. The last row is expected to be gradient as
        // well, as these tabs have no strip along the bottom.
        for (const auto y : { area.getY() + 2, area.getBottom() - 1 })
            EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (x, y), at (y), 3))
                << "tab " << c.tab << ", y " << y << ": " << describe (image.getPixelAt (x, y)) << ", expected " << describe (at (y));
    }

    bar.setLookAndFeel (nullptr);
}

TEST (VantorLookAndFeelTest, TabTextColourComesFromTheBarWhenItHasOne)
{
    const juce::Colour frontText (0xff00ff00);

    vantor::LookAndFeel lookAndFeel;
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setLookAndFeel (&lookAndFeel);
    // Only the front text colour is set, so the tab behind finds no colour of its own on the bar
    // and falls back to one that contrasts with its black tab.
    bar.setColour (juce::TabbedButtonBar::frontTextColourId, frontText);
    bar.addTab ("WWWW", juce::Colours::black, -1);
    bar.addTab ("WWWW", juce::Colours::black, -1);
    bar.setSize (300, 40);
    bar.setCurrentTabIndex (0, false);

    // Wide margins, because thin glyph strokes are blended with the black tab and seldom reach the
    // full colour.
    const auto isFrontTextColoured = [] (juce::Colour c) { return c.getGreen() > 150 && c.getRed() < 80 && c.getBlue() < 80; };
    const auto isWhite = [] (juce::Colour c) { return c.getRed() > 150 && c.getGreen() > 150 && c.getBlue() > 150; };

    const auto front = PixelProbe::snapshot (*bar.getTabButton (0));
    const auto other = PixelProbe::snapshot (*bar.getTabButton (1));

    EXPECT_GT (PixelProbe::countPixels (front, front.getBounds(), isFrontTextColoured), 0);
    EXPECT_EQ (PixelProbe::countPixels (other, other.getBounds(), isFrontTextColoured), 0);
    EXPECT_GT (PixelProbe::countPixels (other, other.getBounds(), isWhite), 0) << "contrasting text on a black tab";

    bar.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (SkeuomorphicTest, DrawsNothingBelowSixteenPixels)
{
    struct Case
    {
        int width, height;
        bool drawn;
    };

    // One side below 16 is enough to suppress the drawing, however long the other is; exactly 16
    // still draws.
    const std::vector<Case> cases { { 15, 100, false }, { 100, 15, false }, { 15, 15, false }, { 16, 16, true }, { 16, 100, true } };

    vantor::Skeuomorphic lookAndFeel;
    RotarySlider slider (lookAndFeel, 100);

    for (const auto& c : cases)
    {
        const auto image = PixelProbe::paint (100, 100, [&] (juce::Graphics& g)
        {
            // The slider stays at 100 x 100 throughout, so the size passed in decides, not the
            // component's.
            lookAndFeel.drawRotarySlider (g, 0, 0, c.width, c.height, 0.5f, dialAngle (0.0f), dialAngle (1.0f), slider);
        });

        EXPECT_EQ (! PixelProbe::isBlank (image), c.drawn) << c.width << " x " << c.height;
    }
}

TEST (SkeuomorphicTest, CapMarkerAndValueTrackDependOnTheDiameter)
{
    struct Case
    {
        int size;           // square slider; the knob diameter is 8 less
        bool cap, marker;
    };

    // The diameters are 16, 18, 20, 58, 60 and 92; size 27 is first rounded down to 26. So the cap
    // is absent at 18 and present at 20, and the marker is absent at 58 and present at 60.
    const std::vector<Case> cases {
        { 24, false, false },
        { 27, false, false },
        { 28, true,  false },
        { 66, true,  false },
        { 68, true,  true },
        { 100, true, true },
    };

    const juce::Colour fill (0xffff0000);

    for (const auto& c : cases)
    {
        vantor::Skeuomorphic lookAndFeel;
        RotarySlider slider (lookAndFeel, c.size);
        slider.setColour (juce::Slider::rotarySliderFillColourId, fill);
        const auto image = PixelProbe::snapshot (slider);

        // Odd sizes round the centre up and the diameter down to an even number: 27 gives centre
        // 14 and radius (26 - 8) / 2 = 9.
        const auto centre = (float) std::floor ((float) c.size / 2.0f + 0.5f);
        const auto knobRadius = (float) (((c.size & ~1) - 8) / 2);
        const auto centrePixel = image.getPixelAt ((int) centre, (int) centre);

        // Without a cap the centre shows the knob body; the cap is darker in its middle.
        EXPECT_EQ (centrePixel != juce::Colour (0xff32333d), c.cap) << "size " << c.size << ": centre " << describe (centrePixel);

        // The value is half way along the range, so the marker points straight up. At size 68 the
        // radius is 30 and the sample lies 24.75 above the centre; the 3 x 3 block allows for
        // rounding.
        const auto marker = pixelOnDial (centre, centre, dialAngle (0.5f), knobRadius * 0.825f);
        const auto markerPixels = PixelProbe::countPixels (image, { marker.x - 1, marker.y - 1, 3, 3 }, [] (juce::Colour p)
        {
            return p.getRed() > 180 && p.getGreen() < 60 && p.getBlue() < 60;
        });
        EXPECT_EQ (markerPixels > 0, c.marker) << "size " << c.size;

        // The value track runs along the rim from the start to the value, in a brighter fill colour.
        for (const auto& [proportion, onTrack] : { std::pair (0.25f, true), std::pair (0.75f, false) })
        {
            // One pixel inside the rim. The slider stands at 0.5, so the track has passed 0.25 and
            // not reached 0.75.
            const auto p = pixelOnDial (centre, centre, dialAngle (proportion), knobRadius - 1.0f);
            EXPECT_EQ (PixelProbe::countPixels (image, { p.x - 1, p.y - 1, 3, 3 }, isReddish) > 0, onTrack)
                << "size " << c.size << ", proportion " << proportion;
        }
    }
}

TEST (SkeuomorphicTest, KnobImagesAreRenderedOncePerDiameterAndTheCacheEmptiesPastItsLimit)
{
    vantor::Skeuomorphic lookAndFeel;
    RotarySlider slider (lookAndFeel, 100);

    const auto drawDiameter = [&] (int diameter)
    {
        PixelProbe::paint (100, 100, [&] (juce::Graphics& g)
        {
            // The drawing takes 8 off the area for the knob diameter, so adding 8 here yields the
            // diameter asked for. The image itself is thrown away; only the cache is of interest.
            lookAndFeel.drawRotarySlider (g, 0, 0, diameter + 8, diameter + 8, 0.5f, dialAngle (0.0f), dialAngle (1.0f), slider);
        });
    };

    // Seven diameters, 20 to 32 in steps of 2, which is as many as the cache holds before it
    // empties.
    for (int diameter = 20; diameter <= 32; diameter += 2)
        drawDiameter (diameter);

    EXPECT_EQ (lookAndFeel.getCachedKnobDiameters(), (std::vector<int> { 20, 22, 24, 26, 28, 30, 32 }));

    // Comparing the address of the pixel data tells a reused image from a newly rendered one that
    // looks the same.
    const auto* base = lookAndFeel.getKnobImages (32).base.getPixelData();
    drawDiameter (32);
    EXPECT_EQ (lookAndFeel.getKnobImages (32).base.getPixelData(), base) << "a cached diameter is not rendered again";

    drawDiameter (34);
    EXPECT_EQ (lookAndFeel.getCachedKnobDiameters(), (std::vector<int> { 34 })) << "an eighth diameter empties the cache first";

    drawDiameter (36);
    EXPECT_EQ (lookAndFeel.getCachedKnobDiameters(), (std::vector<int> { 34, 36 }));
}

TEST (SkeuomorphicTest, KnobImagesHaveTheirSizes)
{
    vantor::Skeuomorphic lookAndFeel;

    // The base has three extra rows below the square of the knob, so 64 gives 64 x 67, while the
    // cap stays square. 8 is the diameter of the smallest area that is drawn, 16 less 8.
    for (const auto diameter : { 8, 16, 20, 64 })
    {
        const auto& images = lookAndFeel.getKnobImages (diameter);
        EXPECT_EQ (images.base.getBounds(), juce::Rectangle<int> (diameter, diameter + 3)) << diameter;
        EXPECT_EQ (images.cap.getBounds(), juce::Rectangle<int> (diameter, diameter)) << diameter;
        EXPECT_EQ (images.base.getFormat(), juce::Image::ARGB);
    }
}

TEST (SkeuomorphicTest, KnobsAboveTheCachedDiameterAreDrawnUncachedWithTheSameLook)
{
    // Here cap means the largest diameter that is cached, not the cap on the knob.
    constexpr int cap = vantor::Skeuomorphic::maxCachedDiameter;

    vantor::Skeuomorphic lookAndFeel;
    RotarySlider slider (lookAndFeel, 100);

    // The knob's centre lands at (150, 150) of a 300 x 300 picture, whatever its diameter.
    const auto paintKnob = [&] (int diameter)
    {
        const auto size = diameter + 8;
        // The origin may be far off the image: for 60000 the size is 60008 and the origin 150 -
        // 30004 = -29854, which still puts the centre at 150.
        const auto origin = 150 - (size + 1) / 2;

        return PixelProbe::paint (300, 300, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawRotarySlider (g, origin, origin, size, size, 0.5f, dialAngle (0.0f), dialAngle (1.0f), slider);
        });
    };

    const auto cached = paintKnob (cap);
    EXPECT_EQ (lookAndFeel.getCachedKnobDiameters(), (std::vector<int> { cap }));

    // One diameter just above the limit and one so large that an image of it would need billions
    // of pixels, so it has to be drawn without one.
    for (const auto diameter : { cap + 2, 60000 })
    {
        const auto uncached = paintKnob (diameter);
        EXPECT_EQ (lookAndFeel.getCachedKnobDiameters(), (std::vector<int> { cap })) << diameter << " is not cached";
        // Above the limit the request returns a null image, so callers must check before using it.
        EXPECT_TRUE (lookAndFeel.getKnobImages (diameter).base.isNull()) << diameter;

        // Inside the cap both knobs show the same shading.
        for (const auto& point : { juce::Point<int> (150, 150), { 150, 60 }, { 60, 150 }, { 240, 150 }, { 150, 240 } })
        {
            const auto expected = cached.getPixelAt (point.x, point.y);
            const auto actual = uncached.getPixelAt (point.x, point.y);
            // The pixel has to be opaque, or the colour comparison could be made on a spot that
            // the knob does not cover.
            EXPECT_EQ (actual.getAlpha(), 255) << diameter << " at " << point.toString();
            EXPECT_NEAR (actual.getRed(), expected.getRed(), 3) << diameter << " at " << point.toString();
            EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 3) << diameter << " at " << point.toString();
            EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 3) << diameter << " at " << point.toString();
        }
    }
}
