/*
 * Replaces the standard title bar of a JUCE document window with two image buttons on an otherwise
 * undrawn strip. The constructor loads the images once; the window then asks
 * createDocumentWindowButton for each button and later hands the results to
 * positionDocumentWindowButtons, which gives them their final size and place.
 */
#include "CustomTitleBarLookAndFeel.h"

#include "ImageButtonImages.h"

#include <vantor_gui_magic/Core/vantor_Resources.h>

namespace
{
    juce::Button* makeTitleBarButton (const juce::String& name, const juce::Image& normal,
                                      const juce::Image& over, const juce::Image& down)
    {
        auto* button = new juce::ImageButton (name);
        // The three flags size the button to its normal image, rescale the images whenever the
        // button is resized, and keep their proportions. The later 20 by 20 bounds therefore
        // shrink or enlarge the picture with the button.
        button->setImages (true, true, true, normal, 1.0f, imageButtonOverlay, over, 1.0f, imageButtonOverlay,
                           down, 1.0f, imageButtonOverlay);
        return button;
    }
}

CustomTitleBarLookAndFeel::CustomTitleBarLookAndFeel()
    : minimiseNormal (vantor::Resources::getImage ("minNormalImage_png")),
      minimiseOver (vantor::Resources::getImage ("minOverImage_png")),
      minimiseDown (vantor::Resources::getImage ("minNormalImage_png")),
      closeNormal (vantor::Resources::getImage ("closeNormalImage_png")),
      closeOver (vantor::Resources::getImage ("closeOverImage_png")),
      closeDown (vantor::Resources::getImage ("closeNormalImage_png"))
{
}

void CustomTitleBarLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int,
                                                            int, int, const juce::Image*, bool)
{
}

juce::Button* CustomTitleBarLookAndFeel::createDocumentWindowButton (int buttonType)
{
    // JUCE owns the button it gets back.
    if (buttonType == juce::DocumentWindow::minimiseButton)
        return makeTitleBarButton ("minimise", minimiseNormal, minimiseOver, minimiseDown);

    if (buttonType == juce::DocumentWindow::closeButton)
        return makeTitleBarButton ("close", closeNormal, closeOver, closeDown);

    return nullptr;
}

void CustomTitleBarLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int, int, int, int,
                                                               juce::Button* minimiseButton, juce::Button*,
                                                               juce::Button* closeButton, bool)
{
    // A button the window does not have arrives as null. The places are fixed and ignore the title
    // bar's measurements, so they do not follow a change of the window's width.
    if (closeButton != nullptr)
        closeButton->setBounds (537, 21, 20, 20);

    if (minimiseButton != nullptr)
        minimiseButton->setBounds (509, 21, 20, 20);
}

void CustomTitleBarLookAndFeel::componentMovedOrResized (juce::Component&, bool, bool)
{
}
