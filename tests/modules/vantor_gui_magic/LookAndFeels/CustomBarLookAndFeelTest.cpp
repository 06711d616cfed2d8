/*
 * Draws tab bars into off-screen images through one look-and-feel and judges the result by pixel
 * colours, next to checks of the record table that initTabs writes. PresetBar wires a bar to the
 * look-and-feel, presets it and adds tabs, after which drawButton paints a single button with
 * mouse states chosen by the caller. Captions are read back by taking the brightest pixel of an
 * area and sorting it into a Caption. The look-and-feel keeps its records and the bar it was
 * preset with between calls, so tests create a fresh one unless that shared state is the subject.
 * The last test takes the same checks through the XML builder of EngineFixture.
 */
#include "../PixelProbe.h"
#include "../EngineFixture.h"

#include <vantor_gui_magic/LookAndFeels/vantor_CustomBarLookAndFeel.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using PixelProbe::describe;

namespace
{

const juce::Colour dark (0xff070505);
const juce::Colour barColour (0xff203040);

/** The caption colours, told apart by hue and brightness so that antialiased glyph pixels still count. */
enum class Caption { none, grey, white, orange };

const char* nameOf (Caption caption)
{
    switch (caption)
    {
        case Caption::none:   return "none";
        case Caption::grey:   return "grey";
        case Caption::white:  return "white";
        case Caption::orange: return "orange";
    }

    return "";
}

Caption classify (juce::Colour c)
{
    // The channels are promoted to int before subtracting, so a negative difference is kept and
    // std::abs sees its true size.
    const auto neutral = std::abs (c.getRed() - c.getGreen()) < 10 && std::abs (c.getGreen() - c.getBlue()) < 10;

    // The order matters: mostly transparent pixels are dropped first, and white is tested before
    // grey because a red level above 200 would also pass the grey test. For example, opaque (255,
    // 165, 0) is not neutral, since red and green differ by 90, and it falls inside the orange
    // limits.
    if (c.getAlpha() < 128)                          return Caption::none;
    if (neutral && c.getRed() > 200)                 return Caption::white;
    if (neutral && c.getRed() > 100)                 return Caption::grey;
    if (c.getRed() > 200 && c.getGreen() > 130 && c.getGreen() < 190 && c.getBlue() < 80)
        return Caption::orange;

    return Caption::none;
}

/** The caption colour shown in the area: that of its most opaque, brightest pixel. */
Caption captionIn (const juce::Image& image, juce::Rectangle<int> area)
{
    return classify (PixelProbe::brightestIn (image, area));
}

/** The middle of a tab's caption box, in the tab button's own space. */
const juce::Rectangle<int> captionMiddle (35, 71, 30, 29);

/** A 400 x 100 bar drawn by the look-and-feel, preset by it, with the given number of tabs and tab 0 current. */
struct PresetBar
{
    PresetBar (vantor::CustomBarLookAndFeel& lookAndFeel, int numTabs, bool preset = true, bool chineseCaptions = true)
    {
        bar.setLookAndFeel (&lookAndFeel);

        // Without the preset the look-and-feel keeps what it already holds: no records when it is
        // new, or those of an earlier bar.
        if (preset)
            lookAndFeel.initTabs (bar, barColour, chineseCaptions);

        for (int i = 0; i < numTabs; ++i)
            bar.addTab ("tab " + juce::String (i), juce::Colours::transparentBlack, -1);

        bar.setSize (400, 100);
        // With numTabs 0 there is no tab 0, and JUCE then leaves the bar without a current tab.
        bar.setCurrentTabIndex (0, false);
    }

    // Detaches the bar while the look-and-feel still exists. The tests declare the look-and-feel
    // before the PresetBar, so it is destroyed after it.
    ~PresetBar()   { bar.setLookAndFeel (nullptr); }

    /** The button drawn alone in its own space, as the bar would draw it. */
    juce::Image drawButton (int index, bool isMouseOver = false, bool isMouseDown = false)
    {
        // The index must be below the number of tabs, because the button is dereferenced without a
        // check.
        auto* button = bar.getTabButton (index);
        return PixelProbe::paint (100, 100, [&] (juce::Graphics& g)
        {
            // Calling the look-and-feel directly lets a test force the hover and pressed states
            // without sending mouse events.
            bar.getLookAndFeel().drawTabButton (*button, g, isMouseOver, isMouseDown);
        });
    }

    juce::TabbedButtonBar bar { juce::TabbedButtonBar::TabsAtTop };
};

} // namespace

