#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Core/vantor_LayoutText.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

// libFuzzer's entry points, and its own byte mutator.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);
extern "C" size_t LLVMFuzzerCustomMutator (uint8_t* data, size_t size, size_t maxSize, unsigned int seed);
extern "C" size_t LLVMFuzzerMutate (uint8_t* data, size_t size, size_t maxSize);

namespace
{

/** Picks a node of the layout from the input's bytes: walks down from the "View" through children
    chosen by successive bytes, at most a few levels deep.
*/
juce::ValueTree pickNode (juce::ValueTree node, const uint8_t* data, size_t size)
{
    for (size_t i = 0; i < std::min<size_t> (size, 6) && node.getNumChildren() > 0; ++i)
        node = node.getChild (data[size - 1 - i] % node.getNumChildren());

    return node;
}

/** Paints the parent with everything built inside it into an image of its size. */
void paintAt (juce::Component& parent, vantor::MagicGUIBuilder& builder, int width, int height)
{
    parent.setSize (width, height);
    builder.updateLayout();

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    parent.paintEntireComponent (g, false);
}

/** Lets the asynchronous work of the engine (style-class changes, updaters) run. */
void dispatchPendingMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

/** Edits the built layout the way the editor does, all through the builder's undo manager, and
    relays it out and paints it; then undoes every step and paints again.
*/
void editAndUndo (juce::Component& parent, vantor::MagicGUIBuilder& builder, const uint8_t* data, size_t size)
{
    auto& undo = builder.getUndoManager();
    auto view = builder.getGuiRootNode();

    undo.beginNewTransaction();
    juce::ValueTree label ("Label");
    label.setProperty ("text", "edit", nullptr);
    label.setProperty ("class", "group", nullptr);
    view.addChild (label, 0, &undo);

    auto node = pickNode (view, data, size);
    node.setProperty ("flex-grow", 2.5, &undo);
    node.setProperty ("class", "a  b group", &undo);
    view.setProperty ("flex-direction", size % 2 == 0 ? "column" : "row-reverse", &undo);
    view.setProperty ("display", size % 3 == 0 ? "contents" : "flexbox", &undo);

    builder.draggedItemOnto (pickNode (view, data + size / 2, size - size / 2), node);
    builder.removeStyleClassReferences (view, "group");

    undo.beginNewTransaction();
    if (auto last = view.getChild (view.getNumChildren() - 1); last.isValid())
        view.removeChild (last, &undo);

    dispatchPendingMessages();
    paintAt (parent, builder, 320, 240);

    for (int step = 0; step < 8 && undo.canUndo(); ++step)
        undo.undo();

    dispatchPendingMessages();
    paintAt (parent, builder, 573, 398);
}

//==============================================================================
/** Element names a mutation gives: the element types, containers and style-sheet sections, and a
    style class of the name the values below use.
*/
const std::vector<juce::Identifier>& elementNames()
{
    using namespace vantor;
    static const std::vector<juce::Identifier> names {
        IDs::view, IDs::slider, IDs::textButton, IDs::toggleButton, IDs::label, IDs::listBox,
        IDs::comboBox, IDs::meter, IDs::plot, IDs::xyDragComponent, IDs::keyboardComponent,
        IDs::drumpadComponent, IDs::imageButton, IDs::progressBar, IDs::eqComponent,
        IDs::styles, IDs::style, IDs::nodes, IDs::classes, IDs::types, IDs::palettes, IDs::media,
        "group"
    };
    return names;
}

/** Attribute names a mutation sets, with a palette entry and a palette of the names the values
    below refer to.
*/
const std::vector<juce::Identifier>& attributeNames()
{
    using namespace vantor;
    static const std::vector<juce::Identifier> names {
        IDs::id, IDs::className, IDs::name, IDs::selected, IDs::display, IDs::flexDirection,
        IDs::flexWrap, IDs::flexGrow, IDs::flexShrink, IDs::flexAlignContent, IDs::flexAlignItems,
        IDs::flexJustifyContent, IDs::flexAlignSelf, IDs::flexOrder, IDs::width, IDs::height,
        IDs::minWidth, IDs::maxWidth, IDs::minHeight, IDs::maxHeight, IDs::aspect, IDs::posX,
        IDs::posY, IDs::posWidth, IDs::posHeight, IDs::margin, IDs::padding, IDs::border,
        IDs::radius, IDs::backgroundColor, IDs::borderColor, IDs::backgroundGradient,
        IDs::backgroundImage, IDs::backgroundAlpha, IDs::imagePlacement, IDs::caption,
        IDs::captionPlacement, IDs::captionColor, IDs::captionSize, IDs::tabCaption, IDs::tabColor,
        IDs::tabbedOrientation, IDs::scrollMode, IDs::focusContainer, IDs::focusOrder,
        IDs::repaintHz, IDs::recursive, IDs::active, IDs::visibility, IDs::lookAndFeel,
        IDs::tooltip, IDs::accessibility, IDs::title, IDs::description, IDs::helpText,
        IDs::sliderType, IDs::sliderTextbox, IDs::sliderValue, IDs::minValue, IDs::maxValue,
        IDs::interval, IDs::suffix, IDs::labelText, IDs::labelJustification, IDs::labelFontSize,
        IDs::editable, IDs::itemText, IDs::toggleValue, IDs::maxvalue, IDs::rowHeight,
        IDs::xyCrosshair, IDs::xyRadius, IDs::padColumns, IDs::padRows, IDs::plotDecay,
        IDs::plotGradient, IDs::buttonRadioGroup, IDs::buttonRadioValue, IDs::resizable,
        IDs::resizeCorner, "red", "main"
    };
    return names;
}

/** Attribute values a mutation sets: the engine's keyword values, numbers at and beyond the
    edges, colours, palette references and gradients.
*/
const juce::StringArray& attributeValues()
{
    using namespace vantor;
    static const juce::StringArray values = []
    {
        juce::StringArray all {
            IDs::displayContents, IDs::displayTabbed, IDs::displayFlexbox, IDs::focusNone,
            IDs::focusContainerValue, IDs::focusKeyboardContainer, IDs::scrollNoScroll,
            IDs::scrollHorizontal, IDs::scrollVertical, IDs::root, IDs::flexDirectionRow,
            IDs::flexDirectionRowReverse, IDs::flexDirectionColumn, IDs::flexDirectionColumnReverse,
            IDs::flexWrapNowrap, IDs::flexWrapWrap, IDs::flexWrapWrapReverse, IDs::flexStretch,
            IDs::flexStart, IDs::flexEnd, IDs::flexCenter, IDs::flexSpaceBetween,
            IDs::flexSpaceAround, IDs::flexAuto, IDs::tabsLeft, IDs::tabsTop, IDs::tabsRight,
            IDs::tabsBotton, IDs::imagePlacementCentred, IDs::imagePlacementFill,
            IDs::imagePlacementStretch,
            IDs::linearGradient + "(0.5, red 0.0, blue 1.0)", IDs::radialGradient + "(red, $main)",
            "0", "1", "-1", "0.5", "2.5", "50%", "100%", "1e308", "-1e308", "nan", "2147483648",
            "ff102030", "80ffffff", "transparent", "red", "$main", "$red", "$", "group", "a b group",
            "default", "true", "false", "1:2:3", ""
        };
        all.addArray (IDs::sliderTypes);
        all.addArray (IDs::sliderTextBoxes);
        all.addArray (IDs::xyCrosshairs);
        return all;
    }();
    return values;
}

template <typename Random, typename Item>
const Item& pickFrom (Random& random, const std::vector<Item>& items)
{
    return items[random() % items.size()];
}

template <typename Random>
const juce::String& pickFrom (Random& random, const juce::StringArray& items)
{
    return items.getReference (static_cast<int> (random() % static_cast<size_t> (items.size())));
}

/** A number below the count, which is not zero. */
template <typename Random>
int pickIndex (Random& random, int count)
{
    return static_cast<int> (random() % static_cast<size_t> (count));
}

/** Every element of the tree, the root first. */
void collectElements (juce::XmlElement& element, std::vector<juce::XmlElement*>& elements)
{
    elements.push_back (&element);

    for (auto* child : element.getChildIterator())
        collectElements (*child, elements);
}

/** The element whose child the given one is, null for the root. */
juce::XmlElement* findParent (juce::XmlElement& root, const juce::XmlElement& element)
{
    for (auto* child : root.getChildIterator())
    {
        if (child == &element)
            return &root;

        if (auto* found = findParent (*child, element))
            return found;
    }

    return nullptr;
}

/** Replaces an attribute's value with libFuzzer's byte mutation of it, when the bytes stay UTF-8. */
void mutateAttributeBytes (juce::XmlElement& element, int attribute)
{
    const auto name = element.getAttributeName (attribute);
    std::string bytes = element.getAttributeValue (attribute).toStdString();
    const auto maxBytes = bytes.size() + 16;
    bytes.resize (maxBytes);
    bytes.resize (LLVMFuzzerMutate (reinterpret_cast<uint8_t*> (bytes.data()), maxBytes - 16, maxBytes));

    // JUCE reads invalid UTF-8 past its end: such a value stays as it was.
    if (juce::CharPointer_UTF8::isValidString (bytes.c_str(), static_cast<int> (bytes.size()))
        && std::strlen (bytes.c_str()) == bytes.size())
        element.setAttribute (name, juce::String::fromUTF8 (bytes.c_str(), static_cast<int> (bytes.size())));
}

/** Changes one element of a well-formed layout: sets, changes or removes an attribute, adds,
    renames, copies, moves or removes an element. The tree stays an element tree.
*/
template <typename Random>
void mutateTree (juce::XmlElement& root, Random& random)
{
    std::vector<juce::XmlElement*> elements;
    collectElements (root, elements);
    auto& element = *pickFrom (random, elements);
    auto* parent = findParent (root, element);

    switch (random() % 9)
    {
        case 0:
        case 1:
            element.setAttribute (pickFrom (random, attributeNames()), pickFrom (random, attributeValues()));
            break;

        case 2:
            if (element.getNumAttributes() > 0)
                mutateAttributeBytes (element, pickIndex (random, element.getNumAttributes()));
            break;

        case 3:
            if (element.getNumAttributes() > 0)
                element.removeAttribute (element.getAttributeName (pickIndex (random, element.getNumAttributes())));
            break;

        case 4:
            element.insertChildElement (new juce::XmlElement (pickFrom (random, elementNames())),
                                        pickIndex (random, element.getNumChildElements() + 1));
            break;

        case 5:
            if (parent != nullptr)
                element.setTagName (pickFrom (random, elementNames()));
            break;

        case 6:
            if (parent != nullptr)
                parent->addChildElement (new juce::XmlElement (element));
            break;

        case 7:
        {
            // Moves the element under one outside its own subtree.
            std::vector<juce::XmlElement*> inside;
            collectElements (element, inside);
            auto* target = pickFrom (random, elements);

            if (parent != nullptr && std::find (inside.begin(), inside.end(), target) == inside.end())
            {
                parent->removeChildElement (&element, false);
                target->prependChildElement (&element);
            }
            break;
        }

        default:
            if (parent != nullptr)
                parent->removeChildElement (&element, true);
            break;
    }
}

} // namespace

