// The checks the properties editor makes before an edit: names a layout file can hold, and values
// whose layout the loader's bounds still accept, measured against the loader itself.

#include <vantor_gui_magic/Editor/vantor_LayoutEditBounds.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Core/vantor_LayoutText.h>

#include <gtest/gtest.h>

using vantor::LayoutEditBounds;
using Refusal = vantor::LayoutEditBounds::Refusal;
using vantor::LayoutText;

namespace
{
    // Returns a new tree on each call, so edits in one test do not reach another. It has a place
    // for each kind of edit tested: Classes takes children, View and Label take properties.
    juce::ValueTree smallLayout()
    {
        return juce::ValueTree::fromXml (R"(<magic><Styles><Style name="default"><Classes/><Palettes><default/></Palettes></Style></Styles>
                                            <View><Label id="title" caption="x"/></View></magic>)");
    }

    /** True when the tree, written as a layout file is written, loads again. */
    bool loadsAgain (const juce::ValueTree& tree)
    {
        // The bounds count UTF-8 bytes, so the length passed is in bytes too, not in characters. A
        // null result means the loader refused the text.
        const auto text = tree.createXml()->toString();
        return LayoutText::parse (text.toRawUTF8(), text.getNumBytesAsUTF8()) != nullptr;
    }
}

TEST (LayoutEditBounds, NamesALayoutFileCanHold)
{
    // A name starts with an ASCII letter or underscore and goes on with letters, digits, hyphens,
    // underscores or dots. The colon is refused although XML itself allows it in names.
    const struct { const char* name; bool valid; } cases[] = {
        { "accent", true }, { "_private", true }, { "my-class_name.2", true }, { "A", true },
        { "", false }, { " accent", false }, { "two words", false }, { "1st", false }, { "-x", false },
        { "a<b", false }, { "a\"b", false }, { "a/b", false }, { "a&b", false }, { "ns:name", false },
        { "caf\xc3\xa9", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (LayoutEditBounds::isValidName (juce::String::fromUTF8 (c.name)), c.valid) << "\"" << c.name << "\"";
}

TEST (LayoutEditBounds, AValueIsMeasuredAsItIsWritten)
{
    auto layout = smallLayout();
    // Shares its data with layout, so the check can measure the label as part of the whole tree.
    auto label = layout.getChildWithName (vantor::IDs::view).getChild (0);
    const auto limit = LayoutText::maxAttributeBytes;

    // An ampersand is written as five bytes: were the bound 1000, 201 of them would take 1005 and
    // be refused, though the string has only 201 characters. In the last case half the bound plus
    // one characters is too long even at two bytes each.
    const struct { const char* what; juce::String value; Refusal expected; } cases[] = {
        { "at the bound", juce::String::repeatedString ("a", limit), Refusal::none },
        { "one byte past", juce::String::repeatedString ("a", limit + 1), Refusal::attributeTooLong },
        { "escapes count as written", juce::String::repeatedString ("&", limit / 5 + 1), Refusal::attributeTooLong },
        { "two-byte characters", juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), limit / 2 + 1), Refusal::attributeTooLong },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (LayoutEditBounds::checkProperty (layout, label, vantor::IDs::caption, c.value), c.expected);

        // What is accepted loads again, what is refused would not.
        auto edited = layout.createCopy();
        // Edits the copy, so the next case starts from the small layout again.
        edited.getChildWithName (vantor::IDs::view).getChild (0).setProperty (vantor::IDs::caption, c.value, nullptr);
        // Compares in both directions: a check stricter than the loader fails here just as a laxer
        // one does.
        EXPECT_EQ (loadsAgain (edited), c.expected == Refusal::none);
    }
}

TEST (LayoutEditBounds, PropertyPathsKeepTheirPartBound)
{
    auto layout = smallLayout();
    auto label = layout.getChildWithName (vantor::IDs::view).getChild (0);
    // Repeats "p:" and drops the last colon, so path (3) is "p:p:p", which has three parts.
    const auto path = [] (int parts) { return juce::String::repeatedString ("p:", parts).dropLastCharacters (1); };

    EXPECT_EQ (LayoutEditBounds::checkProperty (layout, label, vantor::IDs::visibility, path (LayoutText::maxPropertyPathParts)), Refusal::none);
    EXPECT_EQ (LayoutEditBounds::checkProperty (layout, label, vantor::IDs::visibility, path (LayoutText::maxPropertyPathParts + 1)), Refusal::pathTooLong);
    // The bound applies to more than one property that holds a path; 40 parts are past it.
    EXPECT_EQ (LayoutEditBounds::checkProperty (layout, label, vantor::IDs::active, path (40)), Refusal::pathTooLong);
    EXPECT_EQ (LayoutEditBounds::checkProperty (layout, label, vantor::IDs::caption, path (40)), Refusal::none) << "a caption is no path";
}

