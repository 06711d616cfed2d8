// The style property rows of the properties editor without a window: where the value in force comes
// from and how the row shows it, the edit / remove / undo / redo cycle (no row may write a value back
// when an undo or redo changes its node), the choice row's numbering and the builder's menus, the
// mapping from settable-property records and the class-list row.

#include "../EngineFixture.h"

#include <vantor_gui_magic/Editor/vantor_MultiListPropertyComponent.h>
#include <vantor_gui_magic/Editor/vantor_StyleBoolPropertyComponent.h>
#include <vantor_gui_magic/Editor/vantor_StyleChoicePropertyComponent.h>
#include <vantor_gui_magic/Editor/vantor_StyleGradientPropertyComponent.h>
#include <vantor_gui_magic/Editor/vantor_StyleTextPropertyComponent.h>
#include <vantor_gui_magic/Layout/vantor_SettableProperty.h>

#include <set>

namespace
{
    // border and margin each stand in two places with different values, 2 and 9 for border, 3 and
    // 4 for margin, so the text a row shows also tells which place won.
    constexpr auto layout = R"(<magic>
        <Styles><Style name="default">
            <Nodes><knob caption="from id"/></Nodes>
            <Classes>
                <accent tooltip="from class"/>
                <outer padding="7" recursive="1"/>
                <flat margin="4"/>
            </Classes>
            <Types><TestItem margin="3" border="9"/></Types>
        </Style></Styles>
        <View class="outer flat">
            <TestItem id="knob" class="accent" border="2"/>
        </View></magic>)";

    // Delivers queued messages, including those that are posted while earlier ones are handled,
    // which a single round could leave behind.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    // Every row in these tests edits a node of this freshly built layout, mostly the knob, and
    // writes through the builder's undo manager.
    struct RowsFixture : public EngineFixture
    {
        RowsFixture()
        {
            build (layout);
            // A ValueTree refers to shared data, so what a test writes here is seen by the rows
            // and the other way round.
            knob = builder->findGuiItemWithId ("knob")->getConfigNode();
        }

        juce::UndoManager& undo()   { return builder->getUndoManager(); }

        juce::ValueTree knob;
    };

    // Flattens a menu into the items a user can choose, in menu order. An entry that opens a
    // submenu is replaced by the submenu's contents, and separators are dropped.
    void collectItems (const juce::PopupMenu& menu, std::vector<juce::PopupMenu::Item>& items)
    {
        // The iterator is told not to descend, because the recursion below does so itself; with
        // both, nested items would be collected twice.
        for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        {
            const auto& item = it.getItem();

            if (item.subMenu != nullptr)
                collectItems (*item.subMenu, items);
            else if (! item.isSeparator)
                items.push_back (item);
        }
    }
}

//==============================================================================
TEST_F (RowsFixture, ShowsTheValueInForceAndWhereItComesFrom)
{
    // The tooltip names the origin. It is empty when the node defines the value itself and
    // "default" when no style node does.
    struct Case
    {
        const char* property;
        const char* shown;
        const char* tooltip;
        bool definedOnNode;
    };

    const std::vector<Case> cases {
        { "border",    "2",         "",                                  true },   // the node's own attribute beats its type
        { "caption",   "from id",   "Node: knob (double-click)",         false },
        { "tooltip",   "from class", "Class: accent (double-click)",     false },
        { "margin",    "3",         "Type: TestItem (double-click)",     false },  // the parent's plain class does not reach it
        { "padding",   "7",         "Class: outer (double-click)",       false },  // a recursive class of the parent does
        { "flex-grow", "1.0",       "default",                           false },  // the builder's default
        { "radius",    "",          "default",                           false },  // defined nowhere, no default
    };

    for (const auto& c : cases)
    {
        // Each property gets its own row, so nothing carries over from the case before.
        vantor::StyleTextPropertyComponent row (*builder, c.property, knob);
        row.refresh();

        EXPECT_EQ (row.getLabel().getText().toStdString(), c.shown) << c.property;
        EXPECT_EQ (row.getTooltip().toStdString(), c.tooltip) << c.property;
        EXPECT_EQ (row.isDefinedOnNode(), c.definedOnNode) << c.property;
        // Only a value on the node itself can be removed; an inherited one has to be changed where
        // it is defined.
        EXPECT_EQ (row.getRemoveButton().isEnabled(), c.definedOnNode) << c.property;
        // The border row has an empty tooltip yet a valid origin, the node itself. Only "default"
        // goes with an invalid one, also for radius, which has no default text to show.
        EXPECT_EQ (row.getOrigin().isValid(), juce::String (c.tooltip) != "default") << c.property;
    }
}

