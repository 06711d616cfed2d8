#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

// Runs every test with JUCE's GUI support up and the message manager on this thread.
int main (int argc, char** argv)
{
    // A web view on Linux runs its page in a copy of this program started with this flag: hand that
    // copy to JUCE, which runs the page instead of the tests.
    if (argc >= 2 && juce::String (argv[1]) == "--juce-gtkwebkitfork-child")
        return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));

    ::testing::InitGoogleTest (&argc, argv);

    // The program fetches its firmware file at start: in tests that is never the real server. This
    // address refuses connections; tests that download start a server of their own on 127.0.0.1.
    setenv ("VRX50_UPDATE_SERVER", "http://127.0.0.1:9", 0);

    // JUCE treats the process as a standalone application (Xlib thread support and its X error
    // handler, without which a window on a bare X server can end the process) only when an
    // application factory is registered; the tests never call it.
    if (juce::JUCEApplicationBase::createInstance == nullptr)
        juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
