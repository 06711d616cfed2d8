#pragma once

#include "vantor_EditorSettings.h"
#include "vantor_GUITreeEditor.h"
#include "vantor_LayoutFileSession.h"
#include "vantor_OwnedModalWindows.h"
#include "vantor_Palette.h"
#include "vantor_PropertiesEditor.h"
#include "vantor_ToolBox.h"
#include "vantor_UnsavedEdits.h"
#include "../Native/vantor_OwnedWindowLink.h"

#include <array>

namespace vantor
{

class MagicGUIBuilder;

/** The layout editor's window: a window of its own beside the edited window (docked left or right,
    following it, or detached where the user drags it) with the buttons "File...", "View...", "Undo"
    and "Edit", the tree of the layout, the properties editor of the selected node and the style, and the palette of element types, one
    above the other with resizer bars between them.

    It belongs to the edited window (OwnedWindowLink): window managers minimise, hide and raise the
    two together, it shows only while the edited window shows, and a docked one follows the edited
    window wherever the host or the window manager moves it. Its title names what it edits
    (ToolBox::titleFor the builder's owner name, else the edited window's name).

    It takes the edited window's keys (as its key listener) as well as its own: Delete or Backspace
    removes the selected node, command+C / command+V copy and paste it as layout text, command+Z and
    command+shift+Z undo and redo. It loads and saves layout files through the builder's overlay
    dialog and saves the layout every 10 seconds into an autosave file of its own beside the last
    layout file. A file that cannot be loaded or saved is reported and changes nothing; the first of
    a run of failed autosaves is reported. Loading another layout or clearing it while it holds
    edits that no file has first asks whether to save or discard them (UnsavedEdits); a tool box
    destroyed with such edits leaves them in the state and a copy in its autosave file, and logs
    where. The alerts it opens are its own (OwnedModalWindows) and close with it. Its docking position and
    always-on-top flag live in the editor's settings (SharedEditorSettings). Message thread only.
*/
class ToolBoxWindow : public ToolBox,
                      public juce::Component,
                      public juce::DragAndDropContainer,
                      public juce::KeyListener,
                      public juce::MultiTimer
{
public:
    /** Timer ids: docking beside the parent, and the autosave. */
    enum TimerIds
    {
        dockingTimer = 1,
        autoSaveTimer = 2
    };

    static constexpr int dockingIntervalMs = 100;
    static constexpr int autoSaveIntervalMs = 10000;

    /** Where the window's pieces go for a size: below a 24 px title band, a row of four buttons each
        a fifth of the inner width, then the stack of tree, resizers, properties and palette; the
        resize corner in the bottom right corner.
    */
    struct Layout
    {
        std::array<juce::Rectangle<int>, 4> buttons;
        juce::Rectangle<int> stack, resizeCorner;
    };

    /** The heights of the GUI tree, the properties editor and the palette in a stack of that height
        (its two resizer bars taken off first), as the tool box opens or changes height: 40, 30 and
        30 %, except that the properties editor keeps propertiesMinimumHeight while the stack has
        room for it, the tree and the palette giving up their height first (in the ratio 4 : 3).
    */
    struct StackHeights
    {
        int tree = 0, properties = 0, palette = 0;
    };

    static StackHeights stackHeightsFor (int stackHeight) noexcept;

    /** The properties editor's node selector and bottom strip around a section title and five rows. */
    static constexpr int propertiesMinimumHeight = 201;

    /** Puts the tool box on the desktop beside the parent (the edited window's top-level component),
        as a window of the parent's, shown while the parent shows, and listens to the parent's keys.
        The settings decide the docking position and whether it stays on top; a stored "detached"
        leaves it where it is made, without the resize corner.
    */
    ToolBoxWindow (juce::Component& parent, MagicGUIBuilder& builder);

    /** Stops listening to the parent's keys and the timers and closes the alerts it opened; opens
        no window. Unsaved edits stay in the state and are autosaved once more, beside the layout
        file or, without one, in the editor's settings folder, and that file stays; one log line
        (juce::Logger) tells where, or why no copy could be kept. An autosave file that holds
        nothing unsaved is deleted.
    */
    ~ToolBoxWindow() override;

    static Layout layoutFor (int width, int height) noexcept;

    //==============================================================================
    void stateWasReloaded() override;
    void setSelectedNode (const juce::ValueTree& node) override;
    void setNodeToEdit (const juce::ValueTree& node) override;

    /** Remembers the layout file (an existing folder stands for its "magic.xml") and (re)starts the
        autosave into a fresh file beside it; an empty file changes nothing.
    */
    void setLastLocation (const juce::File& file);

    /** Stores the position in the settings; a detached tool box shows its resize corner and stops
        following the parent, a docked one follows it from now on.
    */
    void setDockingPosition (DockingPosition position);

    DockingPosition getDockingPosition() const noexcept         { return positionOption; }

    /** Loads a layout file into the state and rebuilds; a file that holds no layout is reported and
        changes nothing. True when loaded.
    */
    bool loadLayout (const juce::File& file);

    /** Saves the layout to the file and makes it the last location; a failed save, or a layout the
        loader would refuse, is reported with the reason and changes nothing. True when saved.
    */
    bool saveLayout (const juce::File& file);

    /** True when the layout holds edits that neither the last layout file nor the layout the tool
        box was opened on holds.
    */
    bool hasUnsavedEdits() const;

    /** Runs an action that replaces the layout (named by its title, "Load XML" or "Clear") once no
        unsaved edit is lost by it: with unsaved edits the user is asked first, and the answer
        decides (UnsavedEdits::decide): save them to the last layout file, discard them, or cancel.
        Without a layout file, "Save" opens the save dialog and the action waits.
    */
    void settleUnsavedEdits (const juce::String& actionTitle, std::function<void()> action);

    /** Replaces how problems are told to the user (by default an alert window of the tool box's own,
        shown without waiting).
    */
    void setProblemReporter (std::function<void (const juce::String& title, const juce::String& message)> reporter);

    /** Puts the unsaved-edits question to the user and hands the answer to the callback, at once or later. */
    using QuestionAsker = std::function<void (const juce::String& title, const juce::String& message,
                                              std::function<void (UnsavedEdits::Answer)> answer)>;

    /** Replaces how the unsaved-edits question is asked (by default an alert window of the tool
        box's own with "Save", "Discard" and "Cancel", shown without waiting; closing it cancels).
    */
    void setQuestionAsker (QuestionAsker asker);

    /** Runs a key command; true when the key is one (see ToolBoxKeyCommands). */
    bool handleKey (const juce::KeyPress& key);

    const LayoutFileSession& getSession() const noexcept        { return session; }
    const GUITreeEditor& getTreeEditor() const noexcept         { return treeEditor; }
    const Palette& getPalette() const noexcept                  { return palette; }
    PropertiesEditor& getPropertiesEditor() noexcept            { return propertiesEditor; }
    const juce::Component& getResizeCorner() const noexcept     { return resizeCorner; }
    const OwnedModalWindows& getDialogs() const noexcept        { return dialogs; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    void timerCallback (int timerId) override;

private:
    void showFileMenu();
    void showViewMenu();
    void showLoadDialog();
    void showSaveDialog();
    void showFileDialog (bool forSaving);
    void dockToParent();
    void followParent();
    void toggleAlwaysOnTop();
    void copySelectedNode() const;
    void pasteOntoSelectedNode();
    void report (const juce::String& title, const juce::String& message);
    void showAlert (const juce::String& title, const juce::String& message);
    void askAboutUnsavedEdits (const juce::String& title, const juce::String& message,
                               std::function<void (UnsavedEdits::Answer)> answer);
    void keepUnsavedEditsOnClosing();
    void autoSave();
    void followPlan (UnsavedEdits::Plan plan, const std::function<void()>& action);

    static std::unique_ptr<juce::WildcardFileFilter> getLayoutFileFilter();

    juce::Component::SafePointer<juce::Component> parent;
    MagicGUIBuilder& builder;
    juce::UndoManager& undo;
    SharedEditorSettings settings;

    // The tool box is a desktop window of its own: the edited window's tooltip window does not reach it.
    juce::TooltipWindow tooltipWindow { this };

    juce::TextButton fileMenu { juce::translate ("File...") };
    juce::TextButton viewMenu { juce::translate ("View...") };
    juce::TextButton undoButton { juce::translate ("Undo") };
    juce::TextButton editSwitch { juce::translate ("Edit") };

    DockingPosition positionOption = left;

    GUITreeEditor treeEditor;
    PropertiesEditor propertiesEditor;
    Palette palette;

    juce::StretchableLayoutManager resizeManager;
    int laidOutStackHeight = -1;
    juce::StretchableLayoutResizerBar resizer1 { &resizeManager, 1, false };
    juce::StretchableLayoutResizerBar resizer3 { &resizeManager, 3, false };

    LayoutFileSession session;

    juce::ResizableCornerComponent resizeCorner { this, nullptr };
    juce::ComponentDragger componentDragger;

    std::function<void (const juce::String&, const juce::String&)> problemReporter;
    QuestionAsker questionAsker;
    bool autoSaveFailureReported = false;

    // Near the end, so that the windows it holds go before the rest of the tool box.
    OwnedModalWindows dialogs;

    // Last, so that it stops following the parent before anything else of the tool box goes.
    OwnedWindowLink parentLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolBoxWindow)
};

} // namespace vantor
