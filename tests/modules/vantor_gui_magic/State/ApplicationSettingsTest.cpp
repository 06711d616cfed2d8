/*
 * Exercises settings kept in a value tree, written to a file as the tree changes, read back on
 * reload and guarded by a lock between processes. The helpers show what one process can't see of
 * itself: forked processes probe or hold the lock, an inotify watch counts writes, and a file size
 * limit makes writes fail. The fixture gives each test its own path below a temporary folder. A
 * typical test changes the tree, reloads it in the same or another object, and compares trees,
 * file bytes and change messages. Those messages are asynchronous, so they are dispatched by hand
 * before they are counted.
 */
#include <vantor_gui_magic/State/vantor_ApplicationSettings.h>

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <future>
#include <ostream>
#include <string>
#include <vector>

namespace
{

/** What a forked process found when it tried to take a named lock at once. */
enum class Probe
{
    taken,
    refused,
    failed
};

// GoogleTest finds this operator by argument-dependent lookup and prints the name when an
// expectation on a Probe fails.
std::ostream& operator<< (std::ostream& stream, Probe probe)
{
    switch (probe)
    {
        case Probe::taken:   return stream << "taken";
        case Probe::refused: return stream << "refused";
        // Leaves the switch for the return below it, which also gives the function a result for a
        // value outside the enumerators.
        case Probe::failed:  break;
    }

    return stream << "failed";
}

// Forks a child that tries the lock once and answers through its exit code. Another process is
// needed because JUCE's lock is an fcntl record lock on Linux: it doesn't conflict within the
// process that owns it, and a forked child doesn't inherit it.
Probe probeFromAnotherProcess (const juce::String& lockName)
{
    const auto pid = fork();

    if (pid < 0)
        return Probe::failed;

    if (pid == 0)
    {
        juce::InterProcessLock lock (lockName);
        // _exit ends the child without running static destructors or flushing stdio buffers copied
        // from the parent, so no test output appears twice. It skips the lock's destructor too;
        // the kernel drops the lock when the process ends.
        _exit (lock.enter (0) ? 0 : 1);
    }

    int status = 0;

    // Reaps the child, so a lock it took is free again before this returns. A child killed by a
    // signal has no exit code and counts as failed, not as refused.
    if (waitpid (pid, &status, 0) != pid || ! WIFEXITED (status))
        return Probe::failed;

    switch (WEXITSTATUS (status))
    {
        case 0:  return Probe::taken;
        case 1:  return Probe::refused;
        default: return Probe::failed;
    }
}

/** A forked process that holds the named lock until this object is destroyed. */
class LockHeldElsewhere
{
public:
    // Uses one pipe for each direction: the child reports on toParent whether it got the lock,
    // then sleeps on toChild until the parent's end closes. The constructor waits for the report,
    // so isHeld() is settled once it returns.
    explicit LockHeldElsewhere (const juce::String& lockName)
    {
        int toParent[2], toChild[2];

        if (pipe (toParent) != 0)
            return;

        if (pipe (toChild) != 0)
        {
            close (toParent[0]);
            close (toParent[1]);
            return;
        }

        pid = fork();

        if (pid == 0)
        {
            close (toParent[0]);
            // The child must drop its own copy of the write end, or its read below would not see
            // end of file when the parent closes the other copy.
            close (toChild[1]);

            juce::InterProcessLock lock (lockName);
            // Tries once without waiting. The byte is sent in both outcomes, so the parent can
            // tell a refusal from a child that died.
            const char taken = lock.enter (0) ? 1 : 0;
            char ignored = 0;

            // Hold the lock until the parent closes its end of the pipe.
            if (write (toParent[1], &taken, 1) == 1)
                while (read (toChild[0], &ignored, 1) > 0) {}

            _exit (0);
        }

        // With the parent's copy of this write end closed, the read below returns 0 if the child
        // dies before answering, instead of blocking.
        close (toParent[1]);
        close (toChild[0]);
        // Kept even when fork() failed: the destructor then closes the descriptor and, with pid at
        // -1, skips the wait.
        releaseFd = toChild[1];

        char taken = 0;
        held = pid > 0 && read (toParent[0], &taken, 1) == 1 && taken == 1;
        close (toParent[0]);
    }

