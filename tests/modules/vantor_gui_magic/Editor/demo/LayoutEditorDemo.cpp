// A small window program for driving the layout editor with real input: the program's embedded
// layout "magic_xml" in edit mode in a window of its own, with the tool box attached as any caller of
// MagicGUIBuilder::attachToolboxToWindow gets it.
//
//     layout_editor_demo LAYOUT_FOLDER REPORT_FILE
//
// LAYOUT_FOLDER is where the tool box starts loading and saving. Every 200 ms the program rewrites
// REPORT_FILE (through a temporary file, so a reader never sees half of it) with what a driver needs
// to aim its clicks and check the outcome, one tab-separated line per thing, rectangles as
// "x y width height" in screen pixels:
//
//     window    RECT                      the edited window
//     toolbox   RECT                      the tool box window
//     position  TEXT                      its docking position
//     mouse     BUTTON  DRAG  MODAL       "down"/"up", "dragging"/"idle", "modal"/"free": JUCE's view of the mouse
//     button    WINDOW  TEXT  RECT        visible text buttons of the tool box and of the edited window
//     editor    INDEX  TEXT  RECT         visible text editors of the edited window (a dialog's file name)
//     row       PATH  TEXT  RECT          visible rows of the tool box's tree; PATH: child indices below the root View
//     palette   TYPE  RECT                visible rows of the palette
//     item      PATH  TYPE  RECT          built items
//     menuitem  INDEX  RECT               items of an open popup menu, separators counted
//     highlighted INDEX                   the item of that menu that a click would choose now
//     properties OFFSET  RECT             how far down the properties editor is scrolled, and its scrolled area
//     section   TITLE  OPEN  RECT         headers of the properties editor's sections shown; OPEN: "open"/"closed"
//     property  NAME  TEXT  ORIGIN  RECT  style rows shown whole; ORIGIN: "node" (defined there)/"inherited";
//                                         RECT: the value field, where a press edits or opens the call-out
//     callout   RECT                      an open call-out box; its buttons are listed as window "callout"
//     alert     TITLE  RECT               an open alert window (the unsaved-edits question); its buttons
//                                         are listed as window "alert"
//     colourspace RECT                    the colour selector's saturation and brightness square in it
//     focus     CLASS  RECT               the component with the keyboard focus
//     typed     TEXT  .                   the text of that component when it is a text editor
//     foreground YES/NO                   whether JUCE takes the program for the active one (a call-out
//                                         box closes itself when it is not)
//     keyboard  WINDOW                    where typed keys go now: "toolbox", "edited" or "other" (a
//                                         call-out, say) when the focused component's window has the X
//                                         input focus, "none" otherwise
//     selected  PATH                      the builder's selected node ("none" for none)
//     edited    PATH                      the properties editor's node ("none" for none)
//     selector  TEXT  RECT                the properties editor's node selector and what it shows
//     undo      COUNT  NEXT  .            the undo steps there are, and the name of the next one
//     layout    XML                       the GUI tree's root View, on one line
//     stylesheet XML                      the GUI tree's first style sheet, on one line

#include <vantor_gui_magic/Editor/vantor_StylePropertyComponent.h>
#include <vantor_gui_magic/Editor/vantor_ToolBoxWindow.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>

#include <BinaryData.h>

namespace
{
    juce::String rectText (juce::Rectangle<int> r)
    {
        return juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " "
             + juce::String (r.getHeight());
    }

    /** Child indices from the root View down to the node: "" for the root, "1/0" for its second child's first. */
    juce::String pathOf (const juce::ValueTree& node, const juce::ValueTree& rootView)
    {
        juce::StringArray indices;

        for (auto n = node; n.isValid() && n != rootView; n = n.getParent())
        {
            if (! n.getParent().isValid())
                return "outside";

            indices.insert (0, juce::String (n.getParent().indexOf (n)));
        }

        return indices.joinIntoString ("/");
    }

    template <typename Visit>
    void forEachShowing (juce::Component& component, Visit&& visit)
    {
        if (! component.isShowing())
            return;

        visit (component);

        for (auto* child : component.getChildren())
            forEachShowing (*child, visit);
    }

