// The list box item and the draggable rows: the row model's ownership rules, and rows reordered by
// a real mouse through a window's peer (those tests need a display).

#include "DesktopSession.h"
#include "../PixelProbe.h"

#include <vantor_gui_magic/Items/vantor_ListBoxItem.h>
#include <vantor_gui_magic/Widgets/vantor_DraggableListBoxItem.h>
#include <vantor_gui_magic/Widgets/vantor_DraggableRowModel.h>

namespace
{
    /** Rows named by numbers; records the moves asked for instead of making them. */
    struct RecordingData : public vantor::DraggableListBoxItemData
    {
        void deleteItem (int) override                        {}
        // Counts the calls, so that a test can tell from a rise in the number that the list has
        // asked for its content again.
        int getItemCount() override                           { ++countReads; return count; }
        void paintItem (int, juce::Graphics&, juce::Rectangle<int>) override {}
        // Nothing is really moved, so the row count and numbers stay as they were and a test can
        // compare the recorded request with the rows it dragged.
        void moveItemBefore (int moved, int target) override  { moves.push_back ({ "before", moved, target }); }
        void moveItemAfter (int moved, int target) override   { moves.push_back ({ "after", moved, target }); }

        struct Move
        {
            juce::String where;
            int moved, target;
            bool operator== (const Move& o) const { return where == o.where && moved == o.moved && target == o.target; }
        };

        // Valid rows are 0 to 5, which makes 6 the first row past the end.
        int count = 6;
        int countReads = 0;
        std::vector<Move> moves;
    };

    /** Tells when it is deleted. */
    template <typename Base>
    struct Tracked : public Base
    {
        // Only a reference is kept, so the flag must outlive the object: the destructor writes to
        // it.
        explicit Tracked (bool& flag) : deleted (flag)  {}
        ~Tracked() override                             { deleted = true; }
        bool& deleted;
    };

    vantor::DraggableListBox* listOf (EngineHarness& harness)
    {
        return harness.widget<vantor::DraggableListBox> ("list");
    }
}

