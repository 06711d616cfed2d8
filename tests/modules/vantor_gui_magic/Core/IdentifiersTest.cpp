/*
 * Pins the text of the engine's identifier constants to the files that use them. A sample layout,
 * saved state and settings file are parsed, then searched with a constant for an attribute, an
 * attribute with a given value, or a tag; a constant whose text differs finds nothing and fails by
 * name. Compile-time checks fix which constants are identifiers and which are plain strings. Other
 * tests compare choice lists word for word and check that names built or read at run time equal
 * the constants.
 */
#include <vantor_gui_magic/Core/vantor_Identifiers.h>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

namespace IDs = vantor::IDs;

namespace
{

// Identifiers and plain strings compare differently, so the kind of an entry matters.
static_assert (std::is_same_v<decltype (IDs::selected), const juce::Identifier>);
// decltype keeps the const, so these fail to compile if an entry loses its const as well as if it
// changes between Identifier and String.
static_assert (std::is_same_v<decltype (IDs::dragSelected), const juce::String>);
static_assert (std::is_same_v<decltype (IDs::focusContainer), const juce::Identifier>);
static_assert (std::is_same_v<decltype (IDs::focusContainerValue), const juce::String>);
static_assert (std::is_same_v<decltype (IDs::flexStretch), const juce::String>);
static_assert (std::is_same_v<decltype (IDs::root), const juce::String>);
static_assert (std::is_same_v<decltype (IDs::param), const juce::Identifier>);
static_assert (std::is_same_v<decltype (IDs::mappings), const juce::String>);
static_assert (std::is_same_v<decltype (IDs::sliderTypes), const juce::StringArray>);

// Files as people have written them, with the format's names however they are spelt. Each case
// below finds what a file holds through the engine's constant, so a constant whose text changed
// would no longer read the files already written.

// A layout file.
const char* const writtenLayout = R"xml(<magic>
  <Styles selected="default">
    <Style name="default">
      <Nodes/>
      <Classes>
        <group background-color="FF101010" background-gradient="repeating-radial-gradient(0.5,0.5,0.2,red,blue)"
               backgroundimage-corner="4" image-placement="centred" display="contents" flex-wrap="nowrap"
               flex-justify-content="center" flex-align-items="stretch" focus-container="focus-keyboard-container"
               scroll-mode="no-scroll"/>
        <panel image-placement="stretch" focus-container="focus-container" scroll-mode="scroll"/>
        <quiet focus-container="focus-none"/>
      </Classes>
      <Types>
        <Slider slider-type="rotary" max-value="100" font-size="12"/>
      </Types>
    </Style>
  </Styles>
  <View id="root" class="group" lookAndFeel="VantorWorks" tabbed-orientation="tabs-botton" tabbed-removedistance="20">
    <Dummy/>
    <ImageButton text="Play" label-text="Play it" onClick="play" normal_image="up.png" disable_image="off.png"
                 forenormal_image="icon.png" foredisable_image="icon-off.png" foreimage_position="left"
                 text_position="right"/>
    <Slider value="gain" thumbnormal_image="thumb.png" thumbdisable_image="thumb-off.png" onvalue-change="moved"/>
    <ToggleButton text="Bypass" value="bypass" onClick="toggled"/>
    <Label text="Gain" value="gain" justification="centred"/>
    <ComboBox text="Mode"/>
    <TextButton text="Reset"/>
    <TextEditor editbox-topleft="4" ontext-change="typed"/>
    <ProgressBar maxvalue="10" progress-bkcolor="FF202020" intertimeval="100" ontimer="tick" oncomplete="done"/>
    <XYDragComponent/>
    <DrumpadComponent/>
    <EqComponent/>
    <Properties/>
  </View>
</magic>)xml";

// A plug-in's saved state: parameter values and MIDI controller mappings.
const char* const savedState = R"xml(<state>
  <PARAM id="gain" value="0.5"/>
  <mappings><mapping cc="7" parameter="gain"/></mappings>
</state>)xml";

// The layout editor's settings.
const char* const editorSettings = R"xml(<settings lastLocation="/home/me/layouts">
  <swatches><colour value="FF00FF00"/></swatches>
</settings>)xml";