    /** The edited layout: magic_xml, built in edit mode, with the tool box attached. */
    class EditedComponent : public juce::Component
    {
    public:
        explicit EditedComponent (const juce::File& layoutFolder)
        {
            builder.registerJUCELookAndFeels();
            builder.registerJUCEFactories();
            state.setGuiValueTree (BinaryData::magic_xml);
            state.setLayoutFileLocation (layoutFolder.getFullPathName());
            // Taller than the program's window, so that the tool box docked beside it has room for
            // the properties editor's rows.
            setSize (573, 640);
            builder.setParent (this);
            builder.updateComponents();
            builder.setEditMode (true);
        }

        ~EditedComponent() override
        {
            builder.setParent (nullptr);
        }

        void resized() override
        {
            builder.updateLayout();
        }

        vantor::MagicGUIState state;
        vantor::MagicGUIBuilder builder { state };
    };

    class EditedWindow : public juce::DocumentWindow,
                         private juce::Timer
    {
    public:
        EditedWindow (const juce::File& layoutFolder, const juce::File& reportFileToWrite)
            : juce::DocumentWindow ("layout editor demo", juce::Colours::darkgrey, juce::DocumentWindow::closeButton),
              reportFile (reportFileToWrite)
        {
            edited = new EditedComponent (layoutFolder);
            setContentOwned (edited, true);
            setTopLeftPosition (400, 100);
            setVisible (true);
            edited->builder.attachToolboxToWindow (*this);
            startTimer (200);
        }

        void closeButtonPressed() override
        {
            juce::JUCEApplication::getInstance()->systemRequestedQuit();
        }

    private:
        void timerCallback() override
        {
            const auto text = describe();
            const auto temporary = reportFile.getSiblingFile (reportFile.getFileName() + ".part");

            // replaceFileIn renames over the old report, so a reader always finds a whole one;
            // moveFileTo would delete it first and leave a moment with no report at all.
            if (temporary.replaceWithText (text, false, false, "\n"))
                temporary.replaceFileIn (reportFile);
        }

        juce::String describe()
        {
            auto& builder = edited->builder;
            const auto rootView = builder.getConfigTree().getChildWithName (vantor::IDs::view);
            juce::StringArray lines;

            lines.add ("window\t" + rectText (getScreenBounds()));
            forEachButtonAndEditor (*this, "edited", lines);

            if (auto* toolBox = dynamic_cast<vantor::ToolBoxWindow*> (builder.getToolbox()))
            {
                lines.add ("toolbox\t" + rectText (toolBox->getScreenBounds()));
                lines.add ("position\t" + vantor::ToolBox::positionToText (toolBox->getDockingPosition()));
                lines.add ("mouse\t" + juce::String (juce::Desktop::getInstance().getMainMouseSource().isDragging() ? "down" : "up")
                           + "\t" + juce::String (toolBox->isDragAndDropActive() ? "dragging" : "idle")
                           + "\t" + juce::String (juce::Component::getCurrentlyModalComponent() != nullptr ? "modal" : "free"));
                forEachButtonAndEditor (*toolBox, "toolbox", lines);
                describeTree (*toolBox, rootView, lines);
                describePalette (*toolBox, lines);
                describeProperties (toolBox->getPropertiesEditor().getPropertyPanel(), lines);

                const auto& editedNode = toolBox->getPropertiesEditor().getNodeToEdit();
                lines.add ("edited\t" + (editedNode.isValid() ? pathOf (editedNode, rootView) : juce::String ("none")));

                auto& selector = toolBox->getPropertiesEditor().getSelector();
                lines.add ("selector\t" + selector.getText() + "\t" + rectText (selector.getScreenBounds()));
            }

            describeCallOuts (lines);

            if (auto* root = builder.getRootItem())
                forEachShowing (*root, [&] (juce::Component& c)
                {
                    if (auto* item = dynamic_cast<vantor::GuiItem*> (&c))
                        lines.add ("item\t" + pathOf (item->getConfigNode(), rootView) + "\t"
                                   + item->getConfigNode().getType().toString() + "\t" + rectText (item->getScreenBounds()));
                });

            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                if (auto* menu = juce::Desktop::getInstance().getComponent (i); menu != nullptr && menu->getName() == "menu" && menu->isShowing())
                    for (int index = 0; index < menu->getNumChildComponents(); ++index)
                    {
                        auto* item = menu->getChildComponent (index);
                        lines.add ("menuitem\t" + juce::String (index) + "\t" + rectText (item->getScreenBounds()));

                        // JUCE gives the highlighted item the accessibility focus.
                        if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->hasFocus (false))
                            lines.add ("highlighted\t" + juce::String (index));
                    }

            juce::String keyboard ("none");

            if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
            {
                lines.add ("focus\t" + juce::String (typeid (*focused).name()) + "\t" + rectText (focused->getScreenBounds()));

                if (auto* typing = dynamic_cast<juce::TextEditor*> (focused))
                    lines.add ("typed\t" + typing->getText() + "\t.");

                // Typed keys reach the focused component only while its window has the X input focus.
                if (auto* peer = focused->getPeer(); peer != nullptr && peer->isFocused())
                {
                    const auto* top = focused->getTopLevelComponent();
                    keyboard = top == this ? "edited" : top == dynamic_cast<juce::Component*> (builder.getToolbox()) ? "toolbox" : "other";
                }
            }

            lines.add ("keyboard\t" + keyboard);
            lines.add ("foreground\t" + juce::String (juce::Process::isForegroundProcess() ? "yes" : "no"));

            const auto& selected = builder.getSelectedNode();
            lines.add ("selected\t" + (selected.isValid() ? pathOf (selected, rootView) : juce::String ("none")));

            auto& undo = builder.getUndoManager();
            lines.add ("undo\t" + juce::String (undo.getUndoDescriptions().size()) + "\t" + undo.getUndoDescription() + "\t.");
            const auto oneLine = juce::XmlElement::TextFormat().singleLine().withoutHeader();
            lines.add ("layout\t" + rootView.toXmlString (oneLine));
            lines.add ("stylesheet\t" + builder.getConfigTree().getChildWithName (vantor::IDs::styles).getChild (0).toXmlString (oneLine));
            return lines.joinIntoString ("\n") + "\n";
        }

