/*
 * Exercises the state object behind a GUI: its layout tree, property paths, triggers, menus, named
 * objects and the settings it shares with other states in the process. Most tests build a fresh
 * state, address it by text or name, and compare the trees or values that result. Menus are not
 * opened; their entries are read through an iterator and their actions called directly. Small
 * listeners count notifications, and a source that sets a flag on destruction shows who owns it.
 * Value listeners are told through the message loop, so that test has to run it.
 */
#include <vantor_gui_magic/State/vantor_ApplicationSettings.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/State/vantor_MagicGUIState.h>

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <vector>

namespace IDs = vantor::IDs;

namespace
{

const juce::Identifier stateType { "state" };

// The declaration follows the opening bracket directly, because XML allows nothing before it, not
// even a line break. Several tests expect Styles and View as the children, in this order.
const char* const magicLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<magic resizable="1">
  <Styles selected="default"><Style name="default"/></Styles>
  <View id="root"><Label id="first"/></View>
</magic>)";

// Lists direct children only, in tree order; comparing the result checks number, types and order
// at once.
std::vector<std::string> childTypes (const juce::ValueTree& tree)
{
    std::vector<std::string> types;

    for (const auto& child : tree)
        types.push_back (child.getType().toString().toStdString());

    return types;
}

/** The texts of a menu's entries: "-" for a separator, "name>" for a sub-menu. */
std::vector<std::string> entryTexts (const juce::PopupMenu& menu)
{
    // Stays on one level: a sub-menu is marked but not entered, so its entries need a call of
    // their own.
    std::vector<std::string> texts;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSeparator)
            texts.push_back ("-");
        else if (item.subMenu != nullptr)
            texts.push_back (item.text.toStdString() + ">");
        else
            texts.push_back (item.text.toStdString());
    }

    return texts;
}

/** The first entry with that text, searching sub-menus too; null when there is none. */
const juce::PopupMenu::Item* findEntry (const juce::PopupMenu& menu, const std::vector<juce::String>& titles)
{
    // The titles form a path, one for each level: { "update", "progress" } looks for "update" in
    // the menu and then for "progress" in its sub-menu. The result points into the menu, which has
    // to outlive it.
    const juce::PopupMenu* current = &menu;

    for (size_t level = 0; level < titles.size(); ++level)
    {
        const juce::PopupMenu::Item* found = nullptr;

        for (juce::PopupMenu::MenuItemIterator it (*current); it.next();)
            if (! it.getItem().isSeparator && it.getItem().text == titles[level])
                found = &it.getItem();

        // Covers both ends of the search: a title that isn't there gives null, and the last title
        // gives its entry, whether or not that has a sub-menu.
        if (found == nullptr || level + 1 == titles.size())
            return found;

        // Titles are left, but this entry has nothing below it.
        if (found->subMenu == nullptr)
            return nullptr;

        current = found->subMenu.get();
    }

    // Reached for an empty list of titles, as the loop returns or descends in each round.
    return nullptr;
}

// A ComboBox shows its text in a child Label and gives no public access to it, so the label is
// searched for among the children.
juce::Label* labelOf (juce::ComboBox& comboBox)
{
    for (auto* child : comboBox.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

// Counts property changes alone; children added or removed, and the tree being redirected to
// another, leave the count as it is.
struct CountingTreeListener : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override  { ++changes; }
    int changes = 0;
};

struct CountingValueListener : juce::Value::Listener
{
    void valueChanged (juce::Value&) override  { ++changes; }
    int changes = 0;
};

// The flag is optional. When given, it has to outlive the object, since the destructor writes to
// it.
struct PlotLikeSource : vantor::MagicGUIState::ObjectBase
{
    explicit PlotLikeSource (bool* deletedFlag = nullptr) : deleted (deletedFlag) {}
    ~PlotLikeSource() override
    {
        if (deleted != nullptr)
            *deleted = true;
    }

    bool* deleted;
};

// A second type next to PlotLikeSource, so that searches by type have something to pass over.
struct OtherObject : vantor::MagicGUIState::ObjectBase {};

} // namespace