//==============================================================================
TEST (CustomBarLookAndFeelTest, InitTabsWritesThePresetWithTheChosenCaptions)
{
    struct Case
    {
        // The flag passed to the second initTabs call; the first call gets the opposite one.
        bool secondCaptionSet;
        juce::StringArray captions;
    };

    const std::vector<Case> cases {
        { true,  { juce::String::fromUTF8 (u8"控制台"), juce::String::fromUTF8 (u8"均衡器"), juce::String::fromUTF8 (u8"灯效") } },
        { false, { "Console", "EQ", "Lighting" } },
    };

    vantor::CustomBarLookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        // Twice, so the second call must replace the table rather than append to it.
        juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
        // Starting with the other language means that captions left over from this call would fail
        // the comparison below.
        lookAndFeel.initTabs (bar, barColour, ! c.secondCaptionSet);
        lookAndFeel.initTabs (bar, barColour, c.secondCaptionSet);

        const auto& tabs = lookAndFeel.getTabs();
        // The loop indexes three records, so a wrong size must end the test here.
        ASSERT_EQ (tabs.size(), 3);

        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (tabs[i].index, i);
            EXPECT_EQ (tabs[i].caption, c.captions[i]);
            EXPECT_EQ (tabs[i].fontName, "SimHei");
            EXPECT_EQ (tabs[i].fontSize, 15);
            EXPECT_EQ (tabs[i].iconArea, "29,68,66,24");
            // Only the third record has a different text area, with 90 instead of 100 as its
            // second number.
            EXPECT_EQ (tabs[i].textArea, i == 2 ? "71,90,100,0" : "71,100,100,0");
        }
    }
}

TEST (CustomBarLookAndFeelTest, TabsAreOneHundredWideInTheirOrder)
{
    vantor::CustomBarLookAndFeel lookAndFeel;
    PresetBar preset (lookAndFeel, 3);

    // Starts below zero so that a first tab at x = 0 still counts as further right.
    int previousX = -1;

    for (int i = 0; i < 3; ++i)
    {
        const auto bounds = preset.bar.getTabButton (i)->getBounds();
        EXPECT_EQ (bounds.getWidth(), 100) << "tab " << i;
        EXPECT_GT (bounds.getX(), previousX) << "tab " << i;
        previousX = bounds.getX();
    }
}

TEST (CustomBarLookAndFeelTest, CaptionColourFollowsTheTabState)
{
    struct Case
    {
        const char* name;
        int tab;
        bool over, down;
        Caption expected;
    };

    // Tab 0 is the current one, so the pressed cases use tab 2 to show that the pressed state
    // alone turns a caption orange. Being current or pressed outranks hovering, which turns only
    // an idle caption white.
    const std::vector<Case> cases {
        { "current tab",          0, false, false, Caption::orange },
        { "current under mouse",  0, true,  false, Caption::orange },
        { "other tab",            1, false, false, Caption::grey },
        { "other under mouse",    1, true,  false, Caption::white },
        { "pressed",              2, false, true,  Caption::orange },
        { "pressed under mouse",  2, true,  true,  Caption::orange },
        { "last tab",             2, false, false, Caption::grey },
    };

    for (const auto chinese : { true, false })
    {
        vantor::CustomBarLookAndFeel lookAndFeel;
        PresetBar preset (lookAndFeel, 3, true, chinese);

        for (const auto& c : cases)
        {
            const auto image = preset.drawButton (c.tab, c.over, c.down);
            EXPECT_EQ (captionIn (image, captionMiddle), c.expected)
                << c.name << (chinese ? ", Chinese" : ", English") << ": " << describe (PixelProbe::brightestIn (image, captionMiddle));
        }
    }
}

TEST (CustomBarLookAndFeelTest, CaptionsAreDrawnInTheirBoxesOnly)
{
    vantor::CustomBarLookAndFeel lookAndFeel;
    PresetBar preset (lookAndFeel, 3);
    const auto image = preset.drawButton (1);
    const auto visible = [] (juce::Colour p) { return p.getAlpha() != 0; };

    // The two rectangles split the 100 x 100 image at y = 71: something must show below that line,
    // and not even a faint antialiased pixel above it.
    EXPECT_GT (PixelProbe::countPixels (image, { 0, 71, 100, 29 }, visible), 0);
    EXPECT_EQ (PixelProbe::countPixels (image, { 0, 0, 100, 71 }, visible), 0) << "no icon and no tab background: those resources do not exist";
}

