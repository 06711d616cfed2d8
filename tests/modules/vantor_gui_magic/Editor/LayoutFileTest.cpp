/*
 * Runs LayoutFile and LayoutFileSession on real files in a temporary folder: what reading and
 * writing refuse, and which autosave files a session leaves behind. One table of bad files serves
 * both the plain read and the session's load, which have to report the same problem. The session
 * tests set a location, by setLastLocation, load or save, then call autoSave and watch that file
 * while the session moves on or is destroyed. Trees are compared by content after a round trip,
 * and by identity where nothing may be replaced. FIFOs, links and permission bits make the tests
 * depend on POSIX calls.
 */
#include <gtest/gtest.h>

#include <support/TemporaryFolder.h>
#include <vantor_gui_magic/Editor/vantor_LayoutFileSession.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Core/vantor_LayoutText.h>
#include <vantor_gui_magic/State/vantor_MagicGUIState.h>

#include <sys/stat.h>

#include <string>
#include <vector>

using vantor::LayoutFile;
using vantor::LayoutFileSession;
using Problem = LayoutFile::Problem;

namespace
{

// The two layouts differ in the id of their View, so a test can tell from the content which of
// them a file or state holds.
const char* const shownLayout = R"(<magic><View id="shown"/></magic>)";
const char* const otherLayout = R"(<magic><View id="other"><Label id="l" text="x"/></View></magic>)";

// Counts the magic root as a level, which is why the loop starts at 1: nested (3) is magic with a
// View inside a View. Passing maxDepth therefore gives a file exactly at the bound.
std::string nested (int levels)
{
    std::string text;

    for (int i = 1; i < levels; ++i)
        text = "<View>" + text + "</View>";

    return "<magic>" + text + "</magic>";
}

// The count is that of the Labels in the one View, so only the children of a single node approach
// maxChildren.
std::string children (int count)
{
    std::string text;

    for (int i = 0; i < count; ++i)
        text += "<Label/>";

    return "<magic><View>" + text + "</View></magic>";
}

/** Files no layout can come from, each with the problem it is refused for. */
struct BadFiles
{
    struct Case
    {
        const char* name;
        juce::File file;
        Problem problem;
    };

    BadFiles()
    {
        EXPECT_TRUE (path ("folder").createDirectory());
        // Nothing ever writes to this FIFO. A plain blocking open for reading would wait for a
        // writer and hang the test, so the reader has to refuse it without waiting.
        EXPECT_EQ (::mkfifo (path ("fifo.xml").getFullPathName().toRawUTF8(), 0600), 0);

        // Each file should break one rule. The zero byte case passes its length, 7 + 1 + 7 + 8 =
        // 23, because a std::string made from the bare literal would end at the zero. The large
        // file is a well-formed layout followed by maxTextBytes spaces, so nothing but its size is
        // wrong. The deep and wide files go one beyond their bounds.
        cases = {
            { "missing",                   path ("missing.xml"), Problem::unreadable },
            { "a folder",                  path ("folder"), Problem::unreadable },
            { "a FIFO",                    path ("fifo.xml"), Problem::unreadable },
            { "empty",                     write ("empty.xml", ""), Problem::notLayoutText },
            { "malformed",                 write ("malformed.xml", "<magic><View></magic>"), Problem::notLayoutText },
            { "not XML",                   write ("text.xml", "just some words"), Problem::notLayoutText },
            { "stray continuation bytes",  write ("utf8.xml", "<magic><View id=\"\x80\xbf\"/></magic>"), Problem::notUtf8 },
            { "5-byte lead",               write ("lead.xml", "<magic><View id=\"\xf8\x88\x80\x80\x80\"/></magic>"), Problem::notUtf8 },
            { "a zero byte inside",        write ("zero.xml", std::string ("<magic>\0<View/></magic>", 23)), Problem::notUtf8 },
            { "too deep",                  write ("deep.xml", nested (vantor::LayoutText::maxDepth + 1)), Problem::notLayoutText },
            { "too many children",         write ("wide.xml", children (vantor::LayoutText::maxChildren + 1)), Problem::notLayoutText },
            { "entities",                  write ("doctype.xml", "<!DOCTYPE magic [<!ENTITY a \"aaaa\">]><magic a=\"&a;\"/>"), Problem::notLayoutText },
            { "too large",                 write ("large.xml", "<magic/>" + std::string ((size_t) vantor::LayoutText::maxTextBytes, ' ')), Problem::tooLarge },
            { "root is not magic",         write ("view.xml", "<View id=\"a\"/>"), Problem::notALayout },
        };
    }

