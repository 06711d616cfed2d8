/*
 * Draws single popup-menu items with the V2, V3 and V4 look-and-feels and checks fills, ticks,
 * submenu arrows and separators by their pixels. A test makes its look-and-feel with create(),
 * puts known colours on it or on a target component, builds an item with textItem() and passes
 * both to drawItem(), which paints without opening a menu. V4 follows the flat rules, V2 and V3
 * the classic ones, and the tables pin down where they differ.
 */
#include "../PixelProbe.h"

#include <vantor_gui_magic/LookAndFeels/vantor_JuceLookAndFeel_V2.h>
#include <vantor_gui_magic/LookAndFeels/vantor_JuceLookAndFeel_V3.h>
#include <vantor_gui_magic/LookAndFeels/vantor_JuceLookAndFeel_V4.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using PixelProbe::describe;

namespace
{

enum class Version { v2, v3, v4 };

const char* nameOf (Version version)
{
    switch (version)
    {
        case Version::v2: return "V2";
        case Version::v3: return "V3";
        case Version::v4: return "V4";
    }

    // Reached only by a value outside the enumerators.
    return "";
}

// The tests use the result without a null check, so a new Version needs its own case here.
std::unique_ptr<juce::LookAndFeel> create (Version version)
{
    switch (version)
    {
        case Version::v2: return std::make_unique<vantor::JuceLookAndFeel_V2>();
        case Version::v3: return std::make_unique<vantor::JuceLookAndFeel_V3>();
        case Version::v4: return std::make_unique<vantor::JuceLookAndFeel_V4>();
    }

    return {};
}

/** Sets the four popup-menu colours on a component or look-and-feel. */
template <typename Target>
void setMenuColours (Target& target, juce::Colour background, juce::Colour highlightedBackground,
                     juce::Colour text, juce::Colour highlightedText)
{
    // A template, because components and look-and-feels both have setColour but share no base
    // class that declares it.
    target.setColour (juce::PopupMenu::backgroundColourId, background);
    target.setColour (juce::PopupMenu::highlightedBackgroundColourId, highlightedBackground);
    target.setColour (juce::PopupMenu::textColourId, text);
    target.setColour (juce::PopupMenu::highlightedTextColourId, highlightedText);
}

juce::Image drawItem (juce::LookAndFeel& lookAndFeel, const juce::PopupMenu::Item& item, bool highlighted,
                      const juce::PopupMenu::Options& options, int width = 200, int height = 24)
{
    return PixelProbe::paint (width, height, [&] (juce::Graphics& g)
    {
        // The item fills the whole image, so the fill can be checked right into the corner.
        lookAndFeel.drawPopupMenuItemWithOptions (g, { 0, 0, width, height }, highlighted, item, options);
    });
}

juce::PopupMenu::Item textItem (const juce::String& text = {})
{
    juce::PopupMenu::Item item (text);
    // Zero is the id JUCE keeps for no selection, and it also changes when a submenu arrow is
    // drawn, so plain items get 1.
    item.itemID = 1;
    return item;
}

// Black and navy have no red or green, so the red channel of white drawn over either shows its
// opacity directly.
const juce::Colour black (0xff000000), navy (0xff000080), white (0xffffffff);

} // namespace

