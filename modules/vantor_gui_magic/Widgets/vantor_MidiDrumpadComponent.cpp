/*
 * Plays notes from a grid of pads into a shared keyboard state and shows which notes are on. A
 * press goes to that state, whose listener callbacks come back to the pads, and the pad with the
 * matching note changes its down flag. Callbacks write only atomics, and the owner's timer turns
 * the shared needsRepaint flag into a repaint. A new grid size or root note deletes all pads, so
 * pointers from getPad do not survive it.
 */
#include "vantor_MidiDrumpadComponent.h"

namespace vantor
{

namespace
{
    constexpr int midiChannel = 1;
    constexpr float cornerSize = 3.0f;
}

//==============================================================================
MidiDrumpadComponent::Pad::Pad (MidiDrumpadComponent& ownerToUse, int note)
    : owner (ownerToUse), noteNumber (note)
{
    // Picks up a note already sounding before the pad existed; the mask 0xffff covers all 16
    // channels. The range check comes first because a 16 by 16 grid from note 60 runs up to 315.
    down = juce::isPositiveAndBelow (noteNumber, 128) && owner.keyboardState.isNoteOnForChannels (0xffff, noteNumber);
    owner.keyboardState.addListener (this);
}

MidiDrumpadComponent::Pad::~Pad()
{
    // Unregistering first keeps the note-off below from calling back into a pad that is being
    // destroyed.
    owner.keyboardState.removeListener (this);

    if (playing)
        owner.keyboardState.noteOff (midiChannel, noteNumber, 1.0f);
}

void MidiDrumpadComponent::Pad::paint (juce::Graphics& g)
{
    const auto area = juce::Rectangle<int> (3, 3, juce::jmax (0, getWidth() - 6), juce::jmax (0, getHeight() - 6)).toFloat();
    const auto isSounding = isDown();

    g.setColour (owner.findColour (isSounding ? padDownFill : padFill));
    g.fillRoundedRectangle (area, cornerSize);

    g.setColour (owner.findColour (isSounding ? padDownOutline : padOutline));
    g.drawRoundedRectangle (area, cornerSize, 1.0f);

    if (isSounding)
    {
        // The touch spot scales with pressure: 0.5 gives a diameter of 10 pixels, and 0 gives no
        // visible spot.
        const auto diameter = 20.0f * pressure;
        g.setColour (owner.findColour (touch));
        g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (touchPoint.toFloat()));
    }
}

void MidiDrumpadComponent::Pad::mouseDown (const juce::MouseEvent& event)
{
    pressure = touchPressure (event.pressure, 1.0f);

    // Pads of a grid that runs past the last MIDI note stay silent.
    if (juce::isPositiveAndBelow (noteNumber, 128))
    {
        owner.keyboardState.noteOn (midiChannel, noteNumber, pressure);
        playing = true;
    }

    touchPoint = event.getPosition();
    owner.needsRepaint = true;
}

void MidiDrumpadComponent::Pad::mouseDrag (const juce::MouseEvent& event)
{
    pressure = touchPressure (event.pressure, 1.0f);
    touchPoint = event.getPosition();
    owner.needsRepaint = true;
}

void MidiDrumpadComponent::Pad::mouseUp (const juce::MouseEvent& event)
{
    pressure = touchPressure (event.pressure, 0.0f);
    touchPoint = { getWidth() / 2, getHeight() / 2 };

    // Only a press that started a note ends it, and clearing the flag afterwards keeps the
    // destructor from sending a second note-off.
    if (playing)
        owner.keyboardState.noteOff (midiChannel, noteNumber, 1.0f);

    playing = false;
    owner.needsRepaint = true;
}

void MidiDrumpadComponent::Pad::handleNoteOn (juce::MidiKeyboardState*, int, int note, float)
{
    // The channel is ignored, so the note lights the pad whichever channel it arrives on.
    if (note == noteNumber)
    {
        down = true;
        owner.needsRepaint = true;
    }
}

void MidiDrumpadComponent::Pad::handleNoteOff (juce::MidiKeyboardState*, int, int note, float)
{
    if (note == noteNumber)
    {
        down = false;
        owner.needsRepaint = true;
    }
}

//==============================================================================
float MidiDrumpadComponent::touchPressure (float reported, float fallback) noexcept
{
    // Exactly 0 and exactly 1 both yield the fallback: on a press 0.4 stays 0.4, while 0 becomes
    // 1.
    return reported > 0.0f && reported < 1.0f ? reported : fallback;
}

MidiDrumpadComponent::MidiDrumpadComponent (juce::MidiKeyboardState& state)
    : keyboardState (state)
{
    setColour (background,     juce::Colour (0xff555555));
    setColour (padFill,        juce::Colour (0xff008000));
    setColour (padOutline,     juce::Colour (0xff006400));
    setColour (padDownFill,    juce::Colour (0xff90ee90));
    setColour (padDownOutline, juce::Colour (0xff008000));
    setColour (touch,          juce::Colour (0xffffa500));

    rebuildPads();
    startTimer (33);
}

MidiDrumpadComponent::~MidiDrumpadComponent()
{
    stopTimer();
    pads.clear();
}

void MidiDrumpadComponent::setGridSize (int numRows, int numColumns)
{
    const auto newRows = juce::jlimit (1, maxGridSize, numRows);
    const auto newColumns = juce::jlimit (1, maxGridSize, numColumns);

    // Returning early for an unchanged size keeps a held pad alive, so its note is not cut off.
    if (newRows == rows && newColumns == columns)
        return;

    rows = newRows;
    columns = newColumns;
    rebuildPads();
}

void MidiDrumpadComponent::setRootNote (int note)
{
    const auto newRoot = juce::jlimit (0, 127, note);

    if (newRoot == rootNote)
        return;

    rootNote = newRoot;
    rebuildPads();
}

void MidiDrumpadComponent::rebuildPads()
{
    // Old pads go before new ones are made: they end the notes they hold, so a new pad does not
    // find such a note still on and start out as down.
    pads.clear();

    for (int i = 0; i < rows * columns; ++i)
        addAndMakeVisible (pads.add (new Pad (*this, rootNote + i)));

    // Adding children does not resize the grid, so the new pads get their bounds from this direct
    // call.
    resized();
    needsRepaint = true;
}

void MidiDrumpadComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (background));
}

void MidiDrumpadComponent::resized()
{
    // Both divisors are at least 1. Whole pixels are used, so 100 pixels over 3 columns give pads
    // of 33 and leave 1 pixel free at the right; pad 5 lands in column 2, row 1.
    const auto padWidth = getWidth() / columns;
    const auto padHeight = getHeight() / rows;

    for (int i = 0; i < pads.size(); ++i)
        pads.getUnchecked (i)->setBounds ((i % columns) * padWidth, (i / columns) * padHeight, padWidth, padHeight);
}

void MidiDrumpadComponent::timerCallback()
{
    // Reading and clearing in one step means a flag set by another thread just afterwards is kept
    // for the next tick.
    if (needsRepaint.exchange (false))
        repaint();
}

} // namespace vantor
