#pragma once

#include "vantor_ParameterAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** A two-dimensional pad: a round handle whose horizontal place shows one value and whose vertical
    place shows another (each 0..1, bottom left is 0, 0), with optional lines through the handle
    along both axes. Dragging the handle moves both values, dragging a line moves one; each value
    can be bound to a parameter, and a third, stepped parameter can be offered as a right-click menu.
    Message thread only; parameter changes from other threads reach it through its attachments.
*/
class XYDragComponent : public juce::Component,
                        public juce::SettableTooltipClient
{
public:
    enum ColourIds
    {
        xyDotColourId             = 0x2002000,
        xyDotOverColourId         = 0x2002001,
        xyHorizontalColourId      = 0x2002002,
        xyHorizontalOverColourId  = 0x2002003,
        xyVerticalColourId        = 0x2002004,
        xyVerticalOverColourId    = 0x2002005
    };

    /** Which parts the pointer is over, or which parts the current drag moves. */
    struct Hover
    {
        bool handle = false;
        bool horizontal = false;   // the line that follows the horizontal value
        bool vertical = false;     // the line that follows the vertical value

        bool operator== (const Hover& other) const noexcept
        {
            return handle == other.handle && horizontal == other.horizontal && vertical == other.vertical;
        }
    };

    /** The most steps a right-click menu lists; a parameter with more gets no menu. */
    static constexpr int maxMenuSteps = 1024;

    /** The handle's place for two proportions on a pad of that size, rounded: 0 is left and bottom. */
    static juce::Point<int> handlePosition (float normalisedX, float normalisedY, int width, int height) noexcept;

    /** The parts a pointer at the position is over, for the handle at that place. */
    static Hover hoverAt (juce::Point<float> pointer, juce::Point<int> handle, float radius, float senseFactor,
                          bool showHorizontal, bool showVertical) noexcept;

    /** The texts of the right-click menu for the parameter, one per step in order: the parameter's
        value strings when it is discrete with at most maxMenuSteps steps, else none (a continuous
        parameter offers no menu).
    */
    static juce::StringArray menuChoices (const juce::RangedAudioParameter& parameter);

    /** The proportion the parameter takes for menu item number (from 1) of a menu of that many items:
        its range's start plus (item - 1) steps of its interval, snapped; for a range without an
        interval, the item's even share of the range.
    */
    static float normalisedValueForItem (const juce::RangedAudioParameter& parameter, int item, int numItems);

    XYDragComponent();

    void setParameterX (juce::RangedAudioParameter* parameter);
    void setParameterY (juce::RangedAudioParameter* parameter);
    void setRightClickParameter (juce::RangedAudioParameter* parameter) noexcept   { rightClickParameter = parameter; }

    /** Shows or hides the line that follows the vertical value and the one that follows the horizontal value. */
    void setCrosshair (bool vertical, bool horizontal);

    /** The handle's radius in pixels; repaints. */
    void setRadius (float newRadius);
    void setSenseFactor (float newFactor) noexcept      { senseFactor = newFactor; }
    void setJumpToClick (bool shouldJump) noexcept      { jumpToClick = shouldJump; }

    float getRadius() const noexcept                    { return radius; }
    float getSenseFactor() const noexcept               { return senseFactor; }

    /** The two values: real values of their parameters, or the pad's own proportions. */
    ParameterAttachment<float>& getXAttachment() noexcept   { return xAttachment; }
    ParameterAttachment<float>& getYAttachment() noexcept   { return yAttachment; }

    /** Where the handle is now, in the pad's coordinates. */
    juce::Point<int> getHandlePosition() const;

    void paint (juce::Graphics& g) override;
    bool hitTest (int x, int y) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    void updateHover (juce::Point<float> pointer);
    bool movesX() const noexcept    { return hover.horizontal || hover.handle; }
    bool movesY() const noexcept    { return hover.vertical || hover.handle; }
    void moveTo (juce::Point<float> pointer);
    void showRightClickMenu (const juce::MouseEvent& event);

    Hover hover;
    bool showHorizontal = true;
    bool showVertical = true;
    ParameterAttachment<float> xAttachment, yAttachment;
    juce::RangedAudioParameter* rightClickParameter = nullptr;
    bool jumpToClick = false;
    float radius = 4.0f;
    float senseFactor = 2.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYDragComponent)
};

} // namespace vantor
