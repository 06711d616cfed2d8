// The work styling costs: how often each item is styled and coloured, and how many class references
// the stylesheet reads, for builds, refreshes, class edits, palette edits and media-range crossings.
// A tree of views nested deep, each naming many recursive classes, must cost its class references,
// not those times its depth; and the answers must stay those of the cascade.

#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Layout/vantor_Stylesheet.h>
#include <vantor_gui_magic/State/vantor_MagicGUIState.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace IDs = vantor::IDs;

namespace
{

const juce::Identifier probeType { "Probe" };

/** An item that counts how often it is styled and coloured, and keeps the border it was styled with. */
class ProbeItem : public vantor::GuiItem
{
public:
    using GuiItem::GuiItem;

    static std::unique_ptr<vantor::GuiItem> factory (vantor::LayoutContext& builder, const juce::ValueTree& node)
    {
        return std::make_unique<ProbeItem> (builder, node);
    }

    juce::Component* getWrappedComponent() override     { return &widget; }

    void update() override
    {
        ++styled;
        auto& sheet = getMagicBuilder().getStylesheet();
        border = sheet.getStyleProperty (IDs::border, configNode, true, &origin);
        recursiveBorder = sheet.getStyleProperty (IDs::border, configNode, false);
    }

    int styled = 0, coloured = 0;
    juce::var border, recursiveBorder;
    juce::ValueTree origin;

protected:
    void updateOwnColours() override
    {
        GuiItem::updateOwnColours();
        ++coloured;
    }

private:
    juce::Component widget;
};

/** A builder with the probe registered, and the parent it builds into. */
class StyleWorkTest : public ::testing::Test
{
protected:
    StyleWorkTest()
    {
        builder.registerFactory (probeType, &ProbeItem::factory);
    }

    void build (const juce::String& layout, int width = 400, int height = 300)
    {
        ASSERT_TRUE (state.setGuiValueTree (layout.toRawUTF8()).wasOk()) << state.getLastLayoutRefusal();
        parent.setSize (width, height);
        builder.createGUI (parent);
        builder.updateLayout();
    }

    /** Every probe of the built tree, by its node's id. */
    std::map<juce::String, ProbeItem*> probes() const
    {
        std::map<juce::String, ProbeItem*> found;

        std::function<void (vantor::GuiItem&)> walk = [&] (vantor::GuiItem& item)
        {
            if (auto* probe = dynamic_cast<ProbeItem*> (&item))
                found[probe->getConfigNode().getProperty (IDs::id).toString()] = probe;

            if (auto* container = dynamic_cast<vantor::Container*> (&item))
                for (auto& child : *container)
                    walk (*child);
        };

        if (auto* root = builder.getRootItem())
            walk (*root);

        return found;
    }

    void resetCounts()
    {
        for (auto& [id, probe] : probes())
            probe->styled = probe->coloured = 0;

        readBefore = sheet.getClassReferencesRead();
    }

    juce::int64 referencesReadSinceReset() const
    {
        return sheet.getClassReferencesRead() - readBefore;
    }

