/*
 * Checks how a Decorator turns style properties into areas, colours, borders, backgrounds and
 * captions, and how a GradientBackground parses, writes and paints its text. makeDecorator()
 * writes properties on one node under the GUI root and configures a decorator from it through the
 * builder; a test then reads areas and colours or paints into a transparent image and looks at
 * pixels. The node lives for a whole test, so a loop whose cases set different properties must
 * clear it each time. The gradient tests skip the node and pass text straight to setup() with the
 * builder's stylesheet.
 */
#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>
#include <vantor_gui_magic/State/vantor_MagicGUIState.h>
#include <vantor_gui_magic/Core/vantor_Resources.h>
#include <vantor_gui_magic/Layout/vantor_Decorator.h>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace IDs = vantor::IDs;

namespace
{

using Properties = std::vector<std::pair<juce::Identifier, juce::var>>;

// The describe() overloads give failure messages a readable std::string for property lists,
// rectangles and colours.
std::string describe (const Properties& properties)
{
    juce::String text;

    for (const auto& [name, value] : properties)
        text << name.toString() << "=\"" << value.toString() << "\" ";

    return text.toStdString();
}

std::string describe (juce::Rectangle<int> area)
{
    return area.toString().toStdString();
}

std::string describe (juce::Colour colour)
{
    // Passing true keeps the alpha in the text, so two colours that differ only in opacity can be
    // told apart.
    return colour.toDisplayString (true).toStdString();
}

/** A state and builder with one "View" node under the GUI tree's root "View", so the style cascade runs. */
class DecoratorTest : public ::testing::Test
{
protected:
    // Runs before each test body, so the node already has its parent when the first property is
    // set.
    void SetUp() override
    {
        builder.getGuiRootNode().appendChild (node, nullptr);
    }

    /** Sets the properties on the node and returns a decorator configured and coloured from it. */
    vantor::Decorator makeDecorator (const Properties& properties)
    {
        // Adds to whatever the node already holds; properties from an earlier call stay unless the
        // test removes them.
        setProperties (properties);
        vantor::Decorator decorator;
        refresh (decorator);
        return decorator;
    }

    void setProperties (const Properties& properties)
    {
        for (const auto& [name, value] : properties)
            node.setProperty (name, value, nullptr);
    }

    // Runs both steps that read the node. A test that edits the node afterwards calls this again
    // before it looks at the decorator.
    void refresh (vantor::Decorator& decorator)
    {
        decorator.configure (builder, node);
        decorator.updateColours (builder, node);
    }

    const vantor::Stylesheet& stylesheet() const { return builder.getStylesheet(); }

    // The builder is constructed with a reference to the state, so the state must be declared
    // first: it is then created before the builder and destroyed after it.
    vantor::MagicGUIState state;
    vantor::MagicGUIBuilder builder { state };
    juce::ValueTree node { IDs::view };
};

/** A transparent 100 x 100 image with the decorator drawn over all of it. */
juce::Image paint (vantor::Decorator& decorator, int width = 100, int height = 100)
{
    // The last argument clears the image, so any pixel with alpha afterwards was painted. The
    // inner block ends the Graphics before the image is returned and read.
    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        decorator.drawDecorator (g, image.getBounds());
    }
    return image;
}

// Only an alpha of exactly 0 counts, so a faint antialiased edge is treated as painted.
bool isTransparent (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha() == 0;
}

bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! isTransparent (image, x, y))
                return false;

    return true;
}

// Repeats the measurement that side captions are expected to use: a font of 0.8 times the caption
// size, so 16 for a size of 20, with the text width rounded up to a whole pixel. The exact
// comparisons below depend on both.
int captionWidth (const juce::String& text, float captionSize)
{
    return static_cast<int> (std::ceil (juce::Font (captionSize * 0.8f).getStringWidthFloat (text)));
}

} // namespace