TEST_F (RowsFixture, AnInvalidNodeShowsTheDefaultAndWritesNothing)
{
    // The empty braces make an invalid tree: there is nothing to look up or to write to, and only
    // the builder's default remains.
    vantor::StyleTextPropertyComponent row (*builder, "flex-grow", {});
    row.refresh();
    // Removes the steps recorded so far, so that canUndo() at the end speaks only of the typed
    // text.
    undo().clearUndoHistory();

    EXPECT_EQ (row.getLabel().getText(), "1.0");
    EXPECT_EQ (row.getTooltip(), "default");
    EXPECT_FALSE (row.getRemoveButton().isEnabled());

    // The typed text is refused: the label goes back to 1.0 at once and no undo step is recorded.
    row.getLabel().setText ("5", juce::sendNotification);
    EXPECT_EQ (row.getLabel().getText(), "1.0");
    EXPECT_FALSE (undo().canUndo());
}

TEST (StylePropertyOrigin, NamesTheKindOfStyleNode)
{
    EngineHarness harness;
    harness.build (layout);
    const auto& sheet = harness.builder->getStylesheet();
    const auto style = sheet.getCurrentStyle();
    // Neither tree belongs to the layout. The first plays the edited node and the second an origin
    // outside the stylesheet, for which only its type name can be given.
    const juce::ValueTree node ("TestItem");
    const juce::ValueTree stray ("Elsewhere");

    struct Case
    {
        juce::ValueTree origin;
        const char* tooltip;
    };

    const std::vector<Case> cases {
        { node, "" },
        { style.getChildWithName ("Classes").getChildWithName ("accent"), "Class: accent (double-click)" },
        { style.getChildWithName ("Types").getChildWithName ("TestItem"), "Type: TestItem (double-click)" },
        { style.getChildWithName ("Nodes").getChildWithName ("knob"), "Node: knob (double-click)" },
        { stray, "Elsewhere (double-click)" },
        { {}, "default" },
    };

    for (const auto& c : cases)
    {
        // getChildWithName() returns an invalid tree when it finds nothing. That would be
        // described as "default", so a wrong path in the table is caught here first.
        ASSERT_TRUE (c.origin.isValid() || juce::String (c.tooltip) == "default");
        const auto description = vantor::StylePropertyComponent::describeOrigin (sheet, node, c.origin);
        EXPECT_EQ (description.tooltip.toStdString(), c.tooltip);
        // Trees compare by identity, so this holds for the first case only; an invalid origin is
        // not the node either.
        EXPECT_EQ (description.definedOnNode, c.origin == node) << c.tooltip;
    }
}

