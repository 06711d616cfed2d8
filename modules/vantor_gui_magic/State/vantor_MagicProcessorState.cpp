/*
 * Keeps a plug-in's state consistent between the message thread, which owns the live tree, and
 * host threads that save or restore it. Outside a merge, changes to the live tree arrive in
 * listener callbacks that repeat them in a locked snapshot, and a save off the message thread
 * copies that snapshot. A restore off the message thread sets the parameters at once, keeps its
 * tree as pending so that snapshots include it, and posts the merge. Play-head values take a
 * separate path through atomics and become properties when the message thread asks for them.
 */
#include "vantor_MagicProcessorState.h"

#include "../Core/vantor_Identifiers.h"
#include "../Core/vantor_StateBytes.h"

#include <cmath>
#include <optional>
#include <vector>

namespace vantor
{

namespace
{
    // The id counter is passed by reference so that numbering runs on through nested groups: a
    // parameter, a sub-group holding one parameter and a further parameter get 1, 2 and 3.
    // Parameters without an id are skipped and use up no number.
    void fillParameterMenu (juce::PopupMenu& menu, const juce::AudioProcessorParameterGroup& group, int& lastItemId)
    {
        for (const auto* node : group)
        {
            if (const auto* subGroup = node->getGroup())
            {
                juce::PopupMenu subMenu;
                fillParameterMenu (subMenu, *subGroup, lastItemId);
                menu.addSubMenu (subGroup->getName(), subMenu);
            }
            else if (const auto* withId = dynamic_cast<const juce::HostedAudioProcessorParameter*> (node->getParameter()))
            {
                menu.addItem (++lastItemId, withId->getParameterID());
            }
        }
    }

    bool isMessageThread()
    {
        return juce::MessageManager::existsAndIsCurrentThread();
    }

