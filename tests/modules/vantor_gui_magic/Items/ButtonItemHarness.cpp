#include "ButtonItemHarness.h"

#include <vantor_gui_magic/General/vantor_Identifiers.h>
#include <vantor_gui_magic/Items/vantor_ComboBoxItem.h>
#include <vantor_gui_magic/Items/vantor_ImageButtonItem.h>
#include <vantor_gui_magic/Items/vantor_TextButtonItem.h>
#include <vantor_gui_magic/Items/vantor_ToggleButtonItem.h>

void ParameterState::addParameter (std::unique_ptr<juce::RangedAudioParameter> parameter)
{
    parameters.push_back (std::move (parameter));
}

juce::StringArray ParameterState::getParameterIds() const
{
    juce::StringArray ids;

    for (const auto& parameter : parameters)
        ids.add (parameter->getParameterID());

    return ids;
}

juce::RangedAudioParameter* ParameterState::getParameter (const juce::String& parameterId)
{
    for (const auto& parameter : parameters)
        if (parameter->getParameterID() == parameterId)
            return parameter.get();

    return nullptr;
}

//==============================================================================
ButtonItemHarness::ButtonItemHarness()
    : builder (std::make_unique<vantor::MagicGUIBuilder> (state))
{
    builder->registerFactory (vantor::IDs::imageButton, &vantor::ImageButtonItem::factory);
    builder->registerFactory (vantor::IDs::toggleButton, &vantor::ToggleButtonItem::factory);
    builder->registerFactory (vantor::IDs::textButton, &vantor::TextButtonItem::factory);
    builder->registerFactory (vantor::IDs::comboBox, &vantor::ComboBoxItem::factory);
}

ButtonItemHarness::~ButtonItemHarness()
{
    builder.reset();
}

void ButtonItemHarness::build (const char* layout, int width, int height)
{
    state.setGuiValueTree (layout);
    parent.setSize (width, height);
    builder->setParent (&parent);
    builder->updateComponents();
    builder->updateLayout();
}

//==============================================================================
void dispatchPendingMessages()
{
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });

    // Messages are delivered in order: once the marker has arrived, so has everything before it.
    for (int round = 0; round < 1000 && ! *delivered; ++round)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

    ASSERT_TRUE (*delivered) << "the message loop did not deliver";
}

void click (juce::Button& button)
{
    button.triggerClick();
    dispatchPendingMessages();
}

juce::Image paintToImage (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

bool isNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance
        && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
        && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance
        && std::abs (actual.getAlpha() - expected.getAlpha()) <= tolerance;
}

juce::Rectangle<int> findColour (const juce::Image& image, juce::Colour colour, int tolerance)
{
    juce::Rectangle<int> found;
    bool any = false;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (! isNear (image.getPixelAt (x, y), colour, tolerance))
                continue;

            const juce::Rectangle<int> pixel (x, y, 1, 1);
            found = any ? found.getUnion (pixel) : pixel;
            any = true;
        }
    }

    return found;
}

int countColour (const juce::Image& image, juce::Colour colour, int tolerance)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (isNear (image.getPixelAt (x, y), colour, tolerance))
                ++count;

    return count;
}
