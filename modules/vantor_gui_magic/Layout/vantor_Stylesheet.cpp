#include "vantor_Stylesheet.h"

#include <algorithm>

#include "../Core/vantor_Identifiers.h"
#include "vantor_Container.h"
#include "vantor_LayoutContext.h"
#include "../State/vantor_MagicGUIState.h"
#include "../Core/vantor_Resources.h"

namespace vantor
{

namespace
{
    // The name of the built-in style and palette.
    const juce::String defaultName { "default" };

    constexpr int unlimited = 0x7fffffff;

    // The value of the property when the tree holds it; the tree is then stored in definedHere.
    const juce::var* findProperty (const juce::ValueTree& tree, const juce::Identifier& name,
                                   juce::ValueTree* definedHere)
    {
        const auto* value = tree.getPropertyPointer (name);

        if (value != nullptr && definedHere != nullptr)
            *definedHere = tree;

        return value;
    }

    // The range from the "min-..." to the "max-..." property of a media node; the end never falls below the start.
    juce::Range<int> readMediaRange (const juce::ValueTree& media, const juce::Identifier& minName,
                                     const juce::Identifier& maxName)
    {
        juce::Range<int> range { 0, unlimited };
        range.setStart (static_cast<int> (media.getProperty (minName, 0)));
        range.setEnd (static_cast<int> (media.getProperty (maxName, unlimited)));
        return range;
    }

