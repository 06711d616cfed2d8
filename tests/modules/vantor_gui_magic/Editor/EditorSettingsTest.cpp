/*
 * Tests the settings store the editor keeps its keys in: where its file lies, how users share it,
 * and what loading and saving do with odd files. Several tests write through one object, let it go
 * and read with a new one, so a value seen there has passed through the file. JUCE's own
 * PropertiesFile writes or reads the file in some of them, which shows that the two classes agree
 * on the XML format.
 */
#include <gtest/gtest.h>

#include <support/TemporaryFolder.h>
#include <vantor_gui_magic/Editor/vantor_EditorSettings.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

using vantor::EditorSettings;

TEST (EditorSettingsTest, TheFileSitsInTheApplicationDataFolderTheEnvironmentNames)
{
    const ScopedEnvironmentVariable xdg ("XDG_CONFIG_HOME", "/srv/config");
    EXPECT_EQ (EditorSettings::getDefaultFile().getFullPathName(), "/srv/config/VantorWorks/vantor_gui_magic.settings");

    // The same path comes from a folder passed in; an empty folder gives an empty File, with which
    // settings live in memory alone.
    EXPECT_EQ (EditorSettings::fileFor (EditorSettings::getOptions(), juce::File ("/srv/config")).getFullPathName(),
               "/srv/config/VantorWorks/vantor_gui_magic.settings");
    EXPECT_EQ (EditorSettings::fileFor (EditorSettings::getOptions(), {}), juce::File());
}

TEST (EditorSettingsTest, EveryUserSharesOneObjectWhoseFileLandsInTheConfigFolder)
{
    const TemporaryFolder config;
    const ScopedEnvironmentVariable xdg ("XDG_CONFIG_HOME", config.getFolder().getFullPathName().toRawUTF8());
    const auto expectedFile = config.getFolder().getChildFile ("VantorWorks/vantor_gui_magic.settings");

    {
        // Both handles reach one object, so each sees the key the other set before either has
        // gone.
        const vantor::SharedEditorSettings toolBox;
        const vantor::SharedEditorSettings colourEditor;

        EXPECT_EQ (toolBox->getFile(), expectedFile);

        toolBox->setValue ("position", "right");
        colourEditor->setValue ("swatches", "ff000000 ffffffff");

        EXPECT_EQ (colourEditor->getValue ("position"), "right");
        EXPECT_EQ (toolBox->getValue ("swatches"), "ff000000 ffffffff");
    }

    // The last user saved both keys into one file.
    ASSERT_TRUE (expectedFile.existsAsFile());
    const EditorSettings reread (expectedFile, EditorSettings::getOptions());
    EXPECT_EQ (reread.getValue ("position"), "right");
    EXPECT_EQ (reread.getValue ("swatches"), "ff000000 ffffffff");
}

TEST (EditorSettingsTest, WithoutXdgConfigHomeTheFileIsUnderHomeDotConfig)
{
    const TemporaryFolder home;
    // With the variable unset the path falls back to .config under HOME, which the next line
    // points at the temporary folder.
    const ScopedEnvironmentVariable xdg ("XDG_CONFIG_HOME", nullptr);
    const ScopedEnvironmentVariable homeVariable ("HOME", home.getFolder().getFullPathName().toRawUTF8());

    EXPECT_EQ (EditorSettings::getDefaultFile(), home.getFolder().getChildFile (".config/VantorWorks/vantor_gui_magic.settings"));
}

TEST (EditorSettingsTest, ValuesSurviveAWriteAndARead)
{
    const TemporaryFolder folder;
    const auto file = folder.getFolder().getChildFile ("VantorWorks/vantor_gui_magic.settings");
    // Quotes, angle brackets and the ampersand need escaping in an XML attribute, and a raw
    // newline there would be read as a space. The escaped bytes are two Chinese characters in
    // UTF-8.
    const juce::String awkward = juce::String::fromUTF8 ("quotes \" ' <tag/> & \xe5\xa2\x9e\xe7\x9b\x8a\nsecond line");

    {
        EditorSettings settings (file, EditorSettings::getOptions());
        settings.setValue ("awkward", awkward);
        // Keys that differ in case alone are two keys under these options, so neither value may
        // overwrite the other.
        settings.setValue ("Position", "detached");
        settings.setValue ("position", "left");
        EXPECT_TRUE (settings.saveIfNeeded());
        EXPECT_FALSE (settings.needsToBeSaved());
    }

    const EditorSettings reread (file, EditorSettings::getOptions());
    EXPECT_EQ (reread.getValue ("awkward"), awkward);
    EXPECT_EQ (reread.getValue ("Position"), "detached");
    EXPECT_EQ (reread.getValue ("position"), "left");
}

