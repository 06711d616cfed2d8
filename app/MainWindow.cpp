#include "MainWindow.h"

#include "MainComponent.h"

HushwellApplication::MainWindow::MainWindow (const juce::String& title)
    : juce::DocumentWindow (title, juce::Colour (0xff1b1d29), minimiseButton | closeButton)
{
    setUsingNativeTitleBar (false);
    setContentOwned (new MainComponent(), true);
    setResizable (false, false);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
}

void HushwellApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
