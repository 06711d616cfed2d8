#include "../EngineFixture.h"

#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Core/vantor_LayoutText.h>

#include <functional>
#include <string>
#include <vector>

namespace IDs = vantor::IDs;
using Limits = vantor::LayoutText;

namespace
{

const char* const goodLayout = R"(<magic><View id="root"><TestItem id="a"/></View></magic>)";

std::string repeated (const std::string& part, int times)
{
    std::string result;
    result.reserve (part.size() * static_cast<size_t> (std::max (times, 0)));

    for (int i = 0; i < times; ++i)
        result += part;

    return result;
}

/** A layout whose root "magic" holds views nested to the given depth (the root counting as one). */
std::string nestedViews (int depth, const std::string& viewAttributes = {})
{
    const auto views = depth - 1;
    return "<magic>" + repeated ("<View" + viewAttributes + ">", views) + repeated ("</View>", views) + "</magic>";
}

/** One view with the given number of children of the given element. */
std::string wideView (int children, const std::string& display = "flexbox", const std::string& child = "<Label/>")
{
    return "<magic><View display=\"" + display + "\">" + repeated (child, children) + "</View></magic>";
}

/** As many elements as a layout may hold (and some more): views of the most children in one view. */
std::string mostElements (int more)
{
    const auto belowTheView = Limits::maxElements - 2 + more;
    const auto fullViews = belowTheView / Limits::maxChildren;
    const auto rest = belowTheView % Limits::maxChildren;
    const auto fullView = "<View>" + repeated ("<Label/>", Limits::maxChildren - 1) + "</View>";

    return "<magic><View>" + repeated (fullView, fullViews)
           + (rest > 0 ? "<View>" + repeated ("<Label/>", rest - 1) + "</View>" : std::string())
           + "</View></magic>";
}

std::string labelWithCaption (size_t bytes)
{
    return "<magic><View><Label caption=\"" + std::string (bytes, 'W') + "\"/></View></magic>";
}

std::string propertyPath (int parts)
{
    std::string path;

    for (int i = 0; i < parts; ++i)
        path += (i > 0 ? ":" : "") + std::string ("p");

    return path;
}

std::string sliderBoundTo (const std::string& path)
{
    return "<magic><View><Slider value=\"" + path + "\"/></View></magic>";
}

/** Recursive style classes on every one of the nested views. */
std::string recursiveClasses (int depth)
{
    std::string classes;

    for (int i = 0; i < depth; ++i)
        classes += "<c" + std::to_string (i) + " border=\"1\" recursive=\"1\"/>";

    std::string open, close;

    for (int i = 0; i < depth - 3; ++i)
    {
        open += "<View class=\"c" + std::to_string (i) + "\">";
        close += "</View>";
    }

    return "<magic><Styles selected=\"s\"><Style name=\"s\"><Classes>" + classes + "</Classes></Style></Styles>"
           + open + close + "</magic>";
}

/** A label with the given number of empty attributes, their names as short as they can be. */
std::string labelWithAttributes (int count)
{
    std::string attributes;

    for (int i = 0; i < count; ++i)
    {
        std::string name;

        for (int rest = i; rest > 0 || name.empty(); rest /= 26)
            name += static_cast<char> ('a' + rest % 26);

        attributes += " " + name + "=\"\"";
    }

    return "<magic><View><Label" + attributes + "/></View></magic>";
}

/** A step sequencer's grid: rows of buttons, each row a view. */
std::string buttonGrid (int rows, int columns)
{
    return "<magic><View flex-direction=\"column\">"
           + repeated ("<View>" + repeated ("<TextButton text=\"step\"/>", columns) + "</View>", rows)
           + "</View></magic>";
}

/** A layout text and what the loader says of it: nothing when it takes it, else its reason, or the
    end of its reason when the start quotes a number the case does not spell out. */
struct LayoutCase
{
    const char* name;
    std::string text;
    const char* refusal;