//==============================================================================
TEST (PopupMenuItemTest, ColoursComeFromTheTargetComponentElseTheLookAndFeel)
{
    enum class Target { none, ownColour, ownLookAndFeel, onlyParentColoured };

    struct Case
    {
        const char* name;
        Target target;
    };

    const std::vector<Case> cases {
        { "no target",                            Target::none },
        { "target with its own colours",          Target::ownColour },
        { "target with its own look-and-feel",    Target::ownLookAndFeel },
        { "parent colours are not consulted",     Target::onlyParentColoured },
    };

    // The three possible sources have different colours, so the pixel tells which one was used.
    const juce::Colour menuBackground (0xff112233), menuHighlight (0xff445566);
    const juce::Colour targetBackground (0xff00ff00), targetHighlight (0xff008000);
    const juce::Colour otherBackground (0xffff00ff), otherHighlight (0xff800080);

    for (const auto version : { Version::v2, Version::v3, Version::v4 })
    {
        for (const auto& c : cases)
        {
            auto lookAndFeel = create (version);
            setMenuColours (*lookAndFeel, menuBackground, menuHighlight, white, white);

            juce::LookAndFeel_V4 targetLookAndFeel;
            setMenuColours (targetLookAndFeel, otherBackground, otherHighlight, white, white);

            juce::Component parent, target;
            // The child stays invisible; only the link to the parent matters for the colour
            // lookup.
            parent.addChildComponent (target);
            juce::Colour expectedBackground = menuBackground, expectedHighlight = menuHighlight;

            switch (c.target)
            {
                case Target::none:
                    break;
                case Target::ownColour:
                    setMenuColours (target, targetBackground, targetHighlight, white, white);
                    expectedBackground = targetBackground;
                    expectedHighlight = targetHighlight;
                    break;
                case Target::ownLookAndFeel:
                    target.setLookAndFeel (&targetLookAndFeel);
                    expectedBackground = otherBackground;
                    expectedHighlight = otherHighlight;
                    break;
                case Target::onlyParentColoured:
                    setMenuColours (parent, targetBackground, targetHighlight, white, white);
                    // The target has neither colours nor a look-and-feel, and its parent has no
                    // look-and-feel, so the lookup ends at JUCE's default one. The parent's
                    // colours and the look-and-feel doing the drawing are both passed over.
                    expectedBackground = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::PopupMenu::backgroundColourId);
                    expectedHighlight = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::PopupMenu::highlightedBackgroundColourId);
                    break;
            }

            auto options = juce::PopupMenu::Options();

            // Without a target component the colours come from the look-and-feel that draws the
            // item.
            if (c.target != Target::none)
                options = options.withTargetComponent (&target);

            for (const auto highlighted : { false, true })
            {
                // The item has no text, so the middle of the row shows the plain fill just as the
                // corner does.
                const auto image = drawItem (*lookAndFeel, textItem(), highlighted, options);
                const auto expected = highlighted ? expectedHighlight : expectedBackground;

                EXPECT_EQ (image.getPixelAt (0, 0), expected) << nameOf (version) << ", " << c.name << ", highlighted " << highlighted;
                EXPECT_EQ (image.getPixelAt (100, 12), expected) << nameOf (version) << ", " << c.name << ", highlighted " << highlighted;
            }

            target.setLookAndFeel (nullptr);
        }
    }
}

TEST (PopupMenuItemTest, DisabledAndHighlightedItemsAsFlatOrClassicDrawingShowsThem)
{
    struct Case
    {
        Version version;
        bool highlighted, enabled, redItemColour;
        int tickLevel;   // red channel of the brightest tick pixel: white text over a black or navy fill
    };

    // The levels are opacity times 255: half gives about 128 and 0.3 about 77. The fills add no
    // red, so the same level holds on black and on navy.
    const std::vector<Case> cases {
        { Version::v4, false, true,  false, 255 },
        { Version::v4, true,  true,  false, 255 },
        { Version::v4, true,  false, false, 128 },   // flat: no highlight for disabled items, text half transparent
        { Version::v4, false, false, false, 128 },
        { Version::v2, true,  false, false, 77 },    // classic: highlighted anyway, drawn at opacity 0.3
        { Version::v3, false, false, false, 77 },
        { Version::v3, true,  true,  false, 255 },
        { Version::v4, false, true,  true,  255 },   // an item's own colour is ignored
        { Version::v2, false, true,  true,  255 },
    };

    for (const auto& c : cases)
    {
        auto lookAndFeel = create (c.version);
        juce::Component target;
        setMenuColours (target, black, navy, white, white);

        auto item = textItem();
        item.isTicked = true;
        item.isEnabled = c.enabled;

        // If this colour were used, the tick would have red but no green and fail the comparison
        // of the two channels.
        if (c.redItemColour)
            item.colour = juce::Colours::red;

        const auto image = drawItem (*lookAndFeel, item, c.highlighted, juce::PopupMenu::Options().withTargetComponent (&target));
        // The tick is expected within the first 30 columns, and with no text nothing else is white
        // there. The brightest pixel is taken because the tick's edges are blended with the fill.
        const auto tick = PixelProbe::brightestIn (image, { 0, 0, 30, 24 });
        const auto label = juce::String (nameOf (c.version)) + ", highlighted " + juce::String ((int) c.highlighted)
                         + ", enabled " + juce::String ((int) c.enabled);

        EXPECT_NEAR (tick.getRed(), c.tickLevel, 8) << label << ": tick " << describe (tick);
        EXPECT_NEAR (tick.getGreen(), tick.getRed(), 2) << label << ": the tick is in the text colour";
        EXPECT_EQ (image.getPixelAt (190, 12), c.highlighted ? navy : black) << label;
    }
}

