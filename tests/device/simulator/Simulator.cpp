/*
 * Plays the part of hidapi and of the devices behind it inside the process. Calls on a handle look
 * it up by address, and writing and reading also check that its device is still the one it was
 * opened on; a write then goes to the device model, whose reply is queued for a later read. All
 * state sits in one object behind one mutex, and the condition variable changed is signalled when
 * something happens that a waiting read, a stalled write or a waiting test may depend on. Public
 * methods take the mutex themselves; the helpers at the end expect it to be held and must not lock
 * it again.
 */
#include "Simulator.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>

#ifndef VRX50_SIMULATOR_READS_ENVIRONMENT
 // Unless the build defines it otherwise, no devices are plugged from the environment and no
 // control file is followed.
 #define VRX50_SIMULATOR_READS_ENVIRONMENT 0
#endif

/** One handle as hidapi hands it out: which device (and which plugging of it) it was opened on. */
struct hid_device_
{
    int deviceId = 0;
    // Copied from the device when the handle is opened. Replugging raises the device's number, and
    // a handle whose number no longer matches is dead for good.
    unsigned generation = 0;
    // Closing clears this flag but keeps the object in the handle table. Its address can therefore
    // not be given to a later handle, and a stale pointer is recognised as closed.
    bool open = true;
    bool nonBlocking = false;
    std::wstring lastError;
    // Owned by the handle, taken from the device at opening time, freed on closing and null from
    // then on.
    hid_device_info* info = nullptr;
};

namespace simulated_vrx50
{
    namespace
    {
        constexpr bool readsEnvironment = VRX50_SIMULATOR_READS_ENVIRONMENT != 0;
        // Upper limit for reads that ask to wait without end. They return 0 after 10 seconds, so a
        // test that waits for input in vain fails instead of hanging.
        constexpr int longWaitMs = 10000;
        constexpr unsigned short usagePage = 0xFF00;
        constexpr unsigned short usage = 0x0001;
        constexpr unsigned short releaseNumber = 0x0100;
        const wchar_t* const manufacturerName = L"Hushwell";
        const wchar_t* const productName = L"VRX50";
        const wchar_t* const noError = L"Success";

        // Returns an array from new[] with room for the terminator; freeDeviceInfo releases it
        // with delete[].
        template <typename Char>
        Char* copyText (const std::basic_string<Char>& text)
        {
            auto* copy = new Char[text.size() + 1];
            std::copy (text.begin(), text.end(), copy);
            copy[text.size()] = Char();
            return copy;
        }

        // Each string is a copy of its own, so the result does not depend on the device and stays
        // valid when a reset removes it. The caller takes ownership and releases it with
        // freeDeviceInfo.
        hid_device_info* makeDeviceInfo (const DeviceSpec& spec)
        {
            auto* info = new hid_device_info {};
            info->path = spec.hasPath ? copyText (spec.path) : nullptr;
            info->vendor_id = spec.vendorId;
            info->product_id = spec.productId;
            info->serial_number = spec.hasSerial ? copyText (spec.serial) : nullptr;
            info->release_number = releaseNumber;
            info->manufacturer_string = copyText (std::wstring (manufacturerName));
            info->product_string = copyText (std::wstring (productName));
            info->usage_page = usagePage;
            info->usage = usage;
            info->interface_number = spec.interfaceNumber;
            info->next = nullptr;
            info->bus_type = HID_API_BUS_USB;
            return info;
        }

        void freeDeviceInfo (hid_device_info* info)
        {
            while (info != nullptr)
            {
                // The link is read before the entry is deleted. Null strings need no check, since
                // delete[] ignores them, and a null list skips the loop.
                auto* next = info->next;
                delete[] info->path;
                delete[] info->serial_number;
                delete[] info->manufacturer_string;
                delete[] info->product_string;
                delete info;
                info = next;
            }
        }

        DeviceSpec environmentDeviceSpec (int index)
        {
            DeviceSpec spec;
            wchar_t serial[32];
            // Index 11, for example, gives a serial ending in 0012 and the path sim:11, so the
            // devices differ in both.
            std::swprintf (serial, std::size (serial), L"VRX50-%04d", index + 1);
            spec.serial = serial;
            spec.path = "sim:" + std::to_string (index);
            return spec;
        }
    }

    Simulator& Simulator::get()
    {
        // Created on the first call and never destroyed, so the mutex and tables still exist for
        // threads or static destructors that make calls while the program is ending.
        static auto& instance = *new Simulator();
        return instance;
    }

