/*
 * Checks a reader that turns a memory block back into a juce::ValueTree, and a merge that brings
 * one tree into line with another. Trees built by the helpers go through bytesOf() to become valid
 * blocks, while handMade() spells out broken ones byte by byte; a refusal shows up as an invalid
 * tree. The merge tests compare content with isEquivalentTo() and node identity with ==, because a
 * merge that replaced nodes would still give equal content. Handles to the target's nodes are
 * therefore taken before mergeInto() runs.
 */
#include "support/TreeBytes.h"

#include <vantor_gui_magic/Core/vantor_StateBytes.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Builds the tree that the round trip and the truncation test share. Its values differ in type as
// well as content, since a reader can go wrong in one type while the others pass. Nested children
// exercise the recursion into nodes, and the array inside an array the recursion into values.
juce::ValueTree everyKindOfValue()
{
    juce::MemoryBlock binary;
    // The length is passed explicitly because the data begins with a zero byte, so it cannot be
    // treated as a zero-terminated string.
    binary.append ("\x00\x01\xff", 3);

    juce::ValueTree tree ("state");
    // 1 << 40 does not fit into 32 bits, so reading it back as a plain int would lose it. The text
    // goes through CharPointer_UTF8 because juce::String's plain char constructor expects ASCII.
    // The void value still counts as a property with a name, so it has to survive the trip too.
    tree.setProperty ("int", 42, nullptr)
        .setProperty ("negative", -7, nullptr)
        .setProperty ("int64", juce::int64 (1) << 40, nullptr)
        .setProperty ("double", 3.25, nullptr)
        .setProperty ("yes", true, nullptr)
        .setProperty ("no", false, nullptr)
        .setProperty ("text", juce::String (juce::CharPointer_UTF8 ("gr\xc3\xbc\xc3\x9f")), nullptr)
        .setProperty ("empty", juce::String(), nullptr)
        .setProperty ("binary", binary, nullptr)
        .setProperty ("empty binary", juce::MemoryBlock(), nullptr)
        .setProperty ("array", juce::Array<juce::var> { 1, "two", juce::Array<juce::var> { 3.0 } }, nullptr)
        .setProperty ("void", juce::var(), nullptr);

    juce::ValueTree properties ("Properties");
    properties.appendChild (juce::ValueTree ("ui").setProperty ("zoom", 2, nullptr), nullptr);
    tree.appendChild (properties, nullptr);
    tree.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "gain", nullptr).setProperty ("value", 7.0, nullptr), nullptr);
    return tree;
}

// Takes ints so that bytes above 0x7f, such as 0xff, can be listed without a narrowing error; the
// cast to char then keeps the low eight bits.
juce::MemoryBlock handMade (std::initializer_list<int> bytes)
{
    juce::MemoryBlock block;

    for (const auto byte : bytes)
    {
        const auto value = static_cast<char> (byte);
        block.append (&value, 1);
    }

    return block;
}

// Gives a chain of nodes, one child each, where the root counts as the first level: nested (1) is
// the root alone, and nested (3) is "state" holding "n" holding "n". The depth cases rely on this
// count.
juce::MemoryBlock nested (int levels)
{
    juce::ValueTree root ("state");
    // A ValueTree is a handle to a shared node, so moving node down the chain extends the tree
    // under root without copying it.
    auto node = root;

    for (int i = 1; i < levels; ++i)
    {
        juce::ValueTree child ("n");
        node.appendChild (child, nullptr);
        node = child;
    }

    return bytesOf (root);
}

} // namespace

TEST (StateBytes, ReadsBackEveryKindOfValueJuceWrites)
{
    const auto tree = everyKindOfValue();
    const auto bytes = bytesOf (tree);

    const auto read = vantor::StateBytes::read (bytes.getData(), bytes.getSize());

    // A refused block would give an invalid tree, and the comparisons and the merge below would
    // then say nothing useful, so the test stops here.
    ASSERT_TRUE (read.isValid());
    EXPECT_TRUE (read.isEquivalentTo (tree)) << read.toXmlString();

    // Merged into its own copy, every value meets its equal, the empty binary one included.
    auto copy = read.createCopy();
    vantor::StateBytes::mergeInto (copy, read);
    EXPECT_TRUE (copy.isEquivalentTo (tree));
}

TEST (StateBytes, EveryTruncationOfAValidBlockIsRefused)
{
    auto bytes = bytesOf (everyKindOfValue());

    // Stops one short of the full size, because the whole block is valid. Even the last byte
    // matters: it is the child count of the last node, zero, and a JUCE stream read past its end
    // also yields zero. A reader that did not check for the end would accept that prefix.
    for (size_t length = 0; length < bytes.getSize(); ++length)
    {
        // A copy of exactly that length, so a read past it is a read past the allocation.
        std::vector<char> prefix (static_cast<const char*> (bytes.getData()), static_cast<const char*> (bytes.getData()) + length);
        EXPECT_FALSE (vantor::StateBytes::read (prefix.data(), prefix.size()).isValid()) << length;
    }
}

