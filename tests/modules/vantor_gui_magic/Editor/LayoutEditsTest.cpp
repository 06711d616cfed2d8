// The editor's edits of a layout: drops of rows and palette entries, and removing nodes.

#include "../EngineFixture.h"

#include <vantor_gui_magic/Editor/vantor_LayoutEdits.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Core/vantor_LayoutText.h>

namespace
{
    // The root View holds a, box and c; box holds b and the empty View deep. That gives the tests
    // siblings to reorder, a container to move into, and a descendant of box that box itself must
    // not be dropped on.
    constexpr auto layout = R"(<magic><View>
            <TestItem id="a"/>
            <View id="box"><TestItem id="b"/><View id="deep"/></View>
            <TestItem id="c"/>
        </View></magic>)";

    /** The ids of a node's children, in order; "?" for a child without one. */
    juce::String childIds (const juce::ValueTree& node)
    {
        juce::StringArray ids;

        for (const auto& child : node)
            ids.add (child.getProperty (vantor::IDs::id, "?").toString());

        return ids.joinIntoString (" ");
    }

    class LayoutEditsFixture : public EngineFixture
    {
    protected:
        void SetUp() override
        {
            build (layout);
            rootNode = builder->getGuiRootNode();
            // Empties the history after building, so that canUndo() and the number of undo() calls
            // in a test speak only of the edits the test makes.
            builder->getUndoManager().clearUndoHistory();
        }

        // Searches the built GUI items and not the tree, so a node is found only if an item was
        // built for it. An unknown id gives an invalid tree, which has no children. The tests look
        // nodes up again after each edit and do not keep them.
        juce::ValueTree node (const juce::String& id) const
        {
            auto* item = builder->findGuiItemWithId (id);
            return item != nullptr ? item->getConfigNode() : juce::ValueTree();
        }

        /** The whole layout as text, to tell that a refused edit changed nothing at all. */
        juce::String layoutText() const
        {
            return builder->getConfigTree().toXmlString();
        }

        // A juce::ValueTree is a handle to shared data, so this one shows later edits, undos and
        // redos without being fetched again.
        juce::ValueTree rootNode;
    };

    // Layout text of Views one inside the other, without a magic root: nested (2) is
    // "<View><View></View></View>".
    juce::String nested (int levels)
    {
        juce::String text;

        for (int i = 0; i < levels; ++i)
            text << "<View>";

        for (int i = 0; i < levels; ++i)
            text << "</View>";

        return text;
    }
}

