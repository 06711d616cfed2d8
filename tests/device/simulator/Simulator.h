#pragma once

#include "DeviceModel.h"
#include "ExternalControl.h"
#include "SimulatedVrx50.h"

#include <hidapi/hidapi.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace simulated_vrx50
{
    /** The one process-wide set of simulated devices and open handles behind both the hidapi
        functions and the test control functions. Every operation takes the one mutex; reads wait on a
        condition variable, which releases it. Handles and lists that callers pass in are looked up
        first, so unknown, closed or stale pointers give an error result instead of a crash. */
    class Simulator
    {
    public:
        /** The instance. It is never destroyed, so threads still calling in while the process exits
            stay safe. */
        static Simulator& get();

        /** Which kind of string hid_get_*_string asks for. */
        enum class StringKind { manufacturer, product, serial };

        // hidapi side: each call counts as a hidapi call (see callsAfterExit).

        /** Ends the after-exit window; always 0. */
        int init();
        /** Marks hid_exit as called; always 0. Open handles stay open. */
        int exit();
        /** A new list of the plugged devices matching (0 = any), in plug order, or nullptr for none. */
        hid_device_info* enumerate (unsigned short vendorId, unsigned short productId);
        /** Frees a list made by enumerate; anything else, nullptr included, is ignored. */
        void freeEnumeration (hid_device_info* list);
        /** Opens the first plugged device with these ids (and this serial, unless nullptr). */
        hid_device* open (unsigned short vendorId, unsigned short productId, const wchar_t* serial);
        /** Opens the first plugged device with this path. */
        hid_device* openPath (const char* path);
        /** Records and answers one output report; the length, or -1. */
        int write (hid_device* handle, const unsigned char* data, size_t length);
        /** Waits up to milliseconds (negative: a long wait) for the next input report and copies up to
            length bytes of it; the bytes copied, 0 on time-out, -1 for a dead handle. */
        int read (hid_device* handle, unsigned char* data, size_t length, int milliseconds);
        /** A read that waits only in blocking mode. */
        int read (hid_device* handle, unsigned char* data, size_t length);
        /** Switches blocking mode for read; 0, or -1 for a dead handle. */
        int setNonBlocking (hid_device* handle, int nonBlocking);
        /** The device has no feature reports and no readable input reports on the control pipe: -1. */
        int refuseControlTransfer (hid_device* handle);
        /** Closes the handle; unknown and closed handles are ignored. */
        void close (hid_device* handle);
        /** Copies the string into buffer (at most maxLength characters, terminated); 0, or -1. */
        int getString (hid_device* handle, StringKind kind, wchar_t* buffer, size_t maxLength);
        /** No indexed strings: -1. */
        int getIndexedString (hid_device* handle);
        /** The info of an open handle, owned by it until it is closed; nullptr otherwise. */
        hid_device_info* deviceInfo (hid_device* handle);
        /** The last error of the handle, or the last global one for nullptr or an unknown handle;
            valid on the calling thread until its next call. Never nullptr. */
        const wchar_t* error (hid_device* handle);
        /** Counts a call that needs nothing else (hid_version and the like). */
        void countCall();

        // Test control side: see SimulatedVrx50.h.

        void reset();
        int plug (const DeviceSpec& spec);
        void unplug (int deviceId);
        void replug (int deviceId);
        void setRefuseOpen (int deviceId, bool refuse);
        void setFailWrites (int deviceId, bool fail);
        void setWriteStall (int deviceId, int milliseconds, bool thenFail);
        void setInputFlood (int deviceId, std::vector<std::vector<unsigned char>> reports);
        void feedInput (int deviceId, std::vector<unsigned char> bytes);
        std::vector<WrittenReport> writtenReports();
        void clearWrittenReports();
        bool waitForWrites (size_t count, int timeoutMs);
        bool waitForWaitingRead (int timeoutMs);
        int openHandleCount();
        int openCount();
        int stallingWriteCount();
        int liveEnumerationCount();
        int callsAfterExit();
        bool exitCalled();
        int noiseCancelState (int deviceId);
        int gain (int deviceId);
        int failedWriteCount();

    private:
        struct Device
        {
            explicit Device (const DeviceSpec& deviceSpec) : spec (deviceSpec), model (deviceSpec) {}

            DeviceSpec spec;
            DeviceModel model;
            bool plugged = true;
            unsigned generation = 0;
            bool refuseOpen = false;
            bool failWrites = false;
            int writeStallMs = 0;
            bool failAfterStall = false;
            std::deque<std::vector<unsigned char>> input;
            std::vector<std::vector<unsigned char>> flood;
            size_t nextFlood = 0;
        };

        enum class CallKind { init, other };

        Simulator() = default;

        void noteCall (CallKind kind = CallKind::other);
        void plugFromEnvironment();
        void followControlFile();
        hid_device* findHandle (const hid_device* handle) const;
        Device* findDevice (int deviceId);
        Device* liveDeviceOf (const hid_device& handle);
        hid_device* openDevice (int deviceId, Device& device);
        int plugLocked (const DeviceSpec& spec);
        void unplugLocked (Device& device);
        void replugLocked (int deviceId, Device& device);
        void closeLocked (hid_device& handle);
        int failWrite (hid_device& handle, const wchar_t* reason);
        bool stallWrite (std::unique_lock<std::mutex>& lock, hid_device& handle, const Device& device);

        std::mutex mutex;
        std::condition_variable changed;

        std::map<int, Device> devices;
        std::vector<int> plugOrder;
        int nextDeviceId = 1;

        // Handle objects are kept for the life of the process so that a closed handle's address is
        // never reused and always looks up as closed.
        std::unordered_map<const hid_device*, std::unique_ptr<hid_device>> handles;
        std::unordered_set<const hid_device_info*> liveLists;

        std::vector<WrittenReport> written;
        int failedWrites = 0;
        int opens = 0;
        int stallingWrites = 0;
        int waitingReads = 0;
        int afterExitCalls = 0;
        bool exited = false;
        bool exitWasCalled = false;
        std::wstring globalError;

        bool started = false;
        std::chrono::steady_clock::time_point startTime;
        std::optional<ExternalControl> external;
        std::vector<int> environmentDevices;
    };
}