    juce::File path (const char* name) const  { return folder.getFolder().getChildFile (name); }

    // Takes the size from the string and not from a terminator, so zero bytes and invalid UTF-8
    // reach the file as given.
    juce::File write (const char* name, const std::string& bytes) const
    {
        // JUCE deletes the file for an empty block: an empty file is made empty instead.
        EXPECT_TRUE (bytes.empty() ? path (name).create().wasOk() : path (name).replaceWithData (bytes.data(), bytes.size()));
        return path (name);
    }

    // Also takes the further files that a test writes through write().
    TemporaryFolder folder;
    std::vector<Case> cases;
};

// The raw content, with no decoding, so a zero byte at the end stays visible. A file that cannot
// be read gives an empty block, so a caller checks the size before looking at the last byte.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

/** A folder for layout files, a GUI state and an editing session on them. */
class LayoutFileSessionTest : public ::testing::Test
{
protected:
    juce::File file (const char* name) const  { return folder.getFolder().getChildFile (name); }

    /** A layout file of the given text in the folder. */
    juce::File layoutFile (const char* name, const char* text) const
    {
        EXPECT_TRUE (file (name).replaceWithText (text));
        return file (name);
    }

    const TemporaryFolder folder;
    vantor::MagicGUIState state;
    // Declared last and so destroyed first: closing a session compares and deletes files, which
    // needs the folder to be there still.
    LayoutFileSession session;
};

} // namespace

//==============================================================================
TEST (LayoutFileTest, RefusesEveryFileTheLayoutBoundsRefuseAndSaysWhy)
{
    const BadFiles bad;

    for (const auto& c : bad.cases)
    {
        // A refused read must give three things: the problem, an invalid tree, and enough for
        // describe() to form a sentence with the full path of the file.
        const auto result = LayoutFile::read (c.file);
        EXPECT_EQ (result.problem, c.problem) << c.name;
        EXPECT_FALSE (result.layout.isValid()) << c.name;
        const auto sentence = LayoutFile::describe (result, c.file);
        EXPECT_TRUE (sentence.contains (c.file.getFullPathName())) << c.name;

        // A text the layout bounds refuse is shown with the reason, naming the bound.
        if (c.problem == Problem::notLayoutText)
            EXPECT_TRUE (result.refusal.isNotEmpty() && sentence.contains (result.refusal)) << c.name << ": " << sentence;
    }

    // At the bounds a file is still a layout.
    const auto deepest = LayoutFile::read (bad.write ("deepest.xml", nested (vantor::LayoutText::maxDepth)));
    // These are the bounds themselves, while the table goes one beyond, so the pair pins down
    // where refusal begins.
    EXPECT_TRUE (deepest.wasRead());
    EXPECT_TRUE (LayoutFile::read (bad.write ("widest.xml", children (vantor::LayoutText::maxChildren))).wasRead());
}

TEST (LayoutFileTest, ASavedLayoutHasADeclarationEndsInAZeroByteAndReadsBackTheSame)
{
    const TemporaryFolder folder;
    const auto file = folder.getFolder().getChildFile ("saved.xml");
    vantor::MagicGUIState state;
    state.setGuiValueTree (otherLayout);

    ASSERT_TRUE (LayoutFile::write (file, state.getGuiTree()));

    const auto bytes = bytesOf (file);
    ASSERT_GT (bytes.getSize(), 0u);
    EXPECT_TRUE (bytes.toString().startsWith ("<?xml"));
    // The closing zero byte is part of the saved form, and read() below accepts it, although a
    // zero byte between the tags is refused as notUtf8.
    EXPECT_EQ (static_cast<const char*> (bytes.getData())[bytes.getSize() - 1], 0);

    const auto result = LayoutFile::read (file);
    ASSERT_TRUE (result.wasRead());
    // Compares types, properties and children. The tree read from the file is a new object, so ==
    // would be false even for equal content.
    EXPECT_TRUE (result.layout.isEquivalentTo (state.getGuiTree()));
}

