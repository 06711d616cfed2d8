#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vantor
{

class LayoutContext;

/** The engine's justification names ("centred", "top-left" ...) with their juce::Justification flags, in table order. */
juce::NamedValueSet makeJustificationsChoices();

/** The justification of one of those names, or fallback for any other text (the empty one included). */
juce::Justification findJustification (const juce::String& name, juce::Justification fallback);

/** The names of a choice table, in its order. */
juce::StringArray getChoiceNames (const juce::NamedValueSet& choices);

/** Answers what the value of a style property is for a layout node, from the current style node:
    the node's own attribute, its id entry ("Nodes"), its active classes ("Classes", with media
    ranges and activation), its type entry ("Types"), the recursive classes of its ancestors, then
    the builder's defaults. Owns the named look-and-feels, parses colour texts, finds background
    images and tracks the media size range within which no class changes its media state.
*/
class Stylesheet : private juce::ValueTree::Listener
{
    class StyleValues;
    struct ClassListValues;
    struct InheritedValues;

public:
    /** One style class: its node, activation (a GUI-state property or always), media ranges and recursion. */
    class StyleClass : public juce::ChangeBroadcaster,
                       private juce::Value::Listener
    {
    public:
        explicit StyleClass (const juce::ValueTree& classNode);
        ~StyleClass() override;

        /** Binds the class's activation to the value; a change sends an asynchronous change message. */
        void setActiveProperty (const juce::Value& value);

        bool isActive() const;
        bool isValidForSize (int width, int height) const;
        bool isRecursive() const noexcept                           { return recursive; }
        const juce::ValueTree& getNode() const noexcept              { return node; }
        juce::Range<int> getWidthRange() const noexcept              { return widthRange; }
        juce::Range<int> getHeightRange() const noexcept             { return heightRange; }

    private:
        void valueChanged (juce::Value&) override;

        juce::ValueTree node;
        juce::Value active { true };
        juce::Range<int> widthRange { 0, 0x7fffffff };
        juce::Range<int> heightRange { 0, 0x7fffffff };
        bool recursive = false;

        JUCE_DECLARE_NON_COPYABLE (StyleClass)
    };

    explicit Stylesheet (LayoutContext& owner);
    ~Stylesheet() override;

    /** The built-in style, a new tree on every call. */
    static juce::ValueTree createDefaultStyle();

    /** The classes of the built-in style, which the default layouts use: "plot-view", "nomargin",
        "group" and "transparent".
    */
    static const juce::Identifier plotViewClass, noMarginClass, groupClass, transparentClass;

    //==============================================================================
    /** The value of the property for the node, from the first of its style sources that holds it,
        else the builder's default. The sources, in order: the node, its id entry, its active
        classes, its type entry, then its ancestors' active recursive classes, nearest first; with
        inherit false only the recursive classes of the node and its ancestors count. definedHere,
        when given, receives the tree that answered, or an invalid tree when the builder's default
        did.
    */
    juce::var getStyleProperty (const juce::Identifier& name, const juce::ValueTree& node,
                                bool inherit = true, juce::ValueTree* definedHere = nullptr) const;

    /** While it exists, getStyleProperty answers for the node from its sources, read once when it is
        made: an item that reads all its values in one go makes one. Scopes nest (an item's refresh
        refreshes its children) and each must end before the one made before it. Nested scopes form
        one pass: each class list is read once in the pass, and a node's ancestors hand it their
        recursive classes' values from their own scopes, so styling a tree costs its class
        references, not those times its depth. Valid while neither the tree, the style, a class's
        activation nor the media size changes.
    */
    class ScopedStyleSources
    {
    public:
        ScopedStyleSources (const Stylesheet& stylesheet, const juce::ValueTree& node);
        ~ScopedStyleSources();

    private:
        friend class Stylesheet;
        struct Pass;

        /** The values the node hands its descendants: its recursive classes' over its ancestors'. */
        std::shared_ptr<const InheritedValues> getValuesForDescendants() const;

        const Stylesheet& owner;
        const ScopedStyleSources* const outer;
        std::unique_ptr<Pass> pass;
        Pass& shared;
        const juce::ValueTree node;
        juce::ValueTree idEntry, typeEntry;
        const ClassListValues* classes = nullptr;
        std::shared_ptr<const InheritedValues> fromAncestors;
        mutable std::shared_ptr<const InheritedValues> forDescendants;

        JUCE_DECLARE_NON_COPYABLE (ScopedStyleSources)
    };

    /** The number of class references (one class named in one node's "class") the stylesheet has
        read since it was made: the work styling costs, which tests and benches bound.
    */
    juce::int64 getClassReferencesRead() const noexcept        { return classReferencesRead; }

    /** The classes whose media range holds the current media size but not the one the valid ranges
        were last computed around, or the other way round: the classes a resize that left the valid
        ranges turns on or off.
    */
    std::unordered_set<const StyleClass*> getClassesChangedByMediaSize() const;

    /** True when the node's "class" names one of the classes (as the cascade reads the text). */
    bool namesAnyOf (const juce::ValueTree& node, const std::unordered_set<const StyleClass*>& classes) const;

    /** Makes the style node current and refreshes the palette. */
    void setStyle (const juce::ValueTree& style);
    const juce::ValueTree& getCurrentStyle() const noexcept       { return currentStyle; }
    const juce::ValueTree& getCurrentPalette() const noexcept     { return currentPalette; }

    /** Rebuilds the style classes from the current style's "Classes". */
    void updateStyleClasses();

    /** Recomputes the widest media size ranges around the current size in which no class enters or leaves its range. */
    void updateValidRanges();

    /** Stores the media size; true when it lies inside the valid ranges. */
    bool setMediaSize (int width, int height);

    juce::Range<int> getValidWidthRange() const noexcept          { return validWidth; }
    juce::Range<int> getValidHeightRange() const noexcept         { return validHeight; }

    //==============================================================================
    /** Adds a named look-and-feel; when the name is taken the new one is destroyed and the first stays. */
    void addLookAndFeel (const juce::String& name, std::unique_ptr<juce::LookAndFeel> lookAndFeel);

    /** The registered look-and-feel that the node's "lookAndFeel" style value names, or null. */
    juce::LookAndFeel* getLookAndFeel (const juce::ValueTree& node) const;

    /** The registered look-and-feel of that name, or null. */
    juce::LookAndFeel* getLookAndFeel (const juce::String& name) const;

    /** The registered names, sorted. */
    juce::StringArray getLookAndFeelNames() const;

    //==============================================================================
    /** "transparent..." is transparent black, a JUCE colour name that colour, else the hexadecimal
        digits as ARGB, with "ff" put in front of texts of 7 characters or fewer.
    */
    static juce::Colour parseColour (const juce::String& text);

    /** As parseColour, and "$name" is the entry of the current palette; empty text is transparent black. */
    juce::Colour getColour (const juce::String& text) const;

    /** The embedded image that the node's "background-image" names, or a null image. */
    juce::Image getBackgroundImage (const juce::ValueTree& node) const;

    //==============================================================================
    /** True when the tree is a direct child of the current style's "Classes", "Types", "Nodes" or "Palettes". */
    bool isClassNode (const juce::ValueTree& tree) const;
    bool isTypeNode (const juce::ValueTree& tree) const;
    bool isIdNode (const juce::ValueTree& tree) const;
    bool isColourPaletteNode (const juce::ValueTree& tree) const;

    juce::StringArray getStyleClassNames() const;
    juce::ValueTree addStyleClass (const juce::String& name, juce::UndoManager* undo);
    void deleteStyleClass (const juce::String& name, juce::UndoManager* undo);

    juce::StringArray getPaletteEntryNames() const;

    /** Adds a palette entry, written as 8 lower-case hexadecimal digits so it reads back unchanged. */
    void addPaletteEntry (const juce::String& name, juce::Colour colour);

    /** Registers a listener told of every property change inside the current style, whichever
        style that is (its valueTreePropertyChanged only), or takes it off; each costs the same
        however many listeners there are.
    */
    void addListener (juce::ValueTree::Listener* listener);
    void removeListener (juce::ValueTree::Listener* listener);

private:
    void updateColourPalette();
    bool isChildOfStyleSection (const juce::ValueTree& tree, const juce::Identifier& section) const;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** Listens to the current style once for all the stylesheet's listeners: a listener list of
        JUCE's own is searched on every addition and removal, which made building a layout
        quadratic in its items. An edit of a class restyles the items naming it first. */
    struct StyleChangeForwarder : public juce::ValueTree::Listener
    {
        explicit StyleChangeForwarder (Stylesheet& stylesheet) : owner (stylesheet) {}
        void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

        Stylesheet& owner;
    };

    LayoutContext& builder;
    std::unordered_set<juce::ValueTree::Listener*> styleListeners;
    StyleChangeForwarder styleChangeForwarder { *this };
    juce::ValueTree currentStyle;
    juce::ValueTree currentPalette;
    std::map<juce::String, std::unique_ptr<juce::LookAndFeel>> lookAndFeels;
    std::map<juce::String, std::unique_ptr<StyleClass>> styleClasses;
    bool hasRecursiveClasses = false;
    mutable const ScopedStyleSources* innermostScope = nullptr;
    mutable juce::int64 classReferencesRead = 0;

    /** The known classes a class list names, in its order; each list is split once until the classes are read again. */
    const std::vector<const StyleClass*>& getClassesNamedBy (const juce::String& classNames) const;
    mutable std::unordered_map<juce::String, std::vector<const StyleClass*>> classListCache;

    /** The answer of the cascade for a node without a scope: each class list read as it comes. */
    juce::var findUnscoped (const juce::Identifier& name, const juce::ValueTree& node, bool inherit,
                            juce::ValueTree* definedHere) const;

    /** The innermost scope made for the node, or null. */
    const ScopedStyleSources* findScope (const juce::ValueTree& node) const;

    int mediaWidth = 0, mediaHeight = 0;
    int rangesWidth = 0, rangesHeight = 0;
    juce::Range<int> validWidth { 0, 0x7fffffff };
    juce::Range<int> validHeight { 0, 0x7fffffff };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Stylesheet)
};

} // namespace vantor