//==============================================================================
TEST_F (DecoratorTest, ClientAndCaptionAreas)
{
    struct Case
    {
        Properties properties;
        // The first rectangle goes in and the other two are expected back. Top and bottom captions
        // take their height out of the client area, at most all of it: a size of 200 in a box 50
        // high gives a caption of 50 and a client height of 0. A "centred" caption covers the full
        // bounds, margin included, and takes no space. Empty text or an unknown placement gives an
        // empty caption area.
        juce::Rectangle<int> bounds, client, caption;
    };

    // Two margin numbers mean top and bottom, then left and right: "4, 8" on 100 x 50 leaves 100 -
    // 16 = 84 by 50 - 8 = 42. Four run top, right, bottom, left, so "1, 2, 3, 4" starts at x 4, y
    // 1 and leaves 94 x 96. Too large a margin or padding gives size 0, never a negative one, with
    // the origin still moved by the full amount. A border takes no room.
    const std::vector<Case> cases {
        { {},                                                     { 0, 0, 100, 50 },   { 0, 0, 100, 50 },  {} },
        { { { IDs::margin, "4, 8" } },                            { 0, 0, 100, 50 },   { 8, 4, 84, 42 },   {} },
        { { { IDs::margin, "1, 2, 3, 4" } },                      { 0, 0, 100, 100 },  { 4, 1, 94, 96 },   {} },
        { { { IDs::margin, 5 } },                                 { 10, 20, 100, 50 }, { 15, 25, 90, 40 }, {} },
        { { { IDs::margin, "4, 8" }, { IDs::padding, 2 } },       { 0, 0, 100, 50 },   { 10, 6, 80, 38 },  {} },
        { { { IDs::padding, 60 } },                               { 0, 0, 100, 50 },   { 60, 60, 0, 0 },   {} },
        { { { IDs::margin, "30, 60" }, { IDs::padding, 1 } },     { 0, 0, 100, 50 },   { 61, 31, 0, 0 },   {} },
        { { { IDs::margin, 0.4 } },                               { 0, 0, 100, 50 },   { 0, 0, 99, 49 },   {} },
        { { { IDs::border, 5 } },                                 { 0, 0, 100, 50 },   { 0, 0, 100, 50 },  {} },
        { { { IDs::caption, "Gain" }, { IDs::captionPlacement, "centred-top" }, { IDs::captionSize, 20 } },
          { 0, 0, 100, 100 }, { 0, 20, 100, 80 }, { 0, 0, 100, 20 } },
        { { { IDs::caption, "Gain" }, { IDs::captionSize, 20 } },
          { 0, 0, 100, 100 }, { 0, 20, 100, 80 }, { 0, 0, 100, 20 } },
        { { { IDs::caption, "Gain" }, { IDs::captionPlacement, "" }, { IDs::captionSize, 20 } },
          { 0, 0, 100, 100 }, { 0, 20, 100, 80 }, { 0, 0, 100, 20 } },
        { { { IDs::caption, "Gain" }, { IDs::captionPlacement, "top-left" }, { IDs::captionSize, 20 }, { IDs::margin, 10 } },
          { 0, 0, 100, 100 }, { 10, 30, 80, 60 }, { 10, 10, 80, 20 } },
        { { { IDs::caption, "Gain" }, { IDs::captionPlacement, "centred-bottom" }, { IDs::captionSize, 20 } },
          { 0, 0, 100, 100 }, { 0, 0, 100, 80 }, { 0, 80, 100, 20 } },
        { { { IDs::caption, "Gain" }, { IDs::captionPlacement, "bottom-left" }, { IDs::captionSize, 20 } },
          { 0, 0, 100, 100 }, { 0, 0, 100, 80 }, { 0, 80, 100, 20 } },
        { { { IDs::caption, "Gain" }, { IDs::captionPlacement, "centred-top" }, { IDs::captionSize, 200 } },
          { 0, 0, 100, 50 }, { 0, 50, 100, 0 }, { 0, 0, 100, 50 } },
        { { { IDs::caption, "Gain" }, { IDs::captionPlacement, "centred" } },
          { 0, 0, 100, 100 }, { 0, 0, 100, 100 }, { 0, 0, 100, 100 } },
        { { { IDs::caption, "Gain" }, { IDs::captionPlacement, "centred" }, { IDs::margin, 10 } },
          { 0, 0, 100, 100 }, { 10, 10, 80, 80 }, { 0, 0, 100, 100 } },
        { { { IDs::caption, "Gain" }, { IDs::captionPlacement, "middle" } },
          { 0, 0, 100, 100 }, { 0, 0, 100, 100 }, {} },
        { { { IDs::caption, "" }, { IDs::captionPlacement, "centred-top" } },
          { 0, 0, 100, 100 }, { 0, 0, 100, 100 }, {} },
    };

    for (const auto& c : cases)
    {
        // Without this, a margin from one case would still apply to the next, which may set only a
        // padding.
        node.removeAllProperties (nullptr);
        const auto areas = makeDecorator (c.properties).getClientBounds (c.bounds);
        EXPECT_EQ (areas.client, c.client) << describe (c.properties) << describe (areas.client);
        EXPECT_EQ (areas.caption, c.caption) << describe (c.properties) << describe (areas.caption);
    }
}

