#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <limits>
#include <memory>

namespace vantor
{

/** Measures XML text before JUCE's parser sees it. The parser recurses once per nesting level and
    expands document type entities without bound, so text from outside (layouts, dropped XML, the
    settings file) is scanned first and refused when it leaves the bounds. The scan reads markup as
    the parser does (comments and processing instructions also between attributes, quoted values,
    character data); it may count more than the parser finds, never less.
*/
struct XmlScan
{
    /** What a text may hold. */
    struct Bounds
    {
        int depth;              ///< nesting levels, the root element counting as one
        int elements;           ///< elements in the whole text
        int children;           ///< direct children of one element
        int attributeBytes;     ///< bytes of one attribute value
        size_t textBytes;       ///< bytes of the whole text
        int attributes = std::numeric_limits<int>::max();  ///< attributes of one element
    };

    /** Empty when the bytes keep every bound and hold no document type declaration and no
        processing instruction inside an element; else the first reason they do not, naming the bound and where ("element 1 025 of at most 1 024", "129
        children under View at depth 3, at most 128", "1 025 attributes in Label, at most 1 024"). Malformed markup the scan cannot follow (an
        unclosed comment, tag or quote, a stray close tag) is refused too, with its byte offset.
    */
    static juce::String findRefusal (const char* utf8, size_t numBytes, const Bounds& bounds);

    /** The reasons findRefusal gives for the depth, element and children bounds, which a check of
        a parsed tree gives alike: "View at depth 25, at most 24", "element 1 025 of at most 1 024",
        "129 children under View at depth 2, at most 128" (a parent depth of 0 or less names no depth).
    */
    static juce::String depthRefusal (const juce::String& element, int depth, int bound);
    static juce::String elementsRefusal (int count, int bound);
    static juce::String childrenRefusal (int count, const juce::String& parent, int parentDepth, int bound);

    /** True when findRefusal finds nothing. */
    static bool isWithinBounds (const char* utf8, size_t numBytes, const Bounds& bounds);

    /** The number of bytes before the zero bytes that end them, if any: files written with a
        terminating zero, and JUCE's texts counted with theirs, hold no more than that.
    */
    static size_t lengthWithoutTrailingZeros (const char* utf8, size_t numBytes) noexcept;

    /** XML read from outside, or why it was refused. */
    struct Reading
    {
        std::unique_ptr<juce::XmlElement> xml;     ///< null when refused
        juce::String refusal;                       ///< empty when read
    };

    /** Bytes from outside to XML: the trailing zero bytes dropped, the rest checked to be readable
        UTF-8 (isReadableUtf8) within the bounds, and only then parsed. When any step refuses, no XML
        and that step's reason.
    */
    static Reading read (const char* utf8, size_t numBytes, const Bounds& bounds);

    /** The XML of read, null when it refuses. */
    static std::unique_ptr<juce::XmlElement> parse (const char* utf8, size_t numBytes, const Bounds& bounds);
};

} // namespace vantor