TEST (LayoutFileTest, WritingOntoAFolderFailsAndLeavesTheFolder)
{
    const TemporaryFolder folder;
    const auto emptyFolder = folder.getFolder().getChildFile ("empty");
    // The folder is empty on purpose: JUCE can delete an empty folder as it deletes a file, so a
    // save that cleared its target first would remove it.
    ASSERT_TRUE (emptyFolder.createDirectory());
    vantor::MagicGUIState state;

    EXPECT_FALSE (LayoutFile::write (emptyFolder, state.getGuiTree()));
    EXPECT_TRUE (emptyFolder.isDirectory());
    // The parent folders do not exist, and a save reports failure in that case.
    EXPECT_FALSE (LayoutFile::write (folder.getFolder().getChildFile ("no/such/folder/a.xml"), state.getGuiTree()));
}

//==============================================================================
TEST_F (LayoutFileSessionTest, AFailedLoadChangesNeitherTheLayoutNorTheLocations)
{
    const BadFiles bad;
    const auto good = layoutFile ("good.xml", shownLayout);

    ASSERT_TRUE (session.load (good, state).wasRead());
    const auto autoSave = session.getAutoSaveFile();
    ASSERT_TRUE (session.autoSave (state.getGuiTree()));
    // A handle to the tree in the state. The == below compares identity, so it also fails if a
    // refused load puts an equal tree in its place.
    const auto shown = state.getGuiTree();

    // The session goes through all cases without a reset, so the locations of the good file must
    // outlast every failure and not just the first.
    for (const auto& c : bad.cases)
    {
        EXPECT_EQ (session.load (c.file, state).problem, c.problem) << c.name;
        EXPECT_EQ (state.getGuiTree(), shown) << c.name;
        EXPECT_EQ (session.getLastLocation(), good) << c.name;
        EXPECT_EQ (session.getAutoSaveFile(), autoSave) << c.name;
        // The autosave file was really written above, so this shows that a failed load does not
        // clean it up as a successful one would.
        EXPECT_TRUE (autoSave.existsAsFile()) << c.name;
    }
}

TEST_F (LayoutFileSessionTest, ALoadReplacesTheLayoutAndMovesTheAutoSaveFile)
{
    const auto first = layoutFile ("first.xml", shownLayout);
    const auto second = layoutFile ("second.xml", otherLayout);

    ASSERT_TRUE (session.load (first, state).wasRead());
    ASSERT_TRUE (session.autoSave (state.getGuiTree()));
    // The name comes from the layout file, with .sav before the extension: first.xml gives
    // first.sav.xml in the same folder.
    EXPECT_TRUE (file ("first.sav.xml").existsAsFile());

    ASSERT_TRUE (session.load (second, state).wasRead());
    EXPECT_EQ (state.getGuiTree().getChild (0).getProperty ("id"), "other");
    EXPECT_EQ (session.getLastLocation(), second);
    EXPECT_EQ (session.getAutoSaveFile(), file ("second.sav.xml"));
    // The autosave held the same layout as first.xml, so nothing is lost when moving on deletes
    // it. With later edits in it, it would stay.
    EXPECT_FALSE (file ("first.sav.xml").exists());
}

TEST_F (LayoutFileSessionTest, AFolderStandsForItsMagicXmlAndTheAutoSaveNameIsFree)
{
    // An empty File is refused and leaves the session without a location.
    EXPECT_FALSE (session.setLastLocation ({}));
    EXPECT_EQ (session.getLastLocation(), juce::File());

    ASSERT_TRUE (session.setLastLocation (folder.getFolder()));
    // No magic.xml exists here, so setting a location needs only the path and reads nothing.
    EXPECT_EQ (session.getLastLocation(), file ("magic.xml"));
    EXPECT_EQ (session.getAutoSaveFile(), file ("magic.sav.xml"));

    // Left over from an earlier run.
    layoutFile ("other.sav.xml", "old");
    // other.sav.xml is taken, so the next free name gets a number and the old file is not
    // overwritten.
    EXPECT_EQ (LayoutFileSession::autoSaveFileFor (file ("other.xml")), file ("other.sav(2).xml"));
}

