// The owned window link's rule that needs no window: which window on the way up from the owner's
// is its top-level one. The link on a real X server is tested through the tool box
// (Editor/ToolBoxOwnerTest.cpp).

#include <gtest/gtest.h>

#include <vantor_gui_magic/Native/vantor_OwnedWindowLink.h>

using vantor::OwnedWindowLink;

TEST (OwnedWindowLink, TheTopLevelWindowIsTheHighestOneAWindowManagerTookElseTheOneBelowTheRoot)
{
    const struct
    {
        const char* name;
        std::vector<bool> managed;
        int expected;
    } cases[] =
    {
        { "no windows",                                         {},                           -1 },
        { "a top-level window, no window manager",              { false },                    0 },
        { "a top-level window in a window manager's frame",     { true, false },              0 },
        { "a plug-in's editor in its host's window",            { false, false, false },      2 },
        { "the same in a frame",                                { false, false, true, false }, 2 },
        { "a managed window holding another managed one",       { true, false, true, false }, 2 },
        { "a top-level window the manager is still framing",    { false, false },             1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (OwnedWindowLink::topLevelIndex (c.managed), c.expected) << c.name;
}