TEST (LayoutEditBounds, TheWholeLayoutTextKeepsItsBound)
{
    auto layout = smallLayout();
    auto view = layout.getChildWithName (vantor::IDs::view);
    // The longest value a single attribute may have, so the text bound is what stops the filling.
    const auto bigValue = juce::String::repeatedString ("a", LayoutText::maxAttributeBytes);

    // Fill the layout with attributes until one more would leave the text bound.
    for (int i = 0; LayoutEditBounds::checkProperty (layout, view, "p" + juce::String (i), bigValue) == Refusal::none; ++i)
        view.setProperty ("p" + juce::String (i), bigValue, nullptr);

    EXPECT_TRUE (loadsAgain (layout));
    EXPECT_EQ (LayoutEditBounds::checkProperty (layout, view, "another", bigValue), Refusal::layoutTooLarge);

    // The refused edit is made on a copy, which keeps layout full but loadable for the last check.
    auto overfull = layout.createCopy();
    overfull.getChildWithName (vantor::IDs::view).setProperty ("another", bigValue, nullptr);
    EXPECT_FALSE (loadsAgain (overfull)) << "the refused edit would not have loaded";

    // The new value replaces the old one in the measurement, so a shorter value fits even when
    // nothing more could be added.
    EXPECT_EQ (LayoutEditBounds::checkProperty (layout, view, "p0", "short"), Refusal::none) << "shrinking is always allowed";
}

TEST (LayoutEditBounds, NewChildrenKeepNameAndCountBounds)
{
    auto layout = smallLayout();
    auto classes = layout.getChildWithName (vantor::IDs::styles).getChild (0).getChildWithName (vantor::IDs::classes);

    EXPECT_EQ (LayoutEditBounds::checkNewChild (layout, classes, "1st"), Refusal::invalidName);
    EXPECT_EQ (LayoutEditBounds::checkNewChild (layout, classes, ""), Refusal::invalidName);

    // The count of children gives each class a new name, c0, c1 and so on, until the check refuses
    // one.
    while (LayoutEditBounds::checkNewChild (layout, classes, "c" + juce::String (classes.getNumChildren())) == Refusal::none)
        classes.appendChild (juce::ValueTree ("c" + juce::String (classes.getNumChildren())), nullptr);

    // Equality matters: stopping earlier would refuse valid classes, and stopping later would make
    // layouts that do not load.
    EXPECT_EQ (classes.getNumChildren(), LayoutText::maxChildren);
    EXPECT_EQ (LayoutEditBounds::checkNewChild (layout, classes, "more"), Refusal::tooManyNodes);
    EXPECT_TRUE (loadsAgain (layout));

    classes.appendChild (juce::ValueTree ("more"), nullptr);
    EXPECT_FALSE (loadsAgain (layout)) << "one class more would not have loaded";
}

TEST (LayoutEditBounds, NewPropertiesKeepTheAttributeBound)
{
    auto layout = smallLayout();
    auto view = layout.getChildWithName (vantor::IDs::view);

    // View starts without properties, so the running count gives an unused name each time and
    // every step adds one attribute.
    while (LayoutEditBounds::checkProperty (layout, view, "a" + juce::String (view.getNumProperties()), 1) == Refusal::none)
        view.setProperty ("a" + juce::String (view.getNumProperties()), 1, nullptr);

    EXPECT_EQ (view.getNumProperties(), LayoutText::maxAttributes);
    EXPECT_EQ (LayoutEditBounds::checkProperty (layout, view, "more", 1), Refusal::tooManyAttributes);
    // Setting a property that exists adds no attribute, so the full count does not stand in its
    // way.
    EXPECT_EQ (LayoutEditBounds::checkProperty (layout, view, "a7", 2), Refusal::none) << "a held property may still change";
    EXPECT_TRUE (loadsAgain (layout));

    view.setProperty ("more", 1, nullptr);
    EXPECT_FALSE (loadsAgain (layout)) << "one attribute more would not have loaded";
}

TEST (LayoutEditBounds, EveryRefusalHasAReason)
{
    // A new refusal value has to be added to this list by hand to be covered.
    for (const auto refusal : { Refusal::invalidName, Refusal::attributeTooLong, Refusal::pathTooLong,
                                Refusal::layoutTooLarge, Refusal::tooManyNodes, Refusal::tooManyAttributes })
        EXPECT_TRUE (LayoutEditBounds::describe (refusal).isNotEmpty());

    // An accepted edit has nothing to explain, so its text is empty.
    EXPECT_TRUE (LayoutEditBounds::describe (Refusal::none).isEmpty());
}
