// The builder's table of the engine's named look-and-feels.

#include "vantor_MagicGUIBuilder.h"
#include "../LookAndFeels/vantor_CustomBarLookAndFeel.h"
#include "../LookAndFeels/vantor_CustomProgressLookAndFeel.h"
#include "../LookAndFeels/vantor_CustomSliderLookAndFeel.h"
#include "../LookAndFeels/vantor_CustomSliderLookAndFeel_NoForeImage.h"
#include "../LookAndFeels/vantor_CustomTextEditor.h"
#include "../LookAndFeels/vantor_JuceLookAndFeel_V2.h"
#include "../LookAndFeels/vantor_JuceLookAndFeel_V3.h"
#include "../LookAndFeels/vantor_JuceLookAndFeel_V4.h"
#include "../LookAndFeels/vantor_LookAndFeel.h"
#include "../LookAndFeels/vantor_Skeuomorphic.h"

namespace vantor
{

// Hands each look-and-feel over to the stylesheet, which owns it from then on; the builder keeps
// no pointer of its own. The constructor does not call this, so whoever sets the builder up must
// do so before items are built that need one of these names.
void MagicGUIBuilder::registerJUCELookAndFeels()
{
    // This one is the JUCE class itself; the V2 to V4 rows use the module's own classes.
    stylesheet.addLookAndFeel ("LookAndFeel_V1", std::make_unique<juce::LookAndFeel_V1>());
    stylesheet.addLookAndFeel ("LookAndFeel_V2", std::make_unique<JuceLookAndFeel_V2>());
    stylesheet.addLookAndFeel ("LookAndFeel_V3", std::make_unique<JuceLookAndFeel_V3>());
    stylesheet.addLookAndFeel ("LookAndFeel_V4", std::make_unique<JuceLookAndFeel_V4>());
    // The name must stay equal to the default that getPropertyDefault gives for the lookAndFeel
    // property, or that default would name nothing registered here.
    stylesheet.addLookAndFeel ("VantorWorks", std::make_unique<LookAndFeel>());
    stylesheet.addLookAndFeel ("Skeuomorphic", std::make_unique<Skeuomorphic>());
    stylesheet.addLookAndFeel ("CustomBarLookAndFeel", std::make_unique<CustomBarLookAndFeel>());
    stylesheet.addLookAndFeel ("CustomSliderLookAndFeel", std::make_unique<CustomSliderLookAndFeel>());
    stylesheet.addLookAndFeel ("CustomProgressLookAndFeel", std::make_unique<CustomProgressLookAndFeel>());
    stylesheet.addLookAndFeel ("CustomSliderLookAndFeel_NoForeImage", std::make_unique<CustomSliderLookAndFeel_NoForeImage>());
    stylesheet.addLookAndFeel ("CustomTextEditor", std::make_unique<CustomTextEditor>());
}

} // namespace vantor
