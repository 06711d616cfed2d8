/*
 * Checks how the folder for application data is resolved: an absolute XDG_CONFIG_HOME wins, else
 * .config under an absolute HOME, else an empty path.
 */
#include <gtest/gtest.h>

#include <vantor_gui_magic/Core/vantor_ApplicationDataFolder.h>

TEST (ApplicationDataFolder, ResolvesFromXdgConfigHomeThenHome)
{
    // A relative or tilde path counts as unset: "config" with HOME "/home/ann" gives
    // "/home/ann/.config", while a relative HOME leaves nothing to fall back on.
    const struct { const char* xdg; const char* home; const char* expected; } cases[] =
    {
        { "/srv/config",  "/home/ann", "/srv/config" },
        { nullptr,        "/home/ann", "/home/ann/.config" },
        { "",             "/home/ann", "/home/ann/.config" },
        { "config",       "/home/ann", "/home/ann/.config" },
        { "~/config",     "/home/ann", "/home/ann/.config" },
        { nullptr,        nullptr,     "" },
        { "",             "",          "" },
        { "config",       "ann",       "" },
        { nullptr,        "./ann",     "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (vantor::resolveApplicationDataFolder (c.xdg, c.home).getFullPathName(), juce::String (c.expected))
            << "XDG_CONFIG_HOME=" << (c.xdg != nullptr ? c.xdg : "(unset)")
            << " HOME=" << (c.home != nullptr ? c.home : "(unset)");
}
