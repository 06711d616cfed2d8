/*
 * Checks how an image button's attributes affect its text, its state images and its click trigger.
 * A test builds a layout with one button at 210 by 32, then either measures the pixels of a
 * snapshot or clicks and counts the calls. Text is painted in red on a button without images, so
 * its ink can be found by colour. The widget is looked up again after a build or a change to its
 * node, rather than kept across it.
 */
#include "ButtonItemHarness.h"
#include "../PixelProbe.h"

#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Core/vantor_Resources.h>
#include <vantor_gui_magic/Widgets/vantor_ImageTextButton.h>

namespace
{
    const juce::Colour red (0xffff0000);

    // The attributes are inserted as raw XML after the id, so they must be well formed and must
    // not contain a second id.
    juce::String imageButtonLayout (const juce::String& attributes)
    {
        return R"(<magic><View display="contents"><ImageButton id="b" )" + attributes + "/></View></magic>";
    }

    struct ImageButtonFixture : public ButtonItemFixture
    {
        vantor::ImageTextButton& buildButton (const juce::String& attributes)
        {
            build (imageButtonLayout (attributes).toRawUTF8(), 210, 32);
            auto* button = widget<vantor::ImageTextButton> ("b");

            // ASSERT_NE works only in functions that return void, so a missing button throws
            // instead, and GoogleTest reports the exception as a failure of the test.
            if (button == nullptr)
                throw std::runtime_error ("no image button was built");

            return *button;
        }

        /** The text "MM" in red, painted with the extra attributes. */
        juce::Image paintText (const juce::String& attributes)
        {
            // The text and its colour are fixed here, so callers must not pass either attribute
            // again: XML does not allow duplicates.
            auto& button = buildButton (R"(text="MM" text-color="FFFF0000" )" + attributes);
            return PixelProbe::snapshot (button);
        }
    };
}

TEST_F (ImageButtonFixture, TextIsPlacedByItsJustification)
{
    // A missing justification and the values "centred" and "middle" are all expected to centre the
    // text. The flags name the edges that the ink must lie close to.
    const struct
    {
        const char* justification;
        bool atLeft, atRight, atTop;
    } cases[] = {
        { nullptr,          false, false, false },
        { "centred",        false, false, false },
        { "middle",         false, false, false },
        { "centred-left",   true,  false, false },
        { "centred-right",  false, true,  false },
        { "top-left",       true,  false, true },
        { "bottom-right",   false, true,  false },
    };

    for (const auto& c : cases)
    {
        const juce::String attribute = c.justification != nullptr ? juce::String ("justification=\"") + c.justification + "\"" : juce::String();
        const auto ink = PixelProbe::boundsOfColour (paintText (R"(font-size="20" )" + attribute), red, 60);
        const auto name = c.justification != nullptr ? c.justification : "(none)";

        ASSERT_FALSE (ink.isEmpty()) << name;
        // Comparing with the flag tests both directions: "centred-left" must start before x = 10
        // and must also not reach past 200. For "bottom-right", a false atTop says only that the
        // ink starts at y = 6 or lower.
        EXPECT_EQ (ink.getX() < 10, c.atLeft) << name;
        EXPECT_EQ (ink.getRight() > 200, c.atRight) << name;
        EXPECT_EQ (ink.getY() < 6, c.atTop) << name;

        if (! c.atLeft && ! c.atRight)
        {
            // 105 is half of the button's width of 210; the 6 pixels of slack allow for the uneven
            // space around the glyphs.
            EXPECT_NEAR (ink.getCentreX(), 105, 6) << name << ": horizontally centred";
        }
    }
}

TEST_F (ImageButtonFixture, TextHeightComesFromFontSizeWithTwelveAsDefault)
{
    // Measures the painted glyphs rather than the font, so an attribute that was read but not used
    // for drawing would be noticed.
    const auto inkHeight = [this] (const juce::String& attributes)
    {
        return PixelProbe::boundsOfColour (paintText (attributes), red, 60).getHeight();
    };

    const auto byDefault = inkHeight ({});
    EXPECT_GT (byDefault, 0);
    EXPECT_EQ (byDefault, inkHeight (R"(font-size="12")"));
    // Double the font size should about double the ink, but ink is measured in whole pixels, so
    // half as much again is enough: from 9 pixels, at least 13.
    EXPECT_GE (inkHeight (R"(font-size="24")"), byDefault * 3 / 2);
}

