#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The tree in JUCE's binary format, as ValueTree::writeToStream writes it. */
inline juce::MemoryBlock bytesOf (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream stream (block, false);
        tree.writeToStream (stream);
    }
    return block;
}