TEST (StateBytes, MalformedBlocksAreRefused)
{
    struct Case { const char* name; juce::MemoryBlock bytes; };

    // A complete, valid tree with one byte left over, so the reader has to check that it used up
    // the whole block.
    auto trailing = bytesOf (juce::ValueTree ("state"));
    trailing.append ("x", 1);

    // The names state the fault. Counts and lengths use JUCE's compressed form: a byte giving the
    // number of bytes that follow, then the value with its lowest byte first. So 4, 0xff, 0xff,
    // 0xff, 0x7f claims 2147483647 items in a block of a few bytes, which must be refused without
    // trusting the claim. The top bit of the leading byte marks a negative number, so 0x81, 1 is
    // -1. A new case should be well formed apart from its one fault, or it may be refused for
    // another reason.
    const std::vector<Case> cases
    {
        { "nothing",                       {} },
        { "garbage",                       handMade ({ 0x9c, 0x13, 0xff, 0x00, 0x80, 0x7e, 0x01 }) },
        { "type without its zero",         handMade ({ 's', 't', 'a' }) },
        { "empty type",                    handMade ({ 0, 0, 0 }) },
        { "type not UTF-8",                handMade ({ 0xc3, 0x28, 0, 0, 0 }) },
        { "type with a 5-byte lead",       handMade ({ 0xf8, 0x88, 0x80, 0x80, 0x80, 0, 0, 0 }) },
        { "type with an overlong form",    handMade ({ 0xc0, 0xb7, 0, 0, 0 }) },
        { "name with an overlong form",    handMade ({ 's', 0, 1, 1, 0xe0, 0x80, 0xb7, 0, 0, 0 }) },
        { "string with a surrogate",       handMade ({ 's', 0, 1, 1, 'p', 0, 1, 5, 5, 0xed, 0xa0, 0x80, 0, 0 }) },
        { "string beyond U+10FFFF",        handMade ({ 's', 0, 1, 1, 'p', 0, 1, 6, 5, 0xf4, 0x90, 0x80, 0x80, 0, 0 }) },
        { "huge child count",              handMade ({ 's', 0, 0, 4, 0xff, 0xff, 0xff, 0x7f }) },
        { "huge property count",           handMade ({ 's', 0, 4, 0xff, 0xff, 0xff, 0x7f, 0 }) },
        { "negative child count",          handMade ({ 's', 0, 0, 0x81, 1 }) },
        { "count of five bytes",           handMade ({ 's', 0, 0, 5, 1, 0, 0, 0, 0 }) },
        { "empty property name",           handMade ({ 's', 0, 1, 1, 0, 0, 0 }) },
        { "int of two bytes",              handMade ({ 's', 0, 1, 1, 'p', 0, 1, 3, 1, 1, 2, 0 }) },
        { "double of four bytes",          handMade ({ 's', 0, 1, 1, 'p', 0, 1, 5, 4, 0, 0, 0, 0, 0 }) },
        { "bool with a payload",           handMade ({ 's', 0, 1, 1, 'p', 0, 1, 2, 2, 9, 0 }) },
        { "string without its zero",       handMade ({ 's', 0, 1, 1, 'p', 0, 1, 3, 5, 'a', 'b', 0 }) },
        { "string not UTF-8",              handMade ({ 's', 0, 1, 1, 'p', 0, 1, 3, 5, 0xff, 0, 0 }) },
        { "value longer than the block",   handMade ({ 's', 0, 1, 1, 'p', 0, 4, 0xff, 0xff, 0xff, 0x7f, 8, 0 }) },
        { "array claiming huge count",     handMade ({ 's', 0, 1, 1, 'p', 0, 1, 6, 7, 4, 0xff, 0xff, 0xff, 0x7f, 0 }) },
        { "a byte after the tree",         trailing },
        { "nested beyond the depth bound", nested (vantor::StateBytes::maxDepth + 1) },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        EXPECT_FALSE (vantor::StateBytes::read (testCase.bytes.getData(), testCase.bytes.getSize()).isValid());
    }

    // A node may hold as many properties as the bytes can: what a state holds, it reads back.
    juce::ValueTree wide ("state");

    // The index in the name keeps the 20000 properties distinct; a repeated name would overwrite
    // the earlier value and leave the node narrower than intended.
    for (int i = 0; i < 20000; ++i)
        wide.setProperty ("p" + juce::String (i), i, nullptr);

    const auto wideBytes = bytesOf (wide);
    EXPECT_TRUE (vantor::StateBytes::read (wideBytes.getData(), wideBytes.getSize()).isEquivalentTo (wide));

    // The same encodings, well formed, are read: the refusals above are the faults, not the encoding.
    const auto intOf42 = handMade ({ 's', 0, 1, 1, 'p', 0, 1, 5, 1, 42, 0, 0, 0, 0 });
    // The value is announced as five bytes: one for the type, then 42, 0, 0, 0, which is 42 with
    // its lowest byte first. A refusal would fail here as well, since a property of an invalid
    // tree is void and casts to 0.
    EXPECT_EQ (static_cast<int> (vantor::StateBytes::read (intOf42.getData(), intOf42.getSize()).getProperty ("p")), 42);

    // The bound is inclusive: exactly maxDepth levels are read, while the table above refuses one
    // more. Both use the constant, so they follow it when it changes.
    const auto deepest = nested (vantor::StateBytes::maxDepth);
    EXPECT_TRUE (vantor::StateBytes::read (deepest.getData(), deepest.getSize()).isValid());
    EXPECT_FALSE (vantor::StateBytes::read (nullptr, 10).isValid());
}