    bool accepted() const noexcept    { return refusal == nullptr; }
};

/** Each shape the loader must refuse beside the largest of it that it must still take. */
std::vector<LayoutCase> limitCases()
{
    return {
        { "views nested to the deepest level", nestedViews (Limits::maxDepth), nullptr },
        { "one level deeper", nestedViews (Limits::maxDepth + 1), "View at depth 33, at most 32" },
        { "1 000 nested views", nestedViews (1000), "View at depth 33, at most 32" },
        { "30 000 nested views (overflowed the parser's stack)", nestedViews (30000), "View at depth 33, at most 32" },
        { "the most children of one view", wideView (Limits::maxChildren), nullptr },
        { "one child more", wideView (Limits::maxChildren + 1), "1 025 children under View at depth 2, at most 1 024" },
        { "46 341 flexbox children (overflowed FlexBox's arithmetic)", wideView (46341), "1 025 children under View at depth 2, at most 1 024" },
        { "a 16 x 16 grid of buttons", buttonGrid (16, 16), nullptr },
        { "256 buttons in one view", wideView (256, "flexbox", "<TextButton/>"), nullptr },
        { "the most tabs", wideView (Limits::maxChildren, "tabbed", "<View/>"), nullptr },
        { "10 000 tabs", wideView (10000, "tabbed", "<View/>"), "1 025 children under View at depth 2, at most 1 024" },
        { "the most elements, in views of the most children", mostElements (0), nullptr },
        { "one element more", mostElements (1), "element 8 193 of at most 8 192" },
        { "the longest caption", labelWithCaption (Limits::maxAttributeBytes), nullptr },
        { "one byte longer", labelWithCaption (Limits::maxAttributeBytes + 1), "a value of 16 385 bytes in Label, at most 16 384" },
        { "the most attributes in one element", labelWithAttributes (Limits::maxAttributes), nullptr },
        { "one attribute more", labelWithAttributes (Limits::maxAttributes + 1), "1 025 attributes in Label, at most 1 024" },
        { "100 000 attributes in one element (one edit took 95 s)", labelWithAttributes (100000), "1 025 attributes in Label, at most 1 024" },
        { "a 50 MB caption", labelWithCaption (50u << 20), "bytes, at most 1 048 576" },
        { "a 2 MB text between elements", "<magic><View>" + std::string (2u << 20, 'x') + "</View></magic>", "bytes, at most 1 048 576" },
        { "a property path of the most parts", sliderBoundTo (propertyPath (Limits::maxPropertyPathParts)), nullptr },
        { "one part more", sliderBoundTo (propertyPath (Limits::maxPropertyPathParts + 1)),
          "a property path of 33 parts in value of Slider, at most 32" },
        { "a 10 000-part visibility path", "<magic><View visibility=\"" + propertyPath (10000) + "\"/></magic>",
          "a value of 19 999 bytes in View, at most 16 384" },
        { "recursive classes on the deepest views", recursiveClasses (Limits::maxDepth), nullptr },
        { "3 000 levels of recursive classes", recursiveClasses (3000), "1 025 children under Classes at depth 4, at most 1 024" },
    };
}

/** Markup that hides elements from a careless scan, or that JUCE's parser would expand. */
std::vector<LayoutCase> evasionCases()
{
    // Deep enough to leave the bounds, short enough to fit in one attribute value.
    const auto deep = repeated ("<View>", 4 * Limits::maxDepth);

    return {
        { "a quote inside a comment between attributes hides nothing",
          "<magic><View <!-- \" --> >" + deep + "\" ></View></magic>", "View at depth 33, at most 32" },
        { "a comment closed right after it opened is not closed",
          "<magic><View <!--> \" --> >" + deep + "\" ></View></magic>", "View at depth 33, at most 32" },
        { "a processing instruction between attributes", "<magic><View <?x \"?> >" + deep + "\" ></View></magic>",
          "View at depth 33, at most 32" },
        { "elements after character data", "<magic><View><![CDATA[ \" ]]>" + deep + "</View></magic>",
          "View at depth 33, at most 32" },
        { "elements after a comment", "<magic><!-- \" -->" + deep + "</magic>", "View at depth 33, at most 32" },
        { "a processing instruction inside an element (JUCE's parser never returned from it)",
          "<magic><?a?>x</magic>", "a processing instruction inside an element at byte 7" },
        { "a document type declaration",
          "<!DOCTYPE magic [<!ENTITY a \"<View/>\">]><magic><View>&a;</View></magic>", "a document type declaration" },
        { "nested entities",
          "<!DOCTYPE magic [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
          "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><magic><View caption=\"&c;&c;&c;\"/></magic>",
          "a document type declaration" },
        { "a self-referring entity", "<!DOCTYPE magic [<!ENTITY a \"&a;\">]><magic><View caption=\"&a;\"/></magic>",
          "a document type declaration" },
        { "an unclosed comment", "<magic><View/><!-- </magic>", "a comment never closed at byte 14" },
        { "an unclosed quote", "<magic><View caption=\"x/></magic>", "a quoted value in View never closed at byte 21" },
        { "a stray close tag", "<magic/></View>", "a close tag with no element open at byte 8" },
        { "a header, comments and character data in their places",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a layout -->\n<magic><View caption='a \"quoted\" &amp; &lt;b&gt;'>"
          "<![CDATA[<View><View>]]><Label/><!-- <View> --></View></magic>", nullptr },
    };
}

} // namespace

