#pragma once

#include "../State/vantor_MagicGUIState.h"

#include <atomic>

namespace vantor
{

/** The base of every data source that a "Plot" draws.

    A producer (an audio callback, or any other thread) prepares a source with its sample rate and
    pushes blocks of audio into it; prepare and pushAudio must come from that one side, never at the
    same time as each other. The message thread asks the source for its paths when a view paints.

    Sources live in the GUI state's object map: the owner creates one with
    MagicGUIState::createAndAddObject (or hands it to addObject) under the name that layouts give as
    "source", keeps the returned pointer for its producer, and finds it again with getObjectWithType.

    isActive answers the flag the producer sets with setActive (true until then): a producer marks
    its source inactive while, for instance, its processing is bypassed, and the views draw it in
    their inactive colours.
*/
class MagicPlotSource : public MagicGUIState::ObjectBase
{
public:
    ~MagicPlotSource() override;

    /** Sizes the source's buffers for the sample rate; called before audio flows. */
    virtual void prepare (double sampleRate) = 0;

    /** Takes in one block of audio; never allocates or blocks. */
    virtual void pushAudio (const juce::AudioBuffer<float>& block) = 0;

    /** Rewrites the curve and the area under it (closed along the bottom of the bounds) for the
        bounds; message thread.
    */
    virtual void buildPaths (juce::Path& path, juce::Path& filledPath, juce::Rectangle<float> bounds, juce::Component& view) = 0;

    /** Whether the views draw the source in their active colours. */
    virtual bool isActive() const;

    /** Sets what isActive answers and counts as a change of the data, so the views redraw. */
    void setActive (bool shouldBeActive);

    /** The time (juce::Time::currentTimeMillis) of the last change of the data; 0 before any. Each
        change gives a later time than the one before, even within one millisecond.
    */
    juce::int64 getLastUpdateMs() const noexcept            { return lastUpdateMs.load(); }

protected:
    /** Marks the data as changed now; any thread. */
    void markUpdated() noexcept;

    std::atomic<juce::int64> lastUpdateMs { 0 };

private:
    std::atomic<bool> active { true };

    JUCE_DECLARE_WEAK_REFERENCEABLE (MagicPlotSource)
};

} // namespace vantor
