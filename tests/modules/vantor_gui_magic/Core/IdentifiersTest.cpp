#include <vantor_gui_magic/Core/vantor_Identifiers.h>

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace IDs = vantor::IDs;

namespace
{

// Identifiers and plain strings compare differently, so the kind of an entry matters.
static_assert (std::is_same_v<decltype (IDs::selected), const juce::Identifier>);
static_assert (std::is_same_v<decltype (IDs::dragSelected), const juce::String>);
static_assert (std::is_same_v<decltype (IDs::focusContainer), const juce::Identifier>);
static_assert (std::is_same_v<decltype (IDs::focusContainerValue), const juce::String>);
static_assert (std::is_same_v<decltype (IDs::flexStretch), const juce::String>);
static_assert (std::is_same_v<decltype (IDs::root), const juce::String>);
static_assert (std::is_same_v<decltype (IDs::param), const juce::Identifier>);
static_assert (std::is_same_v<decltype (IDs::mappings), const juce::String>);
static_assert (std::is_same_v<decltype (IDs::sliderTypes), const juce::StringArray>);

struct TextCase
{
    const char* codeName;
    juce::String actual;
    const char* expected;
};

void expectTexts (const std::vector<TextCase>& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ (c.actual.toStdString(), c.expected) << "IDs::" << c.codeName;
}

std::vector<std::string> toStd (const juce::StringArray& array)
{
    std::vector<std::string> result;

    for (const auto& s : array)
        result.push_back (s.toStdString());

    return result;
}

} // namespace

TEST (IdentifiersTest, TextsKeepTheirExactSpelling)
{
    expectTexts ({
        { "tabsBotton",            IDs::tabsBotton,                       "tabs-botton" },
        { "maxvalue",              IDs::maxvalue.toString(),              "maxvalue" },
        { "maxValue",              IDs::maxValue.toString(),              "max-value" },
        { "intertimeval",          IDs::intertimeval.toString(),          "intertimeval" },
        { "tabbedRemovedistance",  IDs::tabbedRemovedistance.toString(),  "tabbed-removedistance" },
        { "backgroundimageCorner", IDs::backgroundimageCorner.toString(), "backgroundimage-corner" },
        { "onvalueChange",         IDs::onvalueChange.toString(),         "onvalue-change" },
        { "ontextChange",          IDs::ontextChange.toString(),          "ontext-change" },
        { "editboxTopleft",        IDs::editboxTopleft.toString(),        "editbox-topleft" },
        { "progressBkcolor",       IDs::progressBkcolor.toString(),       "progress-bkcolor" },
        { "ontimer",               IDs::ontimer.toString(),               "ontimer" },
        { "oncomplete",            IDs::oncomplete.toString(),            "oncomplete" },
        { "flexWrapNowrap",        IDs::flexWrapNowrap,                   "nowrap" },
        { "backgroundColor",       IDs::backgroundColor.toString(),       "background-color" },
        { "flexCenter",            IDs::flexCenter,                       "center" },
        { "imagePlacementCentred", IDs::imagePlacementCentred,            "centred" },
        { "dummy",                 IDs::dummy.toString(),                 "Dummy" },
        { "className",             IDs::className.toString(),             "class" },
    });
}

TEST (IdentifiersTest, ImagePropertiesUseUnderscores)
{
    expectTexts ({
        { "normalImage",       IDs::normalImage.toString(),       "normal_image" },
        { "disableImage",      IDs::disableImage.toString(),      "disable_image" },
        { "forenormalImage",   IDs::forenormalImage.toString(),   "forenormal_image" },
        { "foredisableImage",  IDs::foredisableImage.toString(),  "foredisable_image" },
        { "foreimagePosition", IDs::foreimagePosition.toString(), "foreimage_position" },
        { "textPosition",      IDs::textPosition.toString(),      "text_position" },
        { "thumbnormalImage",  IDs::thumbnormalImage.toString(),  "thumbnormal_image" },
        { "thumbdisableImage", IDs::thumbdisableImage.toString(), "thumbdisable_image" },
    });
}

TEST (IdentifiersTest, CamelCaseAndCapitalisedTexts)
{
    expectTexts ({
        { "lookAndFeel",        IDs::lookAndFeel.toString(),        "lookAndFeel" },
        { "imageButtonOnClick", IDs::imageButtonOnClick.toString(), "onClick" },
        { "xyDragComponent",    IDs::xyDragComponent.toString(),    "XYDragComponent" },
        { "drumpadComponent",   IDs::drumpadComponent.toString(),   "DrumpadComponent" },
        { "eqComponent",        IDs::eqComponent.toString(),        "EqComponent" },
        { "progressBar",        IDs::progressBar.toString(),        "ProgressBar" },
        { "properties",         IDs::properties.toString(),         "Properties" },
        { "param",              IDs::param.toString(),              "PARAM" },
        { "lastLocation",       IDs::lastLocation,                  "lastLocation" },
    });
}

