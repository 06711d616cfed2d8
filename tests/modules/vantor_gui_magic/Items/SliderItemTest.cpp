/*
 * Checks how the XML attributes of a slider turn into the state of its widget: style, value box,
 * range, suffix, value binding, images and filmstrip. The item tests build a small layout through
 * the harness and read the resulting AutoOrientationSlider; some then edit the node or run the
 * item's update again. Where such a test has a table, each row gets a fresh harness, so nothing
 * carries over between rows. The last two tests use the widget without a layout and compare a
 * painted pixel with the colours of a filmstrip made for the purpose.
 */
#include "../EngineFixture.h"
#include "../PixelProbe.h"
#include "support/MessagePump.h"

#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Core/vantor_Resources.h>
#include <vantor_gui_magic/Items/vantor_SliderItem.h>
#include <vantor_gui_magic/LookAndFeels/vantor_CustomProgressLookAndFeel.h>
#include <vantor_gui_magic/LookAndFeels/vantor_CustomSliderLookAndFeel.h>
#include <vantor_gui_magic/LookAndFeels/vantor_CustomSliderLookAndFeel_NoForeImage.h>

namespace
{
    struct SliderHarness : public EngineHarness
    {
        SliderHarness()
        {
            builder->registerFactory (vantor::IDs::slider, &vantor::SliderItem::factory);

            // Layouts pick these by name in their lookAndFeel attribute, so they have to be in the
            // stylesheet before a layout is built.
            auto& stylesheet = builder->getStylesheet();
            stylesheet.addLookAndFeel ("CustomSliderLookAndFeel", std::make_unique<vantor::CustomSliderLookAndFeel>());
            stylesheet.addLookAndFeel ("CustomSliderLookAndFeel_NoForeImage", std::make_unique<vantor::CustomSliderLookAndFeel_NoForeImage>());
            stylesheet.addLookAndFeel ("CustomProgressLookAndFeel", std::make_unique<vantor::CustomProgressLookAndFeel>());
        }

        /** Builds a layout holding the one slider element given, with the id "s". */
        vantor::AutoOrientationSlider& buildSlider (const juce::String& attributes)
        {
            // Kept in a member so that the pointer handed to build stays valid after this method
            // returns.
            layoutText = "<magic><View display=\"contents\"><Slider id=\"s\" " + attributes + "/></View></magic>";
            build (layoutText.toRawUTF8(), 400, 200);
            return slider ("s");
        }

        // Looks the widget up on each call, so a check made after a node change reads the slider
        // the builder holds at that time.
        vantor::AutoOrientationSlider& slider (const juce::String& id)
        {
            auto* widget = dynamic_cast<vantor::AutoOrientationSlider*> (builder->findWidgetWithId (id));
            EXPECT_NE (widget, nullptr) << id;
            return *widget;
        }

        // The returned tree shares its data with the item, so a property set or removed on it
        // reaches the item as a change of its node.
        juce::ValueTree nodeOf (const juce::String& id)
        {
            return builder->findGuiItemWithId (id)->getConfigNode();
        }

        juce::String layoutText;
    };

    struct SliderItemTest : public ::testing::Test, public SliderHarness {};
}

// Without a type, or with "auto", the proportions decide: 500 x 50 becomes horizontal, 50 x 500
// vertical, and a ratio of 2, as in 100 x 50, still gives a rotary. A named type ignores the size,
// so "linear-vertical" stays vertical at 500 x 50. An unknown name such as "sideways" ends as a
// fixed horizontal slider, not as an automatic one.
TEST_F (SliderItemTest, StyleComesFromSliderTypeOrFromTheSize)
{
    const struct { const char* type; int width, height; juce::Slider::SliderStyle style; bool automatic; } cases[] =
    {
        { nullptr,                      500,  50, juce::Slider::LinearHorizontal,             true },
        { nullptr,                       50, 500, juce::Slider::LinearVertical,               true },
        { nullptr,                      100, 100, juce::Slider::RotaryHorizontalVerticalDrag, true },
        { nullptr,                      100,  50, juce::Slider::RotaryHorizontalVerticalDrag, true },
        { nullptr,                       50, 100, juce::Slider::RotaryHorizontalVerticalDrag, true },
        { "auto",                       500,  50, juce::Slider::LinearHorizontal,             true },
        { "linear-horizontal",          100, 100, juce::Slider::LinearHorizontal,             false },
        { "linear-vertical",            500,  50, juce::Slider::LinearVertical,               false },
        { "rotary",                     500,  50, juce::Slider::Rotary,                       false },
        { "rotary-horizontal-vertical",  50, 500, juce::Slider::RotaryHorizontalVerticalDrag, false },
        { "inc-dec-buttons",            100, 100, juce::Slider::IncDecButtons,                false },
        { "sideways",                   100, 100, juce::Slider::LinearHorizontal,             false },
    };

    for (const auto& c : cases)
    {
        SliderHarness fixture;
        // A null entry leaves the attribute out altogether, so that row tests the default.
        const juce::String type (c.type != nullptr ? juce::String ("slider-type=\"") + c.type + "\"" : juce::String());
        auto& s = fixture.buildSlider (type);
        // An automatic slider picks its style from its size, so the size comes after the build and
        // replaces the one the layout gave.
        s.setSize (c.width, c.height);

        EXPECT_EQ (s.getSliderStyle(), c.style) << type << " " << c.width << "x" << c.height;
        EXPECT_EQ (s.isAutoOrientation(), c.automatic) << type;
    }
}

