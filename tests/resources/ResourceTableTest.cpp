/*
 * Checks the table of embedded resources that BinaryData offers: its names and their order, the
 * data behind a name, and the rule that turns a name into a hash. Expected names and pixel sizes
 * stand in constant tables that the tests walk, beside the list BinaryData itself publishes. Two
 * helpers go through getNamedResource, one to decode an image and one to compare first bytes, and
 * both turn a failed lookup into a plain test failure. The tests share no changing state, so their
 * order does not matter.
 */
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "BinaryData.h"

#include <cstring>

namespace
{
    // The order counts, because the list is compared index by index. A resource added or removed
    // changes this table, the asserted count of 94 and, for a name ending in _png, the 87 images
    // counted further down.
    const char* const expectedNames[] =
    {
    "magic_xml", "magic_mac_xml", "update_xml", "update_mac_xml",
    "AlibabaPuHuiTiRegular_ttf", "OpenSansRegular_ttf", "pack_zip", "acquiesce_png",
    "acquiesce_en_png", "alertcircle1x_png", "background1x_png", "blackbtn_png",
    "blackUpdate_png", "checkcontained1x_png", "combobox_png", "dropdown1x_png",
    "Dropon_png", "explain_png", "helpcirclecontained1x_png", "increase1x_png",
    "labelshade_png", "language1x_png", "logo1x_png", "mask_png",
    "microphone1x_png", "microphonebtn_png", "minbtn_png", "off1x_png",
    "orangebtn_png", "orangeUpdate_png", "overlay_png", "overlay_normal_png",
    "popupmenu_png", "progress_png", "reduce1x_png", "reset_normal_png",
    "reset_over_png", "Slideno1X_png", "sliderbackground_png", "Sliderbutton_png",
    "Status_icon_no1x_png", "Status_icon_yes1x_png", "update_png", "background2x_png",
    "close2x_png", "dropdown2x_png", "increase2x_png", "language2x_png",
    "logo2x_png", "microphone2x_png", "off2x_png", "reduce2x_png",
    "Slide_button2x_png", "Sliding_Background2x_png", "background_mac_png", "background3x_png",
    "close3x_png", "close_orange_png", "close_red_png", "dropdown3x_png",
    "editorbackground_png", "finish_png", "finisheset_en_png", "finishreset_ch_png",
    "icon_png", "increase3x_png", "language3x_png", "logo3x_png",
    "microphone3x_png", "morenbtn_png", "off3x_png", "orangeupdate_down_png",
    "orangeupdate_normal_png", "orangeupdate_over_png", "reduce3x_png", "Slide_button3x_png",
    "Sliding_Background3x_png", "closeNormalImage_png", "closeNormalImage_update_png", "closeOverImage_png",
    "closeOverImage_update_png", "increase_down_png", "increase_normal_png", "increase_over_png",
    "minNormalImage_png", "minOverImage_png", "orangetip_png", "questionNormalImage_png",
    "questionOverImage_png", "reduce_down_png", "reduce_normal_png", "reduce_over_png",
    "updatecom_png", "updateOverImage_png",
    };

    struct ImageSize
    {
        const char* name;
        int width, height;
    };

