#pragma once

#include <gtest/gtest.h>

#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>

/** An item for tests: wraps a label, so a layout can hold a widget without the engine's own items. */
class TestItem : public vantor::GuiItem
{
public:
    TestItem (vantor::LayoutContext& builder, const juce::ValueTree& node);

    static std::unique_ptr<vantor::GuiItem> factory (vantor::LayoutContext& builder, const juce::ValueTree& node);

    juce::Component* getWrappedComponent() override  { return &label; }
    void update() override;
    void resized() override;

    int updates = 0;
    int layouts = 0;
    juce::Label label;
};

/** Counts the property changes of one tree while it exists. */
struct PropertyChangeCounter : public juce::ValueTree::Listener
{
    explicit PropertyChangeCounter (juce::ValueTree t) : tree (std::move (t))    { tree.addListener (this); }
    ~PropertyChangeCounter() override                                           { tree.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override    { ++changes; }

    juce::ValueTree tree;
    int changes = 0;
};

/** A GUI state that can hold processor parameters, as a plugin state would. */
class ParameterState : public vantor::MagicGUIState
{
public:
    /** Adds a parameter; the state owns it. */
    void addParameter (std::unique_ptr<juce::RangedAudioParameter> parameter);

    juce::StringArray getParameterIds() const override;
    juce::RangedAudioParameter* getParameter (const juce::String& parameterId) override;

private:
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
};

/** A GUI state (without parameters unless a test adds them), its builder with the test item
    registered as "TestItem", and a parent component.
*/
struct EngineHarness
{
    EngineHarness();
    ~EngineHarness();

    /** Loads the layout text, builds it into the parent and lays it out at the given size. */
    void build (const char* layout, int width = 300, int height = 200);

    /** The bounds of the item built for the first node with that id, relative to the root item. */
    juce::Rectangle<int> boundsOf (const juce::String& id) const;

    /** The bounds of an item relative to the root item. */
    juce::Rectangle<int> boundsInRoot (const juce::Component& item) const;

    /** The widget of the item with that id as the given type, or null. */
    template <typename Widget>
    Widget* widget (const juce::String& id) const
    {
        return dynamic_cast<Widget*> (builder->findWidgetWithId (id));
    }

    juce::Component parent;
    ParameterState state;
    std::unique_ptr<vantor::MagicGUIBuilder> builder;
};

struct EngineFixture : public ::testing::Test, public EngineHarness {};
