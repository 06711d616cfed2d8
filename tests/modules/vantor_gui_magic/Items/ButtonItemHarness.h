#pragma once

#include "../EngineFixture.h"

/** The engine harness with the button and combo-box item kinds registered. */
struct ButtonItemHarness : public EngineHarness
{
    ButtonItemHarness();
};

struct ButtonItemFixture : public ::testing::Test, public ButtonItemHarness {};

/** Runs the message loop until every message posted so far has been delivered. */
void dispatchPendingMessages();

/** Clicks the button as the mouse or keyboard would, and delivers the click. */
void click (juce::Button& button);