    // The order matters: closing the pipe ends the child's read loop, and waiting first would
    // block for good. Once waitpid returns, the child is gone and the lock is free for the next
    // statement of the test.
    ~LockHeldElsewhere()
    {
        if (releaseFd >= 0)
            close (releaseFd);

        if (pid > 0)
            waitpid (pid, nullptr, 0);
    }

    // False when a pipe, the fork or the lock itself failed, so a test has to assert it before
    // relying on the lock being held.
    bool isHeld() const noexcept { return held; }

private:
    pid_t pid = -1;
    int releaseFd = -1;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (LockHeldElsewhere)
};

// Counts deliveries, not sends: a ChangeBroadcaster merges the messages sent before a delivery
// into one callback.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override  { ++changes; }
    int changes = 0;
};

// Hears changes in the whole tree below the one it is added to. A reordering of children is not
// counted.
struct TreeChangeCounter : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override  { ++changes; }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override              { ++changes; }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override       { ++changes; }
    int changes = 0;
};

/** The settings with a listener counting their change messages. */
struct ObservedSettings
{
    ObservedSettings()   { settings.addChangeListener (&counter); }
    ~ObservedSettings()  { settings.removeChangeListener (&counter); }

    /** The change messages sent so far, delivered now. */
    int changeMessages()
    {
        // Delivers a pending message synchronously, so the tests need no running message loop. The
        // count adds up over the object's life: a second successful reload gives 2, not 1.
        settings.dispatchPendingMessages();
        return counter.changes;
    }

    // A reference matters here: JUCE ties listeners to the ValueTree object they were added to,
    // not to the data it shares with its copies.
    juce::ValueTree& tree()  { return settings.getSettings(); }

    // Declared before the settings, so it is constructed first and destroyed after them.
    ChangeCounter counter;
    vantor::ApplicationSettings settings;
};

// Children below a child, with numbers and text as properties, so that a round trip through the
// file covers nesting and both kinds of value.
juce::ValueTree makeMappings()
{
    juce::ValueTree mappings ("mappings");
    mappings.appendChild (juce::ValueTree ("mapping", { { "cc", 7 }, { "parameter", "gain" } }), nullptr);
    mappings.appendChild (juce::ValueTree ("mapping", { { "cc", 11 }, { "parameter", "mix" } }), nullptr);
    return mappings;
}

std::string repeatedText (const std::string& part, int times)
{
    std::string result;

    for (int i = 0; i < times; ++i)
        result += part;

    return result;
}