TEST_F (LayoutFileSessionTest, SavingOntoOrLoadingTheCurrentAutoSaveFileKeepsIt)
{
    const auto layout = file ("magic.xml");
    const auto autoSave = file ("magic.sav.xml");
    state.setGuiValueTree (shownLayout);

    {
        LayoutFileSession first;
        ASSERT_TRUE (first.save (layout, state.getGuiTree()));
        ASSERT_EQ (first.getAutoSaveFile(), autoSave);
        ASSERT_TRUE (first.autoSave (state.getGuiTree()));

        // The autosave file becomes the layout file here. The cleanup that normally follows a
        // change of location must not delete it, for it now holds the only copy at the new
        // location.
        ASSERT_TRUE (first.save (autoSave, state.getGuiTree()));
        EXPECT_TRUE (autoSave.existsAsFile());
        EXPECT_EQ (first.getLastLocation(), autoSave);
        // The new autosave name is built from the new location: magic.sav.xml gives
        // magic.sav.sav.xml.
        EXPECT_EQ (first.getAutoSaveFile(), file ("magic.sav.sav.xml"));
    }

    // Checked again after the block, since the session's destructor cleans up too.
    EXPECT_TRUE (autoSave.existsAsFile());

    {
        LayoutFileSession second;
        ASSERT_TRUE (second.load (layout, state).wasRead());
        // magic.sav.xml is still there from the first session, so this one moves on to the
        // numbered name.
        ASSERT_EQ (second.getAutoSaveFile(), file ("magic.sav(2).xml"));
        ASSERT_TRUE (second.autoSave (state.getGuiTree()));

        // Loads the file that this session wrote itself. Having written it would normally allow
        // its deletion, but it is now the current layout file and has to stay, here and after the
        // session closes.
        ASSERT_TRUE (second.load (second.getAutoSaveFile(), state).wasRead());
        EXPECT_TRUE (file ("magic.sav(2).xml").existsAsFile());
    }

    EXPECT_TRUE (file ("magic.sav(2).xml").existsAsFile());
}

TEST_F (LayoutFileSessionTest, AFailedSaveKeepsTheLastLocation)
{
    const auto layout = file ("magic.xml");
    const auto target = file ("target");
    ASSERT_TRUE (target.createDirectory());

    ASSERT_TRUE (session.save (layout, state.getGuiTree()));
    const auto autoSave = session.getAutoSaveFile();

    // Two ways to fail: the target is a folder, and the parent folder is missing. Neither may move
    // the location or the autosave name away from the last good save.
    EXPECT_FALSE (session.save (target, state.getGuiTree()));
    EXPECT_FALSE (session.save (file ("missing/folder.xml"), state.getGuiTree()));
    EXPECT_EQ (session.getLastLocation(), layout);
    EXPECT_EQ (session.getAutoSaveFile(), autoSave);
    EXPECT_TRUE (target.isDirectory());
}

TEST_F (LayoutFileSessionTest, OnCloseAnAutoSaveLikeTheLayoutFileGoesAndOneWithLaterEditsStays)
{
    const auto layout = file ("magic.xml");
    const auto autoSave = file ("magic.sav.xml");
    state.setGuiValueTree (shownLayout);

    {
        // The block ends the session before the checks, as the cleanup on closing is done by its
        // destructor.
        LayoutFileSession unedited;
        ASSERT_TRUE (unedited.save (layout, state.getGuiTree()));
        ASSERT_TRUE (unedited.autoSave (state.getGuiTree()));
    }

    // The autosave was like magic.xml and held nothing of its own, so closing removes it and
    // leaves the layout file.
    EXPECT_FALSE (autoSave.exists());
    EXPECT_TRUE (layout.existsAsFile());

    {
        LayoutFileSession edited;
        ASSERT_TRUE (edited.save (layout, state.getGuiTree()));
        // Edits the tree after the save, so the autosave holds an id "edited" that magic.xml does
        // not have. That difference is what keeps the file on closing.
        state.getGuiTree().getChild (0).setProperty ("id", "edited", nullptr);
        ASSERT_TRUE (edited.autoSave (state.getGuiTree()));
    }

    EXPECT_TRUE (autoSave.existsAsFile());
}

