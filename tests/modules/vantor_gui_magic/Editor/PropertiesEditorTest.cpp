// The properties editor without a window: which sections each kind of node gets, the selector's
// menu and ids, deleting classes, adding palette entries, the refusal of edits a saved layout could
// not load again, class edits taking effect at once, and the throw-away items that list a type's
// properties leaving nothing behind.

#include "../EngineFixture.h"

#include <vantor_gui_magic/Editor/vantor_MultiListPropertyComponent.h>
#include <vantor_gui_magic/Editor/vantor_PropertiesEditor.h>
#include <vantor_gui_magic/Editor/vantor_StyleTextPropertyComponent.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Core/vantor_LayoutText.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicEqSource.h>

#include <functional>

using vantor::PropertiesEditor;
using NodeKind = vantor::PropertiesEditor::NodeKind;

namespace
{
    // The values are chosen to show which source wins. "knob" names accent before outer, so its
    // text is "accented", and its caption comes from the id entry. "plain" starts without text:
    // wide needs a width of 500 while the tests build at 300, and fresh does not exist yet. The
    // root's outer class is not recursive, so it does not reach "plain" either.
    constexpr auto layout = R"(<magic>
        <Styles><Style name="default">
            <Types><Slider border="1"/><View/></Types>
            <Nodes><knob caption="from id"/></Nodes>
            <Classes>
                <accent text="accented"/>
                <outer text="from outer"/>
                <wide text="wide enough"><media min-width="500"/></wide>
            </Classes>
            <Palettes><default accent="ffc0c0c0"/><dark/></Palettes>
        </Style></Styles>
        <View id="root" class="outer">
            <TestItem id="knob" class="accent outer"/>
            <TestItem id="plain" class="wide fresh"/>
        </View></magic>)";

    // Runs the message loop in several short rounds, about 25 ms together, so that an asynchronous
    // update which posts another one is also delivered before a test looks at the outcome.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    /** Every property row under a component (also in closed sections), by name. */
    void collectRows (juce::Component& component, juce::Array<juce::PropertyComponent*>& rows)
    {
        // Walks depth first and adds a component before its descendants, so the rows come out in
        // child order, which the row name comparisons rely on.
        for (auto* child : component.getChildren())
        {
            if (auto* row = dynamic_cast<juce::PropertyComponent*> (child))
                rows.add (row);

            collectRows (*child, rows);
        }
    }

    /** The menu as lines: "submenu/id:text", "submenu/-" for a separator, "submenu/text" for an action item. */
    juce::StringArray describeMenu (const juce::PopupMenu& menu)
    {
        // Descends one level only. A top-level item without a submenu is left out of the lines, so
        // an empty result alone does not prove that the menu has no items.
        juce::StringArray lines;

        for (juce::PopupMenu::MenuItemIterator top (menu); top.next();)
        {
            const auto& section = top.getItem();

            if (section.subMenu == nullptr)
                continue;

            for (juce::PopupMenu::MenuItemIterator it (*section.subMenu); it.next();)
            {
                const auto& item = it.getItem();
                const auto prefix = section.text + "/";

                // The separator is tested first and the action second, so an item with an action
                // is listed by its text without an id. For example, the first class gives
                // "Classes/3000:Class: accent" and the action gives "Classes/New Class...".
                if (item.isSeparator)
                    lines.add (prefix + "-");
                else if (item.action != nullptr)
                    lines.add (prefix + item.text);
                else
                    lines.add (prefix + juce::String (item.itemID) + ":" + item.text);
            }
        }

        return lines;
    }

    // Sets up an editor on a built layout and collects its refusals, so a test can count them as
    // well as check that nothing changed. The helpers look values up anew on each call, which
    // keeps them right after a change has replaced nodes or rows.
    struct PropertiesEditorFixture : public EngineFixture
    {
        PropertiesEditorFixture()
        {
            // Registered before build(), so the types are known when the layout's items are made
            // and when the editor is given its style.
            builder->registerJUCELookAndFeels();
            builder->registerJUCEFactories();
            build (layout, 300, 200);

            editor.onRefusal = [this] (const juce::String& reason) { refusals.add (reason); };
            editor.setSize (280, 600);
            editor.setStyle (style());
        }

        // Asked of the stylesheet each time instead of being stored, because loading another
        // layout replaces the tree. The returned ValueTree shares its data with the layout, so
        // writing to it changes the layout itself.
        juce::ValueTree style()                         { return builder->getStylesheet().getCurrentStyle(); }
        juce::ValueTree section (const juce::Identifier& name)  { return style().getChildWithName (name); }
        // The id must name an item of the GUI as currently built, since the found item is
        // dereferenced directly. An item that was deleted has to be restored, and the GUI updated,
        // before it is asked for again.
        juce::ValueTree node (const juce::String& id)   { return builder->findGuiItemWithId (id)->getConfigNode(); }
        juce::String text (const juce::String& id)      { return widget<juce::Label> (id)->getText(); }

        /** The first row of the name, in the section of that title when one is given. */
        juce::PropertyComponent* row (const juce::String& name, const juce::String& sectionTitle = {})
        {
            // Rows are matched by component name and, when a title is given, by the name of the
            // direct parent, which is the section. The first match in walking order is returned,
            // or null when there is none, so a name that can occur in several sections needs its
            // title.
            juce::Array<juce::PropertyComponent*> rows;
            collectRows (editor.getPropertyPanel(), rows);

            for (auto* r : rows)
                if (r->getName() == name
                    && (sectionTitle.isEmpty() || (r->getParentComponent() != nullptr && r->getParentComponent()->getName() == sectionTitle)))
                    return r;

            return nullptr;
        }

        juce::StringArray rowNames (const juce::String& sectionTitle)
        {
            juce::Array<juce::PropertyComponent*> rows;
            collectRows (editor.getPropertyPanel(), rows);
            juce::StringArray names;

            for (auto* r : rows)
                if (auto* sectionComponent = r->getParentComponent(); sectionComponent != nullptr && sectionComponent->getName() == sectionTitle)
                    names.add (r->getName());

            return names;
        }

        // As a member it is constructed before the constructor body runs, when the base fixture's
        // builder exists but the layout is not yet built. That is why the body hands it the style
        // afterwards.
        PropertiesEditor editor { *builder };
        juce::StringArray refusals;
    };
}

