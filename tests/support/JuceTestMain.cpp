#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Runs every test with JUCE's GUI support up and the message manager on this thread.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
