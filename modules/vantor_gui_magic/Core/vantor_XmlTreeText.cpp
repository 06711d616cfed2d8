/*
 * Turns a value tree into XML text in one recursive pass that appends to a single memory stream.
 * The declaration goes first, then the root node: its attributes in property order, then its
 * children through the same function, one indent step deeper. Attribute values pass through the
 * escaping on their way out, while node and property names are written as they stand. Spacing,
 * wrapping and escapes follow JUCE's writer, so a change to any of them changes the saved text.
 */
#include "vantor_XmlTreeText.h"

namespace vantor
{

namespace
{
    constexpr int lineWrapLength = 60;
    constexpr const char* newLine = "\r\n";
    constexpr int indentStep = 2;

    /** The characters JUCE's XML writer writes as they are; every other one is escaped. */
    bool isWrittenAsIs (juce::juce_wchar c) noexcept
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return true;

        // Punctuation missing from this list is escaped although XML would allow it: '^' comes out
        // as &#94;.
        switch (c)
        {
            case ' ': case '.': case ',': case ';': case ':': case '-': case '(': case ')':
            case '_': case '+': case '=': case '?': case '!': case '$': case '#': case '@':
            case '[': case ']': case '/': case '|': case '*': case '%': case '~': case '{':
            case '}': case '\'': case '\\':
                return true;
            default:
                return false;
        }
    }

    void writeEscaped (juce::MemoryOutputStream& out, const juce::String& text)
    {
        for (auto t = text.getCharPointer(); ! t.isEmpty();)
        {
            const auto c = t.getAndAdvance();

            if (isWrittenAsIs (c))
            {
                // The cast loses nothing, since the characters accepted above are all ASCII.
                out.writeByte (static_cast<char> (c));
                continue;
            }

            switch (c)
            {
                case '&':   out << "&amp;"; break;
                case '"':   out << "&quot;"; break;
                case '>':   out << "&gt;"; break;
                case '<':   out << "&lt;"; break;
                // One number per code point: a line feed becomes &#10;, which an XML reader would
                // otherwise turn into a space inside an attribute.
                default:    out << "&#" << static_cast<int> (c) << ';'; break;
            }
        }
    }

    void writeAttribute (juce::MemoryOutputStream& out, const juce::String& name, const juce::String& value)
    {
        out.writeByte (' ');
        out << name;
        out.write ("=\"", 2);
        writeEscaped (out, value);
        out.writeByte ('"');
    }

    void writeNode (juce::MemoryOutputStream& out, const juce::ValueTree& node, int indentation)
    {
        const auto tag = node.getType().toString();
        out.writeRepeatedByte (' ', static_cast<size_t> (indentation));
        out.writeByte ('<');
        out << tag;

        // Wrapped attributes line up with the first one: for "View" at indentation 2 this is 2 + 4
        // + 1 = 7 spaces, and writeAttribute's own leading space puts the name in column 8.
        const auto attributeIndent = static_cast<size_t> (indentation + tag.length() + 1);
        juce::int64 lineLength = 0;

        for (int i = 0; i < node.getNumProperties(); ++i)
        {
            // Tested before an attribute is written, so a line may overrun: attributes of 30, 30
            // and 20 bytes share a line (60 is not over 60) and the fourth one wraps. Indentation
            // and tag are not counted.
            if (lineLength > lineWrapLength)
            {
                out << newLine;
                out.writeRepeatedByte (' ', attributeIndent);
                lineLength = 0;
            }

            const auto start = out.getPosition();
            const auto name = node.getPropertyName (i);
            const auto* value = node.getPropertyPointer (name);

            if (const auto* binary = value->getBinaryData())
                writeAttribute (out, "base64:" + name.toString(), binary->toBase64Encoding());
            else
                writeAttribute (out, name.toString(), value->toString());

            lineLength += out.getPosition() - start;
        }

        if (node.getNumChildren() == 0)
        {
            out.write ("/>", 2);
            return;
        }

        out.writeByte ('>');

        for (const auto& child : node)
        {
            out << newLine;
            writeNode (out, child, indentation + indentStep);
        }

        out << newLine;
        out.writeRepeatedByte (' ', static_cast<size_t> (indentation));
        out.write ("</", 2);
        out << tag;
        out.writeByte ('>');
    }
}

juce::String XmlTreeText::write (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return {};

    juce::MemoryOutputStream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << newLine << newLine;
    writeNode (out, tree, 0);
    out << newLine;
    return out.toUTF8();
}

} // namespace vantor