//==============================================================================
TEST (LayoutFileTest, ASaveKeepsWhatStandsAtTheTarget)
{
    const TemporaryFolder folder;
    const auto& dir = folder.getFolder();
    vantor::MagicGUIState state;
    state.setGuiValueTree (otherLayout);
    const auto layout = state.getGuiTree();

    // A FIFO is refused at once (no reader would keep a plain open waiting) and stays a FIFO.
    const auto fifo = dir.getChildFile ("fifo.xml");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (LayoutFile::write (fifo, layout));
    struct stat info {};
    // lstat looks at the entry itself and follows no link, so it shows whether the FIFO was
    // replaced by something else at the same path.
    ASSERT_EQ (::lstat (fifo.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISFIFO (info.st_mode));

    // A link is saved through: the link stays, the file it names gets the layout.
    const auto target = dir.getChildFile ("target.xml");
    ASSERT_TRUE (target.replaceWithText (shownLayout));
    const auto link = dir.getChildFile ("link.xml");
    // The link's text is relative and is resolved from the link's own folder, not from the working
    // directory of the test.
    ASSERT_EQ (::symlink ("target.xml", link.getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (LayoutFile::write (link, layout));
    EXPECT_TRUE (link.isSymbolicLink());
    // Reads the target by its own name: reading through the link would also succeed if the link
    // had been replaced by a file.
    EXPECT_TRUE (LayoutFile::read (target).layout.isEquivalentTo (layout));

    // The file's permission bits stay; a file nobody may write is not replaced, also for root.
    const struct { mode_t mode; bool written; } modes[] = { { 0600, true }, { 0640, true }, { 0444, false }, { 0400, false } };

    for (const auto& m : modes)
    {
        SCOPED_TRACE (m.mode);
        const auto file = dir.getChildFile ("mode.xml");
        // Puts the old text back for each mode. The chmod to 0600 at the end of the loop makes the
        // file writable again for the next round.
        ASSERT_TRUE (file.replaceWithText (shownLayout));
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), m.mode), 0);

        EXPECT_EQ (static_cast<bool> (LayoutFile::write (file, layout)), m.written);
        ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
        // The mask 07777 drops the file type from st_mode and leaves the permission bits. A save
        // that swapped in a new file without copying the mode would show up here.
        EXPECT_EQ (info.st_mode & 07777, m.mode);
        // The old and new layouts differ, so equality tells a real write from a refused one.
        EXPECT_EQ (LayoutFile::read (file).layout.isEquivalentTo (layout), m.written);
        ::chmod (file.getFullPathName().toRawUTF8(), 0600);
    }
}

TEST (LayoutFileTest, ATreeTheLoaderWouldRefuseIsNotSavedAndTheFileKeepsItsBytes)
{
    // A Label with count long values. Each stays 8 bytes below maxAttributeBytes, so it is the sum
    // of them that meets maxTextBytes.
    const auto attributes = [] (int count)
    {
        juce::ValueTree node ("Label");

        for (int i = 0; i < count; ++i)
            node.setProperty ("text" + juce::String (i), juce::String::repeatedString ("x", vantor::LayoutText::maxAttributeBytes - 8), nullptr);

        return node;
    };

    // Puts the nodes into one View under a root of the given type. A ValueTree can have only one
    // parent, so each node in the list has to be a separate one.
    const auto layoutWith = [] (std::vector<juce::ValueTree> children, const char* rootType = "magic")
    {
        juce::ValueTree root (rootType);
        juce::ValueTree view ("View");
        root.appendChild (view, nullptr);

        for (auto& child : children)
            view.appendChild (child, nullptr);

        return root;
    };

    std::vector<juce::ValueTree> wide;

    // Runs up to and including maxChildren, which makes one child more than the bound.
    for (int i = 0; i <= vantor::LayoutText::maxChildren; ++i)
        wide.push_back (juce::ValueTree ("Label"));

    juce::ValueTree longPath ("Label");
    // Repeating "a:" one time more than maxPropertyPathParts gives a path with too many parts,
    // while the text itself stays short.
    longPath.setProperty (vantor::IDs::visibility, juce::String::repeatedString ("a:", vantor::LayoutText::maxPropertyPathParts + 1), nullptr);

    // Each tree can exist in memory but would be refused when loaded. Two Labels of 40 values are
    // beyond the text bound; two of 30, saved below, are within it.
    const struct { const char* name; juce::ValueTree layout; } cases[] = {
        { "a text beyond maxTextBytes",       layoutWith ({ attributes (40), attributes (40) }) },
        { "more children than maxChildren",   layoutWith (wide) },
        { "a property path of too many parts", layoutWith ({ longPath }) },
        { "a root that is not magic",         layoutWith ({}, "View") },
    };

    const TemporaryFolder folder;
    const auto file = folder.getFolder().getChildFile ("layout.xml");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (file.replaceWithText (shownLayout));
        EXPECT_FALSE (LayoutFile::write (file, c.layout));
        // The comparison is with the exact old text, so a save that emptied or partly overwrote
        // the file before refusing would fail.
        EXPECT_EQ (file.loadFileAsString(), shownLayout);
    }

    // At the bounds the tree is saved and read back.
    ASSERT_TRUE (LayoutFile::write (file, layoutWith ({ attributes (30), attributes (30) })));
    EXPECT_TRUE (LayoutFile::read (file).wasRead());
}

