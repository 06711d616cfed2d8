/*
 * Registers one factory of each form and a null one, builds a single layout through them and
 * checks what each was handed and what came of it. The factories are plain functions, so they
 * report through file-level pointers.
 */
#include "../EngineFixture.h"

// A factory may be written against the items' view of the builder (LayoutContext) or against the
// builder itself: both register, and each builds its item with the builder that asks.
namespace
{
    vantor::LayoutContext* contextSeen = nullptr;
    vantor::MagicGUIBuilder* builderSeen = nullptr;

    std::unique_ptr<vantor::GuiItem> makeWithContext (vantor::LayoutContext& context, const juce::ValueTree& node)
    {
        contextSeen = &context;
        return std::make_unique<TestItem> (context, node);
    }

    std::unique_ptr<vantor::GuiItem> makeWithBuilder (vantor::MagicGUIBuilder& builder, const juce::ValueTree& node)
    {
        builderSeen = &builder;
        return std::make_unique<TestItem> (builder, node);
    }
}

TEST_F (EngineFixture, FactoriesTakingTheLayoutContextOrTheBuilderBothBuildTheirItems)
{
    // The pointers outlive the test, so a repeated run would otherwise see the last run's values.
    contextSeen = nullptr;
    builderSeen = nullptr;
    builder->registerFactory ("ContextItem", &makeWithContext);
    builder->registerFactory ("BuilderItem", &makeWithBuilder);
    // The cast gives the null pointer a factory type. Its element must yield no item and leave its
    // neighbours alone.
    builder->registerFactory ("NoItem", static_cast<vantor::MagicGUIBuilder::BuilderFactory> (nullptr));

    build (R"(<magic><View>
        <ContextItem id="through-context" text="one"/>
        <BuilderItem id="through-builder" text="two"/>
        <NoItem id="nothing"/>
      </View></magic>)");

    // The builder's pointer converts to its LayoutContext base for this comparison, so equality
    // means the very same object.
    EXPECT_EQ (contextSeen, builder.get());
    EXPECT_EQ (builderSeen, builder.get());
    ASSERT_NE (widget<juce::Label> ("through-context"), nullptr);
    ASSERT_NE (widget<juce::Label> ("through-builder"), nullptr);
    EXPECT_EQ (widget<juce::Label> ("through-context")->getText(), "one");
    EXPECT_EQ (widget<juce::Label> ("through-builder")->getText(), "two");
    EXPECT_EQ (builder->findGuiItemWithId ("nothing"), nullptr);
    EXPECT_TRUE (builder->getFactoryNames().contains ("BuilderItem"));
}
