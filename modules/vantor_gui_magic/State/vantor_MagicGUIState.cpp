/*
 * Holds what a layout GUI works on: the layout tree, a separate tree of free properties, named
 * triggers and named objects with background jobs. Layout text is parsed first and replaces the
 * tree only when valid. Property paths such as "synth:gain" link the menus to the state tree: a
 * menu item writes its path into a combo box, and getPropertyAsValue resolves such a path to a
 * node and property. Objects that supply a job share one thread, which starts with the first job.
 */
#include "vantor_MagicGUIState.h"

#include "vantor_ApplicationSettings.h"
#include "../Core/vantor_Identifiers.h"
#include "../Core/vantor_LayoutText.h"

#include <cstring>
#include <limits>

namespace vantor
{

namespace
{
    const juce::Identifier stateType { "state" };
    const juce::String pathSeparator { ":" };
    const juce::String newPropertyText { "New property" };

    /** Fills the menu from one node of the property tree: a sub-menu per child node, an item per
        property and a "New property" item, each writing its path into the combo box.
        The items act through their actions; each still gets its own id, because a combo box that
        is given a text equal to an item's text selects that item by its id and shows the text of
        the first item with that id.
    */
    void fillPropertyMenu (juce::PopupMenu& menu, const juce::ValueTree& node, const juce::String& prefix,
                           juce::ComboBox& comboBox, int& lastItemId)
    {
        // The actions run later, when an item is chosen, and the combo box may be gone by then.
        juce::Component::SafePointer<juce::ComboBox> safeComboBox (&comboBox);

        for (const auto& child : node)
        {
            juce::PopupMenu subMenu;
            const auto childName = child.getType().toString();
            // The prefix grows with each level: property "gain" in child "synth" gets the path
            // "synth:gain". lastItemId is passed by reference, so ids stay unique across the
            // sub-menus.
            fillPropertyMenu (subMenu, child, prefix + childName + pathSeparator, comboBox, lastItemId);
            menu.addSubMenu (childName, subMenu);
        }

        for (int i = 0; i < node.getNumProperties(); ++i)
        {
            const auto propertyName = node.getPropertyName (i).toString();

            menu.addItem (juce::PopupMenu::Item (propertyName)
                              .setID (++lastItemId)
                              .setAction ([safeComboBox, path = prefix + propertyName]
                              {
                                  if (safeComboBox != nullptr)
                                      safeComboBox->setText (path, juce::sendNotificationAsync);
                              }));
        }

        if (menu.getNumItems() > 0)
            menu.addSeparator();

        // The path ends in a separator for the user to type a name after: ":" at the root,
        // "synth::" inside "synth". The surplus separator does no harm, since getPropertyAsValue
        // drops empty parts.
        menu.addItem (juce::PopupMenu::Item (newPropertyText)
                          .setID (++lastItemId)
                          .setAction ([safeComboBox, path = prefix + pathSeparator]
                          {
                              if (safeComboBox == nullptr)
                                  return;

                              safeComboBox->setText (path, juce::sendNotificationAsync);
                              safeComboBox->setEditableText (true);
                              safeComboBox->showEditor();
                          }));
    }
}

MagicGUIState::MagicGUIState()
    : guiTree (IDs::magic),
      stateTree (stateType)
{
}

MagicGUIState::~MagicGUIState()
{
    // The members then go in reverse order of declaration: the thread, the objects, the triggers,
    // the keyboard state and the trees, the shared settings and last the layout location.
    visualiserThread.stopThread (1000);
}

//==============================================================================
juce::StringArray MagicGUIState::getParameterIds() const
{
    // There are no parameters at this level, so this and the parameter functions below answer with
    // empty results or null, and getProcessor returns null; callers must allow for that.
    return {};
}

juce::RangedAudioParameter* MagicGUIState::getParameter (const juce::String&)
{
    return nullptr;
}

std::unique_ptr<juce::ButtonParameterAttachment> MagicGUIState::createAttachment (const juce::String&, juce::Button&)
{
    return {};
}

std::unique_ptr<juce::ComboBoxParameterAttachment> MagicGUIState::createAttachment (const juce::String&, juce::ComboBox&)
{
    return {};
}

std::unique_ptr<juce::SliderParameterAttachment> MagicGUIState::createAttachment (const juce::String&, juce::Slider&)
{
    return {};
}

juce::PopupMenu MagicGUIState::createParameterMenu() const
{
    return {};
}

juce::AudioProcessor* MagicGUIState::getProcessor() const
{
    return nullptr;
}

//==============================================================================
juce::Result MagicGUIState::setGuiValueTree (const char* utf8Text)
{
    // A null pointer is read as empty text, because strlen must not be given null.
    const auto reading = LayoutText::read (utf8Text != nullptr ? utf8Text : "", utf8Text != nullptr ? std::strlen (utf8Text) : 0);
    auto tree = reading.xml != nullptr ? juce::ValueTree::fromXml (*reading.xml) : juce::ValueTree();

    // Covers both text that gave no XML and XML that gave no tree. The current layout stays as it
    // is, and the reason is kept, logged and returned.
    if (! tree.isValid())
    {
        lastLayoutRefusal = "layout refused: " + (reading.refusal.isNotEmpty() ? reading.refusal : juce::String ("no layout in it"));
        juce::Logger::writeToLog ("vantor: " + lastLayoutRefusal);
        return juce::Result::fail (lastLayoutRefusal);
    }

    lastLayoutRefusal = {};
    setGuiTree (tree);
    return juce::Result::ok();
}

void MagicGUIState::setGuiTree (const juce::ValueTree& newTree)
{
    // Assignment keeps the listeners registered on the member, so they follow it to the new tree.
    guiTree = newTree;
}

juce::ValueTree MagicGUIState::getPropertyRoot() const
{
    // Gives an invalid tree when no properties exist yet, unlike getOrCreatePropertyRoot, so
    // reading it adds nothing to the state.
    return stateTree.getChildWithName (IDs::properties);
}

juce::ValueTree MagicGUIState::getOrCreatePropertyRoot()
{
    return stateTree.getOrCreateChildWithName (IDs::properties, nullptr);
}

ApplicationSettings& MagicGUIState::getSettings() const
{
    return *settings;
}

//==============================================================================
void MagicGUIState::addTrigger (const juce::Identifier& name, std::function<void()> callback)
{
    // A second callback under the same name replaces the first.
    triggers[name] = std::move (callback);
}

std::function<void()> MagicGUIState::getTrigger (const juce::Identifier& name) const
{
    const auto found = triggers.find (name);
    // An unknown name gives an empty function, which must be tested before the call: calling it
    // would throw.
    return found != triggers.end() ? found->second : std::function<void()>();
}

juce::PopupMenu MagicGUIState::createTriggerMenu() const
{
    juce::PopupMenu menu;
    // Ids start at 1, because a popup menu reports 0 when it is dismissed without a choice.
    int itemId = 0;

    for (const auto& trigger : triggers)
        menu.addItem (++itemId, trigger.first.toString());

    return menu;
}

//==============================================================================
juce::Value MagicGUIState::getPropertyAsValue (const juce::String& path)
{
    auto parts = juce::StringArray::fromTokens (path, pathSeparator, {});
    // "synth::gain" and ":synth:gain" both become the parts "synth" and "gain".
    parts.removeEmptyStrings (true);

    // A path with no parts or too many gives a Value tied to no tree, so writing to it changes
    // nothing in the state.
    if (parts.isEmpty() || parts.size() > LayoutText::maxPropertyPathParts)
        return {};

    auto node = getOrCreatePropertyRoot();

    // The parts before the last name nested nodes, created where missing and without undo; for
    // "synth:gain" this loop runs once and the property is then "gain".
    for (int i = 0; i < parts.size() - 1; ++i)
        node = node.getOrCreateChildWithName (parts[i], nullptr);

    const juce::Identifier propertyName (parts[parts.size() - 1]);

    // Adding the property with a void value makes it exist at once, so the property menu lists it
    // before anything has set it.
    if (! node.hasProperty (propertyName))
        node.setProperty (propertyName, {}, nullptr);

    return node.getPropertyAsValue (propertyName, nullptr, false);
}

void MagicGUIState::addPropertiesToMenu (juce::ComboBox& comboBox)
{
    auto& rootMenu = *comboBox.getRootMenu();
    int lastItemId = 0;

    // Searches the sub-menus too and continues after the highest id in use, so new items cannot
    // clash with those already in the combo box.
    for (juce::PopupMenu::MenuItemIterator it (rootMenu, true); it.next();)
        lastItemId = juce::jmax (lastItemId, it.getItem().itemID);

    fillPropertyMenu (rootMenu, getPropertyRoot(), {}, comboBox, lastItemId);
}

//==============================================================================
void MagicGUIState::addObject (const juce::Identifier& name, std::unique_ptr<ObjectBase> object)
{
    const auto found = objects.find (name);

    if (found != objects.end())
    {
        // The thread must let go of the job before its object is deleted; removing the client
        // waits for a callback in progress, so the job is not used after erase.
        if (auto* job = found->second != nullptr ? found->second->getBackgroundJob() : nullptr)
            visualiserThread.removeTimeSliceClient (job);

        objects.erase (found);
    }

    // Passing null therefore just removes the object of that name.
    if (object == nullptr)
        return;

    // Fetched before the move, which leaves object null.
    auto* job = object->getBackgroundJob();
    objects[name] = std::move (object);

    if (job == nullptr)
        return;

    visualiserThread.addTimeSliceClient (job);

    if (! visualiserThread.isThreadRunning())
        visualiserThread.startThread();
}

} // namespace vantor
