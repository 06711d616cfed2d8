// The colour and gradient panels without a window: what they show when opened, what each edit hands
// over, and their pictures (test-output/editor).

#include "../EngineFixture.h"
#include "support/TemporaryFolder.h"
#include "support/TestPictures.h"

#include <vantor_gui_magic/Editor/vantor_ColourPanel.h>
#include <vantor_gui_magic/Editor/vantor_GradientPanel.h>
#include <vantor_gui_magic/Editor/vantor_ToolBoxColours.h>
#include <vantor_gui_magic/Layout/vantor_Stylesheet.h>

namespace
{
    /** A press, drag or double-click of the left button at x, half-way down the component. */
    juce::MouseEvent mouseAt (juce::Component& component, float x, int clicks = 1)
    {
        const juce::Point<float> position { x, static_cast<float> (component.getHeight()) / 2.0f };
        const auto now = juce::Time::getCurrentTime();

        // The position doubles as the mouse-down position and the dragged flag is false, even when
        // the event stands for a drag. Code under test that measures the distance from the start
        // of a drag would therefore see zero.
        return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                 &component, &component, now, position, now, clicks, false };
    }

    // Runs the message loop for about 30 ms so that change messages already posted are delivered.
    // An expectation about an asynchronous callback, or about its absence, means nothing until
    // this has run.
    void dispatchMessages()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }

    /** A colour picked as the user picks one: JUCE's selector announces it asynchronously (its
        synchronous form passes half-set colours through its sliders).
    */
    void pick (juce::ColourSelector& selector, juce::uint32 argb)
    {
        selector.setCurrentColour (juce::Colour (argb));
        dispatchMessages();
    }

    /** Panels on a stylesheet, with the editor's settings in a temporary folder. */
    class ColourPanelsTest : public EngineFixture
    {
    protected:
        ColourPanelsTest()
        {
            // The palette entry is what "$accent" in a gradient text resolves to. Members are
            // initialised before this body runs, so XDG_CONFIG_HOME is already set when build() is
            // called.
            build ("<magic><Styles><Style name=\"default\"><Palettes><default accent=\"FF3080C0\"/></Palettes></Style></Styles><View/></magic>");
        }

        // Parses the text as the panels' expected values need it. The stylesheet resolves palette
        // names, so build() has to come first.
        vantor::GradientBackground gradientOf (const juce::String& text) const
        {
            vantor::GradientBackground gradient;
            gradient.setup (text, builder->getStylesheet());
            return gradient;
        }

        /** A panel on the gradient text at its own size, recording what it hands over. */
        std::unique_ptr<vantor::GradientPanel> openGradientPanel (const juce::String& text)
        {
            auto panel = std::make_unique<vantor::GradientPanel> (gradientOf (text));
            // Set after construction, so a synchronous call from the constructor would go
            // unrecorded, while a message still waiting in the queue would be caught. The lambda
            // captures the fixture, so a panel must not outlive the test that opened it.
            panel->onGradientChange = [this] (const vantor::GradientBackground& gradient) { handedOver.add (gradient.toString()); };
            return panel;
        }

        // Has to stay above xdg, whose initialiser asks it for the folder; members are destroyed
        // in reverse, so the folder also outlives the variable.
        TemporaryFolder config;
        ScopedEnvironmentVariable xdg { "XDG_CONFIG_HOME", config.getFolder().getFullPathName().toRawUTF8() };
        juce::StringArray handedOver;
    };

    const juce::String threeStops = "linear-gradient(45,0% ff000000,50% 00ff0000,100% ffffffff)";
}

TEST_F (ColourPanelsTest, AGradientPanelOpensOnTheGradientAndHandsNothingOver)
{
    // The type ids are 1 for none, 2 for linear and 3 for radial. The angles outside the slider's
    // range end at its limits: -90 shows as 0 and 720 as 360.
    const struct { const char* text; int typeId; double degrees; juce::uint32 firstStop; } cases[] =
    {
        { "",                                   1,   0.0, 0xff000000 },
        { "radial-gradient(red,blue)",          3,   0.0, 0xffff0000 },
        { "linear-gradient(45,0% 00ff0000,100% ffffffff)", 2, 45.0, 0x00ff0000 },
        { "linear-gradient(-90,red,blue)",      2,   0.0, 0xffff0000 },   // the slider shows 0 .. 360 only
        { "linear-gradient(720,red,blue)",      2, 360.0, 0xffff0000 },
        { "none(0% $accent,100% ffffffff)",     1,   0.0, 0xff3080c0 },
    };

    for (const auto& c : cases)
    {
        const auto panel = openGradientPanel (c.text);
        // Lets anything the panel queued while opening arrive now, so that the final check on
        // handedOver would notice it.
        dispatchMessages();

        EXPECT_EQ (panel->getTypeSelect().getSelectedId(), c.typeId) << c.text;
        EXPECT_EQ (panel->getAngleSlider().getValue(), c.degrees) << c.text;
        EXPECT_EQ (panel->getSelector().getCurrentColour(), juce::Colour (c.firstStop)) << c.text;
        EXPECT_EQ (panel->getStopSelect().getSelectedStop(), 0) << c.text;
        // The panel's gradient keeps the angle from the text even where the slider shows a limited
        // one, so merely opening a panel changes nothing.
        EXPECT_EQ (panel->getGradient().toString(), gradientOf (c.text).toString()) << c.text;
    }

    EXPECT_TRUE (handedOver.isEmpty()) << handedOver.joinIntoString ("\n");
}

