/*
 * Runs the layout editor's window: it lays out and docks the panels, and turns keys, menu clicks
 * and timer ticks into edits, loads and saves. The builder supplies the layout tree, the selection
 * and the undo history; the session remembers the last file and the saved layout, against which
 * the tree is compared to find unsaved edits. Menu actions that replace the layout pass through
 * settleUnsavedEdits and followPlan before they run. A load must be followed by stateWasReloaded,
 * which refreshes the panels and takes the new layout as saved.
 */
#include "vantor_ToolBoxWindow.h"

#include "vantor_FileBrowserDialog.h"
#include "vantor_LayoutEdits.h"
#include "vantor_ToolBoxColours.h"
#include "vantor_ToolBoxKeyCommands.h"
#include "../Builder/vantor_MagicGUIBuilder.h"
#include "../Core/vantor_LayoutText.h"

namespace vantor
{

namespace
{
    constexpr int titleHeight = 24;
    // The same 2 px that paint() draws as the outline, so the button row and the stack stay clear
    // of it.
    constexpr int edge = 2;
    constexpr int buttonRowHeight = 24;
    constexpr int resizerHeight = 6;
    constexpr int cornerSize = 20;
}

// Members are built in the order the header declares them, not in the order of this list, so the
// parent link comes last. The builder is held by reference and must outlive the tool box, whose
// destructor still reads the layout.
ToolBoxWindow::ToolBoxWindow (juce::Component& editedWindow, MagicGUIBuilder& builderToUse)
    : parent (&editedWindow),
      builder (builderToUse),
      undo (builderToUse.getUndoManager()),
      treeEditor (builderToUse),
      propertiesEditor (builderToUse),
      palette (builderToUse),
      problemReporter ([this] (const juce::String& alertTitle, const juce::String& message) { showAlert (alertTitle, message); }),
      questionAsker ([this] (const juce::String& questionTitle, const juce::String& message,
                             std::function<void (UnsavedEdits::Answer)> answer) { askAboutUnsavedEdits (questionTitle, message, std::move (answer)); }),
      parentLink (*this, editedWindow, [this] { followParent(); })
{
    setName (titleFor (builder.getOwnerName().isNotEmpty() ? builder.getOwnerName() : editedWindow.getName()));

    // Copied straight into the member: setDockingPosition would write the value back to the
    // settings and, for a detached window, show the resize corner.
    const auto stored = readSettings (*settings);
    positionOption = stored.position;
    setAlwaysOnTop (stored.alwaysOnTop);

    // Must run before the edit switch takes its selection colour below, and before the first
    // paint.
    ToolBoxColours::assignFor (*this);

    setOpaque (true);
    setWantsKeyboardFocus (true);

    for (auto* button : { &fileMenu, &viewMenu, &undoButton, &editSwitch })
    {
        button->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        addAndMakeVisible (button);
    }

    const SafePointer<ToolBoxWindow> self (this);
    fileMenu.onClick = [self] { if (self != nullptr) self->showFileMenu(); };
    viewMenu.onClick = [self] { if (self != nullptr) self->showViewMenu(); };
    undoButton.onClick = [this] { undo.undo(); };

    // The switch starts as the builder is, and only a click changes the builder: its other state
    // changes (the mouse passing over it) leave the edit mode alone.
    editSwitch.setClickingTogglesState (true);
    editSwitch.setToggleState (builder.isEditModeOn(), juce::dontSendNotification);
    editSwitch.setColour (juce::TextButton::buttonOnColourId, ToolBoxColours::selection);
    editSwitch.onClick = [this] { builder.setEditMode (editSwitch.getToggleState()); };

    addAndMakeVisible (treeEditor);
    addAndMakeVisible (resizer1);
    addAndMakeVisible (propertiesEditor);
    addAndMakeVisible (resizer3);
    addAndMakeVisible (palette);

    // Minimum, maximum and preferred size are all 6 px, so a bar keeps its height while the panels
    // around it change. Set before setBounds, whose resized() call does the first layout.
    resizeManager.setItemLayout (1, resizerHeight, resizerHeight, resizerHeight);
    resizeManager.setItemLayout (3, resizerHeight, resizerHeight, resizerHeight);

    addChildComponent (resizeCorner);
    resizeCorner.setAlwaysOnTop (true);

    setBounds (100, 100, 300, 700);
    addToDesktop (getLookAndFeel().getMenuWindowFlags());

    startTimer (dockingTimer, dockingIntervalMs);
    setVisible (parentLink.isOwnerShowing());
    // Fills the panels and takes the given layout as saved, so a tool box closed without an edit
    // has nothing to keep.
    stateWasReloaded();
    editedWindow.addKeyListener (this);
}

// The copy is made in the body, while the session and settings still exist. The members go
// afterwards in reverse order of declaration: the parent link first, then the alerts.
ToolBoxWindow::~ToolBoxWindow()
{
    if (parent != nullptr)
        parent->removeKeyListener (this);

    stopTimer (dockingTimer);
    stopTimer (autoSaveTimer);

    if (hasUnsavedEdits())
        keepUnsavedEditsOnClosing();
}

// Finds a place for the copy, writes it and logs the outcome. A reason set while finding the place
// skips the writing; the log line is written either way.
void ToolBoxWindow::keepUnsavedEditsOnClosing()
{
    // Nobody can be asked any more, and no window may open now (in a plug-in the host may unload it
    // next). The edits stay in the state; a copy goes into the autosave file beside the layout file,
    // or without one into the editor's own folder, and that file stays. One log line says so.
    juce::String reason;

    if (session.getLastLocation() == juce::File())
    {
        const auto settingsFile = EditorSettings::getDefaultFile();
        const auto folder = settingsFile != juce::File() ? settingsFile.getParentDirectory() : juce::File();

        // The folder must exist before the session gets it, as only an existing folder stands for
        // a layout file inside it. createDirectory also succeeds when the folder is already there.
        if (folder == juce::File())
            reason = TRANS ("no application-data folder is known (neither XDG_CONFIG_HOME nor HOME holds a full path)");
        else if (const auto made = folder.createDirectory(); made.failed())
            reason = TRANS ("the folder FLNM could not be made: REASON").replace ("FLNM", folder.getFullPathName())
                                                                        .replace ("REASON", made.getErrorMessage());
        else
            session.setLastLocation (folder);
    }

    juce::File keptIn;

    if (reason.isEmpty())
    {
        const auto result = session.autoSave (builder.getConfigTree());
        reason = result.refusal;

        if (result.wasWritten())
            keptIn = session.getAutoSaveFile();
    }

    juce::Logger::writeToLog ("vantor: " + UnsavedEdits::describeClosing (keptIn, reason));
}

// Cuts the button row and the stack from one rectangle, so they cannot overlap. For 300 x 700 the
// inner area is 296 x 674 at (2, 24); the buttons are 59 wide at x = 2, 61, 120 and 179, and the
// stack is 296 x 650 at (2, 48). The corner, at (280, 680), lies over the stack. Negative sizes
// count as 0.
ToolBoxWindow::Layout ToolBoxWindow::layoutFor (int width, int height) noexcept
{
    const auto w = juce::jmax (0, width);
    const auto h = juce::jmax (0, height);

    auto inner = juce::Rectangle<int> (edge, titleHeight, juce::jmax (0, w - 2 * edge), juce::jmax (0, h - edge - titleHeight));
    auto row = inner.removeFromTop (buttonRowHeight);
    const auto buttonWidth = row.getWidth() / 5;

    Layout layout;

    for (auto& button : layout.buttons)
        button = row.removeFromLeft (buttonWidth);

    layout.stack = inner;
    layout.resizeCorner = { w - cornerSize, h - cornerSize, cornerSize, cornerSize };
    return layout;
}

// A stack of 650 leaves 638 for the panels: 30 % is 191, below the minimum, so the properties
// editor gets 201, the tree 437 * 4 / 7 = 249 and the palette the other 188. A stack of 812 leaves
// 800, split into 320, 240 and 240. With only 100 left, the properties editor takes it all. The
// palette absorbs the rounding, so the three always add up to panels.
ToolBoxWindow::StackHeights ToolBoxWindow::stackHeightsFor (int stackHeight) noexcept
{
    const auto panels = juce::jmax (0, stackHeight - 2 * resizerHeight);
    StackHeights heights;
    heights.properties = juce::jmin (panels, juce::jmax (panels * 3 / 10, propertiesMinimumHeight));

    const auto rest = panels - heights.properties;
    heights.tree = heights.properties == panels * 3 / 10 ? panels * 4 / 10 : rest * 4 / 7;
    heights.palette = rest - heights.tree;
    return heights;
}

//==============================================================================
void ToolBoxWindow::stateWasReloaded()
{
    // Sent without a notification, so that showing the builder's mode does not run onClick and set
    // the mode again.
    editSwitch.setToggleState (builder.isEditModeOn(), juce::dontSendNotification);
    treeEditor.updateTree();

    // A layout loaded just now has its style picked before the properties editor is shown it.
    builder.updateStylesheet();
    propertiesEditor.setStyle (builder.getStylesheet().getCurrentStyle());
    palette.update();
    builder.updateComponents();

    // What the tool box was given, or just loaded, is nothing the user edited.
    session.setSavedLayout (builder.getConfigTree());
}

// The builder has to be told as well as the two panels, because the delete, copy and paste keys
// read the selection from it.
void ToolBoxWindow::setSelectedNode (const juce::ValueTree& node)
{
    treeEditor.setSelectedNode (node);
    propertiesEditor.setNodeToEdit (node);
    builder.setSelectedNode (node);
}

void ToolBoxWindow::setNodeToEdit (const juce::ValueTree& node)
{
    propertiesEditor.setNodeToEdit (node);
}

void ToolBoxWindow::setLastLocation (const juce::File& file)
{
    if (session.setLastLocation (file))
        startTimer (autoSaveTimer, autoSaveIntervalMs);
}

void ToolBoxWindow::setDockingPosition (DockingPosition position)
{
    positionOption = position;
    settings->setValue (positionKey, positionToText (position));
    resizeCorner.setVisible (position == detached);

    if (position == detached)
    {
        stopTimer (dockingTimer);
        return;
    }

    startTimer (dockingTimer, dockingIntervalMs);
    dockToParent();
}

// Replaces the layout without asking about unsaved edits; the file dialog gets here through
// settleUnsavedEdits. A failed read returns before the undo history, the timer and the panels are
// touched.
bool ToolBoxWindow::loadLayout (const juce::File& file)
{
    const auto result = session.load (file, builder.getMagicState());

    if (! result.wasRead())
    {
        report (TRANS ("Load XML"), LayoutFile::describe (result, file));
        return false;
    }

    // The undo steps so far were made on the layout that is gone.
    undo.clearUndoHistory();
    startTimer (autoSaveTimer, autoSaveIntervalMs);
    stateWasReloaded();
    return true;
}

bool ToolBoxWindow::saveLayout (const juce::File& file)
{
    if (const auto result = session.save (file, builder.getConfigTree()); ! result.wasWritten())
    {
        report (TRANS ("Save XML"), TRANS ("The layout could not be saved to FLNM: REASON.")
                                        .replace ("FLNM", file.getFullPathName())
                                        .replace ("REASON", result.refusal));
        return false;
    }

    startTimer (autoSaveTimer, autoSaveIntervalMs);
    return true;
}

bool ToolBoxWindow::hasUnsavedEdits() const
{
    return session.hasUnsavedEdits (builder.getConfigTree());
}

// A failure sets the flag and tests its old value in one step, so failure, failure, success,
// failure gives two messages: for the first and the last.
void ToolBoxWindow::autoSave()
{
    const auto result = session.autoSave (builder.getConfigTree());

    if (result.wasWritten())
    {
        autoSaveFailureReported = false;
        return;
    }

    // Every 10 seconds: one message for a run of failures, another only after one that worked.
    if (! std::exchange (autoSaveFailureReported, true))
        report (TRANS ("Autosave"), TRANS ("The layout could not be autosaved to FLNM: REASON. Save it to keep your edits.")
                                        .replace ("FLNM", session.getAutoSaveFile().getFullPathName())
                                        .replace ("REASON", result.refusal));
}

// Calls UnsavedEdits::decide first with notAsked, to learn whether a question is needed, and again
// with the answer. A plan without a question is followed before this method returns.
void ToolBoxWindow::settleUnsavedEdits (const juce::String& actionTitle, std::function<void()> action)
{
    const auto hasLayoutFile = session.getLastLocation() != juce::File();
    const auto plan = UnsavedEdits::decide (hasUnsavedEdits(), hasLayoutFile, UnsavedEdits::Answer::notAsked);

    if (! plan.ask)
    {
        followPlan (plan, action);
        return;
    }

    if (questionAsker == nullptr)
        return;

    const auto message = hasLayoutFile ? TRANS ("The layout holds edits that are not saved. Save them to FLNM first?")
                                             .replace ("FLNM", session.getLastLocation().getFullPathName())
                                       : TRANS ("The layout holds edits that are not saved. Save them first?");
    const SafePointer<ToolBoxWindow> self (this);

    // The answer may arrive after this method has returned, so the callback owns the action and
    // checks that the tool box still exists.
    questionAsker (actionTitle, message, [self, action = std::move (action)] (UnsavedEdits::Answer answer)
    {
        // The layout may have changed while the question was open: the rule is applied to it as it is now.
        if (self != nullptr)
            self->followPlan (UnsavedEdits::decide (self->hasUnsavedEdits(), self->session.getLastLocation() != juce::File(), answer),
                              action);
    });
}

// Saves before anything else and gives up if that fails, so the action cannot replace a layout
// that was meant to be saved and was not.
void ToolBoxWindow::followPlan (UnsavedEdits::Plan plan, const std::function<void()>& action)
{
    if (plan.save && ! saveLayout (session.getLastLocation()))
        return;

    if (plan.chooseFile)
    {
        showSaveDialog();
        return;
    }

    if (plan.discardAutoSave)
        session.discardAutoSave();

    if (plan.proceed && action != nullptr)
        action();
}

void ToolBoxWindow::showAlert (const juce::String& alertTitle, const juce::String& message)
{
    dialogs.showAlert (juce::MessageBoxOptions()
                           .withIconType (juce::MessageBoxIconType::WarningIcon)
                           .withTitle (alertTitle)
                           .withMessage (message)
                           .withButton (TRANS ("OK")));
}

// The mapping from button number to answer depends on the order in which the buttons are added, so
// adding or moving one here means changing it too. A number other than 1 or 2 cancels.
void ToolBoxWindow::askAboutUnsavedEdits (const juce::String& questionTitle, const juce::String& message,
                                          std::function<void (UnsavedEdits::Answer)> answer)
{
    dialogs.showAlert (juce::MessageBoxOptions()
                           .withIconType (juce::MessageBoxIconType::QuestionIcon)
                           .withTitle (questionTitle)
                           .withMessage (message)
                           .withButton (TRANS ("Save"))
                           .withButton (TRANS ("Discard"))
                           .withButton (TRANS ("Cancel")),
                       [answer = std::move (answer)] (int button)
                       {
                           // The buttons return 1, 2 and 0; closing the window returns 0.
                           answer (button == 1 ? UnsavedEdits::Answer::save
                                               : button == 2 ? UnsavedEdits::Answer::discard
                                                             : UnsavedEdits::Answer::cancel);
                       });
}

void ToolBoxWindow::setQuestionAsker (QuestionAsker asker)
{
    questionAsker = std::move (asker);
}

void ToolBoxWindow::setProblemReporter (std::function<void (const juce::String&, const juce::String&)> reporter)
{
    problemReporter = std::move (reporter);
}

void ToolBoxWindow::report (const juce::String& reportTitle, const juce::String& message)
{
    if (problemReporter != nullptr)
        problemReporter (reportTitle, message);
}

//==============================================================================
bool ToolBoxWindow::handleKey (const juce::KeyPress& key)
{
    switch (ToolBoxKeyCommands::commandFor (key))
    {
        case ToolBoxKeyCommands::Command::none:
            return false;

        case ToolBoxKeyCommands::Command::deleteNode:
            // A node that could not be removed stays selected. The key counts as handled in both
            // cases, so it goes no further.
            if (LayoutEdits::remove (builder, builder.getSelectedNode()))
                builder.setSelectedNode ({});
            return true;

        case ToolBoxKeyCommands::Command::copy:
            copySelectedNode();
            return true;

        case ToolBoxKeyCommands::Command::paste:
            pasteOntoSelectedNode();
            return true;

        case ToolBoxKeyCommands::Command::undo:
            undo.undo();
            return true;

        case ToolBoxKeyCommands::Command::redo:
            undo.redo();
            return true;
    }

    return false;
}

void ToolBoxWindow::copySelectedNode() const
{
    const auto& node = builder.getSelectedNode();

    if (node.isValid())
        juce::SystemClipboard::copyTextToClipboard (LayoutText::write (node));
}

void ToolBoxWindow::pasteOntoSelectedNode()
{
    // Held by value, not by reference as in copySelectedNode: it keeps naming the same node if the
    // insert makes the builder select another.
    const auto target = builder.getSelectedNode();

    if (target.isValid())
        LayoutEdits::insertText (builder, juce::SystemClipboard::getTextFromClipboard(), target, -1);
}

bool ToolBoxWindow::keyPressed (const juce::KeyPress& key)
{
    return handleKey (key);
}

// Gets the keys of the edited window, while the overload above gets the tool box's own. JUCE
// offers a key elsewhere when the result is false.
bool ToolBoxWindow::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    return handleKey (key);
}