//==============================================================================
TEST_F (RowsFixture, TextRowEditRemoveUndoAndRedoWriteOnlyWhatTheUserDid)
{
    vantor::StyleTextPropertyComponent row (*builder, "tooltip", knob);
    row.refresh();
    // From here the history holds two steps, the edit and the removal, which the loop below walks
    // back and forth.
    undo().clearUndoHistory();

    // Typing into the inherited row defines the value on the node.
    undo().beginNewTransaction();
    row.getLabel().setText ("mine", juce::sendNotification);
    settle();
    EXPECT_EQ (knob["tooltip"].toString(), "mine");
    EXPECT_TRUE (row.isDefinedOnNode());
    EXPECT_TRUE (row.getRemoveButton().isEnabled());

    // "X" removes it and the class value shows again.
    undo().beginNewTransaction();
    row.getRemoveButton().onClick();
    settle();
    EXPECT_FALSE (knob.hasProperty ("tooltip"));
    EXPECT_EQ (row.getLabel().getText(), "from class");
    EXPECT_FALSE (row.isDefinedOnNode());

    // Created after both edits, so it counts only what undo and redo cause.
    PropertyChangeCounter counter (knob);

    struct Step
    {
        bool undoing;
        const char* onNode;     // nullptr: not defined on the node
        const char* shown;
    };

    // The history starts after the removal. Two undos lead from removed to "mine" and then to
    // never defined; two redos repeat the edit and the removal.
    const std::vector<Step> steps {
        { true,  "mine",  "mine" },         // undo the removal
        { true,  nullptr, "from class" },   // undo the edit: the inherited value, nothing written back
        { false, "mine",  "mine" },         // redo still works
        { false, nullptr, "from class" },
    };

    for (const auto& step : steps)
    {
        const auto before = counter.changes;
        ASSERT_TRUE (step.undoing ? undo().undo() : undo().redo());
        // A row that writes back may do so from a queued message, so those have to run before the
        // count is read.
        settle();

        // A row that wrote its text back would make it two. After the second undo it would also
        // put "from class" on the node as if the user had typed it.
        EXPECT_EQ (counter.changes, before + 1) << step.shown;   // the undo manager's own change only
        EXPECT_EQ (knob.hasProperty ("tooltip"), step.onNode != nullptr) << step.shown;

        if (step.onNode != nullptr)
        {
            EXPECT_EQ (knob["tooltip"].toString(), step.onNode);
        }

        EXPECT_EQ (row.getLabel().getText().toStdString(), step.shown);
        EXPECT_EQ (row.isDefinedOnNode(), step.onNode != nullptr) << step.shown;
    }

    // Two undos and two redos end where they began: nothing left to redo and both edits still
    // there to undo.
    EXPECT_FALSE (undo().canRedo());
    EXPECT_TRUE (undo().canUndo());
}

TEST_F (RowsFixture, ChoiceRowUndoShowsTheInheritedValueAndKeepsRedo)
{
    const juce::StringArray choices { "", "contents", "flexbox", "tabbed" };
    // This row edits the View, the knob's parent, which has no display attribute of its own.
    auto view = knob.getParent();
    vantor::StyleChoicePropertyComponent row (*builder, "display", view, choices);
    row.refresh();
    undo().clearUndoHistory();

    EXPECT_EQ (row.getComboBox().getText(), "flexbox");    // the builder's default
    EXPECT_FALSE (row.isDefinedOnNode());

    undo().beginNewTransaction();
    // Ids are positions counted from one, and the empty first choice keeps its place: "tabbed" is
    // at index 3 and has id 4.
    row.getComboBox().setSelectedId (4, juce::sendNotificationSync);
    settle();
    EXPECT_EQ (view["display"].toString(), "tabbed");
    EXPECT_TRUE (row.isDefinedOnNode());

    PropertyChangeCounter counter (view);

    // Brings the box back to "flexbox", which is the default and must be shown without being
    // written to the View.
    ASSERT_TRUE (undo().undo());
    settle();
    EXPECT_FALSE (view.hasProperty ("display"));
    EXPECT_EQ (row.getComboBox().getText(), "flexbox");
    EXPECT_FALSE (row.isDefinedOnNode());
    // One change for the undo, and one more for the redo below. A box that reacted to being
    // updated would add its own and lose the redo.
    EXPECT_EQ (counter.changes, 1);

    ASSERT_TRUE (undo().redo());
    settle();
    EXPECT_EQ (view["display"].toString(), "tabbed");
    EXPECT_EQ (row.getComboBox().getText(), "tabbed");
    EXPECT_EQ (counter.changes, 2);
}