//==============================================================================
TEST_F (PropertiesEditorFixture, EachKindOfNodeGetsItsSectionsAndSelectorText)
{
    auto factoryNames = builder->getFactoryNames();
    // A class can apply to an item of any type, so its expected list puts the sections of the
    // registered types, in the builder's order, between the common ones and "Container".
    auto classSections = juce::StringArray { "Class", "Decorator", "Item" };
    classSections.addArray (factoryNames);
    classSections.add ("Container");

    const struct
    {
        const char* what;
        juce::ValueTree node;
        NodeKind kind;
        juce::StringArray sections;
        juce::String selectorText;
    } cases[] = {
        { "root view", node ("root"), NodeKind::layoutNode, { "Node", "Decorator", "Item", "View", "Container" }, "Editing node" },
        { "element", node ("knob"), NodeKind::layoutNode, { "Node", "Decorator", "Item", "TestItem" }, "Editing node" },
        { "type entry", section (vantor::IDs::types).getChild (0), NodeKind::typeEntry, { "Decorator", "Item", "Slider" }, "Type: Slider" },
        { "type entry of views", section (vantor::IDs::types).getChild (1), NodeKind::typeEntry, { "Decorator", "Item", "View", "Container" }, "Type: View" },
        { "id entry", section (vantor::IDs::nodes).getChild (0), NodeKind::idEntry, { "Decorator", "Item", "knob" }, "Node: knob" },
        { "class", section (vantor::IDs::classes).getChild (0), NodeKind::styleClass, classSections, "Class: accent" },
    };

    // The static functions are checked first and the panel second, so a failure tells a wrong
    // choice of kind or titles from a panel that does not follow that choice.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (PropertiesEditor::kindOf (builder->getStylesheet(), c.node), c.kind);
        EXPECT_EQ (PropertiesEditor::sectionTitlesFor (c.kind, c.node.getType(), factoryNames), c.sections);

        editor.setNodeToEdit (c.node);
        EXPECT_EQ (editor.getPropertyPanel().getSectionNames(), c.sections);
        EXPECT_EQ (editor.getSelector().getText(), c.selectorText);
    }
}

TEST_F (PropertiesEditorFixture, OnlyTheRootViewShowsWindowRows)
{
    editor.setNodeToEdit (node ("root"));
    EXPECT_EQ (rowNames ("Node"), juce::StringArray ({ "id", "resizable", "resize-corner", "width", "height", "min-width",
                                                       "max-width", "min-height", "max-height", "aspect", "tooltip-text",
                                                       "tooltip-background", "tooltip-outline", "class" }));

    editor.setNodeToEdit (node ("knob"));
    EXPECT_EQ (rowNames ("Node"), juce::StringArray ({ "id", "class" }));
}

TEST_F (PropertiesEditorFixture, APaletteShowsOneUntitledSectionOfItsEntries)
{
    const auto palette = section (vantor::IDs::palettes).getChild (0);
    // Selects the palette id without a notification, so the editor does not react to the selector
    // here and the next line alone decides what is shown.
    editor.getSelector().setSelectedId (PropertiesEditor::paletteIds, juce::dontSendNotification);
    editor.setNodeToEdit (palette);

    EXPECT_EQ (PropertiesEditor::kindOf (builder->getStylesheet(), palette), NodeKind::palette);
    // A section without a title does not appear among the section names, so the list is empty
    // although the panel holds rows. The check after it tells this apart from an empty panel.
    EXPECT_TRUE (editor.getPropertyPanel().getSectionNames().isEmpty());
    EXPECT_FALSE (editor.getPropertyPanel().isEmpty());
    EXPECT_NE (row ("accent"), nullptr);
    EXPECT_EQ (editor.getSelector().getSelectedId(), PropertiesEditor::paletteIds) << "the selector keeps the chosen palette";
}

