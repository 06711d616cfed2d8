#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>

#include <string>

// libFuzzer's entry point.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace
{

/** Picks a node of the layout from the input's bytes: walks down from the "View" through children
    chosen by successive bytes, at most a few levels deep.
*/
juce::ValueTree pickNode (juce::ValueTree node, const uint8_t* data, size_t size)
{
    for (size_t i = 0; i < std::min<size_t> (size, 6) && node.getNumChildren() > 0; ++i)
        node = node.getChild (data[size - 1 - i] % node.getNumChildren());

    return node;
}

/** Paints the parent with everything built inside it into an image of its size. */
void paintAt (juce::Component& parent, vantor::MagicGUIBuilder& builder, int width, int height)
{
    parent.setSize (width, height);
    builder.updateLayout();

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    parent.paintEntireComponent (g, false);
}

/** Lets the asynchronous work of the engine (style-class changes, updaters) run. */
void dispatchPendingMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

/** Edits the built layout the way the editor does, all through the builder's undo manager, and
    relays it out and paints it; then undoes every step and paints again.
*/
void editAndUndo (juce::Component& parent, vantor::MagicGUIBuilder& builder, const uint8_t* data, size_t size)
{
    auto& undo = builder.getUndoManager();
    auto view = builder.getGuiRootNode();

    undo.beginNewTransaction();
    juce::ValueTree label ("Label");
    label.setProperty ("text", "edit", nullptr);
    label.setProperty ("class", "group", nullptr);
    view.addChild (label, 0, &undo);

    auto node = pickNode (view, data, size);
    node.setProperty ("flex-grow", 2.5, &undo);
    node.setProperty ("class", "a  b group", &undo);
    view.setProperty ("flex-direction", size % 2 == 0 ? "column" : "row-reverse", &undo);
    view.setProperty ("display", size % 3 == 0 ? "contents" : "flexbox", &undo);

    builder.draggedItemOnto (pickNode (view, data + size / 2, size - size / 2), node);
    builder.removeStyleClassReferences (view, "group");

    undo.beginNewTransaction();
    if (auto last = view.getChild (view.getNumChildren() - 1); last.isValid())
        view.removeChild (last, &undo);

    dispatchPendingMessages();
    paintAt (parent, builder, 320, 240);

    for (int step = 0; step < 8 && undo.canUndo(); ++step)
        undo.undo();

    dispatchPendingMessages();
    paintAt (parent, builder, 573, 398);
}

} // namespace

// Feeds arbitrary bytes to the engine as layout text, as the program hands it its embedded layouts:
// load, build with the engine's items and look-and-feels, lay out and paint at two sizes, edit the
// tree with undo and undo the edits.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // JUCE stays up until the process ends: libFuzzer leaves through exit(), and shutting JUCE down
    // from a static destructor would run after JUCE's own statics are gone.
    static const bool juceInitialised = [] { juce::initialiseJuce_GUI(); return true; }();
    juce::ignoreUnused (juceInitialised);

    // The loader takes a terminated text; the bytes go to it unchecked, invalid UTF-8 included.
    const std::string text (reinterpret_cast<const char*> (data), size);

    {
        vantor::MagicGUIState state;
        vantor::MagicGUIBuilder builder (state);
        builder.registerJUCELookAndFeels();
        builder.registerJUCEFactories();
        state.setGuiValueTree (text.c_str());

        juce::Component parent;
        parent.setSize (573, 398);
        builder.setParent (&parent);
        builder.updateComponents();
        builder.updateLayout();
        dispatchPendingMessages();

        paintAt (parent, builder, 573, 398);
        paintAt (parent, builder, 97, 1201);

        parent.setSize (0, 0);
        builder.updateLayout();

        editAndUndo (parent, builder, data, size);
    }

    dispatchPendingMessages();
    return 0;
}
