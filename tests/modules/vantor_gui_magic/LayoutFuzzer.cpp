#include <vantor_gui_magic/General/vantor_MagicGUIBuilder.h>

// libFuzzer's entry point.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

// Feeds arbitrary bytes to the engine as layout XML: load, build with the engine's items and
// look-and-feels into a parent, lay out at two sizes.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // JUCE stays up until the process ends: libFuzzer leaves through exit(), and shutting JUCE down
    // from a static destructor would run after JUCE's own statics are gone.
    static const bool juceInitialised = [] { juce::initialiseJuce_GUI(); return true; }();
    juce::ignoreUnused (juceInitialised);

    const juce::String text (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (data)), size);

    vantor::MagicGUIState state;
    vantor::MagicGUIBuilder builder (state);
    builder.registerJUCELookAndFeels();
    builder.registerJUCEFactories();
    state.setGuiValueTree (text.toRawUTF8());

    juce::Component parent;
    parent.setSize (573, 398);
    builder.setParent (&parent);
    builder.updateComponents();
    builder.updateLayout();

    parent.setSize (0, 0);
    builder.updateLayout();
    return 0;
}