    // The images whose pixel sizes the program's layout relies on.
    const ImageSize placedImages[] =
    {
    { "acquiesce_png", 92, 28 },
    { "acquiesce_en_png", 119, 28 },
    { "alertcircle1x_png", 12, 12 },
    { "background1x_png", 573, 450 },
    { "blackbtn_png", 72, 22 },
    { "blackUpdate_png", 210, 32 },
    { "checkcontained1x_png", 12, 12 },
    { "combobox_png", 92, 26 },
    { "Dropon_png", 48, 48 },
    { "explain_png", 288, 135 },
    { "labelshade_png", 91, 24 },
    { "language1x_png", 48, 48 },
    { "microphonebtn_png", 35, 35 },
    { "off1x_png", 32, 32 },
    { "overlay_png", 573, 450 },
    { "overlay_normal_png", 573, 450 },
    { "popupmenu_png", 92, 90 },
    { "progress_png", 210, 3 },
    { "reset_normal_png", 42, 42 },
    { "reset_over_png", 42, 42 },
    { "Slideno1X_png", 46, 29 },
    { "sliderbackground_png", 510, 39 },
    { "Sliderbutton_png", 46, 29 },
    { "Status_icon_no1x_png", 6, 6 },
    { "Status_icon_yes1x_png", 6, 6 },
    { "update_png", 78, 78 },
    { "background3x_png", 1719, 1350 },
    { "dropdown3x_png", 60, 60 },
    { "editorbackground_png", 399, 234 },
    { "finish_png", 48, 48 },
    { "finisheset_en_png", 696, 147 },
    { "finishreset_ch_png", 468, 147 },
    { "logo3x_png", 279, 81 },
    { "microphone3x_png", 60, 60 },
    { "orangeupdate_down_png", 630, 96 },
    { "orangeupdate_normal_png", 630, 96 },
    { "orangeupdate_over_png", 630, 96 },
    { "closeNormalImage_png", 60, 60 },
    { "closeNormalImage_update_png", 48, 48 },
    { "closeOverImage_png", 60, 60 },
    { "closeOverImage_update_png", 48, 48 },
    { "increase_down_png", 32, 32 },
    { "increase_normal_png", 32, 32 },
    { "increase_over_png", 32, 32 },
    { "minNormalImage_png", 60, 60 },
    { "minOverImage_png", 60, 60 },
    { "orangetip_png", 6, 6 },
    { "questionNormalImage_png", 48, 48 },
    { "questionOverImage_png", 48, 48 },
    { "reduce_down_png", 32, 32 },
    { "reduce_normal_png", 96, 96 },
    { "reduce_over_png", 32, 32 },
    { "updatecom_png", 822, 792 },
    { "updateOverImage_png", 78, 78 },
    };

    // Decodes straight from the embedded bytes. An unknown name gives a null image, whose width
    // and height read as 0, so callers see a mismatch or an invalid image and need no check of
    // their own.
    juce::Image loadImage (const char* name)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
    }

    // The length is compared before memcmp runs, so a resource shorter than the prefix gives false
    // and is not read past its end. The comparison is by bytes because a signature may hold zeros,
    // at which a string comparison would stop.
    bool startsWith (const char* name, const void* prefix, size_t prefixSize)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        return data != nullptr && (size_t) size >= prefixSize && std::memcmp (data, prefix, prefixSize) == 0;
    }
}

TEST (ResourceTable, ListsAllNamesInTableOrder)
{
    constexpr auto expectedCount = (int) (sizeof (expectedNames) / sizeof (expectedNames[0]));
    static_assert (expectedCount == 94);
    // Fatal, because the loop below indexes the published list up to expectedCount, and a shorter
    // list would be read past its end.
    ASSERT_EQ (BinaryData::namedResourceListSize, expectedCount);

    for (int i = 0; i < expectedCount; ++i)
        EXPECT_STREQ (BinaryData::namedResourceList[i], expectedNames[i]) << "at index " << i;
}

TEST (ResourceTable, EveryNameFindsNonEmptyData)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        // Starts at -1 so that a lookup that leaves size untouched fails the check for more than 0
        // bytes.
        int size = -1;
        const auto* name = BinaryData::namedResourceList[i];
        EXPECT_NE (BinaryData::getNamedResource (name, size), nullptr) << name;
        EXPECT_GT (size, 0) << name;
    }
}

TEST (ResourceTable, EveryPngDecodes)
{
    int images = 0;

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String name (BinaryData::namedResourceList[i]);

        if (name.endsWith ("_png"))
        {
            ++images;
            EXPECT_TRUE (loadImage (name.toRawUTF8()).isValid()) << name;
        }
    }

    // 94 names less four layouts, two fonts and one archive leave 87. The exact count also catches
    // a loop that matched no name and so checked nothing.
    EXPECT_EQ (images, 87);
}

TEST (ResourceTable, PlacedImagesHaveTheirPixelSizes)
{
    static_assert (sizeof (placedImages) / sizeof (placedImages[0]) == 54);

    for (const auto& expected : placedImages)
    {
        const auto image = loadImage (expected.name);
        EXPECT_EQ (image.getWidth(), expected.width) << expected.name;
        EXPECT_EQ (image.getHeight(), expected.height) << expected.name;
    }
}

