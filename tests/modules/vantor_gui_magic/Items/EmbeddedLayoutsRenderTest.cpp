/*
 * Builds two embedded layouts at fixed sizes and checks both the types of their widgets and the
 * pixels they paint. Screen holds the state, the builder and the parent, and its constructor
 * leaves a laid-out component tree that render() paints over a stretched backdrop. A test compares
 * that picture with backdropOnly() at the same size, so changedPixels() counts what the widgets
 * added. The fixture's constructor sets the default fonts before a test body creates its Screen.
 */
#include <gtest/gtest.h>

#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>
#include <vantor_gui_magic/Items/vantor_ImageButtonItem.h>
#include <vantor_gui_magic/Items/vantor_LabelItem.h>
#include <vantor_gui_magic/Items/vantor_SliderItem.h>
#include <vantor_gui_magic/LookAndFeels/vantor_CustomProgressLookAndFeel.h>
#include <vantor_gui_magic/LookAndFeels/vantor_CustomSliderLookAndFeel.h>

#include "BinaryData.h"
#include "EmbeddedTypefaces.h"
#include "support/TestPictures.h"

// Builds the two embedded layouts with the engine's real items and look-and-feels, checks what they
// are made of, and renders each over the backdrop its screen draws into a PNG under the build folder.

namespace
{
    // Screen::render() starts from this same picture, so where no widget paints, the two images
    // compared later are identical.
    juce::Image backdropOnly (const juce::Image& backdrop, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.drawImage (backdrop, image.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
        return image;
    }

    struct Screen
    {
        Screen (const char* layout, int width, int height)
        {
            // Registration has to come before updateComponents(), which creates the items from the
            // registered types, and the parent needs its size before updateLayout() can divide it
            // up.
            builder.registerJUCELookAndFeels();
            builder.registerJUCEFactories();
            state.setGuiValueTree (layout);
            parent.setSize (width, height);
            builder.setParent (&parent);
            builder.updateComponents();
            builder.updateLayout();
        }

        /** The screen painted over its backdrop, which is stretched to the whole screen. */
        juce::Image render (const juce::Image& backdrop)
        {
            auto image = backdropOnly (backdrop, parent.getWidth(), parent.getHeight());
            juce::Graphics g (image);
            parent.paintEntireComponent (g, true);
            return image;
        }

        template <typename Widget>
        Widget* widget (const char* id) const
        {
            return dynamic_cast<Widget*> (builder.findWidgetWithId (id));
        }

        // The order of these members matters: the builder refers to the state and holds a pointer
        // to the parent, so it comes last and is destroyed first.
        juce::Component parent;
        vantor::MagicGUIState state;
        vantor::MagicGUIBuilder builder { state };
    };

    struct RenderFixture : public ::testing::Test
    {
        RenderFixture()
        {
            // This look-and-feel is shared by the whole process, so the fonts set here stay in
            // effect after the fixture is gone.
            auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
            lookAndFeel.setDefaultSansSerifTypefaceName ("SimHei");
            EmbeddedTypefaces::useAsDefaultTypeface (lookAndFeel);
        }

        static void write (const juce::Image& image, const char* name)
        {
            saveTestPicture (image, "layouts", name);
        }

        /** Counts pixels of the area that differ clearly from the same area of the backdrop alone. */
        static int changedPixels (const juce::Image& rendered, const juce::Image& backdrop, juce::Rectangle<int> area)
        {
            // Both images must have the same size, and the area must be in their coordinates,
            // which are those of the screen's parent component.
            int changed = 0;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const auto a = rendered.getPixelAt (x, y);
                    const auto b = backdrop.getPixelAt (x, y);

                    // Brightness runs from 0 to 1, so 0.5 against 0.6 is ignored and 0.5 against
                    // 0.7 is counted. A change of hue alone does not count: pure red over white
                    // has the same brightness of 1.
                    if (std::abs (a.getBrightness() - b.getBrightness()) > 0.15f)
                        ++changed;
                }

            return changed;
        }

    };
}

