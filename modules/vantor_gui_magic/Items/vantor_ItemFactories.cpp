// The builder's table of the engine's own element types.

#include "../General/vantor_Identifiers.h"
#include "../General/vantor_MagicGUIBuilder.h"
#include "vantor_ComboBoxItem.h"
#include "vantor_DrumpadItem.h"
#include "vantor_EqComponentItem.h"
#include "vantor_ImageButtonItem.h"
#include "vantor_KeyboardItem.h"
#include "vantor_LabelItem.h"
#include "vantor_LevelMeterItem.h"
#include "vantor_ListBoxItem.h"
#include "vantor_MidiLearnItem.h"
#include "vantor_PlotItem.h"
#include "vantor_ProgressBarItem.h"
#include "vantor_SliderItem.h"
#include "vantor_TextButtonItem.h"
#include "vantor_ToggleButtonItem.h"
#include "vantor_WebBrowserItem.h"
#include "vantor_XYDraggerItem.h"

namespace vantor
{

// Binds each element type name to the static function that builds its item from a LayoutContext
// and a node. A further item type needs its header included above and a line here, with a factory
// of the same signature.
void MagicGUIBuilder::registerJUCEFactories()
{
    // The functions are passed by address and not called, so registering creates no component. An
    // item comes into being when its factory runs, and the returned unique_ptr hands it to the
    // caller.
    registerFactory (IDs::slider, &SliderItem::factory);
    registerFactory (IDs::comboBox, &ComboBoxItem::factory);
    registerFactory (IDs::textButton, &TextButtonItem::factory);
    registerFactory (IDs::toggleButton, &ToggleButtonItem::factory);
    registerFactory (IDs::label, &LabelItem::factory);
    registerFactory (IDs::plot, &PlotItem::factory);
    registerFactory (IDs::xyDragComponent, &XYDraggerItem::factory);
    registerFactory (IDs::keyboardComponent, &KeyboardItem::factory);
    registerFactory (IDs::drumpadComponent, &DrumpadItem::factory);
    registerFactory (IDs::meter, &LevelMeterItem::factory);
    // This name comes from the item class, unlike the others, which come from IDs.
    registerFactory (MidiLearnItem::elementType, &MidiLearnItem::factory);
    registerFactory (IDs::listBox, &ListBoxItem::factory);
    registerFactory (IDs::imageButton, &ImageButtonItem::factory);
    registerFactory (IDs::progressBar, &ProgressBarItem::factory);
    registerFactory (IDs::eqComponent, &EqComponentItem::factory);
    registerFactory (IDs::webBrowserComponent, &WebBrowserItem::factory);
}

} // namespace vantor