TEST_F (DecoratorTest, SideCaptionsTakeTheWidthOfTheirText)
{
    const auto width = captionWidth ("Gain", 20.0f);
    // The expected rectangles hold only while the text fits the 90 pixels left by a margin of 5 on
    // each side; a wider caption would be cut and the sums below would not apply.
    ASSERT_GT (width, 0);
    ASSERT_LT (width, 90);

    struct Case
    {
        const char* placement;
        juce::Rectangle<int> client, caption;
    };

    // With a text 40 wide, a left caption would put the client at x 45 with width 50, and a right
    // caption would start at x 55.
    const std::vector<Case> cases {
        { "centred-left",  { 5 + width, 5, 90 - width, 90 }, { 5, 5, width, 90 } },
        { "centred-right", { 5, 5, 90 - width, 90 },         { 95 - width, 5, width, 90 } },
    };

    // Every case sets the same four properties, so each overwrites the last and the node needs no
    // clearing.
    for (const auto& c : cases)
    {
        const auto areas = makeDecorator ({ { IDs::caption, "Gain" }, { IDs::captionSize, 20 },
                                            { IDs::captionPlacement, c.placement }, { IDs::margin, 5 } })
                               .getClientBounds ({ 0, 0, 100, 100 });
        EXPECT_EQ (areas.client, c.client) << c.placement << " " << describe (areas.client);
        EXPECT_EQ (areas.caption, c.caption) << c.placement << " " << describe (areas.caption);
    }
}

TEST_F (DecoratorTest, SideCaptionIsNoWiderThanTheClientArea)
{
    const auto areas = makeDecorator ({ { IDs::caption, "A caption far wider than the item" }, { IDs::captionSize, 20 },
                                        { IDs::captionPlacement, "centred-left" } })
                           .getClientBounds ({ 0, 0, 30, 40 });
    // The text needs more than the 30 pixels there are, so the caption takes all of them and the
    // client is left with width 0 at the right edge.
    EXPECT_EQ (areas.caption, juce::Rectangle<int> (0, 0, 30, 40));
    EXPECT_EQ (areas.client, juce::Rectangle<int> (30, 0, 0, 40));
}

TEST_F (DecoratorTest, RemovedPropertiesKeepTheirValueButCaptionsAreAlwaysRead)
{
    auto decorator = makeDecorator ({ { IDs::margin, 5 }, { IDs::caption, "Gain" }, { IDs::captionSize, 20 } });
    // The margin of 5 and the caption of 20 put the client at y 25 and leave 90 - 20 = 70 of
    // height.
    ASSERT_EQ (decorator.getClientBounds ({ 0, 0, 100, 100 }).client, juce::Rectangle<int> (5, 25, 90, 70));

    node.removeProperty (IDs::margin, nullptr);
    node.removeProperty (IDs::caption, nullptr);
    // The same decorator has to be refreshed here, because a new one would have no earlier margin
    // to keep.
    refresh (decorator);

    const auto areas = decorator.getClientBounds ({ 0, 0, 100, 100 });
    // The margin of 5 survives its removal from the node, while the caption's 20 pixels return to
    // the client area.
    EXPECT_EQ (areas.client, juce::Rectangle<int> (5, 5, 90, 90));
    EXPECT_TRUE (areas.caption.isEmpty());
}

TEST_F (DecoratorTest, TabCaptionFallsBackToCaptionThenToTheGivenText)
{
    struct Case
    {
        const char* tabCaption;
        const char* caption;
        const char* expected;
    };

    const std::vector<Case> cases {
        { "Tab", "Caption", "Tab" },
        { "",    "Caption", "Caption" },
        { "",    "",        "Tab 3" },
    };

    for (const auto& c : cases)
    {
        // Both properties are set even when their text is empty, so the fallback is shown to
        // depend on empty text and not on a missing property.
        const auto decorator = makeDecorator ({ { IDs::tabCaption, c.tabCaption }, { IDs::caption, c.caption } });
        EXPECT_EQ (decorator.getTabCaption ("Tab 3"), juce::String (c.expected)) << c.tabCaption << "/" << c.caption;
    }
}

TEST_F (DecoratorTest, ColoursGoThroughTheStylesheet)
{
    // The palette entry must exist before makeDecorator() runs, because "$accent" is looked up
    // when the decorator reads its colours.
    builder.getStylesheet().addPaletteEntry ("accent", juce::Colour (0x80123456));

    const auto decorator = makeDecorator ({ { IDs::backgroundColor, "$accent" }, { IDs::tabColor, "red" } });
    EXPECT_EQ (decorator.getBackgroundColour(), juce::Colour (0x80123456)) << describe (decorator.getBackgroundColour());
    EXPECT_EQ (decorator.getTabColour(), juce::Colours::red);

    // A decorator that has never read a node reports transparent black for both colours.
    const vantor::Decorator fresh;
    EXPECT_EQ (fresh.getBackgroundColour(), juce::Colour (0x00000000));
    EXPECT_EQ (fresh.getTabColour(), juce::Colour (0x00000000));
}