    //==============================================================================
    int Simulator::init()
    {
        const std::lock_guard lock (mutex);
        // Marked as init so that this call is not counted as one made after exit, even though
        // exited is still set here.
        noteCall (CallKind::init);
        exited = false;
        return 0;
    }

    int Simulator::exit()
    {
        const std::lock_guard lock (mutex);
        // Has to come before exited is set, otherwise the first hid_exit would count itself. A
        // second one without an init in between does count.
        noteCall();
        exited = true;
        exitWasCalled = true;
        return 0;
    }

    hid_device_info* Simulator::enumerate (unsigned short vendorId, unsigned short productId)
    {
        const std::lock_guard lock (mutex);
        noteCall();
        // Comes after noteCall, because the first call of all is what sets up the control file,
        // and before the loop, so the list already shows a device that was just plugged or
        // unplugged.
        followControlFile();

        hid_device_info* head = nullptr;
        // Points at the link to fill next, at first head itself, so the first entry needs no
        // special case.
        hid_device_info** tail = &head;

        for (const auto id : plugOrder)
        {
            const auto& device = devices.at (id);

            // An id of 0 is a wildcard here, as hidapi defines it. Unplugged devices keep their
            // place in plugOrder and are skipped.
            if (! device.plugged
                || (vendorId != 0 && device.spec.vendorId != vendorId)
                || (productId != 0 && device.spec.productId != productId))
                continue;

            *tail = makeDeviceInfo (device.spec);
            tail = &(*tail)->next;
        }

        // Registers the list so that it is freed once and counted until then. A null result is
        // left out, or it would count as a live list.
        if (head != nullptr)
            liveLists.insert (head);

        globalError.clear();
        return head;
    }

    void Simulator::freeEnumeration (hid_device_info* list)
    {
        const std::lock_guard lock (mutex);
        noteCall();

        // Only the head of a list still alive is freed. Null, a list freed before or a later entry
        // of a list is not in the set and is ignored.
        if (liveLists.erase (list) > 0)
            freeDeviceInfo (list);
    }

    hid_device* Simulator::open (unsigned short vendorId, unsigned short productId, const wchar_t* serial)
    {
        const std::lock_guard lock (mutex);
        noteCall();

        // The first match in plug order decides. If that device refuses to be opened the call
        // fails, and no later match is tried. Unlike in enumerate, an id of 0 is not a wildcard,
        // and a null serial accepts every device.
        for (const auto id : plugOrder)
        {
            auto& device = devices.at (id);

            if (device.plugged
                && device.spec.vendorId == vendorId
                && device.spec.productId == productId
                && (serial == nullptr || (device.spec.hasSerial && device.spec.serial == serial)))
                return openDevice (id, device);
        }

        globalError = L"No matching device is plugged in";
        return nullptr;
    }

    hid_device* Simulator::openPath (const char* path)
    {
        const std::lock_guard lock (mutex);
        noteCall();

        if (path == nullptr)
        {
            globalError = L"No path given";
            return nullptr;
        }

        for (const auto id : plugOrder)
        {
            auto& device = devices.at (id);

            if (device.plugged && device.spec.hasPath && device.spec.path == path)
                return openDevice (id, device);
        }

        globalError = L"No device is plugged in at this path";
        return nullptr;
    }

    int Simulator::write (hid_device* handle, const unsigned char* data, size_t length)
    {
        // A unique_lock, because a stalling write has to give up the mutex while it waits.
        std::unique_lock lock (mutex);
        noteCall();
        followControlFile();

        auto* known = findHandle (handle);

        // Failures on unknown or closed handles go to the global error and are not counted in
        // failedWrites; those further down are.
        if (known == nullptr || ! known->open)
        {
            globalError = L"Unknown or closed device handle";
            return -1;
        }

        auto* device = liveDeviceOf (*known);

        if (device == nullptr)
            return failWrite (*known, L"The device was disconnected");

        // The accepted length is returned as an int, so a longer report could not be reported
        // correctly.
        if (data == nullptr || length == 0 || length > (size_t) INT_MAX)
            return failWrite (*known, L"Invalid report buffer");

        if (device->failWrites)
            return failWrite (*known, L"The device did not accept the report");

        if (device->writeStallMs > 0)
        {
            // Read before the stall, because the mutex is free during it: setWriteStall may change
            // the value and a reset may remove the device. What applied when the write began
            // decides how it ends.
            const auto failAfterStall = device->failAfterStall;

            if (! stallWrite (lock, *known, *device))
                return failWrite (*known, L"The device went away during the write");

            if (failAfterStall)
                return failWrite (*known, L"The write timed out");

            // The old pointer may not be used after the wait, so the device is looked up again. It
            // cannot be null, as stallWrite has just found it alive and the mutex has been held
            // since.
            device = liveDeviceOf (*known);
        }

        const auto now = std::chrono::steady_clock::now();
        // Recorded before the model sees it, so reports that the model ignores are on record too.
        written.push_back ({ known->deviceId, std::vector<unsigned char> (data, data + length), now });

        if (external)
            external->logWrite (std::chrono::duration_cast<std::chrono::milliseconds> (now - startTime), data, length);

        // No reply means nothing is queued, and a waiting read goes on waiting.
        if (auto reply = device->model.handleOutputReport (data, length))
            device->input.push_back (std::move (*reply));

        known->lastError.clear();
        // Wakes reads that wait for the reply and threads in waitForWrites.
        changed.notify_all();
        return (int) length;
    }