/** While it lives, no file of this process may grow beyond the given size, as on a full disk: a
    write past it fails (root included) instead of raising SIGXFSZ.
*/
class FileSizeLimit
{
public:
    // Ignores SIGXFSZ before lowering the limit, because the signal's default action would end the
    // process. The limit applies to each regular file the process writes, redirected test output
    // included, so its scope should stay short.
    explicit FileSizeLimit (rlim_t maxBytes)
    {
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        getrlimit (RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        // Lowers the soft limit alone. The hard limit stays, so a process without privileges can
        // raise the soft one again in the destructor.
        limited.rlim_cur = maxBytes;
        // False when the kernel refuses, for example because maxBytes is above the hard limit.
        applied = setrlimit (RLIMIT_FSIZE, &limited) == 0;
    }

    ~FileSizeLimit()
    {
        // Undone in reverse order: the signal stays ignored until the old limit is back.
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    bool isApplied() const noexcept  { return applied; }

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
    bool applied = false;

    JUCE_DECLARE_NON_COPYABLE (FileSizeLimit)
};

// The cc numbers cycle through 1 to 127 (i = 0 gives 1, 126 gives 127, 127 gives 1 again), while
// the parameter names stay distinct.
juce::ValueTree makeManyMappings (int count)
{
    juce::ValueTree mappings ("mappings");

    for (int i = 0; i < count; ++i)
        mappings.appendChild (juce::ValueTree ("mapping", { { "cc", 1 + i % 127 }, { "parameter", "parameter-" + juce::String (i) } }), nullptr);

    return mappings;
}

/** Counts the times a file in a folder is written: closed after writing, or renamed into place. */
class WriteCounter
{
public:
    // The folder must exist already, or the watch can't be added and isWatching() is false. The
    // descriptor is non-blocking, so that take() returns when no event is waiting.
    explicit WriteCounter (const juce::File& fileToWatch)
        : name (fileToWatch.getFileName().toStdString()),
          watch (inotify_init1 (IN_NONBLOCK | IN_CLOEXEC))
    {
        // Watches the folder rather than the file: a watch follows an inode, and a file renamed
        // into place brings a new one.
        watching = watch >= 0 && inotify_add_watch (watch, fileToWatch.getParentDirectory().getFullPathName().toRawUTF8(),
                                                    IN_CLOSE_WRITE | IN_MOVED_TO) >= 0;
    }

    ~WriteCounter()  { close (watch); }

    bool isWatching() const noexcept  { return watching; }

    /** The writes since the last call. */
    int take()
    {
        int writes = 0;
        // Records are read in place from this buffer, hence the alignment. One read can return
        // several of them.
        alignas (inotify_event) char events[8192];

        for (;;)
        {
            const auto length = read (watch, events, sizeof (events));

            // With nothing left to read the non-blocking descriptor gives -1, which ends the loop
            // and leaves the queue empty for the next call.
            if (length <= 0)
                return writes;

            for (ssize_t offset = 0; offset < length;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (events + offset);
                // A record is its header plus len bytes of name, and len includes the zero
                // padding, so this sum leads to the next record.
                offset += static_cast<ssize_t> (sizeof (inotify_event) + event->len);

                // Writing a temporary file under another name is not counted; renaming it to the
                // watched name is. Either way of saving, in place or by rename, gives one write.
                if (event->len > 0 && name == event->name)
                    ++writes;
            }
        }
    }

private:
    const std::string name;
    const int watch;
    bool watching = false;

    JUCE_DECLARE_NON_COPYABLE (WriteCounter)
};

/** Sets a property of the tree's root the first time a child is added anywhere in it. */
struct MarksTheFirstChild : juce::ValueTree::Listener
{
    // Registers on the very object passed in and keeps a reference to it, so that tree has to
    // outlive this listener.
    explicit MarksTheFirstChild (juce::ValueTree& treeToMark) : tree (treeToMark)  { tree.addListener (this); }
    ~MarksTheFirstChild() override                                                  { tree.removeListener (this); }

    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override
    {
        // Setting the property here changes the tree from inside a callback, in the middle of
        // whatever operation added the child. The check keeps later additions from doing it again.
        if (! tree.hasProperty ("marked"))
            tree.setProperty ("marked", true, nullptr);
    }

    juce::ValueTree& tree;
};

/** A settings file in a fresh folder, named after that folder so that no other test shares its lock. */
struct SettingsFileTest : ::testing::Test
{
    TemporaryFolder folder;
    // Initialised from folder, which therefore has to be declared first. The fixture doesn't
    // create engine/nested, so a first save has to create the folders itself.
    const juce::File file = folder.getFolder().getChildFile ("engine/nested")
                                              .getChildFile (folder.getFolder().getFileName() + ".settings");

    // A failed ASSERT_TRUE in this helper records the failure and leaves the helper, but the
    // calling test goes on.
    void writeFile (const void* data, size_t size) const
    {
        file.getParentDirectory().createDirectory();
        // A JUCE FileOutputStream on an existing file starts at its end, so old content has to go
        // first.
        file.deleteFile();
        ASSERT_TRUE (file.create());

        juce::FileOutputStream output (file);
        ASSERT_TRUE (output.openedOk());
        ASSERT_TRUE (output.write (data, size));
    }

    void writeFile (const char* text) const
    {
        // Stops at the first zero byte and doesn't write it; content with zeros inside needs the
        // overload that takes a size.
        writeFile (text, std::strlen (text));
    }
};

} // namespace

//==============================================================================
TEST (ApplicationSettingsTest, LockIsNamedAfterTheFileName)
{
    struct Case
    {
        juce::File file;
        const char* lockName;
    };

    // The lock name is the file name with its extension plus ".lock". The folder plays no part, so
    // files of the same name in different folders share a lock, and an empty File gives just
    // ".lock".
    const std::vector<Case> cases {
        { juce::File ("/tmp/engine/settings.xml"), "settings.xml.lock" },
        { juce::File ("/home/user/VantorWorks/vantor_gui_magic.settings"), "vantor_gui_magic.settings.lock" },
        { juce::File ("/tmp/no-extension"), "no-extension.lock" },
        { juce::File(), ".lock" },
    };

    for (const auto& c : cases)
    {
        vantor::ApplicationSettings settings;
        settings.setSettingsFile (c.file);
        EXPECT_EQ (settings.getLockName().toStdString(), c.lockName) << c.file.getFullPathName();
    }
}

TEST (ApplicationSettingsTest, WithoutAFileChangesStayInMemory)
{
    ObservedSettings observed;

    observed.tree().setProperty ("lan", 1, nullptr);
    observed.tree().appendChild (makeMappings(), nullptr);
    observed.settings.save();
    // With no file set, a reload must leave the tree as it is rather than take the absence of a
    // file for empty settings.
    observed.settings.reload();

    EXPECT_EQ (observed.changeMessages(), 0);
    EXPECT_EQ (static_cast<int> (observed.tree()["lan"]), 1);
    EXPECT_EQ (observed.tree().getNumChildren(), 1);
}

//==============================================================================
TEST_F (SettingsFileTest, EveryChangeWritesTheTreeAsXmlFollowedByOneZeroByte)
{
    // Longer content from before must not survive the first save.
    const std::vector<char> oldContent (20000, 'x');
    writeFile (oldContent.data(), oldContent.size());

    vantor::ApplicationSettings settings;
    settings.setSettingsFile (file);
    // Text outside ASCII, so that a wrong encoding on the way to the file would break the
    // comparison at the end.
    settings.getSettings().setProperty ("title", juce::String::fromUTF8 ("\xe5\xa2\x9e\xe7\x9b\x8a"), nullptr);
    settings.getSettings().appendChild (makeMappings(), nullptr);

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    ASSERT_GT (bytes.getSize(), 1u);

    const auto* data = static_cast<const char*> (bytes.getData());
    const auto* firstZero = static_cast<const char*> (std::memchr (data, 0, bytes.getSize()));
    ASSERT_NE (firstZero, nullptr);
    // The first zero is the last byte, so there is exactly one. Had the save only overwritten the
    // start of the longer old file, some of the x bytes would follow it.
    EXPECT_EQ (static_cast<size_t> (firstZero - data), bytes.getSize() - 1);

    const auto text = juce::String::fromUTF8 (data, static_cast<int> (bytes.getSize()) - 1);
    EXPECT_TRUE (text.startsWith ("<?xml")) << text;
    EXPECT_TRUE (text.contains ("encoding=\"UTF-8\"")) << text;
    EXPECT_TRUE (text.contains ("\r\n")) << text;

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    const auto written = juce::ValueTree::fromXml (*xml);
    EXPECT_EQ (written.getType().toString(), "Settings");
    // Values read from XML are text while the originals are numbers. A juce::var holding 7 equals
    // one holding "7", so the trees still compare as equivalent.
    EXPECT_TRUE (written.isEquivalentTo (settings.getSettings())) << text;
}

TEST_F (SettingsFileTest, AnotherObjectReadsBackTheSameTree)
{
    vantor::ApplicationSettings writer;
    writer.setSettingsFile (file);
    writer.getSettings().setProperty ("alwaysOnTop", true, nullptr);
    writer.getSettings().appendChild (makeMappings(), nullptr);

    ObservedSettings reader;
    // Neither this property nor the child below is in the file; both have to be gone after the
    // reload, which replaces the tree instead of merging into it.
    reader.tree().setProperty ("stale", 1, nullptr);
    reader.tree().appendChild (juce::ValueTree ("Stale"), nullptr);
    reader.settings.setSettingsFile (file);
    reader.settings.reload();

    EXPECT_TRUE (reader.tree().isEquivalentTo (writer.getSettings()));
    // The reload alters the tree in several steps but announces them with one message.
    EXPECT_EQ (reader.changeMessages(), 1);

    // A later change of the writer reaches the reader on its next reload.
    writer.getSettings().setProperty ("swatches", "ff000000", nullptr);
    writer.getSettings().getChild (0).removeChild (0, nullptr);
    reader.settings.reload();

    EXPECT_TRUE (reader.tree().isEquivalentTo (writer.getSettings()));
    EXPECT_EQ (reader.changeMessages(), 2);
}

TEST_F (SettingsFileTest, ReloadOfAnUnchangedFileDoesNothing)
{
    ObservedSettings own;
    own.settings.setSettingsFile (file);
    own.tree().setProperty ("lan", 1, nullptr);
    own.tree().appendChild (makeMappings(), nullptr);

    TreeChangeCounter ownTree;
    // Attached after the setup, so that it counts what the reload does and nothing before it.
    own.tree().addListener (&ownTree);
    own.settings.reload();
    // The listener is declared after the settings and destroyed before them, so it has to be
    // detached here.
    own.tree().removeListener (&ownTree);

    EXPECT_EQ (ownTree.changes, 0);
    EXPECT_EQ (own.changeMessages(), 0);

    ObservedSettings other;
    other.settings.setSettingsFile (file);
    other.settings.reload();
    ASSERT_EQ (other.changeMessages(), 1);

    TreeChangeCounter otherTree;
    other.tree().addListener (&otherTree);
    other.settings.reload();
    other.tree().removeListener (&otherTree);

    EXPECT_EQ (otherTree.changes, 0);
    // Still the one message from the first reload, as the counter isn't reset.
    EXPECT_EQ (other.changeMessages(), 1);
}

TEST_F (SettingsFileTest, AReloadWritesNothingItReadUnlessAnotherListenerChangedTheTree)
{
    // A file of thousands of mappings written by another process.
    {
        vantor::ApplicationSettings writer;
        writer.setSettingsFile (file);
        // The mappings are complete before they are attached, so this is one change to the
        // settings tree instead of 3000.
        writer.getSettings().appendChild (makeManyMappings (3000), nullptr);
        writer.getSettings().setProperty ("lan", 1, nullptr);
    }

    // Created after the writer is done: by now the folder exists, and the writer's own saves are
    // not counted.
    WriteCounter writes (file);
    ASSERT_TRUE (writes.isWatching());

    ObservedSettings plain;
    plain.tree().setProperty ("stale", 1, nullptr);
    plain.tree().appendChild (juce::ValueTree ("Stale"), nullptr);
    plain.settings.setSettingsFile (file);
    plain.settings.reload();

    // Replacing the tree's content fires the same notifications as an edit does; the reload must
    // not answer them with saves.
    EXPECT_EQ (writes.take(), 0);
    EXPECT_EQ (plain.tree().getChildWithName ("mappings").getNumChildren(), 3000);
    EXPECT_FALSE (plain.tree().hasProperty ("stale"));
    EXPECT_EQ (plain.changeMessages(), 1);

    // The tree goes on saving its own changes after a reload.
    plain.tree().setProperty ("lan", 2, nullptr);
    EXPECT_EQ (writes.take(), 1);

    // A listener that changes the tree while it is reloaded: the result is saved once.
    ObservedSettings marked;
    // Declared after marked, so it is destroyed first and can still remove itself from the tree.
    const MarksTheFirstChild marker (marked.tree());
    marked.settings.setSettingsFile (file);
    marked.settings.reload();

    // The marker's property makes the tree differ from the file just read, so one save has to
    // follow, however many mappings were added.
    EXPECT_EQ (writes.take(), 1);
    EXPECT_TRUE (static_cast<bool> (marked.tree()["marked"]));

    vantor::ApplicationSettings reader;
    reader.setSettingsFile (file);
    reader.reload();
    EXPECT_TRUE (reader.getSettings().isEquivalentTo (marked.tree()));
    EXPECT_EQ (writes.take(), 0);
}

TEST_F (SettingsFileTest, UnreadableFileLeavesTheSettingsUnchanged)
{
    struct Case
    {
        const char* name;
        std::string content;
        bool exists;
    };

    // A missing file is told from an empty one by its flag, as both have empty content. The last
    // case holds 17 << 20, or 17 825 792, bytes of text.
    const std::vector<Case> cases {
        { "unclosed element", "<Settings a=\"1\"><mappings></Settings>", true },
        { "truncated attribute", "<Settings a=\"1", true },
        { "no xml", "plain words", true },
        { "empty", "", true },
        { "zero bytes", std::string (16, '\0'), true },
        { "missing file", "", false },
        // Each of these overflowed the heap or the stack, or never finished, in JUCE's reader.
        { "stray continuation bytes", "<Settings a=\"\x80\xbf\x80\xbf\x80\xbf\x80\"/>", true },
        { "5-byte lead", "<Settings a=\"\xf8\x88\x80\x80\x80\"/>", true },
        { "100 000 nested elements", "<Settings>" + repeatedText ("<a>", 100000) + repeatedText ("</a>", 100000) + "</Settings>", true },
        { "a self-referring entity", "<!DOCTYPE Settings [<!ENTITY a \"&a;\">]><Settings lan=\"&a;\"/>", true },
        { "larger than any settings", "<Settings a=\"" + std::string (17u << 20, 'x') + "\"/>", true },
    };

    for (const auto& c : cases)
    {
        // The cases share the fixture's path, so each starts by removing what the one before it
        // left.
        file.deleteFile();

        if (c.exists)
            writeFile (c.content.data(), c.content.size());

        ObservedSettings observed;
        // Set before the file is attached; afterwards the change would be saved and replace the
        // content under test.
        observed.tree().setProperty ("kept", 1, nullptr);
        observed.settings.setSettingsFile (file);

        observed.settings.reload();
        observed.settings.reload();

        EXPECT_EQ (observed.changeMessages(), 0) << c.name;
        EXPECT_EQ (observed.tree().getNumProperties(), 1) << c.name;
        EXPECT_EQ (static_cast<int> (observed.tree()["kept"]), 1) << c.name;
        EXPECT_EQ (observed.tree().getNumChildren(), 0) << c.name;
        // The reload neither creates a missing file nor removes one it can't use.
        EXPECT_EQ (file.existsAsFile(), c.exists) << c.name;

        // Once the file holds settings again, the next reload takes them.
        writeFile ("<Settings lan=\"1\"/>");
        observed.settings.reload();

        EXPECT_EQ (observed.changeMessages(), 1) << c.name;
        EXPECT_FALSE (observed.tree().hasProperty ("kept")) << c.name;
        EXPECT_EQ (observed.tree()["lan"].toString(), "1") << c.name;
    }
}

TEST_F (SettingsFileTest, AFifoInPlaceOfTheFileNeverBlocksAReload)
{
    file.getParentDirectory().createDirectory();
    ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);