//==============================================================================
void ToolBoxWindow::paint (juce::Graphics& g)
{
    g.fillAll (ToolBoxColours::background);
    g.setColour (ToolBoxColours::outline);
    g.drawRect (getLocalBounds().toFloat(), 2.0f);
    g.setColour (ToolBoxColours::text);
    g.drawFittedText (getName(), 0, 0, getWidth(), titleHeight, juce::Justification::centred, 1, 0.0f);
}

void ToolBoxWindow::resized()
{
    const auto layout = layoutFor (getWidth(), getHeight());
    const std::array<juce::TextButton*, 4> buttons { &fileMenu, &viewMenu, &undoButton, &editSwitch };

    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (layout.buttons[i]);

    // A new height splits the stack afresh; within one height the resizer bars keep what the user dragged.
    if (layout.stack.getHeight() != laidOutStackHeight)
    {
        laidOutStackHeight = layout.stack.getHeight();
        const auto heights = stackHeightsFor (laidOutStackHeight);
        // Each panel may be dragged between 1 px and the whole stack (-1.0 means 100 %). The jmax
        // keeps the preferred height at that minimum when a small stack gives a panel 0.
        resizeManager.setItemLayout (0, 1, -1.0, juce::jmax (1, heights.tree));
        resizeManager.setItemLayout (2, 1, -1.0, juce::jmax (1, heights.properties));
        resizeManager.setItemLayout (4, 1, -1.0, juce::jmax (1, heights.palette));
    }

    // The places in this array are the manager's item numbers: panels 0, 2 and 4, bars 1 and 3.
    // The setItemLayout calls and the bars' constructors use the same numbers, so reordering means
    // changing them all.
    juce::Component* stack[] = { &treeEditor, &resizer1, &propertiesEditor, &resizer3, &palette };
    resizeManager.layOutComponents (stack, 5, layout.stack.getX(), layout.stack.getY(),
                                    layout.stack.getWidth(), layout.stack.getHeight(), true, true);

    resizeCorner.setBounds (layout.resizeCorner);
}