    vantor::MagicGUIState state;
    vantor::MagicGUIBuilder builder { state };
    vantor::Stylesheet& sheet = builder.getStylesheet();
    juce::Component parent;
    juce::int64 readBefore = 0;
};

/** Classes r0 .. r(count - 1), each setting "border" to its number; recursive or not. */
juce::String numberedClasses (int count, bool recursive)
{
    juce::String classes;

    for (int i = 0; i < count; ++i)
        classes << "<r" << i << " border=\"" << i << "\"" << (recursive ? " recursive=\"1\"" : "") << "/>";

    return classes;
}

/** The names of those classes, starting at the given one and going round. */
juce::String classList (int count, int first)
{
    juce::StringArray names;

    for (int i = 0; i < count; ++i)
        names.add ("r" + juce::String ((first + i) % count));

    return names.joinIntoString (" ");
}

/** A chain of views nested to the given depth, each naming the classes (rotated by one more at each
    level when asked) and holding a probe "p<level>". */
juce::String chainLayout (int depth, int classes, bool recursive, bool rotate)
{
    juce::String body;

    for (int level = 0; level < depth; ++level)
        body << R"(<View class=")" << classList (classes, rotate ? level : 0) << R"("><Probe id="p)" << level << R"("/>)";

    for (int level = 0; level < depth; ++level)
        body << "</View>";

    return "<magic><Styles><Style><Classes>" + numberedClasses (classes, recursive)
           + "</Classes></Style></Styles><View>" + body + "</View></magic>";
}

struct ChainCase
{
    const char* description;
    int depth, classes;
    bool recursive, rotate;
};

const ChainCase chainCases[] {
    { "the same recursive classes at every level", 24, 12, true, false },
    { "recursive classes in another order at each level", 24, 12, true, true },
    { "classes that are not recursive", 24, 12, false, true },
};

//==============================================================================
TEST_F (StyleWorkTest, NestedClassesCostTheirReferencesOnceForABuildARefreshAndAPaletteEdit)
{
    for (const auto& chain : chainCases)
    {
        SCOPED_TRACE (chain.description);
        const auto references = chain.depth * chain.classes;

        readBefore = sheet.getClassReferencesRead();
        build (chainLayout (chain.depth, chain.classes, chain.recursive, chain.rotate));
        EXPECT_LE (referencesReadSinceReset(), 2 * references) << "building";

        auto built = probes();
        ASSERT_EQ ((int) built.size(), chain.depth);

        for (const auto& [id, probe] : built)
        {
            EXPECT_EQ (probe->styled, 1) << id << " when built";
            EXPECT_EQ (probe->coloured, 1) << id << " when built";
        }

        // The first class a probe's nearest view names answers; without recursion nothing reaches it.
        for (int level = 0; level < chain.depth; ++level)
        {
            const auto expected = chain.recursive ? juce::var ((chain.rotate ? level : 0) % chain.classes) : juce::var();
            EXPECT_EQ (built["p" + juce::String (level)]->border, expected) << "level " << level;
        }

        resetCounts();
        builder.changeListenerCallback (nullptr);
        EXPECT_LE (referencesReadSinceReset(), 2 * references) << "a full refresh";

        for (const auto& [id, probe] : probes())
        {
            EXPECT_EQ (probe->styled, 1) << id << " in a full refresh";
            EXPECT_EQ (probe->coloured, 1) << id << " in a full refresh";
        }

        resetCounts();
        sheet.addPaletteEntry ("accent", juce::Colours::red);
        EXPECT_LE (referencesReadSinceReset(), 2 * references) << "a palette edit";

        for (const auto& [id, probe] : probes())
        {
            EXPECT_EQ (probe->styled, 0) << id << " in a palette edit";
            EXPECT_EQ (probe->coloured, 1) << id << " in a palette edit";
        }
    }
}

TEST_F (StyleWorkTest, AnEditOfAClassRestylesEachItemUnderItsViewsOnce)
{
    build (chainLayout (20, 4, true, false));
    auto classNode = sheet.getCurrentStyle().getChildWithName (IDs::classes).getChildWithName ("r0");
    ASSERT_TRUE (classNode.isValid());

    resetCounts();
    classNode.setProperty (IDs::border, 7, nullptr);

    for (const auto& [id, probe] : probes())
    {
        EXPECT_EQ (probe->styled, 1) << id;
        EXPECT_EQ (probe->coloured, 1) << id;
        EXPECT_EQ (probe->border, juce::var (7)) << id;
    }

    EXPECT_LE (referencesReadSinceReset(), 2 * 20 * 4);
}

TEST_F (StyleWorkTest, AMediaRangeCrossingRestylesOnlyTheItemsOfTheClassesItTurnsOnOrOff)
{
    // Probe q<i> names class m<i>, in force at widths 200 + i only; view v names the recursive
    // class wide, in force from 210 on, and holds probes w0 and w1.
    juce::String classes, probesInRoot;

    for (int i = 0; i < 16; ++i)
    {
        classes << "<m" << i << R"( border=")" << (100 + i) << R"("><media min-width=")" << (200 + i)
                << R"(" max-width=")" << (201 + i) << R"("/></m)" << i << ">";
        probesInRoot << R"(<Probe id="q)" << i << R"(" class="m)" << i << R"("/>)";
    }

    classes << R"(<wide border="50" recursive="1"><media min-width="210"/></wide>)";

    build ("<magic><Styles><Style><Classes>" + classes + "</Classes></Style></Styles><View>" + probesInRoot
           + R"(<View id="v" class="wide"><Probe id="w0"/><Probe id="w1"/></View></View></magic>)", 190, 300);

    resetCounts();

    for (int width = 191; width <= 230; ++width)
    {
        parent.setSize (width, 300);
        builder.updateLayout();

        for (auto& [id, probe] : probes())
        {
            const auto index = id.substring (1).getIntValue();
            const auto expected = id.startsWith ("q") ? (width == 200 + index ? juce::var (100 + index) : juce::var())
                                                      : (width >= 210 ? juce::var (50) : juce::var());
            EXPECT_EQ (probe->border, expected) << id << " at width " << width;
        }
    }

    // Each q class turns on once and off once; wide turns on once.
    for (auto& [id, probe] : probes())
        EXPECT_EQ (probe->styled, id.startsWith ("q") ? 2 : 1) << id;
}