TEST_F (PropertiesEditorFixture, NothingSelectedEmptiesThePanel)
{
    editor.setNodeToEdit (node ("knob"));
    // An invalid ValueTree stands for "nothing selected". A node is shown first so that the panel
    // has rows to lose.
    editor.setNodeToEdit ({});
    settle();

    EXPECT_TRUE (editor.getPropertyPanel().isEmpty());
    EXPECT_EQ (editor.getSelector().getText(), "Nothing selected");
}

//==============================================================================
TEST_F (PropertiesEditorFixture, ALayoutNodeThatLeavesTheGuiTreeIsNoLongerShown)
{
    auto& undo = builder->getUndoManager();

    const auto freshItem = [] (const juce::String& id)
    {
        return juce::ValueTree ("TestItem", { { vantor::IDs::id, id } });
    };

    // Each way makes a node to edit, shown in the editor, then takes it out of the GUI tree.
    struct Way
    {
        const char* what;
        std::function<juce::ValueTree()> make;
        std::function<void (juce::ValueTree&)> takeOut;
    };

    // The passes build on one another and are not reset. "plain" stays deleted after the first, so
    // the next two bring nodes of their own and the last one uses "knob", which is still there.
    const Way ways[] = {
        { "deleted",
          [this] { return node ("plain"); },
          [&undo] (juce::ValueTree& edited) { edited.getParent().removeChild (edited, &undo); } },
        { "its insertion undone",
          [&, this]
          {
              // Separates the insertion from the deletion in the pass before. Without it both
              // could share one transaction, and the undo would bring "plain" back as well.
              undo.beginNewTransaction();
              auto inserted = freshItem ("inserted");
              builder->getGuiRootNode().appendChild (inserted, &undo);
              return inserted;
          },
          [&undo] (juce::ValueTree&) { undo.undo(); } },
        { "its parent deleted",
          [&, this]
          {
              juce::ValueTree group (vantor::IDs::view);
              // Added without the undo manager because the group is not in the layout yet.
              // Appending the finished group to the root is the step that gets recorded.
              group.appendChild (freshItem ("inner"), nullptr);
              builder->getGuiRootNode().appendChild (group, &undo);
              return group.getChild (0);
          },
          [&undo] (juce::ValueTree& edited) { edited.getParent().getParent().removeChild (edited.getParent(), &undo); } },
        { "another layout loaded",
          [this] { return node ("knob"); },
          [this] (juce::ValueTree&)
          {
              // The copy has the same content but consists of different nodes. The edited "knob"
              // therefore no longer belongs to the GUI tree, although an equal node with the same
              // id does.
              state.setGuiTree (state.getGuiTree().createCopy());
              builder->updateStylesheet();
              editor.setStyle (style());
          } },
    };

    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.what);

        auto edited = way.make();
        editor.setNodeToEdit (edited);
        settle();
        // The panel must hold rows before the node is taken out, or the emptiness checked
        // afterwards would prove nothing.
        ASSERT_FALSE (editor.getPropertyPanel().isEmpty());

        way.takeOut (edited);
        settle();

        EXPECT_FALSE (editor.getNodeToEdit().isValid());
        EXPECT_TRUE (editor.getPropertyPanel().isEmpty()) << "no row writes into the node that left";
    }
}

