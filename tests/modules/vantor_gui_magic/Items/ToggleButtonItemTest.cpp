/*
 * Builds small XML layouts, clicks or sets their buttons, and checks what follows: which buttons
 * are on, which pixels are painted, and what reaches a bound property, trigger or parameter. Tests
 * build through the fixture itself, or through a fresh local harness where cases must not share
 * buttons. Group checks go through buttonsOn, which turns the states into one string, so one
 * comparison also covers the buttons that must be off. Pixel checks take their reference colours
 * from the resource images through colourOf. Click sequences run on one layout, so each expected
 * state rests on the clicks before it.
 */
#include "ButtonItemHarness.h"
#include "../PixelProbe.h"

#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Core/vantor_Resources.h>
#include <vantor_gui_magic/Widgets/vantor_customToggleButton.h>

namespace
{
    // Takes the pixel at the image's centre as its reference colour, so a 30 by 20 image is read
    // at (15, 10). A null image has no pixel at (0, 0), and JUCE then returns transparent black,
    // which matches no opaque image.
    juce::Colour colourOf (const juce::String& resourceName)
    {
        const auto image = vantor::Resources::getImage (resourceName);
        return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
    }

    /** The ids, in the given order, of the buttons that are on, joined by blanks. */
    juce::String buttonsOn (const ButtonItemHarness& harness, const juce::StringArray& ids)
    {
        juce::StringArray on;

        // An id without a button is passed over just like a button that is off, so a list may name
        // buttons that are not in the layout yet.
        for (const auto& id : ids)
            if (auto* button = harness.widget<juce::Button> (id); button != nullptr && button->getToggleState())
                on.add (id);

        // The order is that of ids and not that of the clicks: g2 clicked before a still reads "a
        // g2".
        return on.joinIntoString (" ");
    }
}

// Group 1 has members in two containers and at different depths, so a click on c must turn off b
// although they share no direct parent.
TEST_F (ButtonItemFixture, RadioGroupsSpanTheWholeLayout)
{
    build (R"(<magic><View display="contents">
                <View id="left"><ToggleButton id="a" button-radio-group="1"/><ToggleButton id="b" button-radio-group="1"/></View>
                <View id="right">
                  <View><ToggleButton id="c" button-radio-group="1"/></View>
                  <ToggleButton id="g2" button-radio-group="2"/>
                  <ToggleButton id="solo"/>
                  <ToggleButton id="zero" button-radio-group="0"/>
                </View>
              </View></magic>)");

    // The expected strings in steps have to name their ids in this order, since buttonsOn reports
    // them so.
    const juce::StringArray ids { "a", "b", "c", "g2", "solo", "zero" };

    // The rows run in order on the same layout, and each "on" is the sum of all clicks so far. The
    // second click on c empties group 1, so a later turns on with no other member to turn off. A
    // new row in the middle changes what the rows after it must expect.
    const struct { const char* clicked; const char* on; } steps[] = {
        { "a",    "a" },
        { "b",    "b" },
        { "c",    "c" },
        { "c",    "" },                       // clicking the member that is on turns the whole group off
        { "g2",   "g2" },
        { "a",    "a g2" },                   // group 2 is not touched by group 1
        { "solo", "a g2 solo" },
        { "zero", "a g2 solo zero" },
        { "b",    "b g2 solo zero" },         // buttons outside groups are never turned off by others
        { "solo", "b g2 zero" },
    };

    for (const auto& step : steps)
    {
        auto* button = widget<juce::Button> (step.clicked);
        // Ends the whole test, since the rows after a missed click would compare against the wrong
        // state.
        ASSERT_NE (button, nullptr) << step.clicked;
        click (*button);
        EXPECT_EQ (buttonsOn (*this, ids), step.on) << "after clicking " << step.clicked;
    }
}