//==============================================================================
TEST (LayoutLimitsTest, TextBeyondABoundIsRefusedWithItsReasonAndTheLargestWithinIsTaken)
{
    for (const auto& cases : { limitCases(), evasionCases() })
    {
        for (const auto& c : cases)
        {
            const auto reading = Limits::read (c.text.data(), c.text.size());
            EXPECT_EQ (reading.xml != nullptr, c.accepted()) << c.name;

            if (c.accepted())
                EXPECT_EQ (reading.refusal, juce::String()) << c.name;
            else
                EXPECT_TRUE (reading.refusal.endsWith (c.refusal)) << c.name << ": " << reading.refusal;

            // The state keeps the layout it had, and says why it refused the new one.
            vantor::MagicGUIState state;
            ASSERT_TRUE (state.setGuiValueTree (goodLayout).wasOk());
            const auto before = state.getGuiTree().toXmlString();

            const auto result = state.setGuiValueTree (c.text.c_str());

            EXPECT_EQ (result.wasOk(), c.accepted()) << c.name;
            EXPECT_EQ (state.getGuiTree().toXmlString() == before, ! c.accepted()) << c.name;
            EXPECT_EQ (state.getLastLayoutRefusal(), result.getErrorMessage()) << c.name;

            if (! c.accepted())
                EXPECT_EQ (result.getErrorMessage(), "layout refused: " + reading.refusal) << c.name;
        }
    }
}

TEST (LayoutLimitsTest, TheScanBeforeParsingFindsWhatMarkupHides)
{
    // The parsed tree is measured again, so this is what keeps a hostile text from the parser's stack.
    for (const auto& c : evasionCases())
        EXPECT_EQ (Limits::scanIsWithinLimits (c.text.data(), c.text.size()), c.accepted()) << c.name;
}

TEST (LayoutLimitsTest, EveryAcceptedShapeBuildsLaysOutAndPaintsWithTheEngineItems)
{
    for (const auto& c : limitCases())
    {
        if (! c.accepted())
            continue;

        EngineHarness engine;
        engine.builder->registerJUCELookAndFeels();
        engine.builder->registerJUCEFactories();
        engine.build (c.text.c_str(), 640, 480);
        ASSERT_NE (engine.builder->getRootItem(), nullptr) << c.name;

        juce::Image image (juce::Image::ARGB, 640, 480, true);
        juce::Graphics g (image);
        engine.parent.paintEntireComponent (g, false);

        engine.parent.setSize (37, 23);
        engine.builder->updateLayout();
        engine.parent.paintEntireComponent (g, false);
    }
}

TEST (LayoutLimitsTest, AGridOfSixteenBySixteenButtonsShowsEveryButton)
{
    EngineHarness engine;
    engine.builder->registerJUCELookAndFeels();
    engine.builder->registerJUCEFactories();
    engine.build (buttonGrid (16, 16).c_str(), 640, 480);

    std::vector<juce::TextButton*> buttons;
    std::function<void (juce::Component&)> collect = [&] (juce::Component& component)
    {
        if (auto* button = dynamic_cast<juce::TextButton*> (&component))
            buttons.push_back (button);

        for (auto* child : component.getChildren())
            collect (*child);
    };
    collect (engine.parent);

    ASSERT_EQ (buttons.size(), 256u);

    for (const auto* button : buttons)
    {
        EXPECT_TRUE (button->isVisible());
        EXPECT_GE (button->getWidth(), 20);
        EXPECT_GE (button->getHeight(), 20);
    }
}

