/*
 * Builds two layouts embedded as binary data at fixed sizes and compares the bounds of chosen
 * views with fixed rectangles. A view is named by its path of child indices: expectViews follows
 * the path through the node tree, asks the builder for the item of that node and measures it in
 * root coordinates. Each test has to call build first, as the paths are resolved in the builder's
 * current tree.
 */
#include "../EngineFixture.h"

#include "BinaryData.h"

namespace
{
    // For example { 1, 1, 0 } is the first child of the second child of the root's second child.
    // An index out of range gives an invalid tree, whose children are invalid too, so a wrong path
    // ends in an invalid node.
    juce::ValueTree nodeAt (juce::ValueTree node, std::initializer_list<int> path)
    {
        for (const auto index : path)
            node = node.getChild (index);

        return node;
    }

    // An initializer_list only refers to its numbers, so an entry must not be kept beyond the
    // expectViews call it is written in.
    struct ViewBounds
    {
        std::initializer_list<int> path;   // child indices below the root "View"
        juce::Rectangle<int> expected;
    };

    struct EmbeddedLayoutFixture : public EngineFixture
    {
        // A missing node or item ends the list at that entry, while wrong bounds are only
        // recorded, so one run shows every view that is misplaced.
        void expectViews (const std::vector<ViewBounds>& views)
        {
            const auto rootNode = builder->getGuiRootNode();

            for (const auto& view : views)
            {
                const auto node = nodeAt (rootNode, view.path);
                ASSERT_TRUE (node.isValid());

                auto* item = builder->findGuiItem (node);
                ASSERT_NE (item, nullptr);
                EXPECT_EQ (boundsInRoot (*item), view.expected) << node.toXmlString();
            }
        }
    };
}

TEST_F (EmbeddedLayoutFixture, ControlPanelLayoutPlacesTheSliderBandBelowTheSwitch)
{
    build (BinaryData::magic_xml, 573, 398);

    ASSERT_NE (builder->getRootItem(), nullptr);
    EXPECT_EQ (builder->getRootItem()->getBounds(), juce::Rectangle<int> (0, 0, 573, 398));

    // The parts add up: 285 + 113 = 398 in height, 35 + 500 + 38 = 573 across the lower band, and
    // 10 + 20 + 425 + 35 + 10 = 500 along the labels' row.
    expectViews ({
        { { 0 },          { 0, 0, 573, 285 } },
        { { 1 },          { 0, 285, 573, 113 } },
        { { 1, 0 },       { 0, 285, 35, 113 } },
        { { 1, 1 },       { 35, 285, 500, 113 } },
        { { 1, 1, 0 },    { 35, 285, 500, 50 } },
        { { 1, 1, 0, 0 }, { 35, 285, 500, 50 } },
        // The labels' row keeps the default flex-grow 1 ("flexx-grow" is no property), so it shares
        // the free height with the last view: 10 + 26 of the 63 pixels left below the slider row.
        { { 1, 1, 1 },    { 35, 335, 500, 36 } },
        { { 1, 1, 1, 0 }, { 35, 335, 10, 36 } },
        { { 1, 1, 1, 1 }, { 45, 335, 20, 36 } },
        { { 1, 1, 1, 2 }, { 65, 335, 425, 36 } },
        { { 1, 1, 1, 3 }, { 490, 335, 35, 36 } },
        { { 1, 1, 1, 4 }, { 525, 335, 10, 36 } },
        { { 1, 2 },       { 535, 285, 38, 113 } },
    });
}

TEST_F (EmbeddedLayoutFixture, UpdatePageLayoutStacksItsRows)
{
    build (BinaryData::update_xml, 274, 264);

    // The second row is 73 + 135 + 66 = 274 wide and its middle column 35 + 13 + 17 = 65 high.
    // Rows 3, 5 and 7 are checked through their second child only.
    expectViews ({
        { { 0 },          { 0, 0, 274, 40 } },
        { { 1 },          { 0, 40, 274, 65 } },
        { { 1, 0 },       { 0, 40, 73, 65 } },
        { { 1, 1 },       { 73, 40, 135, 65 } },
        { { 1, 1, 0 },    { 73, 40, 135, 35 } },
        { { 1, 1, 0, 1 }, { 86, 40, 35, 35 } },
        { { 1, 1, 0, 3 }, { 129, 40, 60, 35 } },
        { { 1, 1, 1 },    { 73, 75, 135, 13 } },
        { { 1, 1, 2 },    { 73, 88, 135, 17 } },
        { { 1, 1, 2, 0 }, { 73, 88, 95, 17 } },
        { { 1, 1, 2, 1 }, { 168, 88, 40, 17 } },
        { { 1, 2 },       { 208, 40, 66, 65 } },
        { { 3, 1 },       { 32, 118, 210, 3 } },
        { { 5, 1 },       { 32, 157, 210, 32 } },
        { { 7, 1 },       { 26, 197, 222, 33 } },
        { { 8 },          { 0, 230, 274, 34 } },
    });
}