TEST (EditorSettingsTest, ReadsTheFilesJucePropertiesFileWrites)
{
    const TemporaryFolder folder;
    const auto file = folder.getFolder().getChildFile ("juce.settings");

    {
        juce::PropertiesFile juceFile (file, EditorSettings::getOptions());
        juceFile.setValue ("position", "right");
        juceFile.setValue ("layout", "<View id=\"a\"/>");   // JUCE stores XML values as child elements
        ASSERT_TRUE (juceFile.saveIfNeeded());
    }

    const EditorSettings settings (file, EditorSettings::getOptions());
    EXPECT_EQ (settings.getValue ("position"), "right");
    // The child element has to come back as the text that was set, on one line and without an XML
    // header.
    EXPECT_EQ (settings.getValue ("layout"), "<View id=\"a\"/>");
}

TEST (EditorSettingsTest, AFileThatCannotBeReadHasNoKeys)
{
    const TemporaryFolder folder;
    const auto path = [&] (const char* name) { return folder.getFolder().getChildFile (name); };
    const auto write = [&] (const char* name, const std::string& bytes)
    {
        // JUCE deletes the file for an empty block: an empty file is made empty instead.
        EXPECT_TRUE (bytes.empty() ? path (name).create().wasOk() : path (name).replaceWithData (bytes.data(), bytes.size()));
        return path (name);
    };

    // Each turn wraps the last, giving 100 nested elements, more than the loader accepts.
    std::string deep;

    for (int i = 0; i < 100; ++i)
        deep = "<a>" + deep + "</a>";

    ASSERT_TRUE (path ("folder").createDirectory());
    // Opening a FIFO to read normally blocks until a writer comes, so a loader that didn't check
    // the kind of file could hang here.
    ASSERT_EQ (::mkfifo (path ("fifo").getFullPathName().toRawUTF8(), 0600), 0);

    juce::File binary = path ("binary");
    {
        // The same key in JUCE's binary format, which these settings don't read although JUCE's
        // class does.
        auto options = EditorSettings::getOptions();
        options.storageFormat = juce::PropertiesFile::storeAsBinary;
        juce::PropertiesFile juceFile (binary, options);
        juceFile.setValue ("position", "right");
        ASSERT_TRUE (juceFile.saveIfNeeded());
    }

    // Spaces after the root are legal XML, so padding this text with 5 MiB of them (5 << 20 bytes)
    // makes its size the one thing wrong with it.
    const std::string good = "<PROPERTIES><VALUE name=\"position\" val=\"right\"/></PROPERTIES>";

    // Where a file has text, it names the key position, so a count of 0 shows the file was refused
    // as a whole: the deep one, for instance, has a readable VALUE ahead of its nesting.
    const struct { const char* name; juce::File file; } cases[] =
    {
        { "missing",          path ("missing") },
        { "a folder",         path ("folder") },
        { "a FIFO",           path ("fifo") },
        { "empty",            write ("empty", "") },
        { "malformed",        write ("malformed", "<PROPERTIES><VALUE name=\"position\" val=\"right\"></PROPERTIES>") },
        { "another root",     write ("root", "<SETTINGS><VALUE name=\"position\" val=\"right\"/></SETTINGS>") },
        { "not UTF-8",        write ("utf8", "<PROPERTIES><VALUE name=\"position\" val=\"\x80\xbf\xf8\x88\x80\x80\x80\"/></PROPERTIES>") },
        { "too deep",         write ("deep", "<PROPERTIES><VALUE name=\"position\" val=\"right\"/>" + deep + "</PROPERTIES>") },
        { "too large",        write ("large", good + std::string (5u << 20, ' ')) },
        { "entities",         write ("doctype", "<!DOCTYPE PROPERTIES [<!ENTITY a \"right\">]><PROPERTIES><VALUE name=\"position\" val=\"&a;\"/></PROPERTIES>") },
        { "binary format",    binary },
    };

    for (const auto& c : cases)
    {
        EditorSettings settings (c.file, EditorSettings::getOptions());
        EXPECT_EQ (settings.getAllProperties().size(), 0) << c.name;
    }

    // The same text, well formed and within the bounds, is read.
    const EditorSettings readable (write ("good", good), EditorSettings::getOptions());
    EXPECT_EQ (readable.getValue ("position"), "right");
}