    int Simulator::read (hid_device* handle, unsigned char* data, size_t length, int milliseconds)
    {
        std::unique_lock lock (mutex);
        noteCall();

        auto* known = findHandle (handle);

        if (known == nullptr || ! known->open)
        {
            globalError = L"Unknown or closed device handle";
            return -1;
        }

        if (data == nullptr || length == 0)
        {
            known->lastError = L"Invalid read buffer";
            return -1;
        }

        // Fixed once before the loop, so being woken for other events does not prolong the wait.
        const auto deadline = std::chrono::steady_clock::now()
                            + std::chrono::milliseconds (milliseconds < 0 ? longWaitMs : milliseconds);

        for (;;)
        {
            // Looked up anew in each round, because the device may have been unplugged, replugged
            // or removed, or the handle closed, while the mutex was free.
            auto* device = liveDeviceOf (*known);

            if (device == nullptr)
            {
                known->lastError = L"The device was disconnected";
                return -1;
            }

            if (! device->input.empty() || ! device->flood.empty())
            {
                std::vector<unsigned char> report;

                if (! device->input.empty())
                {
                    report = std::move (device->input.front());
                    device->input.pop_front();
                }
                else
                {
                    // The counter runs on and the remainder picks the report: with two reports,
                    // counts 0, 1, 2, 3 give entries 0, 1, 0, 1.
                    report = device->flood[device->nextFlood++ % device->flood.size()];
                }

                // What does not fit into the buffer is dropped with the report. An empty report
                // gives 0, the same result as a timeout.
                const auto count = std::min (length, report.size());
                std::copy_n (report.begin(), count, data);
                known->lastError.clear();
                return (int) count;
            }

            // Tested only after looking for input, so a timeout of 0 still delivers what is
            // queued.
            if (std::chrono::steady_clock::now() >= deadline)
                return 0;

            // The count goes up under the mutex, which only the wait below releases. Whoever sees
            // it above 0 therefore knows that the read is waiting; the signal before the wait is
            // for waitForWaitingRead.
            ++waitingReads;
            changed.notify_all();
            changed.wait_until (lock, deadline);
            --waitingReads;
        }
    }

    int Simulator::read (hid_device* handle, unsigned char* data, size_t length)
    {
        bool nonBlocking = false;

        {
            // The block ends the lock before the other overload is called, which locks the same
            // non-recursive mutex and would otherwise block forever. The call is noted there, so
            // it is not counted twice. An unknown handle passes through and fails there without
            // waiting.
            const std::lock_guard lock (mutex);

            if (const auto* known = findHandle (handle))
                nonBlocking = known->nonBlocking;
        }

        return read (handle, data, length, nonBlocking ? 0 : -1);
    }

    int Simulator::setNonBlocking (hid_device* handle, int nonBlocking)
    {
        const std::lock_guard lock (mutex);
        noteCall();

        auto* known = findHandle (handle);

        if (known == nullptr || liveDeviceOf (*known) == nullptr)
        {
            globalError = L"Unknown, closed or disconnected device handle";
            return -1;
        }

        known->nonBlocking = nonBlocking != 0;
        return 0;
    }

    int Simulator::refuseControlTransfer (hid_device* handle)
    {
        const std::lock_guard lock (mutex);
        noteCall();

        if (auto* known = findHandle (handle); known != nullptr && known->open)
            known->lastError = L"The device has no feature or control input reports";
        else
            globalError = L"Unknown or closed device handle";

        return -1;
    }