//==============================================================================
TEST_F (DecoratorTest, GradientTextsReadAndWriteBack)
{
    struct Case
    {
        const char* text;
        // The normal form: every stop is written with a position in percent and an ARGB hex
        // colour. Stops without a position are spread evenly, so three colours land on 0, 50 and
        // 100. A trailing comma adds a transparent last stop.
        const char* written;
        // Drawing needs both a known kind and at least two stops: the conic text has two stops but
        // no known kind, and "linear-gradient(10,red)" has the kind but only one stop, since its
        // first value is the angle.
        bool drawable;
        // Defaults to true so that only the exception has to spell it out.
        bool readsBack = true;
    };

    // A written text reads back unchanged, except a radial gradient of one stop: a single token holds no gradient.

    const std::vector<Case> cases {
        { "linear-gradient(0,0% ff000000,100% ffffffff)",
          "linear-gradient(0,0% ff000000,100% ffffffff)", true },
        { "linear-gradient(90,0% 00000000,100% 0000ff00)",
          "linear-gradient(90,0% 00000000,100% 0000ff00)", true },
        { "radial-gradient(0% 80ff0000,50% 0000ff00,100% 000000ff)",
          "radial-gradient(0% 80ff0000,50% 0000ff00,100% 000000ff)", true },
        { "radial-gradient(red,blue)",
          "radial-gradient(0% ffff0000,100% ff0000ff)", true },
        { "radial-gradient(red, blue)",
          "radial-gradient(0% ff0000ff)", false, false },
        { "linear-gradient(45,red,lime,blue)",
          "linear-gradient(45,0% ffff0000,50% ff00ff00,100% ff0000ff)", true },
        { "linear-gradient(180;25% red;75% blue)",
          "linear-gradient(180,25% ffff0000,75% ff0000ff)", true },
        { "linear-gradient(10,red)",
          "linear-gradient(10,0% ffff0000)", false },
        { "radial-gradient(red)",
          "radial-gradient()", false },
        { "linear-gradient()",
          "linear-gradient(0)", false },
        { "radial-gradient(red,)",
          "radial-gradient(0% ffff0000,100% 00000000)", true },
        { "",
          "none(0% ff000000,100% ffffffff)", false },
        { "conic-gradient(red,blue)",
          "none(0% ffff0000,100% ff0000ff)", false },
    };

    for (const auto& c : cases)
    {
        vantor::GradientBackground gradient;
        gradient.setup (c.text, stylesheet());
        EXPECT_EQ (gradient.toString(), juce::String (c.written)) << c.text;
        EXPECT_EQ (gradient.isDrawable(), c.drawable) << c.text;

        if (c.readsBack)
        {
            // A new object makes sure the second reading rests on the written text alone, with
            // nothing left from the first.
            vantor::GradientBackground reread;
            reread.setup (gradient.toString(), stylesheet());
            EXPECT_EQ (reread.toString(), gradient.toString()) << c.text;
        }
    }
}

TEST_F (DecoratorTest, GradientKindsAndStops)
{
    vantor::GradientBackground gradient;

    gradient.setup ("radial-gradient(red,blue)", stylesheet());
    EXPECT_EQ (gradient.getType(), vantor::GradientBackground::radial);
    ASSERT_EQ (gradient.getStops().size(), 2u);
    // Stops are keyed by position from 0 to 1. Looking them up with exact floats works here
    // because 0 and 1 have exact representations.
    EXPECT_EQ (gradient.getStops().at (0.0f), juce::Colours::red);
    EXPECT_EQ (gradient.getStops().at (1.0f), juce::Colours::blue);

    // Reusing the object also shows that setup() replaces the earlier stops: the space after the
    // comma leaves a single stop, blue at 0, and the red and blue from before are gone.
    gradient.setup ("radial-gradient(red, blue)", stylesheet());
    ASSERT_EQ (gradient.getStops().size(), 1u);
    EXPECT_EQ (gradient.getStops().at (0.0f), juce::Colours::blue);

    gradient.setup ("linear-gradient(90,red,blue)", stylesheet());
    EXPECT_EQ (gradient.getType(), vantor::GradientBackground::linear);
    // The text gives degrees and getAngle() radians, so 90 becomes half pi; the tolerance allows
    // for float conversion.
    EXPECT_NEAR (gradient.getAngle(), juce::MathConstants<float>::halfPi, 1.0e-5f);

    // These names contain those of supported kinds but must not be taken for them.
    for (const auto* text : { "repeating-linear-gradient(0,red,blue)", "repeating-radial-gradient(red,blue)" })
    {
        gradient.setup (text, stylesheet());
        EXPECT_EQ (gradient.getType(), vantor::GradientBackground::none) << text;
        EXPECT_FALSE (gradient.isDrawable()) << text;
        EXPECT_TRUE (gradient.toString().startsWith ("none(")) << text;
    }

    // An object never set up still holds a black and a white stop, but its kind is none, so it
    // writes the same text as one set up from an empty string.
    const vantor::GradientBackground fresh;
    EXPECT_EQ (fresh.getType(), vantor::GradientBackground::none);
    EXPECT_EQ (fresh.toString(), "none(0% ff000000,100% ffffffff)");
}

