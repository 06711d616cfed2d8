/*
 * Checks how a Stylesheet answers lookups: the cascade, media ranges, class activation, palettes,
 * look-and-feels, section edits and the built-in style. Most tests parse XML into a tree, put it
 * into the state and let the builder select its style, then question the sheet directly. State,
 * builder and sheet belong together, and layout nodes are shared handles, so a property set on a
 * node after loading is seen by the next lookup. Results are mostly compared as text through
 * describe and hex, which makes a failure readable.
 */
#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>
#include <vantor_gui_magic/State/vantor_MagicGUIState.h>
#include <vantor_gui_magic/Layout/vantor_Stylesheet.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace IDs = vantor::IDs;
using vantor::Stylesheet;

namespace
{

// The largest int, used as the end of a range that has no upper limit.
constexpr int unlimited = 0x7fffffff;

// Turns a value into text, so the integer 5 and the XML attribute "5" compare equal. A void value
// gets a text of its own, which keeps "no answer" apart from an answer that is an empty string.
std::string describe (const juce::var& value)
{
    return value.isVoid() ? std::string ("<void>") : value.toString().toStdString();
}

std::string describe (juce::Range<int> range)
{
    return std::to_string (range.getStart()) + " .. " + std::to_string (range.getEnd());
}

// Gives eight lower-case digits. toHexString drops leading zeros, so 0x000000ff would come out as
// "ff" without the padding. Widening to a 64-bit integer keeps colours with a high alpha positive.
std::string hex (juce::Colour colour)
{
    return juce::String::toHexString (static_cast<juce::int64> (colour.getARGB())).paddedLeft ('0', 8).toStdString();
}

/** A GUI state with its builder; layouts are loaded into the state and the builder selects their style. */
class StylesheetTest : public ::testing::Test
{
protected:
    // The tree must be in the state before updateStylesheet runs, because the builder selects the
    // style from there. Calling load again within a test replaces the layout for the same builder
    // and sheet.
    void load (const juce::ValueTree& layout)
    {
        state.setGuiTree (layout);
        builder.updateStylesheet();
    }

    // Attributes parsed from XML arrive as strings, not numbers. Text that does not parse gives an
    // invalid tree.
    void loadXml (const char* xml)
    {
        load (juce::ValueTree::fromXml (xml));
    }

    // Returns the first style of the layout, whether or not it is the selected one. Without styles
    // the result is an invalid tree, on which further child lookups also give invalid trees.
    juce::ValueTree style()
    {
        return state.getGuiTree().getChildWithName (IDs::styles).getChild (0);
    }

    juce::ValueTree section (const juce::Identifier& name)
    {
        return style().getChildWithName (name);
    }

    /** The first node of the given type anywhere under the root view. */
    juce::ValueTree find (const juce::Identifier& type)
    {
        // The search starts with the children of the root view, so the root itself is not a
        // candidate: find (IDs::view) gives the first nested view.
        return findIn (state.getGuiTree().getChildWithName (IDs::view), type);
    }

    // Searches depth first in document order: a child is tested, then its whole subtree, before
    // the next sibling. Gives an invalid tree when nothing matches.
    static juce::ValueTree findIn (const juce::ValueTree& tree, const juce::Identifier& type)
    {
        for (const auto& child : tree)
        {
            if (child.getType() == type)
                return child;

            if (auto found = findIn (child, type); found.isValid())
                return found;
        }

        return {};
    }

