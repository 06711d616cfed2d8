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
namespace
{
    // Identifiers are pooled: the address of the name tells one from another.
    struct IdentifierHash
    {
        size_t operator() (const juce::Identifier& name) const noexcept
        {
            return std::hash<const void*>() (name.getCharPointer().getAddress());
        }
    };
}

/** The values of a run of style trees: for each property, the first tree of the run that holds it. */
class Stylesheet::StyleValues
{
public:
    /** A value with the tree holding it. */
    struct Entry
    {
        juce::var value;
        juce::ValueTree tree;
    };

    /** Adds the tree's properties that no earlier tree of the run held. */
    void addTree (const juce::ValueTree& tree)
    {
        entries.reserve (entries.size() + static_cast<size_t> (tree.getNumProperties()));

        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto name = tree.getPropertyName (i);
            entries.try_emplace (name, Entry { tree.getProperty (name), tree });
        }
    }

    /** Adds every value of the other run that this one does not hold. */
    void addRun (const StyleValues& other)
    {
        for (const auto& entry : other.entries)
            entries.insert (entry);
    }

    bool isEmpty() const noexcept           { return entries.empty(); }
    size_t size() const noexcept            { return entries.size(); }

    /** The entry of the property, or null; it stays where it is while the run lives. */
    const Entry* findEntry (const juce::Identifier& name) const
    {
        const auto found = entries.find (name);
        return found != entries.end() ? &found->second : nullptr;
    }

    /** The value of the property, or null; definedHere, when given, receives the tree holding it. */
    const juce::var* find (const juce::Identifier& name, juce::ValueTree* definedHere) const
    {
        return valueOf (findEntry (name), definedHere);
    }

    /** The entry's value, or null for none; definedHere, when given, receives the tree holding it. */
    static const juce::var* valueOf (const Entry* entry, juce::ValueTree* definedHere)
    {
        if (entry == nullptr)
            return nullptr;

        if (definedHere != nullptr)
            *definedHere = entry->tree;

        return &entry->value;
    }

private:
    std::unordered_map<juce::Identifier, Entry, IdentifierHash> entries;
};

/** The values of the active classes one "class" text names, all of them and the recursive ones. */
struct Stylesheet::ClassListValues
{
    /** The recursive classes' values: all of them when every active class named is recursive. */
    const StyleValues& getRecursive() const noexcept    { return allRecursive ? all : recursiveOnly; }

    StyleValues all, recursiveOnly;
    bool allRecursive = false;
};

/** What a node hands its descendants: its active recursive classes' values over its ancestors'.
    A layer refers to its classes' values (which the pass keeps) and copies those below while they
    are few, else links to them and keeps its answer for each name asked: so a lookup costs a hash
    look-up or two however deep the tree, and making a layer costs at most a few values. */
struct Stylesheet::InheritedValues
{
    /** The value of the property in the nearest layer holding it, or null. */
    const juce::var* find (const juce::Identifier& name, juce::ValueTree* definedHere) const
    {
        return StyleValues::valueOf (findEntry (name), definedHere);
    }

    /** The entry of the property in the nearest layer holding it, or null. */
    const StyleValues::Entry* findEntry (const juce::Identifier& name) const
    {
        if (below == nullptr)
            return findInThisLayer (name);

        const auto known = answers.find (name);

        if (known != answers.end())
            return known->second;

        const auto* entry = findInThisLayer (name);
        return answers.emplace (name, entry != nullptr ? entry : below->findEntry (name)).first->second;
    }

    const StyleValues* own = nullptr;
    StyleValues copiedBelow;
    std::shared_ptr<const InheritedValues> below;

    /** The values of this layer and those it links to, each counted once per layer. */
    size_t totalSize = 0;

    /** The class list values last laid over the ancestors' (the same list over itself adds nothing). */
    const ClassListValues* top = nullptr;

private:
    const StyleValues::Entry* findInThisLayer (const juce::Identifier& name) const
    {
        if (own != nullptr)
            if (const auto* entry = own->findEntry (name))
                return entry;

        return copiedBelow.findEntry (name);
    }

    /** A linked layer's answers, null where no layer holds the name, kept as they are asked: a
        few names asked by many nodes, each answered from a few values instead of the many held. */
    mutable std::unordered_map<juce::Identifier, const StyleValues::Entry*, IdentifierHash> answers;
};

/** What the scopes of one pass share: each class text's values, read once, and each layer of
    inherited values, made once for all the nodes whose ancestors name the same classes. */
struct Stylesheet::ScopedStyleSources::Pass
{
    /** The values the classes hand down laid over those from below them. */
    std::shared_ptr<const InheritedValues> layOver (const ClassListValues& listValues,
                                                    std::shared_ptr<const InheritedValues> below);