    // On a worker, so that a reload that blocks fails the test instead of hanging the suite: a writer
    // opened and closed on the FIFO then releases it.
    auto reloading = std::async (std::launch::async, [this]
    {
        ObservedSettings observed;
        observed.settings.setSettingsFile (file);
        observed.settings.reload();
        return observed.tree().getNumProperties();
    });

    const auto returned = reloading.wait_for (std::chrono::seconds (5)) == std::future_status::ready;

    // Without this, a blocked reload would make get() below wait for good, as would the destructor
    // of a future returned by std::async.
    if (! returned)
        juce::FileOutputStream (file).flush();

    EXPECT_TRUE (returned);
    EXPECT_EQ (reloading.get(), 0);
}

//==============================================================================
TEST_F (SettingsFileTest, NestedSaveAndReloadKeepTheOuterLock)
{
    vantor::ApplicationSettings settings;
    settings.setSettingsFile (file);
    const auto lockName = settings.getLockName();

    ASSERT_EQ (probeFromAnotherProcess (lockName), Probe::taken);

    bool ran = false;
    // Starting at failed means that a callback which doesn't run can't pass for one that found the
    // lock refused.
    auto afterNestedSave = Probe::failed, afterNestedReload = Probe::failed, beforeLeaving = Probe::failed;

    {
        // The callback runs once the lock is taken, and the lock stays until this object is
        // destroyed.
        const vantor::ScopedInterProcessLock outer (lockName, 1000, [&]
        {
            ran = true;
            // The save this triggers takes and leaves the same lock again. A record lock is
            // dropped when its process closes any descriptor of the lock file, so a careless inner
            // release would free the outer lock as well.
            settings.getSettings().setProperty ("lan", 1, nullptr);
            afterNestedSave = probeFromAnotherProcess (lockName);
            settings.reload();
            afterNestedReload = probeFromAnotherProcess (lockName);
        });

        beforeLeaving = probeFromAnotherProcess (lockName);
    }

    EXPECT_TRUE (ran);
    EXPECT_EQ (afterNestedSave, Probe::refused);
    EXPECT_EQ (afterNestedReload, Probe::refused);
    EXPECT_EQ (beforeLeaving, Probe::refused);
    EXPECT_EQ (probeFromAnotherProcess (lockName), Probe::taken);

    // The nested save ran: this process owned the lock.
    EXPECT_TRUE (file.loadFileAsString().contains ("lan=\"1\""));
}