TEST_F (RowsFixture, SwitchRowWritesABoolAndFollowsTheNode)
{
    vantor::StyleBoolPropertyComponent row (*builder, "accessibility", knob);
    row.refresh();
    EXPECT_FALSE (row.getButton().getToggleState());

    // The handler reads the button's state, so the state is set first and silently, and the
    // handler is then called by hand.
    row.getButton().setToggleState (true, juce::dontSendNotification);
    row.getButton().onClick();
    // The value is stored as a real bool and not as text such as "1".
    EXPECT_TRUE (knob["accessibility"].isBool());
    EXPECT_TRUE (static_cast<bool> (knob["accessibility"]));
    EXPECT_TRUE (row.isDefinedOnNode());

    // A change made past the row reaches the button at once, without refresh() or settle().
    knob.setProperty ("accessibility", false, nullptr);
    EXPECT_FALSE (row.getButton().getToggleState());
}

//==============================================================================
TEST_F (RowsFixture, ChoiceRowNumbersChoicesByPositionAndWritesTheChosenText)
{
    // The empty choice adds no item but uses up its number. "row" gets 1, "column" gets 3 and
    // "column-reverse" gets 4, while their indexes in the box are 0, 1 and 2.
    const juce::StringArray choices { "row", "", "column", "column-reverse" };

    // One row is given the list and the other a function that fills the box from the same list;
    // both must number the items alike.
    vantor::StyleChoicePropertyComponent fixed (*builder, "flex-direction", knob, choices);
    vantor::StyleChoicePropertyComponent made (*builder, "flex-wrap", knob, builder->createChoicesMenuLambda (choices));

    for (auto* row : { &fixed, &made })
    {
        auto& box = row->getComboBox();
        ASSERT_EQ (box.getNumItems(), 3);

        const std::vector<std::pair<int, const char*>> expected { { 1, "row" }, { 3, "column" }, { 4, "column-reverse" } };

        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (box.getItemId (static_cast<int> (i)), expected[i].first);
            EXPECT_EQ (box.getItemText (static_cast<int> (i)).toStdString(), expected[i].second);
        }

        row->refresh();
        undo().beginNewTransaction();
        // Id 3 is the second item, "column". Treating the id as a place among the visible items
        // would write "column-reverse".
        box.setSelectedId (3, juce::sendNotificationSync);
        // The two rows edit different properties of the same node, so the name is taken from the
        // row.
        EXPECT_EQ (knob[row->getProperty()].toString(), "column");
        EXPECT_TRUE (row->isDefinedOnNode());
    }
}

TEST_F (RowsFixture, BuilderMenusGiveEveryItemAUniquePositiveId)
{
    state.addTrigger ("start", [] {});
    state.addTrigger ("stop", [] {});
    // Asking for the paths is enough for the menu to list them. The two with a colon share the
    // parent "update", so the ids must also be unique across different levels.
    state.getPropertyAsValue ("gain");
    state.getPropertyAsValue ("update:progress");
    state.getPropertyAsValue ("update:state");

    // The choices hold an empty text and "a" twice: two items with the same text still need two
    // ids.
    const std::vector<std::pair<const char*, std::function<void (juce::ComboBox&)>>> creators {
        { "triggers", builder->createTriggerMenuLambda() },
        { "properties", builder->createPropertiesMenuLambda() },
        { "choices", builder->createChoicesMenuLambda ({ "a", "", "b", "a" }) },
    };

    for (const auto& creator : creators)
    {
        // The creator fills the box when the row is constructed, so the menu can be read without a
        // refresh().
        vantor::StyleChoicePropertyComponent row (*builder, "visibility", knob, creator.second);
        std::vector<juce::PopupMenu::Item> items;
        collectItems (*row.getComboBox().getRootMenu(), items);
        // Without this an empty menu would pass, as the loop below would check nothing.
        ASSERT_FALSE (items.empty()) << creator.first;

        std::set<int> ids;

        for (const auto& item : items)
        {
            // A menu returns 0 when it is dismissed, and a combo box uses 0 for no selection, so
            // an item with that id could not be chosen.
            EXPECT_GT (item.itemID, 0) << creator.first << " " << item.text;
            // insert() reports false in second when the id was already in the set.
            EXPECT_TRUE (ids.insert (item.itemID).second) << creator.first << " " << item.text;
        }
    }
}