    std::unordered_map<const std::vector<const StyleClass*>*, ClassListValues> classLists;
    std::map<std::pair<const ClassListValues*, const InheritedValues*>, std::shared_ptr<const InheritedValues>> layers;
    const ClassListValues none {};
    const std::shared_ptr<const InheritedValues> nothingInherited = std::make_shared<const InheritedValues>();
};

namespace
{
    /** The entry of the style section whose type is the name given as text, or an invalid tree. */
    juce::ValueTree findEntryNamed (const juce::ValueTree& section, const juce::String& name)
    {
        // Compared as text: making an Identifier of every name would search JUCE's string pool.
        if (name.isNotEmpty())
            for (const auto& entry : section)
                if (entry.getType() == juce::StringRef (name))
                    return entry;

        return {};
    }
}

juce::var Stylesheet::getStyleProperty (const juce::Identifier& name, const juce::ValueTree& node,
                                        bool inherit, juce::ValueTree* definedHere) const
{
    const auto* scope = innermostScope != nullptr && innermostScope->node == node && node.isValid() ? innermostScope : nullptr;

    if (scope == nullptr)
        return findUnscoped (name, node, inherit, definedHere);

    const auto found = [&]() -> const juce::var*
    {
        if (! inherit)
            return scope->getValuesForDescendants()->find (name, definedHere);

        for (const auto* tree : { &scope->node, &scope->idEntry })
            if (const auto* value = findProperty (*tree, name, definedHere))
                return value;

        if (const auto* value = scope->classes->all.find (name, definedHere))
            return value;

        if (const auto* value = findProperty (scope->typeEntry, name, definedHere))
            return value;

        return scope->fromAncestors->find (name, definedHere);
    }();

    if (found != nullptr)
        return *found;

    if (definedHere != nullptr)
        *definedHere = juce::ValueTree();

    return builder.getPropertyDefault (name);
}

juce::var Stylesheet::findUnscoped (const juce::Identifier& name, const juce::ValueTree& node, bool inherit,
                                    juce::ValueTree* definedHere) const
{
    const auto findInClasses = [&] (const juce::ValueTree& classesOf, bool recursiveOnly) -> const juce::var*
    {
        const auto& classes = getClassesNamedBy (classesOf.getProperty (IDs::className).toString());

        for (const auto* styleClass : classes)
        {
            ++classReferencesRead;

            if ((! recursiveOnly || styleClass->isRecursive()) && styleClass->isActive()
                && styleClass->isValidForSize (mediaWidth, mediaHeight))
                if (const auto* value = findProperty (styleClass->getNode(), name, definedHere))
                    return value;
        }

        return nullptr;
    };

    const auto found = [&]() -> const juce::var*
    {
        if (! inherit)
        {
            if (const auto* value = findInClasses (node, true))
                return value;
        }
        else
        {
            if (const auto* value = findProperty (node, name, definedHere))
                return value;

            if (const auto* value = findProperty (findEntryNamed (currentStyle.getChildWithName (IDs::nodes),
                                                                  node.getProperty (IDs::id).toString()),
                                                  name, definedHere))
                return value;

            if (const auto* value = findInClasses (node, false))
                return value;

            if (const auto* value = findProperty (currentStyle.getChildWithName (IDs::types).getChildWithName (node.getType()),
                                                  name, definedHere))
                return value;
        }

        // Ancestors give only their recursive classes' values: without such classes there is nothing to find.
        if (hasRecursiveClasses)
            for (auto parent = node.getParent(); parent.isValid() && parent.getType() != IDs::magic; parent = parent.getParent())
                if (const auto* value = findInClasses (parent, true))
                    return value;

        return nullptr;
    }();

    if (found != nullptr)
        return *found;

    if (definedHere != nullptr)
        *definedHere = juce::ValueTree();

    return builder.getPropertyDefault (name);
}

const Stylesheet::ScopedStyleSources* Stylesheet::findScope (const juce::ValueTree& node) const
{
    for (auto* scope = innermostScope; scope != nullptr; scope = scope->outer)
        if (scope->node == node)
            return scope;

    return nullptr;
}