        static void forEachButtonAndEditor (juce::Component& top, const juce::String& windowName, juce::StringArray& lines)
        {
            int editorIndex = 0;

            forEachShowing (top, [&] (juce::Component& c)
            {
                if (auto* button = dynamic_cast<juce::TextButton*> (&c))
                    lines.add ("button\t" + windowName + "\t" + button->getButtonText() + "\t" + rectText (button->getScreenBounds()));
                else if (auto* editor = dynamic_cast<juce::TextEditor*> (&c))
                    lines.add ("editor\t" + juce::String (editorIndex++) + "\t" + editor->getText() + "\t" + rectText (editor->getScreenBounds()));
            });
        }

        static void describeTree (vantor::ToolBoxWindow& toolBox, const juce::ValueTree& rootView, juce::StringArray& lines)
        {
            auto* treeView = dynamic_cast<juce::TreeView*> (toolBox.getTreeEditor().getChildComponent (0));

            if (treeView == nullptr || treeView->getRootItem() == nullptr)
                return;

            std::function<void (juce::TreeViewItem&)> visit = [&] (juce::TreeViewItem& row)
            {
                if (auto* guiRow = dynamic_cast<vantor::GUITreeEditor::GuiTreeItem*> (&row))
                {
                    const auto area = row.getItemPosition (true).withHeight (row.getItemHeight());
                    lines.add ("row\t" + pathOf (guiRow->getNode(), rootView) + "\t"
                               + vantor::GUITreeEditor::GuiTreeItem::getRowText (guiRow->getNode()) + "\t"
                               + rectText (treeView->localAreaToGlobal (area)));
                }

                if (row.isOpen())
                    for (int i = 0; i < row.getNumSubItems(); ++i)
                        visit (*row.getSubItem (i));
            };

            visit (*treeView->getRootItem());
        }

        static void describePalette (vantor::ToolBoxWindow& toolBox, juce::StringArray& lines)
        {
            auto* list = dynamic_cast<juce::ListBox*> (toolBox.getPalette().getChildComponent (0));

            if (list == nullptr)
                return;

            const auto& names = toolBox.getPalette().getListModel().names;

            // Rows scrolled out of the list, or below the tool box's bottom, cannot be clicked.
            const auto visible = list->getScreenBounds().getIntersection (toolBox.getScreenBounds());

            for (int row = 0; row < names.size(); ++row)
            {
                const auto area = list->localAreaToGlobal (list->getRowPosition (row, true));

                if (visible.contains (area))
                    lines.add ("palette\t" + names[row] + "\t" + rectText (area));
            }
        }