    // The order of these members matters: the builder is constructed from the state, and sheet
    // refers to an object obtained from the builder. Destruction runs in reverse, so the builder
    // goes before the state it uses.
    vantor::MagicGUIState state;
    vantor::MagicGUIBuilder builder { state };
    Stylesheet& sheet = builder.getStylesheet();
};

//==============================================================================
// Which step of the cascade answers: the node's own attribute, its id entry, its class, its type,
// its parent's recursive class or the builder's default.
enum class Source { ownAttribute, idEntry, classEntry, typeEntry, parentClass, builderDefault };

// One combination of cascade steps that hold "border". The steps use different numbers (2 own
// attribute, 5 id, 7 class, 3 type, 9 parent class), so the value alone already tells which step
// answered; source names the tree expected as its origin.
struct CascadeCase
{
    const char* description;
    bool ownAttribute, idEntry, classEntry, typeEntry, parentRecursiveClass;
    int expected;          // -1: void
    Source source;
};

// Starts with all steps set and removes the strongest one at a time, so each row uncovers the next
// step. In "no id entry", for example, class "big" answers 7 although the type entry holds 3 and
// the parent's class 9.
TEST_F (StylesheetTest, CascadeTakesTheFirstStepThatHoldsTheProperty)
{
    const std::vector<CascadeCase> cases {
        { "everything set",                   true,  true,  true,  true,  true,   2, Source::ownAttribute },
        { "no own attribute",                 false, true,  true,  true,  true,   5, Source::idEntry },
        { "no id entry",                      false, false, true,  true,  true,   7, Source::classEntry },
        { "no class entry",                   false, false, false, true,  true,   3, Source::typeEntry },
        { "no type entry",                    false, false, false, false, true,   9, Source::parentClass },
        { "nothing but the default",          false, false, false, false, false, -1, Source::builderDefault },
        { "own attribute over a parent class", true, false, false, false, true,   2, Source::ownAttribute },
    };

    for (const auto& c : cases)
    {
        // The sections are made anew for each case, since a ValueTree node can have just one
        // parent and the cases need different entries.
        juce::ValueTree nodes (IDs::nodes), classes (IDs::classes), types (IDs::types);

        if (c.idEntry)
            nodes.appendChild (juce::ValueTree ("knob", { { IDs::border, 5 } }), nullptr);

        if (c.classEntry)
            classes.appendChild (juce::ValueTree ("big", { { IDs::border, 7 } }), nullptr);

        if (c.parentRecursiveClass)
            classes.appendChild (juce::ValueTree ("inherited", { { IDs::border, 9 }, { IDs::recursive, true } }), nullptr);

        if (c.typeEntry)
            types.appendChild (juce::ValueTree (IDs::slider, { { IDs::border, 3 } }), nullptr);

        // The slider names its id and class in all cases, even when no such entry exists. A step
        // therefore drops out because its entry is absent, not because the node stopped referring
        // to it.
        juce::ValueTree slider (IDs::slider, { { IDs::id, "knob" }, { IDs::className, "big" } });

        if (c.ownAttribute)
            slider.setProperty (IDs::border, 2, nullptr);

        load (juce::ValueTree (IDs::magic, {}, {
            juce::ValueTree (IDs::styles, {}, { juce::ValueTree (IDs::style, { { IDs::name, "test" } }, { nodes, classes, types }) }),
            juce::ValueTree (IDs::view, { { IDs::className, "inherited" } }, { slider })
        }));

        const auto node = find (IDs::slider);
        // The origins are fetched from the loaded state because they are compared by identity: ==
        // on ValueTrees is true for the same underlying node, not for another one with equal
        // content.
        const std::map<Source, juce::ValueTree> definers {
            { Source::ownAttribute,   node },
            { Source::idEntry,        section (IDs::nodes).getChildWithName ("knob") },
            { Source::classEntry,     section (IDs::classes).getChildWithName ("big") },
            { Source::typeEntry,      section (IDs::types).getChildWithName (IDs::slider) },
            { Source::parentClass,    section (IDs::classes).getChildWithName ("inherited") },
            { Source::builderDefault, juce::ValueTree() },
        };

        // Starts out as a valid tree on purpose. When the builder's default answers, the lookup
        // has to reset it to an invalid tree; had it been invalid from the start, an untouched
        // argument would pass too.
        juce::ValueTree definedHere (IDs::dummy);
        const auto value = sheet.getStyleProperty (IDs::border, node, true, &definedHere);

        EXPECT_EQ (describe (value), c.expected < 0 ? "<void>" : std::to_string (c.expected)) << c.description;
        EXPECT_TRUE (definedHere == definers.at (c.source)) << c.description;
        // Asking through the builder must give the same answer as asking the sheet.
        EXPECT_EQ (describe (builder.getStyleProperty (IDs::border, node)), describe (value)) << c.description;
    }
}

// The first inner view holds "border" in four places: 1 on itself, 4 by id, 6 by its class and 5
// by type. None of them may reach the slider inside. The second names a recursive class, whose
// values must reach a label two levels down.
TEST_F (StylesheetTest, AncestorsContributeOnlyThroughRecursiveClasses)
{
    loadXml (R"(<magic>
                  <Styles><Style name="test">
                    <Nodes><outer border="4"/></Nodes>
                    <Classes>
                      <plain border="6" padding="6"/>
                      <deep border="8" padding="3" recursive="1"/>
                    </Classes>
                    <Types><View border="5"/></Types>
                  </Style></Styles>
                  <View>
                    <View id="outer" border="1" class="plain"><Slider/></View>
                    <View class="deep"><View><Label/></View></View>
                  </View>
                </magic>)");

    const auto root = state.getGuiTree().getChildWithName (IDs::view);
    const auto underPlain = root.getChild (0).getChild (0);
    const auto underDeep = root.getChild (1).getChild (0).getChild (0);

    EXPECT_TRUE (sheet.getStyleProperty (IDs::border, underPlain).isVoid())
        << "own attribute, id entry, type entry and plain class of the parent reach no child";
    // The view between the class and the label has a type entry with border 5, yet the label gets
    // 8: a type entry on an ancestor does not stop the walk up to the recursive class.
    EXPECT_EQ (describe (sheet.getStyleProperty (IDs::border, underDeep)), "8");
    EXPECT_EQ (describe (sheet.getStyleProperty (IDs::padding, underDeep)), "3");
    EXPECT_EQ (describe (sheet.getStyleProperty (IDs::lookAndFeel, underPlain)), "VantorWorks")
        << "the builder's default ends every walk";
}

TEST_F (StylesheetTest, TypeEntryAppliesToNodesWithoutClass)
{
    loadXml (R"(<magic><Styles><Style><Types><Slider border="3"/></Types></Style></Styles>
                  <View><Slider/><Label/></View></magic>)");

    EXPECT_EQ (describe (sheet.getStyleProperty (IDs::border, find (IDs::slider))), "3");
    EXPECT_TRUE (sheet.getStyleProperty (IDs::border, find (IDs::label)).isVoid());
}

TEST_F (StylesheetTest, ClassTextIsSplitAtSpacesAndUnknownNamesAreSkipped)
{
    loadXml (R"(<magic><Styles><Style><Classes>
                  <first padding="1"/>
                  <second border="2" padding="2"/>
                </Classes></Style></Styles><View><Label/></View></magic>)");

    // Border exists in "second" alone while both classes set padding, so padding shows which class
    // came first and border shows that the search goes on to the next name.
    struct Case { const char* classText; const char* border; const char* padding; };

    // The order in the class text decides, not the order of the entries under Classes: "second
    // first" gives padding 2 although "first" is defined earlier. Repeated or outer spaces create
    // no names, and "First" matches nothing because names are case-sensitive.
    const std::vector<Case> cases {
        { "first second",            "2", "1" },
        { "first  second",           "2", "1" },
        { "  second   first ",       "2", "2" },
        { "missing first second",    "2", "1" },
        { "missing second",          "2", "2" },
        { "missing",                 "<void>", "<void>" },
        { "",                        "<void>", "<void>" },
        { "First",                   "<void>", "<void>" },
    };

    auto label = find (IDs::label);

    for (const auto& c : cases)
    {
        // The label is a handle into the loaded tree, so the changed class text takes effect in
        // the next lookup without loading again.
        label.setProperty (IDs::className, c.classText, nullptr);
        EXPECT_EQ (describe (sheet.getStyleProperty (IDs::border, label)), c.border) << "\"" << c.classText << "\"";
        EXPECT_EQ (describe (sheet.getStyleProperty (IDs::padding, label)), c.padding) << "\"" << c.classText << "\"";
    }
}

// A media range is half open. The band from 100 to 200 applies at 100 and 199 but not at 99 or
// 200, so a class ending at a width and another starting there never apply together.
TEST_F (StylesheetTest, MediaRangesIncludeTheirStartAndExcludeTheirEnd)
{
    loadXml (R"(<magic><Styles><Style><Classes>
                  <wide border="1"><media min-width="400"/></wide>
                  <narrow border="1"><media max-width="800"/></narrow>
                  <tall border="1"><media min-height="300"/></tall>
                  <low border="1"><media max-height="200"/></low>
                  <band border="1"><media min-width="100" max-width="200"/></band>
                  <inverted border="1"><media min-width="500" max-width="300"/></inverted>
                </Classes></Style></Styles><View><Label/></View></magic>)");

    // Each row varies one dimension and leaves the other at 0, which lies inside a range without
    // limits. The inverted class, with its minimum above its maximum, has an empty range and
    // applies at neither of its own limits.
    struct Case { const char* className; int width, height; bool applies; };

    const std::vector<Case> cases {
        { "wide",     399, 0,   false },
        { "wide",     400, 0,   true },
        { "narrow",   799, 0,   true },
        { "narrow",   800, 0,   false },
        { "tall",     0,   299, false },
        { "tall",     0,   300, true },
        { "low",      0,   199, true },
        { "low",      0,   200, false },
        { "band",     99,  0,   false },
        { "band",     100, 0,   true },
        { "band",     199, 0,   true },
        { "band",     200, 0,   false },
        { "inverted", 300, 0,   false },
        { "inverted", 500, 0,   false },
    };

    auto label = find (IDs::label);

    for (const auto& c : cases)
    {
        label.setProperty (IDs::className, c.className, nullptr);
        // The size has to be set before the lookup. The valid ranges are not updated here, so the
        // answer depends on the size itself and not on a range computed earlier.
        sheet.setMediaSize (c.width, c.height);
        EXPECT_EQ (! sheet.getStyleProperty (IDs::border, label).isVoid(), c.applies)
            << c.className << " at " << c.width << " x " << c.height;
    }
}

// Valid ranges tell how far the size may move before some class turns on or off. At width 600, a
// class from 400 on and one up to 800 are both in force, which leaves 400 to 800. At width 100,
// with classes starting at 400 and 800, the nearer limit counts and the result is 0 to 400.
TEST_F (StylesheetTest, ValidRangesAreTheWidestAroundTheSizeInWhichNoClassChanges)
{
    struct Case
    {
        const char* description;
        const char* classes;
        int width, height;
        juce::Range<int> validWidth, validHeight;
    };

    const std::vector<Case> cases {
        { "no class",                   "", 300, 300, { 0, unlimited }, { 0, unlimited } },
        { "inside a max-width",         R"(<a><media max-width="500"/></a>)", 300, 0, { 0, 500 }, { 0, unlimited } },
        { "beyond a max-width",         R"(<a><media max-width="500"/></a>)", 600, 0, { 500, unlimited }, { 0, unlimited } },
        { "below a min-width",          R"(<a><media min-width="400"/></a>)", 300, 0, { 0, 400 }, { 0, unlimited } },
        { "at a min-width",             R"(<a><media min-width="400"/></a>)", 400, 0, { 400, unlimited }, { 0, unlimited } },
        { "between two classes",        R"(<a><media min-width="400"/></a><b><media max-width="800"/></b>)", 600, 0, { 400, 800 }, { 0, unlimited } },
        { "below both",                 R"(<a><media min-width="400"/></a><b><media min-width="800"/></b>)", 100, 0, { 0, 400 }, { 0, unlimited } },
        { "above both",                 R"(<a><media max-width="400"/></a><b><media max-width="800"/></b>)", 900, 0, { 800, unlimited }, { 0, unlimited } },
        { "inside a band",              R"(<a><media min-width="100" max-width="200"/></a>)", 150, 0, { 100, 200 }, { 0, unlimited } },
        { "heights",                    R"(<a><media min-height="100" max-height="200"/></a>)", 0, 250, { 0, unlimited }, { 200, unlimited } },
        { "class without media",        R"(<a border="1"/>)", 300, 300, { 0, unlimited }, { 0, unlimited } },
    };

    for (const auto& c : cases)
    {
        // The String has a name because toRawUTF8 returns a pointer into it, which stays usable
        // just as long as the String lives.
        const auto xml = juce::String ("<magic><Styles><Style><Classes>") + c.classes + "</Classes></Style></Styles></magic>";
        loadXml (xml.toRawUTF8());
        sheet.setMediaSize (c.width, c.height);
        // The ranges are computed around the current media size, so this call has to follow
        // setMediaSize.
        sheet.updateValidRanges();

        EXPECT_EQ (describe (sheet.getValidWidthRange()), describe (c.validWidth)) << c.description;
        EXPECT_EQ (describe (sheet.getValidHeightRange()), describe (c.validHeight)) << c.description;
    }
}

TEST_F (StylesheetTest, SetMediaSizeTellsWhetherTheSizeStaysInsideTheValidRanges)
{
    loadXml (R"(<magic><Styles><Style><Classes><a><media max-width="500"/></a></Classes></Style></Styles></magic>)");
    sheet.setMediaSize (300, 300);
    sheet.updateValidRanges();

    // The ranges around 300 x 300 are width 0 to 500 and any height from 0 on. Width 0 and 499 are
    // thus inside, and so is a height of 10000, while 500 is already outside because the end is
    // excluded.
    EXPECT_TRUE (sheet.setMediaSize (0, 300));
    EXPECT_TRUE (sheet.setMediaSize (499, 10000));
    EXPECT_FALSE (sheet.setMediaSize (500, 300));
    // Still false although the preceding call also went beyond 500: the size is compared with the
    // ranges last computed, not with the previous size. They move with updateValidRanges, after
    // which 600 lies inside 500 to unlimited.
    EXPECT_FALSE (sheet.setMediaSize (600, 300));

    sheet.updateValidRanges();
    EXPECT_EQ (describe (sheet.getValidWidthRange()), describe ({ 500, unlimited }));
    EXPECT_TRUE (sheet.setMediaSize (600, 300));
}

//==============================================================================
struct ChangeCounter : public juce::ChangeListener
{
    // Counts deliveries, not changes: a ChangeBroadcaster may merge several changes into one
    // asynchronous message. Callers should therefore ask for more than zero, not for an exact
    // number.
    void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++changes; }
    int changes = 0;
};