void ToolBoxWindow::mouseDown (const juce::MouseEvent& event)
{
    if (positionOption == detached)
        componentDragger.startDraggingComponent (this, event);
}

void ToolBoxWindow::mouseDrag (const juce::MouseEvent& event)
{
    if (positionOption == detached)
        componentDragger.dragComponent (this, event, nullptr);
}

void ToolBoxWindow::timerCallback (int timerId)
{
    if (timerId == dockingTimer)
        dockToParent();
    else if (timerId == autoSaveTimer)
        autoSave();
}

// Called by the docking timer every 100 ms as well as by followParent and setDockingPosition, so
// it moves the window only when the bounds differ.
void ToolBoxWindow::dockToParent()
{
    if (parent == nullptr || positionOption == detached)
        return;

    const auto windowBounds = parentLink.getOwnerScreenBounds();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (windowBounds);
    const auto bounds = dockedBounds (windowBounds, positionOption, display != nullptr ? display->userArea : juce::Rectangle<int>());

    if (bounds != getBounds())
        setBounds (bounds);
}

// Docks even while hidden, so that a docked window is already in place when it is shown again.
void ToolBoxWindow::followParent()
{
    if (const auto showing = parentLink.isOwnerShowing(); showing != isVisible())
        setVisible (showing);

    dockToParent();
}