    /** A held editor side as a size a window can take: a number from 1 to maxEditorSide, else nothing. */
    std::optional<int> editorSide (const juce::var& value)
    {
        const auto side = static_cast<double> (value);

        // The range is tested before the cast because converting a double outside the range of int
        // is undefined. Fractions are cut off: 800.7 gives 800, while 0.5 and 16384.5 are refused.
        if (! std::isfinite (side) || side < 1.0 || side > MagicProcessorState::maxEditorSide)
            return {};

        return static_cast<int> (side);
    }
}

MagicProcessorState::MagicProcessorState (juce::AudioProcessor& processorToUse)
    : processor (processorToUse),
      parameterLookup (processorToUse),
      midiMapper (*this),
      liveTree (getStateTree())
{
    mergeTarget->state = this;
    // The table needs parameterLookup, so it is built here, once the members exist, and not in the
    // mapper's own constructor.
    midiMapper.rebuildTable();
    takeSnapshot();
    // JUCE ties a listener to the ValueTree object it was added to, so it is added to the member
    // and not to the temporary that getStateTree returns.
    liveTree.addListener (this);
}

MagicProcessorState::~MagicProcessorState()
{
    {
        // Waits for a merge that is already running; one that starts later finds null and returns.
        // This has to come before any member is torn down.
        const std::lock_guard<std::mutex> hold (mergeTarget->lock);
        mergeTarget->state = nullptr;
    }

    liveTree.removeListener (this);
}

//==============================================================================
juce::StringArray MagicProcessorState::getParameterIds() const
{
    return parameterLookup.getParameterIds();
}

juce::RangedAudioParameter* MagicProcessorState::getParameter (const juce::String& parameterId)
{
    return parameterLookup.findParameter (parameterId);
}

std::unique_ptr<juce::ButtonParameterAttachment> MagicProcessorState::createAttachment (const juce::String& parameterId, juce::Button& button)
{
    // The null argument is the undo manager, so parameter changes made through the widget are not
    // recorded for undo. An unknown id gives a null attachment.
    if (auto* parameter = getParameter (parameterId))
        return std::make_unique<juce::ButtonParameterAttachment> (*parameter, button, nullptr);

    return {};
}

std::unique_ptr<juce::ComboBoxParameterAttachment> MagicProcessorState::createAttachment (const juce::String& parameterId, juce::ComboBox& comboBox)
{
    if (auto* parameter = getParameter (parameterId))
        return std::make_unique<juce::ComboBoxParameterAttachment> (*parameter, comboBox, nullptr);

    return {};
}

std::unique_ptr<juce::SliderParameterAttachment> MagicProcessorState::createAttachment (const juce::String& parameterId, juce::Slider& slider)
{
    if (auto* parameter = getParameter (parameterId))
        return std::make_unique<juce::SliderParameterAttachment> (*parameter, slider, nullptr);

    return {};
}

juce::PopupMenu MagicProcessorState::createParameterMenu() const
{
    juce::PopupMenu menu;
    int lastItemId = 0;
    fillParameterMenu (menu, processor.getParameterTree(), lastItemId);
    return menu;
}

//==============================================================================
bool MagicProcessorState::setStateInformation (const void* data, int sizeInBytes)
{
    juce::Component* editor = nullptr;

    {
        // The lock covers only the editor lookup; the restore itself runs without it and so does
        // not hold up audio processing.
        const juce::ScopedLock lock (processor.getCallbackLock());
        editor = processor.getActiveEditor();
    }

    return restoreState (data, sizeInBytes, editor);
}

bool MagicProcessorState::restoreState (const void* data, int sizeInBytes, juce::Component* editor)
{
    if (data == nullptr || sizeInBytes <= 0)
        return false;

    auto restored = StateBytes::read (data, static_cast<size_t> (sizeInBytes));

    // Nothing has been changed up to this point, so a refused block leaves parameters, tree and
    // editor as they were.
    if (! restored.isValid() || restored.getType() != liveTree.getType())
        return false;

    if (isMessageThread())
    {
        applyRestoredTree (restored, editor);
        return true;
    }

    // The parameters are set here, on the host's thread; the live tree and the editor belong to the
    // message thread. The editor given here may be gone by the time the message thread runs: there
    // the processor's active editor (held by the processor's safe pointer) is resized instead.
    parameterLookup.restoreValues (restored);

    // A save from the host's thread reads the snapshot: until the message thread has merged the
    // restored tree, every snapshot holds it, so that such a save loses nothing of the restore.
    {
        const juce::ScopedLock lock (snapshotLock);
        // Copies of a ValueTree share one node and == compares that identity, which lets the
        // posted merge tell whether its restore is still the latest. With restores A and then B
        // waiting, A's merge leaves B pending and B's own merge clears it.
        pendingRestore = restored;
        auto merged = snapshot.createCopy();
        StateBytes::mergeInto (merged, restored);
        std::swap (snapshot, merged);
    }

    // The shared pointer keeps the lock alive even if the state goes first. The editor is reduced
    // to a flag because the pointer may dangle by then.
    juce::MessageManager::callAsync ([target = mergeTarget, restored, resize = editor != nullptr]
    {
        const std::lock_guard<std::mutex> hold (target->lock);
        auto* self = target->state;

        if (self == nullptr)
            return;

        {
            const juce::ScopedLock lock (self->snapshotLock);

            // A later restore may be waiting already.
            if (self->pendingRestore == restored)
                self->pendingRestore = {};
        }

        // The parameters are not set again in this merge: they took their values on the host's
        // thread, and changes made since then would be lost.
        self->merging = true;
        StateBytes::mergeInto (self->liveTree, restored);
        self->merging = false;
        self->takeSnapshot();

        if (resize)
            if (auto* active = self->processor.getActiveEditor())
                self->resizeEditor (*active);
    });

    return true;
}

void MagicProcessorState::applyRestoredTree (const juce::ValueTree& restored, juce::Component* editor)
{
    // Merging and setting parameters run listeners, which might delete the editor; the safe
    // pointer then turns null and the resize is skipped.
    const juce::Component::SafePointer<juce::Component> safeEditor (editor);

    // The flag silences mirrorChange, so a merge costs one full snapshot instead of one update per
    // changed node. It must be cleared before takeSnapshot, which returns early while it is set.
    merging = true;
    StateBytes::mergeInto (liveTree, restored);
    merging = false;
    takeSnapshot();

    parameterLookup.restoreValues (liveTree);

    if (safeEditor != nullptr)
        resizeEditor (*safeEditor);
}

void MagicProcessorState::resizeEditor (juce::Component& editor)
{
    int width = 0, height = 0;

    if (getLastEditorSize (width, height))
        editor.setSize (width, height);
}

void MagicProcessorState::saveState (juce::MemoryBlock& destData)
{
    juce::ValueTree tree;

    if (isMessageThread())
    {
        // Works on the live tree itself; the listeners carry the stored values over into the
        // snapshot.
        parameterLookup.storeValues (liveTree);
        tree = liveTree;
    }
    else
    {
        {
            // The message thread changes the snapshot in place, under this lock.
            const juce::ScopedLock lock (snapshotLock);
            tree = snapshot.createCopy();
        }

        // The copy belongs to this call alone, so the values are stored without holding the lock.
        parameterLookup.storeValues (tree);
    }

    // False means the block's old content is overwritten, not appended to. The stream trims the
    // block to the written length when it is destroyed.
    juce::MemoryOutputStream stream (destData, false);
    tree.writeToStream (stream);
}

void MagicProcessorState::takeSnapshot()
{
    if (merging)
        return;

    // Declared before the lock, so the slow copying and, after the swap, the freeing of the old
    // snapshot both happen outside it.
    auto copy = liveTree.createCopy();
    const juce::ScopedLock lock (snapshotLock);

    // Without this, a snapshot taken before the posted merge has run would drop the restored
    // content from a host's save.
    if (pendingRestore.isValid())
        StateBytes::mergeInto (copy, pendingRestore);

    std::swap (snapshot, copy);
}

void MagicProcessorState::mirrorChange (const juce::ValueTree& liveNode, const std::function<void (juce::ValueTree&)>& change)
{
    if (merging)
        return;

    // The positions of the node and its ancestors among their siblings, from the node up.
    std::vector<int> path;

    // A node that is child 2 of the root's child 0 gives the path 2, 0, which is walked backwards
    // below. The root itself gives an empty path.
    for (auto node = liveNode; node != liveTree; node = node.getParent())
    {
        const auto parent = node.getParent();

        // The node does not hang under the live tree; without this exit the loop would never meet
        // the root.
        if (! parent.isValid())
            return;

        path.push_back (parent.indexOf (node));
    }

    const juce::ScopedLock lock (snapshotLock);

    // A restore waiting for the message thread replaces the whole tree when it is merged, and the
    // snapshot holds it already.
    if (pendingRestore.isValid())
        return;

    auto node = snapshot;

    // getChild gives an invalid tree for an index out of range, which ends the walk and leads to
    // the full copy below.
    for (auto step = path.rbegin(); step != path.rend() && node.isValid(); ++step)
        node = node.getChild (*step);

    if (node.isValid())
    {
        change (node);
        return;
    }

    snapshot = liveTree.createCopy();
}

void MagicProcessorState::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    mirrorChange (tree, [&] (juce::ValueTree& copy)
    {
        // JUCE reports a removed property through this same callback, and the null pointer tells
        // the two cases apart.
        if (const auto* value = tree.getPropertyPointer (property))
            copy.setProperty (property, *value, nullptr);
        else
            copy.removeProperty (property, nullptr);
    });
}

