#include "vantor_StateBytes.h"

#include "vantor_TextHelpers.h"

#include <cstring>
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace vantor
{

namespace
{
    // JUCE's var markers (juce_Variant.cpp).
    enum VarMarker
    {
        markerInt = 1,
        markerBoolTrue = 2,
        markerBoolFalse = 3,
        markerDouble = 4,
        markerString = 5,
        markerInt64 = 6,
        markerArray = 7,
        markerBinary = 8
    };

    // The smallest encodings: a node is a one-character type with its zero and two empty counts, a
    // property a one-character name with its zero and an empty value, an array element an empty value.
    constexpr size_t minimumNodeBytes = 4;
    constexpr size_t minimumPropertyBytes = 3;
    constexpr size_t minimumElementBytes = 1;

    /** Reads from a fixed range of bytes; every read checks the bytes left first. */
    class Reader
    {
    public:
        Reader (const char* start, size_t size) noexcept : bytes (start), end (size) {}

        size_t remaining() const noexcept    { return end - position; }
        bool isAtEnd() const noexcept        { return position == end; }

        bool readByte (unsigned char& value) noexcept
        {
            if (remaining() < 1)
                return false;

            value = static_cast<unsigned char> (bytes[position++]);
            return true;
        }

        bool readRaw (void* destination, size_t numBytes) noexcept
        {
            if (remaining() < numBytes)
                return false;

            // An empty binary value has no buffer to copy into.
            if (numBytes == 0)
                return true;

            std::memcpy (destination, bytes + position, numBytes);
            position += numBytes;
            return true;
        }

        /** JUCE's compressed int: a size byte (sign in the top bit, 0 to 4 bytes) and little-endian bytes. */
        bool readCompressedInt (int& value) noexcept
        {
            unsigned char sizeByte = 0;

            if (! readByte (sizeByte))
                return false;

            const auto numBytes = static_cast<size_t> (sizeByte & 0x7f);

            if (numBytes > 4)
                return false;

            juce::uint32 magnitude = 0;

            for (size_t i = 0; i < numBytes; ++i)
            {
                unsigned char byte = 0;

                if (! readByte (byte))
                    return false;

                magnitude |= static_cast<juce::uint32> (byte) << (8 * i);
            }

            if (magnitude > static_cast<juce::uint32> (std::numeric_limits<int>::max()))
                return false;

            value = (sizeByte & 0x80) != 0 ? -static_cast<int> (magnitude) : static_cast<int> (magnitude);
            return true;
        }

        /** A count that the bytes left could hold, each entry taking at least the given size. */
        bool readCount (size_t& count, size_t minimumEntryBytes) noexcept
        {
            int value = 0;

            if (! readCompressedInt (value) || value < 0)
                return false;

            count = static_cast<size_t> (value);
            return count <= remaining() / minimumEntryBytes;
        }

        /** A zero-terminated UTF-8 string. */
        bool readString (juce::String& text)
        {
            const auto* start = bytes + position;
            const auto* zero = static_cast<const char*> (std::memchr (start, 0, remaining()));

            if (zero == nullptr)
                return false;

            const auto length = static_cast<size_t> (zero - start);

            if (! isReadableUtf8 (start, length))
                return false;

            text = juce::String::fromUTF8 (start, static_cast<int> (length));
            position += length + 1;
            return true;
        }

        /** A sub-reader over the next bytes, which this reader then skips. */
        bool split (size_t numBytes, Reader& part) noexcept
        {
            if (remaining() < numBytes)
                return false;

            part = Reader (bytes + position, numBytes);
            position += numBytes;
            return true;
        }

    private:
        const char* bytes;
        size_t end;
        size_t position = 0;
    };

    bool readVar (Reader& input, juce::var& value, int depth);

    /** Reads a number stored little-endian as the payload's only bytes; false when the payload is
        not exactly that long.
    */
    template <typename Number>
    bool readNumberPayload (Reader& payload, juce::var& value)
    {
        using Raw = std::conditional_t<sizeof (Number) == sizeof (juce::uint32), juce::uint32, juce::uint64>;
        static_assert (sizeof (Raw) == sizeof (Number), "a var number is 4 or 8 bytes");
        Raw raw = 0;

        if (payload.remaining() != sizeof (raw) || ! payload.readRaw (&raw, sizeof (raw)))
            return false;

        raw = juce::ByteOrder::swapIfBigEndian (raw);
        Number number {};
        std::memcpy (&number, &raw, sizeof (number));
        value = number;
        return true;
    }

    bool readVarPayload (Reader& payload, unsigned char marker, juce::var& value, int depth)
    {
        switch (marker)
        {
            case markerInt:     return readNumberPayload<int> (payload, value);
            case markerInt64:   return readNumberPayload<juce::int64> (payload, value);
            case markerDouble:  return readNumberPayload<double> (payload, value);

            case markerBoolTrue:
            case markerBoolFalse:
                value = marker == markerBoolTrue;
                return payload.isAtEnd();

            case markerString:
            {
                juce::String text;

                if (! payload.readString (text) || ! payload.isAtEnd())
                    return false;

                value = text;
                return true;
            }

            case markerBinary:
            {
                juce::MemoryBlock block (payload.remaining());

                if (! payload.readRaw (block.getData(), block.getSize()))
                    return false;

                value = std::move (block);
                return true;
            }

            case markerArray:
            {
                if (depth >= StateBytes::maxDepth)
                    return false;

                size_t count = 0;

                if (! payload.readCount (count, minimumElementBytes))
                    return false;

                // Grown as elements arrive, so a claimed count never allocates more than was read.
                juce::Array<juce::var> elements;

                for (size_t i = 0; i < count; ++i)
                {
                    juce::var element;

                    if (! readVar (payload, element, depth + 1))
                        return false;

                    elements.add (std::move (element));
                }

                if (! payload.isAtEnd())
                    return false;

                value = std::move (elements);
                return true;
            }

            default:
                // Kinds JUCE does not read back (undefined, objects) read as void, as in JUCE.
                value = juce::var();
                return true;
        }
    }

    bool readVar (Reader& input, juce::var& value, int depth)
    {
        int numBytes = 0;

        if (! input.readCompressedInt (numBytes) || numBytes < 0)
            return false;

        if (numBytes == 0)
        {
            value = juce::var();
            return true;
        }

        Reader payload (nullptr, 0);
        unsigned char marker = 0;

        if (! input.readByte (marker) || ! input.split (static_cast<size_t> (numBytes) - 1, payload))
            return false;

        return readVarPayload (payload, marker, value, depth);
    }

    juce::ValueTree readNode (Reader& input, int depth)
    {
        if (depth > StateBytes::maxDepth)
            return {};

        juce::String type;

        if (! input.readString (type) || type.isEmpty())
            return {};

        juce::ValueTree node { juce::Identifier (type) };
        size_t numProperties = 0;

        if (! input.readCount (numProperties, minimumPropertyBytes))
            return {};

        for (size_t i = 0; i < numProperties; ++i)
        {
            juce::String name;
            juce::var value;

            if (! input.readString (name) || name.isEmpty() || ! readVar (input, value, 1))
                return {};

            node.setProperty (juce::Identifier (name), value, nullptr);
        }

        size_t numChildren = 0;

        if (! input.readCount (numChildren, minimumNodeBytes))
            return {};

        for (size_t i = 0; i < numChildren; ++i)
        {
            auto child = readNode (input, depth + 1);

            if (! child.isValid())
                return {};

            node.appendChild (child, nullptr);
        }

        return node;
    }
}

juce::ValueTree StateBytes::read (const void* data, size_t numBytes)
{
    if (data == nullptr)
        return {};

    Reader input (static_cast<const char*> (data), numBytes);
    auto tree = readNode (input, 1);

    return input.isAtEnd() ? tree : juce::ValueTree();
}

void StateBytes::mergeInto (juce::ValueTree& target, const juce::ValueTree& source)
{
    for (int i = target.getNumProperties(); --i >= 0;)
    {
        const auto name = target.getPropertyName (i);

        if (! source.hasProperty (name))
            target.removeProperty (name, nullptr);
    }

    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto name = source.getPropertyName (i);
        target.setProperty (name, source.getProperty (name), nullptr);
    }

    // The source children in order, each with the target child it takes (invalid for a copy): for
    // each type, the target's children of that type in their order, taken one after the other.
    struct Queue
    {
        std::vector<juce::ValueTree> nodes;
        size_t next = 0;
    };

    std::unordered_map<const void*, Queue> byType;

    for (const auto& child : target)
        byType[child.getType().getCharPointer().getAddress()].nodes.push_back (child);

    const auto numSource = source.getNumChildren();
    std::vector<juce::ValueTree> taken (static_cast<size_t> (numSource));
    int firstMoved = juce::jmin (numSource, target.getNumChildren());

    for (int i = 0; i < numSource; ++i)
    {
        const auto found = byType.find (source.getChild (i).getType().getCharPointer().getAddress());

        if (found != byType.end() && found->second.next < found->second.nodes.size())
            taken[static_cast<size_t> (i)] = found->second.nodes[found->second.next++];

        if (i < firstMoved && taken[static_cast<size_t> (i)] != target.getChild (i))
            firstMoved = i;
    }

    // Up to the first change of order the children stay; from there on they are put in their order.
    while (target.getNumChildren() > firstMoved)
        target.removeChild (target.getNumChildren() - 1, nullptr);

    for (int i = firstMoved; i < numSource; ++i)
    {
        auto& child = taken[static_cast<size_t> (i)];
        target.appendChild (child.isValid() ? child : source.getChild (i).createCopy(), nullptr);
    }

    for (int i = 0; i < numSource; ++i)
        if (auto& child = taken[static_cast<size_t> (i)]; child.isValid())
            mergeInto (child, source.getChild (i));
}

} // namespace vantor
