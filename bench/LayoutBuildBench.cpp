// Measures the two embedded layouts as the program uses them: loading one into a GUI state with the
// engine's factories and look-and-feels registered, building its component tree and laying it out at
// the size its screen gives it, and then painting what was built. Then measures the costliest layouts
// the loader's bounds still accept, the figures its class comment states.

#include <vantor_gui_magic/Core/vantor_LayoutText.h>
#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>

#include "BinaryData.h"
#include "EmbeddedTypefaces.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    double millisecondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    void printSpread (const char* name, const char* what, int width, int height, std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        std::printf ("%-16s %-24s at %dx%d: median %.3f ms, min %.3f ms, max %.3f ms over %zu runs\n", name, what,
                     width, height, values[values.size() / 2], values.front(), values.back(), values.size());
    }

    void measure (const char* name, const char* layout, int width, int height, int runs)
    {
        std::vector<double> building, painting;

        for (int i = 0; i < runs; ++i)
        {
            const auto buildStart = Clock::now();

            vantor::MagicGUIState state;
            vantor::MagicGUIBuilder builder (state);
            builder.registerJUCELookAndFeels();
            builder.registerJUCEFactories();
            state.setGuiValueTree (layout);

            juce::Component parent;
            parent.setSize (width, height);
            builder.createGUI (parent);
            builder.updateLayout();

            building.push_back (millisecondsSince (buildStart));

            const auto paintStart = Clock::now();
            juce::Image frame (juce::Image::ARGB, width, height, true);
            juce::Graphics g (frame);
            parent.paintEntireComponent (g, false);
            painting.push_back (millisecondsSince (paintStart));
        }

        printSpread (name, "load + build + layout", width, height, building);
        printSpread (name, "first paint", width, height, painting);
    }

    using Limits = vantor::LayoutText;

    const juce::String recursiveStyle { R"(<Styles selected="s"><Style name="s"><Classes>)"
                                        R"(<deep border="1" padding="1" margin="1" radius="3" background-color="ff202020" caption-color="ffe0e0e0" recursive="1"/>)"
                                        R"(</Classes></Style></Styles>)" };

    /** Views nested to the deepest level, each with a recursive class, a caption and a label. */
    juce::String deepestLayout()
    {
        juce::String views;

        for (int level = 2; level < Limits::maxDepth; ++level)
            views << R"(<View class="deep" caption="level )" << level << R"(" flex-direction=")"
                  << (level % 2 == 0 ? "row" : "column") << R"("><Label text="x"/>)";

        for (int level = 2; level < Limits::maxDepth; ++level)
            views << "</View>";

        return "<magic>" + recursiveStyle + views + "</magic>";
    }

    /** One view of the given display with as many captioned children as one element may have. */
    juce::String widestLayout (const char* display)
    {
        juce::String children;

        for (int i = 0; i < Limits::maxChildren; ++i)
            children << R"(<Label class="deep" caption="c)" << i << R"(" tab-caption="t)" << i << R"(" text="label )" << i << R"("/>)";

        return "<magic>" + recursiveStyle + R"(<View display=")" + display + R"(">)" + children + "</View></magic>";
    }

    /** As many elements as a layout may hold: a chain of nested views of the given display, each
        holding as many labels as fit. */
    juce::String fullestLayout (int views, const char* display)
    {
        const int perView = juce::jmin (Limits::maxChildren - 1, (Limits::maxElements - 8) / views - 1);
        juce::String body;

        for (int v = 0; v < views; ++v)
        {
            body << R"(<View class="deep" display=")" << display << R"(" caption="v)" << v << R"(" tab-caption="v)" << v << R"(">)";

            for (int i = 0; i < perView; ++i)
                body << R"(<Label tab-caption="t)" << i << R"(" text="l)" << i << R"("/>)";
        }

        for (int v = 0; v < views; ++v)
            body << "</View>";

        return "<magic>" + recursiveStyle + "<View>" + body + "</View></magic>";
    }

    /** Labels whose captions and texts are the longest values an attribute may have, as many as
        the whole text may hold. */
    juce::String longestTextsLayout (int labels)
    {
        const auto longest = juce::String::repeatedString ("W ", Limits::maxAttributeBytes / 2 - 8);
        juce::String body;

        for (int i = 0; i < labels; ++i)
            body << R"(<Label caption=")" << longest << R"(" text=")" << longest << R"("/>)";

        return "<magic><View>" + body + "</View></magic>";
    }

    void measureBound (const char* name, const juce::String& layout)
    {
        const auto text = layout.toStdString();
        const auto accepted = Limits::parse (text.data(), text.size()) != nullptr;
        std::printf ("%-22s %7zu bytes, %s\n", name, text.size(), accepted ? "accepted" : "REFUSED");

        if (accepted)
            measure (name, text.c_str(), 800, 600, 5);
    }
}

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;

    // As the program does at start: the embedded face is the default typeface, so texts are drawn.
    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    lookAndFeel.setDefaultSansSerifTypefaceName ("SimHei");
    EmbeddedTypefaces::useAsDefaultTypeface (lookAndFeel);

    measure ("magic_xml", BinaryData::magic_xml, 573, 398, 200);
    measure ("update_xml", BinaryData::update_xml, 274, 264, 200);

    measureBound ("deepest", deepestLayout());
    measureBound ("widest flexbox", widestLayout ("flexbox"));
    measureBound ("widest tabbed", widestLayout ("tabbed"));
    measureBound ("widest contents", widestLayout ("contents"));
    for (const auto* display : { "flexbox", "tabbed", "contents" })
        for (const auto views : { 4, 8, Limits::maxDepth - 3 })
            measureBound ((juce::String ("fullest ") + display + " " + juce::String (views)).toRawUTF8(), fullestLayout (views, display));
    measureBound ("longest texts 1", longestTextsLayout (1));
    measureBound ("longest texts all", longestTextsLayout (Limits::maxTextBytes / (2 * Limits::maxAttributeBytes) - 1));
    return 0;
}
