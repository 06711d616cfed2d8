#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>

namespace vantor
{

class ApplicationSettings;

/** Holds one view's layout tree, its named property values and its named callbacks (triggers).
    The owner registers its triggers, hands the state the layout text and lets a MagicGUIBuilder turn
    the tree into components. Message thread only.
*/
class MagicGUIState
{
public:
    /** The base of the named objects the state owns (plot and level sources); their kind is told by dynamic_cast. */
    class ObjectBase
    {
    public:
        virtual ~ObjectBase() = default;

        /** The work the object needs done on the visualiser thread, or null (the default) for none. */
        virtual juce::TimeSliceClient* getBackgroundJob()     { return nullptr; }
    };

    /** An empty "magic" layout tree and an empty "state" tree. */
    MagicGUIState();
    virtual ~MagicGUIState();

    //==============================================================================
    /** The ids of the processor parameters the state knows; a plain state knows none. */
    virtual juce::StringArray getParameterIds() const;

    /** The parameter of that id, or null. */
    virtual juce::RangedAudioParameter* getParameter (const juce::String& parameterId);

    /** An attachment binding the widget to the parameter of that id, or null when there is none. */
    virtual std::unique_ptr<juce::ButtonParameterAttachment>   createAttachment (const juce::String& parameterId, juce::Button& button);
    virtual std::unique_ptr<juce::ComboBoxParameterAttachment> createAttachment (const juce::String& parameterId, juce::ComboBox& comboBox);
    virtual std::unique_ptr<juce::SliderParameterAttachment>   createAttachment (const juce::String& parameterId, juce::Slider& slider);

    /** A menu of the parameters; empty for a plain state. */
    virtual juce::PopupMenu createParameterMenu() const;

    /** The audio processor the state serves, or null. */
    virtual juce::AudioProcessor* getProcessor() const;

    //==============================================================================
    /** Parses zero-terminated UTF-8 layout XML (null reads as empty) and, when it yields a valid tree,
        makes that tree the GUI tree. Malformed or empty text, text that is not valid UTF-8 and text
        beyond the layout bounds (see LayoutText) leave the GUI tree as it was: the result then holds
        the reason ("layout refused: element 8 193 of at most 8 192"), which JUCE's logger is also
        given and getLastLayoutRefusal keeps. Builds nothing.
    */
    juce::Result setGuiValueTree (const char* utf8Text);

    /** Why the last layout setGuiValueTree was given was refused; empty when it was taken. */
    const juce::String& getLastLayoutRefusal() const noexcept    { return lastLayoutRefusal; }

    /** The layout tree. */
    juce::ValueTree& getGuiTree() noexcept                { return guiTree; }

    /** Replaces the layout tree. */
    void setGuiTree (const juce::ValueTree& newTree);

    /** The "state" tree, whose "Properties" child holds the property values. */
    juce::ValueTree getStateTree() const                  { return stateTree; }

    /** The "Properties" child of the state tree, or an invalid tree when it does not exist. */
    juce::ValueTree getPropertyRoot() const;

    /** The "Properties" child of the state tree, created (without undo) when absent. */
    juce::ValueTree getOrCreatePropertyRoot();

    /** The note state shared by the keyboard and drum-pad items. */
    juce::MidiKeyboardState& getKeyboardState() noexcept  { return keyboardState; }

    /** Where the layout file lives; the editor starts there. Empty by default. */
    const juce::String& getLayoutFileLocation() const noexcept        { return layoutFileLocation; }
    void setLayoutFileLocation (const juce::String& location)         { layoutFileLocation = location; }

    /** The engine settings shared by every state of the process. */
    ApplicationSettings& getSettings() const;

    //==============================================================================
    /** Stores a callback under the name, replacing one stored earlier under the same name. */
    void addTrigger (const juce::Identifier& name, std::function<void()> callback);

    /** A copy of the callback stored under the name, or an empty function. */
    std::function<void()> getTrigger (const juce::Identifier& name) const;

    /** One item per trigger, in name order (code points), with ids from 1 and the name as text. */
    juce::PopupMenu createTriggerMenu() const;

    //==============================================================================
    /** The value of the property that a path names: the path is split at ":" with empty parts dropped;
        all parts but the last name nested nodes under "Properties", the last a property; missing nodes
        are created and a missing property is set to void. A path without parts, or with more than
        LayoutText::maxPropertyPathParts, gives a detached value.
        The value updates its listeners asynchronously.
    */
    juce::Value getPropertyAsValue (const juce::String& path);

    /** Adds to the combo box's root menu a menu of every property path, with a "New property" item per node. */
    void addPropertiesToMenu (juce::ComboBox& comboBox);

    //==============================================================================
    /** Stores an owned object under the name, replacing (and destroying) one stored earlier; null
        removes the name. An object with a background job gets it scheduled on the visualiser thread,
        which is started then; the job of a replaced object is taken off the thread before the object goes.
    */
    void addObject (const juce::Identifier& name, std::unique_ptr<ObjectBase> object);

    /** Makes an object of type T from the arguments, stores it as addObject does and returns it; the
        pointer stays valid while the state holds the object under that name.
    */
    template <typename T, typename... Args>
    T* createAndAddObject (const juce::Identifier& name, Args&&... args)
    {
        auto object = std::make_unique<T> (std::forward<Args> (args)...);
        auto* created = object.get();
        addObject (name, std::move (object));
        return created;
    }

    /** The object stored under the name when it is of type T, else null. */
    template <typename T>
    T* getObjectWithType (const juce::Identifier& name) const
    {
        const auto found = objects.find (name);
        return found != objects.end() ? dynamic_cast<T*> (found->second.get()) : nullptr;
    }

    /** The names of the stored objects of type T, in map order. */
    template <typename T>
    juce::StringArray getObjectIDsByType() const
    {
        juce::StringArray ids;

        for (const auto& [name, object] : objects)
            if (dynamic_cast<T*> (object.get()) != nullptr)
                ids.add (name.toString());

        return ids;
    }

    /** The thread that runs the objects' background jobs; it runs from the first object with a job on. */
    juce::TimeSliceThread& getVisualiserThread() noexcept { return visualiserThread; }

private:
    juce::String lastLayoutRefusal;

    struct IdentifierOrder
    {
        bool operator() (const juce::Identifier& a, const juce::Identifier& b) const noexcept
        {
            return a.toString().compare (b.toString()) < 0;
        }
    };

    juce::String layoutFileLocation;
    juce::SharedResourcePointer<ApplicationSettings> settings;
    juce::ValueTree guiTree;
    juce::ValueTree stateTree;
    juce::MidiKeyboardState keyboardState;
    std::map<juce::Identifier, std::function<void()>, IdentifierOrder> triggers;
    std::map<juce::Identifier, std::unique_ptr<ObjectBase>, IdentifierOrder> objects;
    juce::TimeSliceThread visualiserThread { "Visualiser Thread" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MagicGUIState)
};

} // namespace vantor