    void Simulator::close (hid_device* handle)
    {
        const std::lock_guard lock (mutex);
        noteCall();

        if (auto* known = findHandle (handle); known != nullptr && known->open)
            closeLocked (*known);
    }

    int Simulator::getString (hid_device* handle, StringKind kind, wchar_t* buffer, size_t maxLength)
    {
        const std::lock_guard lock (mutex);
        noteCall();

        auto* known = findHandle (handle);

        if (known == nullptr || ! known->open)
        {
            globalError = L"Unknown or closed device handle";
            return -1;
        }

        // The strings were copied when the handle was opened, so they can still be read after the
        // device is unplugged. Only the serial can be null.
        const wchar_t* text = kind == StringKind::manufacturer ? known->info->manufacturer_string
                            : kind == StringKind::product      ? known->info->product_string
                                                               : known->info->serial_number;

        if (text == nullptr || buffer == nullptr || maxLength == 0)
        {
            known->lastError = text == nullptr ? L"The device has no serial number" : L"Invalid string buffer";
            return -1;
        }

        std::wcsncpy (buffer, text, maxLength);
        // wcsncpy writes no terminator when the text fills the buffer. With a length of 6 this
        // overwrites the sixth character, leaving five.
        buffer[maxLength - 1] = L'\0';
        known->lastError.clear();
        return 0;
    }

    int Simulator::getIndexedString (hid_device* handle)
    {
        const std::lock_guard lock (mutex);
        noteCall();

        if (auto* known = findHandle (handle); known != nullptr && known->open)
            known->lastError = L"The device has no indexed strings";
        else
            globalError = L"Unknown or closed device handle";

        return -1;
    }

    hid_device_info* Simulator::deviceInfo (hid_device* handle)
    {
        const std::lock_guard lock (mutex);
        noteCall();

        // The handle keeps ownership and the pointer ends with hid_close. It is not registered in
        // liveLists, so handing it to freeEnumeration has no effect.
        if (auto* known = findHandle (handle); known != nullptr && known->open)
            return known->info;

        globalError = L"Unknown or closed device handle";
        return nullptr;
    }

    const wchar_t* Simulator::error (hid_device* handle)
    {
        // The stored message can change as soon as the mutex is free, so the caller gets a copy
        // that belongs to its thread. It stays valid until the same thread asks for an error
        // again.
        thread_local std::wstring lastReturned;

        const std::lock_guard lock (mutex);
        noteCall();

        const auto* known = findHandle (handle);
        const auto& message = known != nullptr ? known->lastError : globalError;
        lastReturned = message.empty() ? noError : message;
        return lastReturned.c_str();
    }

    void Simulator::countCall()
    {
        const std::lock_guard lock (mutex);
        noteCall();
    }

    //==============================================================================
    void Simulator::reset()
    {
        const std::lock_guard lock (mutex);

        // Must clear the open flags: ids start again at 1, so an old handle's id may soon name a
        // new device. The entries stay in the table, and enumeration lists are left to their
        // owners.
        for (auto& [address, handle] : handles)
            if (handle->open)
                closeLocked (*handle);

        devices.clear();
        plugOrder.clear();
        environmentDevices.clear();
        nextDeviceId = 1;
        written.clear();
        // The counts of waiting reads and stalling writes are not cleared with the others. The
        // threads behind them take themselves off when they wake; after a clear that would lead
        // below 0.
        failedWrites = 0;
        opens = 0;
        afterExitCalls = 0;
        // The started flag stays set, so devices from the environment are not plugged in again
        // after a reset.
        exited = false;
        exitWasCalled = false;
        globalError.clear();
        changed.notify_all();
    }

    int Simulator::plug (const DeviceSpec& spec)
    {
        const std::lock_guard lock (mutex);
        return plugLocked (spec);
    }

    void Simulator::unplug (int deviceId)
    {
        const std::lock_guard lock (mutex);

        if (auto* device = findDevice (deviceId))
            unplugLocked (*device);
    }

    void Simulator::replug (int deviceId)
    {
        const std::lock_guard lock (mutex);

        if (auto* device = findDevice (deviceId))
            replugLocked (deviceId, *device);
    }

    void Simulator::setRefuseOpen (int deviceId, bool refuse)
    {
        const std::lock_guard lock (mutex);

        if (auto* device = findDevice (deviceId))
            device->refuseOpen = refuse;
    }