TEST_F (DecoratorTest, GradientRunsAlongItsAngle)
{
    struct Case
    {
        const char* text;
        // Pixels where the gradient should be nearly black and nearly white. They lie at or just
        // inside the ends, which is why the limits below are 0.1 and 0.9 instead of 0 and 1.
        juce::Point<int> dark, light;
    };

    // Position 0 is black and 1 white: angle 0 runs top to bottom, 90 right to left, 180 bottom to top;
    // a radial gradient runs from the centre to the middle of the bottom edge.
    const std::vector<Case> cases {
        { "linear-gradient(0,0% ff000000,100% ffffffff)",   { 50, 1 },  { 50, 98 } },
        { "linear-gradient(90,0% ff000000,100% ffffffff)",  { 98, 50 }, { 1, 50 } },
        { "linear-gradient(180,0% ff000000,100% ffffffff)", { 50, 98 }, { 50, 1 } },
        { "radial-gradient(0% ff000000,100% ffffffff)",     { 50, 50 }, { 50, 99 } },
    };

    for (const auto& c : cases)
    {
        vantor::GradientBackground gradient;
        gradient.setup (c.text, stylesheet());

        juce::Image image (juce::Image::ARGB, 100, 100, true);
        {
            // The inner block ends the Graphics before the pixels are read.
            juce::Graphics g (image);
            juce::Path path;
            path.addRectangle (image.getBounds().toFloat());
            gradient.drawGradientInPath (g, image.getBounds().toFloat(), path);
        }

        EXPECT_LT (image.getPixelAt (c.dark.x, c.dark.y).getBrightness(), 0.1f) << c.text;
        EXPECT_GT (image.getPixelAt (c.light.x, c.light.y).getBrightness(), 0.9f) << c.text;
        // A transparent pixel also has brightness 0, so the dark check alone would pass on an
        // unpainted image; the opaque light pixel proves that the gradient was drawn.
        EXPECT_EQ (image.getPixelAt (c.light.x, c.light.y).getAlpha(), 0xff) << c.text;
    }
}

TEST_F (DecoratorTest, GradientWithoutTwoStopsDrawsNothing)
{
    // The texts with spaces after their commas name two colours yet do not end up with two stops,
    // so they belong here with the ones that name a single colour.
    for (const auto* text : { "radial-gradient(red, blue)", "linear-gradient(0,red)", "radial-gradient(red)",
                              "linear-gradient(0, red, blue)" })
    {
        vantor::GradientBackground gradient;
        gradient.setup (text, stylesheet());

        juce::Image image (juce::Image::ARGB, 40, 40, true);
        {
            juce::Graphics g (image);
            juce::Path path;
            path.addRectangle (image.getBounds().toFloat());

            // Both ways of drawing go onto the same image, so one blank check at the end covers
            // them together.
            gradient.drawGradientInPath (g, image.getBounds().toFloat(), path);

            // Setting the fill directly, as the plot does, gives nothing to paint either.
            gradient.drawGradient (g, image.getBounds().toFloat());
            g.fillPath (path);
        }

        EXPECT_TRUE (isBlank (image)) << text;
    }
}

TEST_F (DecoratorTest, GradientStopsOutsideTheRangeAndEmptyRectanglesDoNotBreakDrawing)
{
    vantor::GradientBackground gradient;
    // Positions of -0.5 and 1.5 lie outside the 0 to 1 range of a colour gradient, and the text
    // must still count as drawable.
    gradient.setup ("radial-gradient(-50% red,150% blue)", stylesheet());
    ASSERT_TRUE (gradient.isDrawable());

    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (image);
    juce::Path path;
    path.addRectangle (image.getBounds().toFloat());

    gradient.drawGradientInPath (g, image.getBounds().toFloat(), path);
    EXPECT_GT (image.getPixelAt (20, 20).getAlpha(), 0);

    // Wipes the first drawing so that the final blank check speaks only for the two calls with
    // empty rectangles.
    image.clear (image.getBounds());
    // The path still covers the whole image, so anything painted for an empty area would show up.
    // One rectangle is empty in both directions, the next only in height.
    gradient.drawGradientInPath (g, {}, path);
    gradient.drawGradientInPath (g, { 10.0f, 10.0f, 20.0f, 0.0f }, path);
    EXPECT_TRUE (isBlank (image));
}

