#include "vantor_ApplicationSettings.h"

#include "../Core/vantor_SafeFileWriter.h"
#include "../Core/vantor_RegularFile.h"
#include "../Core/vantor_XmlScan.h"
#include "../Core/vantor_XmlTreeText.h"

#include <juce_cryptography/juce_cryptography.h>

#include <map>

namespace vantor
{

namespace
{
    constexpr int reloadTimeoutMs = 500;
    constexpr int saveTimeoutMs = 1000;

    /** The named inter-process locks of this process, one object per name.
        The system lock belongs to the whole process, so two lock objects of one name would share it
        and leaving one would leave both; every ScopedInterProcessLock of a name therefore uses the same
        object, whose own count keeps the lock until the outermost user leaves it.
    */
    class LockRegistry
    {
    public:
        static LockRegistry& getInstance()
        {
            static LockRegistry registry;
            return registry;
        }

        /** The lock object of that name, kept alive until the matching release. */
        juce::InterProcessLock& acquire (const juce::String& name)
        {
            const juce::ScopedLock sl (mutex);
            auto& entry = entries[name];

            if (entry.lock == nullptr)
                entry.lock = std::make_unique<juce::InterProcessLock> (name);

            ++entry.users;
            return *entry.lock;
        }

        /** Leaves the lock when it was entered and drops the object when nobody uses it any more. */
        void release (const juce::String& name, bool wasEntered)
        {
            const juce::ScopedLock sl (mutex);
            const auto found = entries.find (name);

            if (found == entries.end())
                return;

            if (wasEntered)
                found->second.lock->exit();

            if (--found->second.users == 0)
                entries.erase (found);
        }

    private:
        struct Entry
        {
            std::unique_ptr<juce::InterProcessLock> lock;
            int users = 0;
        };

        juce::CriticalSection mutex;
        std::map<juce::String, Entry> entries;
    };

    /** The digest of a file's bytes; an empty file has none (JUCE's MD5 cannot take an empty block). */
    juce::String digestOf (const juce::MemoryBlock& bytes)
    {
        return bytes.isEmpty() ? juce::String() : juce::MD5 (bytes).toHexString();
    }

    /** What a settings file may hold: far more than the engine writes, little enough for the parser. */
    constexpr XmlScan::Bounds settingsFileBounds { 64, 1 << 20, 1 << 20, 1 << 20, 16u << 20 };

    /** The XML of a settings file's bytes, or null when they are malformed, not UTF-8 or beyond the
        bounds. The zero bytes the engine writes after the text are not part of it.
    */
    std::unique_ptr<juce::XmlElement> parseSettings (const juce::MemoryBlock& bytes)
    {
        return XmlScan::parse (static_cast<const char*> (bytes.getData()), bytes.getSize(), settingsFileBounds);
    }
}

//==============================================================================
ScopedInterProcessLock::ScopedInterProcessLock (const juce::String& lockName, int timeoutMs,
                                                const std::function<void()>& callback)
    : name (lockName)
{
    entered = LockRegistry::getInstance().acquire (name).enter (timeoutMs);

    if (entered && callback != nullptr)
        callback();
}

ScopedInterProcessLock::~ScopedInterProcessLock()
{
    LockRegistry::getInstance().release (name, entered);
}

//==============================================================================
ApplicationSettings::ApplicationSettings()
{
    settings.addListener (this);
}

ApplicationSettings::~ApplicationSettings()
{
    settings.removeListener (this);
    stopTimer();
}

void ApplicationSettings::setSettingsFile (const juce::File& file)
{
    settingsFile = file;
    lastHash.clear();
}

juce::String ApplicationSettings::getLockName() const
{
    return settingsFile.getFileName() + ".lock";
}

void ApplicationSettings::reload()
{
    if (settingsFile == juce::File())
        return;

    const ScopedInterProcessLock lock (getLockName(), reloadTimeoutMs, [this]
    {
        // Only a regular file is read, and without waiting: a FIFO in its place never blocks the caller.
        juce::MemoryBlock bytes;

        if (RegularFile::read (settingsFile, settingsFileBounds.textBytes, bytes) != RegularFile::Outcome::read)
            return;

        const auto digest = digestOf (bytes);

        if (digest == lastHash)
            return;

        const auto xml = parseSettings (bytes);

        if (xml == nullptr)
            return;

        const auto loaded = juce::ValueTree::fromXml (*xml);

        if (! loaded.isValid())
            return;

        // The changes of the copy are what the file holds: they are not saved back, one by one.
        // Should another listener change the tree on the way, the result is saved once.
        {
            const juce::ScopedValueSetter<bool> copying (reloading, true);
            settings.copyPropertiesAndChildrenFrom (loaded, nullptr);
        }

        lastHash = digest;

        if (! settings.isEquivalentTo (loaded))
            save();

        sendChangeMessage();
    });
}

bool ApplicationSettings::save()
{
    if (settingsFile == juce::File())
        return false;

    bool saved = false;

    const ScopedInterProcessLock lock (getLockName(), saveTimeoutMs, [this, &saved]
    {
        const auto text = XmlTreeText::write (settings);

        juce::MemoryBlock written;
        written.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        written.append ("", 1);

        // The old file stays whole until the new one is: a full disk leaves the last saved settings
        // and their digest, and the next change writes again.
        saved = settingsFile.getParentDirectory().createDirectory()
                && SafeFileWriter::write (settingsFile, written.getData(), written.getSize()).wasWritten();

        if (saved)
            lastHash = digestOf (written);
        else
            juce::Logger::outputDebugString ("The engine settings could not be saved to " + settingsFile.getFullPathName());
    });

    return saved;
}

void ApplicationSettings::timerCallback()
{
    reload();
}

void ApplicationSettings::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    if (! reloading)
        save();
}

void ApplicationSettings::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&)
{
    if (! reloading)
        save();
}

void ApplicationSettings::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int)
{
    if (! reloading)
        save();
}

} // namespace vantor