    void Simulator::setFailWrites (int deviceId, bool fail)
    {
        const std::lock_guard lock (mutex);

        if (auto* device = findDevice (deviceId))
            device->failWrites = fail;
    }

    void Simulator::setWriteStall (int deviceId, int milliseconds, bool thenFail)
    {
        const std::lock_guard lock (mutex);

        if (auto* device = findDevice (deviceId))
        {
            // A negative time becomes 0, which means no stall. A write that is already stalling
            // keeps the deadline it started with.
            device->writeStallMs = std::max (milliseconds, 0);
            device->failAfterStall = thenFail;
        }
    }

    void Simulator::setInputFlood (int deviceId, std::vector<std::vector<unsigned char>> reports)
    {
        const std::lock_guard lock (mutex);

        if (auto* device = findDevice (deviceId))
        {
            device->flood = std::move (reports);
            device->nextFlood = 0;
            // A read that is waiting now must wake to take the first flood report.
            changed.notify_all();
        }
    }

    void Simulator::feedInput (int deviceId, std::vector<unsigned char> bytes)
    {
        const std::lock_guard lock (mutex);

        // Dropped here rather than queued, because an unplugged device has no input.
        if (auto* device = findDevice (deviceId); device != nullptr && device->plugged)
        {
            device->input.push_back (std::move (bytes));
            changed.notify_all();
        }
    }

    std::vector<WrittenReport> Simulator::writtenReports()
    {
        const std::lock_guard lock (mutex);
        return written;
    }

    void Simulator::clearWrittenReports()
    {
        const std::lock_guard lock (mutex);
        written.clear();
    }

    bool Simulator::waitForWrites (size_t count, int timeoutMs)
    {
        std::unique_lock lock (mutex);
        // The condition is tested before any waiting, so a timeout of 0 simply asks whether the
        // count is reached now.
        return changed.wait_for (lock, std::chrono::milliseconds (std::max (timeoutMs, 0)),
                                 [&] { return written.size() >= count; });
    }

    bool Simulator::waitForWaitingRead (int timeoutMs)
    {
        std::unique_lock lock (mutex);
        return changed.wait_for (lock, std::chrono::milliseconds (std::max (timeoutMs, 0)),
                                 [this] { return waitingReads > 0; });
    }

    int Simulator::openHandleCount()
    {
        const std::lock_guard lock (mutex);
        // Closed handles stay in the table, so its size would be too high.
        return (int) std::count_if (handles.begin(), handles.end(), [] (const auto& entry) { return entry.second->open; });
    }

    int Simulator::openCount()
    {
        const std::lock_guard lock (mutex);
        return opens;
    }

    int Simulator::stallingWriteCount()
    {
        const std::lock_guard lock (mutex);
        return stallingWrites;
    }

    int Simulator::liveEnumerationCount()
    {
        const std::lock_guard lock (mutex);
        return (int) liveLists.size();
    }

    int Simulator::callsAfterExit()
    {
        const std::lock_guard lock (mutex);
        return afterExitCalls;
    }

    bool Simulator::exitCalled()
    {
        const std::lock_guard lock (mutex);
        return exitWasCalled;
    }

    int Simulator::noiseCancelState (int deviceId)
    {
        const std::lock_guard lock (mutex);
        const auto* device = findDevice (deviceId);
        // An unplugged device is still known and reports its last state; -1 is only for ids that
        // were never given out since the last reset.
        return device != nullptr ? device->model.noiseCancelState() : -1;
    }

    int Simulator::gain (int deviceId)
    {
        const std::lock_guard lock (mutex);
        const auto* device = findDevice (deviceId);
        return device != nullptr ? device->model.gain() : -1;
    }

    int Simulator::failedWriteCount()
    {
        const std::lock_guard lock (mutex);
        return failedWrites;
    }

    //==============================================================================
    void Simulator::noteCall (CallKind kind)
    {
        if (! started)
        {
            // The first hidapi call sets the start of the clock that log times are counted from.
            // Control functions do not come through here.
            started = true;
            startTime = std::chrono::steady_clock::now();

            if (readsEnvironment)
                plugFromEnvironment();
        }

        if (exited && kind != CallKind::init)
            ++afterExitCalls;
    }

    void Simulator::plugFromEnvironment()
    {
        // From here on external holds a value, and that is what turns on the logging and the
        // control file in the other methods.
        external.emplace();

        for (int i = 0; i < external->initialDeviceCount(); ++i)
        {
            const auto id = plugLocked (environmentDeviceSpec (i));
            auto& device = devices.at (id);
            device.writeStallMs = external->writeStallMs();
            device.failAfterStall = external->failsAfterStall();
            environmentDevices.push_back (id);
        }
    }