TEST (CustomBarLookAndFeelTest, BarBackgroundDarkensTheTabRowOnlyWhenEveryRecordHasATab)
{
    struct Case
    {
        int numTabs;
        bool preset;
        juce::Colour underFirstTab;
    };

    // The preset writes three records. With 0 or 2 tabs some record has no tab and the bar colour
    // shows everywhere; 3 tabs match exactly, and a fourth tab without a record does not prevent
    // the dark fill.
    const std::vector<Case> cases {
        { 0, true,  barColour },
        { 2, true,  barColour },
        { 3, true,  dark },
        { 4, true,  dark },
        { 3, false, juce::Colours::transparentBlack },   // never preset: no records, bar colour 0
    };

    for (const auto& c : cases)
    {
        vantor::CustomBarLookAndFeel lookAndFeel;
        PresetBar preset (lookAndFeel, c.numTabs, c.preset);
        const auto image = PixelProbe::paint (400, 100, [&] (juce::Graphics& g)
        {
            // Only the background is painted, so no button or caption can cover the probed pixels.
            lookAndFeel.drawTabbedButtonBarBackground (preset.bar, g);
        });

        // x = 50 is the middle of the first tab and x = 150 that of the second. Probing y = 5 and
        // y = 99 shows that the fill spans the height of the bar.
        EXPECT_EQ (image.getPixelAt (50, 5), c.underFirstTab) << c.numTabs << " tabs";
        EXPECT_EQ (image.getPixelAt (50, 99), c.underFirstTab) << c.numTabs << " tabs";
        EXPECT_EQ (image.getPixelAt (150, 5), c.preset ? barColour : juce::Colours::transparentBlack)
            << c.numTabs << " tabs: the dark fill is as wide as one tab";
    }
}

TEST (CustomBarLookAndFeelTest, ATabWithoutRecordGetsNoCaption)
{
    vantor::CustomBarLookAndFeel lookAndFeel;
    PresetBar preset (lookAndFeel, 4);

    // The records cover indices 0 to 2, so button 3 has none and must stay blank even when hovered
    // and pressed.
    EXPECT_TRUE (PixelProbe::isBlank (preset.drawButton (3)));
    EXPECT_TRUE (PixelProbe::isBlank (preset.drawButton (3, true, true)));
}

TEST (CustomBarLookAndFeelTest, NoTabIsCurrentOnceThePresetBarIsGone)
{
    vantor::CustomBarLookAndFeel lookAndFeel;
    {
        PresetBar first (lookAndFeel, 3);
    }

    // The second bar is not preset but reuses the records left by the first. Its tab 0 is current,
    // yet the caption is grey, because the current tab is taken from the bar given to initTabs and
    // that bar is gone.
    PresetBar second (lookAndFeel, 3, false);
    EXPECT_EQ (captionIn (second.drawButton (0), captionMiddle), Caption::grey);

    // Presetting with the living bar links the two again, and the same button turns orange.
    lookAndFeel.initTabs (second.bar, barColour, true);
    EXPECT_EQ (captionIn (second.drawButton (0), captionMiddle), Caption::orange);
}

TEST_F (EngineFixture, TabbedContainerWithTheBarLookAndFeelShowsThePreset)
{
    // The stylesheet takes ownership, so the object is fetched back by name for the checks. It
    // must be registered before build, where the View refers to it by that name.
    builder->getStylesheet().addLookAndFeel ("CustomBarLookAndFeel", std::make_unique<vantor::CustomBarLookAndFeel>());
    auto* lookAndFeel = dynamic_cast<vantor::CustomBarLookAndFeel*> (builder->getStylesheet().getLookAndFeel ("CustomBarLookAndFeel"));
    ASSERT_NE (lookAndFeel, nullptr);

    build (R"(<magic><View display="tabbed" lookAndFeel="CustomBarLookAndFeel" tabbed-removedistance="100">
                <TestItem/><TestItem/><TestItem/>
              </View></magic>)", 400, 300);

    auto* bar = builder->getRootItem()->getTabbedButtons();
    ASSERT_NE (bar, nullptr);
    ASSERT_EQ (bar->getNumTabs(), 3);
    EXPECT_EQ (lookAndFeel->getTabs()[0].caption, juce::String::fromUTF8 (u8"控制台"));

    const auto image = PixelProbe::snapshot (*bar);
    EXPECT_EQ (image.getPixelAt (50, 5), dark);
    // Three tabs of 100 pixels end at x = 300, so x = 350 shows the bare bar.
    EXPECT_EQ (image.getPixelAt (350, 5), juce::Colour (0xff000000)) << "no background-color: opaque black";

    for (int i = 0; i < 3; ++i)
    {
        // captionMiddle is in button space, while the snapshot covers the whole bar, so it is
        // moved by the button's position.
        const auto area = captionMiddle + bar->getTabButton (i)->getPosition();
        const auto expected = i == bar->getCurrentTabIndex() ? Caption::orange : Caption::grey;
        EXPECT_EQ (captionIn (image, area), expected) << "tab " << i << ": " << describe (PixelProbe::brightestIn (image, area))
                                                      << ", expected " << nameOf (expected);
    }
}