//==============================================================================
TEST (MagicGUIStateTest, StartsWithAnEmptyMagicTreeAndNothingBound)
{
    vantor::MagicGUIState state;

    EXPECT_EQ (state.getGuiTree().getType(), IDs::magic);
    EXPECT_EQ (state.getGuiTree().getNumChildren(), 0);
    EXPECT_EQ (state.getStateTree().getType(), stateType);
    // The property node doesn't exist until something asks for it, so a state that was merely
    // built adds nothing to its tree.
    EXPECT_FALSE (state.getPropertyRoot().isValid());

    juce::Slider slider;
    juce::TextButton button;
    juce::ComboBox comboBox;

    EXPECT_TRUE (state.getParameterIds().isEmpty());
    EXPECT_EQ (state.getParameter ("gain"), nullptr);
    // With no parameter of that name, each kind of control gets a null attachment, which callers
    // have to expect.
    EXPECT_EQ (state.createAttachment ("gain", slider), nullptr);
    EXPECT_EQ (state.createAttachment ("gain", button), nullptr);
    EXPECT_EQ (state.createAttachment ("gain", comboBox), nullptr);
    EXPECT_EQ (state.createParameterMenu().getNumItems(), 0);
    EXPECT_EQ (state.getProcessor(), nullptr);
}

TEST (MagicGUIStateTest, PropertyRootIsCreatedOnceOnDemand)
{
    vantor::MagicGUIState state;

    auto root = state.getOrCreatePropertyRoot();

    EXPECT_EQ (root.getType(), IDs::properties);
    // ValueTree equality means the same underlying node, not equal content, so this shows that no
    // second node was made.
    EXPECT_EQ (state.getOrCreatePropertyRoot(), root);
    EXPECT_EQ (state.getPropertyRoot(), root);
    EXPECT_EQ (state.getStateTree().getNumChildren(), 1);
}

TEST (MagicGUIStateTest, EveryStateSharesTheSettingsOfTheProcess)
{
    // Held by pointer, so that the test decides when each state ends.
    auto first = std::make_unique<vantor::MagicGUIState>();
    auto second = std::make_unique<vantor::MagicGUIState>();

    EXPECT_EQ (&first->getSettings(), &second->getSettings());

    first->getSettings().getSettings().setProperty ("marker", 1, nullptr);
    first.reset();
    // The marker was set through the first state and survives it, because the second still holds
    // the shared settings.
    EXPECT_TRUE (second->getSettings().getSettings().hasProperty ("marker"));

    // The last state takes the settings with it; the next one starts afresh.
    second.reset();
    vantor::MagicGUIState third;
    // Holds as long as no other state is alive in the process: one left over from elsewhere would
    // keep the old settings, marker included.
    EXPECT_FALSE (third.getSettings().getSettings().hasProperty ("marker"));
}

//==============================================================================
TEST (MagicGUIStateTest, LoadsAnyRootElementWithItsChildrenAndAttributes)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* rootType;
        std::vector<std::string> children;
    };

    const std::vector<Case> cases {
        { "magic root with declaration", magicLayout, "magic", { "Styles", "View" } },
        { "other root", "<layout resizable=\"0\"><View/><Styles/><Extra/></layout>", "layout", { "View", "Styles", "Extra" } },
        { "comments and text dropped", "<magic><!-- note -->text<View>more</View></magic>", "magic", { "View" } },
    };

    for (const auto& c : cases)
    {
        vantor::MagicGUIState state;
        state.setGuiValueTree (c.text);

        EXPECT_EQ (state.getGuiTree().getType().toString().toStdString(), c.rootType) << c.name;
        // Text and comments have no place in a ValueTree, so the last case leaves the View element
        // alone.
        EXPECT_EQ (childTypes (state.getGuiTree()), c.children) << c.name;
    }
}

TEST (MagicGUIStateTest, KeepsAttributesAsTextAndChildrenInDocumentOrder)
{
    vantor::MagicGUIState state;
    state.setGuiValueTree (magicLayout);

    const auto view = state.getGuiTree().getChildWithName (IDs::view);
    ASSERT_TRUE (view.isValid());
    EXPECT_EQ (view[IDs::id].toString(), "root");
    EXPECT_EQ (childTypes (view), std::vector<std::string> { "Label" });
    // Attributes arrive as text, not as numbers, so the comparison is with "1".
    EXPECT_EQ (state.getGuiTree()[IDs::resizable].toString(), "1");
}