TEST_F (ImageButtonFixture, FontBoldAcceptsTheBooleanTexts)
{
    const auto ink = [this] (const char* bold)
    {
        const juce::String attribute = bold != nullptr ? juce::String ("font-bold=\"") + bold + "\"" : juce::String();
        const auto painted = paintText (R"(font-size="20" )" + attribute);
        return PixelProbe::countPixels (painted, painted.getBounds(), [] (juce::Colour c) { return PixelProbe::isNear (c, red, 60); });
    };

    const auto plain = ink (nullptr);
    ASSERT_GT (plain, 0);

    // Case and surrounding spaces do not matter, and a number other than 0 counts as true, as "7"
    // shows. An empty value draws plain, just like a missing attribute.
    const struct { const char* value; bool bold; } cases[] = {
        { "true", true }, { "TRUE", true }, { "yes", true }, { " Yes ", true }, { "1", true }, { "7", true },
        { "false", false }, { "0", false }, { "no", false }, { "", false },
    };

    for (const auto& c : cases)
    {
        const auto count = ink (c.value);

        // Bold strokes must add more than a tenth of the ink, so 200 plain pixels need at least
        // 221. A false value must match the plain count exactly, because the same text is drawn
        // with the same font.
        if (c.bold)
            EXPECT_GT (count, plain + plain / 10) << '"' << c.value << "\" draws bold";
        else
            EXPECT_EQ (count, plain) << '"' << c.value << "\" draws plain";
    }
}

TEST_F (ImageButtonFixture, StateImagesAreStretchedOverTheButton)
{
    enum State { normal, over, down, toggledOn };

    const juce::String black = "blackbtn_png", orange = "orangebtn_png", deepOrange = "orangeupdate_down_png";

    // The later rows cover the fallbacks: without an over image the normal one is shown, and
    // without a down image the over one. A name that matches no image, or an empty one, draws
    // nothing.
    const struct
    {
        const char* attributes;
        State state;
        const char* shown;   // null: no image, the button stays transparent
    } cases[] = {
        { R"(normal_image="blackbtn_png" over_image="orangebtn_png" down_image="orangeupdate_down_png")", normal,    "blackbtn_png" },
        { R"(normal_image="blackbtn_png" over_image="orangebtn_png" down_image="orangeupdate_down_png")", over,      "orangebtn_png" },
        { R"(normal_image="blackbtn_png" over_image="orangebtn_png" down_image="orangeupdate_down_png")", down,      "orangeupdate_down_png" },
        { R"(normal_image="blackbtn_png" over_image="orangebtn_png" down_image="orangeupdate_down_png")", toggledOn, "orangeupdate_down_png" },
        { R"(normal_image="blackbtn_png")",                                                              over,      "blackbtn_png" },
        { R"(normal_image="blackbtn_png" over_image="orangebtn_png")",                                   down,      "orangebtn_png" },
        { R"(normal_image="no_such_image" over_image="")",                                               normal,    nullptr },
        { "",                                                                                             over,      nullptr },
    };

    // The colour of the image at the point of a 210 x 32 button that it is stretched over.
    const auto colourAt = [] (const juce::String& name, juce::Point<int> point)
    {
        const auto image = vantor::Resources::getImage (name);
        // Scales a button point to the image in whole numbers: for an image of 72 by 22, the point
        // (105, 16) reads pixel (36, 11).
        return image.getPixelAt (point.x * image.getWidth() / 210, point.y * image.getHeight() / 32);
    };

    // The three images must be told apart by colour for the cases to mean anything.
    const juce::Point<int> centre (105, 16);
    ASSERT_FALSE (PixelProbe::isNear (colourAt (black, centre), colourAt (orange, centre), 12));
    ASSERT_FALSE (PixelProbe::isNear (colourAt (orange, centre), colourAt (deepOrange, centre), 12));

    for (const auto& c : cases)
    {
        auto& button = buildButton (c.attributes);
        // colourAt() assumes exactly this size, so with other bounds the samples would be compared
        // with the wrong image pixels.
        ASSERT_EQ (button.getBounds(), juce::Rectangle<int> (0, 0, 210, 32));

        // The toggledOn case sets just this flag and leaves the button in buttonNormal, so its row
        // shows that being toggled is enough to select the down image.
        button.setToggleState (c.state == toggledOn, juce::dontSendNotification);
        button.setState (c.state == over ? juce::Button::buttonOver
                       : c.state == down ? juce::Button::buttonDown
                                         : juce::Button::buttonNormal);

        const auto painted = PixelProbe::snapshot (button);
        // Points beyond the images' own sizes (at most 72 x 22) and away from their rounded corners.
        const juce::Point<int> samples[] = { { 105, 16 }, { 30, 16 }, { 180, 16 }, { 105, 24 } };

        for (const auto point : samples)
        {
            const auto pixel = painted.getPixelAt (point.x, point.y);

            // With no image to draw, the snapshot must stay fully transparent, so alpha is checked
            // instead of a colour.
            if (c.shown == nullptr)
                EXPECT_EQ (pixel.getAlpha(), 0) << c.attributes;
            else
                EXPECT_TRUE (PixelProbe::isNear (pixel, colourAt (c.shown, point)))
                    << c.attributes << " state " << c.state << " at " << point.toString() << ": " << pixel.toDisplayString (true);
        }
    }
}

