/*
 * Supports layout tests with an item that counts its updates and layouts, a parameter list and a
 * harness that owns a builder. The harness registers the item's factory on construction, so
 * build() can turn a layout that names it into components under a parent. Tests then look items up
 * by id and read their bounds relative to the root item.
 */
#include "EngineFixture.h"

#include <vantor_gui_magic/Core/vantor_Identifiers.h>

TestItem::TestItem (vantor::LayoutContext& builder, const juce::ValueTree& node)
    : vantor::GuiItem (builder, node)
{
    setColourTranslation ({ { "label-text", juce::Label::textColourId } });
    addAndMakeVisible (label);
}

std::unique_ptr<vantor::GuiItem> TestItem::factory (vantor::LayoutContext& builder, const juce::ValueTree& node)
{
    return std::make_unique<TestItem> (builder, node);
}

void TestItem::update()
{
    ++updates;
    label.setText (getProperty ("text").toString(), juce::dontSendNotification);
}

void TestItem::resized()
{
    ++layouts;
    vantor::GuiItem::resized();
}

void ParameterState::addParameter (std::unique_ptr<juce::RangedAudioParameter> parameter)
{
    parameters.push_back (std::move (parameter));
}

juce::StringArray ParameterState::getParameterIds() const
{
    juce::StringArray ids;

    for (const auto& parameter : parameters)
        ids.add (parameter->getParameterID());

    return ids;
}

// Linear search: the first match wins, an unknown id gives nullptr, and the list keeps ownership.
juce::RangedAudioParameter* ParameterState::getParameter (const juce::String& parameterId)
{
    for (const auto& parameter : parameters)
        if (parameter->getParameterID() == parameterId)
            return parameter.get();

    return nullptr;
}

//==============================================================================
EngineHarness::EngineHarness()
    : builder (std::make_unique<vantor::MagicGUIBuilder> (state))
{
    builder->registerFactory ("TestItem", &TestItem::factory);
}

EngineHarness::~EngineHarness()
{
    // Destroys the builder while the state and parent it was given still exist, whatever the
    // member order.
    builder.reset();
}

void EngineHarness::build (const char* layout, int width, int height)
{
    state.setGuiValueTree (layout);
    parent.setSize (width, height);
    builder->setParent (&parent);
    builder->updateComponents();
    builder->updateLayout();
}

juce::Rectangle<int> EngineHarness::boundsOf (const juce::String& id) const
{
    auto* item = builder->findGuiItemWithId (id);
    return item != nullptr ? boundsInRoot (*item) : juce::Rectangle<int>();
}

juce::Rectangle<int> EngineHarness::boundsInRoot (const juce::Component& item) const
{
    auto* root = builder->getRootItem();
    // Converts through all nested parents: an item at (10, 10) in a container at (20, 0) of the
    // root gives (30, 10).
    return root != nullptr ? root->getLocalArea (&item, item.getLocalBounds()) : juce::Rectangle<int>();
}