// Runs the message loop in slices of 10 ms until the condition holds, for at most 200 slices,
// about two seconds. The condition is tested before each slice and once more at the end, so it
// must be repeatable without side effects; a false result means the time ran out.
bool pumpUntil (const std::function<bool()>& done)
{
    for (int i = 0; i < 200 && ! done(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    return done();
}

TEST_F (StylesheetTest, ClassActivationFollowsItsGuiStateProperty)
{
    loadXml (R"(<magic><Styles><Style><Classes>
                  <switched border="4" active="modes:big"/>
                </Classes></Style></Styles><View><Label class="switched"/></View></magic>)");

    const auto label = find (IDs::label);
    // A Value shares its source with the state, so assigning to flag writes the property
    // "modes:big" that the class names in its active attribute.
    auto flag = state.getPropertyAsValue ("modes:big");

    EXPECT_TRUE (sheet.getStyleProperty (IDs::border, label).isVoid()) << "a property that was never set is false";

    flag = true;
    // No message loop has run since the assignment: a lookup sees the new activation at once.
    EXPECT_EQ (describe (sheet.getStyleProperty (IDs::border, label)), "4");

    flag = false;
    EXPECT_TRUE (sheet.getStyleProperty (IDs::border, label).isVoid());
}

TEST_F (StylesheetTest, StyleClassSendsAChangeMessageWhenItsActivationChanges)
{
    const auto classNode = juce::ValueTree::fromXml (R"(<switched active="modes:on" recursive="1"/>)");
    // Built from the node alone, the class is not yet tied to the property its active attribute
    // names, so it counts as active. setActiveProperty makes the connection, after which the unset
    // property reads as false.
    Stylesheet::StyleClass styleClass (classNode);
    ChangeCounter counter;

    EXPECT_TRUE (styleClass.isActive()) << "a class without property is active";
    EXPECT_TRUE (styleClass.isRecursive());

    styleClass.setActiveProperty (state.getPropertyAsValue ("modes:on"));
    styleClass.addChangeListener (&counter);
    EXPECT_FALSE (styleClass.isActive());

    state.getPropertyAsValue ("modes:on") = true;
    EXPECT_TRUE (styleClass.isActive());
    // The activation itself changes immediately, but the change message is delivered
    // asynchronously, so the message loop has to run before the counter can move.
    EXPECT_TRUE (pumpUntil ([&] { return counter.changes > 0; }));

    // The counter is declared after styleClass and is destroyed first, so it has to be removed
    // while both exist.
    styleClass.removeChangeListener (&counter);
}

TEST (StyleClassTest, MediaRangesAndRecursionAreReadFromTheClassNode)
{
    struct Case { const char* xml; juce::Range<int> width, height; bool recursive; };

    // Without a media node or limit, a range runs from 0 to unlimited. A minimum of 50 with a
    // maximum of 30 collapses to the empty range 30 to 30, and a minimum that is not a number
    // leaves the start at 0. The text "0" for recursive counts as false.
    const std::vector<Case> cases {
        { "<c/>",                                                  { 0, unlimited }, { 0, unlimited }, false },
        { R"(<c recursive="0"><media/></c>)",                      { 0, unlimited }, { 0, unlimited }, false },
        { R"(<c recursive="1"><media min-width="10"/></c>)",       { 10, unlimited }, { 0, unlimited }, true },
        { R"(<c><media max-height="20" min-height="5"/></c>)",     { 0, unlimited }, { 5, 20 }, false },
        { R"(<c><media min-width="50" max-width="30"/></c>)",      { 30, 30 }, { 0, unlimited }, false },
        { R"(<c><media min-width="abc"/></c>)",                    { 0, unlimited }, { 0, unlimited }, false },
    };

    for (const auto& c : cases)
    {
        const Stylesheet::StyleClass styleClass (juce::ValueTree::fromXml (c.xml));
        EXPECT_EQ (describe (styleClass.getWidthRange()), describe (c.width)) << c.xml;
        EXPECT_EQ (describe (styleClass.getHeightRange()), describe (c.height)) << c.xml;
        EXPECT_EQ (styleClass.isRecursive(), c.recursive) << c.xml;
    }
}

//==============================================================================
TEST (StylesheetColourTest, ParseColourReadsNamesTransparencyAndHexadecimal)
{
    struct Case { const char* text; juce::uint32 expected; };

    // Names ignore case and outer spaces, and a text beginning with "transparent" gives 0 whatever
    // follows, even for white. Other texts are read as hexadecimal, skipping characters that are
    // not digits and keeping the last eight digits: "123456789" loses its 1. Texts shorter than
    // eight characters are read as if "ff" stood in front, so "C0C0C0" becomes opaque, "123"
    // becomes 000ff123, and "nothing", which has no hexadecimal digit, leaves just ff.
    const std::vector<Case> cases {
        { "transparent",       0x00000000 },
        { "transparentblack",  0x00000000 },
        { "TransparentWhite",  0x00000000 },
        { "TRANSPARENT-ish",   0x00000000 },
        { "red",               juce::Colours::red.getARGB() },
        { " Silver ",          juce::Colours::silver.getARGB() },
        { "ORANGE",            juce::Colours::orange.getARGB() },
        { "123",               0x000ff123 },
        { "C0C0C0",            0xffc0c0c0 },
        { "c0c0c0",            0xffc0c0c0 },
        { "FF969696",          0xff969696 },
        { "80ff0000",          0x80ff0000 },
        { "00000000",          0x00000000 },
        { "#80ff0000",         0x80ff0000 },
        { "0x12345678",        0x12345678 },
        { "zzzzzzzz",          0x00000000 },
        { "nothing",           0x000000ff },
        { "123456789",         0x23456789 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (hex (Stylesheet::parseColour (c.text)), hex (juce::Colour (c.expected))) << "\"" << c.text << "\"";

    EXPECT_EQ (Stylesheet::parseColour ("123").getAlpha(), 0) << "ff123 has alpha 0";
}

// Both palettes define "accent" with different colours, so the answer shows that the first one is
// used. An entry that does not exist gives transparent black, whereas "broken" exists and its text
// "zz" is parsed like any other colour text, giving 000000ff.
TEST_F (StylesheetTest, GetColourResolvesPaletteReferences)
{
    loadXml (R"(<magic><Styles><Style><Palettes>
                  <default accent="C0C0C0" warn="red" broken="zz"/>
                  <other accent="FF0000FF"/>
                </Palettes></Style></Styles></magic>)");

    struct Case { const char* text; juce::uint32 expected; };

    const std::vector<Case> cases {
        { "$accent",  0xffc0c0c0 },
        { "$warn",    juce::Colours::red.getARGB() },
        { "$missing", 0x00000000 },
        { "$broken",  0x000000ff },
        { "$",        0x00000000 },
        { "",         0x00000000 },
        { "blue",     juce::Colours::blue.getARGB() },
        { "FF969696", 0xff969696 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (hex (sheet.getColour (c.text)), hex (juce::Colour (c.expected))) << "\"" << c.text << "\"";
}

TEST_F (StylesheetTest, PaletteReferenceWithoutPaletteIsTransparent)
{
    // The selected name matches no style, so there is neither a current style nor a palette.
    // References then resolve to transparent, while plain colour names need no palette and still
    // work.
    loadXml (R"(<magic><Styles selected="nowhere"><Style name="somewhere"><Palettes><default accent="C0C0C0"/></Palettes></Style></Styles></magic>)");

    EXPECT_FALSE (sheet.getCurrentStyle().isValid());
    EXPECT_FALSE (sheet.getCurrentPalette().isValid());
    EXPECT_EQ (hex (sheet.getColour ("$accent")), "00000000");
    EXPECT_EQ (hex (sheet.getColour ("red")), hex (juce::Colours::red));
}

TEST_F (StylesheetTest, FirstPaletteIsCurrentAndAStyleWithoutOneGetsADefaultPalette)
{
    loadXml (R"(<magic><Styles><Style><Palettes><dark/><light/></Palettes></Style></Styles></magic>)");
    EXPECT_EQ (sheet.getCurrentPalette().getType().toString(), "dark");

    loadXml (R"(<magic><Styles><Style/></Styles></magic>)");
    // The section is read from the state's tree, so the default palette has been added to the
    // loaded style itself and is not merely held by the sheet.
    const auto palettes = section (IDs::palettes);
    ASSERT_EQ (palettes.getNumChildren(), 1);
    EXPECT_EQ (palettes.getChild (0).getType().toString(), "default");
    EXPECT_TRUE (sheet.getCurrentPalette() == palettes.getChild (0));
}

TEST_F (StylesheetTest, PaletteEntriesReadBackAsTheColourWritten)
{
    loadXml (R"(<magic><Styles><Style><Palettes><default kept="FF00FF00"/></Palettes></Style></Styles></magic>)");

    const std::vector<juce::uint32> colours { 0xff123456, 0x00ff0000, 0x0000000f, 0x80000000, 0x00000000, 0xffffffff };

    for (size_t i = 0; i < colours.size(); ++i)
    {
        const auto name = "entry" + juce::String (static_cast<int> (i));
        sheet.addPaletteEntry (name, juce::Colour (colours[i]));

        // Eight digits are needed for the round trip because shorter texts are read with "ff" in
        // front. Written as "f", the colour 0000000f would read back as 00000fff.
        EXPECT_EQ (sheet.getCurrentPalette().getProperty (name).toString().length(), 8) << hex (juce::Colour (colours[i]));
        EXPECT_EQ (hex (sheet.getColour ("$" + name)), hex (juce::Colour (colours[i])));
    }

    sheet.addPaletteEntry ("kept", juce::Colours::red);
    EXPECT_EQ (sheet.getCurrentPalette().getProperty ("kept").toString(), "FF00FF00") << "an existing entry stays";
    EXPECT_EQ (sheet.getPaletteEntryNames().joinIntoString (","), "kept,entry0,entry1,entry2,entry3,entry4,entry5");

    auto& undo = builder.getUndoManager();
    // A new transaction separates "late" from the entries added before. Without it, the undo below
    // could take those back as well, and "entry5" would be gone.
    undo.beginNewTransaction();
    sheet.addPaletteEntry ("late", juce::Colours::red);
    ASSERT_TRUE (sheet.getCurrentPalette().hasProperty ("late"));
    undo.undo();
    EXPECT_FALSE (sheet.getCurrentPalette().hasProperty ("late")) << "entries are written with undo";
    EXPECT_TRUE (sheet.getCurrentPalette().hasProperty ("entry5"));
}

TEST_F (StylesheetTest, ChangingThePaletteRecoloursTheBuiltItems)
{
    loadXml (R"(<magic><Styles><Style><Palettes><default bg="FF112233"/></Palettes></Style></Styles>
                  <View background-color="$bg"/></magic>)");

    juce::Component parent;
    parent.setSize (200, 100);
    builder.createGUI (parent);
    const auto* root = builder.getRootItem();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (hex (root->getDecorator().getBackgroundColour()), "ff112233");

    auto palette = sheet.getCurrentPalette();
    // The handle shares its node with the loaded style, so this edit reaches the listeners of the
    // tree during the call. The built item has its new background right afterwards, with no
    // refresh requested and no message loop run. The alpha of 80 is kept.
    palette.setProperty ("bg", "80445566", nullptr);
    EXPECT_EQ (hex (root->getDecorator().getBackgroundColour()), "80445566");
}

//==============================================================================
struct DestructionFlag : public juce::LookAndFeel_V4
{
    explicit DestructionFlag (bool& flagToSet) : flag (flagToSet) {}
    ~DestructionFlag() override { flag = true; }
    bool& flag;
};

// Registering a name again does not replace the object: the second one is destroyed during its own
// addLookAndFeel call, and pointers to the first stay usable. A null object adds no name. The
// names are not returned in the order of registration, as "Another" comes before "Shared".
TEST_F (StylesheetTest, LookAndFeelNameRegisteredTwiceKeepsTheFirstObject)
{
    bool firstDestroyed = false, secondDestroyed = false;
    auto first = std::make_unique<DestructionFlag> (firstDestroyed);
    // The raw pointer is taken before the move, which leaves the unique_ptr empty.
    auto* firstPointer = first.get();

    sheet.addLookAndFeel ("Shared", std::move (first));
    sheet.addLookAndFeel ("Shared", std::make_unique<DestructionFlag> (secondDestroyed));
    sheet.addLookAndFeel ("Another", std::make_unique<juce::LookAndFeel_V2>());
    sheet.addLookAndFeel ("Nothing", nullptr);

    EXPECT_EQ (sheet.getLookAndFeel (juce::String ("Shared")), firstPointer);
    EXPECT_FALSE (firstDestroyed);
    EXPECT_TRUE (secondDestroyed);
    EXPECT_EQ (sheet.getLookAndFeelNames().joinIntoString (","), "Another,Shared");
}

// The look-and-feel is found in two steps: the cascade gives a name, then the name is searched
// among the registered objects. The slider gets its name from the type entry, the plain label from
// the builder's default. A name without a registered object gives null.
TEST_F (StylesheetTest, LookAndFeelOfANodeIsTheRegisteredOneItsStyleNames)
{
    loadXml (R"(<magic><Styles><Style><Types><Slider lookAndFeel="Custom"/></Types></Style></Styles>
                  <View><Slider/><Label/><Label lookAndFeel=""/><Label lookAndFeel="Unknown"/></View></magic>)");

    auto custom = std::make_unique<juce::LookAndFeel_V4>();
    auto* customPointer = custom.get();
    sheet.addLookAndFeel ("Custom", std::move (custom));

    const auto view = state.getGuiTree().getChildWithName (IDs::view);

    EXPECT_EQ (sheet.getLookAndFeel (view.getChild (0)), customPointer);
    EXPECT_EQ (sheet.getLookAndFeel (view.getChild (1)), nullptr) << "the default VantorWorks is not registered here";
    EXPECT_EQ (sheet.getLookAndFeel (view.getChild (2)), nullptr);
    EXPECT_EQ (sheet.getLookAndFeel (view.getChild (3)), nullptr);

    auto vantorWorks = std::make_unique<juce::LookAndFeel_V4>();
    auto* vantorWorksPointer = vantorWorks.get();
    sheet.addLookAndFeel ("VantorWorks", std::move (vantorWorks));
    // The same label that got null before now gets the object, so a look-and-feel may be
    // registered after the layout was loaded and is found at the next request.
    EXPECT_EQ (sheet.getLookAndFeel (view.getChild (1)), vantorWorksPointer);
}

TEST_F (StylesheetTest, BackgroundImageComesFromTheEmbeddedResources)
{
    // The attribute names an embedded resource. An unknown name and an absent attribute both give
    // an invalid image, so callers can test the result instead of the name.
    loadXml (R"(<magic><View><View background-image="logo1x_png"/><View background-image="no_such_png"/><View/></View></magic>)");
    const auto view = state.getGuiTree().getChildWithName (IDs::view);

    EXPECT_TRUE (sheet.getBackgroundImage (view.getChild (0)).isValid());
    EXPECT_FALSE (sheet.getBackgroundImage (view.getChild (1)).isValid());
    EXPECT_FALSE (sheet.getBackgroundImage (view.getChild (2)).isValid());
}

//==============================================================================
TEST_F (StylesheetTest, SectionNodesAreRecognisedOnlyAsDirectChildrenOfTheCurrentStyle)
{
    loadXml (R"(<magic><Styles><Style>
                  <Nodes><knob/></Nodes><Classes><big><media/></big></Classes>
                  <Types><Slider/></Types><Palettes><default/></Palettes>
                </Style></Styles><View><Slider/></View></magic>)");

    const auto idNode = section (IDs::nodes).getChild (0);
    const auto classNode = section (IDs::classes).getChild (0);
    const auto typeNode = section (IDs::types).getChild (0);
    const auto paletteNode = section (IDs::palettes).getChild (0);

    // A node's place decides, not its type. The Slider in the layout has the same type as the
    // entry under Types but is no type node, the media child lies one level too deep, and a
    // section does not count as one of its own entries. An invalid tree is accepted and belongs to
    // none of the four kinds.
    struct Case { const char* description; juce::ValueTree tree; bool id, cls, type, palette; };

    const std::vector<Case> cases {
        { "id entry",      idNode,                      true,  false, false, false },
        { "class entry",   classNode,                   false, true,  false, false },
        { "type entry",    typeNode,                    false, false, true,  false },
        { "palette",       paletteNode,                 false, false, false, true },
        { "media child",   classNode.getChild (0),      false, false, false, false },
        { "section",       section (IDs::classes),      false, false, false, false },
        { "layout node",   find (IDs::slider),          false, false, false, false },
        { "invalid",       juce::ValueTree(),           false, false, false, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (sheet.isIdNode (c.tree), c.id) << c.description;
        EXPECT_EQ (sheet.isClassNode (c.tree), c.cls) << c.description;
        EXPECT_EQ (sheet.isTypeNode (c.tree), c.type) << c.description;
        EXPECT_EQ (sheet.isColourPaletteNode (c.tree), c.palette) << c.description;
    }
}

TEST_F (StylesheetTest, StyleClassesAreAddedOnceAndDeletedWithUndo)
{
    loadXml (R"(<magic><Styles><Style/></Styles></magic>)");
    auto& undo = builder.getUndoManager();

    const auto added = sheet.addStyleClass ("fresh", &undo);
    EXPECT_TRUE (sheet.isClassNode (added));
    // Adding a name that exists returns the very same node, as == compares identity, so entries
    // already in the class are kept. An empty name is refused with an invalid tree.
    EXPECT_TRUE (sheet.addStyleClass ("fresh", &undo) == added);
    sheet.addStyleClass ("second", &undo);
    EXPECT_FALSE (sheet.addStyleClass ("", &undo).isValid());
    EXPECT_EQ (sheet.getStyleClassNames().joinIntoString (","), "fresh,second");

    // Starts a transaction for the deletion alone, so the undo restores "fresh" without also
    // taking back the two additions. The class returns to its old place before "second", which
    // matters where the order of children is shown. Deleting an unknown name changes nothing.
    undo.beginNewTransaction();
    sheet.deleteStyleClass ("fresh", &undo);
    sheet.deleteStyleClass ("missing", &undo);
    EXPECT_EQ (sheet.getStyleClassNames().joinIntoString (","), "second");

    undo.undo();
    EXPECT_EQ (sheet.getStyleClassNames().joinIntoString (","), "fresh,second");
}

TEST_F (StylesheetTest, AttachedListenersHearChangesOfTheCurrentStyle)
{
    // Counts property changes anywhere below the tree it is attached to; ValueTree calls its
    // listeners directly from setProperty, so no message loop is needed.
    struct PropertyCounter : public juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override   { ++changes; }
        int changes = 0;
    } counter;

    loadXml (R"(<magic><Styles><Style><Types><Slider/></Types></Style></Styles></magic>)");
    sheet.addListener (&counter);
    section (IDs::types).getChild (0).setProperty (IDs::border, 3, nullptr);
    EXPECT_EQ (counter.changes, 1);

    // The listener is a local object and the sheet outlives it, so it must be detached before the
    // test ends. The next edit then leaves the count at 1.
    sheet.removeListener (&counter);
    section (IDs::types).getChild (0).setProperty (IDs::border, 4, nullptr);
    EXPECT_EQ (counter.changes, 1);
}

TEST_F (StylesheetTest, StyleWithoutSectionsOrWithoutStyleFallsToAttributesAndDefaults)
{
    // The first layout has a style without sections, the second selects a name that no style has.
    // In both, the slider's id and class refer to nothing, so border comes from its own attribute,
    // padding stays void and flex-direction falls to the builder's default.
    const std::vector<const char*> layouts {
        R"(<magic><Styles><Style/></Styles><View><Slider id="a" class="b" border="1"/></View></magic>)",
        R"(<magic><Styles selected="none"><Style name="x"/></Styles><View><Slider id="a" class="b" border="1"/></View></magic>)",
    };

    for (const auto* layout : layouts)
    {
        loadXml (layout);
        const auto slider = find (IDs::slider);
        EXPECT_EQ (describe (sheet.getStyleProperty (IDs::border, slider)), "1") << layout;
        EXPECT_TRUE (sheet.getStyleProperty (IDs::padding, slider).isVoid()) << layout;
        EXPECT_EQ (describe (sheet.getStyleProperty (IDs::flexDirection, slider)), "row") << layout;
    }
}

//==============================================================================
TEST (JustificationTest, NamesAndFlagsComeInTableOrder)
{
    // The numbers are sums of juce::Justification flags: left 1, right 2, horizontally centred 4,
    // top 8, bottom 16, vertically centred 32. "centred" is thus 32 + 4 = 36 and "top-right" 8 + 2
    // = 10. The position in the list is checked as well, so inserting or reordering a choice has
    // to be matched here.
    const std::vector<std::pair<const char*, int>> expected {
        { "centred", 36 }, { "top-left", 9 }, { "centred-left", 33 }, { "bottom-left", 17 },
        { "centred-top", 12 }, { "centred-bottom", 20 }, { "top-right", 10 },
        { "centred-right", 34 }, { "bottom-right", 18 },
    };

    const auto choices = vantor::makeJustificationsChoices();
    const auto names = vantor::getChoiceNames (choices);

    // Stops on a different count before the loop uses its index on the names.
    ASSERT_EQ (names.size(), static_cast<int> (expected.size()));

    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (names[static_cast<int> (i)].toStdString(), expected[i].first);
        EXPECT_EQ (static_cast<int> (choices[expected[i].first]), expected[i].second) << expected[i].first;
    }
}

//==============================================================================
TEST (DefaultStyleTest, WrittenAsXmlWithSectionsChildrenAndPropertiesInOrder)
{
    // Each line: depth, tag and the attributes in written order.
    const std::vector<std::string> expected {
        "0 Style name=default",
        "1 Nodes",
        "1 Classes",
        "2 plot-view border=2 background-color=black border-color=silver display=contents",
        "2 nomargin margin=0 padding=0 border=0",
        "2 group margin=0 padding=0 border=0 flex-direction=column",
        "2 transparent background-color=transparentblack",
        "1 Types",
        "2 Slider border=0 slider-textbox=textbox-below",
        "2 ToggleButton border=0 max-height=50 caption-size=0 text=Active",
        "2 TextButton border=0 max-height=50 caption-size=0",
        "2 ComboBox border=0 max-height=50 caption-size=0",
        "2 Plot border=0 margin=0 padding=0 background-color=00000000 radius=0",
        "2 XYDragComponent border=0 margin=0 padding=0 background-color=00000000 radius=0",
    };

    // The style is written to text and parsed again, so the comparison covers what ends up in a
    // saved layout, including the order of attributes.
    const auto xmlText = Stylesheet::createDefaultStyle().toXmlString();
    const auto xml = juce::parseXML (xmlText);
    ASSERT_NE (xml, nullptr);

    std::vector<std::string> written;
    // A std::function is used because the lambda calls itself by name. It writes a parent before
    // its children, and with the depth at the start of each line the flat list fixes the whole
    // shape of the tree.
    std::function<void (const juce::XmlElement&, int)> walk = [&] (const juce::XmlElement& element, int depth)
    {
        auto line = std::to_string (depth) + " " + element.getTagName().toStdString();

        for (int i = 0; i < element.getNumAttributes(); ++i)
            line += " " + element.getAttributeName (i).toStdString() + "=" + element.getAttributeValue (i).toStdString();

        written.push_back (line);

        for (const auto* child : element.getChildIterator())
            walk (*child, depth + 1);
    };
    walk (*xml, 0);

    EXPECT_EQ (written, expected);
}

TEST (DefaultStyleTest, NumbersAreIntegersAndEveryCallMakesANewTree)
{
    const auto first = Stylesheet::createDefaultStyle();
    const auto second = Stylesheet::createDefaultStyle();

    // The two trees have equal content but are different nodes, so editing one style leaves the
    // next caller's untouched. Returning a shared tree would fail here.
    EXPECT_FALSE (first == second);
    EXPECT_TRUE (first.isEquivalentTo (second));

    const auto plotView = first.getChildWithName (IDs::classes).getChildWithName ("plot-view");
    // Built in code, the numbers are real integers; the same style read from XML would hold
    // strings.
    EXPECT_TRUE (plotView.getProperty (IDs::border).isInt());
    EXPECT_TRUE (plotView.getProperty (IDs::display).isString());
    EXPECT_FALSE (first.getChildWithName (IDs::palettes).isValid());
}

TEST (DefaultStyleTest, ColourTextsOfTheBuiltInStyleResolve)
{
    struct Case { const char* text; juce::Colour expected; };

    const std::vector<Case> cases {
        { "black",            juce::Colours::black },
        { "silver",           juce::Colours::silver },
        { "transparentblack", juce::Colours::transparentBlack },
        { "00000000",         juce::Colours::transparentBlack },
    };

    // These are the colour texts the built-in style uses. The two transparent spellings must both
    // end as 00000000, although one is recognised as a word and the other read as digits.
    for (const auto& c : cases)
        EXPECT_EQ (hex (Stylesheet::parseColour (c.text)), hex (c.expected)) << c.text;
}

TEST_F (StylesheetTest, LayoutWithoutStyleResolvesAgainstTheBuiltInStyle)
{
    // Without a Styles node the lookups are answered by the built-in style: the nested view gets
    // its display from class "plot-view" and the button its text from the ToggleButton type entry.
    loadXml (R"(<magic><View><View class="plot-view"><Plot class="transparent"/></View><ToggleButton/></View></magic>)");

    EXPECT_EQ (describe (sheet.getStyleProperty (IDs::display, find (IDs::view))), "contents");
    // Follows the full path of a colour: the cascade gives a text, which getColour then turns into
    // a colour.
    EXPECT_EQ (hex (sheet.getColour (sheet.getStyleProperty (IDs::backgroundColor, find (IDs::plot)).toString())), "00000000");
    EXPECT_EQ (describe (sheet.getStyleProperty (IDs::toggleText, find (IDs::toggleButton))), "Active");
}

} // namespace
