#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace vantor
{

/** A grid of pads, each playing one note (on MIDI channel 1) into a keyboard state: the root note
    at the top left, rising to the right and then downwards. A pad shows as sounding while the
    keyboard state has its note on, whoever started it; painting happens on a 33 ms timer, so notes
    from the audio or MIDI thread only set flags. Message thread only.
*/
class MidiDrumpadComponent : public juce::Component,
                             private juce::Timer
{
public:
    enum ColourIds
    {
        background      = 0x2002200,
        padFill         = 0x2002201,
        padOutline      = 0x2002202,
        padDownFill     = 0x2002203,
        padDownOutline  = 0x2002204,
        touch           = 0x2002205
    };

    /** The most rows and the most columns a grid has. */
    static constexpr int maxGridSize = 16;

    /** One pad of the grid. */
    class Pad : public juce::Component,
                private juce::MidiKeyboardState::Listener
    {
    public:
        /** A pad for the note, listening to the owner's keyboard state. */
        Pad (MidiDrumpadComponent& owner, int noteNumber);

        /** Stops listening and ends the note this pad's press started, if it still sounds: a pad
            rebuilt while held leaves no note hanging.
        */
        ~Pad() override;

        int getNoteNumber() const noexcept          { return noteNumber; }
        bool isDown() const noexcept                { return down.load(); }
        juce::Point<int> getTouchPoint() const noexcept  { return touchPoint; }

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseDrag (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;

    private:
        void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
        void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override;

        MidiDrumpadComponent& owner;
        const int noteNumber;
        std::atomic<bool> down { false };
        juce::Point<int> touchPoint;
        float pressure = 0.0f;
        bool playing = false;   // this pad's own press started a note it has not ended yet

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pad)
    };

    /** The pressure a touch counts with: the device's when strictly between 0 and 1, else the fallback
        (full pressure on press and drag, none on release, for devices that report none).
    */
    static float touchPressure (float reported, float fallback) noexcept;

    /** A 3 by 3 grid from note 60, with the default colours. */
    explicit MidiDrumpadComponent (juce::MidiKeyboardState& state);
    ~MidiDrumpadComponent() override;

    /** Rows and columns, each limited to 1..maxGridSize; rebuilds the pads when they change. */
    void setGridSize (int numRows, int numColumns);

    /** The first pad's note, limited to 0..127; rebuilds the pads when it changes. */
    void setRootNote (int note);

    int getRows() const noexcept        { return rows; }
    int getColumns() const noexcept     { return columns; }
    int getRootNote() const noexcept    { return rootNote; }
    int getNumPads() const noexcept     { return pads.size(); }
    Pad* getPad (int index) const noexcept      { return pads[index]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;
    void rebuildPads();

    juce::MidiKeyboardState& keyboardState;
    int rootNote = 60;
    int rows = 3, columns = 3;
    std::atomic<bool> needsRepaint { true };
    juce::OwnedArray<Pad> pads;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiDrumpadComponent)
};

} // namespace vantor
