// Pictures of the interactive items: each element type in a small layout bound to a processor's
// state, built by the builder in a window on the desktop and saved as a PNG under the build folder
// (test-output/items/<element type>.png). Needs a display (tools/run-tests.sh starts Xvfb).

#include "../TestProcessor.h"
#include "../PixelProbe.h"
#include "../ScreenGrab.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <support/TemporaryFolder.h>
#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>
#include <vantor_gui_magic/Items/vantor_KeyboardItem.h>
#include <vantor_gui_magic/Items/vantor_WebBrowserItem.h>
#include <vantor_gui_magic/Items/vantor_XYDraggerItem.h>
#include <vantor_gui_magic/Widgets/vantor_DraggableListBoxItemData.h>
#include <vantor_gui_magic/Widgets/vantor_DraggableRowModel.h>
#include <vantor_gui_magic/Widgets/vantor_MidiDrumpadComponent.h>


namespace
{
    const auto windowColour = juce::Colour (0xff23272e);
    constexpr int pictureWidth = 240, pictureHeight = 160;

    /** One item filling most of a window, with the window's plain background around it. */
    juce::String layoutFor (const juce::String& element)
    {
        return R"(<magic><View display="contents"><)" + element
             + R"( pos-x="10" pos-y="10" pos-width="220" pos-height="140"/></View></magic>)";
    }

    /** A processor, a builder on its state and a window showing what the builder built. */
    struct ItemWindow
    {
        struct Window : public juce::Component,
                        public juce::DragAndDropContainer
        {
            void paint (juce::Graphics& g) override  { g.fillAll (windowColour); }
        };

        static bool hasDisplay()
        {
            return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
        }

        explicit ItemWindow (const juce::String& layout)
        {
            builder->registerJUCELookAndFeels();
            builder->registerJUCEFactories();
            processor.state->setGuiValueTree (layout.toRawUTF8());
            parent.setSize (pictureWidth, pictureHeight);
            builder->setParent (&parent);
            builder->updateComponents();
            builder->updateLayout();

            // Away from the corner where the other tests open their windows, so that the screen
            // grab of the web view's picture finds this window uncovered when tests run in parallel.
            window.setBounds (1000, 600, pictureWidth, pictureHeight);
            window.addAndMakeVisible (parent);
            window.addToDesktop (0);
            window.setVisible (true);
        }

        ~ItemWindow()
        {
            window.removeFromDesktop();
            builder.reset();
        }

        template <typename Widget>
        Widget* widget() const
        {
            return dynamic_cast<Widget*> (builder->findWidgetWithId ("item"));
        }

        /** The item's bounds in the picture. */
        juce::Rectangle<int> itemArea() const
        {
            auto* item = builder->findWidgetWithId ("item");
            return item != nullptr ? window.getLocalArea (item, item->getLocalBounds()) : juce::Rectangle<int>();
        }

        /** The window as JUCE paints it (heavyweight children, such as a web view, are not in it). */
        juce::Image picture()    { return window.createComponentSnapshot (window.getLocalBounds()); }

        /** Runs the message loop until the condition holds or the limit (in milliseconds) has passed. */
        static bool waitFor (const std::function<bool()>& condition, int limitMs = 3000)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;

            while (! condition() && juce::Time::getMillisecondCounter() < end)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

            return condition();
        }

        TestProcessor processor;
        juce::Component parent;
        std::unique_ptr<vantor::MagicGUIBuilder> builder { std::make_unique<vantor::MagicGUIBuilder> (*processor.state) };
        Window window;
    };

    void write (const juce::Image& image, const char* elementType)
    {
        saveTestPicture (image, "items", juce::String (elementType) + ".png");
    }

    int pixelsNotOfTheWindow (const juce::Image& image, juce::Rectangle<int> area)
    {
        return PixelProbe::countPixels (image, area, [] (juce::Colour c) { return ! PixelProbe::isNear (c, windowColour, 12); });
    }

    /** Rows painted in alternating colours, each with its name. */
    struct NamedRows : public vantor::DraggableListBoxItemData
    {
        static constexpr juce::uint32 evenRow = 0xff2f6f4f, oddRow = 0xff3f3f7f;

        void deleteItem (int) override          {}
        int getItemCount() override             { return names.size(); }
        void moveItemBefore (int, int) override {}
        void moveItemAfter (int, int) override  {}

        void paintItem (int row, juce::Graphics& g, juce::Rectangle<int> bounds) override
        {
            g.setColour (juce::Colour (row % 2 == 0 ? evenRow : oddRow));
            g.fillRect (bounds);
            g.setColour (juce::Colours::white);
            g.drawText (names[row], bounds.reduced (6, 0), juce::Justification::centredLeft);
        }

        juce::StringArray names { "Kick", "Snare", "Hi-hat", "Tom", "Crash", "Ride", "Clap", "Shaker" };
    };
}

