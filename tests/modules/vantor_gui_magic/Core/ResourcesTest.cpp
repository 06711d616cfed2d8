/*
 * Holds vantor::Resources to the table embedded in BinaryData: its list of names must match the
 * table entry by entry, and its images are looked up by those names and decoded. A name that is
 * unknown, or that belongs to data other than an image, must give a null image instead of an
 * error. The expected counts and sizes are fixed numbers, so adding or removing a resource means
 * changing them here too.
 */
#include <vantor_gui_magic/Core/vantor_Resources.h>

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

/** The hash the resource table looks names up by. */
unsigned int tableHash (const char* name)
{
    // Unsigned arithmetic wraps on overflow, so long names still have a defined hash.
    unsigned int hash = 0;

    for (; *name != 0; ++name)
        hash = 31u * hash + (unsigned int) (signed char) *name;

    return hash;
}

} // namespace

TEST (ResourcesTest, NamesFollowTheTableOrder)
{
    const auto names = vantor::Resources::getResourceFileNames();

    ASSERT_EQ (names.size(), 94);
    ASSERT_EQ (BinaryData::namedResourceListSize, 94);

    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ (names[i], juce::String::fromUTF8 (BinaryData::namedResourceList[i])) << i;

    EXPECT_EQ (names[0], "magic_xml");
    EXPECT_EQ (names[3], "update_mac_xml");
    EXPECT_EQ (names[93], "updateOverImage_png");

    // The comparison is case-sensitive: names differing only in case count as two.
    auto unique = names;
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), names.size());
}

TEST (ResourcesTest, KnownImagesDecodeWithTheirSizes)
{
    struct Case
    {
        const char* name;
        int width, height;
    };

    const std::vector<Case> cases {
        { "Sliderbutton_png", 46, 29 },
        { "progress_png", 210, 3 },
        { "background3x_png", 1719, 1350 },
    };

    for (const auto& c : cases)
    {
        const auto image = vantor::Resources::getImage (c.name);
        ASSERT_TRUE (image.isValid()) << c.name;
        EXPECT_EQ (image.getWidth(), c.width) << c.name;
        EXPECT_EQ (image.getHeight(), c.height) << c.name;
    }
}

TEST (ResourcesTest, EveryEmbeddedPngDecodes)
{
    int images = 0;

    for (const auto& name : vantor::Resources::getResourceFileNames())
    {
        if (! name.endsWith ("_png"))
            continue;

        ++images;
        EXPECT_TRUE (vantor::Resources::getImage (name).isValid()) << name;
    }

    EXPECT_EQ (images, 87);
}

TEST (ResourcesTest, NamesOutsideTheImagesGiveANullImage)
{
    // A name built to share the table hash of "Sliderbutton_png" without being that name.
    const char* const hashTwin = "Sliderbutton_poH";
    // After the shared start, "ng" adds 31 * 110 + 103 = 3513 and "oH" adds 31 * 111 + 72 = 3513,
    // so the hashes agree and only comparing the names themselves can tell them apart.
    ASSERT_EQ (tableHash (hashTwin), tableHash ("Sliderbutton_png"));

    for (const auto* name : { "", "missing_png", "sliderbutton_png", "Sliderbutton", hashTwin,
                              "magic_xml", "OpenSansRegular_ttf", "pack_zip" })
        EXPECT_TRUE (vantor::Resources::getImage (name).isNull()) << "'" << name << "'";
}