Stylesheet::ScopedStyleSources::ScopedStyleSources (const Stylesheet& stylesheet, const juce::ValueTree& scopedNode)
    : owner (stylesheet),
      outer (stylesheet.innermostScope),
      pass (outer == nullptr ? std::make_unique<Pass>() : nullptr),
      shared (outer == nullptr ? *pass : outer->shared),
      node (scopedNode)
{
    // The values of the active classes a node names, read once in the pass.
    const auto classesOf = [this] (const juce::ValueTree& tree) -> const ClassListValues&
    {
        const auto& named = owner.getClassesNamedBy (tree.getProperty (IDs::className).toString());

        if (named.empty())
            return shared.none;

        const auto known = shared.classLists.find (&named);

        if (known != shared.classLists.end())
            return known->second;

        std::vector<const StyleClass*> active;

        for (const auto* styleClass : named)
        {
            ++owner.classReferencesRead;

            if (styleClass->isActive() && styleClass->isValidForSize (owner.mediaWidth, owner.mediaHeight))
                active.push_back (styleClass);
        }

        auto& values = shared.classLists[&named];
        values.allRecursive = std::all_of (active.begin(), active.end(), [] (const StyleClass* c) { return c->isRecursive(); });

        for (const auto* styleClass : active)
        {
            values.all.addTree (styleClass->getNode());

            if (! values.allRecursive && styleClass->isRecursive())
                values.recursiveOnly.addTree (styleClass->getNode());
        }

        return values;
    };

    const auto& style = owner.currentStyle;
    idEntry = findEntryNamed (style.getChildWithName (IDs::nodes), node.getProperty (IDs::id).toString());
    typeEntry = style.getChildWithName (IDs::types).getChildWithName (node.getType());
    classes = &classesOf (node);

    // The ancestors' values come from the nearest ancestor with a scope of its own (usually the
    // parent, refreshing its children); those above it that have none are read here, outermost first.
    std::vector<const ClassListValues*> unscopedAncestors;
    fromAncestors = shared.nothingInherited;

    if (owner.hasRecursiveClasses)
    {
        for (auto parent = node.getParent(); parent.isValid() && parent.getType() != IDs::magic; parent = parent.getParent())
        {
            if (const auto* scope = owner.findScope (parent))
            {
                fromAncestors = scope->getValuesForDescendants();
                break;
            }

            unscopedAncestors.push_back (&classesOf (parent));
        }

        for (auto ancestor = unscopedAncestors.rbegin(); ancestor != unscopedAncestors.rend(); ++ancestor)
            fromAncestors = shared.layOver (**ancestor, fromAncestors);
    }

    owner.innermostScope = this;
}

Stylesheet::ScopedStyleSources::~ScopedStyleSources()
{
    owner.innermostScope = outer;
}

std::shared_ptr<const Stylesheet::InheritedValues> Stylesheet::ScopedStyleSources::getValuesForDescendants() const
{
    if (forDescendants == nullptr)
        forDescendants = shared.layOver (*classes, fromAncestors);

    return forDescendants;
}

std::shared_ptr<const Stylesheet::InheritedValues>
    Stylesheet::ScopedStyleSources::Pass::layOver (const ClassListValues& listValues, std::shared_ptr<const InheritedValues> below)
{
    // Nothing recursive adds nothing; the same classes laid over themselves add nothing either.
    if (listValues.getRecursive().isEmpty() || below->top == &listValues)
        return below;

    // Nodes whose ancestors name the same classes in the same order share their layers (and the
    // answers those keep); the map holds each layer below too, so no key's address is used again.
    auto& known = layers[{ &listValues, below.get() }];

    if (known != nullptr)
        return known;

    // Values below are copied while they are few; more are linked, so that a chain of views each
    // naming other classes with many properties does not copy them all at every level.
    constexpr size_t mostCopied = 64;

    auto layer = std::make_shared<InheritedValues>();
    layer->own = &listValues.getRecursive();
    layer->top = &listValues;

    if (below->totalSize <= mostCopied)
    {
        for (auto* run = below.get(); run != nullptr; run = run->below.get())
        {
            if (run->own != nullptr)
                layer->copiedBelow.addRun (*run->own);

            layer->copiedBelow.addRun (run->copiedBelow);
        }

        layer->totalSize = listValues.getRecursive().size() + layer->copiedBelow.size();
    }
    else
    {
        layer->totalSize = listValues.getRecursive().size() + below->totalSize;
        layer->below = std::move (below);
    }

    known = layer;
    return layer;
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
    rangesWidth = mediaWidth;
    rangesHeight = mediaHeight;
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

std::unordered_set<const Stylesheet::StyleClass*> Stylesheet::getClassesChangedByMediaSize() const
{
    std::unordered_set<const StyleClass*> changed;

    for (const auto& entry : styleClasses)
        if (entry.second->isValidForSize (mediaWidth, mediaHeight) != entry.second->isValidForSize (rangesWidth, rangesHeight))
            changed.insert (entry.second.get());

    return changed;
}

bool Stylesheet::namesAnyOf (const juce::ValueTree& node, const std::unordered_set<const StyleClass*>& classes) const
{
    if (classes.empty())
        return false;

    const auto& named = getClassesNamedBy (node.getProperty (IDs::className).toString());
    classReferencesRead += static_cast<juce::int64> (named.size());

    return std::any_of (named.begin(), named.end(), [&classes] (const StyleClass* styleClass)
    {
        return classes.count (styleClass) > 0;
    });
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
    // The items that name the class (as text, anywhere in their "class") are restyled once each,
    // with their subtrees, which hold every item that may inherit from them.
    if (owner.isClassNode (tree))
        if (auto* root = owner.builder.getRootItem())
        {
            const auto name = tree.getType().toString();
            root->restyleWhere ([&name] (const juce::ValueTree& node)
            {
                return node.getProperty (IDs::className).toString().contains (name);
            });
        }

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