// The group must keep working across buttons that were rebuilt and buttons that were not, and the
// manager's count must drop the old ones.
TEST_F (ButtonItemFixture, RadioGroupsForgetTheButtonsOfRebuiltItems)
{
    // A toggle button turns off when clicked while on; a text button stays on.
    const struct { const char* type; const char* afterClickingFirstAgain; } kinds[] = {
        { "ToggleButton", "" },
        { "TextButton",   "first" },
    };

    for (const auto& kind : kinds)
    {
        // A new harness for each kind lets the button count start from nothing.
        ButtonItemHarness harness;
        // radioButton captures this string by reference, so it has to live as long as the lambda
        // is used.
        const juce::String type (kind.type);
        const auto radioButton = [&type] (const char* id) { return "<" + type + " id=\"" + id + "\" button-radio-group=\"1\"/>"; };

        harness.build (("<magic><View display=\"contents\"><View id=\"box\">" + radioButton ("first") + radioButton ("second")
                        + "</View>" + radioButton ("outside") + "</View></magic>").toRawUTF8());
        // Taken once and read again after every change below, including the second build, so these
        // checks also rely on the builder keeping the same manager.
        auto& radios = harness.builder->getRadioButtonManager();
        EXPECT_EQ (radios.getNumButtons(), 3) << kind.type;

        // "third" is listed from the start; until its node is added it counts as off.
        const juce::StringArray ids { "first", "second", "outside", "third" };
        // Looks the button up by id on each call, because a rebuild replaces the components and an
        // older pointer would dangle. ASSERT_NE in a lambda leaves only the lambda, so after a
        // missing button the later stages still run.
        const auto clickAndCheck = [&] (const char* id, const juce::String& expected, const char* stage)
        {
            auto* button = harness.widget<juce::Button> (id);
            ASSERT_NE (button, nullptr) << kind.type << " " << stage;
            click (*button);
            EXPECT_EQ (buttonsOn (harness, ids), expected) << kind.type << " " << stage;
        };

        // Leaves a button on that sits beside the box, so the next click inside the box must turn
        // it off across the rebuild.
        clickAndCheck ("outside", "outside", "before any rebuild");

        // Adding a child rebuilds every item of the container.
        auto box = harness.builder->findGuiItemWithId ("box")->getConfigNode();
        // Kept in a variable because removeChild below needs this very node, not an equal copy.
        auto third = juce::ValueTree::fromXml (radioButton ("third"));
        box.appendChild (third, nullptr);
        // first, second, third and outside make 4. If the old first and second were still
        // registered after the rebuild, the count would be 6.
        EXPECT_EQ (radios.getNumButtons(), 4) << kind.type;
        clickAndCheck ("second", "second", "after adding a child");
        clickAndCheck ("third", "third", "after adding a child");

        // third is on when it is removed, so the click on first must work in a group whose active
        // member has gone.
        box.removeChild (third, nullptr);
        EXPECT_EQ (radios.getNumButtons(), 3) << kind.type;
        clickAndCheck ("first", "first", "after removing a child");
        // The second click on the same button tells the two kinds apart: the toggle button goes
        // off, the text button stays on.
        clickAndCheck ("first", kind.afterClickingFirstAgain, "after removing a child");

        // A new layout replaces the whole tree of items.
        harness.build (("<magic><View>" + radioButton ("first") + "</View></magic>").toRawUTF8());
        // Only the one button of the new layout may remain of the three before.
        EXPECT_EQ (radios.getNumButtons(), 1) << kind.type;
        clickAndCheck ("first", "first", "after loading a new layout");
    }
}

