#pragma once

// The layout engine in one include, as a JUCE module header: every public header of the engine.

#include "General/vantor_ApplicationSettings.h"
#include "General/vantor_Identifiers.h"
#include "General/vantor_MagicGUIBuilder.h"
#include "General/vantor_MagicGUIState.h"
#include "General/vantor_RadioButtonManager.h"
#include "General/vantor_Resources.h"

#include "Layout/vantor_Container.h"
#include "Layout/vantor_ContainerHooks.h"
#include "Layout/vantor_Decorator.h"
#include "Layout/vantor_DefaultLayout.h"
#include "Layout/vantor_GuiItem.h"
#include "Layout/vantor_MagicPlotSource.h"
#include "Layout/vantor_SettableProperty.h"
#include "Layout/vantor_Stylesheet.h"

#include "Items/vantor_ComboBoxItem.h"
#include "Items/vantor_ImageButtonItem.h"
#include "Items/vantor_LabelItem.h"
#include "Items/vantor_ProgressBarItem.h"
#include "Items/vantor_RadioButtonHandler.h"
#include "Items/vantor_SliderItem.h"
#include "Items/vantor_TextButtonItem.h"
#include "Items/vantor_ToggleButtonItem.h"

#include "Widgets/vantor_AutoOrientationSlider.h"
#include "Widgets/vantor_CustomLabel.h"
#include "Widgets/vantor_CustomProgressBar.h"
#include "Widgets/vantor_ImageTextButton.h"
#include "Widgets/vantor_customToggleButton.h"

#include "LookAndFeels/vantor_CustomBarLookAndFeel.h"
#include "LookAndFeels/vantor_CustomProgressLookAndFeel.h"
#include "LookAndFeels/vantor_CustomSliderLookAndFeel.h"
#include "LookAndFeels/vantor_CustomSliderLookAndFeel_NoForeImage.h"
#include "LookAndFeels/vantor_CustomTextEditor.h"
#include "LookAndFeels/vantor_JuceLookAndFeel_V2.h"
#include "LookAndFeels/vantor_JuceLookAndFeel_V3.h"
#include "LookAndFeels/vantor_JuceLookAndFeel_V4.h"
#include "LookAndFeels/vantor_LookAndFeel.h"
#include "LookAndFeels/vantor_PopupMenuItemDrawing.h"
#include "LookAndFeels/vantor_Skeuomorphic.h"
#include "LookAndFeels/vantor_SliderStyles.h"

#include "Editor/vantor_ToolBox.h"
