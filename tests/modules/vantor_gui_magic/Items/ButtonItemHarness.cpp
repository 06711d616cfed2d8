/*
 * Adds four button and combo-box factories to the builder that the base harness has already made,
 * so a layout built afterwards can use those node types. A click is posted as a message rather
 * than run at once, so click() drains the queue through dispatchPendingMessages() before it
 * returns, and a test can check the effects on its next line.
 */
#include "ButtonItemHarness.h"

#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Items/vantor_ComboBoxItem.h>
#include <vantor_gui_magic/Items/vantor_ImageButtonItem.h>
#include <vantor_gui_magic/Items/vantor_TextButtonItem.h>
#include <vantor_gui_magic/Items/vantor_ToggleButtonItem.h>

ButtonItemHarness::ButtonItemHarness()
{
    builder->registerFactory (vantor::IDs::imageButton, &vantor::ImageButtonItem::factory);
    builder->registerFactory (vantor::IDs::toggleButton, &vantor::ToggleButtonItem::factory);
    builder->registerFactory (vantor::IDs::textButton, &vantor::TextButtonItem::factory);
    builder->registerFactory (vantor::IDs::comboBox, &vantor::ComboBoxItem::factory);
}

//==============================================================================
void dispatchPendingMessages()
{
    // Shared with the posted lambda, so the flag stays valid even if the marker arrives after the
    // loop has given up.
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
