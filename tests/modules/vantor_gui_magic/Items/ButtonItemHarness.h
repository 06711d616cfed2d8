#pragma once

#include <gtest/gtest.h>

#include <vantor_gui_magic/General/vantor_MagicGUIBuilder.h>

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

/** A state, its builder with the button and combo-box item kinds registered, and a parent component. */
struct ButtonItemHarness
{
    ButtonItemHarness();
    ~ButtonItemHarness();

    /** Loads the layout text, builds it into the parent and lays it out at the given size. */
    void build (const char* layout, int width = 300, int height = 200);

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

struct ButtonItemFixture : public ::testing::Test, public ButtonItemHarness {};

/** Runs the message loop until every message posted so far has been delivered. */
void dispatchPendingMessages();

/** Clicks the button as the mouse or keyboard would, and delivers the click. */
void click (juce::Button& button);

/** The component painted on a transparent ARGB image of its own size. */
juce::Image paintToImage (juce::Component& component);

/** True when every channel of the two colours differs by at most the tolerance. */
bool isNear (juce::Colour actual, juce::Colour expected, int tolerance = 8);

/** The smallest rectangle holding every pixel near the colour; empty when there is none. */
juce::Rectangle<int> findColour (const juce::Image& image, juce::Colour colour, int tolerance = 60);

/** The number of pixels near the colour. */
int countColour (const juce::Image& image, juce::Colour colour, int tolerance = 60);