TEST_F (SettingsFileTest, LockHeldByAnotherProcessLeavesSaveAndReloadUndone)
{
    vantor::ApplicationSettings settings;
    settings.setSettingsFile (file);
    const auto lockName = settings.getLockName();

    {
        const LockHeldElsewhere holder (lockName);
        ASSERT_TRUE (holder.isHeld());

        bool ran = false;
        // With a timeout of 0 and the lock held by the child, the callback must not run.
        const vantor::ScopedInterProcessLock attempt (lockName, 0, [&] { ran = true; });
        EXPECT_FALSE (ran);

        // The save is skipped without the lock, so the file isn't even created, while the tree
        // keeps the new value.
        settings.getSettings().setProperty ("lan", 1, nullptr);
        EXPECT_FALSE (file.exists());

        // The test writes around the settings object. The lock binds those who ask for it and
        // doesn't stop a plain write.
        writeFile ("<Settings onopen=\"1\"/>");
        settings.reload();
        EXPECT_FALSE (settings.getSettings().hasProperty ("onopen"));
    }

    settings.reload();
    EXPECT_TRUE (settings.getSettings().hasProperty ("onopen"));
    // The value set while the lock was out of reach wasn't saved, and the reload replaces the tree
    // with the file's content.
    EXPECT_FALSE (settings.getSettings().hasProperty ("lan"));

    settings.getSettings().setProperty ("lan", 1, nullptr);
    EXPECT_TRUE (file.loadFileAsString().contains ("lan=\"1\""));
}