// Uses EXPECT because a fatal gtest assertion can only stand in a function returning void. A text
// that fails to parse therefore returns null, and callers must check for it before dereferencing.
std::unique_ptr<juce::XmlElement> parse (const char* text)
{
    auto xml = juce::parseXML (juce::String::fromUTF8 (text));
    EXPECT_NE (xml, nullptr);
    return xml;
}

/** The first element, depth first from root itself, for which the predicate holds. */
template <typename Predicate>
const juce::XmlElement* findElement (const juce::XmlElement& root, Predicate&& holds)
{
    // The root is tested too, so a search for its own tag or attributes succeeds, as lastLocation
    // on settings does.
    if (holds (root))
        return &root;

    // The first match ends the search. The result points into the tree, so it is valid only while
    // the owner of the root lives. holds is passed on as an lvalue, so one predicate serves the
    // whole walk.
    for (const auto* child : root.getChildIterator())
        if (const auto* found = findElement (*child, holds))
            return found;

    return nullptr;
}

/** A name the file spells: an element's tag, or an attribute name (with the value the file gives
    it when the constant is a value, too). */
struct NameCase
{
    const char* codeName;
    juce::String name;
    // Left empty, it means any value will do, so the case checks just the attribute's presence.
    juce::String value = {};
};

// Each case passes if at least one element carries both the name and, when given, the value. The
// pair flexWrap and flexWrapNowrap, for example, is met by the group class with its
// flex-wrap="nowrap".
void expectAttributes (const char* file, const std::vector<NameCase>& cases)
{
    const auto xml = parse (file);
    // Fatal, but it leaves only this helper; the calling test carries on with its next statement.
    ASSERT_NE (xml, nullptr);

    for (const auto& c : cases)
    {
        const auto* element = findElement (*xml, [&c] (const juce::XmlElement& e)
                                           {
                                               return e.hasAttribute (c.name)
                                                   && (c.value.isEmpty() || e.getStringAttribute (c.name) == c.value);
                                           });
        EXPECT_NE (element, nullptr) << "IDs::" << c.codeName << " reads nothing of the file";
    }
}

// The value of a case is ignored here; only the tag counts.
void expectTags (const char* file, const std::vector<NameCase>& cases)
{
    const auto xml = parse (file);
    ASSERT_NE (xml, nullptr);

    for (const auto& c : cases)
        EXPECT_NE (findElement (*xml, [&c] (const juce::XmlElement& e) { return e.getTagName() == c.name; }), nullptr)
            << "IDs::" << c.codeName << " finds no element of the file";
}

// Keeps order and duplicates, so comparing the result with a literal list checks every position.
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
    // Two-column rows ask only for the attribute; three-column rows also tie a value constant to
    // the attribute it belongs to. tabsBotton passes since View has
    // tabbed-orientation="tabs-botton", the spelling that written layouts carry.
    expectAttributes (writtenLayout, {
        { "tabsBotton",            IDs::tabbedOrientation.toString(), IDs::tabsBotton },
        { "maxvalue",              IDs::maxvalue.toString() },
        { "maxValue",              IDs::maxValue.toString() },
        { "intertimeval",          IDs::intertimeval.toString() },
        { "tabbedRemovedistance",  IDs::tabbedRemovedistance.toString() },
        { "backgroundimageCorner", IDs::backgroundimageCorner.toString() },
        { "onvalueChange",         IDs::onvalueChange.toString() },
        { "ontextChange",          IDs::ontextChange.toString() },
        { "editboxTopleft",        IDs::editboxTopleft.toString() },
        { "progressBkcolor",       IDs::progressBkcolor.toString() },
        { "ontimer",               IDs::ontimer.toString() },
        { "oncomplete",            IDs::oncomplete.toString() },
        { "flexWrapNowrap",        IDs::flexWrap.toString(),          IDs::flexWrapNowrap },
        { "backgroundColor",       IDs::backgroundColor.toString() },
        { "flexCenter",            IDs::flexJustifyContent.toString(), IDs::flexCenter },
        { "imagePlacementCentred", IDs::imagePlacement.toString(),    IDs::imagePlacementCentred },
        { "className",             IDs::className.toString() },
    });

    expectTags (writtenLayout, { { "dummy", IDs::dummy.toString() } });
}