TEST_F (ButtonItemFixture, ToggleIsDrawnWithTheImagesAndColourOfItsState)
{
    // In each case below the state image and the fore image come from different resources, so a
    // mix-up of the two shows in the pixels.
    build (R"(<magic><View display="contents"><ToggleButton id="t" text="MM" font-size="16" text_position="10,5,80,30"
                toggle-text="FFFF0000" toggle-tick="FF00FF00" toggle-tick-disabled="FF0000FF"
                normal_image="blackbtn_png" over_image="orangeupdate_normal_png" down_image="orangebtn_png" disable_image="orangeupdate_down_png"
                forenormal_image="orangeupdate_normal_png" foreover_image="orangebtn_png" foredown_image="blackbtn_png" foredisable_image="blackbtn_png"
                foreimage_position="150,10,20,20"/></View></magic>)", 200, 40);

    auto* button = widget<vantor::customToggleButton> ("t");
    ASSERT_NE (button, nullptr);
    // The sample points below are fixed pixels and only mean something if the button fills the 200
    // by 40 area.
    ASSERT_EQ (button->getBounds(), juce::Rectangle<int> (0, 0, 200, 40));

    // Off takes the normal images, on takes the down images, and disabled wins over on. An off
    // button under the mouse is still expected to show the normal images, not the over ones.
    const struct
    {
        const char* name;
        bool on, enabled, hovered;
        const char* image;
        const char* foreImage;
        juce::Colour text;
    } cases[] = {
        { "off",             false, true,  false, "blackbtn_png",          "orangeupdate_normal_png", juce::Colour (0xffff0000) },
        { "off, hovered",    false, true,  true,  "blackbtn_png",          "orangeupdate_normal_png", juce::Colour (0xffff0000) },
        { "on",              true,  true,  false, "orangebtn_png",         "blackbtn_png",            juce::Colour (0xff00ff00) },
        { "on and disabled", true,  false, false, "orangeupdate_down_png", "blackbtn_png",            juce::Colour (0xff0000ff) },
    };

    const juce::Rectangle<int> textArea (10, 5, 80, 30);

    for (const auto& c : cases)
    {
        button->setEnabled (c.enabled);
        button->setToggleState (c.on, juce::dontSendNotification);
        // Comes last because JUCE works out the button state afresh when the enablement changes,
        // which would overwrite a state set earlier.
        button->setState (c.hovered ? juce::Button::buttonOver : juce::Button::buttonNormal);

        const auto painted = PixelProbe::snapshot (*button);
        // x = 120 lies right of the text area, which ends at 90, and left of the fore image, which
        // starts at 150, so only the state image can show here.
        EXPECT_TRUE (PixelProbe::isNear (painted.getPixelAt (120, 20), colourOf (c.image)))
            << c.name << ": state image " << painted.getPixelAt (120, 20).toDisplayString (true);
        // The centre of the fore image's rectangle 150,10,20,20.
        EXPECT_TRUE (PixelProbe::isNear (painted.getPixelAt (160, 20), colourOf (c.foreImage)))
            << c.name << ": fore image " << painted.getPixelAt (160, 20).toDisplayString (true);

        const auto ink = PixelProbe::boundsOfColour (painted, c.text, 60);
        // Colour and place are checked apart: empty bounds mean that no text was drawn in the
        // colour of this state.
        EXPECT_FALSE (ink.isEmpty()) << c.name << ": text colour";
        EXPECT_TRUE (textArea.contains (ink)) << c.name << ": text inside its rectangle, found " << ink.toString();
    }
}

TEST_F (ButtonItemFixture, TextAndForeImageArePlacedByTheirRectangleTexts)
{
    const juce::Colour red (0xffff0000);

    // Commas, blanks and semicolons all separate the numbers. In the last row the text rectangle
    // reads as 10, 0, 5, 0 in the same way, so both rectangles have height 0 and nothing is drawn.
    // Without the attributes neither part is drawn.
    const struct
    {
        const char* attributes;
        bool textShown;
        bool foreImageShown;
    } cases[] = {
        { R"(text_position="10,5,80,20" foreimage_position="150,10,20,20")",       true,  true },
        { R"(text_position="10 5 80 20" foreimage_position="150 10 20 20")",       true,  true },
        { R"(text_position=" 10;5;80;20" foreimage_position="150;10;20;20")",      true,  true },
        { "",                                                                       false, false },
        // A blank after a comma is a piece of its own: "150, 10, 20, 20" reads as 150, 0, 10, 0.
        { R"(text_position="10, 5, 80, 20" foreimage_position="150, 10, 20, 20")", false, false },
    };

    for (const auto& c : cases)
    {
        ButtonItemHarness harness;
        harness.build ((juce::String (R"(<magic><View display="contents"><ToggleButton id="t" text="MM" font-size="16" toggle-text="FFFF0000" forenormal_image="blackbtn_png" )")
                        + c.attributes + "/></View></magic>").toRawUTF8(), 200, 40);

        auto* button = harness.widget<vantor::customToggleButton> ("t");
        ASSERT_NE (button, nullptr);
        const auto painted = PixelProbe::snapshot (*button);
        const auto ink = PixelProbe::boundsOfColour (painted, red, 60);

        EXPECT_EQ (! ink.isEmpty(), c.textShown) << c.attributes;

        if (c.textShown)
        {
            // The rectangle 10,5,80,20 has its centre at (50, 15); the 4 pixels of tolerance below
            // leave room for the shapes of the letters.
            EXPECT_TRUE (juce::Rectangle<int> (10, 5, 80, 20).contains (ink)) << c.attributes << ": " << ink.toString();
            EXPECT_NEAR (ink.getCentreX(), 50, 4) << c.attributes << ": centred";
            EXPECT_NEAR (ink.getCentreY(), 15, 4) << c.attributes << ": centred";
        }

        const auto fore = painted.getPixelAt (160, 20);
        const auto foreColour = colourOf ("blackbtn_png");

        // A single pixel can prove that the image is there, but not that it is missing: it could
        // have landed elsewhere. The negative case therefore searches the whole button.
        if (c.foreImageShown)
            EXPECT_TRUE (PixelProbe::isNear (fore, foreColour)) << c.attributes;
        else
            EXPECT_EQ (PixelProbe::countPixels (painted, painted.getBounds(),
                                                [foreColour] (juce::Colour pixel) { return PixelProbe::isNear (pixel, foreColour); }),
                       0) << c.attributes;
    }
}