TEST (InteractiveItemPictures, XYDragComponent)
{
    if (! ItemWindow::hasDisplay()) GTEST_SKIP() << "needs a display";

    ItemWindow session (layoutFor (R"(XYDragComponent id="item" parameter-x="gain" right-click="mode")"));
    session.processor.gain->setValueNotifyingHost (session.processor.gain->convertTo0to1 (7.5f));

    auto* pad = session.widget<vantor::XYDragComponent>();
    ASSERT_NE (pad, nullptr);
    pad->getYAttachment().setNormalisedValue (0.25f);
    ASSERT_EQ (pad->getHandlePosition(), juce::Point<int> (165, 105)) << "gain 7.5 of 10 across, its own 0.25 up";

    const auto image = session.picture();
    write (image, "XYDragComponent");

    const auto handle = pad->getHandlePosition() + juce::Point<int> (10, 10);
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (handle.x, handle.y), juce::Colour (0xffb67500))) << PixelProbe::describe (image.getPixelAt (handle.x, handle.y));
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (20, handle.y), juce::Colour (0xffb67500))) << "the line at the handle's height";
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (handle.x, 20), juce::Colour (0xffb67500))) << "the line through the handle";
}

TEST (InteractiveItemPictures, KeyboardComponent)
{
    if (! ItemWindow::hasDisplay()) GTEST_SKIP() << "needs a display";

    ItemWindow session (layoutFor (R"(KeyboardComponent id="item" key-width="20")"));
    auto* keyboard = session.widget<juce::MidiKeyboardComponent>();
    ASSERT_NE (keyboard, nullptr);
    keyboard->setLowestVisibleKey (60);
    session.processor.state->getKeyboardState().noteOn (1, 64, 1.0f);

    const auto image = session.picture();
    write (image, "KeyboardComponent");

    // A point near the bottom of a white key and near the top of a black one, in the picture.
    const auto inKey = [&] (int note, float proportionDown)
    {
        const auto key = keyboard->getRectangleForKey (note);
        const auto point = session.window.getLocalPoint (keyboard, key.getRelativePoint (0.5f, proportionDown)).roundToInt();
        return image.getPixelAt (point.x, point.y);
    };

    EXPECT_TRUE (PixelProbe::isNear (inKey (62, 0.9f), juce::Colours::white)) << "a resting white key " << PixelProbe::describe (inKey (62, 0.9f));
    EXPECT_FALSE (PixelProbe::isNear (inKey (64, 0.9f), juce::Colours::white, 24)) << "the held key is marked " << PixelProbe::describe (inKey (64, 0.9f));
    EXPECT_LT (inKey (61, 0.3f).getBrightness(), 0.3f) << "a black key " << PixelProbe::describe (inKey (61, 0.3f));
}

TEST (InteractiveItemPictures, DrumpadComponent)
{
    if (! ItemWindow::hasDisplay()) GTEST_SKIP() << "needs a display";

    ItemWindow session (layoutFor (R"(DrumpadComponent id="item" pad-rows="2" pad-columns="4" pad-root-note="36")"));
    auto* pads = session.widget<vantor::MidiDrumpadComponent>();
    ASSERT_NE (pads, nullptr);
    session.processor.state->getKeyboardState().noteOn (1, 41, 1.0f);

    const auto image = session.picture();
    write (image, "DrumpadComponent");

    // Pads of 55 x 70 from the top left: note 36 first, note 41 second in the lower row.
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (10 + 27, 10 + 20), juce::Colour (0xff008000))) << "resting pad";
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (10 + 55 + 27, 10 + 70 + 20), juce::Colour (0xff90ee90))) << "sounding pad";
}

