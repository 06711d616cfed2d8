// Measures loading an embedded layout into a GUI state, building its component tree and laying it
// out at the size its screen gives it.

#include <vantor_gui_magic/General/vantor_MagicGUIBuilder.h>

#include "BinaryData.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
    void measure (const char* name, const char* layout, int width, int height, int runs)
    {
        std::vector<double> milliseconds;

        for (int i = 0; i < runs; ++i)
        {
            const auto start = std::chrono::steady_clock::now();

            vantor::MagicGUIState state;
            vantor::MagicGUIBuilder builder (state);
            state.setGuiValueTree (layout);

            juce::Component parent;
            parent.setSize (width, height);
            builder.setParent (&parent);
            builder.updateComponents();
            builder.updateLayout();

            milliseconds.push_back (std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
        }

        std::sort (milliseconds.begin(), milliseconds.end());
        std::printf ("%-10s load + build + layout at %dx%d: median %.3f ms, min %.3f ms, max %.3f ms over %d runs\n",
                     name, width, height, milliseconds[milliseconds.size() / 2], milliseconds.front(), milliseconds.back(), runs);
    }
}

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;

    measure ("magic_xml", BinaryData::magic_xml, 573, 398, 200);
    measure ("update_xml", BinaryData::update_xml, 274, 264, 200);
    return 0;
}