    // Narrows the valid range around the current size so that it stays on one side of the class's range.
    void narrowValidRange (juce::Range<int>& valid, juce::Range<int> classRange, int size)
    {
        if (size < classRange.getStart())
            valid.setEnd (std::min (valid.getEnd(), classRange.getStart()));
        else if (size < classRange.getEnd())
            valid = valid.getIntersectionWith (classRange);
        else
            valid.setStart (std::max (valid.getStart(), classRange.getEnd()));
    }
}

//==============================================================================
juce::NamedValueSet makeJustificationsChoices()
{
    juce::NamedValueSet choices;
    choices.set ("centred",        juce::Justification::centred);
    choices.set ("top-left",       juce::Justification::topLeft);
    choices.set ("centred-left",   juce::Justification::centredLeft);
    choices.set ("bottom-left",    juce::Justification::bottomLeft);
    choices.set ("centred-top",    juce::Justification::centredTop);
    choices.set ("centred-bottom", juce::Justification::centredBottom);
    choices.set ("top-right",      juce::Justification::topRight);
    choices.set ("centred-right",  juce::Justification::centredRight);
    choices.set ("bottom-right",   juce::Justification::bottomRight);
    return choices;
}

juce::Justification findJustification (const juce::String& name, juce::Justification fallback)
{
    static const auto choices = makeJustificationsChoices();

    for (const auto& choice : choices)
        if (choice.name.toString() == name)
            return juce::Justification (static_cast<int> (choice.value));

    return fallback;
}

juce::StringArray getChoiceNames (const juce::NamedValueSet& choices)
{
    juce::StringArray names;

    for (const auto& choice : choices)
        names.add (choice.name.toString());

    return names;
}

//==============================================================================
Stylesheet::StyleClass::StyleClass (const juce::ValueTree& classNode)
    : node (classNode)
{
    recursive = static_cast<bool> (node.getProperty (IDs::recursive, false));

    const auto media = node.getChildWithName (IDs::media);

    if (media.isValid())
    {
        widthRange = readMediaRange (media, IDs::minWidth, IDs::maxWidth);
        heightRange = readMediaRange (media, IDs::minHeight, IDs::maxHeight);
    }
}

Stylesheet::StyleClass::~StyleClass()
{
    active.removeListener (this);
}

void Stylesheet::StyleClass::setActiveProperty (const juce::Value& value)
{
    active.referTo (value);
    active.addListener (this);
}

bool Stylesheet::StyleClass::isActive() const
{
    return static_cast<bool> (active.getValue());
}

bool Stylesheet::StyleClass::isValidForSize (int width, int height) const
{
    return widthRange.contains (width) && heightRange.contains (height);
}

void Stylesheet::StyleClass::valueChanged (juce::Value&)
{
    sendChangeMessage();
}

//==============================================================================
Stylesheet::Stylesheet (LayoutContext& owner)
    : builder (owner)
{
}

const juce::Identifier Stylesheet::plotViewClass { "plot-view" };
const juce::Identifier Stylesheet::noMarginClass { "nomargin" };
const juce::Identifier Stylesheet::groupClass { "group" };
const juce::Identifier Stylesheet::transparentClass { "transparent" };

Stylesheet::~Stylesheet()
{
    currentStyle.removeListener (&styleChangeForwarder);
    currentPalette.removeListener (this);
}

juce::ValueTree Stylesheet::createDefaultStyle()
{
    return juce::ValueTree (IDs::style, { { IDs::name, defaultName } },
    {
        juce::ValueTree (IDs::nodes),
        juce::ValueTree (IDs::classes, {},
        {
            juce::ValueTree (plotViewClass, { { IDs::border, 2 },
                                              { IDs::backgroundColor, "black" },
                                              { IDs::borderColor, "silver" },
                                              { IDs::display, IDs::displayContents } }),
            juce::ValueTree (noMarginClass, { { IDs::margin, 0 },
                                              { IDs::padding, 0 },
                                              { IDs::border, 0 } }),
            juce::ValueTree (groupClass, { { IDs::margin, 0 },
                                           { IDs::padding, 0 },
                                           { IDs::border, 0 },
                                           { IDs::flexDirection, IDs::flexDirectionColumn } }),
            juce::ValueTree (transparentClass, { { IDs::backgroundColor, "transparentblack" } })
        }),
        juce::ValueTree (IDs::types, {},
        {
            juce::ValueTree (IDs::slider, { { IDs::border, 0 },
                                            { IDs::sliderTextbox, IDs::sliderTextBoxes[2] } }),
            juce::ValueTree (IDs::toggleButton, { { IDs::border, 0 },
                                                  { IDs::maxHeight, 50 },
                                                  { IDs::captionSize, 0 },
                                                  { IDs::toggleText, "Active" } }),
            juce::ValueTree (IDs::textButton, { { IDs::border, 0 },
                                                { IDs::maxHeight, 50 },
                                                { IDs::captionSize, 0 } }),
            juce::ValueTree (IDs::comboBox, { { IDs::border, 0 },
                                              { IDs::maxHeight, 50 },
                                              { IDs::captionSize, 0 } }),
            juce::ValueTree (IDs::plot, { { IDs::border, 0 },
                                          { IDs::margin, 0 },
                                          { IDs::padding, 0 },
                                          { IDs::backgroundColor, "00000000" },
                                          { IDs::radius, 0 } }),
            juce::ValueTree (IDs::xyDragComponent, { { IDs::border, 0 },
                                                     { IDs::margin, 0 },
                                                     { IDs::padding, 0 },
                                                     { IDs::backgroundColor, "00000000" },
                                                     { IDs::radius, 0 } })
        })
    });
}

//==============================================================================
juce::var Stylesheet::getStyleProperty (const juce::Identifier& name, const juce::ValueTree& node,
                                        bool inherit, juce::ValueTree* definedHere) const
{
    const auto findIn = [&] (const std::vector<juce::ValueTree>& sources) -> juce::var
    {
        for (const auto& source : sources)
            if (const auto* value = findProperty (source, name, definedHere))
                return *value;

        if (definedHere != nullptr)
            *definedHere = juce::ValueTree();

        return builder.getPropertyDefault (name);
    };

    if (inherit && node == scopedNode && node.isValid())
        return findIn (scopedSources);

    return findIn (getStyleSources (node, inherit));
}

std::vector<juce::ValueTree> Stylesheet::getStyleSources (const juce::ValueTree& node, bool inherit) const
{
    std::vector<juce::ValueTree> sources;

    const auto add = [&sources] (const juce::ValueTree& tree)
    {
        if (tree.isValid() && std::find (sources.begin(), sources.end(), tree) == sources.end())
            sources.push_back (tree);
    };

    const auto addClasses = [&] (const juce::ValueTree& classesOf, bool recursiveOnly)
    {
        for (const auto* styleClass : getClassesNamedBy (classesOf.getProperty (IDs::className).toString()))
            if ((! recursiveOnly || styleClass->isRecursive()) && styleClass->isActive()
                && styleClass->isValidForSize (mediaWidth, mediaHeight))
                add (styleClass->getNode());
    };

    if (! inherit)
    {
        addClasses (node, true);
    }
    else
    {
        add (node);

        // Ids compared as text: making an Identifier of every id would search JUCE's string pool.
        const auto id = node.getProperty (IDs::id).toString();

        if (id.isNotEmpty())
            for (const auto& idNode : currentStyle.getChildWithName (IDs::nodes))
                if (idNode.getType() == juce::StringRef (id))
                {
                    add (idNode);
                    break;
                }

        addClasses (node, false);
        add (currentStyle.getChildWithName (IDs::types).getChildWithName (node.getType()));
    }

    // Ancestors give only their recursive classes' values: without such classes there is nothing to find.
    if (hasRecursiveClasses)
        for (auto parent = node.getParent(); parent.isValid() && parent.getType() != IDs::magic; parent = parent.getParent())
            addClasses (parent, true);

    return sources;
}

Stylesheet::ScopedStyleSources::ScopedStyleSources (const Stylesheet& stylesheet, const juce::ValueTree& node)
    : owner (stylesheet),
      previousNode (stylesheet.scopedNode),
      previousSources (std::move (stylesheet.scopedSources))
{
    // Cleared first: the sources are read without the previous scope's answers.
    owner.scopedNode = juce::ValueTree();
    owner.scopedSources = owner.getStyleSources (node);
    owner.scopedNode = node;
}

Stylesheet::ScopedStyleSources::~ScopedStyleSources()
{
    owner.scopedNode = previousNode;
    owner.scopedSources = std::move (previousSources);
}

void Stylesheet::setStyle (const juce::ValueTree& style)
{
    currentStyle.removeListener (&styleChangeForwarder);
    currentStyle = style;
    currentStyle.addListener (&styleChangeForwarder);
    updateColourPalette();
}

const std::vector<const Stylesheet::StyleClass*>& Stylesheet::getClassesNamedBy (const juce::String& classNames) const
{
    static const std::vector<const StyleClass*> none;

    if (classNames.isEmpty())
        return none;

    const auto cached = classListCache.find (classNames);

    if (cached != classListCache.end())
        return cached->second;

    std::vector<const StyleClass*> classes;

    for (const auto& word : juce::StringArray::fromTokens (classNames, " ", ""))
    {
        const auto found = styleClasses.find (word);

        if (found != styleClasses.end())
            classes.push_back (found->second.get());
    }

    return classListCache.emplace (classNames, std::move (classes)).first->second;
}

void Stylesheet::updateStyleClasses()
{
    classListCache.clear();
    styleClasses.clear();
    hasRecursiveClasses = false;

    for (const auto& classNode : currentStyle.getChildWithName (IDs::classes))
    {
        auto styleClass = std::make_unique<StyleClass> (classNode);

        if (classNode.hasProperty (IDs::active))
            styleClass->setActiveProperty (builder.getMagicState().getPropertyAsValue (classNode.getProperty (IDs::active).toString()));

        styleClass->addChangeListener (&builder);

        hasRecursiveClasses = hasRecursiveClasses || styleClass->isRecursive();

        // A name given twice is the first node of that name, as the style's own lookups find it.
        styleClasses.try_emplace (classNode.getType().toString(), std::move (styleClass));
    }
}

void Stylesheet::updateValidRanges()
{
    validWidth = { 0, unlimited };
    validHeight = { 0, unlimited };

    for (const auto& entry : styleClasses)
    {
        narrowValidRange (validWidth, entry.second->getWidthRange(), mediaWidth);
        narrowValidRange (validHeight, entry.second->getHeightRange(), mediaHeight);
    }
}

bool Stylesheet::setMediaSize (int width, int height)
{
    mediaWidth = width;
    mediaHeight = height;
    return validWidth.contains (width) && validHeight.contains (height);
}

//==============================================================================
void Stylesheet::addLookAndFeel (const juce::String& name, std::unique_ptr<juce::LookAndFeel> lookAndFeel)
{
    if (lookAndFeel == nullptr)
        return;

    // try_emplace leaves the argument alone when the name is taken, so the new object dies with it.
    lookAndFeels.try_emplace (name, std::move (lookAndFeel));
}

juce::LookAndFeel* Stylesheet::getLookAndFeel (const juce::ValueTree& node) const
{
    const auto name = getStyleProperty (IDs::lookAndFeel, node);

    if (name.isVoid())
        return nullptr;

    return getLookAndFeel (name.toString());
}

juce::LookAndFeel* Stylesheet::getLookAndFeel (const juce::String& name) const
{
    if (name.isEmpty())
        return nullptr;

    const auto found = lookAndFeels.find (name);
    return found != lookAndFeels.end() ? found->second.get() : nullptr;
}

juce::StringArray Stylesheet::getLookAndFeelNames() const
{
    juce::StringArray names;

    for (const auto& entry : lookAndFeels)
        names.add (entry.first);

    return names;
}

//==============================================================================
juce::Colour Stylesheet::parseColour (const juce::String& text)
{
    if (text.startsWithIgnoreCase ("transparent"))
        return juce::Colours::transparentBlack;

    // Every JUCE colour name stands for an opaque colour, so transparent black tells that the text is no name.
    const auto named = juce::Colours::findColourForName (text.trim(), juce::Colours::transparentBlack);

    if (named != juce::Colours::transparentBlack)
        return named;

    const auto digits = text.length() <= 7 ? "ff" + text : text;
    juce::uint32 argb = 0;

    for (auto p = digits.getCharPointer(); ! p.isEmpty();)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue (p.getAndAdvance());

        if (digit >= 0)
            argb = (argb << 4) | static_cast<juce::uint32> (digit);
    }