TEST (InteractiveItemPictures, MidiLearn)
{
    if (! ItemWindow::hasDisplay()) GTEST_SKIP() << "needs a display";

    ItemWindow session (layoutFor (R"(MidiLearn id="item")"));
    const auto before = session.picture();

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 64), 0);
    session.processor.state->processMidiBuffer (midi);

    // The item looks for a new controller on its timer.
    juce::Image image;
    EXPECT_TRUE (ItemWindow::waitFor ([&]
    {
        image = session.picture();
        return pixelsNotOfTheWindow (image, image.getBounds()) != pixelsNotOfTheWindow (before, before.getBounds());
    })) << "the text changes from \"CC: unknown\" to \"CC: 74\"";

    write (image, "MidiLearn");
    EXPECT_GT (pixelsNotOfTheWindow (image, session.itemArea()), 20) << "the text is drawn";
}

TEST (InteractiveItemPictures, ListBox)
{
    if (! ItemWindow::hasDisplay()) GTEST_SKIP() << "needs a display";

    ItemWindow session (layoutFor (R"(ListBox id="item" row-height="24")"));
    auto* list = session.widget<juce::ListBox>();
    ASSERT_NE (list, nullptr);

    NamedRows rows;
    vantor::DraggableRowModel model (*list, rows);
    list->setModel (&model);
    list->updateContent();

    const auto image = session.picture();
    write (image, "ListBox");
    list->setModel (nullptr);

    // Rows of 24 from the top; the pixel near each row's right edge shows its fill.
    const auto x = 10 + 150;
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (x, 10 + 12), juce::Colour (NamedRows::evenRow))) << PixelProbe::describe (image.getPixelAt (x, 22));
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (x, 10 + 24 + 12), juce::Colour (NamedRows::oddRow)));
    EXPECT_GT (pixelsNotOfTheWindow (image, { 10 + 6, 10, 40, 24 }), 20) << "the first row's name";
}

TEST (InteractiveItemPictures, WebBrowserComponent)
{
    if (! ItemWindow::hasDisplay()) GTEST_SKIP() << "needs a display";

    TemporaryFolder folder;
    const auto page = folder.getFolder().getChildFile ("page.html");
    ASSERT_TRUE (page.replaceWithText ("<html><body style=\"margin:0;background:#1e6fd9;color:#ffffff;font:bold 28px sans-serif\">"
                                       "<p style=\"margin:20px\">local page</p></body></html>"));
    const auto address = juce::URL (page).toString (false);

    ItemWindow session (layoutFor (R"(WebBrowserComponent id="item" url=")" + address + R"(")"));
    auto* item = dynamic_cast<vantor::WebBrowserItem*> (session.builder->findGuiItemWithId ("item"));
    ASSERT_NE (item, nullptr);
    ASSERT_NE (item->getBrowser(), nullptr);

    juce::StringArray finished;
    item->getBrowser()->onPageFinished = [&] (const juce::String& url) { finished.add (url); };

    // The page loads and draws in WebKit's own processes, into a window of its own that JUCE's
    // painting never sees: the picture is taken from the screen. The limits only stop a broken
    // back end from hanging the test.
    ASSERT_TRUE (ItemWindow::waitFor ([&] { return finished.contains (address); }, 30000)) << finished.joinIntoString (", ");

    const auto area = session.window.getScreenBounds();
    const auto centre = session.itemArea().getCentre();
    const auto pageColour = juce::Colour (0xff1e6fd9);
    juce::Image image;
    EXPECT_TRUE (ItemWindow::waitFor ([&]
    {
        image = ScreenGrab::grab (area);
        return PixelProbe::isNear (image.getPixelAt (centre.x, centre.y), pageColour);
    }, 10000)) << PixelProbe::describe (image.getPixelAt (centre.x, centre.y));

    write (image, "WebBrowserComponent");
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (5, 5), windowColour)) << "the window around the view";
    EXPECT_GT (PixelProbe::countPixels (image, { 10, 10, 220, 60 }, [] (juce::Colour c) { return c.getBrightness() > 0.9f; }), 50)
        << "the page's white text";
}