TEST (MagicGUIStateTest, LoadsTheEmbeddedLayouts)
{
    for (const auto* layout : { BinaryData::magic_xml, BinaryData::update_xml })
    {
        vantor::MagicGUIState state;
        state.setGuiValueTree (layout);

        EXPECT_EQ (state.getGuiTree().getType(), IDs::magic);
        EXPECT_TRUE (state.getGuiTree().getChildWithName (IDs::view).isValid());
    }
}

TEST (MagicGUIStateTest, BadTextKeepsTheLayoutLoadedBefore)
{
    struct Case
    {
        const char* name;
        const char* text;
    };

    // Some texts break off, some have no element at all, and the last two are well formed but for
    // their bytes. A null pointer has to be accepted like any other bad text.
    const std::vector<Case> cases {
        { "null", nullptr },
        { "empty", "" },
        { "unclosed element", "<magic><View></magic>" },
        { "no element", "just some words" },
        { "declaration only", "<?xml version=\"1.0\" encoding=\"utf-8\"?>" },
        { "truncated", "<magic><View id=\"x" },
        { "invalid UTF-8 in an element name", "<magic><View><Label\xc3 text=\"x\"/></View></magic>" },
        { "invalid UTF-8 in a value", "<magic><View id=\"\x80\xbf\"><Label text=\"\xf8\x88\x80\x80\x80\"/></View></magic>" },
    };

    for (const auto& c : cases)
    {
        vantor::MagicGUIState state;
        state.setGuiValueTree (magicLayout);
        // This copy shares its node with the state's tree, so the comparison below tells whether
        // the state still holds the same node, not merely an equal one.
        const auto loaded = state.getGuiTree();

        state.setGuiValueTree (c.text);

        EXPECT_EQ (state.getGuiTree(), loaded) << c.name;
        // Guards against the other way to fail: the same node kept, but its children changed in
        // place.
        EXPECT_EQ (childTypes (state.getGuiTree()), (std::vector<std::string> { "Styles", "View" })) << c.name;
    }
}

TEST (MagicGUIStateTest, BadTextLeavesAFreshTreeEmpty)
{
    vantor::MagicGUIState state;
    // The View element opens before the error, so a loader that built the tree while parsing would
    // leave a child behind.
    state.setGuiValueTree ("<magic><View></magic>");

    EXPECT_EQ (state.getGuiTree().getType(), IDs::magic);
    EXPECT_EQ (state.getGuiTree().getNumChildren(), 0);
}

TEST (MagicGUIStateTest, ListenersOfTheGuiTreeFollowItToANewLayout)
{
    vantor::MagicGUIState state;
    CountingTreeListener listener;
    // JUCE ties listeners to a ValueTree object, not to its content. This one sits on the object
    // inside the state, so a new layout has to be assigned to that object for the listener to
    // follow.
    state.getGuiTree().addListener (&listener);

    state.setGuiValueTree (magicLayout);
    state.getGuiTree().setProperty (IDs::resizable, "0", nullptr);
    // Loading the layout added nothing, as the counter ignores redirection; the 1 comes from the
    // property set afterwards.
    EXPECT_EQ (listener.changes, 1);

    state.setGuiTree (juce::ValueTree (IDs::magic));
    state.getGuiTree().setProperty (IDs::resizable, "1", nullptr);
    EXPECT_EQ (listener.changes, 2);

    // The listener is destroyed before the state, so it has to be detached first.
    state.getGuiTree().removeListener (&listener);
}

//==============================================================================
TEST (MagicGUIStateTest, TriggerAddedTwiceKeepsTheSecondCallback)
{
    vantor::MagicGUIState state;
    int first = 0, second = 0;

    state.addTrigger ("gain_change", [&] { ++first; });
    state.addTrigger ("gain_change", [&] { ++second; });

    auto trigger = state.getTrigger ("gain_change");
    ASSERT_TRUE (trigger != nullptr);
    trigger();

    EXPECT_EQ (first, 0);
    EXPECT_EQ (second, 1);
    // The second callback takes the place of the first, so the menu has one entry and not two of
    // the same name.
    EXPECT_EQ (state.createTriggerMenu().getNumItems(), 1);
}