TEST (ResourceTable, FilesStartWithTheirFormatSignatures)
{
    // As a string literal the array holds six bytes with its terminator, so the calls pass 5; the
    // two arrays below have no terminator and can use sizeof.
    const char xmlDeclaration[] = "<?xml";
    const unsigned char zipSignature[] = { 'P', 'K', 3, 4 };
    const unsigned char trueTypeSignature[] = { 0, 1, 0, 0 };

    for (const auto* name : { "magic_xml", "magic_mac_xml", "update_xml", "update_mac_xml" })
        EXPECT_TRUE (startsWith (name, xmlDeclaration, 5)) << name;

    EXPECT_TRUE (startsWith ("pack_zip", zipSignature, sizeof (zipSignature)));
    EXPECT_TRUE (startsWith ("OpenSansRegular_ttf", trueTypeSignature, sizeof (trueTypeSignature)));
    EXPECT_TRUE (startsWith ("AlibabaPuHuiTiRegular_ttf", trueTypeSignature, sizeof (trueTypeSignature)));
}

TEST (ResourceTable, LayoutsParseWithTheirSizes)
{
    const struct { const char* name; int bytes; } layouts[] =
    {
        { "magic_xml", 1747 }, { "magic_mac_xml", 1749 }, { "update_xml", 4937 }, { "update_mac_xml", 4937 }
    };

    for (const auto& layout : layouts)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (layout.name, size);
        EXPECT_EQ (size, layout.bytes) << layout.name;

        const auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));
        // parseXML returns null for text that is not well formed. The assertion guards the
        // dereference that follows and ends the whole test, so layouts after a broken one are not
        // reported.
        ASSERT_NE (xml, nullptr) << layout.name;
        EXPECT_TRUE (xml->hasTagName ("magic")) << layout.name;
    }
}

TEST (ResourceTable, UpdaterPackageHoldsTheUpdaterProgram)
{
    // false makes the stream read the embedded array in place without a copy. ZipFile keeps a
    // reference to the stream and does not own it, so the stream has to be declared first and
    // destroyed last.
    juce::MemoryInputStream stream (BinaryData::pack_zip, (size_t) BinaryData::pack_zipSize, false);
    juce::ZipFile zip (stream);

    ASSERT_NE (zip.getEntry ("pack/VX50.exe"), nullptr);

    for (int i = 0; i < zip.getNumEntries(); ++i)
        EXPECT_TRUE (zip.getEntry (i)->filename.startsWith ("pack/")) << zip.getEntry (i)->filename;
}

TEST (ResourceTable, LookupFollowsTheHashRule)
{
    // "nB" hashes like "ma" (31 * 'n' + 'B' == 31 * 'm' + 'a'), so this name is not in the table
    // but selects the same resource.
    const struct { const char* name; const char* expected; } cases[] =
    {
        { "Sliderbutton_png", BinaryData::Sliderbutton_png },
        { "sliderbutton_png", nullptr },
        { "SLIDERBUTTON_PNG", nullptr },
        { "Sliderbutton",     nullptr },
        { "Sliderbutton.png", nullptr },
        { "magic_xml",        BinaryData::magic_xml },
        { "nBgic_xml",        BinaryData::magic_xml },
        { "",                 nullptr },
        { nullptr,            nullptr },
    };

    for (const auto& c : cases)
    {
        // Starts at a value no case expects, so a miss passes only if the lookup itself writes 0.
        int size = 12345;
        const auto* result = BinaryData::getNamedResource (c.name, size);
        const auto* label = c.name != nullptr ? c.name : "(null)";

        // Both sides are pointers, so this compares addresses: the row for nBgic_xml passes when
        // the lookup returns the very array that magic_xml names, not just equal text.
        EXPECT_EQ (result, c.expected) << label;

        if (c.expected == nullptr)
            EXPECT_EQ (size, 0) << label;
        else
            EXPECT_GT (size, 0) << label;
    }
}

// The expected value is 31 * -61 - 87 = -1978, which wraps to 4294965318 as an unsigned 32-bit
// number. Bytes taken as 195 and 169 would give 6214 instead, so the result must not depend on
// whether the platform's char is signed.
TEST (ResourceTable, HashTakesHighBytesAsNegative)
{
    // The two UTF-8 bytes of "é", 0xC3 and 0xA9, count as -61 and -87.
    EXPECT_EQ (BinaryData::hashResourceName ("\xC3\xA9"), 31u * (unsigned int) -61 + (unsigned int) -87);
    // Both come to 2112, from 31 * 65 + 97 and from 31 * 66 + 66, so different names can share a
    // hash.
    EXPECT_EQ (BinaryData::hashResourceName ("Aa"), BinaryData::hashResourceName ("BB"));
}