//==============================================================================
void ToolBoxWindow::showFileMenu()
{
    const SafePointer<ToolBoxWindow> self (this);
    juce::PopupMenu menu;
    menu.addItem ("Load XML", [self] { if (self != nullptr) self->showLoadDialog(); });
    menu.addItem ("Save XML", [self] { if (self != nullptr) self->showSaveDialog(); });
    menu.addSeparator();
    // The question about unsaved edits may be answered long after the click, so the inner action
    // checks the window again. Refresh replaces no layout and needs no question.
    menu.addItem ("Clear", [self]
    {
        if (self != nullptr)
            self->settleUnsavedEdits ("Clear", [self] { if (self != nullptr) self->builder.clearGUI(); });
    });
    menu.addSeparator();
    menu.addItem ("Refresh", [self] { if (self != nullptr) self->builder.updateComponents(); });
    menu.showMenuAsync (juce::PopupMenu::Options());
}

void ToolBoxWindow::showViewMenu()
{
    const SafePointer<ToolBoxWindow> self (this);
    juce::PopupMenu menu;

    for (const auto position : { left, right, detached })
    {
        // The same text that setDockingPosition stores, with a capital for the menu: "detached"
        // becomes "Detached".
        const auto text = positionToText (position);
        menu.addItem (text.substring (0, 1).toUpperCase() + text.substring (1), true, positionOption == position,
                      [self, position] { if (self != nullptr) self->setDockingPosition (position); });
    }

    menu.addSeparator();
    menu.addItem ("AlwaysOnTop", true, isAlwaysOnTop(), [self] { if (self != nullptr) self->toggleAlwaysOnTop(); });
    menu.showMenuAsync (juce::PopupMenu::Options());
}