    return juce::Colour (argb);
}

juce::Colour Stylesheet::getColour (const juce::String& text) const
{
    if (text.isEmpty())
        return juce::Colours::transparentBlack;

    if (text.startsWithChar ('$'))
    {
        const auto entry = text.substring (1);

        if (! currentPalette.isValid() || entry.isEmpty())
            return juce::Colours::transparentBlack;

        return parseColour (currentPalette.getProperty (entry, "00000000").toString());
    }

    return parseColour (text);
}

juce::Image Stylesheet::getBackgroundImage (const juce::ValueTree& node) const
{
    const auto name = getStyleProperty (IDs::backgroundImage, node);

    if (name.isVoid())
        return {};

    return Resources::getImage (name.toString());
}

//==============================================================================
bool Stylesheet::isClassNode (const juce::ValueTree& tree) const
{
    return isChildOfStyleSection (tree, IDs::classes);
}

bool Stylesheet::isTypeNode (const juce::ValueTree& tree) const
{
    return isChildOfStyleSection (tree, IDs::types);
}

bool Stylesheet::isIdNode (const juce::ValueTree& tree) const
{
    return isChildOfStyleSection (tree, IDs::nodes);
}

bool Stylesheet::isColourPaletteNode (const juce::ValueTree& tree) const
{
    return isChildOfStyleSection (tree, IDs::palettes);
}