    void Simulator::followControlFile()
    {
        if (! external)
            return;

        const auto request = external->currentRequest();

        for (const auto id : environmentDevices)
        {
            auto* device = findDevice (id);

            if (device == nullptr)
                continue;

            // Acts only when the device is not yet in the requested state. The request is looked
            // at on each enumeration and write, and replugging a plugged device each time would
            // kill its handles again and again.
            if (request == ExternalControl::Request::unplug && device->plugged)
                unplugLocked (*device);
            else if (request == ExternalControl::Request::plug && ! device->plugged)
                replugLocked (id, *device);
        }
    }

    hid_device* Simulator::findHandle (const hid_device* handle) const
    {
        // Only the address is compared, so any pointer can be looked up, even one that is no
        // handle.
        const auto found = handles.find (handle);
        return found != handles.end() ? found->second.get() : nullptr;
    }

    Simulator::Device* Simulator::findDevice (int deviceId)
    {
        const auto found = devices.find (deviceId);
        return found != devices.end() ? &found->second : nullptr;
    }

    Simulator::Device* Simulator::liveDeviceOf (const hid_device& handle)
    {
        if (! handle.open)
            return nullptr;

        auto* device = findDevice (handle.deviceId);
        // All three must hold: the device exists, is plugged in and is still in the connection the
        // handle was opened on. A handle opened at generation 1 is dead once a replug has made it
        // 2.
        return device != nullptr && device->plugged && device->generation == handle.generation ? device : nullptr;
    }

    hid_device* Simulator::openDevice (int deviceId, Device& device)
    {
        if (device.refuseOpen)
        {
            globalError = L"The device is in use by another program";
            return nullptr;
        }

        auto handle = std::make_unique<hid_device>();
        handle->deviceId = deviceId;
        handle->generation = device.generation;
        handle->info = makeDeviceInfo (device.spec);

        // Taken before the move, which leaves the unique_ptr empty. The table owns the object and
        // the caller only borrows its address.
        auto* address = handle.get();
        handles.emplace (address, std::move (handle));
        ++opens;
        globalError.clear();
        return address;
    }

    int Simulator::plugLocked (const DeviceSpec& spec)
    {
        const auto id = nextDeviceId++;
        devices.emplace (id, Device (spec));
        plugOrder.push_back (id);
        return id;
    }

    void Simulator::unplugLocked (Device& device)
    {
        // The device stays in the tables with its settings, so replug can bring it back under the
        // same id.
        device.plugged = false;
        device.input.clear();
        changed.notify_all();
    }

    void Simulator::replugLocked (int deviceId, Device& device)
    {
        device.plugged = true;
        // Raised even if the device was plugged in, which is what makes each replug end the older
        // handles.
        ++device.generation;
        device.input.clear();
        // Takes the id out of its old place before adding it at the end. This changes plugOrder,
        // so it must not run inside a loop over that list.
        plugOrder.erase (std::remove (plugOrder.begin(), plugOrder.end(), deviceId), plugOrder.end());
        plugOrder.push_back (deviceId);
        changed.notify_all();
    }

    void Simulator::closeLocked (hid_device& handle)
    {
        // Cleared before the signal below, so a read or stalled write on this handle sees it
        // closed on waking and gives up.
        handle.open = false;
        freeDeviceInfo (handle.info);
        handle.info = nullptr;
        changed.notify_all();
    }

    bool Simulator::stallWrite (std::unique_lock<std::mutex>& lock, hid_device& handle, const Device& device)
    {
        // The device is used only before the wait. A reset may remove it while the mutex is free,
        // so afterwards the handle alone is asked for its device.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (device.writeStallMs);

        if (external)
            external->logStall (std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - startTime));

        ++stallingWrites;
        changed.notify_all();
        // Gives up the caller's mutex while waiting, which keeps the other calls going. It ends
        // early only when the handle has lost its device; other signals let it wait on until the
        // deadline.
        changed.wait_until (lock, deadline, [&] { return liveDeviceOf (handle) == nullptr; });
        --stallingWrites;
        return liveDeviceOf (handle) != nullptr;
    }

    int Simulator::failWrite (hid_device& handle, const wchar_t* reason)
    {
        handle.lastError = reason;
        // Counts the failure and returns -1, so each failing branch of write that has an open
        // handle ends in one step.
        ++failedWrites;
        return -1;
    }
}