TEST_F (PropertiesEditorFixture, NodesThatStayInTheGuiTreeStayShown)
{
    auto& undo = builder->getUndoManager();

    // What is edited, and a change that removes some child of the GUI tree but keeps that node in it.
    struct Case
    {
        const char* what;
        std::function<juce::ValueTree()> edited;
        std::function<void()> change;
    };

    // Moving a node takes it from its parent and puts it in elsewhere, so a removal alone must not
    // empty the panel. What counts is whether the edited node is still in the GUI tree once the
    // change is complete.
    const Case cases[] = {
        { "a layout node moved within the layout",
          [this] { return node ("plain"); },
          [this] { builder->draggedItemOnto (node ("plain"), node ("knob"), 0); } },
        { "a layout node while another is deleted",
          [this] { return node ("knob"); },
          [&, this] { node ("plain").getParent().removeChild (node ("plain"), &undo); } },
        { "a style class while a layout node is deleted",
          [this] { return section (vantor::IDs::classes).getChildWithName ("accent"); },
          [&, this] { builder->getGuiRootNode().removeChild (node ("knob"), &undo); } },
        { "a palette while a style class is deleted",
          [this] { return section (vantor::IDs::palettes).getChild (0); },
          [this] { editor.deleteClass ("outer"); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        const auto edited = c.edited();
        ASSERT_TRUE (edited.isValid());
        editor.setNodeToEdit (edited);
        settle();

        c.change();
        // Both settle() calls around the change matter: the first finishes showing the node, and
        // this one lets a delayed reaction to the removal run before the panel is checked.
        settle();

        EXPECT_EQ (editor.getNodeToEdit(), edited);
        EXPECT_FALSE (editor.getPropertyPanel().isEmpty());
        // Puts the layout back for the next case, which looks up "plain" and "knob" by id again.
        // UndoManager starts a new transaction after an undo, so the next change is recorded apart
        // from this one.
        undo.undo();
        settle();
    }
}

//==============================================================================
TEST_F (PropertiesEditorFixture, TheSelectorListsTheStyleByIdAndOffersClassActions)
{
    // An id is the base of its section plus the entry's index: 1000 for types, 2000 for nodes,
    // 3000 for classes and 4000 for palettes. "outer" is the second class, so it gets 3000 + 1 =
    // 3001.
    const juce::StringArray listed {
        "Types/1000:Type: Slider", "Types/1001:Type: View", "Nodes/2000:Node: knob",
        "Classes/3000:Class: accent", "Classes/3001:Class: outer", "Classes/3002:Class: wide", "Classes/-", "Classes/New Class...",
        "Colour Palettes/4000:Palette: default", "Colour Palettes/4001:Palette: dark" };
    EXPECT_EQ (describeMenu (*editor.getSelector().getRootMenu()), listed);

    editor.setNodeToEdit (section (vantor::IDs::classes).getChild (1));
    auto whileEditingAClass = listed;
    // Index 8 follows two types, one node, three classes, the separator and "New Class...", which
    // fill 0 to 7. The delete action is thus expected last in the Classes submenu, ahead of the
    // palettes.
    whileEditingAClass.insert (8, "Classes/Delete Class \"outer\"");
    EXPECT_EQ (describeMenu (*editor.getSelector().getRootMenu()), whileEditingAClass);

    editor.setNodeToEdit (node ("knob"));
    EXPECT_EQ (describeMenu (*editor.getSelector().getRootMenu()), listed) << "gone once another node is edited";
}

TEST_F (PropertiesEditorFixture, AStyleWithoutSectionsHasNoSubmenusAndNoNewClass)
{
    editor.setStyle (juce::ValueTree ("Style"));
    EXPECT_TRUE (describeMenu (*editor.getSelector().getRootMenu()).isEmpty());
    // The description skips items without a submenu, so the item count is needed to show that the
    // menu is really empty.
    EXPECT_EQ (editor.getSelector().getRootMenu()->getNumItems(), 0);
}

TEST_F (PropertiesEditorFixture, SelectorIdsNameTheStyleEntries)
{
    // The last five ids must give an invalid tree: 1002 is one past the two types, 3999 lies in
    // the class range but far past the three classes, 999 is below the first range, and 0 and -1
    // belong to no section.
    const struct { int id; juce::ValueTree expected; } cases[] = {
        { 1000, section (vantor::IDs::types).getChild (0) }, { 1001, section (vantor::IDs::types).getChild (1) },
        { 2000, section (vantor::IDs::nodes).getChild (0) }, { 3002, section (vantor::IDs::classes).getChild (2) },
        { 4001, section (vantor::IDs::palettes).getChild (1) },
        { 1002, {} }, { 3999, {} }, { 999, {} }, { 0, {} }, { -1, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PropertiesEditor::nodeForSelectorId (style(), c.id), c.expected) << c.id;

    // The synchronous notification runs the editor's reaction inside this call, so the edited node
    // can be compared at once without running the message loop.
    editor.getSelector().setSelectedId (3001, juce::sendNotificationSync);
    EXPECT_EQ (editor.getNodeToEdit(), section (vantor::IDs::classes).getChild (1));
}

//==============================================================================
TEST_F (PropertiesEditorFixture, DeletingTheEditedClassRemovesItAndItsMentions)
{
    const auto accent = section (vantor::IDs::classes).getChild (0);
    editor.setNodeToEdit (accent);
    // Starts a step of its own, so that the single undo below covers the deletion and nothing
    // recorded earlier.
    builder->getUndoManager().beginNewTransaction();

    editor.deleteClass ("accent");
    settle();

    EXPECT_FALSE (section (vantor::IDs::classes).getChildWithName ("accent").isValid());
    // Only the deleted name leaves the list: "accent outer" becomes "outer". The item's text then
    // falls from "accented" to the value of the class that remains.
    EXPECT_EQ (node ("knob")[vantor::IDs::className].toString(), "outer");
    EXPECT_TRUE (editor.getPropertyPanel().isEmpty());
    EXPECT_EQ (editor.getSelector().getText(), "Nothing selected");
    EXPECT_EQ (text ("knob"), "from outer") << "the layout no longer takes the class's values";

    // One undo has to restore both the class and its mention in the node, so the two changes must
    // belong to the same transaction. A node naming a missing class would otherwise be left in
    // between.
    builder->getUndoManager().undo();
    EXPECT_TRUE (section (vantor::IDs::classes).getChildWithName ("accent").isValid());
    EXPECT_EQ (node ("knob")[vantor::IDs::className].toString(), "accent outer");
}

TEST (PropertiesEditorNames, TypedClassNamesAreStoredWithTheirMarksReplaced)
{
    // The dot becomes a hyphen and the space an underscore. In the second name "&" and "$" become
    // hyphens while "@" becomes an underscore.
    EXPECT_EQ (PropertiesEditor::classNameFromTyped ("my.class name"), "my-class_name");
    EXPECT_EQ (PropertiesEditor::classNameFromTyped ("a&b$c@d"), "a-b-c_d");
}

//==============================================================================
TEST_F (PropertiesEditorFixture, PaletteEntriesAreAddedToTheCurrentPaletteAndShown)
{
    // A ValueTree refers to shared data, so this variable sees the entries the editor adds later
    // and need not be fetched again.
    auto palette = builder->getStylesheet().getCurrentPalette();
    editor.setNodeToEdit (node ("knob"));

    editor.getPaletteEntryField().setText ("");
    // triggerClick() posts the click instead of running it at once, so settle() must follow before
    // the outcome is checked.
    editor.getAddPaletteEntryButton().triggerClick();
    settle();
    EXPECT_EQ (editor.getNodeToEdit(), node ("knob")) << "an empty name does nothing";

    editor.getPaletteEntryField().setText ("highlight");
    editor.getAddPaletteEntryButton().triggerClick();
    settle();
    EXPECT_EQ (palette["highlight"].toString(), "ffc0c0c0");
    EXPECT_EQ (editor.getNodeToEdit(), palette);
    EXPECT_EQ (editor.getPaletteEntryField().getText(), "highlight");
    EXPECT_NE (row ("highlight"), nullptr);

    // Gives the entry a colour other than the one a new entry starts with. Otherwise adding the
    // name again could overwrite it without the test noticing.
    palette.setProperty ("highlight", "ff112233", nullptr);
    editor.setNodeToEdit (node ("knob"));
    // The field still holds "highlight" from the step before, so this asks for a name the palette
    // already has. The entry is shown again, not refused.
    editor.addPaletteEntry();
    EXPECT_EQ (palette["highlight"].toString(), "ff112233") << "an existing entry keeps its colour";
    EXPECT_EQ (editor.getNodeToEdit(), palette);
    EXPECT_TRUE (refusals.isEmpty());
}

TEST_F (PropertiesEditorFixture, NamesALayoutFileCouldNotHoldAreRefused)
{
    const auto palette = builder->getStylesheet().getCurrentPalette();
    // A deep copy is needed here, because a plain ValueTree assignment would refer to the same
    // data and always compare as equal.
    const auto before = palette.createCopy();
    editor.setNodeToEdit (node ("knob"));

    // An entry is stored as an XML attribute, so its name must be a valid XML name. A leading or
    // inner space, a digit at the start, and "<", a quote or a slash each break that.
    for (const auto* name : { " accent", "two words", "1st", "a<b", "a\"b", "a/b" })
    {
        SCOPED_TRACE (name);
        refusals.clear();
        editor.getPaletteEntryField().setText (name);
        editor.addPaletteEntry();

        EXPECT_EQ (refusals.size(), 1);
        EXPECT_TRUE (palette.isEquivalentTo (before));
        EXPECT_EQ (editor.getNodeToEdit(), node ("knob"));
    }
}

//==============================================================================
TEST_F (PropertiesEditorFixture, RowEditsBeyondTheLayoutBoundsAreRefusedAndChangeNothing)
{
    editor.setNodeToEdit (node ("knob"));
    // "x" takes one byte in UTF-8, so the text is exactly one byte over the limit and tests the
    // bound itself.
    const auto tooLong = juce::String::repeatedString ("x", vantor::LayoutText::maxAttributeBytes + 1);

    auto* caption = dynamic_cast<vantor::StyleTextPropertyComponent*> (row ("caption"));
    ASSERT_NE (caption, nullptr);
    caption->getLabel().setText (tooLong, juce::sendNotificationSync);

    EXPECT_EQ (refusals.size(), 1);
    EXPECT_FALSE (node ("knob").hasProperty (vantor::IDs::caption));
    // The node has no caption of its own, so the row falls back to the id entry's "from id". A
    // refused edit must neither stay visible in the row nor turn that inherited value into a
    // property of the node.
    EXPECT_EQ (caption->getLabel().getText(), "from id") << "the row shows the value in force again";

    auto* classes = dynamic_cast<vantor::MultiListPropertyComponent*> (row ("class"));
    ASSERT_NE (classes, nullptr);
    // Two bytes repeated as often as the limit allows single bytes give a list about twice as long
    // as an attribute may be. The limit thus applies to the joined list, although the single names
    // are short.
    classes->getLabel().setText (juce::String::repeatedString ("c ", vantor::LayoutText::maxAttributeBytes), juce::sendNotificationSync);
    settle();

    EXPECT_EQ (refusals.size(), 2);
    EXPECT_EQ (node ("knob")[vantor::IDs::className].toString(), "accent outer");
    EXPECT_EQ (classes->getLabel().getText(), "accent outer");

    // A refusal must not leave the row blocked: an edit within the bounds still goes through, and
    // the refusal count stays at 2.
    caption->getLabel().setText ("fits", juce::sendNotificationSync);
    EXPECT_EQ (node ("knob")[vantor::IDs::caption].toString(), "fits");
    EXPECT_EQ (refusals.size(), 2);
}

//==============================================================================
TEST_F (PropertiesEditorFixture, EveryEditUndoesAsAStepOfItsOwn)
{
    auto& undo = builder->getUndoManager();
    editor.setNodeToEdit (node ("knob"));
    // Building the layout may have left steps behind. With an empty history, the final check can
    // demand that the four edits below made exactly four steps.
    undo.clearUndoHistory();

    // Nothing here begins a transaction: each edit of the editor does.
    auto* caption = dynamic_cast<vantor::StyleTextPropertyComponent*> (row ("caption"));
    auto* classes = dynamic_cast<vantor::MultiListPropertyComponent*> (row ("class"));
    ASSERT_NE (caption, nullptr);
    ASSERT_NE (classes, nullptr);

    caption->getLabel().setText ("mine", juce::sendNotificationSync);
    classes->getLabel().setText ("accent", juce::sendNotificationSync);
    settle();
    editor.getPaletteEntryField().setText ("glow");
    editor.addPaletteEntry();
    editor.deleteClass ("wide");
    settle();

    const auto palette = builder->getStylesheet().getCurrentPalette();
    ASSERT_TRUE (palette.hasProperty ("glow"));
    // Deleting "wide" also shortened "wide fresh" to "fresh", so the first undo has a mention to
    // restore as well as the class.
    ASSERT_EQ (node ("plain")[vantor::IDs::className].toString(), "fresh");

    // Listed in undo order, newest edit first: class deletion, palette entry, class list, caption.
    // Several entries also check that the next older edit is still in place, which fails if one
    // undo takes back two edits.
    const std::vector<std::function<bool()>> afterEachUndo {
        [&] { return section (vantor::IDs::classes).getChildWithName ("wide").isValid()
                         && node ("plain")[vantor::IDs::className] == "wide fresh" && palette.hasProperty ("glow"); },
        [&] { return ! palette.hasProperty ("glow") && node ("knob")[vantor::IDs::className] == "accent"; },
        [&] { return node ("knob")[vantor::IDs::className] == "accent outer" && node ("knob")[vantor::IDs::caption] == "mine"; },
        [&] { return ! node ("knob").hasProperty (vantor::IDs::caption); },
    };

    for (size_t step = 0; step < afterEachUndo.size(); ++step)
    {
        ASSERT_TRUE (undo.undo()) << step;
        settle();
        EXPECT_TRUE (afterEachUndo[step]()) << step;
    }

    // A step left over here would mean that one of the edits was split into several transactions.
    EXPECT_FALSE (undo.canUndo());
}

//==============================================================================
// Looking at a class writes nothing: its "media" child is made by the first edit of a media row,
// inside that edit's undo step, so one undo takes both back.
TEST_F (PropertiesEditorFixture, ShowingAClassWritesNothingAndItsMediaComeWithTheirFirstEdit)
{
    auto& undo = builder->getUndoManager();
    const auto outer = section (vantor::IDs::classes).getChildWithName ("outer");
    undo.clearUndoHistory();

    editor.setNodeToEdit (outer);
    settle();
    EXPECT_FALSE (outer.getChildWithName (vantor::IDs::media).isValid());
    // An empty history alone would miss a write made without the undo manager, so the check for
    // the media child above is needed too.
    EXPECT_FALSE (undo.canUndo());

    // The section title is given because "min-width" is not a name of the Class section alone; the
    // root view's Node section has a row of that name as well.
    auto* minWidth = dynamic_cast<juce::TextPropertyComponent*> (row ("min-width", "Class"));
    ASSERT_NE (minWidth, nullptr);
    minWidth->setText ("300");
    settle();
    EXPECT_EQ (outer.getChildWithName (vantor::IDs::media)[vantor::IDs::minWidth].toString(), "300");
    EXPECT_EQ (minWidth->getText(), "300");

    ASSERT_TRUE (undo.undo());
    settle();
    EXPECT_FALSE (outer.getChildWithName (vantor::IDs::media).isValid());
    // The same row object is asked again after the undo. It must read the missing media child as
    // an empty value and not keep the typed "300".
    EXPECT_EQ (minWidth->getText(), "");
    // If the media child had been created in a transaction of its own, a second step would still
    // be waiting here.
    EXPECT_FALSE (undo.canUndo());
}

// "Clear" is a step of its own: undone, it gives back the layout as it was, with the drop before it.
TEST_F (PropertiesEditorFixture, ClearIsAnUndoStepOfItsOwn)
{
    auto& undo = builder->getUndoManager();
    undo.clearUndoHistory();

    // The dragged tree has no parent, so this drops a new item next to "knob" instead of moving an
    // existing one, and it leaves one step on the cleared history.
    builder->draggedItemOnto (juce::ValueTree ("TestItem", { { vantor::IDs::id, "dropped" } }), node ("knob"));
    settle();
    // A deep copy, since the live tree is about to be emptied and a shared reference would be
    // emptied with it.
    const auto withTheDrop = state.getGuiTree().getChildWithName (vantor::IDs::view).createCopy();
    ASSERT_TRUE (withTheDrop.getChildWithProperty (vantor::IDs::id, "dropped").isValid());

    builder->clearGUI();
    settle();
    ASSERT_EQ (state.getGuiTree().getChildWithName (vantor::IDs::view).getNumChildren(), 0);

    ASSERT_TRUE (undo.undo());
    settle();
    EXPECT_TRUE (state.getGuiTree().getChildWithName (vantor::IDs::view).isEquivalentTo (withTheDrop));
    // The second undo takes back the drop. Had the drop and the clearing shared a transaction, the
    // first undo would have removed the dropped item too, and this one would find nothing to undo.
    ASSERT_TRUE (undo.undo());
    EXPECT_FALSE (state.getGuiTree().getChildWithName (vantor::IDs::view).getChildWithProperty (vantor::IDs::id, "dropped").isValid());
}

//==============================================================================
TEST_F (PropertiesEditorFixture, ClassEditsTakeEffectWithoutARestart)
{
    auto classes = section (vantor::IDs::classes);
    auto& undo = builder->getUndoManager();
    EXPECT_EQ (text ("plain"), "") << "a class that does not exist yet, and one whose media range is not met";

    // A class made recursive reaches the children of the view that names it.
    editor.setNodeToEdit (classes.getChildWithName ("outer"));
    undo.beginNewTransaction();
    // The root view names outer, and "plain" is its child. Once the class is recursive its text is
    // passed down, while the two classes "plain" names itself still supply nothing.
    classes.getChildWithName ("outer").setProperty (vantor::IDs::recursive, true, &undo);
    settle();
    EXPECT_EQ (text ("plain"), "from outer");

    // A new class applies to the nodes that already name it.
    juce::ValueTree fresh ("fresh");
    // Set without the undo manager because the class is not part of the style yet. Appending it,
    // text included, is the recorded step.
    fresh.setProperty ("text", "fresh", nullptr);
    undo.beginNewTransaction();
    classes.appendChild (fresh, &undo);
    settle();
    // A class the item names itself wins over one inherited from its parent, so "fresh" replaces
    // "from outer".
    EXPECT_EQ (text ("plain"), "fresh");

    // A media range brought within the window's size applies.
    undo.beginNewTransaction();
    // The window is 300 wide, so a lower limit of 100 is met where 500 was not. "plain" names wide
    // before fresh, and the earlier name wins, which gives "wide enough".
    classes.getChildWithName ("wide").getChildWithName (vantor::IDs::media).setProperty (vantor::IDs::minWidth, 100, &undo);
    settle();
    EXPECT_EQ (text ("plain"), "wide enough");

    // Undoing puts the earlier look back.
    undo.undo();
    settle();
    // The limit is back at 500 and wide drops out again. The new class and the recursive flag
    // belong to earlier transactions, so the text is "fresh" and not empty.
    EXPECT_EQ (text ("plain"), "fresh");
}

TEST_F (PropertiesEditorFixture, OnlyChangesToWhatAClassIsRebuildTheClasses)
{
    const auto classes = section (vantor::IDs::classes);
    const auto accent = classes.getChild (0);
    const auto wideMedia = classes.getChildWithName ("wide").getChildWithName (vantor::IDs::media);

    // The same property can give different answers: "recursive" matters on a class but not on a
    // type entry or a layout node. A style value such as the border does not decide where or when
    // a class applies, so it needs no rebuild.
    const struct { const char* what; juce::ValueTree tree; juce::Identifier property; bool rebuilds; } cases[] = {
        { "recursive", accent, vantor::IDs::recursive, true },
        { "active", accent, vantor::IDs::active, true },
        { "a media limit", wideMedia, vantor::IDs::maxWidth, true },
        { "a style value of a class", accent, vantor::IDs::border, false },
        { "a type entry", section (vantor::IDs::types).getChild (0), vantor::IDs::recursive, false },
        { "a layout node", node ("knob"), vantor::IDs::recursive, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PropertiesEditor::changeRebuildsClasses (style(), c.tree, c.property), c.rebuilds) << c.what;

    // Two levels count: the list of classes, where classes come and go, and a class itself, whose
    // media child can be added or removed.
    EXPECT_TRUE (PropertiesEditor::childChangeRebuildsClasses (style(), classes));
    EXPECT_TRUE (PropertiesEditor::childChangeRebuildsClasses (style(), accent));
    EXPECT_FALSE (PropertiesEditor::childChangeRebuildsClasses (style(), section (vantor::IDs::types)));
    EXPECT_FALSE (PropertiesEditor::childChangeRebuildsClasses (juce::ValueTree ("Style"), node ("knob")))
        << "a style without classes";
}

//==============================================================================
TEST_F (PropertiesEditorFixture, ThrowAwayItemsListingTypesLeaveNothingBehind)
{
    auto accent = section (vantor::IDs::classes).getChild (0);
    editor.setNodeToEdit (accent);   // creates the class's "media" child once
    settle();

    // Taken after the class has been shown once, so that anything the first showing sets up is
    // already included and the comparison covers just the second showing.
    const auto guiBefore = state.getGuiTree().toXmlString();
    const auto stateBefore = state.getStateTree().toXmlString();
    // Counts actions in the open transaction, which would catch a write that is recorded but
    // cancels itself out and so leaves the XML unchanged.
    const auto undoSteps = builder->getUndoManager().getNumActionsInCurrentTransaction();
    const auto desktopWindows = juce::Desktop::getInstance().getNumComponents();
    const auto parentChildren = parent.getNumChildComponents();

    // Every registered type is built once more and deleted.
    editor.setNodeToEdit (accent);
    settle();

    EXPECT_EQ (state.getGuiTree().toXmlString(), guiBefore);
    EXPECT_EQ (state.getStateTree().toXmlString(), stateBefore);
    EXPECT_EQ (builder->getUndoManager().getNumActionsInCurrentTransaction(), undoSteps);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopWindows);
    EXPECT_EQ (parent.getNumChildComponents(), parentChildren);

    // Nothing still listens for them: changes they would hear reach only live objects (the sanitizer
    // build reports a listener left on a deleted item).
    style().setProperty ("touched", true, nullptr);
    accent.setProperty (vantor::IDs::border, 3, nullptr);
    state.getPropertyAsValue ("ui:zoom").setValue (2);
    // Sends a key press and its release through the shared keyboard state, to reach whatever items
    // registered for note events while they existed.
    state.getKeyboardState().noteOn (1, 60, 1.0f);
    state.getKeyboardState().noteOff (1, 60, 0.0f);
    settle();
}

// An "EqComponent" analyses on the state's visualiser thread once it has a source; the items made
// only to list a type's properties have none and must not start the thread, which would run for as
// long as the state (it once did, for good, whenever a class or the type was shown).
TEST_F (PropertiesEditorFixture, ShowingTheEqualiserTypeOrAClassStartsNoThread)
{
    auto eqType = juce::ValueTree (vantor::IDs::eqComponent);
    section (vantor::IDs::types).appendChild (eqType, nullptr);
    // The thread must be idle beforehand, or the checks in the loop could not tell who started it.
    ASSERT_FALSE (state.getVisualiserThread().isThreadRunning());

    for (const auto& shown : { eqType, section (vantor::IDs::classes).getChild (0) })
    {
        SCOPED_TRACE (shown.getType().toString());
        editor.setNodeToEdit (shown);
        settle();
        // Shows that the equaliser's properties really were listed. Without this, the thread check
        // would also pass if the type had been skipped.
        EXPECT_TRUE (editor.getPropertyPanel().getSectionNames().contains ("EqComponent"));
        EXPECT_FALSE (state.getVisualiserThread().isThreadRunning());
    }

    // A shown equaliser with a source still gets the thread.
    state.createAndAddObject<vantor::MagicEqSource> ("eq");
    state.setGuiValueTree (R"(<magic><View><EqComponent source="eq"/></View></magic>)");
    builder->updateComponents();
    EXPECT_TRUE (state.getVisualiserThread().isThreadRunning());
}

TEST_F (PropertiesEditorFixture, AClassOfALayoutAtItsElementBoundGetsNoMediaChild)
{
    // Fill the id entries until the layout holds as many elements as a layout file may.
    auto nodes = section (vantor::IDs::nodes);

    // Both branches add exactly one element and the count is measured afresh before each pass, so
    // the loop stops precisely at the bound, not past it.
    for (int i = 0; vantor::LayoutText::measure (state.getGuiTree()).nodes < vantor::LayoutText::maxElements; ++i)
    {
        auto group = nodes.getChild (nodes.getNumChildren() - 1);

        // A new group begins when the last one holds 100 children or is still the original "knob"
        // entry, which is left without children. So pass 0 adds filler0, passes 1 to 100 fill it
        // with f1 to f100, and pass 101 adds filler101.
        if (group.getNumChildren() >= 100 || group == nodes.getChild (0))
            nodes.appendChild (group = juce::ValueTree ("filler" + juce::String (i)), nullptr);
        else
            group.appendChild (juce::ValueTree ("f" + juce::String (i)), nullptr);
    }

    const auto accent = section (vantor::IDs::classes).getChild (0);
    editor.setNodeToEdit (accent);

    EXPECT_FALSE (accent.getChildWithName (vantor::IDs::media).isValid());
    // The rows for the media limits are left out because there is no room for the child element
    // they would write to. The two remaining rows edit properties of the class itself and add no
    // element.
    EXPECT_EQ (rowNames ("Class"), juce::StringArray ({ "recursive", "active" }));

    // Kept in a variable because toRawUTF8() points into the string's own storage, which must last
    // until the parser is done. The layout holds exactly the maximum number of elements, so this
    // also shows that the bound is inclusive.
    const auto text = state.getGuiTree().createXml()->toString();
    EXPECT_NE (vantor::LayoutText::parse (text.toRawUTF8(), text.getNumBytesAsUTF8()), nullptr) << "the layout still loads";
}
