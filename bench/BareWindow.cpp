// A bare JUCE window for program_bench to measure beside the program: built the same way (the same
// JUCE library, as a GUI application), it shows one DocumentWindow of the program's window size,
// painted in one colour, and does nothing else.

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // The program's window: its 573 x 398 panel below a 62-pixel title bar, with a one-pixel border.
    constexpr int windowWidth = 575;
    constexpr int windowHeight = 462;

    /** The window: JUCE's own title bar and buttons; closing it ends the application. */
    class BareWindow : public juce::DocumentWindow
    {
    public:
        BareWindow()
            : juce::DocumentWindow ("VRX50 bare JUCE window", juce::Colours::lightgrey, allButtons)
        {
            setUsingNativeTitleBar (false);
            setResizable (false, false);
            centreWithSize (windowWidth, windowHeight);
            setVisible (true);
        }

        void closeButtonPressed() override
        {
            juce::JUCEApplication::getInstance()->systemRequestedQuit();
        }
    };

    /** Shows the window; any number of copies may run at once. */
    class BareWindowApplication : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override    { return "VRX50 bare JUCE window"; }
        const juce::String getApplicationVersion() override { return "1.0"; }
        bool moreThanOneInstanceAllowed() override          { return true; }

        void initialise (const juce::String&) override { window = std::make_unique<BareWindow>(); }
        void shutdown() override                       { window.reset(); }

    private:
        std::unique_ptr<BareWindow> window;
    };
}

START_JUCE_APPLICATION (BareWindowApplication)
