/*
 * Polls a processor state for its last controller number, shows it as text and offers it as a
 * drag. Painting and dragging read the current number afresh; shownController serves only to let
 * the timer detect a change. The state is held as a plain pointer, so it has to stay alive until
 * null is set or this component is gone.
 */
#include "vantor_MidiLearnComponent.h"

#include "../Core/vantor_Identifiers.h"
#include "../State/vantor_MagicProcessorState.h"

namespace vantor
{

void MidiLearnComponent::setProcessorState (MagicProcessorState* state)
{
    processorState = state;

    if (processorState == nullptr)
    {
        stopTimer();
        return;
    }

    shownController = processorState->getLastController();
    startTimer (250);
}

juce::String MidiLearnComponent::textFor (int controllerNumber)
{
    return "CC: " + (controllerNumber > 0 ? juce::String (controllerNumber) : juce::String ("unknown"));
}

juce::String MidiLearnComponent::dragDescriptionFor (int controllerNumber)
{
    return IDs::dragCC + juce::String (controllerNumber);
}

void MidiLearnComponent::paint (juce::Graphics& g)
{
    if (processorState == nullptr)
        return;

    g.setColour (juce::Colour (0xffc0c0c0));
    g.drawFittedText (textFor (processorState->getLastController()), getLocalBounds(), juce::Justification::centred, 1);
}

void MidiLearnComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (processorState == nullptr || ! event.mouseWasDraggedSinceMouseDown())
        return;

    const auto controller = processorState->getLastController();

    // Numbers that are shown as unknown cannot be dragged.
    if (controller <= 0)
        return;

    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        if (! container->isDragAndDropActive())
            container->startDragging (dragDescriptionFor (controller), this, juce::ScaledImage(), false);
}

void MidiLearnComponent::timerCallback()
{
    // Only a new number is worth a repaint: the view is otherwise still.
    const auto controller = processorState != nullptr ? processorState->getLastController() : 0;

    if (controller != shownController)
    {
        shownController = controller;
        repaint();
    }
}

} // namespace vantor