/** Class c<level>: recursive, with "border" set to its level when the level is even and "padding"
    when it is a multiple of 3, and `filler` properties of its own: chains of these classes hand
    down more values than are copied at each level, so the layers below are linked. */
juce::String manyPropertyClasses (int levels, int filler)
{
    juce::String classes;

    for (int level = 0; level < levels; ++level)
    {
        classes << "<c" << level << R"( recursive="1")";

        if (level % 2 == 0)
            classes << R"( border=")" << level << "\"";

        if (level % 3 == 0)
            classes << R"( padding=")" << level << "\"";

        for (int i = 0; i < filler; ++i)
            classes << " f" << level << "-" << i << R"(="1")";

        classes << "/>";
    }

    return classes;
}

TEST_F (StyleWorkTest, AnswersHandedDownThroughManyValuesAreTheCascadesAnswers)
{
    // Three chains side by side: two naming c0, c1, ... in turn (so they may share what is handed
    // down), one naming them the other way round; a probe at each level.
    constexpr int levels = 12, filler = 40;
    juce::String body;

    for (int chain = 0; chain < 3; ++chain)
    {
        for (int level = 0; level < levels; ++level)
            body << R"(<View class="c)" << (chain == 2 ? levels - 1 - level : level) << R"("><Probe id="p)" << chain << "-"
                 << level << R"("/>)";

        for (int level = 0; level < levels; ++level)
            body << "</View>";
    }

    build ("<magic><Styles><Style><Classes>" + manyPropertyClasses (levels, filler) + "</Classes></Style></Styles><View>"
           + body + "</View></magic>");

    const auto built = probes();
    ASSERT_EQ ((int) built.size(), 3 * levels);

    for (const auto& [id, probe] : built)
    {
        SCOPED_TRACE (id);
        const auto chain = id.substring (1).getIntValue();
        const auto level = id.fromFirstOccurrenceOf ("-", false, false).getIntValue();

        // The nearest view whose class sets the property answers.
        const auto nearestSetting = [&] (int every) -> juce::var
        {
            for (int above = level; above >= 0; --above)
                if (const auto named = chain == 2 ? levels - 1 - above : above; named % every == 0)
                    return named;

            return {};
        };

        const auto& node = probe->getConfigNode();
        juce::ValueTree origin;
        EXPECT_EQ (probe->border, nearestSetting (2)) << "styled";
        EXPECT_EQ (probe->recursiveBorder, nearestSetting (2)) << "styled, recursive classes only";
        EXPECT_EQ (sheet.getStyleProperty (IDs::border, node, true, &origin), probe->border) << "asked alone";
        EXPECT_EQ (origin, probe->origin) << "asked alone";
        EXPECT_EQ (sheet.getStyleProperty (IDs::padding, node), nearestSetting (3)) << "asked alone";

        // A value only the outermost view's class holds reaches the innermost probe.
        const auto outermost = chain == 2 ? levels - 1 : 0;
        EXPECT_EQ (sheet.getStyleProperty ("f" + juce::String (outermost) + "-7", node), juce::var (1)) << "asked alone";
    }
}

