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
    expands its entities without bound), and a processing instruction inside an element (JUCE's
    parser never returns from one that character data follows). Nodes that name a property path ("value", "visibility", "active") may name at
    most maxPropertyPathParts parts.

    Building and laying out cost time in proportion to the elements (a container places its
    children once per size change; an edit refreshes its own node); painting costs the area painted.
    Measured on the build machine (one core, optimised build; bench/LayoutBuildBench.cpp prints
    these at 1, 4 and 16 times each shape's size), loading, building and laying out at 800 x 600
    costs 13 to 25 us per element, and with the first paint a layout at the bounds takes (the
    program's own layouts take 1 to 2 ms):
      - maxElements in chains of views nested to maxDepth, each with a recursive class:  160 ms;
      - one view of maxChildren children, as flexbox, tabs or placed contents:        25-50 ms;
      - maxElements in nested tabs, flexbox or placed contents views:                170-185 ms;
      - maxTextBytes of captions and texts, each maxAttributeBytes long:                 16 ms.
    Views nested to maxDepth that each name 1 000 recursive classes (in one order or another at
    each level) cost what the deep chains cost: styling reads each class list once per refresh and
    hands a node its ancestors' values. With 1 000 classes of a 1-pixel media range each, a pixel
    of a resize restyles only the items naming the two classes it turns off and on.
    (Figures on the shared build machine vary by up to half from run to run.)
    Children that all fill their view are painted over each other: that costs the elements times
    the area (about 200 us per element at 800 x 600, 1.7 s for maxElements), which no bound on the
    text can see. Before the bounds 1 000 nested views took 4 s, 10 000 never finished and 30 000
    overflowed the parser's stack; 46 341 flexbox children overflowed FlexBox's arithmetic; a
    10 000-part property path overflowed the stack when its nodes were freed; 3 000 levels of
    recursive classes took 100 s; a 50 MB caption took 7.5 GB to paint. Before styling read each
    class list once, 28 nested views naming 1 000 recursive classes each over a few thousand labels
    took 327 s to build, and with 1 000 one-pixel media ranges each pixel of a resize restyled the
    whole tree.
*/
struct LayoutText
{
    /** Nesting levels, counting the root "magic" element as one. */
    static constexpr int maxDepth = 32;

    /** Elements in the whole text. */
    static constexpr int maxElements = 8192;

    /** Direct children of one element. */
    static constexpr int maxChildren = 1024;

    /** Attributes of one element. A node's properties live in a list that every lookup searches
        from the start, so work on a node costs its properties squared: 100 000 attributes in one
        element took 95 s for one edit in the editor. An element type reads about 60. */
    static constexpr int maxAttributes = 1024;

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

    /** The text a layout file holds for a tree, as the editor saves it: XML with a declaration,
        lines ended by CR LF and wrapped at 60 columns (JUCE's default text format); empty for an
        invalid tree. What the editor checks against maxTextBytes.
    */
    static juce::String write (const juce::ValueTree& tree);

    /** The shape of a value tree. */
    static Extent measure (const juce::ValueTree& tree);

    /** The number of parts a property path has (empty parts between ":" do not count). */
    static int countPropertyPathParts (const juce::String& path);
};

} // namespace vantor