        /** The section headers and style rows of the properties panel that its viewport shows. */
        static void describeProperties (juce::PropertyPanel& panel, juce::StringArray& lines)
        {
            auto* viewport = dynamic_cast<juce::Viewport*> (panel.getChildComponent (0));

            if (viewport == nullptr || viewport->getViewedComponent() == nullptr)
                return;

            const auto visible = viewport->getScreenBounds();
            lines.add ("properties\t" + juce::String (viewport->getViewPositionY()) + "\t" + rectText (visible));

            for (auto* section : viewport->getViewedComponent()->getChildren())
            {
                const auto headerHeight = panel.getLookAndFeel().getPropertyPanelSectionHeaderHeight (section->getName());
                const auto header = section->getScreenBounds().withHeight (headerHeight);
                const auto open = section->getHeight() > headerHeight;

                if (headerHeight > 0 && visible.contains (header))
                    lines.add ("section\t" + section->getName() + "\t" + (open ? "open" : "closed") + "\t" + rectText (header));

                for (auto* child : section->getChildren())
                {
                    auto* row = dynamic_cast<vantor::StylePropertyComponent*> (child);

                    if (row == nullptr || ! row->isShowing() || row->getEditor() == nullptr)
                        continue;

                    const auto field = row->getEditor()->getScreenBounds();

                    // A closed section keeps its rows visible, clipped away by its own bounds.
                    if (visible.contains (row->getScreenBounds()) && section->getScreenBounds().contains (row->getScreenBounds()))
                        lines.add ("property\t" + row->getName() + "\t" + editorText (*row->getEditor()) + "\t"
                                   + (row->isDefinedOnNode() ? "node" : "inherited") + "\t" + rectText (field));
                }
            }
        }

        static juce::String editorText (juce::Component& editor)
        {
            if (auto* label = dynamic_cast<juce::Label*> (&editor))
                return label->getText();

            if (auto* comboBox = dynamic_cast<juce::ComboBox*> (&editor))
                return comboBox->getText();

            if (auto* button = dynamic_cast<juce::Button*> (&editor))
                return button->getToggleState() ? "true" : "false";

            return {};
        }

        /** An open call-out box, its buttons and the colour square of a colour selector in it; an open
            alert window and its buttons.
        */
        static void describeCallOuts (juce::StringArray& lines)
        {
            auto& desktop = juce::Desktop::getInstance();

            for (int i = 0; i < desktop.getNumComponents(); ++i)
            {
                if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)); alert != nullptr && alert->isShowing())
                {
                    lines.add ("alert\t" + alert->getName() + "\t" + rectText (alert->getScreenBounds()));
                    forEachButtonAndEditor (*alert, "alert", lines);
                }

                auto* box = dynamic_cast<juce::CallOutBox*> (desktop.getComponent (i));

                if (box == nullptr || ! box->isShowing())
                    continue;

                lines.add ("callout\t" + rectText (box->getScreenBounds()));
                forEachButtonAndEditor (*box, "callout", lines);

                forEachShowing (*box, [&] (juce::Component& c)
                {
                    if (juce::String (typeid (c).name()).contains ("ColourSpaceView"))
                        lines.add ("colourspace\t" + rectText (c.getScreenBounds()));
                });
            }
        }

        EditedComponent* edited = nullptr;
        const juce::File reportFile;
    };

    class LayoutEditorDemo : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override       { return "layout editor demo"; }
        const juce::String getApplicationVersion() override    { return "1.0"; }

        // Copies of the demo run beside each other (and beside the program) on one machine.
        bool moreThanOneInstanceAllowed() override             { return true; }

        void initialise (const juce::String&) override
        {
            const auto arguments = getCommandLineParameterArray();

            if (arguments.size() != 2 || ! juce::File::isAbsolutePath (arguments[0]) || ! juce::File::isAbsolutePath (arguments[1]))
            {
                std::fputs ("usage: layout_editor_demo LAYOUT_FOLDER REPORT_FILE (absolute paths)\n", stderr);
                setApplicationReturnValue (2);
                quit();
                return;
            }

            window = std::make_unique<EditedWindow> (juce::File (arguments[0]), juce::File (arguments[1]));
        }

        void shutdown() override
        {
            window.reset();
        }

    private:
        std::unique_ptr<EditedWindow> window;
    };
}

START_JUCE_APPLICATION (LayoutEditorDemo)