// Mutates layout text as a tree most of the time, so that most runs reach the builder: reads the
// input as the engine does, changes its tree and writes it back as XML. One run in eight, and a
// quarter of the runs on text the engine refuses, get libFuzzer's byte mutations, which keep
// probing the reader itself.
extern "C" size_t LLVMFuzzerCustomMutator (uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand random (seed);

    if (random() % 8 != 0)
    {
        auto xml = vantor::LayoutText::parse (reinterpret_cast<const char*> (data), size);

        // libFuzzer picks the refused inputs about as often as all the others together: three times
        // in four such a pick grows a new layout from an empty one instead.
        if (xml == nullptr && random() % 4 != 0)
            xml = std::make_unique<juce::XmlElement> (vantor::IDs::magic);

        if (xml != nullptr)
        {
            for (auto mutations = 1 + random() % 3; mutations > 0; --mutations)
                mutateTree (*xml, random);

            const auto text = xml->toString (juce::XmlElement::TextFormat().withoutHeader());
            const auto bytes = text.getNumBytesAsUTF8();

            if (bytes <= maxSize)
            {
                std::memcpy (data, text.toRawUTF8(), bytes);
                return bytes;
            }
        }
    }

    return LLVMFuzzerMutate (data, size, maxSize);
}

// Feeds arbitrary bytes to the engine as layout text, as the program hands it its embedded layouts:
// load, build with the engine's items and look-and-feels, lay out and paint at two sizes, edit the
// tree with undo and undo the edits.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // JUCE stays up until the process ends: libFuzzer leaves through exit(), and shutting JUCE down
    // from a static destructor would run after JUCE's own statics are gone.
    static const bool juceInitialised = [] { juce::initialiseJuce_GUI(); return true; }();
    juce::ignoreUnused (juceInitialised);

    // The loader takes a terminated text; the bytes go to it unchecked, invalid UTF-8 included.
    const std::string text (reinterpret_cast<const char*> (data), size);

    {
        vantor::MagicGUIState state;
        vantor::MagicGUIBuilder builder (state);
        builder.registerJUCELookAndFeels();
        builder.registerJUCEFactories();
        state.setGuiValueTree (text.c_str());

        juce::Component parent;
        parent.setSize (573, 398);
        builder.setParent (&parent);
        builder.updateComponents();
        builder.updateLayout();
        dispatchPendingMessages();

        paintAt (parent, builder, 573, 398);
        paintAt (parent, builder, 97, 1201);

        parent.setSize (0, 0);
        builder.updateLayout();

        editAndUndo (parent, builder, data, size);
    }

    dispatchPendingMessages();
    return 0;
}
