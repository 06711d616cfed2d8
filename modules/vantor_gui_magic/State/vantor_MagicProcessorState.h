#pragma once

#include "vantor_MagicGUIState.h"
#include "vantor_MidiParameterMapper.h"
#include "vantor_ParameterLookup.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace vantor
{

/** The GUI state of an audio plug-in: the layout's values and triggers plus the processor's
    parameters (found by id, bound to widgets through attachments, mapped to MIDI controllers),
    the saving and restoring of the state with the parameter values, the host's play-head position
    as state properties and the editor's last size.

    Hosts save and restore from whatever thread they like. The state tree that items are bound to is
    touched only on the message thread: a save off it writes a copy of the tree as the message thread
    last left it, with the parameter values of the moment; a restore off it sets the parameters at
    once and hands the tree to the message thread, which merges it into the live tree.
*/
class MagicProcessorState : public MagicGUIState,
                            private juce::ValueTree::Listener
{
public:
    /** Reads the processor's parameters and builds the MIDI mapping table. */
    explicit MagicProcessorState (juce::AudioProcessor& processor);
    ~MagicProcessorState() override;

    //==============================================================================
    juce::StringArray getParameterIds() const override;
    juce::RangedAudioParameter* getParameter (const juce::String& parameterId) override;
    std::unique_ptr<juce::ButtonParameterAttachment>   createAttachment (const juce::String& parameterId, juce::Button& button) override;
    std::unique_ptr<juce::ComboBoxParameterAttachment> createAttachment (const juce::String& parameterId, juce::ComboBox& comboBox) override;
    std::unique_ptr<juce::SliderParameterAttachment>   createAttachment (const juce::String& parameterId, juce::Slider& slider) override;

    /** The processor's parameter groups as nested menus, its parameters with ids as items numbered from 1. */
    juce::PopupMenu createParameterMenu() const override;

    juce::AudioProcessor* getProcessor() const override     { return &processor; }

    ParameterLookup& getParameterLookup() noexcept          { return parameterLookup; }
    MidiParameterMapper& getMidiMapper() noexcept           { return midiMapper; }

    //==============================================================================
    /** The processor's entry point for restoring: finds its active editor under its callback lock
        and restores with it. Any thread.
    */
    bool setStateInformation (const void* data, int sizeInBytes);

    /** The processor's entry point for saving. Any thread. */
    void getStateInformation (juce::MemoryBlock& destData)  { saveState (destData); }

    /** Restores the state from bytes in JUCE's binary value-tree format: when they hold exactly one
        complete tree of the state tree's type, the parameters take its values and the state tree its
        content (merged, so bound items follow), and the editor, when given and a last size is held,
        takes that size. Anything else changes nothing and gives false. Any thread; off the message
        thread the tree is merged later on the message thread while this state still exists, and
        when an editor was given, the processor's editor of that moment, if any, is resized; the
        given pointer is never used there.
    */
    bool restoreState (const void* data, int sizeInBytes, juce::Component* editor);

    /** Stores the parameter values into the state tree and writes it, in JUCE's binary value-tree
        format, into the block, which ends up exactly as long as what was written. Any thread.
    */
    void saveState (juce::MemoryBlock& destData);

    //==============================================================================
    /** Records the host's play-head position; any thread (typically the audio thread). */
    void setPlayheadPosition (const juce::AudioPlayHead::PositionInfo& position);

    /** Sets "playhead:bpm", "playhead:timeInSeconds", "playhead:timeSigNumerator",
        "playhead:timeSigDenominator", "playhead:isPlaying" and "playhead:isRecording" from the last
        recorded position. Message thread.
    */
    void updatePlayheadProperties();

    /** The largest editor side a held size may give, in pixels. */
    static constexpr int maxEditorSide = 16384;

    /** The editor size held in "last-size" (created when missing); false when it holds none, or
        when a side is not a number from 1 to maxEditorSide (restored bytes may hold anything).
    */
    bool getLastEditorSize (int& width, int& height);

    /** Holds the editor size in "last-size". */
    void setLastEditorSize (int width, int height);

    //==============================================================================
    /** The last MIDI controller number the mapper has seen; -1 before any. */
    int getLastController() const noexcept                  { return midiMapper.getLastController(); }

    /** Maps the controller to the parameter (see MidiParameterMapper::mapMidiController). */
    void mapMidiController (int controllerNumber, const juce::String& parameterId);

    /** Applies incoming controller messages to the mapped parameters; any thread. */
    void processMidiBuffer (const juce::MidiBuffer& buffer) { midiMapper.processMidiBuffer (buffer); }

private:
    /** On the message thread: merges the restored tree, sets the parameters from it and resizes the editor. */
    void applyRestoredTree (const juce::ValueTree& restored, juce::Component* editor);
    void resizeEditor (juce::Component& editor);
    void takeSnapshot();

    /** Makes the same change in the snapshot as in the live tree at that node: the snapshot keeps
        up with each change in time proportional to the node's depth and siblings, not the tree.
        The change function gets the snapshot's node; without one (the trees went apart), the whole
        snapshot is taken again.
    */
    void mirrorChange (const juce::ValueTree& liveNode, const std::function<void (juce::ValueTree&)>& change);

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override;

    juce::AudioProcessor& processor;
    ParameterLookup parameterLookup;
    MidiParameterMapper midiMapper;

    juce::ValueTree liveTree;
    juce::CriticalSection snapshotLock;
    juce::ValueTree snapshot;
    juce::ValueTree pendingRestore;
    bool merging = false;

    std::atomic<double> bpm { 0.0 }, timeInSeconds { 0.0 };
    std::atomic<int> timeSigNumerator { 4 }, timeSigDenominator { 4 };
    std::atomic<bool> isPlaying { false }, isRecording { false };

    /** What a merge posted to the message thread reaches the state through. Hosts may destroy the
        processor on a thread of their own while the plug-in's message thread runs (an LV2 in a host
        does): the state clears the pointer under the lock when it goes, and a merge holds the lock
        while it runs, so a merge under way finishes before the state goes and a later one finds it
        gone.
    */
    struct MergeTarget
    {
        std::mutex lock;
        MagicProcessorState* state = nullptr;
    };

    const std::shared_ptr<MergeTarget> mergeTarget { std::make_shared<MergeTarget>() };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MagicProcessorState)
};

} // namespace vantor