TEST (PopupMenuItemTest, SubMenuArrowOfEmptySubMenusOnlyInTheFlatDrawing)
{
    struct Case
    {
        Version version;
        int itemId;
        bool subMenuHasItem;
        bool arrow;
    };

    // The flat drawing shows an arrow for the empty submenu. The classic one needs an item in the
    // submenu or an item id of 0: id 5 with an empty submenu has no arrow, id 0 has one.
    const std::vector<Case> cases {
        { Version::v4, 5, false, true },
        { Version::v4, 0, true,  true },
        { Version::v2, 5, false, false },
        { Version::v3, 5, false, false },
        { Version::v2, 0, false, true },
        { Version::v3, 5, true,  true },
    };

    for (const auto& c : cases)
    {
        auto lookAndFeel = create (c.version);
        juce::Component target;
        setMenuColours (target, black, navy, white, white);

        juce::PopupMenu subMenu;

        if (c.subMenuHasItem)
            subMenu.addItem (1, "inner");

        auto item = textItem();
        item.itemID = c.itemId;
        // The item owns its submenu, so it is given a copy on the heap.
        item.subMenu = std::make_unique<juce::PopupMenu> (subMenu);

        const auto image = drawItem (*lookAndFeel, item, false, juce::PopupMenu::Options().withTargetComponent (&target));
        // The last 50 of 200 columns. The item has no text and the fill is black, so a bright
        // pixel here can only be the arrow.
        const auto brightest = PixelProbe::brightestIn (image, { 150, 0, 50, 24 });

        EXPECT_EQ (brightest.getRed() > 100, c.arrow) << nameOf (c.version) << ", id " << c.itemId << ": " << describe (brightest);
    }
}

TEST (PopupMenuItemTest, SeparatorsDrawTheirLinesAndNothingElse)
{
    struct Case
    {
        Version version;
        int x, y;
        int level;   // grey level over the mid-grey background
    };

    // An 11 pixel high separator: the flat line (white at alpha 76) on row 5, the classic dark and light rows on 4 and 5.
    const std::vector<Case> cases {
        { Version::v4, 100, 5, 166 },
        { Version::v4, 100, 4, 128 },
        { Version::v4, 100, 6, 128 },
        { Version::v4,   2, 5, 128 },
        { Version::v4, 197, 5, 128 },
        { Version::v2, 100, 4, 102 },
        { Version::v2, 100, 5, 179 },
        { Version::v3, 100, 3, 128 },
        { Version::v3, 100, 6, 128 },
        { Version::v3,   3, 4, 128 },
    };

    // The background level is 128. White at alpha 76 lifts it by 127 * 76 / 255, about 38, to 166;
    // the classic rows are a fifth darker, 102, and two fifths of the way to white, 179. The
    // samples at x 2, 3 and 197 stay at 128 because the lines stop short of the edges.
    const juce::Colour grey (0xff808080);

    for (const auto& c : cases)
    {
        auto lookAndFeel = create (c.version);
        juce::Component target;
        setMenuColours (target, grey, navy, white, white);

        // The text is there to show that a separator leaves it out; in white it would stand out
        // from the grey.
        auto item = textItem ("not drawn");
        item.isSeparator = true;

        const auto image = drawItem (*lookAndFeel, item, false, juce::PopupMenu::Options().withTargetComponent (&target), 200, 11);
        const auto pixel = image.getPixelAt (c.x, c.y);

        EXPECT_NEAR (pixel.getRed(), c.level, 2) << nameOf (c.version) << " at " << c.x << ", " << c.y << ": " << describe (pixel);
        // Rows 0 to 3 and 6 to 10 across the full width. Rows 4 and 5 are left out because the
        // lines lie there.
        const auto beyondTheLines = PixelProbe::countPixels (image, { 0, 0, 200, 4 }, [grey] (juce::Colour p) { return p != grey; })
                                  + PixelProbe::countPixels (image, { 0, 6, 200, 5 }, [grey] (juce::Colour p) { return p != grey; });
        EXPECT_EQ (beyondTheLines, 0) << nameOf (c.version) << ": no text";
    }
}