TEST_F (EngineFixture, AListBoxTakesItsRowHeightFromTheStyleAndItsThumbColourFromTheNode)
{
    builder->registerJUCEFactories();

    // Row heights end up between 1 and 4096: -7 is raised to 1, 1e15 is cut to 4096, and a missing
    // attribute gives 1. The colour reader passes over characters that are not hex digits, so
    // "#ff-00-ff-00" becomes ff00ff00, and without the attribute the thumb colour is fully
    // transparent.
    const struct { const char* attributes; int rowHeight; juce::uint32 thumb; } cases[] = {
        { "",                                           1,    0x00000000 },
        { R"(row-height="24" thumb-color="ff808080")",  24,   0xff808080 },
        { R"(row-height="-7" thumb-color="#ff-00-ff-00")", 1, 0xff00ff00 },
        { R"(row-height="1e15")",                       4096, 0x00000000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        // The pointer from toRawUTF8 belongs to a temporary string that lives until the end of
        // this statement, so it is valid for the whole build.
        build ((juce::String (R"(<magic><View><ListBox id="list" )") + c.attributes + "/></View></magic>").toRawUTF8());

        auto* list = listOf (*this);
        ASSERT_NE (list, nullptr);
        EXPECT_EQ (list->getRowHeight(), c.rowHeight);
        EXPECT_EQ (list->getVerticalScrollBar().findColour (juce::ScrollBar::thumbColourId).getARGB(), c.thumb);
        // The layouts name no model, and the item must leave it unset.
        EXPECT_EQ (list->getModel(), nullptr);
    }
}

// The list hands over its old component with each refresh, and from then on the model is
// responsible for it: it must either return it or delete it, or the component would leak.
TEST (DraggableRowModel, HandsBackANewRowForEveryRowAndDeletesWhatItDoesNotReturn)
{
    RecordingData data;
    juce::ListBox list;
    vantor::DraggableRowModel model (list, data);

    enum class Existing { none, row, other };
    enum class Result { fresh, same, none };

    // A valid row gets a new component each time, even when the old one was a draggable row, and
    // the old one is deleted. Past the end, a draggable row is handed back untouched, while a
    // component of another type is deleted and null comes back.
    const struct { const char* name; int row; Existing existing; bool deletesExisting; Result result; } cases[] = {
        { "valid row, no component",     2, Existing::none,  false, Result::fresh },
        { "valid row, its old row",      2, Existing::row,   true,  Result::fresh },
        { "valid row, a foreign one",    2, Existing::other, true,  Result::fresh },
        { "past the end, an old row",    6, Existing::row,   false, Result::same },
        { "past the end, a foreign one", 6, Existing::other, true,  Result::none },
        { "past the end, nothing",       9, Existing::none,  false, Result::none },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Declared before the result, so that it is still there when a returned Tracked row is
        // deleted at the end of the case and sets the flag.
        bool deleted = false;
        juce::Component* existing = nullptr;

        if (c.existing == Existing::row)    existing = new Tracked<vantor::DraggableListBoxItem> (deleted);
        if (c.existing == Existing::other)  existing = new Tracked<juce::Component> (deleted);

        // The test owns what comes back, as the list would. The flag is checked while the result
        // is still held, so it shows only what the model itself deleted.
        std::unique_ptr<juce::Component> result (model.refreshComponentForRow (c.row, false, existing));
        EXPECT_EQ (deleted, c.deletesExisting);

        switch (c.result)
        {
            case Result::fresh:
            {
                auto* row = dynamic_cast<vantor::DraggableListBoxItem*> (result.get());
                ASSERT_NE (row, nullptr);

                // Not the old row: that one is a Tracked one (its address may be the new row's once freed).
                EXPECT_EQ (dynamic_cast<Tracked<vantor::DraggableListBoxItem>*> (row), nullptr);
                EXPECT_EQ (row->getRowNumber(), c.row);
                break;
            }
            // Comparing with the old pointer is sound here because this case has just checked that
            // the component was not deleted.
            case Result::same:   EXPECT_EQ (result.get(), existing); break;
            case Result::none:   EXPECT_EQ (result, nullptr); break;
        }
    }
}

//==============================================================================
namespace
{
    /** A list of six 20-pixel rows in a window, filled through the row model over recording data. */
    struct ListSession : public DesktopSession
    {
        ListSession()
        {
            show (R"(<magic><View display="contents">
                       <ListBox id="list" row-height="20" pos-x="0" pos-y="0" pos-width="200" pos-height="200"/>
                     </View></magic>)", 200, 200);
            list = listOf (*this);

            // Without a list there is nothing to attach a model to, so the tests check isOpen()
            // before they use the rows.
            if (list != nullptr)
            {
                model = std::make_unique<vantor::DraggableRowModel> (*list, data);
                list->setModel (model.get());
            }
        }

        // The list does not own its model and outlives it, because members are destroyed before
        // the base class that holds the window. Detaching it first keeps the list from calling a
        // deleted model.
        ~ListSession()
        {
            if (list != nullptr)
                list->setModel (nullptr);
        }

        // Asks the list each time, since a refresh replaces the row components and a kept pointer
        // would dangle. The result is null for a row that has no component of this type.
        vantor::DraggableListBoxItem* row (int index) const
        {
            return dynamic_cast<vantor::DraggableListBoxItem*> (list->getComponentForRowNumber (index));
        }

        juce::Point<float> inRow (int index, float y) const     { return pointIn (*row (index), { 50, y }); }

        /** Drags row `from` to the height y inside row `onto` and drops it there. */
        void dragRow (int from, int onto, float y)
        {
            // Taken before the press, at half the height of a 20-pixel row. The short move of 3
            // pixels starts the drag within the row, and the later moves carry it to the target.
            const auto start = inRow (from, 10);
            press (start);
            moveTo (start + juce::Point<float> (0, -3));
            moveTo (inRow (onto, y));
            moveTo (inRow (onto, y));
            release (inRow (onto, y));

            // Returns only when the drag has ended or the wait has run out, so callers can look at
            // the recorded moves straight away.
            waitFor ([this] { return ! list->isDragAndDropActive(); });
        }

        // Declared before the model, which refers to it, so that it is destroyed after it.
        RecordingData data;
        vantor::DraggableListBox* list = nullptr;
        std::unique_ptr<vantor::DraggableRowModel> model;
    };
}

TEST (DraggableListMouse, ADroppedRowMovesBeforeOrAfterTheRowByWhichHalfItLandsOnAndTheListReReadsItsRows)
{
    // Rows are 20 pixels high, so 4 lies in the upper half and asks for a move before row 2, while
    // 15 lies in the lower half and asks for one after it.
    const struct { float y; RecordingData::Move expected; } cases[] = {
        { 4.0f,  { "before", 5, 2 } },
        { 15.0f, { "after",  5, 2 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.y);
        ListSession session;
        if (! session.isOpen()) GTEST_SKIP() << "needs a display";
        ASSERT_NE (session.row (5), nullptr);

        // A SafePointer turns null when its component is deleted, so it can tell after the drop
        // whether the row was replaced, where a plain pointer would dangle.
        const juce::Component::SafePointer<juce::Component> oldTarget (session.row (2));
        // Filling the list has already read the count, so only a rise from here on says something
        // about the drop.
        const auto readsBefore = session.data.countReads;

        session.dragRow (5, 2, c.y);

        ASSERT_EQ (session.data.moves.size(), 1u);
        EXPECT_EQ (session.data.moves[0], c.expected);
        EXPECT_GT (session.data.countReads, readsBefore) << "the list re-read its content";
        EXPECT_EQ (oldTarget, nullptr) << "the refresh replaced the row the drop landed on";

        // The row components are new after the drop, and none of them may still carry an insertion
        // mark.
        for (int i = 0; i < session.data.count; ++i)
        {
            EXPECT_FALSE (session.row (i)->isInsertingBefore());
            EXPECT_FALSE (session.row (i)->isInsertingAfter());
        }
    }
}

TEST (DraggableListMouse, ARowDraggedOverTheLowerHalfOfAnotherShowsARedBarAlongItsBottom)
{
    ListSession session;
    if (! session.isOpen()) GTEST_SKIP() << "needs a display";

    // The drag is done by hand instead of with dragRow, because the bar has to be looked at while
    // the button is still down.
    const auto start = session.inRow (5, 10);
    session.press (start);
    session.moveTo (start + juce::Point<float> (0, -3));
    session.moveTo (session.inRow (2, 15));
    session.moveTo (session.inRow (2, 15));

    auto* target = session.row (2);
    ASSERT_TRUE (session.list->isDragAndDropActive());
    EXPECT_TRUE (target->isInsertingAfter());

    const auto image = PixelProbe::snapshot (*target);
    // The snapshot holds the row alone, so the bounds are in its own coordinates: a bar of 3
    // pixels at the bottom of a 20-pixel row starts at 20 - 3 = 17.
    EXPECT_EQ (PixelProbe::boundsOfColour (image, juce::Colours::red), juce::Rectangle<int> (0, 17, target->getWidth(), 3));

    // Back to the upper half: the bar moves to the top edge.
    session.moveTo (session.inRow (2, 3));
    EXPECT_TRUE (target->isInsertingBefore());
    EXPECT_EQ (PixelProbe::boundsOfColour (PixelProbe::snapshot (*target), juce::Colours::red),
               juce::Rectangle<int> (0, 0, target->getWidth(), 3));

    // Ends the drag before the session is destroyed. The drop refreshes the rows, so the target
    // pointer must not be used after this.
    session.release (session.inRow (2, 3));
    session.waitFor ([&] { return ! session.list->isDragAndDropActive(); });
}

TEST (DraggableListBoxItem, TheUpperHalfOfARowIsBeforeItAndTheRestAfter)
{
    // The cases fit y < height / 2 in whole numbers. A height of 20 gives 10, so 9 is before and
    // 10 is after. A height of 3 gives 1, so only 0 is before, and a height of 1 gives 0, so such
    // a row has no upper half at all.
    const struct { int y, height; bool before; } cases[] = {
        { 0, 20, true }, { 9, 20, true }, { 10, 20, false }, { 19, 20, false }, { 0, 1, false }, { 1, 3, false }, { 0, 3, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (vantor::DraggableListBoxItem::dropsBefore (c.y, c.height), c.before) << c.y << " of " << c.height;
}