TEST_F (ImageButtonFixture, ClickFiresTheNamedTrigger)
{
    // The three rows are a trigger that exists, a name that was not registered, and a button with
    // no onClick while a trigger exists. The last two must be clicked without any call.
    const struct
    {
        const char* onClick;
        bool registered;
        int expectedCalls;
    } cases[] = {
        { "beginUpdate", true,  1 },
        { "nothing",     false, 0 },
        { nullptr,       true,  0 },
    };

    for (const auto& c : cases)
    {
        // A harness of its own for each case keeps a trigger added in one row from being found in
        // the next.
        ButtonItemHarness harness;
        int calls = 0;

        // Added before build(), because a built button does not notice a trigger that is added
        // later until its item is updated.
        if (c.registered)
            harness.state.addTrigger ("beginUpdate", [&calls] { ++calls; });

        const juce::String attribute = c.onClick != nullptr ? juce::String ("onClick=\"") + c.onClick + "\"" : juce::String();
        harness.build (imageButtonLayout (attribute).toRawUTF8(), 210, 32);

        auto* button = harness.widget<vantor::ImageTextButton> ("b");
        ASSERT_NE (button, nullptr);
        click (*button);
        EXPECT_EQ (calls, c.expectedCalls) << (c.onClick != nullptr ? c.onClick : "(none)");
    }
}

TEST_F (ImageButtonFixture, TriggerAddedLaterIsSeenAfterTheNextUpdate)
{
    auto& button = buildButton (R"(onClick="againUpdate")");
    int calls = 0;
    state.addTrigger ("againUpdate", [&calls] { ++calls; });

    // The trigger exists by now, but the button was built without it, so this click must do
    // nothing.
    click (button);
    EXPECT_EQ (calls, 0);

    auto node = builder->findGuiItemWithId ("b")->getConfigNode();
    // The new text itself does not matter: changing a property of the node updates the item, and
    // the update looks up the trigger again.
    node.setProperty (vantor::IDs::imageButtonText, "again", nullptr);

    auto* rebuilt = widget<vantor::ImageTextButton> ("b");
    ASSERT_NE (rebuilt, nullptr);
    click (*rebuilt);
    // Exactly one call: the earlier click is not made up for once the trigger has been found.
    EXPECT_EQ (calls, 1);
}