TEST (MagicGUIStateTest, UnknownTriggerGivesAnEmptyCallback)
{
    vantor::MagicGUIState state;
    state.addTrigger ("beginUpdate", [] {});

    EXPECT_TRUE (state.getTrigger ("againUpdate") == nullptr);
    // Differs from the added name only in the case of one letter, so names are matched exactly.
    EXPECT_TRUE (state.getTrigger ("beginupdate") == nullptr);
}

TEST (MagicGUIStateTest, TriggerMenuListsNamesInCodePointOrderWithIdsFromOne)
{
    vantor::MagicGUIState state;
    // Built with fromUTF8 because a juce::String made from a plain char pointer expects ASCII.
    const juce::String umlaut = juce::String::fromUTF8 ("\xc3\xa4rger");

    for (const auto& name : { juce::String ("beta"), juce::String ("Alpha"), umlaut, juce::String ("alpha"),
                              juce::String ("Zed"), juce::String ("_under") })
        state.addTrigger (name, [] {});

    // The order by code point puts capitals first: A is 65, Z 90, the underscore 95, a 97 and b
    // 98; the umlaut lies above ASCII and comes last. An order by language or without regard to
    // case would differ.
    const std::vector<juce::String> expected { "Alpha", "Zed", "_under", "alpha", "beta", umlaut };

    std::vector<juce::String> texts;
    std::vector<int> ids;

    const auto menu = state.createTriggerMenu();

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        texts.push_back (it.getItem().text);
        ids.push_back (it.getItem().itemID);
    }

    EXPECT_EQ (texts, expected);
    // Ids start at 1 because JUCE menus use 0 for "nothing chosen".
    EXPECT_EQ (ids, (std::vector<int> { 1, 2, 3, 4, 5, 6 }));
}

//==============================================================================
TEST (MagicGUIStateTest, PathCreatesNestedNodesAndAVoidProperty)
{
    struct Case
    {
        const char* path;
        std::vector<const char*> nodes;
        const char* property;
    };

    // The last part names the property and those before it the nodes. Empty and blank parts are
    // skipped: "a: :b:c" splits into a, a blank, b and c, and gives nodes a and b with property c.
    const std::vector<Case> cases {
        { "a:b:c", { "a", "b" }, "c" },
        { "a::b::c", { "a", "b" }, "c" },
        { ":a:b:c:", { "a", "b" }, "c" },
        { "a: :b:c", { "a", "b" }, "c" },
        { "update:progress", { "update" }, "progress" },
        { "slider-value", {}, "slider-value" },
    };

    for (const auto& c : cases)
    {
        vantor::MagicGUIState state;
        const auto value = state.getPropertyAsValue (c.path);

        auto node = state.getPropertyRoot();
        ASSERT_TRUE (node.isValid()) << c.path;

        for (const auto* type : c.nodes)
        {
            // Exactly one child on each level shows that a skipped part left no node behind.
            EXPECT_EQ (node.getNumChildren(), 1) << c.path;
            node = node.getChildWithName (type);
            ASSERT_TRUE (node.isValid()) << c.path << " lacks " << type;
        }

        EXPECT_EQ (node.getNumChildren(), 0) << c.path;
        EXPECT_EQ (node.getNumProperties(), 1) << c.path;
        EXPECT_TRUE (node.hasProperty (c.property)) << c.path;
        // An absent property would read as void too, which is why its presence is checked
        // separately.
        EXPECT_TRUE (node[c.property].isVoid()) << c.path;
        EXPECT_TRUE (value.getValue().isVoid()) << c.path;
    }
}