// One continuous session: each step starts from the gradient the previous one left, so steps
// cannot be reordered or removed without changing the texts expected later.
TEST_F (ColourPanelsTest, EachGradientEditHandsTheWholeGradientOver)
{
    const auto panel = openGradientPanel (threeStops);
    auto& strip = panel->getStopSelect();
    auto& selector = panel->getSelector();
    const auto last = [this] { return handedOver.isEmpty() ? juce::String() : handedOver[handedOver.size() - 1]; };

    // All x positions below depend on this width: 87.5 is 25 %, 175 is 50 % and 280 is 80 %. A
    // different width would make the later failures misleading, so the test stops here.
    ASSERT_EQ (strip.getWidth(), 350);

    // Picking a stop shows its colour, hands nothing over; a colour picked then goes to that stop.
    strip.mouseDown (mouseAt (strip, 176.0f));
    strip.mouseUp (mouseAt (strip, 176.0f));
    // 176 of 350 is about 50.3 %, slightly off the stop at 50 %, so a press close to a stop is
    // enough to select it.
    EXPECT_EQ (strip.getSelectedStop(), 1);
    EXPECT_EQ (selector.getCurrentColour(), juce::Colour (0x00ff0000));
    EXPECT_TRUE (handedOver.isEmpty());

    pick (selector, 0x8000ff00);
    EXPECT_EQ (last(), "linear-gradient(45,0% ff000000,50% 8000ff00,100% ffffffff)");

    // The notification is synchronous, so the new text is there on the next line without running
    // the message loop. The radial form carries no angle, but all stops are kept.
    panel->getTypeSelect().setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (last(), "radial-gradient(0% ff000000,50% 8000ff00,100% ffffffff)");

    panel->getTypeSelect().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (last(), "none(0% ff000000,50% 8000ff00,100% ffffffff)");

    // Back to linear first, because the text shows the angle in that form and not in the two
    // before it.
    panel->getTypeSelect().setSelectedId (2, juce::sendNotificationSync);
    panel->getAngleSlider().setValue (90.0, juce::sendNotificationSync);
    EXPECT_EQ (last(), "linear-gradient(90,0% ff000000,50% 8000ff00,100% ffffffff)");
    // The slider and the text use degrees, getAngle() radians: 90 degrees is half of pi.
    EXPECT_FLOAT_EQ (panel->getGradient().getAngle(), 1.5707963f);
    EXPECT_EQ (panel->getAngleSlider().getTextFromValue (90.0), juce::String::fromUTF8 ("90\xc2\xb0"));

    // A double-click on an empty place adds a red stop, selected and shown in the selector, so the
    // next colour picked goes to the new stop.
    strip.mouseDoubleClick (mouseAt (strip, 87.5f, 2));
    EXPECT_EQ (last(), "linear-gradient(90,0% ff000000,25% ffff0000,50% 8000ff00,100% ffffffff)");
    EXPECT_EQ (strip.getSelectedStop(), 1);
    EXPECT_EQ (selector.getCurrentColour(), juce::Colour (0xffff0000));

    pick (selector, 0xff0000ff);
    EXPECT_EQ (last(), "linear-gradient(90,0% ff000000,25% ff0000ff,50% 8000ff00,100% ffffffff)");

    // The first and the last stop stay on a double-click; an inner one goes and the first is selected.
    const auto count = handedOver.size();
    strip.mouseDoubleClick (mouseAt (strip, 0.0f, 2));
    strip.mouseDoubleClick (mouseAt (strip, 350.0f, 2));
    EXPECT_EQ (handedOver.size(), count);

    strip.mouseDoubleClick (mouseAt (strip, 175.0f, 2));
    EXPECT_EQ (last(), "linear-gradient(90,0% ff000000,25% ff0000ff,100% ffffffff)");
    EXPECT_EQ (strip.getSelectedStop(), 0);
    EXPECT_EQ (selector.getCurrentColour(), juce::Colour (0xff000000));

    // The first stop does not move; the last one does.
    const auto beforeDrag = handedOver.size();
    strip.mouseDown (mouseAt (strip, 0.0f));
    strip.mouseDrag (mouseAt (strip, 100.0f));
    strip.mouseUp (mouseAt (strip, 100.0f));
    EXPECT_EQ (handedOver.size(), beforeDrag);

    strip.mouseDown (mouseAt (strip, 350.0f));
    strip.mouseDrag (mouseAt (strip, 280.0f));
    strip.mouseUp (mouseAt (strip, 280.0f));
    EXPECT_EQ (last(), "linear-gradient(90,0% ff000000,25% ff0000ff,80% ffffffff)");
    // The moved stop stays selected; it is the last of three, hence index 2.
    EXPECT_EQ (strip.getSelectedStop(), 2);
}