//==============================================================================
TEST_F (DecoratorTest, BackgroundColourFillsTheMarginOnlyWithoutRadius)
{
    struct Case
    {
        Properties properties;
        // Whether the 5 pixel ring outside the box is coloured. A radius of 0 and no radius at all
        // behave alike; any positive radius draws the box inset by the margin.
        bool marginFilled;
    };

    const std::vector<Case> cases {
        { { { IDs::backgroundColor, "ff204080" }, { IDs::margin, 5 }, { IDs::radius, 0 } }, true },
        { { { IDs::backgroundColor, "ff204080" }, { IDs::margin, 5 } },                    true },
        { { { IDs::backgroundColor, "ff204080" }, { IDs::margin, 5 }, { IDs::radius, 1 } }, false },
    };

    for (const auto& c : cases)
    {
        // Clears the radius and margin of the case before, which would otherwise still be on the
        // node.
        node.removeAllProperties (nullptr);
        auto decorator = makeDecorator (c.properties);
        const auto image = paint (decorator);

        EXPECT_EQ (image.getPixelAt (50, 50), juce::Colour (0xff204080)) << describe (c.properties);
        // The second point is near a corner of the box, but far enough inside the 5 pixel margin
        // that a radius of 1 does not cut it.
        EXPECT_EQ (image.getPixelAt (10, 10), juce::Colour (0xff204080)) << describe (c.properties);
        // Samples the ring at the left edge, the top edge and the corner, so a fill that reaches
        // only some sides is caught.
        EXPECT_EQ (isTransparent (image, 2, 50), ! c.marginFilled) << describe (c.properties);
        EXPECT_EQ (isTransparent (image, 50, 2), ! c.marginFilled) << describe (c.properties);
        EXPECT_EQ (isTransparent (image, 1, 1), ! c.marginFilled) << describe (c.properties);
    }
}

TEST_F (DecoratorTest, BorderIsDrawnAroundTheBoundsOrTheRoundedBox)
{
    // Without a radius the border follows the outer bounds and ignores the margin of 10: three
    // pixels wide, it covers x 0 to 2 and leaves x 3 clear.
    auto square = makeDecorator ({ { IDs::border, 3 }, { IDs::borderColor, "ffff0000" }, { IDs::margin, 10 } });
    auto image = paint (square);

    EXPECT_EQ (image.getPixelAt (0, 50), juce::Colour (0xffff0000));
    EXPECT_EQ (image.getPixelAt (2, 50), juce::Colour (0xffff0000));
    EXPECT_EQ (image.getPixelAt (50, 99), juce::Colour (0xffff0000));
    EXPECT_TRUE (isTransparent (image, 3, 50));
    EXPECT_TRUE (isTransparent (image, 50, 50));

    // Starts the second half from an empty node, so that its result depends only on the properties
    // it lists.
    node.removeAllProperties (nullptr);
    auto rounded = makeDecorator ({ { IDs::border, 3 }, { IDs::borderColor, "ffff0000" }, { IDs::margin, 10 },
                                    { IDs::radius, 8 } });
    image = paint (rounded);

    // With a radius the border moves in with the margin, so the outer edge, painted in the square
    // case, is now clear.
    EXPECT_TRUE (isTransparent (image, 0, 50));
    EXPECT_TRUE (isTransparent (image, 5, 50));
    EXPECT_EQ (image.getPixelAt (10, 50).getRed(), 0xff);
    // Only a lower limit is set on the alpha, because the edge of a stroked path can be
    // antialiased.
    EXPECT_GT (image.getPixelAt (10, 50).getAlpha(), 0x80);
    // The box spans 10 to 90, so row 90 lies just outside it; paint there shows that the stroke
    // reaches across the edge of the box.
    EXPECT_GT (image.getPixelAt (50, 90).getAlpha(), 0x80);
    // The radius of 8 cuts the corner off, so the point where a square border would turn stays
    // clear.
    EXPECT_TRUE (isTransparent (image, 10, 10));
    EXPECT_TRUE (isTransparent (image, 50, 50));
}

TEST_F (DecoratorTest, DefaultDecoratorDrawsNothing)
{
    // Painted without ever being configured, so this covers the defaults alone.
    vantor::Decorator decorator;
    EXPECT_TRUE (isBlank (paint (decorator)));
}

TEST_F (DecoratorTest, DrawableGradientFillsTheBoxInsteadOfTheColour)
{
    // The colour is set as well, to show that a drawable gradient replaces it instead of being
    // laid over it.
    auto decorator = makeDecorator ({ { IDs::backgroundColor, "ff00ff00" }, { IDs::margin, 10 },
                                      { IDs::backgroundGradient, "linear-gradient(0,0% ff000000,100% ffffffff)" } });
    const auto image = paint (decorator);

    // Unlike a plain colour without a radius, the gradient leaves the margin clear.
    EXPECT_TRUE (isTransparent (image, 5, 50));
    // The margin of 10 puts the box on rows 10 to 89, so rows 11 and 88 are one pixel inside its
    // dark and light ends.
    EXPECT_LT (image.getPixelAt (50, 11).getBrightness(), 0.1f);
    EXPECT_GT (image.getPixelAt (50, 88).getBrightness(), 0.9f);
    // Black to white passes only through greys, so any trace of the green background would raise
    // the saturation above 0.
    EXPECT_EQ (image.getPixelAt (50, 50).getSaturation(), 0.0f);
}

