#pragma once

#include "vantor_XmlScan.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>
#include <memory>

namespace vantor
{

/** The engine's one reader of layout text, and the bounds every layout it accepts keeps.

    Layout files and dropped XML come from anyone, so the text is measured before any parser sees
    it (XmlScan) and the parsed tree is measured again. A text beyond a bound is refused as
    malformed; so is a document type declaration (a layout has no use for one, and JUCE's parser
    expands its entities without bound). Nodes that name a property path ("value", "visibility", "active") may name at
    most maxPropertyPathParts parts.

    The bounds keep every accepted layout cheap. Measured on the build machine (2 cores, optimised
    build), loading, building, laying out at 800 x 600 and painting the costliest layouts the bounds
    still take (bench/LayoutBuildBench.cpp prints these; the program's own layouts take 2 to 4 ms):
      - views nested to maxDepth, each with a recursive style class:            8 ms;
      - one view with maxChildren children, as flexbox, tabs or contents:    17, 24 and 53 ms;
      - maxElements elements in nested views of up to maxChildren children:
        flexbox 180 ms, contents 290 ms, tabs (the costliest) 540 to 590 ms;
      - maxTextBytes of captions and texts, each maxAttributeBytes long:       16 ms.
    Without bounds 1 000 nested views took 4 s, 2 000 took 16 s, 10 000 never finished and 30 000
    overflowed the parser's stack; 46 341 flexbox children overflowed FlexBox's arithmetic; a
    10 000-part property path overflowed the stack when its nodes were freed; 10 000 tabs never
    finished; 3 000 levels of recursive classes took 100 s; a 50 MB caption took 7.5 GB to paint.
*/
struct LayoutText
{
    /** Nesting levels, counting the root "magic" element as one. */
    static constexpr int maxDepth = 32;

    /** Elements in the whole text. */
    static constexpr int maxElements = 8192;

    /** Direct children of one element. */
    static constexpr int maxChildren = 1024;

    /** Bytes of one attribute value. */
    static constexpr int maxAttributeBytes = 16 * 1024;

    /** Bytes of the whole text. */
    static constexpr int maxTextBytes = 1024 * 1024;

    /** Parts (between ":") of one property path. */
    static constexpr int maxPropertyPathParts = 32;

    /** The shape of a tree: its nesting depth (a lone node is 1), its number of nodes and the most
        children any one node has. */
    struct Extent
    {
        int depth = 0;
        int nodes = 0;
        int widestNode = 0;

        /** True when the shape keeps the depth, element and children bounds. */
        bool isWithinLimits() const noexcept;
    };

    /** Reads layout text (UTF-8; zero bytes only at its end, which are dropped) into an element
        tree without text elements; when the text is not readable UTF-8, is malformed, or leaves any
        bound (XmlScan::read, then the parsed tree's bounds), no tree and the reason, naming the
        bound and the place.
    */
    static XmlScan::Reading read (const char* utf8, size_t numBytes);

    /** The tree of read, null when it refuses. */
    static std::unique_ptr<juce::XmlElement> parse (const char* utf8, size_t numBytes);

    /** True when the raw text keeps the size, depth, element, children and attribute bounds (see
        XmlScan, which reads the bytes only).
    */
    static bool scanIsWithinLimits (const char* utf8, size_t numBytes);

    /** The shape of a value tree. */
    static Extent measure (const juce::ValueTree& tree);

    /** The number of parts a property path has (empty parts between ":" do not count). */
    static int countPropertyPathParts (const juce::String& path);
};

} // namespace vantor