TEST (IdentifiersTest, PlainStringEntries)
{
    expectTexts ({
        { "dragSelected",           IDs::dragSelected,           "selected" },
        { "dragParameter",          IDs::dragParameter,          "parameter:" },
        { "dragSource",             IDs::dragSource,             "source:" },
        { "dragPlot",               IDs::dragPlot,               "plot:" },
        { "dragCC",                 IDs::dragCC,                 "dragCC:" },
        { "displayContents",        IDs::displayContents,        "contents" },
        { "focusNone",              IDs::focusNone,              "focus-none" },
        { "focusContainerValue",    IDs::focusContainerValue,    "focus-container" },
        { "focusKeyboardContainer", IDs::focusKeyboardContainer, "focus-keyboard-container" },
        { "scrollNoScroll",         IDs::scrollNoScroll,         "no-scroll" },
        { "scroll",                 IDs::scroll,                 "scroll" },
        { "root",                   IDs::root,                   "root" },
        { "repeatingRadialGradient", IDs::repeatingRadialGradient, "repeating-radial-gradient" },
        { "flexStretch",            IDs::flexStretch,            "stretch" },
        { "imagePlacementStretch",  IDs::imagePlacementStretch,  "stretch" },
        { "cc",                     IDs::cc,                     "cc" },
        { "colour",                 IDs::colour,                 "colour" },
    });
}

TEST (IdentifiersTest, SharedTextsExistOncePerGroup)
{
    expectTexts ({
        { "selected",             IDs::selected.toString(),             "selected" },
        { "comboText",            IDs::comboText.toString(),            "text" },
        { "imageButtonText",      IDs::imageButtonText.toString(),      "text" },
        { "textButtonText",       IDs::textButtonText.toString(),       "text" },
        { "toggleText",           IDs::toggleText.toString(),           "text" },
        { "labelText",            IDs::labelText.toString(),            "text" },
        { "imageButtonLabelText", IDs::imageButtonLabelText.toString(), "label-text" },
        { "sliderValue",          IDs::sliderValue.toString(),          "value" },
        { "toggleValue",          IDs::toggleValue.toString(),          "value" },
        { "labelValue",           IDs::labelValue.toString(),           "value" },
        { "paramValue",           IDs::paramValue.toString(),           "value" },
        { "paramId",              IDs::paramId.toString(),              "id" },
        { "sliderFontSize",       IDs::sliderFontSize.toString(),       "font-size" },
        { "labelJustification",   IDs::labelJustification.toString(),   "justification" },
        { "toggleOnClick",        IDs::toggleOnClick.toString(),        "onClick" },
    });

    // Pooled identifiers of one text are the same name, whichever group owns them.
    EXPECT_EQ (IDs::comboText, IDs::labelText);
    EXPECT_EQ (IDs::paramId, IDs::id);
}

TEST (IdentifiersTest, ChoiceListsKeepTheirOrder)
{
    EXPECT_EQ (toStd (IDs::sliderTypes),
               (std::vector<std::string> { "auto", "linear-horizontal", "linear-vertical", "rotary",
                                           "rotary-horizontal-vertical", "inc-dec-buttons" }));
    EXPECT_EQ (toStd (IDs::sliderTextBoxes),
               (std::vector<std::string> { "no-textbox", "textbox-above", "textbox-below",
                                           "textbox-left", "textbox-right" }));
    EXPECT_EQ (toStd (IDs::xyCrosshairs),
               (std::vector<std::string> { "no-crosshair", "vertical", "horizontal", "crosshair" }));
    EXPECT_EQ (toStd (juce::StringArray { IDs::tabsLeft, IDs::tabsTop, IDs::tabsRight, IDs::tabsBotton }),
               (std::vector<std::string> { "tabs-left", "tabs-top", "tabs-right", "tabs-botton" }));
}

TEST (IdentifiersTest, NamesReadAtRunTimeMatchTheConstants)
{
    const juce::Identifier built { juce::String ("flex-") + "direction" };
    EXPECT_EQ (built, IDs::flexDirection);

    const auto xml = juce::parseXML (R"(<View flex-direction="column" flexx-grow="1"/>)");
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumAttributes(), 2);

    EXPECT_EQ (juce::Identifier (xml->getTagName()), IDs::view);
    EXPECT_EQ (juce::Identifier (xml->getAttributeName (0)), IDs::flexDirection);
    EXPECT_EQ (xml->getStringAttribute (IDs::flexDirection), IDs::flexDirectionColumn);
}

TEST (IdentifiersTest, MisspelledNameIsNoEntry)
{
    const auto xml = juce::parseXML (R"(<View flexx-grow="1"/>)");
    ASSERT_NE (xml, nullptr);
    EXPECT_FALSE (xml->hasAttribute (IDs::flexGrow));

    const juce::Identifier misspelled { "flexx-grow" };
    for (const auto* flexProperty : { &IDs::flexDirection, &IDs::flexWrap, &IDs::flexGrow, &IDs::flexShrink,
                                      &IDs::flexAlignContent, &IDs::flexAlignItems, &IDs::flexJustifyContent,
                                      &IDs::flexAlignSelf, &IDs::flexOrder })
        EXPECT_NE (misspelled, *flexProperty) << flexProperty->toString();
}