TEST (MagicGUIStateTest, SamePathTwiceBindsTheSameProperty)
{
    vantor::MagicGUIState state;

    auto first = state.getPropertyAsValue ("update:progress:done");
    auto second = state.getPropertyAsValue ("update::progress::done");

    // Assigning to the Value writes through to the tree, so the second Value sees 42 without any
    // copying.
    first = 42;

    EXPECT_EQ (static_cast<int> (second.getValue()), 42);

    const auto properties = state.getPropertyRoot();
    // The two spellings of the path lead to one chain of nodes.
    EXPECT_EQ (properties.getNumChildren(), 1);
    EXPECT_EQ (properties.getChild (0).getNumChildren(), 1);
    EXPECT_EQ (static_cast<int> (properties.getChildWithName ("update").getChildWithName ("progress")["done"]), 42);

    // A second call does not reset a property that already holds a value.
    EXPECT_EQ (static_cast<int> (state.getPropertyAsValue ("update:progress:done").getValue()), 42);
}

TEST (MagicGUIStateTest, PathWithoutPartsGivesADetachedValue)
{
    // Nothing is left of these paths once blank parts are dropped, so there is no property to bind
    // to.
    for (const auto* path : { "", ":", ":::", "   ", " : : " })
    {
        vantor::MagicGUIState state;
        auto value = state.getPropertyAsValue (path);

        EXPECT_TRUE (value.getValue().isVoid()) << "'" << path << "'";

        // The assignment changes the detached value alone; the state's tree must not gain even an
        // empty property node.
        value = 7;

        EXPECT_EQ (state.getStateTree().getNumChildren(), 0) << "'" << path << "'";
        EXPECT_FALSE (state.getPropertyRoot().isValid()) << "'" << path << "'";
    }
}

TEST (MagicGUIStateTest, PropertyValueTellsItsListenersOnALaterMessageLoopTurn)
{
    vantor::MagicGUIState state;
    auto value = state.getPropertyAsValue ("update:progress");
    CountingValueListener listener;
    value.addListener (&listener);

    // Changed through the tree, not through the Value, so the notification has to travel from the
    // tree to the listener.
    state.getPropertyRoot().getChildWithName ("update").setProperty ("progress", 50, nullptr);

    // The Value already reads the new number, but its listener is told later. Code that needs the
    // number at once has to read it.
    EXPECT_EQ (listener.changes, 0);
    EXPECT_EQ (static_cast<int> (value.getValue()), 50);

    // Runs the loop in steps of 10 ms until the message arrives, for about a second at most. JUCE
    // offers runDispatchLoopUntil only in builds with JUCE_MODAL_LOOPS_PERMITTED.
    for (int turn = 0; turn < 100 && listener.changes == 0; ++turn)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (listener.changes, 1);
    // The listener is declared after the value and so destroyed before it.
    value.removeListener (&listener);
}

//==============================================================================
TEST (MagicGUIStateTest, PropertyMenuOfAnEmptyStateOffersOnlyANewProperty)
{
    vantor::MagicGUIState state;
    juce::ComboBox comboBox;

    state.addPropertiesToMenu (comboBox);

    const auto& menu = *comboBox.getRootMenu();
    EXPECT_EQ (entryTexts (menu), std::vector<std::string> { "New property" });
    // Filling the menu only reads the properties and must not create their root node.
    EXPECT_FALSE (state.getPropertyRoot().isValid());

    const auto* newProperty = findEntry (menu, { "New property" });
    ASSERT_NE (newProperty, nullptr);
    ASSERT_TRUE (newProperty->action != nullptr);
    newProperty->action();

    EXPECT_EQ (comboBox.getText(), ":");
    EXPECT_TRUE (comboBox.isTextEditable());

    auto* label = labelOf (comboBox);
    ASSERT_NE (label, nullptr);
    // An open editor lets the user type the name straight after the colon.
    EXPECT_NE (label->getCurrentTextEditor(), nullptr);
}

