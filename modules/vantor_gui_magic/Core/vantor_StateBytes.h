#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>

namespace vantor
{

/** The processor state's bytes: JUCE's binary value-tree format, read by a reader that trusts
    nothing, and the merge that brings a restored tree into the live one.

    State bytes come from a host, a preset file or a project saved by anyone. JUCE's own reader
    allocates whatever child count a block claims, walks strings that are not UTF-8 and returns half a
    tree from a truncated block; this one refuses all of that and gives a tree only when the bytes are
    exactly one complete tree.
*/
struct StateBytes
{
    /** Nesting levels a state tree may have: the "state" root, "Properties" and property paths of
        up to LayoutText::maxPropertyPathParts parts fit with room to spare. */
    static constexpr int maxDepth = 64;

    /** The tree the bytes hold, or an invalid tree when they are not exactly one complete tree in
        JUCE's binary format: a read past the end, bytes left over, a count larger than the bytes
        left could hold, a string without its end or not UTF-8 (isReadableUtf8), an empty type or
        property name, a value whose length does not match its kind, or more than maxDepth levels
        (of nodes or of nested arrays). A node may hold any number of properties; a name given twice
        takes its last value. Runs in time proportional to the bytes on a JUCE whose named value sets
        index their names, as the program's patched JUCE does; Debian's searches a node's list on
        every set, so that a node of n properties costs n * n there.
    */
    static juce::ValueTree read (const void* data, size_t numBytes);

    /** Makes the target equal to the source (juce::ValueTree::isEquivalentTo) while keeping the
        target's own nodes wherever a node of the same type stands in the source, so that values
        bound to them (juce::Value, listeners) follow the new content: the i-th source child takes
        the first target child of its type that no earlier source child took. Properties that did not
        change notify nobody; where the order of the children changes, the target's children from
        there on are taken out and put back in their new order. Runs without undo, in time
        proportional to the trees on a JUCE that indexes names (see read).
    */
    static void mergeInto (juce::ValueTree& target, const juce::ValueTree& source);
};

} // namespace vantor