TEST_F (RenderFixture, ControlPanelBuildsItsImageSliderAndLabels)
{
    Screen screen (BinaryData::magic_xml, 573, 398);

    auto* slider = screen.widget<juce::Slider> ("slider_gain");
    ASSERT_NE (slider, nullptr);
    EXPECT_NE (dynamic_cast<vantor::CustomSliderLookAndFeel*> (&slider->getLookAndFeel()), nullptr);
    EXPECT_EQ (slider->getMinimum(), 1.0);
    EXPECT_EQ (slider->getMaximum(), 100.0);
    auto* lowest = screen.widget<juce::Label> ("minnum");
    auto* highest = screen.widget<juce::Label> ("maxnum");
    ASSERT_NE (lowest, nullptr);
    ASSERT_NE (highest, nullptr);
    EXPECT_EQ (lowest->getText(), "1");
    EXPECT_EQ (highest->getText(), "100");

    // Sets the value for the picture only; no listener is told.
    slider->setValue (62, juce::dontSendNotification);

    // The panel lies below the window's 62-pixel title bar, over the window's background.
    const auto windowBackground = juce::ImageCache::getFromMemory (BinaryData::background3x_png, BinaryData::background3x_pngSize);
    // The background has three image pixels for each layout pixel, so the title bar takes its
    // first 186 rows and the panel the 1194 rows below.
    const auto backdrop = windowBackground.getClippedImage ({ 0, 62 * 3, windowBackground.getWidth(), 398 * 3 });
    const auto image = screen.render (backdrop);
    write (image, "magic_xml.png");

    const auto plain = backdropOnly (backdrop, 573, 398);
    // The slider's own bounds start at (0, 0), so they are converted to the parent's coordinates,
    // in which the picture was painted.
    EXPECT_GT (changedPixels (image, plain, screen.parent.getLocalArea (slider, slider->getLocalBounds())), 200)
        << "the slider's images are drawn";

    EXPECT_GT (changedPixels (image, plain, screen.parent.getLocalArea (highest, highest->getLocalBounds())), 10)
        << "the label text is drawn";
}

TEST_F (RenderFixture, UpdatePageBuildsItsButtonsLabelsAndProgressSlider)
{
    Screen screen (BinaryData::update_xml, 274, 264);

    // A null item also casts to null, so this one check covers both an absent id and an item of
    // another type.
    for (const auto* id : { "updatebtn_repare", "updatebtn_again", "updatebtn_again_no", "updatebtn_no", "updatebtn_ing" })
        EXPECT_NE (dynamic_cast<vantor::ImageButtonItem*> (screen.builder.findGuiItemWithId (id)), nullptr) << id;

    for (const auto* id : { "productName", "checkMcu", "checkMcuNum", "tipText" })
        EXPECT_NE (dynamic_cast<vantor::LabelItem*> (screen.builder.findGuiItemWithId (id)), nullptr) << id;

    auto* progress = screen.widget<juce::Slider> ("progressSlider");
    ASSERT_NE (progress, nullptr);
    EXPECT_NE (dynamic_cast<vantor::CustomProgressLookAndFeel*> (&progress->getLookAndFeel()), nullptr);
    progress->setValue (37, juce::dontSendNotification);

    // The version view: only the orange upgrade button shows.
    for (const auto* id : { "updatebtn_again", "updatebtn_again_no", "updatebtn_no", "updatebtn_ing" })
    {
        // Hiding has to happen before render(), because painting the parent leaves out invisible
        // children.
        auto* button = screen.builder.findWidgetWithId (id);
        ASSERT_NE (button, nullptr) << id;
        button->setVisible (false);
    }

    const auto backdrop = juce::ImageCache::getFromMemory (BinaryData::updatecom_png, BinaryData::updatecom_pngSize);
    const auto image = screen.render (backdrop);
    write (image, "update_xml.png");

    // Must repeat the size given to Screen above, or the two pictures would not line up pixel for
    // pixel.
    const auto plain = backdropOnly (backdrop, 274, 264);

    for (const auto* id : { "updatebtn_repare", "checkMcu", "tipText", "productName" })
    {
        auto* widget = screen.builder.findWidgetWithId (id);
        ASSERT_NE (widget, nullptr) << id;
        EXPECT_GT (changedPixels (image, plain, screen.parent.getLocalArea (widget, widget->getLocalBounds())), 10) << id;
    }
}