TEST_F (ButtonItemFixture, ToggleStateFollowsItsStateProperty)
{
    build (R"(<magic><View><ToggleButton id="t" value="settings:power"/></View></magic>)");

    auto* button = widget<juce::Button> ("t");
    ASSERT_NE (button, nullptr);
    // A juce::Value is a handle on the shared property, so it sees the button's writes and its own
    // writes reach the button.
    auto power = state.getPropertyAsValue ("settings:power");

    click (*button);
    EXPECT_TRUE (static_cast<bool> (power.getValue()));
    // The path "settings:power" is stored as property "power" of the child "settings" under the
    // property root.
    EXPECT_TRUE (static_cast<bool> (state.getPropertyRoot().getChildWithName ("settings").getProperty ("power")));

    power = false;
    // A juce::Value tells its listeners through the message queue, so the button changes only once
    // the messages have been dispatched.
    dispatchPendingMessages();
    EXPECT_FALSE (button->getToggleState());

    power = true;
    dispatchPendingMessages();
    EXPECT_TRUE (button->getToggleState());
}

TEST_F (ButtonItemFixture, ToggleClickFiresItsTrigger)
{
    int calls = 0;
    // The lambda counts into a local of this test, so the trigger must not fire after the test has
    // returned.
    state.addTrigger ("toggled", [&calls] { ++calls; });
    build (R"(<magic><View><ToggleButton id="t" onClick="toggled"/><ToggleButton id="u" onClick="missing"/></View></magic>)");

    click (*widget<juce::Button> ("t"));
    click (*widget<juce::Button> ("t"));
    click (*widget<juce::Button> ("u"));
    // Switching on and switching off each fire the trigger, which makes 2. The click on u names an
    // unregistered trigger: it adds nothing, yet the button still toggles.
    EXPECT_EQ (calls, 2);
    EXPECT_TRUE (widget<juce::Button> ("u")->getToggleState());
}

TEST_F (ButtonItemFixture, RadioGroupDrivesItsParameter)
{
    // The range 0 to 5 holds values that belong to neither button, such as the starting 0.
    state.addParameter (std::make_unique<juce::AudioParameterInt> ("preset", "Preset", 0, 5, 0));
    auto* preset = state.getParameter ("preset");

    build (R"(<magic><View>
                <ToggleButton id="p1" parameter="preset" button-radio-group="1" button-radio-value="1"/>
                <ToggleButton id="p3" parameter="preset" button-radio-group="1" button-radio-value="3"/>
              </View></magic>)");

    const juce::StringArray ids { "p1", "p3" };
    EXPECT_EQ (buttonsOn (*this, ids), "") << "the parameter stands at 0";

    click (*widget<juce::Button> ("p3"));
    // getValue is normalised, so 3 is stored as 0.6 and has to be converted back before the
    // comparison.
    EXPECT_FLOAT_EQ (preset->convertFrom0to1 (preset->getValue()), 3.0f);
    EXPECT_EQ (buttonsOn (*this, ids), "p3");

    preset->setValueNotifyingHost (preset->convertTo0to1 (1.0f));
    EXPECT_EQ (buttonsOn (*this, ids), "p1 p3") << "the parameter turns its button on and never turns one off";

    // p1 is already on. In a group without a parameter this click would turn it off; here it must
    // stay on and p3 must go off.
    click (*widget<juce::Button> ("p1"));
    EXPECT_EQ (buttonsOn (*this, ids), "p1");
}
