#include <gtest/gtest.h>

#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>
#include <vantor_gui_magic/Items/vantor_EqComponentItem.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{
    constexpr auto layout = R"(<magic><View><EqComponent id="eq" source="eq"/></View></magic>)";

    /** A GUI as a plug-in's editor holds one: a builder on the state, its layout built into a parent. */
    struct Gui
    {
        explicit Gui (vantor::MagicGUIState& state)
            : builder (state)
        {
            builder.registerJUCELookAndFeels();
            builder.registerJUCEFactories();
            parent.setSize (500, 300);
            builder.setParent (&parent);
            builder.updateComponents();
            builder.updateLayout();
        }

        vantor::EqComponent* view (const juce::String& id = "eq")
        {
            return dynamic_cast<vantor::EqComponent*> (builder.findWidgetWithId (id));
        }

        juce::Component parent;
        vantor::MagicGUIBuilder builder;
    };
}

// The audio side pushes into the source the state owns, never into a view: closing and opening the
// GUI while audio runs leaves the producer nothing that goes away. Run under the address sanitizer
// (the views are freed while the producer runs) and the thread sanitizer (the producer, the state's
// visualiser thread that analyses and the message thread share the source).
TEST (EqComponentItem, AProducerPushesIntoTheStateWhileTheViewIsDestroyedAndMadeAgain)
{
    vantor::MagicGUIState state;
    auto* source = state.createAndAddObject<vantor::MagicEqSource> ("eq");
    state.setGuiValueTree (layout);

    std::atomic<bool> stop { false };
    std::atomic<int> pushed { 0 };

    std::thread producer ([source, &stop, &pushed]
    {
        std::vector<float> left (480), right (480);

        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = (float) std::sin (0.13 * (double) i);
            right[i] = (float) std::sin (0.39 * (double) i);
        }

        const float* channels[] { left.data(), right.data() };

        while (! stop)
        {
            source->setSampleRate (pushed % 2 == 0 ? 48000.0 : 44100.0);
            source->pushBlock (channels, 2, 480);
            ++pushed;

            // About an audio callback's pace: a producer spinning flat out would starve the rounds.
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    juce::Image image (juce::Image::ARGB, 500, 300, true);

    for (int round = 0; round < 100; ++round)
    {
        SCOPED_TRACE (round);
        auto gui = std::make_unique<Gui> (state);
        auto* view = gui->view();
        ASSERT_NE (view, nullptr);
        EXPECT_EQ (view->getSource(), source);

        view->timerCallback();
        juce::Graphics g (image);
        gui->parent.paintEntireComponent (g, true);
    }

    // The last GUI still shows what the producer pushes.
    Gui gui (state);
    auto* view = gui.view();
    ASSERT_NE (view, nullptr);
    const auto giveUp = juce::Time::getMillisecondCounter() + 20000;

    while (view->getAnalyser (0).getCurrentPath().isEmpty() && juce::Time::getMillisecondCounter() < giveUp)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
        view->timerCallback();
    }

    stop = true;
    producer.join();

    EXPECT_GT (pushed.load(), 0);
    EXPECT_FALSE (view->getAnalyser (0).getCurrentPath().isEmpty());
}

TEST (EqComponentItem, ASourceHasOneViewAtATime)
{
    vantor::MagicGUIState state;
    auto* source = state.createAndAddObject<vantor::MagicEqSource> ("eq");
    state.setGuiValueTree (R"(<magic><View>
        <EqComponent id="first" source="eq"/><EqComponent id="second" source="eq"/><EqComponent id="none" source="missing"/>
      </View></magic>)");

    {
        Gui gui (state);
        ASSERT_NE (gui.view ("first"), nullptr);
        EXPECT_EQ (gui.view ("first")->getSource(), source);
        EXPECT_EQ (gui.view ("second")->getSource(), nullptr) << "the queues have one reader";
        EXPECT_EQ (gui.view ("none")->getSource(), nullptr);
        EXPECT_EQ (gui.view ("none")->getSampleRate(), 0.0);
    }

    // The views let go of the source when they go: a new GUI takes it again.
    Gui again (state);
    EXPECT_EQ (again.view ("first")->getSource(), source);
}
