/*
 * Places a handle on the pad from two proportions and turns pointer positions back into
 * proportions. The pointer is first matched against the handle and lines, and the resulting hover
 * state serves twice: paint picks its highlights from it, and a drag picks the axes it moves.
 * mouseDown settles that state and opens the gestures, moveTo writes to the attachments, and
 * mouseUp closes the gestures. The handle's place is not stored but worked out from the
 * attachments, whose async callbacks ask for the repaint.
 */
#include "vantor_XYDragComponent.h"

#include <cmath>

namespace vantor
{

namespace
{
    const auto orange = juce::Colour (0xffffa500);
    const auto darkOrange = juce::Colour (0xffb67500);
}

//==============================================================================
juce::Point<int> XYDragComponent::handlePosition (float normalisedX, float normalisedY, int width, int height) noexcept
{
    // The vertical proportion is flipped because pixel rows count downwards: on a 200 x 100 pad,
    // 0.25 and 0.75 give the point 50, 25.
    return { juce::roundToInt ((float) width * normalisedX), juce::roundToInt ((float) height * (1.0f - normalisedY)) };
}

XYDragComponent::Hover XYDragComponent::hoverAt (juce::Point<float> pointer, juce::Point<int> handle, float handleRadius,
                                                 float sense, bool horizontalShown, bool verticalShown) noexcept
{
    const auto handleAt = handle.toFloat();

    Hover result;
    // The sense value is a factor of the radius here but a distance in pixels for the lines below.
    // With radius 4 and sense 2 the handle catches within 8 pixels of its centre, a line within 3
    // of its middle.
    result.handle = pointer.getDistanceFrom (handleAt) < sense * handleRadius;
    result.horizontal = horizontalShown && std::abs (pointer.x - handleAt.x) < sense + 1.0f;
    result.vertical = verticalShown && std::abs (pointer.y - handleAt.y) < sense + 1.0f;
    return result;
}

juce::StringArray XYDragComponent::menuChoices (const juce::RangedAudioParameter& parameter)
{
    // The step count alone says nothing: a continuous parameter reports some two billion steps.
    if (! parameter.isDiscrete() || parameter.getNumSteps() > maxMenuSteps)
        return {};

    return parameter.getAllValueStrings();
}

float XYDragComponent::normalisedValueForItem (const juce::RangedAudioParameter& parameter, int item, int numItems)
{
    const auto& range = parameter.getNormalisableRange();

    // Going through the real value keeps a skewed range right. For a range 0..10 with interval
    // 2.5, item 3 is 5, which is 0.5 when the range has no skew.
    if (range.interval > 0.0f)
        return range.convertTo0to1 (range.snapToLegalValue (range.start + (float) (item - 1) * range.interval));

    // Item 3 of 5 gives 2 / 4 = 0.5; a single item gives 0, as there is nothing to divide by.
    return numItems > 1 ? juce::jlimit (0.0f, 1.0f, (float) (item - 1) / (float) (numItems - 1)) : 0.0f;
}

//==============================================================================
XYDragComponent::XYDragComponent()
{
    // paint fills only the dot and the lines, so what lies behind the pad must still be drawn.
    setOpaque (false);

    setColour (xyDotColourId, darkOrange);
    setColour (xyDotOverColourId, orange);
    setColour (xyHorizontalColourId, darkOrange);
    setColour (xyHorizontalOverColourId, orange);
    setColour (xyVerticalColourId, darkOrange);
    setColour (xyVerticalOverColourId, orange);

    // The async callback is used because a parameter may change on another thread, while repaint
    // belongs on the message thread. Capturing this is fine: the attachments are members and
    // cancel pending updates when they are destroyed.
    xAttachment.onValueChangedAsync = [this] { repaint(); };
    yAttachment.onValueChangedAsync = [this] { repaint(); };
}

void XYDragComponent::setParameterX (juce::RangedAudioParameter* parameter)     { xAttachment.attachToParameter (parameter); }
void XYDragComponent::setParameterY (juce::RangedAudioParameter* parameter)     { yAttachment.attachToParameter (parameter); }

void XYDragComponent::setCrosshair (bool vertical, bool horizontal)
{
    showVertical = vertical;
    showHorizontal = horizontal;
}

void XYDragComponent::setRadius (float newRadius)
{
    // The radius also sets the gap in the lines and the distance at which the handle catches the
    // pointer.
    radius = newRadius;
    repaint();
}

juce::Point<int> XYDragComponent::getHandlePosition() const
{
    return handlePosition (xAttachment.getNormalisedValue(), yAttachment.getNormalisedValue(), getWidth(), getHeight());
}

//==============================================================================
void XYDragComponent::paint (juce::Graphics& g)
{
    const auto handle = getHandlePosition().toFloat();
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    // Leaves the lines short of the dot: radius 4 gives 7.2 pixels from the centre, so 3.2 beyond
    // the dot's edge.
    const auto gap = 1.8f * radius;

    // The line that follows the vertical value runs from left to right. Each half is drawn only if
    // some length is left beyond the gap, so no width turns negative with the handle near an edge.
    if (showVertical)
    {
        g.setColour (findColour (hover.vertical ? xyVerticalOverColourId : xyVerticalColourId));

        if (handle.x > gap)
            g.fillRect (0.0f, handle.y - 1.0f, handle.x - gap, 2.0f);

        if (handle.x + gap < width)
            g.fillRect (handle.x + gap, handle.y - 1.0f, width - (handle.x + gap), 2.0f);
    }

    if (showHorizontal)
    {
        g.setColour (findColour (hover.horizontal ? xyHorizontalOverColourId : xyHorizontalColourId));

        if (handle.y > gap)
            g.fillRect (handle.x - 1.0f, 0.0f, 2.0f, handle.y - gap);

        if (handle.y + gap < height)
            g.fillRect (handle.x - 1.0f, handle.y + gap, 2.0f, height - (handle.y + gap));
    }

    g.setColour (findColour (hover.handle ? xyDotOverColourId : xyDotColourId));
    g.fillEllipse (handle.x - radius, handle.y - radius, 2.0f * radius, 2.0f * radius);
}

bool XYDragComponent::hitTest (int x, int y)
{
    // A click anywhere moves the handle in this mode, so the whole area has to take the mouse.
    if (jumpToClick)
        return true;

    // Elsewhere the mouse goes through to whatever lies behind the pad.
    const auto over = hoverAt ({ (float) x, (float) y }, getHandlePosition(), radius, senseFactor, showHorizontal, showVertical);
    return over.handle || over.horizontal || over.vertical;
}

void XYDragComponent::updateHover (juce::Point<float> pointer)
{
    hover = hoverAt (pointer, getHandlePosition(), radius, senseFactor, showHorizontal, showVertical);
    repaint();
}

void XYDragComponent::mouseEnter (const juce::MouseEvent& event)    { updateHover (event.position); }
void XYDragComponent::mouseMove (const juce::MouseEvent& event)     { updateHover (event.position); }

void XYDragComponent::mouseExit (const juce::MouseEvent&)
{
    hover = {};
    repaint();
}

void XYDragComponent::mouseDown (const juce::MouseEvent& event)
{
    // Without a right-click parameter a right click goes on and drags like any other.
    if (event.mods.isPopupMenu() && rightClickParameter != nullptr)
    {
        showRightClickMenu (event);
        return;
    }

    if (jumpToClick)
    {
        // Marks every part, so that both axes move and everything is highlighted until the next
        // hover update.
        hover = { true, true, true };
        xAttachment.beginGesture();
        yAttachment.beginGesture();
        // The gestures are opened first, so the jump itself already belongs to them.
        moveTo (event.position);
        repaint();
        return;
    }

    // Taken afresh from the press, which may come without a move before it, as on a touch screen.
    // No value changes yet; the first drag brings the handle to the pointer.
    updateHover (event.position);

    if (movesX())
        xAttachment.beginGesture();

    if (movesY())
        yAttachment.beginGesture();
}

void XYDragComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu() && rightClickParameter != nullptr)
        return;

    moveTo (event.position);
}