// An alpha of zero must not wipe out the red beneath it. The colour is compared as its full ARGB
// value after parsing, after writing and parsing again, and after an unrelated edit in the panel.
TEST_F (ColourPanelsTest, ATransparentStopStaysTransparentThroughTextAndPanel)
{
    const juce::String text = "linear-gradient(0,0% 00ff0000,100% ffffffff)";
    const auto gradient = gradientOf (text);

    ASSERT_EQ (gradient.getStops().size(), 2u);
    EXPECT_EQ (gradient.getStops().begin()->second.getARGB(), 0x00ff0000u);
    EXPECT_EQ (gradient.toString(), text);
    EXPECT_EQ (gradientOf (gradient.toString()).getStops(), gradient.getStops());

    const auto panel = openGradientPanel (text);
    // The new angle has to differ from the current one, 0, because a slider does not notify when
    // its value stays the same.
    panel->getAngleSlider().setValue (180.0, juce::sendNotificationSync);
    ASSERT_EQ (handedOver.size(), 1);
    EXPECT_EQ (handedOver[0], "linear-gradient(180,0% 00ff0000,100% ffffffff)");
    EXPECT_EQ (gradientOf (handedOver[0]).getStops().begin()->second.getARGB(), 0x00ff0000u);
}

TEST_F (ColourPanelsTest, AColourPanelOpensOnTheColourAndHandsOverEachPick)
{
    juce::Array<juce::Colour> picked;
    vantor::ColourPanel panel (juce::Colour (0xff3080c0));
    panel.onColourChange = [&picked] (juce::Colour colour) { picked.add (colour); };
    // Run before the expectations, so that a colour announced on opening would already be in
    // picked.
    dispatchMessages();

    EXPECT_EQ (panel.getSelector().getCurrentColour(), juce::Colour (0xff3080c0));
    EXPECT_TRUE (picked.isEmpty());
    EXPECT_EQ (panel.getSelector().getNumSwatches(), 32);

    pick (panel.getSelector(), 0x00ff0000);
    // Exactly one call per pick; the check also guards the access to the first element below.
    ASSERT_EQ (picked.size(), 1);
    EXPECT_EQ (picked[0].getARGB(), 0x00ff0000u);
}

TEST_F (ColourPanelsTest, PicturesOfBothPanels)
{
    const auto picture = [] (juce::Component& panel, const char* name)
    {
        juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
        {
            // The inner scope ends the Graphics object before the image is saved, so that all
            // drawing has reached the image.
            juce::Graphics g (image);
            g.fillAll (vantor::ToolBoxColours::background);
            panel.paintEntireComponent (g, false);
        }
        saveTestPicture (image, "editor", name);
        return image;
    };

    {
        // The swatches are set through a separate selector that is gone before either panel is
        // created.
        vantor::ColourSelectorWithSwatches swatches;
        const juce::uint32 kept[] { 0xffff0000, 0xffff8c00, 0xffffff00, 0xff00c000, 0xff3080c0, 0x800000ff, 0xffffffff, 0xff000000 };

        for (int i = 0; i < 8; ++i)
            swatches.setSwatchColour (i, juce::Colour (kept[i]));
    }

    vantor::ColourPanel colourPanel (juce::Colour (0xc03080c0));
    const auto colourImage = picture (colourPanel, "colour-panel.png");

    const auto gradientPanel = openGradientPanel ("linear-gradient(90,0% ffff0000,50% 8000ff00,100% ff0000ff)");
    // Selects the middle stop, at 50 %, so the picture shows its half-transparent green in the
    // selector.
    gradientPanel->getStopSelect().mouseDown (mouseAt (gradientPanel->getStopSelect(), 175.0f));
    const auto gradientImage = picture (*gradientPanel, "gradient-panel.png");

    // The strip runs red, half-transparent green, blue from left to right, whatever the angle.
    const auto& strip = gradientPanel->getStopSelect();
    // Translates a position on the strip into the panel's image, four pixels above the strip's
    // bottom edge.
    const auto stripPixel = [&] (int x) { return gradientImage.getPixelAt (strip.getX() + x, strip.getBottom() - 4); };
    // The samples stay 12 pixels inside the ends and use thresholds, since the colour there is
    // already slightly blended. At 140 of 350, or 40 %, the strip is between red and green, so
    // green must exceed blue.
    EXPECT_GT (stripPixel (12).getRed(), 200);
    EXPECT_GT (stripPixel (strip.getWidth() - 12).getBlue(), 200);
    EXPECT_GT (stripPixel (140).getGreen(), stripPixel (140).getBlue());
    // Painting and selecting a stop are not edits.
    EXPECT_TRUE (handedOver.isEmpty());
}