void MagicProcessorState::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    // A node can have only one parent, so the snapshot gets its own deep copy, placed at the same
    // index.
    mirrorChange (parent, [&] (juce::ValueTree& copy) { copy.addChild (child.createCopy(), parent.indexOf (child), nullptr); });
}

void MagicProcessorState::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int index)
{
    // The index is the child's place before its removal, which is where the snapshot still has it.
    mirrorChange (parent, [&] (juce::ValueTree& copy) { copy.removeChild (index, nullptr); });
}

void MagicProcessorState::valueTreeChildOrderChanged (juce::ValueTree& parent, int oldIndex, int newIndex)
{
    mirrorChange (parent, [&] (juce::ValueTree& copy) { copy.moveChild (oldIndex, newIndex, nullptr); });
}

//==============================================================================
void MagicProcessorState::setPlayheadPosition (const juce::AudioPlayHead::PositionInfo& position)
{
    // A value the host leaves out keeps the last one recorded: after 120 bpm, a position without a
    // tempo still reads 120.
    bpm.store (position.getBpm().orFallback (bpm.load()));
    timeInSeconds.store (position.getTimeInSeconds().orFallback (timeInSeconds.load()));

    if (const auto signature = position.getTimeSignature())
    {
        timeSigNumerator.store (signature->numerator);
        timeSigDenominator.store (signature->denominator);
    }

    isPlaying.store (position.getIsPlaying());
    isRecording.store (position.getIsRecording());
}

void MagicProcessorState::updatePlayheadProperties()
{
    // The path names the property "bpm" in the node "playhead" under "Properties", so items bound
    // to it follow the change.
    getPropertyAsValue ("playhead:bpm").setValue (bpm.load());
    getPropertyAsValue ("playhead:timeInSeconds").setValue (timeInSeconds.load());
    getPropertyAsValue ("playhead:timeSigNumerator").setValue (timeSigNumerator.load());
    getPropertyAsValue ("playhead:timeSigDenominator").setValue (timeSigDenominator.load());
    getPropertyAsValue ("playhead:isPlaying").setValue (isPlaying.load());
    getPropertyAsValue ("playhead:isRecording").setValue (isRecording.load());
}

bool MagicProcessorState::getLastEditorSize (int& width, int& height)
{
    const auto size = liveTree.getOrCreateChildWithName (IDs::lastSize, nullptr);

    if (! size.hasProperty (IDs::width) || ! size.hasProperty (IDs::height))
        return false;

    const auto heldWidth = editorSide (size.getProperty (IDs::width));
    const auto heldHeight = editorSide (size.getProperty (IDs::height));

    // Both sides must be valid, so 800 by 0 is refused, and the caller's variables are written
    // only on success.
    if (! heldWidth || ! heldHeight)
        return false;

    width = *heldWidth;
    height = *heldHeight;
    return true;
}

void MagicProcessorState::setLastEditorSize (int width, int height)
{
    auto size = liveTree.getOrCreateChildWithName (IDs::lastSize, nullptr);
    size.setProperty (IDs::width, width, nullptr);
    size.setProperty (IDs::height, height, nullptr);
}

//==============================================================================
void MagicProcessorState::mapMidiController (int controllerNumber, const juce::String& parameterId)
{
    // The table follows through the mapper's settings listener, in every state that shares the
    // settings.
    midiMapper.mapMidiController (controllerNumber, parameterId);
}

} // namespace vantor