void XYDragComponent::mouseUp (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu() && rightClickParameter != nullptr)
        return;

    // While a button is held JUCE sends mouseDrag instead of mouseMove, so the hover state is
    // still the one from mouseDown and the gestures ended are those that were begun.
    if (movesX())
        xAttachment.endGesture();

    if (movesY())
        yAttachment.endGesture();
}

void XYDragComponent::moveTo (juce::Point<float> pointer)
{
    // Unlimited on purpose: beyond the pad the proportions leave 0..1 and the parameter limits them.
    if (movesX() && getWidth() > 0)
        xAttachment.setNormalisedValue (pointer.x / (float) getWidth());

    // On a pad 100 high, y = 25 gives 0.75 and y = -10 gives 1.1, which ends as the top of the
    // range. The height check avoids a division by zero.
    if (movesY() && getHeight() > 0)
        yAttachment.setNormalisedValue (1.0f - pointer.y / (float) getHeight());
}

void XYDragComponent::showRightClickMenu (const juce::MouseEvent& event)
{
    // The caller has checked this for null. The copy lets the callback tell whether another
    // parameter was chosen meanwhile.
    auto* parameter = rightClickParameter;
    const auto choices = menuChoices (*parameter);

    if (choices.isEmpty())
        return;

    juce::PopupMenu menu;
    const auto current = parameter->getCurrentValueAsText();

    // Item ids start at 1 because a result of 0 means the menu was dismissed. The tick goes by
    // text, so steps sharing the current text are all ticked.
    for (int i = 0; i < choices.size(); ++i)
        menu.addItem (i + 1, choices[i], true, choices[i] == current);

    const auto numItems = choices.size();
    const auto screenPosition = event.getScreenPosition();

    // The menu outlives nothing: a pick after the pad (or its parameter choice) went away is dropped.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this)
                                                  .withTargetScreenArea ({ screenPosition.x, screenPosition.y, 1, 1 }),
                        [safeThis = juce::Component::SafePointer<XYDragComponent> (this), parameter, numItems] (int result)
                        {
                            if (result <= 0 || safeThis == nullptr || safeThis->rightClickParameter != parameter)
                                return;

                            // The gesture around the single change lets the host take it as one
                            // complete edit.
                            parameter->beginChangeGesture();
                            parameter->setValueNotifyingHost (normalisedValueForItem (*parameter, result, numItems));
                            parameter->endChangeGesture();
                        });
}

} // namespace vantor