TEST_F (RowsFixture, ChoosingAPropertyPathWritesExactlyThatPathOnce)
{
    state.getPropertyAsValue ("gain");
    state.getPropertyAsValue ("update:progress");

    vantor::StyleChoicePropertyComponent row (*builder, "visibility", knob, builder->createPropertiesMenuLambda());
    row.refresh();
    auto& box = row.getComboBox();

    std::vector<juce::PopupMenu::Item> items;
    collectItems (*box.getRootMenu(), items);

    for (const auto* path : { "gain", "update:progress" })
    {
        // The menu shows only the last part of a path: "progress" for "update:progress". A path
        // without a colon, like "gain", is returned whole.
        const auto leaf = juce::String (path).fromLastOccurrenceOf (":", false, false);
        const auto found = std::find_if (items.begin(), items.end(), [&] (const auto& i) { return i.text == leaf; });
        ASSERT_NE (found, items.end()) << path;

        undo().beginNewTransaction();
        // A new counter for each path, so the count starts from zero again.
        PropertyChangeCounter counter (knob);

        // As JUCE 7.0.5 delivers a chosen item of a combo box's menu: the menu's result reaches the
        // combo box through the modal callback (selecting the item's id), then the item's action runs.
        juce::MessageManager::callAsync ([&box, id = found->itemID] { box.setSelectedId (id); });
        juce::MessageManager::callAsync (found->action);
        settle();

        // The full path is written, although the item's text is just "progress".
        EXPECT_EQ (knob["visibility"].toString().toStdString(), path);
        // Both messages belong to one choice, so only one of them may write; if each did, there
        // would be two changes or a passing wrong value.
        EXPECT_EQ (counter.changes, 1) << path;
    }
}

//==============================================================================
TEST_F (RowsFixture, SettablePropertyRecordsMapToRowKinds)
{
    // A record carries the tree it was made for. This one differs from the knob, so a row built on
    // the wrong tree can be told apart.
    const juce::ValueTree elsewhere ("Slider");

    struct Case
    {
        int type;
        const char* kind;   // nullptr: no row
    };

    // Text and Number share the text row. Colour gives no row here, and neither do the numbers
    // outside the known types, 99 and -1; they yield null rather than some default row.
    const std::vector<Case> cases {
        { vantor::SettableProperty::Text,     "text" },
        { vantor::SettableProperty::Number,   "text" },
        { vantor::SettableProperty::Colour,   nullptr },
        { vantor::SettableProperty::Toggle,   "switch" },
        { vantor::SettableProperty::Choice,   "choice" },
        { vantor::SettableProperty::Gradient, "gradient" },
        { 99,                                 nullptr },
        { -1,                                 nullptr },
    };

    for (const auto& c : cases)
    {
        // Every record gets a menu function, whatever its type; only the choice row's box is
        // checked for it.
        const vantor::SettableProperty record { elsewhere, "caption", c.type, {}, builder->createChoicesMenuLambda ({ "x" }) };
        const auto row = vantor::StylePropertyComponent::createComponent (*builder, record, knob);

        if (c.kind == nullptr)
        {
            EXPECT_EQ (row, nullptr) << c.type;
            continue;
        }

        ASSERT_NE (row, nullptr) << c.type;
        EXPECT_EQ (row->getNode(), knob) << c.type;     // the given node, not the record's
        EXPECT_EQ (row->getName(), "caption");
        EXPECT_EQ (row->getPreferredHeight(), 25);

        const juce::String kind (c.kind);
        // Each comparison works both ways: the cast must succeed for the expected kind and fail
        // for the others.
        EXPECT_EQ (dynamic_cast<vantor::StyleTextPropertyComponent*> (row.get()) != nullptr, kind == "text") << c.type;
        EXPECT_EQ (dynamic_cast<vantor::StyleBoolPropertyComponent*> (row.get()) != nullptr, kind == "switch") << c.type;
        EXPECT_EQ (dynamic_cast<vantor::StyleGradientPropertyComponent*> (row.get()) != nullptr, kind == "gradient") << c.type;

        if (auto* choice = dynamic_cast<vantor::StyleChoicePropertyComponent*> (row.get()))
        {
            // The item comes from the record's menu function, which shows that it was handed on to
            // the row.
            EXPECT_EQ (choice->getComboBox().getItemText (0), "x");
        }
        else
        {
            // Reached when the row is not a choice row, so a choice record that produced another
            // kind fails here.
            EXPECT_NE (kind, "choice");
        }
    }
}

