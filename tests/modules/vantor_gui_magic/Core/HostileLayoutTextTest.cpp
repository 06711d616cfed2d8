/*
 * Checks that bytes which are not valid UTF-8 are kept out of the layout. One shared table of bad
 * texts feeds the validator, the state's loader, and a drop onto an item of a built interface; the
 * latter two compare the layout's XML before and after. Each path also gets readable text that
 * must be accepted, so refusing everything would not pass.
 */
#include "../EngineFixture.h"

#include <vantor_gui_magic/Core/vantor_Identifiers.h>

#include <string>
#include <vector>

namespace IDs = vantor::IDs;

namespace
{

// Item a is the drop target in the last test.
const char* const goodLayout = R"(<magic><View id="root"><TestItem id="a"/></View></magic>)";

/** Byte strings that are not UTF-8 JUCE's strings can take; each would be a layout otherwise. */
struct BadBytes
{
    const char* name;
    std::string bytes;
};

// Built once, on first use. None of these strings holds a zero byte, so passing c_str() to the
// loader hands over the whole text.
const std::vector<BadBytes>& badLayouts()
{
    static const std::vector<BadBytes> cases {
        { "stray continuation bytes in an attribute", "<magic><View id=\"\x80\xbf\x80\xbf\x80\xbf\x80\"/></magic>" },
        { "continuation bytes after a complete character", "<magic><View id=\"\xc3\xa4\x80\x80\"/></magic>" },
        { "5-byte lead", "<magic><View id=\"\xf8\x88\x80\x80\x80\"/></magic>" },
        { "6-byte lead", "<magic><View id=\"\xfc\x84\x80\x80\x80\x80\"/></magic>" },
        { "lead without its continuation", "<magic><View id=\"\xe4x\"/></magic>" },
        { "code point above U+10FFFF", "<magic><View id=\"\xf4\x90\x80\x80\"/></magic>" },
        { "overlong two-byte form", "<magic><View id=\"\xc0\xb7\"/></magic>" },
        { "overlong two-byte form with lead C1", "<magic><View id=\"\xc1\xbf\"/></magic>" },
        { "overlong three-byte form", "<magic><View id=\"\xe0\x80\xb7\"/></magic>" },
        { "overlong four-byte form", "<magic><View id=\"\xf0\x80\x80\xb7\"/></magic>" },
        { "overlong form in an element name", "<magic><View><\xc0\xb7/></View></magic>" },
        { "high surrogate", "<magic><View id=\"\xed\xa0\x80\"/></magic>" },
        { "low surrogate", "<magic><View id=\"\xed\xbf\xbf\"/></magic>" },
        { "multi-byte sequence cut short at the end", std::string ("<magic><View/></magic>\xe4\xb8") },
        { "lone lead byte at the end", std::string ("<magic><View/></magic>\xf0") },
    };

    return cases;
}

} // namespace

//==============================================================================
TEST (ReadableUtf8Test, AcceptsWellFormedTextAndRefusesEverythingElse)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool readable;
    };

    // The accepted rows sit on the edges of what UTF-8 allows: U+0080 and U+07FF for two bytes,
    // U+0800 and U+FFFF for three, U+10000 and U+10FFFF for four, then U+D7FF and U+E000 around
    // the surrogates. The zero-byte row needs its length given, 7 + 1 + 8 = 16, or the string
    // would end at the zero.
    std::vector<Case> cases {
        { "empty", "", true },
        { "ASCII", "<magic/>", true },
        { "two-, three- and four-byte characters", "\xc3\xa4 \xe5\xa2\x9e\xe7\x9b\x8a \xf0\x9f\x8e\xa4", true },
        { "first and last of each length", "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", true },
        { "either side of the surrogates", "\xed\x9f\xbf\xee\x80\x80", true },
        { "zero byte inside", std::string ("<magic>\0</magic>", 16), false },
    };

    for (const auto& bad : badLayouts())
        cases.push_back ({ bad.name, bad.bytes, false });

    for (const auto& c : cases)
        EXPECT_EQ (vantor::isReadableUtf8 (c.bytes.data(), c.bytes.size()), c.readable) << c.name;

    // Null is fine as an empty text, but not with a length that would have to be read.
    EXPECT_TRUE (vantor::isReadableUtf8 (nullptr, 0));
    EXPECT_FALSE (vantor::isReadableUtf8 (nullptr, 1));
}

TEST (HostileLayoutTextTest, TextThatIsNotUtf8LeavesTheLoadedLayoutAsItWas)
{
    // auto makes a copy here, so the extra case stays out of the table the other tests share.
    auto cases = badLayouts();
    // Read up to the first zero byte, this one is an unclosed element.
    cases.push_back ({ "zero byte inside", std::string ("<magic><View>\0</View></magic>", 29) });

    for (const auto& c : cases)
    {
        vantor::MagicGUIState state;
        state.setGuiValueTree (goodLayout);
        const auto loaded = state.getGuiTree();
        const auto before = loaded.toXmlString();

        state.setGuiValueTree (c.bytes.c_str());

        // ValueTree equality asks whether both handles share the same data, so this catches a
        // replaced tree; the text comparison below catches one edited in place.
        EXPECT_EQ (state.getGuiTree(), loaded) << c.name;
        EXPECT_EQ (state.getGuiTree().toXmlString(), before) << c.name;
    }
}

TEST (HostileLayoutTextTest, WellFormedMultiByteTextStillLoads)
{
    vantor::MagicGUIState state;
    state.setGuiValueTree ("<magic><View id=\"\xe5\xa2\x9e\xe7\x9b\x8a\"/></magic>");

    EXPECT_EQ (state.getGuiTree().getChildWithName (IDs::view)[IDs::id].toString(),
               juce::String::fromUTF8 ("\xe5\xa2\x9e\xe7\x9b\x8a"));
}

TEST_F (EngineFixture, DroppedTextThatIsNotUtf8ChangesNothing)
{
    build (goodLayout);
    builder->setEditMode (true);

    const auto before = state.getGuiTree().toXmlString();

    for (const auto& c : badLayouts())
    {
        // A drag source can hand over any bytes: this string holds them copied unconverted.
        const auto dropped = "<TestItem id=\"dropped\"/>" + c.bytes;
        const juce::String description (juce::CharPointer_UTF8 (dropped.data()),
                                        juce::CharPointer_UTF8 (dropped.data() + dropped.size()));
        const juce::DragAndDropTarget::SourceDetails details (description, nullptr, {});

        // Found again for each case, so no item pointer is held across a drop.
        auto* target = builder->findGuiItemWithId ("a");
        ASSERT_NE (target, nullptr) << c.name;
        target->itemDragEnter (details);
        target->itemDropped (details);

        EXPECT_EQ (state.getGuiTree().toXmlString(), before) << c.name;
    }

    // Same element as in the refused drops, without the bad bytes: it shows the drops above failed
    // for their bytes and not because this item takes no drops.
    const juce::DragAndDropTarget::SourceDetails readable ("<TestItem id=\"dropped\"/>", nullptr, {});
    builder->findGuiItemWithId ("a")->itemDropped (readable);
    EXPECT_NE (state.getGuiTree().toXmlString(), before) << "readable dropped text is still taken";
}