//==============================================================================
struct CascadeCase
{
    const char* description;
    const char* views;     // nested views around the probe, outermost first: their class texts
    const char* probeClass;
    int expected;          // -1: void
    const char* origin;    // the type of the tree that answered, empty for the default
    int expectedRecursive; // the answer from recursive classes only; -1: void
};

// a: recursive, border 1; c: recursive, border 3; b: not recursive, border 2; off: recursive but
// inactive, border 9; pad: recursive, padding only.
const CascadeCase cascadeCases[] {
    { "the first class of the nearest view answers",         "a c",             "",    1, "a", 1 },
    { "the nearer view's class before the farther one's",    "a c|c",           "",    3, "c", 3 },
    { "a view's class that is not recursive reaches nobody", "a c|b",           "",    1, "a", 1 },
    { "the probe's own class comes first",                   "a c",             "b",   2, "b", 1 },
    { "the same classes again at each level",                "a c|a c|a c",     "",    1, "a", 1 },
    { "a class named again nearer moves ahead",              "a c|c|a c",       "",    1, "a", 1 },
    { "and a class named again nearer, the other way",       "c|a c|c",         "",    3, "c", 3 },
    { "an inactive class is skipped",                        "off c",           "",    3, "c", 3 },
    { "a class without the property is passed over",         "pad|pad c",       "",    3, "c", 3 },
    { "nothing recursive gives the default",                 "b|pad",           "",   -1, "",  -1 },
    { "the probe's own recursive class comes first too",     "c",               "a",   1, "a", 1 },
};

TEST_F (StyleWorkTest, ScopedAnswersAreTheCascadesAnswers)
{
    for (const auto& cascade : cascadeCases)
    {
        SCOPED_TRACE (cascade.description);
        const auto views = juce::StringArray::fromTokens (cascade.views, "|", "");
        juce::String body;

        for (const auto& classText : views)
            body << R"(<View class=")" << classText << R"(">)";

        body << R"(<Probe id="p" class=")" << cascade.probeClass << R"("/>)";

        for (int i = 0; i < views.size(); ++i)
            body << "</View>";

        build (R"(<magic><Styles><Style><Classes><a border="1" recursive="1"/><c border="3" recursive="1"/>)"
               R"(<b border="2"/><off border="9" recursive="1" active="switch"/><pad padding="4" recursive="1"/>)"
               R"(</Classes></Style></Styles><View>)" + body + "</View></magic>");

        auto* probe = probes()["p"];
        ASSERT_NE (probe, nullptr);
        const auto expected = cascade.expected < 0 ? juce::var() : juce::var (cascade.expected);
        const auto expectedRecursive = cascade.expectedRecursive < 0 ? juce::var() : juce::var (cascade.expectedRecursive);

        EXPECT_EQ (probe->border, expected) << "styled";
        EXPECT_EQ (probe->origin.getType().toString(), juce::String (cascade.origin)) << "styled";
        EXPECT_EQ (probe->recursiveBorder, expectedRecursive) << "styled, recursive classes only";

        juce::ValueTree origin;
        EXPECT_EQ (sheet.getStyleProperty (IDs::border, probe->getConfigNode(), true, &origin), expected) << "asked alone";
        EXPECT_EQ (origin.getType().toString(), juce::String (cascade.origin)) << "asked alone";
        EXPECT_EQ (sheet.getStyleProperty (IDs::border, probe->getConfigNode(), false), expectedRecursive)
            << "asked alone, recursive classes only";
    }
}

} // namespace