TEST_F (DecoratorTest, GradientWithOneStopLeavesTheBackgroundColour)
{
    // A void value stands for a case with no background colour, in which nothing at all may be
    // painted.
    for (const juce::var& colour : { juce::var ("ff00ff00"), juce::var() })
    {
        // The second pass sets no colour, so the green from the first must be taken off the node.
        node.removeAllProperties (nullptr);
        Properties properties { { IDs::backgroundGradient, "radial-gradient(red, blue)" }, { IDs::radius, 4 } };

        if (! colour.isVoid())
            properties.emplace_back (IDs::backgroundColor, colour);

        auto decorator = makeDecorator (properties);
        const auto image = paint (decorator);

        if (colour.isVoid())
            EXPECT_TRUE (isBlank (image));
        else
            EXPECT_EQ (image.getPixelAt (50, 50), juce::Colour (0xff00ff00));
    }
}

TEST_F (DecoratorTest, CaptionIsPaintedInsideItsArea)
{
    auto decorator = makeDecorator ({ { IDs::caption, "Gain" }, { IDs::captionSize, 20 },
                                      { IDs::captionColor, "ffffffff" }, { IDs::captionPlacement, "centred-top" } });
    const auto image = paint (decorator);

    // Sorts every painted pixel by whether it lies in the caption's 20 rows. Only a small minimum
    // is asked for inside, since the exact number depends on the font.
    int inside = 0, outside = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! isTransparent (image, x, y))
                ++(y < 20 ? inside : outside);

    EXPECT_GT (inside, 10);
    EXPECT_EQ (outside, 0);
}

//==============================================================================
namespace
{

constexpr auto backgroundName = "background1x_png";

juce::Image loadBackground()
{
    return vantor::Resources::getImage (backgroundName);
}

} // namespace

TEST_F (DecoratorTest, BackgroundImageFollowsPlacementAndAlpha)
{
    ASSERT_TRUE (loadBackground().isValid());
    // The table holds only for an image wider than high: fitted into a square box, such an image
    // leaves empty bands above and below.
    ASSERT_GT (loadBackground().getWidth(), loadBackground().getHeight());

    struct Case
    {
        const char* placement;
        double alpha;
        // Read at (50, 2), which lies in the upper band when the image is fitted and inside the
        // picture when it covers the box. An unknown placement acts like "centred".
        bool topEdgeCovered;
        int centreAlpha;
    };

    // The image is wider than high: "centred" fits it with bands above and below, the others cover the box.
    const std::vector<Case> cases {
        { "centred",  1.0, false, 0xff },
        { "stretch",  1.0, true,  0xff },
        { "fill",     1.0, true,  0xff },
        { "unknown",  1.0, false, 0xff },
        { "stretch",  0.0, false, 0x00 },
        { "stretch",  0.5, true,  0x80 },
    };

    // Each case sets the same three properties, so nothing from an earlier case could remain.
    for (const auto& c : cases)
    {
        node.removeAllProperties (nullptr);
        auto decorator = makeDecorator ({ { IDs::backgroundImage, backgroundName },
                                          { IDs::imagePlacement, c.placement },
                                          { IDs::backgroundAlpha, c.alpha } });
        const auto image = paint (decorator);

        EXPECT_EQ (! isTransparent (image, 50, 2), c.topEdgeCovered) << c.placement << " " << c.alpha;
        // Half of 255 is 127.5, so the tolerance of 1 accepts rounding either way around 0x80.
        EXPECT_NEAR (image.getPixelAt (50, 50).getAlpha(), c.centreAlpha, 1) << c.placement << " " << c.alpha;
    }
}

TEST_F (DecoratorTest, MissingBackgroundImageDrawsNothing)
{
    // Corners are given too, so a nine-slice setting without an image to cut must also draw
    // nothing.
    auto decorator = makeDecorator ({ { IDs::backgroundImage, "no_such_image_png" },
                                      { IDs::backgroundimageCorner, "10" } });
    EXPECT_TRUE (isBlank (paint (decorator)));
}