//==============================================================================
TEST (MultiListPropertyComponent, RewritesAndTogglesNames)
{
    struct Case
    {
        const char* text;
        const char* separator;
        const char* normal;
    };

    // The text is split at the separator, empty parts are dropped and the rest is joined again.
    // "::" counts as one separator, so "a::::b" splits into "a", an empty part and "b" and becomes
    // "a::b". With an empty separator there is nothing to split at and the text stays as it is.
    const std::vector<Case> normalised {
        { "a  b", " ", "a b" },
        { "  a b  ", " ", "a b" },
        { "", " ", "" },
        { "a,,b,", ",", "a,b" },
        { "a::b", "::", "a::b" },
        { "a::::b", "::", "a::b" },
        { "a b", "", "a b" },
    };

    for (const auto& c : normalised)
        EXPECT_EQ (vantor::MultiListPropertyComponent::normalise (c.text, c.separator).toStdString(), c.normal) << c.text;

    struct Toggle
    {
        const char* text;
        const char* name;
        const char* result;
    };

    // Toggling also tidies the list. "b a b  b" loses its three b's and the double blank with
    // them, leaving "a". In "ab" the name "a" is not found, since whole parts are compared, so it
    // is added.
    const std::vector<Toggle> toggles {
        { "a b", "c", "a b c" },            // unticked: appended at the end
        { "b a b  b", "b", "a" },           // ticked: every occurrence removed
        { "", "a", "a" },
        { "ab", "a", "ab a" },              // whole names only
    };

    for (const auto& t : toggles)
        EXPECT_EQ (vantor::MultiListPropertyComponent::toggleName (t.text, t.name, " ").toStdString(), t.result) << t.text;
}