TEST (EditorSettingsTest, AFileThatCannotBeWrittenKeepsTheValuesInMemory)
{
    const TemporaryFolder config;

    // A plain file where the settings folder should be: the folder cannot be made.
    ASSERT_TRUE (config.getFolder().getChildFile ("VantorWorks").replaceWithText ("in the way"));
    const auto file = EditorSettings::fileFor (EditorSettings::getOptions(), config.getFolder());

    EditorSettings settings (file, EditorSettings::getOptions());
    settings.setValue ("position", "right");

    EXPECT_FALSE (settings.saveIfNeeded());
    EXPECT_EQ (settings.getValue ("position"), "right");
    EXPECT_FALSE (file.exists());

    // An empty File means there is nowhere to write: the save reports false here too, and the
    // value stays readable.
    EditorSettings inMemory (juce::File(), EditorSettings::getOptions());
    inMemory.setValue ("position", "left");
    EXPECT_FALSE (inMemory.saveIfNeeded());
    EXPECT_EQ (inMemory.getValue ("position"), "left");
}

TEST (EditorSettingsTest, TheFileIsWrittenWhereItsLinkPointsAndKeepsItsPermissionBits)
{
    const TemporaryFolder folder;
    const auto real = folder.getFolder().getChildFile ("dotfiles/vantor_gui_magic.settings");
    const auto file = EditorSettings::fileFor (EditorSettings::getOptions(), folder.getFolder());
    ASSERT_TRUE (real.getParentDirectory().createDirectory() && file.getParentDirectory().createDirectory());
    ASSERT_TRUE (real.replaceWithText ("<PROPERTIES><VALUE name=\"position\" val=\"right\"/></PROPERTIES>"));
    ASSERT_EQ (::chmod (real.getFullPathName().toRawUTF8(), 0600), 0);
    // A relative target counts from the link's own folder, so ../dotfiles leads from VantorWorks
    // to the folder beside it.
    ASSERT_EQ (::symlink ("../dotfiles/vantor_gui_magic.settings", file.getFullPathName().toRawUTF8()), 0);

    {
        EditorSettings settings (file, EditorSettings::getOptions());
        EXPECT_EQ (settings.getValue ("position"), "right");
        settings.setValue ("position", "detached");
        EXPECT_TRUE (settings.saveIfNeeded());
    }

    // Saving by renaming a new file over the path would leave a plain file here and the old value
    // in the real one.
    EXPECT_TRUE (file.isSymbolicLink());
    struct stat info {};
    ASSERT_EQ (::stat (real.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type bits. A newly made file would commonly have 0644 instead of
    // 0600.
    EXPECT_EQ (info.st_mode & 07777, 0600u);
    EXPECT_EQ (juce::PropertiesFile (real, EditorSettings::getOptions()).getValue ("position"), "detached");
}

TEST (EditorSettingsTest, AsManyValuesAsTheFileMayHoldSurviveAWriteAndARead)
{
    // One element is the root: the rest of the element bound are values. A key written twice keeps
    // its last value, as JUCE reads it.
    constexpr int count = (1 << 16) - 1;
    const TemporaryFolder folder;
    const auto file = folder.getFolder().getChildFile ("many.settings");

    {
        EditorSettings settings (file, EditorSettings::getOptions());

        std::map<juce::String, juce::String> values;

        // Gives key0 to key65533, 65534 values; with Key0 below that makes 65535, and the root
        // brings the elements to 65536.
        for (int i = 0; i < count - 1; ++i)
            values.emplace ("key" + juce::String (i), juce::String (i * 7));

        settings.getAllProperties().addMap (values);

        settings.setValue ("Key0", "other case");
        EXPECT_TRUE (settings.saveIfNeeded());
    }

    EditorSettings reread (file, EditorSettings::getOptions());
    EXPECT_EQ (reread.getAllProperties().size(), count);
    EXPECT_EQ (reread.getValue ("key0"), "0");
    EXPECT_EQ (reread.getValue ("Key0"), "other case");
    // The last key made by the loop, so nothing was cut off at the end.
    EXPECT_EQ (reread.getValue ("key65533"), juce::String (65533 * 7));

    const auto twice = folder.getFolder().getChildFile ("twice.settings");
    ASSERT_TRUE (twice.replaceWithText ("<PROPERTIES><VALUE name=\"position\" val=\"left\"/><VALUE name=\"a\" val=\"1\"/>"
                                        "<VALUE name=\"position\" val=\"right\"/><VALUE val=\"nameless\"/></PROPERTIES>"));
    EditorSettings duplicated (twice, EditorSettings::getOptions());
    // The second position replaces the first and the VALUE without a name is left out, which
    // leaves position and a.
    EXPECT_EQ (duplicated.getAllProperties().size(), 2);
    EXPECT_EQ (duplicated.getValue ("position"), "right");

    auto caseless = EditorSettings::getOptions();
    caseless.ignoreCaseOfKeyNames = true;
    EditorSettings folded (file, caseless);
    // key0 and Key0 fold into one key, 65534 in all, and the later value wins.
    EXPECT_EQ (folded.getAllProperties().size(), count - 1);
    EXPECT_EQ (folded.getValue ("KEY0"), "other case");
}