bool Stylesheet::isChildOfStyleSection (const juce::ValueTree& tree, const juce::Identifier& section) const
{
    const auto sectionNode = currentStyle.getChildWithName (section);
    return sectionNode.isValid() && tree.isValid() && tree.getParent() == sectionNode;
}

juce::StringArray Stylesheet::getStyleClassNames() const
{
    juce::StringArray names;

    for (const auto& classNode : currentStyle.getChildWithName (IDs::classes))
        names.add (classNode.getType().toString());

    return names;
}

juce::ValueTree Stylesheet::addStyleClass (const juce::String& name, juce::UndoManager* undo)
{
    if (name.isEmpty() || ! currentStyle.isValid())
        return {};

    auto classesNode = currentStyle.getOrCreateChildWithName (IDs::classes, undo);
    auto classNode = classesNode.getChildWithName (name);

    if (! classNode.isValid())
    {
        classNode = juce::ValueTree (name);
        classesNode.appendChild (classNode, undo);
    }

    return classNode;
}

void Stylesheet::deleteStyleClass (const juce::String& name, juce::UndoManager* undo)
{
    if (name.isEmpty())
        return;

    auto classesNode = currentStyle.getChildWithName (IDs::classes);
    const auto classNode = classesNode.getChildWithName (name);

    if (classNode.isValid())
        classesNode.removeChild (classNode, undo);
}

juce::StringArray Stylesheet::getPaletteEntryNames() const
{
    juce::StringArray names;

    for (int i = 0; i < currentPalette.getNumProperties(); ++i)
        names.add (currentPalette.getPropertyName (i).toString());

    return names;
}

void Stylesheet::addPaletteEntry (const juce::String& name, juce::Colour colour)
{
    if (name.isEmpty() || ! currentPalette.isValid() || currentPalette.hasProperty (name))
        return;

    // Eight digits keep the alpha: a shorter text would read back with "ff" in front.
    const auto text = juce::String::toHexString (static_cast<juce::int64> (colour.getARGB())).paddedLeft ('0', 8);
    currentPalette.setProperty (name, text, &builder.getUndoManager());
}

void Stylesheet::addListener (juce::ValueTree::Listener* listener)
{
    styleListeners.insert (listener);
}

void Stylesheet::removeListener (juce::ValueTree::Listener* listener)
{
    styleListeners.erase (listener);
}

void Stylesheet::StyleChangeForwarder::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A listener may go (or others come) while the ones before it are told: each is looked up again.
    const std::vector<juce::ValueTree::Listener*> listeners (owner.styleListeners.begin(), owner.styleListeners.end());

    for (auto* listener : listeners)
        if (owner.styleListeners.count (listener) > 0)
            listener->valueTreePropertyChanged (tree, property);
}

//==============================================================================
void Stylesheet::updateColourPalette()
{
    currentPalette.removeListener (this);
    currentPalette = juce::ValueTree();

    if (! currentStyle.isValid())
        return;

    // A style without palettes is given an empty default one: a repair of the stylesheet's own,
    // outside the undo history.
    auto palettes = currentStyle.getOrCreateChildWithName (IDs::palettes, nullptr);

    if (palettes.getNumChildren() == 0)
        palettes.appendChild (juce::ValueTree (defaultName), nullptr);

    currentPalette = palettes.getChild (0);
    currentPalette.addListener (this);
}

void Stylesheet::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    if (auto* root = builder.getRootItem())
        root->updateColours();
}

} // namespace vantor
