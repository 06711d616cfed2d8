#pragma once

#include <juce_core/juce_core.h>

/** The layout engine's vocabulary: every name used in layout files, value trees,
    style sheets and drag-and-drop descriptions.

    Each constant is created once, before main() runs, and is read-only afterwards.
    juce::Identifier constants are pooled, so an Identifier built at run time from
    the same text (for instance an attribute name read from a layout file) compares
    equal to the constant. Texts shared by several groups exist once per group, with
    the group's name as prefix of the constant (sliderValue, labelValue, ...).
*/
namespace vantor::IDs
{

// Layout tree and window
extern const juce::Identifier magic;
extern const juce::Identifier resizable;
extern const juce::Identifier resizeCorner;
extern const juce::Identifier styles;
extern const juce::Identifier style;
extern const juce::Identifier dummy;
extern const juce::Identifier view;

// Element types, the keys of the builder's item factories
extern const juce::Identifier slider;
extern const juce::Identifier textButton;
extern const juce::Identifier toggleButton;
extern const juce::Identifier label;
extern const juce::Identifier listBox;
extern const juce::Identifier comboBox;
extern const juce::Identifier meter;
extern const juce::Identifier plot;
extern const juce::Identifier xyDragComponent;
extern const juce::Identifier keyboardComponent;
extern const juce::Identifier drumpadComponent;
extern const juce::Identifier webBrowserComponent;
extern const juce::Identifier imageButton;

// Image properties of image buttons, toggle buttons and sliders
extern const juce::Identifier normalImage;
extern const juce::Identifier overImage;
extern const juce::Identifier downImage;
extern const juce::Identifier disableImage;
extern const juce::Identifier forenormalImage;
extern const juce::Identifier foreoverImage;
extern const juce::Identifier foredownImage;
extern const juce::Identifier foredisableImage;
extern const juce::Identifier foreimagePosition;
extern const juce::Identifier textPosition;
extern const juce::Identifier thumbnormalImage;
extern const juce::Identifier thumbdisableImage;

// Component and decorator properties
extern const juce::Identifier visibility;
extern const juce::Identifier caption;
extern const juce::Identifier captionPlacement;
extern const juce::Identifier captionColor;
extern const juce::Identifier captionSize;
extern const juce::Identifier lookAndFeel;
extern const juce::Identifier tooltip;
extern const juce::Identifier tooltipText;
extern const juce::Identifier tooltipBackground;
extern const juce::Identifier tooltipOutline;
extern const juce::Identifier accessibility;
extern const juce::Identifier title;
extern const juce::Identifier description;
extern const juce::Identifier helpText;
extern const juce::Identifier focusOrder;

// Parameter and data-source connections
extern const juce::Identifier parameter;
extern const juce::Identifier parameterX;
extern const juce::Identifier parameterY;
extern const juce::Identifier parameterRightClick;
extern const juce::Identifier source;

// Style-sheet node keys and item ids
extern const juce::Identifier name;
extern const juce::Identifier selected;
extern const juce::Identifier id;
extern const juce::Identifier className;   // "class"
extern const juce::Identifier active;

// Decorator colours and box
extern const juce::Identifier backgroundColor;
extern const juce::Identifier borderColor;
extern const juce::Identifier tabCaption;
extern const juce::Identifier tabColor;
extern const juce::Identifier border;
extern const juce::Identifier margin;
extern const juce::Identifier padding;
extern const juce::Identifier radius;

// Container properties and their values
extern const juce::Identifier display;
extern const juce::String displayContents;
extern const juce::String displayTabbed;
extern const juce::String displayFlexbox;
extern const juce::Identifier repaintHz;
extern const juce::Identifier focusContainer;
extern const juce::String focusNone;
extern const juce::String focusContainerValue;   // "focus-container" as a value
extern const juce::String focusKeyboardContainer;
extern const juce::Identifier scrollMode;
extern const juce::String scrollNoScroll;
extern const juce::String scrollHorizontal;
extern const juce::String scrollVertical;
extern const juce::String scroll;
extern const juce::String root;

// Style-sheet sections
extern const juce::Identifier nodes;
extern const juce::Identifier classes;
extern const juce::Identifier types;
extern const juce::Identifier palettes;

// Drag-and-drop description texts
extern const juce::String dragSelected;
extern const juce::String dragParameter;
extern const juce::String dragSource;
extern const juce::String dragPlot;
extern const juce::String dragCC;

// Background image and gradient
extern const juce::Identifier backgroundImage;
extern const juce::Identifier backgroundAlpha;
extern const juce::String linearGradient;
extern const juce::String radialGradient;
extern const juce::String repeatingLinearGradient;
extern const juce::String repeatingRadialGradient;
extern const juce::Identifier imagePlacement;
extern const juce::String imagePlacementCentred;
extern const juce::String imagePlacementFill;
extern const juce::String imagePlacementStretch;
extern const juce::Identifier backgroundGradient;
extern const juce::Identifier backgroundimageCorner;

// Flexbox properties and their values
extern const juce::Identifier flexDirection;
extern const juce::String flexDirectionRow;
extern const juce::String flexDirectionRowReverse;
extern const juce::String flexDirectionColumn;
extern const juce::String flexDirectionColumnReverse;
extern const juce::Identifier flexWrap;
extern const juce::String flexWrapNowrap;
extern const juce::String flexWrapWrap;
extern const juce::String flexWrapWrapReverse;
extern const juce::Identifier flexGrow;
extern const juce::Identifier flexShrink;
extern const juce::Identifier flexAlignContent;
extern const juce::Identifier flexAlignItems;
extern const juce::Identifier flexJustifyContent;
extern const juce::Identifier flexAlignSelf;
extern const juce::Identifier flexOrder;
extern const juce::String flexStretch;
extern const juce::String flexStart;
extern const juce::String flexEnd;
extern const juce::String flexCenter;
extern const juce::String flexSpaceBetween;
extern const juce::String flexSpaceAround;
extern const juce::String flexAuto;

// Tabbed containers
extern const juce::Identifier tabbedOrientation;
extern const juce::String tabsLeft;
extern const juce::String tabsTop;
extern const juce::String tabsRight;
extern const juce::String tabsBotton;
extern const juce::Identifier tabbedRemovedistance;
extern const juce::Identifier selectChange;

// Style classes and sizes
extern const juce::Identifier media;
extern const juce::Identifier recursive;
extern const juce::Identifier minWidth;
extern const juce::Identifier maxWidth;
extern const juce::Identifier minHeight;
extern const juce::Identifier maxHeight;
extern const juce::Identifier width;
extern const juce::Identifier height;
extern const juce::Identifier aspect;

// Absolute position
extern const juce::Identifier posX;
extern const juce::Identifier posY;
extern const juce::Identifier posWidth;
extern const juce::Identifier posHeight;

// Radio groups
extern const juce::Identifier buttonRadioGroup;
extern const juce::Identifier buttonRadioValue;

// Saved state
extern const juce::Identifier properties;
extern const juce::Identifier lastSize;

// Progress bar and equaliser element types, with the progress bar's settings
extern const juce::Identifier progressBar;
extern const juce::Identifier maxvalue;
extern const juce::Identifier intertimeval;
extern const juce::Identifier eqComponent;

// Slider item
extern const juce::Identifier sliderType;
extern const juce::StringArray sliderTypes;
extern const juce::Identifier sliderTextbox;
extern const juce::StringArray sliderTextBoxes;
extern const juce::Identifier sliderValue;
extern const juce::Identifier minValue;
extern const juce::Identifier maxValue;
extern const juce::Identifier interval;
extern const juce::Identifier suffix;
extern const juce::Identifier filmstrip;
extern const juce::Identifier numFilmstripImages;
extern const juce::Identifier onvalueChange;
extern const juce::Identifier sliderFontSize;

// Combo box item
extern const juce::Identifier comboText;
extern const juce::Identifier itemText;

// Image button item
extern const juce::Identifier imageButtonText;
extern const juce::Identifier imageButtonOnClick;
extern const juce::Identifier imageButtonJustification;
extern const juce::Identifier imageButtonFontSize;
extern const juce::Identifier imageButtonLabelText;
extern const juce::Identifier fontBold;

// Text button item
extern const juce::Identifier textButtonText;
extern const juce::Identifier textButtonOnClick;

// Progress bar item
extern const juce::Identifier ontimer;
extern const juce::Identifier oncomplete;
extern const juce::Identifier progressBkcolor;
extern const juce::Identifier progressForecolor;

// Toggle button item
extern const juce::Identifier toggleText;
extern const juce::Identifier toggleValue;
extern const juce::Identifier toggleOnClick;
extern const juce::Identifier toggleFontSize;

// Label item
extern const juce::Identifier labelText;
extern const juce::Identifier labelJustification;
extern const juce::Identifier labelFontSize;
extern const juce::Identifier editable;
extern const juce::Identifier labelValue;
extern const juce::Identifier editboxTopleft;
extern const juce::Identifier ontextChange;

// Plot item
extern const juce::Identifier plotDecay;
extern const juce::Identifier plotGradient;

// XY drag item
extern const juce::Identifier xyCrosshair;
extern const juce::StringArray xyCrosshairs;
extern const juce::Identifier xyRadius;
extern const juce::Identifier xySenseFactor;
extern const juce::Identifier xyJumpToClick;

// Drum pad item
extern const juce::Identifier padColumns;
extern const juce::Identifier padRows;
extern const juce::Identifier padRootNote;

// List box item
extern const juce::Identifier rowHeight;
extern const juce::Identifier thumbColor;

// Saved parameter values
extern const juce::Identifier param;
extern const juce::Identifier paramId;
extern const juce::Identifier paramValue;

// MIDI controller mappings in the saved state
extern const juce::String mappings;
extern const juce::String mapping;
extern const juce::String cc;

// Layout editor settings
extern const juce::String lastLocation;
extern const juce::String swatches;
extern const juce::String colour;

} // namespace vantor::IDs
