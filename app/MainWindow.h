#pragma once

#include "HushwellApplication.h"

/** The program's only top-level window: a fixed-size window with a drawn title bar (minimise and
    close) that owns the control panel as its content and shows itself when constructed.
*/
class HushwellApplication::MainWindow : public juce::DocumentWindow
{
public:
    /** Creates the window with the given title, centres it on the main display and shows it. */
    explicit MainWindow (const juce::String& title);

    /** Asks the application to quit. */
    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