TEST (IdentifiersTest, ImagePropertiesUseUnderscores)
{
    // The layout spells these eight names with underscores alone, such as normal_image and
    // text_position, so a constant written with hyphens would find nothing.
    expectAttributes (writtenLayout, {
        { "normalImage",       IDs::normalImage.toString() },
        { "disableImage",      IDs::disableImage.toString() },
        { "forenormalImage",   IDs::forenormalImage.toString() },
        { "foredisableImage",  IDs::foredisableImage.toString() },
        { "foreimagePosition", IDs::foreimagePosition.toString() },
        { "textPosition",      IDs::textPosition.toString() },
        { "thumbnormalImage",  IDs::thumbnormalImage.toString() },
        { "thumbdisableImage", IDs::thumbdisableImage.toString() },
    });
}

TEST (IdentifiersTest, CamelCaseAndCapitalisedTexts)
{
    // Case matters in the lookup: lookAndFeel and onClick appear in the layout in this spelling
    // alone, so an all-lower-case constant would fail.
    expectAttributes (writtenLayout, {
        { "lookAndFeel",        IDs::lookAndFeel.toString() },
        { "imageButtonOnClick", IDs::imageButtonOnClick.toString() },
    });

    expectTags (writtenLayout, {
        { "xyDragComponent",  IDs::xyDragComponent.toString() },
        { "drumpadComponent", IDs::drumpadComponent.toString() },
        { "eqComponent",      IDs::eqComponent.toString() },
        { "progressBar",      IDs::progressBar.toString() },
        { "properties",       IDs::properties.toString() },
    });

    expectTags (savedState, { { "param", IDs::param.toString() } });
    expectAttributes (editorSettings, { { "lastLocation", IDs::lastLocation } });
}

TEST (IdentifiersTest, PlainStringEntries)
{
    // The value decides here, because three classes carry focus-container and two carry
    // scroll-mode, each with a different value. scroll matches the panel class and not the group's
    // no-scroll, as values are compared whole.
    expectAttributes (writtenLayout, {
        { "displayContents",         IDs::display.toString(),            IDs::displayContents },
        { "focusNone",               IDs::focusContainer.toString(),     IDs::focusNone },
        { "focusContainerValue",     IDs::focusContainer.toString(),     IDs::focusContainerValue },
        { "focusKeyboardContainer",  IDs::focusContainer.toString(),     IDs::focusKeyboardContainer },
        { "scrollNoScroll",          IDs::scrollMode.toString(),         IDs::scrollNoScroll },
        { "scroll",                  IDs::scrollMode.toString(),         IDs::scroll },
        { "root",                    IDs::id.toString(),                 IDs::root },
        { "flexStretch",             IDs::flexAlignItems.toString(),     IDs::flexStretch },
        { "imagePlacementStretch",   IDs::imagePlacement.toString(),     IDs::imagePlacementStretch },
    });

    const auto layout = parse (writtenLayout);
    ASSERT_NE (layout, nullptr);
    // This value has arguments after its name, so the equality test of expectAttributes cannot be
    // used and the element is looked up by attribute alone.
    const auto* gradient = findElement (*layout, [] (const juce::XmlElement& e) { return e.hasAttribute (IDs::backgroundGradient.toString()); });
    ASSERT_NE (gradient, nullptr);
    // The opening bracket fixes where the name ends: a constant cut to repeating-radial would
    // otherwise pass as a prefix.
    EXPECT_TRUE (gradient->getStringAttribute (IDs::backgroundGradient.toString()).startsWith (IDs::repeatingRadialGradient + "("));

    // Tags are compared whole, so mapping is found as the inner element and not by way of its
    // parent mappings.
    expectTags (savedState, { { "mapping", IDs::mapping } });
    expectAttributes (savedState, { { "cc", IDs::cc } });
    expectTags (editorSettings, { { "swatches", IDs::swatches }, { "colour", IDs::colour } });

    // A drag's description is told apart by its prefix: no prefix begins another, and none is the
    // selection's whole text.
    const juce::StringArray prefixes { IDs::dragParameter, IDs::dragSource, IDs::dragPlot, IDs::dragCC };

    // Both orders of a pair are visited, since one text may begin another without the reverse
    // being true.
    for (const auto& prefix : prefixes)
    {
        EXPECT_TRUE (prefix.endsWithChar (':')) << prefix;
        EXPECT_FALSE (IDs::dragSelected.startsWith (prefix)) << prefix;

        for (const auto& other : prefixes)
            EXPECT_TRUE (other == prefix || ! other.startsWith (prefix)) << other << " begins with " << prefix;
    }
}

