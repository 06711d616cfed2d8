/*
 * Edits a private copy of a gradient through a type box, an angle slider, a strip of stops and a
 * colour selector. Each edit first changes the copy and then calls announce, which hands the whole
 * gradient to the owner's callback. The strip's selectedStop, an index in position order, links
 * strip and selector: selecting a stop loads its colour silently, and a colour change is written
 * back to that index. Hit tests and stop edits are left to GradientStopStrip, which works on
 * copies of the stops that are stored only when something changed.
 */
#include "vantor_GradientPanel.h"

#include "vantor_GradientStopStrip.h"

#include <cmath>
#include <iterator>

namespace vantor
{

namespace
{
    constexpr int rowHeight = 24;
    constexpr int stripHeight = 30;
    constexpr float radiansToDegrees = 57.295776f;
    constexpr float degreesToRadians = 0.017453292f;

    /** The strip's gradient runs from its left edge (position 0) to its right edge (1). */
    constexpr float leftToRight = 4.712389f;

    const juce::Colour labelColour { 0xffc0c0c0 };

    // Ids start at 1 because a juce::ComboBox uses 0 for "nothing selected".
    enum TypeId { noneId = 1, linearId = 2, radialId = 3 };
}

//==============================================================================
GradientPanel::GradientStopSelect::GradientStopSelect (GradientPanel& owner)
    : panel (owner)
{
}

void GradientPanel::GradientStopSelect::mouseMove (const juce::MouseEvent& event)
{
    const auto overStop = GradientStopStrip::findStopAt (panel.gradient.getStops(), static_cast<float> (getWidth()), event.position.x) >= 0;
    setMouseCursor (overStop ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
}

void GradientPanel::GradientStopSelect::mouseDown (const juce::MouseEvent& event)
{
    // A miss stores -1, which makes the following drag do nothing and keeps the earlier selection.
    draggedStop = GradientStopStrip::findStopAt (panel.gradient.getStops(), static_cast<float> (getWidth()), event.position.x);

    if (draggedStop >= 0)
        panel.selectStop (draggedStop);

    repaint();
}

void GradientPanel::GradientStopSelect::mouseDrag (const juce::MouseEvent& event)
{
    // Covers both no stop (-1) and the first stop (0), which stays in place.
    if (draggedStop < 1)
        return;

    auto stops = panel.gradient.getStops();
    const auto moved = GradientStopStrip::dragStop (stops, draggedStop, static_cast<float> (getWidth()), event.position.x);

    // Equal stops mean the drag had no effect, for instance because another stop holds that
    // position, so nothing is announced.
    if (moved < 0 || stops == panel.gradient.getStops())
        return;

    // Passing a neighbour changes the index: with stops at 0, 0.3 and 0.6, dragging index 1 to 0.8
    // makes it index 2. Both indexes must follow before announcing, or the next drag or colour
    // change would hit the wrong stop.
    draggedStop = moved;
    selectedStop = moved;
    panel.setStops (std::move (stops));
    panel.announce();
    repaint();
}

void GradientPanel::GradientStopSelect::mouseUp (const juce::MouseEvent&)
{
    draggedStop = -1;
    repaint();
}

void GradientPanel::GradientStopSelect::mouseDoubleClick (const juce::MouseEvent& event)
{
    auto stops = panel.gradient.getStops();
    const auto selected = GradientStopStrip::doubleClick (stops, static_cast<float> (getWidth()), event.position.x);

    if (selected < 0)
        return;

    // The stops are stored before selecting, because selectStop reads the colour from the panel's
    // gradient at the new index.
    panel.setStops (std::move (stops));
    panel.selectStop (selected);
    panel.announce();
    repaint();
}

void GradientPanel::GradientStopSelect::paint (juce::Graphics& g)
{
    // Painting uses a copy forced to linear and left to right, so the strip shows the stops in
    // place even for a radial, angled or switched-off gradient.
    auto strip = panel.gradient;
    strip.setType (GradientBackground::linear);
    strip.setAngle (leftToRight);

    juce::Path area;
    // The top 5 pixels stay free of the gradient, so the full-height marks stick out above it.
    area.addRectangle (juce::Rectangle<int> (0, 5, getWidth(), juce::jmax (0, getHeight() - 5)).toFloat());
    strip.drawGradientInPath (g, getLocalBounds().toFloat(), area);

    for (const auto& mark : GradientStopStrip::marks (panel.gradient.getStops(), getWidth(), getHeight(), selectedStop))
    {
        g.setColour (mark.outerColour);
        g.fillRect (mark.outer);
        g.setColour (mark.innerColour);
        g.fillRect (mark.inner);
    }
}

//==============================================================================
GradientPanel::GradientPanel (const GradientBackground& gradientToEdit)
    : gradient (gradientToEdit)
{
    typeSelect.addItem ("None", noneId);
    typeSelect.addItem ("linear", linearId);
    typeSelect.addItem ("radial", radialId);
    addAndMakeVisible (typeSelect);
    // The + 1 relies on the gradient's type values running none, linear, radial from 0, matching
    // the ids above.
    typeSelect.setSelectedId (gradient.getType() + 1, juce::dontSendNotification);
    typeSelect.onChange = [this]
    {
        switch (typeSelect.getSelectedId())
        {
            case noneId:   gradient.setType (GradientBackground::none); break;
            case linearId: gradient.setType (GradientBackground::linear); break;
            case radialId: gradient.setType (GradientBackground::radial); break;
            // An id outside the three, such as 0 for no selection, changes and announces nothing.
            default:       return;
        }

        announce();
        stopSelect.repaint();
    };

    angleSlider.setRange (0.0, 360.0, 1.0);
    angleSlider.setTextValueSuffix (juce::String::charToString (static_cast<juce::juce_wchar> (0x00b0)));
    addAndMakeVisible (angleSlider);
    const auto degrees = gradient.getAngle() * radiansToDegrees;
    // The slider shows whole degrees (1 radian appears as 57), and a non-finite angle appears as
    // 0. The gradient keeps its own value until the slider is moved.
    angleSlider.setValue (std::isfinite (degrees) ? static_cast<double> (degrees) : 0.0, juce::dontSendNotification);
    angleSlider.onValueChange = [this]
    {
        gradient.setAngle (static_cast<float> (angleSlider.getValue()) * degreesToRadians);
        announce();
    };

    // The map's first entry is the stop at the lowest position, matching the strip's initial
    // selectedStop of 0.
    if (! gradient.getStops().empty())
        selector.setCurrentColour (gradient.getStops().begin()->second, juce::dontSendNotification);

    addAndMakeVisible (closeButton);
    addAndMakeVisible (selector);
    addAndMakeVisible (stopSelect);
    selector.addChangeListener (this);

    closeButton.onClick = [this]
    {
        // Outside a call-out box no parent is found and the button does nothing.
        if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
            box->dismiss();
    };

    setSize (defaultWidth, defaultHeight);
}

GradientPanel::~GradientPanel()
{
    selector.removeChangeListener (this);
}

void GradientPanel::paint (juce::Graphics& g)
{
    g.setColour (labelColour);
    // The label fills the left fifth of the second row, ending where resized starts the slider.
    g.drawFittedText (juce::translate ("angle:"), juce::Rectangle<int> (0, rowHeight, juce::roundToInt ((float) getWidth() * 0.2f), rowHeight),
                      juce::Justification::centredRight, 1);
}

void GradientPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Height goes to the two rows first, then to the strip, and the selector gets what is left. At
    // 360 by 600 the rows take 48, the strip 30 from y 570, and the selector 522. At height 40 the
    // second row shrinks to 16 and strip and selector get 0.
    const auto firstRow = juce::jmin (h, rowHeight);
    const auto secondRow = juce::jmin (h - firstRow, rowHeight);
    const auto rest = h - firstRow - secondRow;
    const auto strip = juce::jmax (0, juce::jmin (rest, stripHeight));

    closeButton.setBounds (w - juce::jmin (w, rowHeight), 0, juce::jmin (w, rowHeight), firstRow);
    typeSelect.setBounds (0, 0, w - juce::jmin (w, rowHeight), firstRow);
    angleSlider.setBounds (juce::roundToInt ((float) w * 0.2f), firstRow, juce::jmax (0, juce::roundToInt ((float) w * 0.72f)), secondRow);
    stopSelect.setBounds (5, h - strip, juce::jmax (0, w - 10), strip);
    selector.setBounds (0, firstRow + secondRow, w, juce::jmax (0, rest - strip));
}

void GradientPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const auto index = stopSelect.selectedStop;
    auto stops = gradient.getStops();

    // A gradient without stops has nothing at index 0, so the colour is dropped.
    if (! juce::isPositiveAndBelow (index, static_cast<int> (stops.size())))
        return;

    auto stop = std::next (stops.begin(), index);
    const auto colour = selector.getCurrentColour();

    // A message that brings the colour the stop already has is no edit and is not announced.
    if (stop->second == colour)
        return;

    stop->second = colour;
    setStops (std::move (stops));
    announce();
}

void GradientPanel::selectStop (int index)
{
    stopSelect.selectedStop = index;

    const auto& stops = gradient.getStops();

    // Set without notification, so that showing a stop's colour does not count as editing it.
    // Repainting the strip is left to the callers.
    if (juce::isPositiveAndBelow (index, static_cast<int> (stops.size())))
        selector.setCurrentColour (std::next (stops.begin(), index)->second, juce::dontSendNotification);
}

// Stores and repaints but does not announce; callers do that once their edit is complete.
void GradientPanel::setStops (std::map<float, juce::Colour> stops)
{
    gradient.setStops (std::move (stops));
    stopSelect.repaint();
}

void GradientPanel::announce()
{
    if (onGradientChange != nullptr)
        onGradientChange (gradient);
}

} // namespace vantor