TEST (MultiListPropertyComponent, TypedListsAreRewrittenButOutsideChangesAreNot)
{
    juce::UndoManager undo;
    juce::ValueTree node ("TestItem");
    node.setProperty ("class", "a", nullptr);

    // The row sees only a Value bound to the node's property, which writes through the undo
    // manager; the last argument makes it report changes synchronously.
    vantor::MultiListPropertyComponent row (node.getPropertyAsValue ("class", &undo, true), "class", { "a", "b", "c" }, " ");
    auto& label = row.getLabel();
    EXPECT_EQ (label.getText(), "a");

    // Typed by the user: two blanks between two names become one.
    undo.beginNewTransaction();
    // Goes through the label's text editor, because rewriting applies to what the user types and
    // not to every change of the text.
    label.showEditor();
    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    label.getCurrentTextEditor()->setText ("a  b", false);
    // False means the typed text is kept; true would discard it.
    label.hideEditor (false);
    settle();
    EXPECT_EQ (node["class"].toString(), "a b");

    // The menu: "b" is ticked and removes it, "c" is not and appends it.
    const auto menu = row.createChoiceMenu();
    std::vector<juce::PopupMenu::Item> items;
    collectItems (menu, items);
    ASSERT_EQ (items.size(), 3u);

    const std::vector<std::pair<const char*, bool>> ticks { { "a", true }, { "b", true }, { "c", false } };

    for (size_t i = 0; i < ticks.size(); ++i)
    {
        EXPECT_EQ (items[i].text, ticks[i].first);
        EXPECT_EQ (items[i].isTicked, ticks[i].second) << ticks[i].first;
        EXPECT_TRUE (items[i].isEnabled);
    }

    undo.beginNewTransaction();
    // "c" is unticked, so its action appends it at the end.
    items[2].action();
    EXPECT_EQ (node["class"].toString(), "a b c");

    // A list that arrives from outside (a loaded file, an undo) is shown, never rewritten.
    node.setProperty ("class", "c  a", nullptr);
    settle();
    EXPECT_EQ (label.getText(), "c  a");
    EXPECT_EQ (node["class"].toString(), "c  a");

    // The menu's actions outlive the row.
    std::unique_ptr<vantor::MultiListPropertyComponent> gone (new vantor::MultiListPropertyComponent (
        node.getPropertyAsValue ("class", &undo, true), "class", { "a" }, " "));
    const auto lateMenu = gone->createChoiceMenu();
    gone.reset();
    std::vector<juce::PopupMenu::Item> lateItems;
    collectItems (lateMenu, lateItems);
    ASSERT_EQ (lateItems.size(), 1u);
    // With a live row this would remove the ticked "a" and leave "c". Here the action finds its
    // row gone, and the list stays as it was.
    lateItems[0].action();
    EXPECT_EQ (node["class"].toString(), "c  a");
}

//==============================================================================
TEST_F (RowsFixture, ChangingTheLookAndFeelRefreshesEveryRowOfThePanel)
{
    // Refers to the stylesheet's own node, so setting a property on it changes what the text row
    // inherits.
    auto accent = builder->getStylesheet().getCurrentStyle().getChildWithName ("Classes").getChildWithName ("accent");

    struct Case
    {
        const char* property;
        bool refreshesPanel;
    };

    for (const auto& c : { Case { "lookAndFeel", true }, Case { "display", false } })
    {
        juce::PropertyPanel panel;
        // The panel takes ownership of both rows, which is why they are made with new; the raw
        // pointers are valid only as long as the panel.
        auto* choice = new vantor::StyleChoicePropertyComponent (*builder, c.property, knob,
                                                                 juce::StringArray { "LookAndFeel_V4", "flexbox" });
        auto* text = new vantor::StyleTextPropertyComponent (*builder, "tooltip", knob);
        panel.addProperties ({ choice, text });
        settle();

        // The class changes behind the text row's back: only a refresh shows it.
        accent.setProperty ("tooltip", juce::String ("changed by ") + c.property, nullptr);
        // Makes sure the text row has not followed the class by itself, as the check after the
        // choice would otherwise prove nothing.
        ASSERT_EQ (text->getLabel().getText(), "from class");

        // Selects by index and not by id: 0 is "LookAndFeel_V4" for the first case and 1 is
        // "flexbox" for the second.
        choice->getComboBox().setSelectedItemIndex (c.refreshesPanel ? 0 : 1, juce::sendNotificationSync);
        settle();

        // The display row also writes its value but leaves the other rows alone, so the text row
        // goes on showing the old class text.
        EXPECT_EQ (text->getLabel().getText() != "from class", c.refreshesPanel) << c.property;
        // Both cases use the same tree, so the class text and the knob's attribute are put back
        // before the next panel is built.
        accent.setProperty ("tooltip", "from class", nullptr);
        knob.removeProperty (c.property, nullptr);
    }
}
