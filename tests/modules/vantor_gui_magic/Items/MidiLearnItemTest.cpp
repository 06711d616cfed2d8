// MIDI learn as the user does it: a controller arrives, the user drags the learn view onto a slider
// and the slider's parameter is mapped to that controller. The mouse goes into a window's peer, as
// JUCE delivers it; needs a display (tools/run-tests.sh starts Xvfb).

#include "../TestProcessor.h"

#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>

#include <gtest/gtest.h>

namespace
{

const char* const learnLayout = R"(<magic>
  <View>
    <MidiLearn id="learn"/>
    <Slider id="gain" parameter="gain"/>
  </View>
</magic>)";

class DragWindow : public juce::Component,
                   public juce::DragAndDropContainer
{
};

/** The learn layout built on a state, in a window on the desktop, and a mouse that drags in it. */
class LearnSession
{
public:
    explicit LearnSession (vantor::MagicGUIState& state)
        : builder (state)
    {
        builder.registerJUCELookAndFeels();
        builder.registerJUCEFactories();
        state.setGuiValueTree (learnLayout);

        window.setBounds (40, 40, 300, 100);
        parent.setSize (300, 100);
        window.addAndMakeVisible (parent);
        builder.setParent (&parent);
        builder.updateComponents();
        builder.updateLayout();
        window.addToDesktop (0);
        window.setVisible (true);
    }

    ~LearnSession()
    {
        window.removeFromDesktop();
    }

    /** Presses on the learn view, moves in steps onto the slider and releases there. */
    void dragLearnViewOntoSlider()
    {
        const auto from = centreOf ("learn");
        const auto to = centreOf ("gain");

        send (from, juce::ModifierKeys::leftButtonModifier);

        for (int step = 1; step <= 10; ++step)
            send (from + (to - from) * (static_cast<float> (step) / 10.0f), juce::ModifierKeys::leftButtonModifier);

        sawDrag = window.isDragAndDropActive();
        send (to, 0);

        for (int i = 0; i < 40 && window.isDragAndDropActive(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    bool sawDrag = false;

private:
    juce::Point<float> centreOf (const juce::String& id)
    {
        auto* item = builder.findGuiItemWithId (id);
        EXPECT_NE (item, nullptr) << id;
        return item != nullptr ? window.getLocalArea (item, item->getLocalBounds()).getCentre().toFloat() : juce::Point<float>();
    }

    void send (juce::Point<float> at, int buttons)
    {
        time += 10;
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (buttons),
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, time);
    }

    vantor::MagicGUIBuilder builder;
    DragWindow window;
    juce::Component parent;
    juce::int64 time = juce::Time::currentTimeMillis();
};

class MidiLearnDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";
    }
};

void receiveController (vantor::MagicProcessorState& state, int controller)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, 100), 0);
    state.processMidiBuffer (midi);
}

} // namespace

TEST_F (MidiLearnDrag, DraggingTheLastControllerOntoASliderMapsItToTheSlidersParameter)
{
    TestProcessor processor;
    auto& state = *processor.state;
    receiveController (state, 21);

    {
        LearnSession session (state);
        session.dragLearnViewOntoSlider();
        EXPECT_TRUE (session.sawDrag);
    }

    EXPECT_EQ (state.getMidiMapper().getMappedParameters (21), (std::vector<juce::RangedAudioParameter*> { processor.gain }));

    receiveController (state, 21);
    EXPECT_FLOAT_EQ (processor.gain->get(), processor.gain->convertFrom0to1 (100.0f / 127.0f));
}

TEST_F (MidiLearnDrag, NoDragStartsBeforeAControllerArrivesOrWithoutAProcessorState)
{
    TestProcessor processor;

    {
        LearnSession session (*processor.state);
        session.dragLearnViewOntoSlider();
        EXPECT_FALSE (session.sawDrag);
    }

    EXPECT_EQ (processor.state->getMidiMapper().getMappingSettings().getNumChildren(), 0);

    vantor::MagicGUIState plain;
    LearnSession session (plain);
    session.dragLearnViewOntoSlider();
    EXPECT_FALSE (session.sawDrag);
}