TEST (MagicGUIStateTest, PropertyMenuListsNodesAsSubMenusAndWritesFullPaths)
{
    vantor::MagicGUIState state;
    state.getPropertyAsValue ("update:progress");
    state.getPropertyAsValue ("slider-value");

    juce::ComboBox comboBox;
    state.addPropertiesToMenu (comboBox);
    const auto& menu = *comboBox.getRootMenu();

    // Nodes come before properties although the property menu was filled from one state with both,
    // and each level ends with a separator and its own "New property".
    EXPECT_EQ (entryTexts (menu), (std::vector<std::string> { "update>", "slider-value", "-", "New property" }));

    const auto* update = findEntry (menu, { "update" });
    ASSERT_NE (update, nullptr);
    ASSERT_NE (update->subMenu, nullptr);
    EXPECT_EQ (entryTexts (*update->subMenu), (std::vector<std::string> { "progress", "-", "New property" }));

    struct Case
    {
        std::vector<juce::String> titles;
        const char* text;
    };

    // "New property" below a node gives the node's path and another colon. A name typed after it,
    // such as "update::x", still leads to node update and property x, as empty parts are skipped.
    const std::vector<Case> cases {
        { { "slider-value" }, "slider-value" },
        { { "update", "progress" }, "update:progress" },
        { { "update", "New property" }, "update::" },
        { { "New property" }, ":" },
    };

    for (const auto& c : cases)
    {
        const auto* entry = findEntry (menu, c.titles);
        ASSERT_NE (entry, nullptr) << c.text;
        ASSERT_TRUE (entry->action != nullptr) << c.text;

        // What the combo box does when the item is picked: select its id, then run its action.
        comboBox.setSelectedId (entry->itemID, juce::dontSendNotification);
        entry->action();
        // Selecting the id shows the entry's own title, such as "progress"; the action then has to
        // replace it with the full path "update:progress".
        EXPECT_EQ (comboBox.getText().toStdString(), c.text);
    }
}

TEST (MagicGUIStateTest, PropertyMenuActionsOutliveTheirComboBox)
{
    vantor::MagicGUIState state;
    state.getPropertyAsValue ("gain");

    juce::PopupMenu copy;

    {
        juce::ComboBox comboBox;
        state.addPropertiesToMenu (comboBox);
        // The copied menu keeps its actions after the combo box they were made for is gone.
        copy = *comboBox.getRootMenu();
    }

    for (const auto* title : { "gain", "New property" })
    {
        const auto* entry = findEntry (copy, { title });
        ASSERT_NE (entry, nullptr) << title;
        // There is no result to compare: the action has to notice that its combo box is gone and
        // return without touching it.
        entry->action();
    }
}

//==============================================================================
TEST (MagicGUIStateTest, ObjectsAreFoundByTypeInNameOrder)
{
    vantor::MagicGUIState state;

    state.addObject ("output", std::make_unique<PlotLikeSource>());
    state.addObject ("analyser", std::make_unique<OtherObject>());
    state.addObject ("input", std::make_unique<PlotLikeSource>());

    // Added as output, analyser, input, so the sorted result can't come from the order of adding.
    EXPECT_EQ (state.getObjectIDsByType<PlotLikeSource>(), (juce::StringArray { "input", "output" }));
    EXPECT_EQ (state.getObjectIDsByType<OtherObject>(), juce::StringArray { "analyser" });

    EXPECT_NE (state.getObjectWithType<PlotLikeSource> ("input"), nullptr);
    // The name exists but belongs to another type, which gives null just as an unknown name does.
    EXPECT_EQ (state.getObjectWithType<PlotLikeSource> ("analyser"), nullptr);
    EXPECT_EQ (state.getObjectWithType<PlotLikeSource> ("missing"), nullptr);
}

TEST (MagicGUIStateTest, ObjectsAreOwnedByTheState)
{
    // Declared outside the block, as the last object sets its flag while the state is being
    // destroyed.
    bool replacedDeleted = false, lastDeleted = false;

    {
        vantor::MagicGUIState state;
        state.addObject ("source", std::make_unique<PlotLikeSource> (&replacedDeleted));
        state.addObject ("source", std::make_unique<PlotLikeSource> (&lastDeleted));

        // Adding under a name in use destroys the old object at once, so pointers to it obtained
        // earlier are then dangling.
        EXPECT_TRUE (replacedDeleted);
        EXPECT_FALSE (lastDeleted);
        EXPECT_EQ (state.getObjectIDsByType<PlotLikeSource>().size(), 1);
    }

    EXPECT_TRUE (lastDeleted);
}