TEST (LayoutLimitsTest, APathOfTooManyPartsGivesADetachedValue)
{
    vantor::MagicGUIState state;
    const auto longest = juce::String (propertyPath (Limits::maxPropertyPathParts));

    state.getPropertyAsValue (longest).setValue (5);
    EXPECT_EQ (static_cast<int> (state.getPropertyAsValue (longest).getValue()), 5);

    auto detached = state.getPropertyAsValue (juce::String (propertyPath (10000)));
    detached.setValue (7);
    EXPECT_EQ (state.getPropertyRoot().getChildWithName ("p").getNumChildren(), 1) << "only the accepted path made nodes";
}

TEST (LayoutLimitsTest, MeasuresTheShapeOfATree)
{
    const auto tree = juce::ValueTree::fromXml ("<a><b><c/><c/><c/></b><b/></a>");
    const auto extent = Limits::measure (tree);

    EXPECT_EQ (extent.depth, 3);
    EXPECT_EQ (extent.nodes, 6);
    EXPECT_EQ (extent.widestNode, 3);
    EXPECT_EQ (Limits::measure ({}).nodes, 0);
}

//==============================================================================
TEST_F (EngineFixture, DroppedXmlBeyondTheBoundsChangesNothing)
{
    build (goodLayout);
    builder->setEditMode (true);
    const auto before = state.getGuiTree().toXmlString();

    // The second is within the bounds as text, but under the root view it would be a level too deep.
    const auto levels = Limits::maxDepth - 1;

    for (const auto& dropped : std::vector<std::string> { repeated ("<View>", 30000), repeated ("<View>", levels) + repeated ("</View>", levels),
                                 "<View>" + repeated ("<TestItem/>", Limits::maxChildren + 1) + "</View>",
                                 "<!DOCTYPE View [<!ENTITY a \"&a;\">]><View caption=\"&a;\"/>" })
    {
        const juce::DragAndDropTarget::SourceDetails details (juce::String (dropped), nullptr, {});
        builder->findGuiItemWithId ("a")->itemDropped (details);

        EXPECT_EQ (state.getGuiTree().toXmlString(), before) << dropped.substr (0, 40);
    }
}

TEST_F (EngineFixture, MovesAndDropsNeverMakeALayoutTheLoaderWouldRefuse)
{
    // The deepest layout the loader takes: a test item at the bottom of nested views, and beside
    // them a view holding another.
    const auto views = Limits::maxDepth - 3;
    const auto deepest = R"(<magic><View id="top">)" + repeated ("<View>", views) + R"(<TestItem id="bottom"/>)"
                         + repeated ("</View>", views) + R"(<View id="side"><TestItem id="a"/></View></View></magic>)";
    build (deepest.c_str());
    ASSERT_NE (builder->findGuiItemWithId ("bottom"), nullptr);

    auto tree = state.getGuiTree();
    const auto before = tree.toXmlString();
    const auto bottom = builder->findGuiItemWithId ("bottom")->getConfigNode();
    auto side = builder->findGuiItemWithId ("side")->getConfigNode();
    const auto a = side.getChild (0);

    // The side view moved beside the bottom item, or a new view holding an item, would be a level too deep.
    builder->draggedItemOnto (side, bottom);
    builder->draggedItemOnto (juce::ValueTree (IDs::view).getOrCreateChildWithName ("TestItem", nullptr).getParent(), bottom);
    EXPECT_EQ (tree.toXmlString(), before);

    // Its item fits there; and a node beside a node without a parent has nowhere to go and stays.
    builder->draggedItemOnto (a, bottom);
    EXPECT_EQ (a.getParent(), bottom.getParent());
    builder->draggedItemOnto (bottom, tree);
    EXPECT_TRUE (bottom.getParent().isValid());

    // A view full of children takes none more, but its own children still move within it.
    auto full = juce::ValueTree (IDs::view);

    for (int i = 0; i < Limits::maxChildren; ++i)
        full.appendChild (juce::ValueTree ("TestItem", { { IDs::id, juce::String (i) } }), nullptr);

    side.appendChild (full, nullptr);
    builder->draggedItemOnto (juce::ValueTree ("TestItem"), full);
    EXPECT_EQ (full.getNumChildren(), Limits::maxChildren);
    builder->draggedItemOnto (full.getChild (0), full.getChild (5));
    EXPECT_EQ (full.getChild (4)[IDs::id].toString(), "0");
}