TEST_F (SettingsFileTest, AFailedWriteLeavesTheOldFileAndIsReported)
{
    ObservedSettings observed;
    observed.settings.setSettingsFile (file);
    observed.tree().appendChild (makeManyMappings (118), nullptr);

    juce::MemoryBlock before;
    ASSERT_TRUE (file.loadFileAsData (before));
    ASSERT_GT (before.getSize(), 4096u);

    {
        // The file already exceeds 4096 bytes, so writing the whole tree again can't fit.
        const FileSizeLimit fullDisk (4096);
        ASSERT_TRUE (fullDisk.isApplied());

        observed.tree().setProperty ("lan", 1, nullptr);
        EXPECT_FALSE (observed.settings.save());
    }

    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    EXPECT_EQ (after, before);
    // The folder holds the settings file and nothing else.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1)
        << "no temporary file is left behind";

    // The digest is still that of the file on disk: a reload finds nothing new and keeps the
    // unsaved change, and the next save writes it.
    observed.settings.reload();
    EXPECT_EQ (observed.changeMessages(), 0);
    EXPECT_EQ (static_cast<int> (observed.tree()["lan"]), 1);

    EXPECT_TRUE (observed.settings.save());

    vantor::ApplicationSettings reader;
    reader.setSettingsFile (file);
    reader.reload();
    EXPECT_TRUE (reader.getSettings().isEquivalentTo (observed.tree()));
}

TEST_F (SettingsFileTest, AWriteThatCannotStartIsReported)
{
    // A file where the folder should be: neither the folder nor a temporary file can be made.
    const auto blocked = folder.getFolder().getChildFile ("blocked");
    ASSERT_TRUE (blocked.replaceWithText ("not a folder"));

    vantor::ApplicationSettings settings;
    settings.setSettingsFile (blocked.getChildFile ("engine.settings"));
    EXPECT_FALSE (settings.save());
    EXPECT_EQ (blocked.loadFileAsString(), "not a folder");
}

// A file replaced by a new one would get the default mode, so the old bits have to be carried
// over.
TEST_F (SettingsFileTest, TheRewrittenFileKeepsItsPermissionBits)
{
    writeFile ("<Settings/>");
    ASSERT_EQ (chmod (file.getFullPathName().toRawUTF8(), 0640), 0);

    vantor::ApplicationSettings settings;
    settings.setSettingsFile (file);
    settings.getSettings().setProperty ("lan", 1, nullptr);

    struct stat info {};
    ASSERT_EQ (stat (file.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits.
    EXPECT_EQ (info.st_mode & 07777, 0640u);
    EXPECT_TRUE (file.loadFileAsString().contains ("lan=\"1\""));
}