TEST (IdentifiersTest, SharedTextsExistOncePerGroup)
{
    // The values tell elements apart that share an attribute name: five elements have text, and
    // Mode stands on the ComboBox alone. Play it is found only under label-text, so a constant
    // that named text instead would fail.
    expectAttributes (writtenLayout, {
        { "selected",             IDs::selected.toString(),             "default" },
        { "comboText",            IDs::comboText.toString(),            "Mode" },
        { "imageButtonText",      IDs::imageButtonText.toString(),      "Play" },
        { "textButtonText",       IDs::textButtonText.toString(),       "Reset" },
        { "toggleText",           IDs::toggleText.toString(),           "Bypass" },
        { "labelText",            IDs::labelText.toString(),            "Gain" },
        { "imageButtonLabelText", IDs::imageButtonLabelText.toString(), "Play it" },
        { "sliderValue",          IDs::sliderValue.toString(),          "gain" },
        { "toggleValue",          IDs::toggleValue.toString(),          "bypass" },
        { "labelValue",           IDs::labelValue.toString(),           "gain" },
        { "sliderFontSize",       IDs::sliderFontSize.toString(),       "12" },
        { "labelJustification",   IDs::labelJustification.toString(),   "centred" },
        { "toggleOnClick",        IDs::toggleOnClick.toString(),        "toggled" },
    });

    expectAttributes (savedState, {
        { "paramValue", IDs::paramValue.toString(), "0.5" },
        { "paramId",    IDs::paramId.toString(),    "gain" },
    });

    // Pooled identifiers of one text are the same name, whichever group owns them.
    EXPECT_EQ (IDs::comboText, IDs::labelText);
    EXPECT_EQ (IDs::paramId, IDs::id);
}

TEST (IdentifiersTest, ChoiceListsKeepTheirOrder)
{
    // Lists are compared position by position, so an entry added, dropped or moved fails; rotary
    // has to stay at index 3, for instance.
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
    // Assembled from two pieces so that its characters lie in different memory from the
    // constant's: equality has to come from the text.
    const juce::Identifier built { juce::String ("flex-") + "direction" };
    EXPECT_EQ (built, IDs::flexDirection);

    const auto xml = juce::parseXML (R"(<View flex-direction="column" flexx-grow="1"/>)");
    ASSERT_NE (xml, nullptr);
    // Fatal, since an attribute is read by index below. The count of 2 shows that flexx-grow is
    // parsed like any other name.
    ASSERT_EQ (xml->getNumAttributes(), 2);

    EXPECT_EQ (juce::Identifier (xml->getTagName()), IDs::view);
    EXPECT_EQ (juce::Identifier (xml->getAttributeName (0)), IDs::flexDirection);
    EXPECT_EQ (xml->getStringAttribute (IDs::flexDirection), IDs::flexDirectionColumn);
}

TEST (IdentifiersTest, MisspelledNameIsNoEntry)
{
    const auto xml = juce::parseXML (R"(<View flexx-grow="1"/>)");
    ASSERT_NE (xml, nullptr);
    // The attribute exists under its misspelled name, but flexGrow does not find it: no near match
    // is made.
    EXPECT_FALSE (xml->hasAttribute (IDs::flexGrow));

    const juce::Identifier misspelled { "flexx-grow" };
    // Pointers let the list name the constants without copying them. The misspelled text is
    // checked against all nine flex names listed, so it cannot be an alias of any of them.
    for (const auto* flexProperty : { &IDs::flexDirection, &IDs::flexWrap, &IDs::flexGrow, &IDs::flexShrink,
                                      &IDs::flexAlignContent, &IDs::flexAlignItems, &IDs::flexJustifyContent,
                                      &IDs::flexAlignSelf, &IDs::flexOrder })
        EXPECT_NE (misspelled, *flexProperty) << flexProperty->toString();
}
