/*
 * Compares a direct ValueTree-to-XML text writer with JUCE's own route through createXml() and
 * XmlElement::toString(). The expected text is produced at run time from the same tree, so the two
 * must agree to the character, including line breaks, indentation and escapes.
 */
#include <vantor_gui_magic/Core/vantor_XmlTreeText.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The index goes into both name and value, which keeps the attributes distinct and lets their
// length grow from one digit to two, shifting where a line wraps.
juce::ValueTree withProperties (const char* type, int count, const juce::String& value)
{
    juce::ValueTree node (type);

    for (int i = 0; i < count; ++i)
        node.setProperty ("attribute-" + juce::String (i), value + juce::String (i), nullptr);

    return node;
}

juce::ValueTree withChild (const char* type, const juce::ValueTree& child)
{
    juce::ValueTree node (type);
    node.appendChild (child, nullptr);
    return node;
}

} // namespace

TEST (XmlTreeText, WritesTheTextJucesXmlWriterWrites)
{
    juce::MemoryBlock binary;
    binary.append ("\x00\x01\xff", 3);

    juce::ValueTree nested ("magic");
    nested.appendChild (juce::ValueTree ("Styles"), nullptr);
    auto view = juce::ValueTree ("View").setProperty ("id", "root", nullptr).setProperty ("display", "flexbox", nullptr);
    view.appendChild (withProperties ("Slider", 3, "s"), nullptr);
    view.appendChild (juce::ValueTree ("View").setProperty ("caption", "inner", nullptr), nullptr);
    // getChild() returns a handle to the inner View, so the Label lands in the tree itself and
    // adds a further level of indentation.
    view.getChild (1).appendChild (juce::ValueTree ("Label"), nullptr);
    nested.appendChild (view, nullptr);

    struct Case
    {
        const char* name;
        juce::ValueTree tree;
    };

    // Binary values are a special case in JUCE's XML: they are written as base64 under a prefixed
    // attribute name.
    const std::vector<Case> cases {
        { "an empty node", juce::ValueTree ("Settings") },
        { "escapes and characters beyond ASCII",
          juce::ValueTree ("Label").setProperty ("text", juce::String::fromUTF8 ("a&b\"c<d>e\nf\rg\th 'i' \xe5\xa2\x9e\xe7\x9b\x8a \xf0\x9f\x8e\xa4"), nullptr)
                                   .setProperty (juce::String::fromUTF8 ("gr\xc3\xbc\xc3\x9f"), "name beyond ASCII", nullptr) },
        { "every kind of value",
          juce::ValueTree ("state").setProperty ("int", 42, nullptr).setProperty ("double", 0.1, nullptr)
                                   .setProperty ("yes", true, nullptr).setProperty ("binary", binary, nullptr)
                                   .setProperty ("empty", juce::String(), nullptr).setProperty ("void", juce::var(), nullptr) },
        { "attribute lists wrapped at 60 characters", withProperties ("Slider", 40, "a value of some length ") },
        { "nested children indented", nested },
        { "a wrapped list in a nested child", withChild ("magic", withProperties ("View", 12, "v")) },
    };

    for (const auto& c : cases)
    {
        const auto xml = c.tree.createXml();
        // createXml() gives null for an invalid tree, so the pointer is checked before it is
        // dereferenced.
        ASSERT_NE (xml, nullptr) << c.name;
        EXPECT_EQ (vantor::XmlTreeText::write (c.tree), xml->toString()) << c.name;
    }

    // Kept out of the table because JUCE has no text to compare with for an invalid tree.
    EXPECT_TRUE (vantor::XmlTreeText::write (juce::ValueTree()).isEmpty());
}