void ToolBoxWindow::toggleAlwaysOnTop()
{
    setAlwaysOnTop (! isAlwaysOnTop());
    settings->setValue (alwaysOnTopKey, isAlwaysOnTop() ? "true" : "false");
}

void ToolBoxWindow::showLoadDialog()
{
    showFileDialog (false);
}

void ToolBoxWindow::showSaveDialog()
{
    showFileDialog (true);
}

void ToolBoxWindow::showFileDialog (bool forSaving)
{
    const auto browserFlags = forSaving ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                       | juce::FileBrowserComponent::warnAboutOverwriting
                                 : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    auto dialog = std::make_unique<FileBrowserDialog> ("Cancel", forSaving ? "Save" : "Load", browserFlags,
                                                       session.getLastLocation(), getLayoutFileFilter());
    // Taken before the dialog is moved to the builder. The move leaves the object at its address,
    // and the accept action that uses the pointer belongs to the dialog itself.
    auto* chooser = dialog.get();
    const SafePointer<ToolBoxWindow> self (this);
    const juce::WeakReference<MagicGUIBuilder> weakBuilder (&builder);

    // The builder deletes the dialog last, so nothing of it is used after that; a tool box that is
    // gone by then leaves only the closing to do.
    dialog->setAcceptAction ([self, weakBuilder, chooser, forSaving]
    {
        if (self != nullptr)
        {
            // Fetched now because the dialog closes below, possibly before the unsaved-edits
            // question is answered. It closes after a failed save too, which saveLayout has then
            // reported.
            const auto file = chooser->getChosenFile();

            if (forSaving)
                self->saveLayout (file);
            else
                self->settleUnsavedEdits ("Load XML", [self, file] { if (self != nullptr) self->loadLayout (file); });
        }

        if (auto* b = weakBuilder.get())
            b->closeOverlayDialog();
    });

    dialog->setCancelAction ([weakBuilder]
    {
        if (auto* b = weakBuilder.get())
            b->closeOverlayDialog();
    });

    builder.showOverlayDialog (std::move (dialog));
}

std::unique_ptr<juce::WildcardFileFilter> ToolBoxWindow::getLayoutFileFilter()
{
    // The second pattern is for folders: "*" keeps them all listed, so the user can browse to the
    // file.
    return std::make_unique<juce::WildcardFileFilter> ("*.xml", "*", "XML files");
}

} // namespace vantor