// The index of a drop is counted while the dragged node still stands in its parent. Taking it out
// moves the later siblings up by one, so an index behind its old place has to shrink by one.
TEST (LayoutEditsIndex, AMoveDownWithinItsParentLandsWhereItWasDropped)
{
    juce::ValueTree parent ("View");

    for (const auto* id : { "a", "b", "c" })
        parent.appendChild (juce::ValueTree ("TestItem", { { "id", id } }), nullptr);

    juce::ValueTree other ("View");
    juce::ValueTree loose ("TestItem");

    // With a, b, c and a dropped at 2, removing a leaves b at 0 and c at 1, so index 1 puts it
    // between them. Dropping c at 0 shifts nothing before the target. A node from another parent,
    // or from none, leaves no gap in the new parent and keeps its index, and -1 stays -1.
    const struct { const char* name; juce::ValueTree dragged; juce::ValueTree newParent; int index; int expected; } cases[] = {
        { "down, between b and c",   parent.getChild (0), parent, 2,  1 },
        { "down, after the last",    parent.getChild (0), parent, 3,  2 },
        { "up, before a",            parent.getChild (2), parent, 0,  0 },
        { "onto its own place",      parent.getChild (1), parent, 1,  1 },
        { "just below itself",       parent.getChild (1), parent, 2,  1 },
        { "no index",                parent.getChild (0), parent, -1, -1 },
        { "into another parent",     parent.getChild (0), other,  2,  2 },
        { "a new node",              loose,               parent, 2,  2 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (vantor::LayoutEdits::insertIndexAfterRemoval (c.dragged, c.newParent, c.index), c.expected) << c.name;
}

TEST_F (LayoutEditsFixture, DroppingTheSelectedNodeMovesIt)
{
    auto& undo = builder->getUndoManager();

    builder->setSelectedNode (node ("a"));
    // The word "selected" stands for the builder's selected node in place of layout text. Index 2
    // is the gap between box and c, and it becomes 1 once a has left index 0.
    vantor::LayoutEdits::drop (*builder, "selected", rootNode, 2);
    EXPECT_EQ (childIds (rootNode), "box a c") << "a move down in its own parent lands where it was dropped";

    builder->setSelectedNode (node ("c"));
    // The move goes into another parent, so index 1 is used as it is and c lands between b and
    // deep.
    vantor::LayoutEdits::drop (*builder, "selected", node ("box"), 1);
    EXPECT_EQ (childIds (rootNode), "box a");
    EXPECT_EQ (childIds (node ("box")), "b c deep");

    // Undo goes back from the last move. If taking c out and putting it in were two steps, this
    // would leave c in neither parent.
    undo.undo();
    EXPECT_EQ (childIds (rootNode), "box a c");
    undo.undo();
    EXPECT_EQ (childIds (rootNode), "a box c");
    EXPECT_FALSE (undo.canUndo()) << "each move is one undo step";

    undo.redo();
    undo.redo();
    EXPECT_EQ (childIds (rootNode), "box a");
    EXPECT_EQ (childIds (node ("box")), "b c deep");
}

TEST_F (LayoutEditsFixture, RefusedDropsChangeNothing)
{
    const auto before = layoutText();
    // This text is within the reader's depth on its own, but box already lies below the root, so
    // the layout it would make is too deep.
    const auto deepAtTheBounds = nested (vantor::LayoutText::maxDepth);
    const auto deepBeyondTheBounds = nested (vantor::LayoutText::maxDepth + 1);
    // The caption alone has maxTextBytes characters, so the tag around it takes the text beyond
    // the bound.
    const auto tooLarge = "<TestItem caption=\"" + juce::String::repeatedString ("x", vantor::LayoutText::maxTextBytes) + "\"/>";

    // The selected column matters only to the rows that drop "selected". Node b already stands at
    // index 0 of box, so dropping it there must not leave an empty undo step. A bare type name
    // such as TestItem is not layout text.
    const struct { const char* name; juce::ValueTree selected; juce::String description; juce::String target; } cases[] = {
        { "selected, with nothing selected", {},           "selected",                 "box" },
        { "selected onto itself",            node ("box"), "selected",                 "box" },
        { "selected onto a descendant",      node ("box"), "selected",                 "deep" },
        { "selected, at its own place",      node ("b"),   "selected",                 "box" },
        { "not XML",                         {},           "TestItem",                 "box" },
        { "empty",                           {},           "",                         "box" },
        { "malformed XML",                   {},           "<TestItem id=\"x\">",      "box" },
        { "a document type declaration",     {},           "<!DOCTYPE View><View/>",   "box" },
        { "readable, but too deep there",    {},           deepAtTheBounds,            "box" },
        { "beyond the reader's depth",       {},           deepBeyondTheBounds,        "box" },
        { "beyond the reader's size",        {},           tooLarge,                   "box" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Set for each row, so that the invalid tree of the text rows clears what an earlier row
        // selected.
        builder->setSelectedNode (c.selected);
        vantor::LayoutEdits::drop (*builder, c.description, node (c.target), 0);

        // One text from the start serves every row, since no row may change the layout. A drop
        // that slipped through would also fail the rows after it.
        EXPECT_EQ (layoutText(), before);
        EXPECT_FALSE (builder->getUndoManager().canUndo());
    }
}

TEST_F (LayoutEditsFixture, DroppedLayoutTextInsertsItsNode)
{
    // An entry as JUCE writes it, with the XML declaration in front, so the drop has to accept
    // text with a declaration.
    const juce::String paletteEntry = juce::ValueTree ("TestItem").createXml()->toString();

    vantor::LayoutEdits::drop (*builder, paletteEntry, node ("box"), 1);
    ASSERT_EQ (node ("box").getNumChildren(), 3);
    EXPECT_EQ (node ("box").getChild (1).getType().toString(), "TestItem");

    // The target c is an item and not a container, so the new View goes into c's parent, just
    // before c, although the index is -1.
    vantor::LayoutEdits::drop (*builder, R"(<View id="new"><TestItem id="inside"/></View>)", node ("c"), -1);
    EXPECT_EQ (childIds (rootNode), "a box new c") << "dropped onto an item, beside it";
    EXPECT_NE (builder->findGuiItemWithId ("inside"), nullptr) << "and built";
}

TEST_F (LayoutEditsFixture, OnlyNodesBelowTheRootViewAreRemoved)
{
    auto& undo = builder->getUndoManager();
    const auto styles = builder->getConfigTree().getChildWithName (vantor::IDs::styles);
    // An invalid tree here would make the styles row a second "no node" row and prove nothing
    // about styles.
    ASSERT_TRUE (styles.isValid());

    // The first three rows are parts of the layout that must stay; the last is a View with no
    // parent, which does not belong to this layout.
    const struct { const char* name; juce::ValueTree node; bool removable; } cases[] = {
        { "the root View",      rootNode,                 false },
        { "the styles",         styles,                   false },
        { "the layout's root",  builder->getConfigTree(), false },
        { "no node",            {},                       false },
        { "a node outside",     juce::ValueTree ("View"), false },
    };

    for (const auto& c : cases)
    {
        const auto before = layoutText();
        EXPECT_FALSE (vantor::LayoutEdits::remove (*builder, c.node)) << c.name;
        EXPECT_EQ (layoutText(), before) << c.name;
    }

    EXPECT_FALSE (undo.canUndo());

    // deep goes before box, in its own undo step, which the check after undo() relies on.
    EXPECT_TRUE (vantor::LayoutEdits::remove (*builder, node ("deep")));
    EXPECT_TRUE (vantor::LayoutEdits::remove (*builder, node ("box")));
    EXPECT_EQ (childIds (rootNode), "a c");

    // Brings box back as it was when it was removed, without deep: that removal is the step before
    // and is still done, so box holds only b.
    undo.undo();
    EXPECT_EQ (childIds (rootNode), "a box c") << "each removal is one undo step";
    EXPECT_EQ (childIds (node ("box")), "b");
}

TEST_F (LayoutEditsFixture, PastesAndDropsStopAtTheLayoutTextBoundSoTheSavedLayoutLoadsAgain)
{
    // About 400 KB of layout text: two fit into a layout, a third would leave maxTextBytes.
    juce::ValueTree large ("TestItem");

    // 25 values of 16000 characters make the 400000 bytes. They are spread over many properties so
    // that the total, and not a single value, meets its bound.
    for (int i = 0; i < 25; ++i)
        large.setProperty ("caption" + juce::String (i), juce::String::repeatedString ("x", 16000), nullptr);

    const auto text = large.toXmlString();
    int accepted = 0;

    // Paste and drop take turns: 0 is a paste and 1 a drop, and both fit; 2 is a paste and 3 a
    // drop, and both are refused. So each way in is tried below and at the bound.
    for (int i = 0; i < 4; ++i)
    {
        const auto before = node ("box").getNumChildren();

        if (i % 2 == 0)
            vantor::LayoutEdits::insertText (*builder, text, node ("box"), -1);
        else
            vantor::LayoutEdits::drop (*builder, text, node ("box"), 0);

        // Adds 1 for an accepted edit and 0 for a refused one.
        accepted += node ("box").getNumChildren() - before;
        // Measures the text in the form that is parsed below, declaration included, and counts
        // UTF-8 bytes, not characters.
        EXPECT_LE (builder->getConfigTree().createXml()->toString().getNumBytesAsUTF8(), vantor::LayoutText::maxTextBytes) << i;
    }

    EXPECT_EQ (accepted, 2);

    // What the editor holds is what its loader takes.
    const auto written = builder->getConfigTree().createXml()->toString();
    EXPECT_NE (vantor::LayoutText::parse (written.toRawUTF8(), written.getNumBytesAsUTF8()), nullptr);

    // A move within the layout is measured as well, and allowed.
    builder->setSelectedNode (node ("a"));
    // The layout is close to its bound by now. The moved node is already part of it, so the move
    // adds next to nothing to the text.
    vantor::LayoutEdits::drop (*builder, "selected", node ("deep"), 0);
    EXPECT_EQ (childIds (node ("deep")), "a");
}