//==============================================================================
TEST_F (LayoutFileSessionTest, TwoSessionsOnOneLayoutFileNeverShareAnAutoSaveFile)
{
    const auto layout = file ("magic.xml");
    vantor::MagicGUIState first, second;
    first.setGuiValueTree (shownLayout);
    second.setGuiValueTree (otherLayout);

    LayoutFileSession one, two;
    // No autosave file exists yet, so looking for a free name on disk cannot tell the two sessions
    // apart. The clash has to be settled when they write.
    ASSERT_TRUE (one.setLastLocation (layout));
    ASSERT_TRUE (two.setLastLocation (layout));

    ASSERT_TRUE (one.autoSave (first.getGuiTree()));
    ASSERT_TRUE (two.autoSave (second.getGuiTree()));
    // The names are read after both writes, since the second session may have to change its
    // planned name.
    EXPECT_NE (one.getAutoSaveFile(), two.getAutoSaveFile());
    EXPECT_TRUE (LayoutFile::read (one.getAutoSaveFile()).layout.isEquivalentTo (first.getGuiTree()));
    EXPECT_TRUE (LayoutFile::read (two.getAutoSaveFile()).layout.isEquivalentTo (second.getGuiTree()));

    // Each goes on autosaving into its own file.
    first.getGuiTree().getChild (0).setProperty ("id", "edited", nullptr);
    // The second write goes over the session's own file and not to another free name, and the
    // other session's layout stays as it was.
    ASSERT_TRUE (one.autoSave (first.getGuiTree()));
    EXPECT_TRUE (LayoutFile::read (two.getAutoSaveFile()).layout.isEquivalentTo (second.getGuiTree()));
}

TEST_F (LayoutFileSessionTest, ASessionDeletesOnlyTheAutoSaveFileItWrote)
{
    const auto layout = file ("magic.xml");
    state.setGuiValueTree (shownLayout);

    // Another editor (or an earlier run) wrote the autosave name this session had planned to take.
    ASSERT_TRUE (session.setLastLocation (layout));
    const auto planned = session.getAutoSaveFile();
    // Written past the session, which therefore does not own the file although it carries the
    // planned name.
    ASSERT_TRUE (LayoutFile::write (planned, state.getGuiTree()));

    ASSERT_TRUE (session.setLastLocation (file ("other.xml")));
    EXPECT_TRUE (planned.existsAsFile());
    // The planned file now has the same layout as magic.xml. Equal content alone would let it be
    // deleted, so it stays only because this session did not write it.
    ASSERT_TRUE (session.save (layout, state.getGuiTree()));
    EXPECT_TRUE (planned.existsAsFile());
}

TEST_F (LayoutFileSessionTest, MovingOnFromEditsThatNoFileHoldsKeepsTheirAutoSave)
{
    const auto first = layoutFile ("first.xml", shownLayout);
    const auto second = layoutFile ("second.xml", otherLayout);

    ASSERT_TRUE (session.load (first, state).wasRead());
    // Edits after the load, so first.xml still has the id "shown" and the autosave is the one file
    // with the edit.
    state.getGuiTree().getChild (0).setProperty ("id", "edited", nullptr);
    ASSERT_TRUE (session.autoSave (state.getGuiTree()));
    const auto autoSave = session.getAutoSaveFile();

    // The load replaces the edited tree in the state. Deleting the autosave now, as is done for an
    // unedited layout, would lose the edit for good.
    ASSERT_TRUE (session.load (second, state).wasRead());
    ASSERT_TRUE (autoSave.existsAsFile());
    // Reads the file back, because its existence does not show that it still holds the edited
    // layout and not the one just loaded.
    EXPECT_EQ (LayoutFile::read (autoSave).layout.getChild (0).getProperty ("id"), "edited");
}