TEST_F (DecoratorTest, NineSliceKeepsCornersAndPutsTheBottomPiecesOnOneRow)
{
    const auto source = loadBackground();
    ASSERT_TRUE (source.isValid());
    // The slices depend on the real size of the image, so the source rectangles are computed from
    // it instead of being written as numbers.
    const auto iw = source.getWidth();
    const auto ih = source.getHeight();

    // "10, 10, 20, 20" is top 10, right 10, bottom 20, left 20; the box is the 100 x 100 bounds less a
    // margin of 5. Every piece of the bottom row lies on y 75 .. 95, 20 pixels high.
    struct Piece
    {
        // The part of the box a slice fills, and the part of the image it is taken from.
        juce::Rectangle<int> destination, source;
    };

    // The box is 90 x 90 from (5, 5). Left 20 and right 10 leave 60 for the middle column, cut
    // from iw - 30 source pixels; top 10 and bottom 20 leave 60 for the middle row, cut from ih -
    // 30. The pieces run row by row from the top left.
    const std::vector<Piece> pieces {
        { { 5, 5, 20, 10 },   { 0, 0, 20, 10 } },
        { { 25, 5, 60, 10 },  { 20, 0, iw - 30, 10 } },
        { { 85, 5, 10, 10 },  { iw - 10, 0, 10, 10 } },
        { { 5, 15, 20, 60 },  { 0, 10, 20, ih - 30 } },
        { { 25, 15, 60, 60 }, { 20, 10, iw - 30, ih - 30 } },
        { { 85, 15, 10, 60 }, { iw - 10, 10, 10, ih - 30 } },
        { { 5, 75, 20, 20 },  { 0, ih - 20, 20, 20 } },
        { { 25, 75, 60, 20 }, { 20, ih - 20, iw - 30, 20 } },
        { { 85, 75, 10, 20 }, { iw - 10, ih - 20, 10, 20 } },
    };

    // Draws the reference with plain drawImage() calls, one for each piece, so the stretched
    // middle parts can be compared pixel by pixel as well as the corners.
    juce::Image expected (juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g (expected);

        for (const auto& piece : pieces)
            g.drawImage (source, piece.destination.getX(), piece.destination.getY(),
                         piece.destination.getWidth(), piece.destination.getHeight(),
                         piece.source.getX(), piece.source.getY(), piece.source.getWidth(), piece.source.getHeight());
    }

    auto decorator = makeDecorator ({ { IDs::backgroundImage, backgroundName }, { IDs::margin, 5 },
                                      { IDs::backgroundimageCorner, "10, 10, 20, 20" } });
    const auto actual = paint (decorator);

    int differences = 0;

    // The comparison comes before the increment, so only differing pixels are counted. All of them
    // are counted, but just the first five are reported, which keeps a failure readable.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (actual.getPixelAt (x, y) != expected.getPixelAt (x, y) && ++differences <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << describe (actual.getPixelAt (x, y))
                              << " instead of " << describe (expected.getPixelAt (x, y));

    EXPECT_EQ (differences, 0);

    // The corners are copied unscaled.
    EXPECT_EQ (actual.getPixelAt (5, 94), source.getPixelAt (0, ih - 1));
    // Pixel (94, 94) is the last one inside the margin and must match the last pixel of the image.
    EXPECT_EQ (actual.getPixelAt (94, 94), source.getPixelAt (iw - 1, ih - 1));
    // Row 75 is the first of the bottom row and comes from ih - 20, the first source row of the
    // bottom slices.
    EXPECT_EQ (actual.getPixelAt (94, 75), source.getPixelAt (iw - 1, ih - 20));
}

TEST_F (DecoratorTest, NineSliceWithOversizedCornersDrawsOnlyInsideTheMargin)
{
    // The margin leaves a box of 90, so 60 on each side overlaps itself, 1000 exceeds the box, -20
    // is negative and 1e30 is far beyond the range of an int.
    for (const auto* corners : { "60", "1000, 0", "-20, 30", "0, 0, 0, 1e30" })
    {
        // Keeps each set of corners independent of the one before.
        node.removeAllProperties (nullptr);
        auto decorator = makeDecorator ({ { IDs::backgroundImage, backgroundName }, { IDs::margin, 5 },
                                          { IDs::backgroundimageCorner, corners } });

        // Pieces that do not fit are skipped: nothing lands in the margin ring, however the corners overflow.
        for (const auto& image : { paint (decorator), paint (decorator, 13, 12) })
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (x < 5 || y < 5 || x >= image.getWidth() - 5 || y >= image.getHeight() - 5)
                        ASSERT_TRUE (isTransparent (image, x, y)) << corners << " at " << x << "," << y
                                                                  << " of " << image.getWidth() << " x " << image.getHeight();
    }
}

TEST_F (DecoratorTest, UnreadableStyleValuesKeepDrawingSafe)
{
    // Each value is out of range, negative, not finite or not readable as what the property
    // expects, and all are set together so that they pass through the layout and every drawing
    // step at once.
    auto decorator = makeDecorator ({ { IDs::margin, "1e30" }, { IDs::padding, "nan" }, { IDs::border, "inf" },
                                      { IDs::radius, "-5" }, { IDs::captionSize, "-10" }, { IDs::caption, "Gain" },
                                      { IDs::backgroundColor, "not a colour" }, { IDs::backgroundAlpha, "x" },
                                      { IDs::backgroundGradient, "linear-gradient(nan,nan% red,inf% blue)" } });

    const auto areas = decorator.getClientBounds ({ 0, 0, 100, 100 });
    // The margin of 1e30 uses up the whole box, so the client size must come out as 0 and not as a
    // negative or overflowed number.
    EXPECT_EQ (areas.client.getWidth(), 0);
    EXPECT_EQ (areas.client.getHeight(), 0);
    // The image is discarded: no pixels are checked, only that the drawing runs to its end.
    paint (decorator);
}
