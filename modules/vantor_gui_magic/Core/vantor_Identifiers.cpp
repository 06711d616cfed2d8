/*
 * Defines the constants that the header declares extern, so that all users share one object per
 * name. Most names are juce::Identifier, which compare by pooled address, while words used as
 * property values are juce::String or juce::StringArray and compare by their characters. A
 * constant's C++ name can change without touching stored data, but its quoted text is what layouts
 * and saved state are matched against. Static initialisers in another source file cannot rely on
 * these objects being built yet.
 */
#include "vantor_Identifiers.h"

// Definition order matters: the constants are built in this order at start-up.
namespace vantor::IDs
{

// Layout tree and window
const juce::Identifier magic { "magic" };
const juce::Identifier resizable { "resizable" };
const juce::Identifier resizeCorner { "resize-corner" };
const juce::Identifier styles { "Styles" };
const juce::Identifier style { "Style" };
const juce::Identifier dummy { "Dummy" };
const juce::Identifier view { "View" };

// Element types, the keys of the builder's item factories
const juce::Identifier slider { "Slider" };
const juce::Identifier textButton { "TextButton" };
const juce::Identifier toggleButton { "ToggleButton" };
const juce::Identifier label { "Label" };
const juce::Identifier listBox { "ListBox" };
const juce::Identifier comboBox { "ComboBox" };
const juce::Identifier meter { "Meter" };
const juce::Identifier plot { "Plot" };
const juce::Identifier xyDragComponent { "XYDragComponent" };
const juce::Identifier keyboardComponent { "KeyboardComponent" };
const juce::Identifier drumpadComponent { "DrumpadComponent" };
const juce::Identifier webBrowserComponent { "WebBrowserComponent" };
const juce::Identifier imageButton { "ImageButton" };

// Image properties of image buttons, toggle buttons and sliders
const juce::Identifier normalImage { "normal_image" };
// The image names join their words with an underscore where most other properties use a hyphen, so
// "over-image" would be a different name.
const juce::Identifier overImage { "over_image" };
const juce::Identifier downImage { "down_image" };
const juce::Identifier disableImage { "disable_image" };
// The prefix is joined straight on: "fore" plus "normal_image" gives "forenormal_image". The four
// fore names mirror the normal, over, down and disable names above.
const juce::Identifier forenormalImage { "forenormal_image" };
const juce::Identifier foreoverImage { "foreover_image" };
const juce::Identifier foredownImage { "foredown_image" };
const juce::Identifier foredisableImage { "foredisable_image" };
const juce::Identifier foreimagePosition { "foreimage_position" };
const juce::Identifier textPosition { "text_position" };
const juce::Identifier thumbnormalImage { "thumbnormal_image" };
const juce::Identifier thumbdisableImage { "thumbdisable_image" };

// Component and decorator properties
const juce::Identifier visibility { "visibility" };
const juce::Identifier caption { "caption" };
const juce::Identifier captionPlacement { "caption-placement" };
const juce::Identifier captionColor { "caption-color" };
const juce::Identifier captionSize { "caption-size" };
const juce::Identifier lookAndFeel { "lookAndFeel" };
const juce::Identifier tooltip { "tooltip" };
const juce::Identifier tooltipText { "tooltip-text" };
const juce::Identifier tooltipBackground { "tooltip-background" };
const juce::Identifier tooltipOutline { "tooltip-outline" };
const juce::Identifier accessibility { "accessibility" };
const juce::Identifier title { "title" };
const juce::Identifier description { "description" };
const juce::Identifier helpText { "help-text" };
const juce::Identifier focusOrder { "focus-order" };

// Parameter and data-source connections
const juce::Identifier parameter { "parameter" };
// A name of its own, not a part of "parameter": setting "parameter" on a node leaves "parameter-x"
// unset.
const juce::Identifier parameterX { "parameter-x" };
const juce::Identifier parameterY { "parameter-y" };
const juce::Identifier parameterRightClick { "parameter-right-click" };
const juce::Identifier source { "source" };

// Style-sheet node keys and item ids
const juce::Identifier name { "name" };
const juce::Identifier selected { "selected" };
const juce::Identifier id { "id" };
// The word class is reserved in C++, so the constant cannot be named after its text.
const juce::Identifier className { "class" };
const juce::Identifier active { "active" };

// Decorator colours and box
const juce::Identifier backgroundColor { "background-color" };
const juce::Identifier borderColor { "border-color" };
const juce::Identifier tabCaption { "tab-caption" };
const juce::Identifier tabColor { "tab-color" };
const juce::Identifier border { "border" };
const juce::Identifier margin { "margin" };
const juce::Identifier padding { "padding" };
const juce::Identifier radius { "radius" };

// Container properties and their values
const juce::Identifier display { "display" };
const juce::String displayContents { "contents" };
const juce::String displayTabbed { "tabbed" };
const juce::String displayFlexbox { "flexbox" };
const juce::Identifier repaintHz { "repaint-hz" };
const juce::Identifier focusContainer { "focus-container" };
const juce::String focusNone { "focus-none" };
// Same text as focusContainer, in the other role: a node may read
// focus-container="focus-container", where the first is the property and the second its value.
const juce::String focusContainerValue { "focus-container" };
const juce::String focusKeyboardContainer { "focus-keyboard-container" };
const juce::Identifier scrollMode { "scroll-mode" };
const juce::String scrollNoScroll { "no-scroll" };
const juce::String scrollHorizontal { "scroll-horizontal" };
const juce::String scrollVertical { "scroll-vertical" };
// This word is also part of "no-scroll", "scroll-horizontal" and "scroll-vertical", so scroll
// modes need a test for equality; a contains() test with it would accept all four.
const juce::String scroll { "scroll" };
const juce::String root { "root" };

// Style-sheet sections
const juce::Identifier nodes { "Nodes" };
const juce::Identifier classes { "Classes" };
const juce::Identifier types { "Types" };
const juce::Identifier palettes { "Palettes" };

// Drag-and-drop description texts
const juce::String dragSelected { "selected" };
// The colon belongs to the text, so this String is 10 characters long and differs from the
// property name "parameter". The text of dragSelected has no colon.
const juce::String dragParameter { "parameter:" };
const juce::String dragSource { "source:" };
const juce::String dragPlot { "plot:" };
const juce::String dragCC { "dragCC:" };

// Background image and gradient
const juce::Identifier backgroundImage { "background-image" };
const juce::Identifier backgroundAlpha { "background-alpha" };
// The text "repeating-linear-gradient" contains this one, so a contains() search has to try the
// repeating form first, or it takes a repeating gradient for a plain one. A startsWith() test
// tells them apart.
const juce::String linearGradient { "linear-gradient" };
const juce::String radialGradient { "radial-gradient" };
const juce::String repeatingLinearGradient { "repeating-linear-gradient" };
const juce::String repeatingRadialGradient { "repeating-radial-gradient" };
const juce::Identifier imagePlacement { "image-placement" };
const juce::String imagePlacementCentred { "centred" };
const juce::String imagePlacementFill { "fill" };
const juce::String imagePlacementStretch { "stretch" };
const juce::Identifier backgroundGradient { "background-gradient" };
// There is no hyphen between "background" and "image" here, unlike in "background-image"; stored
// layouts match only the text as it stands.
const juce::Identifier backgroundimageCorner { "backgroundimage-corner" };

// Flexbox properties and their values
const juce::Identifier flexDirection { "flex-direction" };
// Directions have to be compared whole: "row-reverse" also starts with "row", and "column-reverse"
// with "column". The wrap values below overlap too, since "nowrap" contains "wrap".
const juce::String flexDirectionRow { "row" };
const juce::String flexDirectionRowReverse { "row-reverse" };
const juce::String flexDirectionColumn { "column" };
const juce::String flexDirectionColumnReverse { "column-reverse" };
const juce::Identifier flexWrap { "flex-wrap" };
const juce::String flexWrapNowrap { "nowrap" };
const juce::String flexWrapWrap { "wrap" };
const juce::String flexWrapWrapReverse { "wrap-reverse" };
const juce::Identifier flexGrow { "flex-grow" };
const juce::Identifier flexShrink { "flex-shrink" };
const juce::Identifier flexAlignContent { "flex-align-content" };
const juce::Identifier flexAlignItems { "flex-align-items" };
const juce::Identifier flexJustifyContent { "flex-justify-content" };
const juce::Identifier flexAlignSelf { "flex-align-self" };
const juce::Identifier flexOrder { "flex-order" };
// One set of words serves the align and justify properties together. In juce::FlexBox not every
// word fits every property: space-between has no counterpart in AlignItems, for example, and of
// these properties only AlignSelf has an auto value.
const juce::String flexStretch { "stretch" };
const juce::String flexStart { "start" };
const juce::String flexEnd { "end" };
const juce::String flexCenter { "center" };
const juce::String flexSpaceBetween { "space-between" };
const juce::String flexSpaceAround { "space-around" };
const juce::String flexAuto { "auto" };

// Tabbed containers
const juce::Identifier tabbedOrientation { "tabbed-orientation" };
const juce::String tabsLeft { "tabs-left" };
const juce::String tabsTop { "tabs-top" };
const juce::String tabsRight { "tabs-right" };
const juce::String tabsBotton { "tabs-botton" };
const juce::Identifier tabbedRemovedistance { "tabbed-removedistance" };
const juce::Identifier selectChange { "select-change" };

// Style classes and sizes
const juce::Identifier media { "media" };
const juce::Identifier recursive { "recursive" };
const juce::Identifier minWidth { "min-width" };
const juce::Identifier maxWidth { "max-width" };
const juce::Identifier minHeight { "min-height" };
const juce::Identifier maxHeight { "max-height" };
const juce::Identifier width { "width" };
const juce::Identifier height { "height" };
const juce::Identifier aspect { "aspect" };

// Absolute position
const juce::Identifier posX { "pos-x" };
const juce::Identifier posY { "pos-y" };
const juce::Identifier posWidth { "pos-width" };
const juce::Identifier posHeight { "pos-height" };

// Radio groups
const juce::Identifier buttonRadioGroup { "button-radio-group" };
const juce::Identifier buttonRadioValue { "button-radio-value" };

// Saved state
const juce::Identifier properties { "Properties" };
const juce::Identifier lastSize { "last-size" };

// Progress bar and equaliser element types, with the progress bar's settings
const juce::Identifier progressBar { "ProgressBar" };
// Written as one word, while the slider item's "max-value" has a hyphen. The constants maxvalue
// and maxValue differ only in the case of one letter, so mixing them up still compiles but names
// another property.
const juce::Identifier maxvalue { "maxvalue" };
const juce::Identifier intertimeval { "intertimeval" };
const juce::Identifier eqComponent { "EqComponent" };

// Slider item
const juce::Identifier sliderType { "slider-type" };
// The index follows the position: "auto" is 0, "rotary" is 3 and "inc-dec-buttons" is 5. A new
// entry put in the middle shifts the index of every later one; one added at the end shifts none.
const juce::StringArray sliderTypes
{
    "auto",
    "linear-horizontal",
    "linear-vertical",
    "rotary",
    "rotary-horizontal-vertical",
    "inc-dec-buttons"
};
const juce::Identifier sliderTextbox { "slider-textbox" };
// Index 0 is a real choice here, "no-textbox". An indexOf() search for an unknown text gives -1,
// which must be kept apart from it.
const juce::StringArray sliderTextBoxes
{
    "no-textbox",
    "textbox-above",
    "textbox-below",
    "textbox-left",
    "textbox-right"
};
// The constants sliderValue, toggleValue, labelValue and paramValue all hold "value" and are equal
// Identifiers, so the node's type, not the property name, tells which kind of value it is.
const juce::Identifier sliderValue { "value" };
const juce::Identifier minValue { "min-value" };
const juce::Identifier maxValue { "max-value" };
const juce::Identifier interval { "interval" };
const juce::Identifier suffix { "suffix" };
const juce::Identifier filmstrip { "filmstrip" };
const juce::Identifier numFilmstripImages { "num-filmstrip-images" };
const juce::Identifier onvalueChange { "onvalue-change" };
const juce::Identifier sliderFontSize { "font-size" };

// Combo box item
const juce::Identifier comboText { "text" };
const juce::Identifier itemText { "item-text" };

// Image button item
const juce::Identifier imageButtonText { "text" };
const juce::Identifier imageButtonOnClick { "onClick" };
const juce::Identifier imageButtonJustification { "justification" };
const juce::Identifier imageButtonFontSize { "font-size" };
const juce::Identifier imageButtonLabelText { "label-text" };
const juce::Identifier fontBold { "font-bold" };

// Text button item
const juce::Identifier textButtonText { "text" };
const juce::Identifier textButtonOnClick { "onClick" };

// Progress bar item
const juce::Identifier ontimer { "ontimer" };
const juce::Identifier oncomplete { "oncomplete" };
// The prefix keeps this apart from the decorator's "background-color", so one node can hold both
// colours.
const juce::Identifier progressBkcolor { "progress-bkcolor" };
const juce::Identifier progressForecolor { "progress-forecolor" };

// Toggle button item
const juce::Identifier toggleText { "text" };
const juce::Identifier toggleValue { "value" };
const juce::Identifier toggleOnClick { "onClick" };
// Changing this text would rename the property for toggle buttons alone: sliders, image buttons
// and labels have their own "font-size" constants.
const juce::Identifier toggleFontSize { "font-size" };

// Label item
const juce::Identifier labelText { "text" };
const juce::Identifier labelJustification { "justification" };
const juce::Identifier labelFontSize { "font-size" };
const juce::Identifier editable { "editable" };
const juce::Identifier labelValue { "value" };
const juce::Identifier editboxTopleft { "editbox-topleft" };
const juce::Identifier ontextChange { "ontext-change" };

// Plot item
const juce::Identifier plotDecay { "plot-decay" };
const juce::Identifier plotGradient { "plot-gradient" };

// XY drag item
const juce::Identifier xyCrosshair { "xy-crosshair" };
// Index 0 is "no-crosshair" and index 3 "crosshair". The first contains the last, so a contains()
// test for "crosshair" would also accept "no-crosshair".
const juce::StringArray xyCrosshairs
{
    "no-crosshair",
    "vertical",
    "horizontal",
    "crosshair"
};
const juce::Identifier xyRadius { "xy-radius" };
const juce::Identifier xySenseFactor { "xy-sense-factor" };
const juce::Identifier xyJumpToClick { "xy-jump-to-click" };

// Drum pad item
const juce::Identifier padColumns { "pad-columns" };
const juce::Identifier padRows { "pad-rows" };
const juce::Identifier padRootNote { "pad-root-note" };

// List box item
const juce::Identifier rowHeight { "row-height" };
const juce::Identifier thumbColor { "thumb-color" };

// Saved parameter values
const juce::Identifier param { "PARAM" };
// With "PARAM" and "value" this gives the layout that juce::AudioProcessorValueTreeState uses for
// its parameter nodes, for example a PARAM node with id="gain" and value="0.5". Changing one of
// the three texts breaks the match with such a state.
const juce::Identifier paramId { "id" };
const juce::Identifier paramValue { "value" };

// MIDI controller mappings in the saved state
const juce::String mappings { "mappings" };
// These are Strings, so using one as a tree type or property name builds an Identifier from it,
// with a lookup in the pool.
const juce::String mapping { "mapping" };
const juce::String cc { "cc" };

// Layout editor settings
const juce::String lastLocation { "lastLocation" };
const juce::String swatches { "swatches" };
// Spelled "colour" here but "color" in property names such as "border-color"; the two spellings do
// not match each other.
const juce::String colour { "colour" };

} // namespace vantor::IDs
