// The builder's table of the engine's own element types.

#include "../Core/vantor_Identifiers.h"
#include "vantor_MagicGUIBuilder.h"
#include "../Items/vantor_ComboBoxItem.h"
#include "../Items/vantor_DrumpadItem.h"
#include "../Items/vantor_EqComponentItem.h"
#include "../Items/vantor_ImageButtonItem.h"
#include "../Items/vantor_KeyboardItem.h"
#include "../Items/vantor_LabelItem.h"
#include "../Items/vantor_LevelMeterItem.h"
#include "../Items/vantor_ListBoxItem.h"
#include "../Items/vantor_MidiLearnItem.h"
#include "../Items/vantor_PlotItem.h"
#include "../Items/vantor_ProgressBarItem.h"
#include "../Items/vantor_SliderItem.h"
#include "../Items/vantor_TextButtonItem.h"
#include "../Items/vantor_ToggleButtonItem.h"
#include "../Items/vantor_WebBrowserItem.h"
#include "../Items/vantor_XYDraggerItem.h"

namespace vantor
{

// Fills the map that createGuiItem searches for a node that is not a "View"; containers have no
// row because the builder makes them itself. The map keeps the first entry for a type, so a
// replacement for one of these items must be registered before this runs; a later one is dropped
// silently.
void MagicGUIBuilder::registerJUCEFactories()
{
    // The parameter type of the factory picks the registerFactory overload. The order of the rows
    // has no effect, since the map sorts by type name.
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
    // The key comes from the item class instead of IDs, so the element's name is changed there.
    registerFactory (MidiLearnItem::elementType, &MidiLearnItem::factory);
    registerFactory (IDs::listBox, &ListBoxItem::factory);
    registerFactory (IDs::imageButton, &ImageButtonItem::factory);
    registerFactory (IDs::progressBar, &ProgressBarItem::factory);
    registerFactory (IDs::eqComponent, &EqComponentItem::factory);
    registerFactory (IDs::webBrowserComponent, &WebBrowserItem::factory);
}

} // namespace vantor
