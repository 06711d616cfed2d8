/*
 * Each check first runs the tests that need only the name and value, then finds the node's depth
 * in the GUI tree, and measures or writes the whole tree last, as that costs the most. The first
 * broken bound decides the Refusal, and nothing here changes the tree. A node outside the GUI tree
 * skips the bounds that depend on the tree. The caller passes a refusal to report, which hands it
 * to an enclosing listener or shows the sentence from describe.
 */
#include "vantor_LayoutEditBounds.h"

#include "../Core/vantor_Identifiers.h"
#include "../Core/vantor_LayoutText.h"

namespace vantor
{

namespace
{
    bool isAsciiLetter (juce::juce_wchar c) noexcept    { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    bool isAsciiDigit (juce::juce_wchar c) noexcept     { return c >= '0' && c <= '9'; }

    bool namesPropertyPath (const juce::Identifier& property)
    {
        return property == IDs::sliderValue || property == IDs::visibility || property == IDs::active;
    }

    /** Where the node stands in the tree: its depth below and including the root, or 0 outside it. */
    int depthInTree (const juce::ValueTree& tree, const juce::ValueTree& node)
    {
        // Counting starts at 1 for the node itself, so the root gives 1 and its child 2, which
        // leaves 0 free to mean that the walk ran out of parents without meeting the tree.
        int depth = 1;

        for (auto walk = node; walk.isValid(); walk = walk.getParent(), ++depth)
            if (walk == tree)
                return depth;

        return 0;
    }
}

bool LayoutEditBounds::isValidName (const juce::String& name)
{
    // An empty name yields the terminating zero as its first character, which is neither a letter
    // nor "_", so it is refused before the loop could step past the end.
    auto text = name.getCharPointer();
    const auto first = text.getAndAdvance();

    if (! (isAsciiLetter (first) || first == '_'))
        return false;

    for (auto c = text.getAndAdvance(); c != 0; c = text.getAndAdvance())
        if (! (isAsciiLetter (c) || isAsciiDigit (c) || c == '-' || c == '_' || c == '.'))
            return false;

    return true;
}

size_t LayoutEditBounds::writtenBytes (const juce::String& value)
{
    // Counts what the escaped text takes, not the characters: a<b" comes to 1 + 4 + 1 + 6 = 12
    // bytes, because "<" becomes "&lt;" and the quote becomes "&quot;".
    size_t bytes = 0;

    for (auto text = value.getCharPointer(); ! text.isEmpty();)
    {
        const auto c = text.getAndAdvance();

        switch (c)
        {
            case '&':   bytes += 5; break;
            case '"':   bytes += 6; break;
            case '<':
            case '>':   bytes += 4; break;
            default:
                // Control characters are written as numeric references of at most "&#31;".
                bytes += c < 32 ? 5 : juce::CharPointer_UTF8::getBytesRequiredFor (c);
                break;
        }
    }

    return bytes;
}

size_t LayoutEditBounds::layoutTextBytes (const juce::ValueTree& guiTree)
{
    return LayoutText::write (guiTree).getNumBytesAsUTF8();
}

LayoutEditBounds::Refusal LayoutEditBounds::checkProperty (const juce::ValueTree& guiTree, const juce::ValueTree& node,
                                                           const juce::Identifier& property, const juce::var& value)
{
    if (! isValidName (property.toString()))
        return Refusal::invalidName;

    // The value is measured in its string form, whatever type the var holds.
    const auto text = value.toString();
    const auto newBytes = writtenBytes (text);

    if (newBytes > static_cast<size_t> (LayoutText::maxAttributeBytes))
        return Refusal::attributeTooLong;

    if (namesPropertyPath (property) && LayoutText::countPropertyPathParts (text) > LayoutText::maxPropertyPathParts)
        return Refusal::pathTooLong;

    // No layout text holds this node yet, so only the name, length and path bounds above apply to
    // it.
    if (depthInTree (guiTree, node) == 0)
        return Refusal::none;

    // Overwriting an existing property leaves the count as it is, so a node already at the limit
    // can still have its values edited.
    if (! node.hasProperty (property) && node.getNumProperties() >= LayoutText::maxAttributes)
        return Refusal::tooManyAttributes;

    // A new attribute also takes a blank, its name, "=" and two quotes beside its value.
    const auto oldBytes = node.hasProperty (property) ? static_cast<juce::int64> (writtenBytes (node.getProperty (property).toString()))
                                                      : -static_cast<juce::int64> (property.toString().getNumBytesAsUTF8() + 4);
    // For a new attribute oldBytes is negative, so subtracting it adds the overhead: a 5-byte name
    // with a 7-byte value gives -9 and grows the text by 7 + 9 = 16 bytes. Signed 64-bit
    // arithmetic is needed for this.
    const auto grownBytes = static_cast<juce::int64> (layoutTextBytes (guiTree)) + static_cast<juce::int64> (newBytes) - oldBytes;

    // The second condition lets an edit through that keeps or shortens a value even when the
    // layout is already over the bound, so an oversized layout can be cut down step by step.
    if (grownBytes > LayoutText::maxTextBytes && static_cast<juce::int64> (newBytes) > oldBytes)
        return Refusal::layoutTooLarge;

    return Refusal::none;
}

LayoutEditBounds::Refusal LayoutEditBounds::checkNewChild (const juce::ValueTree& guiTree, const juce::ValueTree& parent,
                                                           const juce::String& type)
{
    if (! isValidName (type))
        return Refusal::invalidName;

    const auto depth = depthInTree (guiTree, parent);

    if (depth == 0)
        return Refusal::none;

    const auto extent = LayoutText::measure (guiTree);

    // The child would stand one level below its parent, hence depth + 1; an addition that reaches
    // a limit exactly is still accepted.
    if (depth + 1 > LayoutText::maxDepth || extent.nodes + 1 > LayoutText::maxElements
        || parent.getNumChildren() + 1 > LayoutText::maxChildren)
        return Refusal::tooManyNodes;

    // An empty element: "<", the name, "/>", a line break and its indentation.
    const auto childBytes = static_cast<size_t> (type.getNumBytesAsUTF8()) + 5 + 2 * static_cast<size_t> (depth);

    // A type of 4 letters under the root (depth 1) counts as 4 + 5 + 2 = 11 bytes on top of the
    // present text.
    if (layoutTextBytes (guiTree) + childBytes > static_cast<size_t> (LayoutText::maxTextBytes))
        return Refusal::layoutTooLarge;

    return Refusal::none;
}

juce::String LayoutEditBounds::describe (Refusal refusal)
{
    switch (refusal)
    {
        case Refusal::none:             return {};
        case Refusal::invalidName:      return juce::translate ("A name must start with a letter or \"_\" and hold only letters, digits, \"-\", \"_\" and \".\".");
        case Refusal::attributeTooLong: return juce::translate ("The value is longer than a layout may hold.");
        case Refusal::pathTooLong:      return juce::translate ("The property path has more parts than a layout may hold.");
        case Refusal::layoutTooLarge:   return juce::translate ("The layout would grow larger than a layout file may be.");
        case Refusal::tooManyNodes:     return juce::translate ("The layout would hold more elements than a layout file may.");
        case Refusal::tooManyAttributes: return juce::translate ("The element would hold more attributes than a layout file may.");
    }

    // Each enumerator returns above, so only a value outside the enum gets here.
    return {};
}

void LayoutEditBounds::report (juce::Component& source, Refusal refusal)
{
    // The search starts at the parent of source, so a component that is itself a RefusalListener
    // is not told of its own refusals here.
    if (auto* listener = source.findParentComponentOfClass<RefusalListener>())
        listener->editWasRefused (refusal);
    else
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, juce::translate ("Not changed"),
                                                describe (refusal), {}, &source);
}

} // namespace vantor
