// Measures the program itself, started as a user starts it, and beside it, in the same run, a bare
// JUCE window built the same way: the time from starting the process to the first full frame of its
// window, its resident memory once it has settled (with a breakdown from /proc/PID/smaps_rollup),
// and at rest its CPU use and its wake-ups per second, each beside its goal. At rest is measured
// three times: linked to the simulated microphone with the update server reachable, linked with the
// update server unreachable (a closed port on 127.0.0.1), and unplugged (the real hidapi, which finds
// no microphone). The windows are watched from outside through Xlib, so nothing in either program is
// instrumented.

#include "DeviceProtocol.h"
#include "FirmwareDownload.h"
#include "support/FirmwareImage.h"
#include "support/LocalHttpServer.h"
#include "support/TemporaryFolder.h"

#include <juce_core/juce_core.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <linux/perf_event.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
    using Clock = std::chrono::steady_clock;

    const std::string programTitle = "VRX50 Noise Cancellation Tool";
    const std::string bareWindowTitle = "VRX50 bare JUCE window";
    const std::string programPath = VRX50_PROGRAM_PATH;
    const std::string bareWindowPath = VRX50_BARE_WINDOW_PATH;
    const std::string simulatedHidapiFolder = VRX50_SIMULATED_HIDAPI_DIR;

    // The goals: at rest under 0.3 % of one core and under 100 wake-ups per second; the first full
    // frame at most 200 ms (the start-up's pause) and 10 % after the bare window's; private resident
    // memory at most twice the bare window's.
    constexpr double idleCpuGoalPercent = 0.3;
    constexpr double wakeUpsGoalPerSecond = 100.0;
    constexpr double firstFrameAllowanceMs = 200.0;
    constexpr double firstFrameGoalFactor = 1.1;
    constexpr double memoryGoalFactor = 2.0;

    constexpr int runCount = 5;
    constexpr auto paintTimeout = std::chrono::seconds (30);
    constexpr auto pollInterval = std::chrono::milliseconds (2);
    constexpr auto settleTime = std::chrono::seconds (3);
    constexpr auto linkTimeout = std::chrono::seconds (15);

    // /proc/PID/stat counts CPU time in ticks of 10 ms: 60 s make one tick 0.017 % of one core, fine
    // enough to tell a figure under the 0.3 % goal from one at it.
    constexpr auto idleWindow = std::chrono::seconds (60);

    // An unpainted window shows whatever lies below it, which on a bare X server can be the root
    // window's black-and-white weave: half its pixels are white, so a painted frame needs clearly more.
    constexpr double paintedShareNeeded = 0.75;

    double milliseconds (Clock::duration duration)
    {
        return std::chrono::duration<double, std::milli> (duration).count();
    }

    double seconds (Clock::duration duration)
    {
        return std::chrono::duration<double> (duration).count();
    }

    std::string readWholeFile (const std::string& path)
    {
        std::ifstream file (path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    /** The number after "key:" in a /proc/<pid>/status or smaps_rollup text (kB for sizes), if present. */
    std::optional<long> statusValue (const std::string& statusText, const std::string& key)
    {
        std::istringstream lines (statusText);
        std::string line;

        while (std::getline (lines, line))
        {
            if (line.compare (0, key.size() + 1, key + ":") != 0)
                continue;

            char* end = nullptr;
            const auto value = std::strtol (line.c_str() + key.size() + 1, &end, 10);

            if (end == line.c_str() + key.size() + 1)
                return std::nullopt;

            return value;
        }

        return std::nullopt;
    }

    /** utime + stime in clock ticks from a /proc/<pid>/stat line, if it has them. The command name
        in parentheses may hold blanks and parentheses, so fields are counted after the last ')'.
    */
    std::optional<long long> cpuTicks (const std::string& statText)
    {
        const auto nameEnd = statText.rfind (')');

        if (nameEnd == std::string::npos)
            return std::nullopt;

        // After the name: state is field 3 of the line, utime field 14 and stime field 15.
        std::istringstream fields (statText.substr (nameEnd + 1));
        std::string field;

        for (int i = 3; i < 14; ++i)
            if (! (fields >> field))
                return std::nullopt;

        long long userTicks = 0, systemTicks = 0;

        if (! (fields >> userTicks >> systemTicks))
            return std::nullopt;

        return userTicks + systemTicks;
    }

    /** True for a simulator log line ("MILLISECONDS B0 B1 ...", bytes in hex) whose report carries the
        heartbeat command, little-endian in bytes 6 and 7.
    */
    bool isHeartbeatLine (const std::string& line)
    {
        std::istringstream tokens (line);
        std::vector<std::string> words;
        std::string word;

        while (words.size() < 9 && tokens >> word)
            words.push_back (word);

        if (words.size() < 9)
            return false;

        const auto byte = [&words] (size_t index) { return std::strtoul (words[index + 1].c_str(), nullptr, 16); };
        return (byte (6) | (byte (7) << 8)) == DeviceProtocol::kCmdHeartbeat;
    }

    int countHeartbeats (const std::string& logPath)
    {
        std::ifstream log (logPath);
        std::string line;
        int count = 0;

        while (std::getline (log, line))
            if (isHeartbeatLine (line))
                ++count;

        return count;
    }

    /** The level 0..255 of the channel a visual's mask selects in a pixel. */
    int channelLevel (unsigned long pixel, unsigned long mask)
    {
        if (mask == 0)
            return 0;

        int shift = 0;

        while (((mask >> shift) & 1) == 0)
            ++shift;

        const auto maximum = mask >> shift;
        return (int) (((pixel & mask) >> shift) * 255 / maximum);
    }

    // The process group of the running program, for the interrupt handler.
    volatile sig_atomic_t runningProgramGroup = 0;

    /** Kills the running program's group when the bench is interrupted, so no instance is left behind
        holding the single-instance lock.
    */
    void stopProgramAndExit (int signalNumber)
    {
        if (runningProgramGroup != 0)
            kill (-(pid_t) runningProgramGroup, SIGKILL);

        _exit (128 + signalNumber);
    }

    void killProgramOnInterrupt()
    {
        for (const auto signalNumber : { SIGINT, SIGTERM, SIGHUP })
            signal (signalNumber, stopProgramAndExit);
    }

    /** A counter of the kernel's for the process and every thread it makes, those that end included:
        its context switches (each a wake-up) or its threads' time on a CPU in nanoseconds. Nothing
        when the kernel refuses (perf_event_paranoid above 1 for a user without CAP_PERFMON).
    */
    class ProcessCounter
    {
    public:
        ProcessCounter (pid_t processId, unsigned long long event)
        {
            perf_event_attr attributes {};
            attributes.size = sizeof (attributes);
            attributes.type = PERF_TYPE_SOFTWARE;
            attributes.config = event;
            attributes.inherit = 1;
            attributes.enable_on_exec = 1;
            attributes.disabled = 1;
            descriptor = (int) syscall (SYS_perf_event_open, &attributes, processId, -1, -1, PERF_FLAG_FD_CLOEXEC);
        }

        ~ProcessCounter()
        {
            if (descriptor >= 0)
                close (descriptor);
        }

        ProcessCounter (const ProcessCounter&) = delete;
        ProcessCounter& operator= (const ProcessCounter&) = delete;

        std::optional<long long> read() const
        {
            long long value = 0;

            if (descriptor < 0 || ::read (descriptor, &value, sizeof (value)) != (ssize_t) sizeof (value))
                return std::nullopt;

            return value;
        }

    private:
        int descriptor = -1;
    };

    /** The program started in its own process group with the given environment, its output
        discarded, and counted from its first instruction on; the whole group is killed and the
        program reaped on destruction.
    */
    class ProgramProcess
    {
    public:
        ProgramProcess (const std::string& path, const std::vector<std::string>& environment)
        {
            std::vector<char*> environmentPointers;

            for (const auto& entry : environment)
                environmentPointers.push_back (const_cast<char*> (entry.c_str()));

            environmentPointers.push_back (nullptr);
            char* arguments[] = { const_cast<char*> (path.c_str()), nullptr };

            // The child stops itself before it runs the program, so the counters are in place when
            // its first thread starts; between fork and exec it calls only async-signal-safe functions.
            processId = fork();

            if (processId == 0)
            {
                setpgid (0, 0);
                const auto nowhere = open ("/dev/null", O_WRONLY);
                dup2 (nowhere, STDOUT_FILENO);
                dup2 (nowhere, STDERR_FILENO);
                raise (SIGSTOP);
                execve (path.c_str(), arguments, environmentPointers.data());
                _exit (127);
            }

            if (processId < 0)
            {
                processId = 0;
                return;
            }

            setpgid (processId, processId);
            runningProgramGroup = processId;

            int status = 0;

            if (waitpid (processId, &status, WUNTRACED) != processId || ! WIFSTOPPED (status))
            {
                exited = true;
                waitStatus = status;
                return;
            }

            switches = std::make_unique<ProcessCounter> (processId, PERF_COUNT_SW_CONTEXT_SWITCHES);
            started = Clock::now();
            kill (processId, SIGCONT);
        }

        ~ProgramProcess()
        {
            if (processId == 0)
                return;

            kill (-processId, SIGKILL);
            runningProgramGroup = 0;

            if (! exited)
                waitpid (processId, nullptr, 0);
        }

        ProgramProcess (const ProgramProcess&) = delete;
        ProgramProcess& operator= (const ProgramProcess&) = delete;

        bool hasStarted() const noexcept            { return processId != 0 && ! exited; }
        pid_t getId() const noexcept                { return processId; }
        Clock::time_point getStartTime() const      { return started; }

        /** Context switches of all its threads so far, ended ones included, if the kernel counts them. */
        std::optional<long long> contextSwitches() const  { return switches != nullptr ? switches->read() : std::nullopt; }

        /** False once the program has ended; reaps it then and keeps its wait status. */
        bool isRunning()
        {
            if (processId == 0 || exited)
                return false;

            exited = waitpid (processId, &waitStatus, WNOHANG) == processId;
            return ! exited;
        }

        /** How the ended program finished, for messages. */
        std::string describeEnd() const
        {
            if (WIFEXITED (waitStatus))
                return "exit code " + std::to_string (WEXITSTATUS (waitStatus));

            if (WIFSIGNALED (waitStatus))
                return "signal " + std::to_string (WTERMSIG (waitStatus));

            return "unknown status";
        }

    private:
        pid_t processId = 0;
        bool exited = false;
        int waitStatus = 0;
        Clock::time_point started = Clock::now();
        std::unique_ptr<ProcessCounter> switches;
    };

    int ignoreXError (Display*, XErrorEvent*) { return 0; }

    /** A connection to the X server that finds the program's window and tells how much of it is
        painted. Errors (a window that vanished, one not yet mapped) are ignored; calls then report
        nothing found.
    */
    class DisplayConnection
    {
    public:
        DisplayConnection()
            : display (XOpenDisplay (nullptr))
        {
            if (display == nullptr)
                return;

            XSetErrorHandler (ignoreXError);
            netWmName = XInternAtom (display, "_NET_WM_NAME", False);
            netWmPid = XInternAtom (display, "_NET_WM_PID", False);
        }

        ~DisplayConnection()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        DisplayConnection (const DisplayConnection&) = delete;
        DisplayConnection& operator= (const DisplayConnection&) = delete;

        bool isOpen() const noexcept { return display != nullptr; }

        /** The mapped window with that title that belongs to the given process (or names no process),
            searched a few levels below the root so a window manager's frames are looked through; 0 if none.
        */
        Window findWindow (const std::string& title, pid_t processId) const
        {
            return findWindowBelow (DefaultRootWindow (display), title, processId, 3);
        }

        /** The share of the window's pixels that are not black, or nothing while it cannot be read. */
        std::optional<double> paintedShare (Window window) const
        {
            XWindowAttributes attributes {};

            if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable
                || attributes.width <= 0 || attributes.height <= 0)
                return std::nullopt;

            auto* image = XGetImage (display, window, 0, 0, (unsigned int) attributes.width,
                                     (unsigned int) attributes.height, AllPlanes, ZPixmap);

            if (image == nullptr)
                return std::nullopt;

            const auto redMask = image->red_mask != 0 ? image->red_mask : 0xff0000ul;
            const auto greenMask = image->green_mask != 0 ? image->green_mask : 0x00ff00ul;
            const auto blueMask = image->blue_mask != 0 ? image->blue_mask : 0x0000fful;
            constexpr int step = 3;
            long samples = 0, painted = 0;

            for (int y = 0; y < image->height; y += step)
            {
                for (int x = 0; x < image->width; x += step)
                {
                    const auto pixel = XGetPixel (image, x, y);
                    const auto brightest = std::max ({ channelLevel (pixel, redMask),
                                                       channelLevel (pixel, greenMask),
                                                       channelLevel (pixel, blueMask) });
                    ++samples;

                    if (brightest > 16)
                        ++painted;
                }
            }

            XDestroyImage (image);
            return (double) painted / (double) samples;
        }

    private:
        std::string textProperty (Window window, Atom property) const
        {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, remaining = 0;
            unsigned char* data = nullptr;

            if (XGetWindowProperty (display, window, property, 0, 1024, False, AnyPropertyType,
                                    &type, &format, &count, &remaining, &data) != Success || data == nullptr)
                return {};

            std::string text;

            if (format == 8)
                text.assign (reinterpret_cast<const char*> (data), count);

            XFree (data);
            return text;
        }

        std::optional<unsigned long> cardinalProperty (Window window, Atom property) const
        {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, remaining = 0;
            unsigned char* data = nullptr;

            if (XGetWindowProperty (display, window, property, 0, 1, False, XA_CARDINAL,
                                    &type, &format, &count, &remaining, &data) != Success || data == nullptr)
                return std::nullopt;

            std::optional<unsigned long> value;

            if (format == 32 && count == 1)
                value = *reinterpret_cast<const unsigned long*> (data);

            XFree (data);
            return value;
        }

        bool isWindowOf (Window window, const std::string& title, pid_t processId) const
        {
            XWindowAttributes attributes {};

            if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
                return false;

            if (textProperty (window, XA_WM_NAME) != title && textProperty (window, netWmName) != title)
                return false;

            const auto owner = cardinalProperty (window, netWmPid);
            return ! owner.has_value() || *owner == (unsigned long) processId;
        }

        Window findWindowBelow (Window parent, const std::string& title, pid_t processId, int levels) const
        {
            Window root = 0, parentOfParent = 0;
            Window* children = nullptr;
            unsigned int count = 0;

            if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) == 0)
                return 0;

            Window found = 0;

            // Children come bottom to top: look at the top-most first.
            for (auto i = count; i > 0 && found == 0; --i)
            {
                if (isWindowOf (children[i - 1], title, processId))
                    found = children[i - 1];
                else if (levels > 1)
                    found = findWindowBelow (children[i - 1], title, processId, levels - 1);
            }

            if (children != nullptr)
                XFree (children);

            return found;
        }

        Display* const display;
        Atom netWmName = 0, netWmPid = 0;
    };

    /** This process's environment with the given variables set (replacing inherited ones). */
    std::vector<std::string> environmentWith (const std::vector<std::string>& overrides)
    {
        std::vector<std::string> environment;

        for (auto** entry = environ; *entry != nullptr; ++entry)
        {
            const std::string text (*entry);
            const auto isOverridden = std::any_of (overrides.begin(), overrides.end(), [&] (const std::string& o)
            {
                return text.compare (0, o.find ('=') + 1, o, 0, o.find ('=') + 1) == 0;
            });

            if (! isOverridden)
                environment.push_back (text);
        }

        environment.insert (environment.end(), overrides.begin(), overrides.end());
        return environment;
    }

    /** Waits for the program's window to show a painted frame; the moment it was seen, or nothing
        (with the reason printed) if the program ended or the timeout passed.
    */
    std::optional<Clock::time_point> waitForFirstFrame (const DisplayConnection& x, const std::string& title,
                                                        ProgramProcess& program)
    {
        while (Clock::now() - program.getStartTime() < paintTimeout)
        {
            if (! program.isRunning())
            {
                std::printf ("the program ended before painting (%s)\n",
                             program.describeEnd().c_str());
                return std::nullopt;
            }

            // Searched on every poll: a window can be replaced while it starts (a change of its
            // opacity, for one, makes a new native window).
            const auto window = x.findWindow (title, program.getId());

            if (window != 0)
            {
                const auto share = x.paintedShare (window);

                if (share.has_value() && *share >= paintedShareNeeded)
                    return Clock::now();
            }

            std::this_thread::sleep_for (pollInterval);
        }

        std::printf ("the program did not paint its window within %.0f s\n", seconds (paintTimeout));
        return std::nullopt;
    }

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values[values.size() / 2];
    }

    double mebibytes (long kilobytes) { return (double) kilobytes / 1024.0; }

    /** Polls the simulator log until a heartbeat shows in it or the deadline passes (or the program
        ends); the moment it was seen, if it was.
    */
    std::optional<Clock::time_point> firstHeartbeatBy (const std::string& logPath, Clock::time_point deadline,
                                                       ProgramProcess& program)
    {
        while (program.isRunning())
        {
            if (countHeartbeats (logPath) > 0)
                return Clock::now();

            if (Clock::now() >= deadline)
                break;

            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }

        return std::nullopt;
    }

    /** Context switches of the threads that live now: what can be counted without the kernel's
        counters, missing the threads that end between two samples.
    */
    long long liveThreadSwitches (pid_t processId)
    {
        long long total = 0;
        const auto taskFolder = "/proc/" + std::to_string (processId) + "/task";
        auto* folder = opendir (taskFolder.c_str());

        if (folder == nullptr)
            return total;

        while (const auto* entry = readdir (folder))
        {
            if (entry->d_name[0] == '.')
                continue;

            const auto status = readWholeFile (taskFolder + "/" + entry->d_name + "/status");
            total += statusValue (status, "voluntary_ctxt_switches").value_or (0)
                   + statusValue (status, "nonvoluntary_ctxt_switches").value_or (0);
        }

        closedir (folder);
        return total;
    }

    /** A process's use of the machine at rest: CPU (user + system time of the whole process from
        /proc/PID/stat, which keeps the time of threads that ended) and wake-ups (context switches of
        all its threads, ended ones included when the kernel's counter is there).
    */
    struct IdleFigures
    {
        std::optional<double> cpuPercent, wakeUpsPerSecond;
        bool wakeUpsOfEndedThreadsCounted = false;
        double windowSeconds = 0.0;
        int heartbeats = 0;
        bool linked = false;
    };

    IdleFigures measureIdle (ProgramProcess& program, const std::string& logPath)
    {
        const auto statPath = "/proc/" + std::to_string (program.getId()) + "/stat";
        IdleFigures figures;

        const auto heartbeatsBefore = logPath.empty() ? 0 : countHeartbeats (logPath);
        const auto ticksBefore = cpuTicks (readWholeFile (statPath));
        const auto switchesBefore = program.contextSwitches();
        const auto liveSwitchesBefore = liveThreadSwitches (program.getId());
        const auto windowStarted = Clock::now();
        std::this_thread::sleep_for (idleWindow);
        const auto ticksAfter = cpuTicks (readWholeFile (statPath));
        const auto switchesAfter = program.contextSwitches();
        const auto liveSwitchesAfter = liveThreadSwitches (program.getId());
        figures.windowSeconds = seconds (Clock::now() - windowStarted);
        figures.heartbeats = logPath.empty() ? 0 : countHeartbeats (logPath) - heartbeatsBefore;
        figures.linked = figures.heartbeats > 0;

        if (! program.isRunning())
            return figures;

        if (ticksBefore.has_value() && ticksAfter.has_value())
            figures.cpuPercent = (double) (*ticksAfter - *ticksBefore) * 100.0
                               / (double) sysconf (_SC_CLK_TCK) / figures.windowSeconds;

        figures.wakeUpsOfEndedThreadsCounted = switchesBefore.has_value() && switchesAfter.has_value();
        const auto switches = figures.wakeUpsOfEndedThreadsCounted ? *switchesAfter - *switchesBefore
                                                                   : liveSwitchesAfter - liveSwitchesBefore;
        figures.wakeUpsPerSecond = (double) switches / figures.windowSeconds;
        return figures;
    }

    /** Resident memory in kB: the totals of /proc/PID/smaps_rollup, and from /proc/PID/smaps the
        clean pages of the process's own executable.
    */
    struct MemoryFigures
    {
        long resident = 0, anonymous = 0, dirty = 0, executableClean = 0;

        /** The memory that is the process's own, whatever else runs: its dirty pages (heap, images,
            relocated data) and its executable's clean pages (code, embedded data). The libraries'
            clean pages are left out: they count as shared or private by what other processes map.
        */
        long own() const noexcept  { return dirty + executableClean; }
    };

    /** The clean resident kB of the mappings of that file in a /proc/PID/smaps text. */
    long cleanPagesOf (const std::string& smapsText, const std::string& path)
    {
        std::istringstream lines (smapsText);
        std::string line;
        bool inFile = false;
        long total = 0;

        while (std::getline (lines, line))
        {
            // A mapping's first line: "start-end perms offset dev inode [path]".
            if (! line.empty() && std::isxdigit ((unsigned char) line[0]) && line.find ('-') < line.find (' '))
            {
                inFile = line.size() >= path.size() && line.compare (line.size() - path.size(), path.size(), path) == 0;
                continue;
            }

            if (inFile)
                for (const auto* key : { "Shared_Clean", "Private_Clean" })
                    total += statusValue (line, key).value_or (0);
        }

        return total;
    }

    std::optional<MemoryFigures> readMemory (pid_t processId, const std::string& executablePath)
    {
        const auto folder = "/proc/" + std::to_string (processId);
        const auto text = readWholeFile (folder + "/smaps_rollup");
        const auto field = [&text] (const char* key) { return statusValue (text, key).value_or (0); };

        if (! statusValue (text, "Rss").has_value())
            return std::nullopt;

        return MemoryFigures { field ("Rss"), field ("Anonymous"), field ("Private_Dirty") + field ("Shared_Dirty"),
                               cleanPagesOf (readWholeFile (folder + "/smaps"), executablePath) };
    }

    /** A freshly linked program's pages are still dirty in the page cache and would count as its own
        dirty memory: they are written out first.
    */
    void writeOutPageCache (const std::string& path)
    {
        const auto file = open (path.c_str(), O_RDONLY | O_CLOEXEC);

        if (file >= 0)
        {
            syncfs (file);
            close (file);
        }
    }

    /** A port on 127.0.0.1 that refuses every connection for as long as this object lives: bound, so
        nothing else takes it, and not listening.
    */
    class ClosedPort
    {
    public:
        ClosedPort()
        {
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
            socklen_t length = sizeof (address);

            if (descriptor >= 0 && bind (descriptor, (sockaddr*) &address, sizeof (address)) == 0
                && getsockname (descriptor, (sockaddr*) &address, &length) == 0)
                port = ntohs (address.sin_port);
        }

        ~ClosedPort()
        {
            if (descriptor >= 0)
                close (descriptor);
        }

        ClosedPort (const ClosedPort&) = delete;
        ClosedPort& operator= (const ClosedPort&) = delete;

        std::string getBaseUrl() const  { return "http://127.0.0.1:" + std::to_string (port); }

    private:
        int descriptor = socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int port = 0;
    };

    /** What is started and how its window is found: the bare window, or the program with or without
        the simulated microphone and with the given update server.
    */
    struct Subject
    {
        const char* name;
        std::string path, title;
        bool isProgram, simulatedDevice;
        std::string updateServer;
    };

    /** The subject's environment: a fresh configuration folder and, for the program, a runtime folder
        of its own (the per-user lock never meets another copy), the update server and, with the
        simulated microphone, its library and a log of the reports written to it.
    */
    std::vector<std::string> environmentFor (const Subject& subject, const std::string& folder, const std::string& logPath)
    {
        if (! subject.isProgram)
            return environmentWith ({ "XDG_CONFIG_HOME=" + folder });

        std::vector<std::string> variables { "XDG_CONFIG_HOME=" + folder, "XDG_RUNTIME_DIR=" + folder,
                                             "VRX50_UPDATE_SERVER=" + subject.updateServer };

        if (subject.simulatedDevice)
        {
            std::string libraryPath = simulatedHidapiFolder;

            if (const auto* inherited = std::getenv ("LD_LIBRARY_PATH"); inherited != nullptr && *inherited != '\0')
                libraryPath += std::string (":") + inherited;

            variables.insert (variables.end(), { "LD_LIBRARY_PATH=" + libraryPath, "VRX50_SIM_DEVICES=1",
                                                 "VRX50_SIM_LOG=" + logPath });
        }

        return environmentWith (variables);
    }

    /** What one subject showed: its first frames and memory over the start-up runs, and its rest. */
    struct Figures
    {
        std::vector<double> firstFrameMilliseconds, ownMiB, anonymousMiB, executableMiB, librariesMiB, residentMiB,
                            linkSeconds;
        std::optional<IdleFigures> idle;
    };

    /** Starts the subject once and waits for its first frame; on a start-up run it notes the frame's
        time and, 3 s later, the memory; on a rest run it lets the program settle (and link, with the
        simulated microphone) and measures it at rest. False (with the reason printed) when it could
        not be measured.
    */
    bool runOnce (const Subject& subject, const DisplayConnection& x, bool measureRest, Figures& figures)
    {
        const TemporaryFolder scratch;
        const auto folder = scratch.getFolder().getFullPathName().toStdString();
        const auto logPath = subject.simulatedDevice ? folder + "/simulated-device.log" : std::string();
        ProgramProcess program (subject.path, environmentFor (subject, folder, logPath));

        if (! program.hasStarted())
        {
            std::printf ("program bench: %s could not be started\n", subject.name);
            return false;
        }

        const auto firstFrame = waitForFirstFrame (x, subject.title, program);

        if (! firstFrame.has_value())
            return false;

        if (! measureRest)
        {
            figures.firstFrameMilliseconds.push_back (milliseconds (*firstFrame - program.getStartTime()));
            std::this_thread::sleep_until (*firstFrame + settleTime);

            if (const auto memory = readMemory (program.getId(), subject.path))
            {
                figures.ownMiB.push_back (mebibytes (memory->own()));
                figures.anonymousMiB.push_back (mebibytes (memory->anonymous));
                figures.executableMiB.push_back (mebibytes (memory->executableClean));
                figures.librariesMiB.push_back (mebibytes (memory->resident - memory->own()));
                figures.residentMiB.push_back (mebibytes (memory->resident));
            }

            return true;
        }

        // The settling time is spent watching for the link, which also times it.
        if (subject.simulatedDevice)
            if (const auto heartbeat = firstHeartbeatBy (logPath, *firstFrame + linkTimeout, program))
                figures.linkSeconds.push_back (seconds (*heartbeat - *firstFrame));

        // The window's last paint and the link-up well behind it.
        std::this_thread::sleep_until (std::max (Clock::now(), *firstFrame + settleTime) + settleTime);
        figures.idle = measureIdle (program, logPath);
        return true;
    }

    std::optional<double> medianOf (const std::vector<double>& values)
    {
        if (values.empty())
            return std::nullopt;

        return median (values);
    }

    std::string formatted (std::optional<double> value, const char* format)
    {
        if (! value.has_value())
            return "-";

        char text[64];
        std::snprintf (text, sizeof (text), format, *value);
        return text;
    }

    /** Whether a figure meets its goal by being at most the goal or only by staying under it. */
    enum class Bound { atMost, under };

    /** One line of the table: the figure for the program and the bare window, the goal and whether it holds. */
    void printRow (const char* what, std::optional<double> program, std::optional<double> bare, const char* format,
                   std::optional<double> goal = std::nullopt, const char* note = "", Bound bound = Bound::atMost)
    {
        const auto meets = [&] { return bound == Bound::atMost ? *program <= *goal : *program < *goal; };
        const auto verdict = ! goal.has_value() ? "" : ! program.has_value() ? "not measured"
                           : meets() ? "met" : "NOT met";
        std::printf ("%-52s %10s %10s %10s  %s%s\n", what, formatted (program, format).c_str(), formatted (bare, format).c_str(),
                     goal.has_value() ? formatted (goal, format).c_str() : "", verdict, note);
    }
}