TEST (StateBytes, MergeKeepsTheTargetsNodesAndEndsEquivalentToTheSource)
{
    juce::ValueTree target ("state");
    // auto copies the handle that setProperty() returns by reference. With auto& it would refer to
    // a temporary that is gone at the end of the statement.
    auto properties = juce::ValueTree ("Properties").setProperty ("zoom", 1, nullptr).setProperty ("gone", 5, nullptr);
    auto lastSize = juce::ValueTree ("last-size").setProperty ("width", 100, nullptr);
    target.appendChild (lastSize, nullptr);
    target.appendChild (properties, nullptr);
    target.appendChild (juce::ValueTree ("extra"), nullptr);

    // Bound to the Properties node before the merge. Had the merge put a new node in its place,
    // this value would still read 1 from the old one.
    auto zoom = properties.getPropertyAsValue ("zoom", nullptr);

    // Differs from the target in each way a merge has to handle: the two shared children are in
    // the opposite order, "gone" and "extra" are missing, "new", "height" and PARAM are added,
    // zoom changes and width stays the same.
    juce::ValueTree source ("state");
    source.appendChild (juce::ValueTree ("Properties").setProperty ("zoom", 3, nullptr)
                            .setProperty ("new", "x", nullptr), nullptr);
    source.appendChild (juce::ValueTree ("last-size").setProperty ("width", 100, nullptr)
                            .setProperty ("height", 50, nullptr), nullptr);
    source.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "gain", nullptr), nullptr);

    // Records property changes as "type.property". A listener on the root also hears about changes
    // in the nodes below it, so one is enough for the whole target.
    struct Counter : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& name) override
        {
            changes.add (tree.getType().toString() + "." + name.toString());
        }

        juce::StringArray changes;
    } counter;

    target.addListener (&counter);
    vantor::StateBytes::mergeInto (target, source);
    target.removeListener (&counter);

    EXPECT_TRUE (target.isEquivalentTo (source)) << target.toXmlString();
    EXPECT_EQ (target.getChild (0), properties);
    EXPECT_EQ (target.getChild (1), lastSize);
    EXPECT_EQ (static_cast<int> (zoom.getValue()), 3);
    // An unchanged value must not be announced. The height check next to it shows that the
    // listener did hear changes to the same node, so the missing width entry means something.
    EXPECT_FALSE (counter.changes.contains ("last-size.width"));
    EXPECT_TRUE (counter.changes.contains ("last-size.height"));
}

TEST (StateBytes, EachSourceChildTakesTheFirstTargetChildOfItsTypeNotTakenYet)
{
    struct Case
    {
        const char* name;
        const char* target;     // the target's children's types, one letter each
        const char* source;
    };

    // Letters may repeat, and then the order in which nodes are taken matters. For "abab" to
    // "babab", counting from 0, the source children take target nodes 1, 0, 3 and 2, and the last
    // b finds none left and needs a new node.
    const std::vector<Case> cases {
        { "the same order", "abc", "abc" },
        { "reversed", "abc", "cba" },
        { "one inserted at the front", "abab", "babab" },
        { "repeated types", "aabba", "ababa" },
        { "fewer", "abcabc", "ca" },
        { "none of the same types", "xyz", "abc" },
        { "into an empty target", "", "aba" },
        { "to nothing", "abc", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::ValueTree target ("state"), source ("state");

        for (const auto* type = c.target; *type != 0; ++type)
            target.appendChild (juce::ValueTree (juce::String::charToString (*type)), nullptr);

        // The "from" property exists in the source children alone, so the trees can be equivalent
        // only if reused nodes receive their properties too.
        for (const auto* type = c.source; *type != 0; ++type)
            source.appendChild (juce::ValueTree (juce::String::charToString (*type)).setProperty ("from", "source", nullptr), nullptr);

        // Holds the original nodes in their original order. The handles keep removed nodes alive,
        // so the comparison after the merge is still meaningful.
        std::vector<juce::ValueTree> before;

        for (const auto& child : target)
            before.push_back (child);

        vantor::StateBytes::mergeInto (target, source);
        EXPECT_TRUE (target.isEquivalentTo (source)) << target.toXmlString();

        // The expected owner of each position: the first unused node of the target of that type.
        std::vector<bool> used (before.size(), false);

        for (int i = 0; i < source.getNumChildren(); ++i)
        {
            // Where no unused node of the type is left, the search ends without an expectation;
            // the equivalence check above covers that position.
            for (size_t j = 0; j < before.size(); ++j)
            {
                if (! used[j] && before[j].getType() == source.getChild (i).getType())
                {
                    used[j] = true;
                    EXPECT_EQ (target.getChild (i), before[j]) << "position " << i;
                    break;
                }
            }
        }
    }
}