// An unknown position such as "textbox-inside" gives the same result as no attribute: the box goes
// below. The box counts as editable in each row, even where it is not shown.
TEST_F (SliderItemTest, ValueBoxPositionComesFromSliderTextbox)
{
    const struct { const char* textbox; juce::Slider::TextEntryBoxPosition position; } cases[] =
    {
        { nullptr,          juce::Slider::TextBoxBelow },
        { "no-textbox",     juce::Slider::NoTextBox },
        { "textbox-above",  juce::Slider::TextBoxAbove },
        { "textbox-below",  juce::Slider::TextBoxBelow },
        { "textbox-left",   juce::Slider::TextBoxLeft },
        { "textbox-right",  juce::Slider::TextBoxRight },
        { "textbox-inside", juce::Slider::TextBoxBelow },
    };

    for (const auto& c : cases)
    {
        SliderHarness fixture;
        const juce::String textbox (c.textbox != nullptr ? juce::String ("slider-textbox=\"") + c.textbox + "\"" : juce::String());
        auto& s = fixture.buildSlider (textbox);

        EXPECT_EQ (s.getTextBoxPosition(), c.position) << textbox;
        EXPECT_TRUE (s.isTextBoxEditable()) << textbox;
    }
}

// The two ends are accepted or refused together: equal, reversed or non-finite ends leave 0 to 10
// in place. The interval is judged apart from them, so -2 or nan becomes 0 while 0 to 100 is still
// taken. In the second row no min-value is given, and the minimum is 0.
TEST_F (SliderItemTest, RangeIsTakenOnlyWhenMaximumIsAboveMinimum)
{
    // A new slider's range is 0 to 10, continuous.
    const struct { const char* attributes; double minimum, maximum, interval; } cases[] =
    {
        { R"(min-value="1" max-value="100" interval="1")", 1.0, 100.0, 1.0 },
        { R"(min-valu="1" max-value="100")",               0.0, 100.0, 0.0 },
        { R"(min-value="-5" max-value="5" interval="0.5")", -5.0, 5.0, 0.5 },
        { R"(min-value="5" max-value="5")",                0.0,  10.0, 0.0 },
        { R"(min-value="50" max-value="1")",               0.0,  10.0, 0.0 },
        { R"(min-value="0" max-value="inf")",              0.0,  10.0, 0.0 },
        { R"(min-value="nan" max-value="5")",              0.0,  10.0, 0.0 },
        { R"(min-value="0" max-value="100" interval="-2")", 0.0, 100.0, 0.0 },
        { R"(min-value="0" max-value="100" interval="nan")", 0.0, 100.0, 0.0 },
        { "",                                              0.0,  10.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        SliderHarness fixture;
        auto& s = fixture.buildSlider (c.attributes);

        EXPECT_EQ (s.getMinimum(), c.minimum) << c.attributes;
        EXPECT_EQ (s.getMaximum(), c.maximum) << c.attributes;
        EXPECT_EQ (s.getInterval(), c.interval) << c.attributes;
    }
}

TEST_F (SliderItemTest, SuffixFollowsTheValueInTheValueBox)
{
    // An interval of 1 makes the slider format its value without decimals, so 42.0 reads "42", and
    // the suffix brings its own blank.
    auto& s = buildSlider (R"(min-value="0" max-value="100" interval="1" suffix=" %")");
    s.setValue (42.0, juce::dontSendNotification);

    EXPECT_EQ (s.getTextValueSuffix(), " %");
    EXPECT_EQ (s.getTextFromValue (s.getValue()), "42 %");
}

TEST_F (SliderItemTest, ValueFollowsItsStatePropertyAndUserChangesFireTheTrigger)
{
    int fired = 0;
    state.addTrigger ("gainChanged", [&fired] { ++fired; });

    auto& s = buildSlider (R"(min-value="1" max-value="100" interval="1" value="slider-value" onvalue-change="gainChanged")");
    auto properties = state.getPropertyRoot();

    // The synchronous notification runs the change callbacks before setValue returns, as a user's
    // change would, so property and trigger can be checked on the next lines.
    s.setValue (42.0, juce::sendNotificationSync);
    EXPECT_EQ (static_cast<double> (properties.getProperty ("slider-value")), 42.0);
    EXPECT_EQ (fired, 1);

    properties.setProperty ("slider-value", 7.0, nullptr);
    // The new value need not have reached the slider when setProperty returns, so the message loop
    // runs until it has.
    EXPECT_TRUE (pumpUntil ([&] { return s.getValue() == 7.0; }, 2000));
    // Gives a late trigger time to arrive; without this the count could be read too early and the
    // check would prove nothing.
    pump (20);
    EXPECT_EQ (fired, 1) << "a change made by the program is no user change";
}

// The item copies the trigger's function when it is updated and does not look the name up again
// when the value changes. A trigger registered after the build is therefore not called.
TEST_F (SliderItemTest, ValueChangeTriggerIsCopiedAtUpdate)
{
    const struct { bool registeredBefore; bool callbackSet; } cases[] = { { true, true }, { false, false } };

    for (const auto& c : cases)
    {
        SliderHarness fixture;
        int fired = 0;

        if (c.registeredBefore)
            fixture.state.addTrigger ("moved", [&fired] { ++fired; });

        auto& s = fixture.buildSlider (R"(onvalue-change="moved")");

        if (! c.registeredBefore)
            fixture.state.addTrigger ("moved", [&fired] { ++fired; });

        EXPECT_EQ (s.onValueChange != nullptr, c.callbackSet);
        // The value must really change, since a slider sends nothing when set to the value it
        // already has. In the default range this goes from 0 to 1.
        s.setValue (s.getValue() + 1.0, juce::sendNotificationSync);
        EXPECT_EQ (fired, c.callbackSet ? 1 : 0);
    }
}

// A rebuild deletes the label and creates a new one, so a font set once on the first label would
// be lost. The height has to come back each time, whether it is 20 from the attribute or the 12
// used when the size is absent or not a number.
TEST_F (SliderItemTest, ValueBoxFontSurvivesTheValueBoxBeingRebuilt)
{
    const struct { const char* attributes; float height; } cases[] =
    {
        { R"(font-size="20")", 20.0f },
        { "",                  12.0f },
        { R"(font-size="nan")", 12.0f },
    };

    for (const auto& c : cases)
    {
        SliderHarness fixture;
        auto& s = fixture.buildSlider (c.attributes);

        // Wide, tall and square give the horizontal, vertical and rotary styles in turn.
        for (const auto& size : { juce::Point<int> (500, 50), juce::Point<int> (50, 500), juce::Point<int> (100, 100) })
        {
            s.setSize (size.x, size.y);   // every change of orientation rebuilds the value box
            // The value box is the slider's first child. It is fetched again after each rebuild
            // because a pointer to the earlier label would dangle.
            auto* valueBox = dynamic_cast<juce::Label*> (s.getChildComponent (0));
            ASSERT_NE (valueBox, nullptr);
            EXPECT_FLOAT_EQ (valueBox->getFont().getHeight(), c.height) << c.attributes << " at " << size.x << "x" << size.y;
        }

        // A colour change makes juce::Slider rebuild its value box too, this time without a change
        // of size.
        s.setColour (juce::Slider::textBoxTextColourId, juce::Colours::red);
        auto* valueBox = dynamic_cast<juce::Label*> (s.getChildComponent (0));
        ASSERT_NE (valueBox, nullptr);
        EXPECT_FLOAT_EQ (valueBox->getFont().getHeight(), c.height) << c.attributes << " after a colour change";
    }
}

// Sliders that name the same look-and-feel share one object, so the slider updated last decides
// its images, and with its whole set. After the build that is b, which names only a thumb: the
// other images become null and do not stay behind from a.
TEST_F (SliderItemTest, ImageLookAndFeelsGetTheImagesOfTheSliderUpdatedLast)
{
    const auto fore = vantor::Resources::getImage ("Sliding_Background2x_png");
    const auto thumbA = vantor::Resources::getImage ("Sliderbutton_png");
    const auto thumbB = vantor::Resources::getImage ("Slide_button2x_png");
    const auto disabled = vantor::Resources::getImage ("Slideno1X_png");
    // Null images compare equal to each other, so without this check a missing resource could let
    // the comparisons below pass for nothing.
    ASSERT_TRUE (fore.isValid() && thumbA.isValid() && thumbB.isValid() && disabled.isValid());

    const auto layout = [] (const char* lookAndFeel)
    {
        return juce::String ("<magic><View display=\"contents\">")
             + "<Slider id=\"a\" lookAndFeel=\"" + lookAndFeel + "\" forenormal_image=\"Sliding_Background2x_png\""
             + " thumbnormal_image=\"Sliderbutton_png\" thumbdisable_image=\"Slideno1X_png\"/>"
             + "<Slider id=\"b\" lookAndFeel=\"" + lookAndFeel + "\" thumbnormal_image=\"Slide_button2x_png\"/>"
             + "</View></magic>";
    };

    // The images each look-and-feel holds; nullopt where it holds no such image.
    struct Held { std::optional<juce::Image> fore, normal, disabled; };
    // Each entry reads its own look-and-feel class. The cast to a reference throws if the
    // stylesheet returns an object of another type.
    const struct { const char* lookAndFeel; std::function<Held (juce::LookAndFeel&)> held; } cases[] =
    {
        { "CustomSliderLookAndFeel", [] (juce::LookAndFeel& lf)
          {
              auto& l = dynamic_cast<vantor::CustomSliderLookAndFeel&> (lf);
              return Held { l.getForeImage(), l.getThumbNormal(), l.getThumbDisabled() };
          } },
        { "CustomSliderLookAndFeel_NoForeImage", [] (juce::LookAndFeel& lf)
          {
              return Held { std::nullopt, dynamic_cast<vantor::CustomSliderLookAndFeel_NoForeImage&> (lf).getThumbNormal(), std::nullopt };
          } },
        { "CustomProgressLookAndFeel", [] (juce::LookAndFeel& lf)
          {
              return Held { dynamic_cast<vantor::CustomProgressLookAndFeel&> (lf).getForeImage(), std::nullopt, std::nullopt };
          } },
    };

    // Only the images a look-and-feel holds are compared, so one expected set serves all three
    // classes. Equality of juce::Image means the same shared pixel data, not pixels that happen to
    // match.
    const auto expectHeld = [] (const Held& held, const Held& expected, const juce::String& context)
    {
        if (held.fore)     { EXPECT_TRUE (*held.fore == *expected.fore) << context << ": fore"; }
        if (held.normal)   { EXPECT_TRUE (*held.normal == *expected.normal) << context << ": thumb"; }
        if (held.disabled) { EXPECT_TRUE (*held.disabled == *expected.disabled) << context << ": disabled thumb"; }
    };

    for (const auto& c : cases)
    {
        SliderHarness fixture;
        const auto text = layout (c.lookAndFeel);
        fixture.build (text.toRawUTF8(), 400, 200);
        auto* lookAndFeel = fixture.builder->getStylesheet().getLookAndFeel (juce::String (c.lookAndFeel));
        ASSERT_NE (lookAndFeel, nullptr);

        expectHeld (c.held (*lookAndFeel), { juce::Image(), thumbB, juce::Image() }, juce::String (c.lookAndFeel) + " after b");

        // Running a's update again, with no change to its node, is enough to put its images in
        // place of those from b.
        fixture.builder->findGuiItemWithId ("a")->updateInternal();
        expectHeld (c.held (*lookAndFeel), { fore, thumbA, disabled }, juce::String (c.lookAndFeel) + " after a");
    }
}

// This slider names no lookAndFeel. Its images must stay out of the shared object, where they
// would show on the sliders that do use it.
TEST_F (SliderItemTest, ImagesOfASliderOnAnotherLookAndFeelReachNoImageLookAndFeel)
{
    buildSlider (R"(thumbnormal_image="Sliderbutton_png" forenormal_image="Sliding_Background2x_png")");

    auto* imageSlider = dynamic_cast<vantor::CustomSliderLookAndFeel*> (builder->getStylesheet().getLookAndFeel (juce::String ("CustomSliderLookAndFeel")));
    ASSERT_NE (imageSlider, nullptr);
    EXPECT_FALSE (imageSlider->getThumbNormal().isValid());
    EXPECT_FALSE (imageSlider->getForeImage().isValid());
}

TEST_F (SliderItemTest, FilmstripComesFromItsResourceAndStaysWhenTheNameIsRemoved)
{
    auto& s = buildSlider (R"(filmstrip="Sliderbutton_png" num-filmstrip-images="3")");
    EXPECT_TRUE (s.getFilmStrip() == vantor::Resources::getImage ("Sliderbutton_png"));
    EXPECT_EQ (s.getNumFilmStripFrames(), 3);
    EXPECT_FALSE (s.isHorizontalFilmStrip());

    auto node = nodeOf ("s");
    // Removing the name keeps the image already loaded, while a name without a resource, set
    // further down, leaves the slider with an invalid image.
    node.removeProperty (vantor::IDs::filmstrip, nullptr);
    EXPECT_TRUE (slider ("s").getFilmStrip() == vantor::Resources::getImage ("Sliderbutton_png"));

    node.setProperty (vantor::IDs::filmstrip, "not_a_resource", nullptr);
    EXPECT_FALSE (slider ("s").getFilmStrip().isValid());
}

//==============================================================================
namespace
{
    // The index is the frame number, and no colour occurs twice, so a painted colour points to
    // exactly one frame.
    const juce::Colour frameColours[] =
    {
        juce::Colours::red, juce::Colours::green, juce::Colours::blue, juce::Colours::yellow, juce::Colours::cyan,
        juce::Colours::magenta, juce::Colours::orange, juce::Colours::purple, juce::Colours::brown, juce::Colours::white
    };

    /** Ten frames of 100 x 100, each filled with its own colour, stacked or side by side. */
    juce::Image makeFilmStrip (bool sideBySide)
    {
        // Stacked, frame 3 covers the rows 300 to 399; side by side it covers the columns 300 to
        // 399.
        juce::Image image (juce::Image::ARGB, sideBySide ? 1000 : 100, sideBySide ? 100 : 1000, true);
        juce::Graphics g (image);

        for (int i = 0; i < 10; ++i)
        {
            g.setColour (frameColours[i]);
            g.fillRect (sideBySide ? juce::Rectangle<int> (i * 100, 0, 100, 100) : juce::Rectangle<int> (0, i * 100, 100, 100));
        }

        return image;
    }

    // Each frame has a single colour, so one pixel from the middle tells which frame was painted,
    // away from any edge.
    juce::Colour centreOfPaintedSlider (vantor::AutoOrientationSlider& slider)
    {
        return PixelProbe::snapshot (slider).getPixelAt (slider.getWidth() / 2, slider.getHeight() / 2);
    }
}

TEST (AutoOrientationSliderTest, FilmstripShowsTheFrameOfTheValue)
{
    // Proportion times 9 frames steps, rounded to the nearest frame (halves to the even one).
    const struct { double value; int frame; } cases[] = { { 0.0, 0 }, { 0.5, 4 }, { 0.75, 7 }, { 0.3, 3 }, { 1.0, 9 } };

    for (const bool sideBySide : { false, true })
    {
        for (const auto& c : cases)
        {
            vantor::AutoOrientationSlider slider;
            // Without a value box the strip has the whole 100 x 100 area, so the middle of the
            // component is the middle of the frame.
            slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            // With a range of 0 to 1 the value is also its proportion.
            slider.setRange (0.0, 1.0);
            slider.setSize (100, 100);
            slider.setValue (c.value, juce::dontSendNotification);
            slider.setFilmStrip (makeFilmStrip (sideBySide));
            slider.setFilmStripFrames (10, sideBySide);

            EXPECT_EQ (centreOfPaintedSlider (slider), frameColours[c.frame]) << c.value << (sideBySide ? " side by side" : " stacked");
        }
    }
}

// A new slider stands at its minimum, which would select frame 0. Red in the middle would
// therefore mean that the strip was painted in spite of a frame count of zero or less.
TEST (AutoOrientationSliderTest, FilmstripWithoutFramesPaintsThePlainSlider)
{
    for (const int frames : { 0, -3 })
    {
        vantor::AutoOrientationSlider slider;
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setSize (100, 100);
        slider.setFilmStrip (makeFilmStrip (false));
        slider.setFilmStripFrames (frames, false);

        EXPECT_NE (centreOfPaintedSlider (slider), frameColours[0]) << frames;
    }
}