int main()
{
    const auto* displayName = std::getenv ("DISPLAY");

    if (displayName == nullptr || *displayName == '\0')
    {
        std::printf ("program bench: DISPLAY is not set, nothing measured (run under an X server, e.g. Xvfb)\n");
        return 0;
    }

    const DisplayConnection x;

    if (! x.isOpen())
    {
        std::printf ("program bench: cannot open display %s, nothing measured\n", displayName);
        return 0;
    }

    for (const auto& path : { programPath, bareWindowPath })
    {
        if (access (path.c_str(), X_OK) != 0)
        {
            std::printf ("program bench: %s is missing or not executable\n", path.c_str());
            return 1;
        }

        writeOutPageCache (path);
    }

    if (access ((simulatedHidapiFolder + "/libhidapi-hidraw.so.0").c_str(), R_OK) != 0)
    {
        std::printf ("program bench: the simulated device library is missing in %s\n", simulatedHidapiFolder.c_str());
        return 1;
    }

    killProgramOnInterrupt();

    // The reachable update server is this machine's and offers the firmware the simulated device
    // already runs, so the program's download ends and the update page does not open by itself.
    LocalHttpServer server;
    server.serve ("/upgrade/VX50/" + juce::String (firmwareFileName), 200, makeFirmwareImage (256, { 1, 0, 6 }));
    const auto reachable = server.getBaseUrl().toStdString();
    const ClosedPort unreachable;

    const Subject bare { "the bare JUCE window", bareWindowPath, bareWindowTitle, false, false, {} };
    const Subject linked { "the program, linked", programPath, programTitle, true, true, reachable };
    const Subject offline { "the program, linked, update server unreachable", programPath, programTitle, true, true,
                            unreachable.getBaseUrl() };
    const Subject unplugged { "the program, unplugged", programPath, programTitle, true, false, reachable };

    // Start-up: turn about, so both meet the same machine.
    Figures bareFigures, linkedFigures, offlineFigures, unpluggedFigures;

    for (int run = 0; run < runCount; ++run)
        if (! runOnce (linked, x, false, linkedFigures) || ! runOnce (bare, x, false, bareFigures))
            return 1;

    for (auto [subject, figures] : { std::pair { &bare, &bareFigures }, { &linked, &linkedFigures },
                                     { &offline, &offlineFigures }, { &unplugged, &unpluggedFigures } })
        if (! runOnce (*subject, x, true, *figures))
            return 1;

    const auto bareFrame = medianOf (bareFigures.firstFrameMilliseconds);
    const auto bareOwn = medianOf (bareFigures.ownMiB);
    const auto frameGoal = bareFrame.has_value() ? std::optional (*bareFrame * firstFrameGoalFactor + firstFrameAllowanceMs)
                                                 : std::nullopt;
    const auto memoryGoal = bareOwn.has_value() ? std::optional (*bareOwn * memoryGoalFactor) : std::nullopt;

    std::printf ("start-up: medians of %d runs each, the program linked; memory 3 s after the first frame\n", runCount);
    std::printf ("%-52s %10s %10s %10s\n", "", "program", "bare", "goal");
    printRow ("first full frame after the start (ms)", medianOf (linkedFigures.firstFrameMilliseconds), bareFrame,
              "%.1f", frameGoal, "  (goal: bare x 1.1 + 200 ms)");
    printRow ("own resident memory (MiB)", medianOf (linkedFigures.ownMiB), bareOwn, "%.1f", memoryGoal,
              "  (goal: 2 x bare)");
    printRow ("  of it anonymous: heap, images, font data (MiB)", medianOf (linkedFigures.anonymousMiB),
              medianOf (bareFigures.anonymousMiB), "%.1f");
    printRow ("  of it the executable's clean pages (MiB)", medianOf (linkedFigures.executableMiB),
              medianOf (bareFigures.executableMiB), "%.1f");
    printRow ("libraries' clean pages (MiB)", medianOf (linkedFigures.librariesMiB),
              medianOf (bareFigures.librariesMiB), "%.1f");
    printRow ("resident memory in all, Rss (MiB)", medianOf (linkedFigures.residentMiB),
              medianOf (bareFigures.residentMiB), "%.1f");
    std::printf ("own: the dirty pages (heap, images, relocated data) and the executable's clean pages (code,\n"
                 "embedded data); the libraries' clean pages count as shared or not by what else runs.\n");

    std::printf ("\nat rest: %.0f s each, from 6 s after the first frame\n", seconds (idleWindow));
    std::printf ("%-52s %10s %10s %10s\n", "", "program", "bare", "goal");

    const auto& bareIdle = *bareFigures.idle;
    bool endedThreadsCounted = bareIdle.wakeUpsOfEndedThreadsCounted;

    for (const auto& [what, figures, expectsLink] : { std::tuple { "linked, update server reachable", &linkedFigures, true },
                                                      { "linked, update server unreachable", &offlineFigures, true },
                                                      { "unplugged (no simulated microphone)", &unpluggedFigures, false } })
    {
        const auto& idle = *figures->idle;
        const auto* linkNote = expectsLink && ! idle.linked ? "  (the device was NOT linked)" : "";
        endedThreadsCounted = endedThreadsCounted && idle.wakeUpsOfEndedThreadsCounted;

        std::printf ("%s\n", what);
        printRow ("  CPU (% of one core)", idle.cpuPercent, bareIdle.cpuPercent, "%.2f", idleCpuGoalPercent, linkNote, Bound::under);
        printRow ("  wake-ups per second", idle.wakeUpsPerSecond, bareIdle.wakeUpsPerSecond, "%.1f",
                  wakeUpsGoalPerSecond, linkNote, Bound::under);

        if (expectsLink)
            std::printf ("  heartbeat reports written at rest: %d in %.1f s\n", idle.heartbeats, idle.windowSeconds);
    }

    if (! linkedFigures.linkSeconds.empty())
        std::printf ("first heartbeat after the first frame: %.1f s\n", linkedFigures.linkSeconds.front());

    std::printf ("CPU: user + system time of the whole process from /proc/PID/stat, ended threads included.\n"
                 "wake-ups: context switches of all threads, %s.\n",
                 endedThreadsCounted ? "ended ones included (the kernel's per-process counter)"
                                     : "of the threads alive at both samples only: the kernel's per-process counter "
                                       "is not available to this user (perf_event_paranoid)");
    return 0;
}
