#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The main window's look: a title bar that draws nothing (the window's background shows through)
    with image buttons for minimise and close at fixed places, and no maximise button.
*/
class CustomTitleBarLookAndFeel : public juce::LookAndFeel_V4,
                                  public juce::ComponentListener
{
public:
    CustomTitleBarLookAndFeel();

    /** Draws nothing. */
    void drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int width, int height,
                                     int titleSpaceX, int titleSpaceWidth, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;

    /** An image button for minimise and close; null for any other button, so the window has none. */
    juce::Button* createDocumentWindowButton (int buttonType) override;

    /** Places close at (537, 21, 20, 20) and minimise at (509, 21, 20, 20) in the window. */
    void positionDocumentWindowButtons (juce::DocumentWindow& window, int titleBarX, int titleBarY, int titleBarW,
                                        int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    /** Does nothing. */
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

private:
    juce::Image minimiseNormal, minimiseOver, minimiseDown, closeNormal, closeOver, closeDown;
};
