// Measures the program itself, started as a user starts it but against the simulated microphone:
// the time from starting the process to the first painted frame of its window, its resident memory
// once it has settled, and the CPU it uses at rest with the device linked. The window is watched
// from outside through Xlib, so nothing in the program is instrumented.

#include "DeviceProtocol.h"
#include "support/TemporaryFolder.h"

#include <juce_core/juce_core.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

    const std::string windowTitle = "VRX50 Noise Cancellation Tool";
    const std::string programPath = VRX50_PROGRAM_PATH;
    const std::string simulatedHidapiFolder = VRX50_SIMULATED_HIDAPI_DIR;

    constexpr int runCount = 5;
    constexpr auto paintTimeout = std::chrono::seconds (30);
    constexpr auto pollInterval = std::chrono::milliseconds (2);
    constexpr auto settleTime = std::chrono::seconds (3);
    constexpr auto linkTimeout = std::chrono::seconds (15);
    constexpr auto idleWindow = std::chrono::seconds (10);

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

    /** The number after "key:" in a /proc/<pid>/status text (kB for the Vm lines), if present. */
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

    /** The program started in its own process group with the given environment, its output
        discarded; the whole group is killed and the program reaped on destruction.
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

            posix_spawnattr_t attributes;
            posix_spawnattr_init (&attributes);
            posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETPGROUP);
            posix_spawnattr_setpgroup (&attributes, 0);

            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

            char* arguments[] = { const_cast<char*> (path.c_str()), nullptr };

            if (posix_spawn (&processId, path.c_str(), &actions, &attributes, arguments, environmentPointers.data()) != 0)
                processId = 0;

            runningProgramGroup = processId;

            posix_spawn_file_actions_destroy (&actions);
            posix_spawnattr_destroy (&attributes);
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

        bool hasStarted() const noexcept { return processId != 0; }
        pid_t getId() const noexcept     { return processId; }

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

        /** The mapped window titled windowTitle that belongs to the given process (or names no process),
            searched a few levels below the root so a window manager's frames are looked through; 0 if none.
        */
        Window findProgramWindow (pid_t processId) const
        {
            return findWindowBelow (DefaultRootWindow (display), processId, 3);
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

        bool isProgramWindow (Window window, pid_t processId) const
        {
            XWindowAttributes attributes {};

            if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
                return false;

            if (textProperty (window, XA_WM_NAME) != windowTitle && textProperty (window, netWmName) != windowTitle)
                return false;

            const auto owner = cardinalProperty (window, netWmPid);
            return ! owner.has_value() || *owner == (unsigned long) processId;
        }

        Window findWindowBelow (Window parent, pid_t processId, int levels) const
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
                if (isProgramWindow (children[i - 1], processId))
                    found = children[i - 1];
                else if (levels > 1)
                    found = findWindowBelow (children[i - 1], processId, levels - 1);
            }

            if (children != nullptr)
                XFree (children);

            return found;
        }

        Display* const display;
        Atom netWmName = 0, netWmPid = 0;
    };

    /** This process's environment with the program pointed at the simulated device, a fresh
        configuration folder and a log of the reports it writes.
    */
    std::vector<std::string> programEnvironment (const std::string& configFolder, const std::string& logPath)
    {
        std::string libraryPath = simulatedHidapiFolder;

        if (const auto* inherited = std::getenv ("LD_LIBRARY_PATH"); inherited != nullptr && *inherited != '\0')
            libraryPath += std::string (":") + inherited;

        const std::vector<std::string> overrides { "LD_LIBRARY_PATH=" + libraryPath,
                                                   "XDG_CONFIG_HOME=" + configFolder,
                                                   "VRX50_SIM_DEVICES=1",
                                                   "VRX50_SIM_LOG=" + logPath,
                                                   // Nothing but this machine is contacted: the firmware
                                                   // download finds a closed port here.
                                                   "VRX50_UPDATE_SERVER=http://127.0.0.1:9" };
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
    std::optional<Clock::time_point> waitForFirstFrame (const DisplayConnection& x, ProgramProcess& program,
                                                        Clock::time_point started)
    {
        while (Clock::now() - started < paintTimeout)
        {
            if (! program.isRunning())
            {
                std::printf ("the program ended before painting (%s); is another instance running?\n",
                             program.describeEnd().c_str());
                return std::nullopt;
            }

            // Searched on every poll: a window can be replaced while it starts (a change of its
            // opacity, for one, makes a new native window).
            const auto window = x.findProgramWindow (program.getId());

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

    /** The program's CPU use over the idle window and the heartbeats it wrote meanwhile. */
    struct IdleFigures
    {
        std::optional<double> cpuMillisecondsPerSecond;
        double windowSeconds = 0.0;
        int heartbeats = 0;
    };

    IdleFigures measureIdle (ProgramProcess& program, const std::string& logPath)
    {
        const auto statPath = "/proc/" + std::to_string (program.getId()) + "/stat";
        IdleFigures figures;

        const auto heartbeatsBefore = countHeartbeats (logPath);
        const auto ticksBefore = cpuTicks (readWholeFile (statPath));
        const auto windowStarted = Clock::now();
        std::this_thread::sleep_for (idleWindow);
        const auto ticksAfter = cpuTicks (readWholeFile (statPath));
        figures.windowSeconds = seconds (Clock::now() - windowStarted);
        figures.heartbeats = countHeartbeats (logPath) - heartbeatsBefore;

        if (ticksBefore.has_value() && ticksAfter.has_value() && program.isRunning())
            figures.cpuMillisecondsPerSecond = (double) (*ticksAfter - *ticksBefore) * 1000.0
                                             / (double) sysconf (_SC_CLK_TCK) / figures.windowSeconds;

        return figures;
    }

    void printSpread (const char* what, const std::vector<double>& values, const char* unit)
    {
        std::printf ("%s: median %.1f %s, min %.1f %s, max %.1f %s over %zu runs\n", what, median (values), unit,
                     *std::min_element (values.begin(), values.end()), unit,
                     *std::max_element (values.begin(), values.end()), unit, values.size());
    }

    void printIdle (const IdleFigures& figures, bool linked)
    {
        if (! linked)
            std::printf ("link: no heartbeat within %.0f s of the first frame, so the CPU figure is WITHOUT a linked device\n",
                         seconds (settleTime + linkTimeout));

        if (! figures.cpuMillisecondsPerSecond.has_value())
        {
            std::printf ("idle CPU: not measured, the program ended or its /proc entry could not be read\n");
            return;
        }

        const auto cpu = *figures.cpuMillisecondsPerSecond;
        std::printf ("idle CPU %s: %.2f ms CPU per second (%.2f %% of one core) over %.1f s\n",
                     linked ? "with the device linked" : "without a linked device", cpu, cpu / 10.0, figures.windowSeconds);
        std::printf ("heartbeat reports written in those %.1f s: %d\n", figures.windowSeconds, figures.heartbeats);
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

    if (access (programPath.c_str(), X_OK) != 0)
    {
        std::printf ("program bench: the program %s is missing or not executable\n", programPath.c_str());
        return 1;
    }

    if (access ((simulatedHidapiFolder + "/libhidapi-hidraw.so.0").c_str(), R_OK) != 0)
    {
        std::printf ("program bench: the simulated device library is missing in %s\n", simulatedHidapiFolder.c_str());
        return 1;
    }

    killProgramOnInterrupt();

    std::vector<double> startupMilliseconds, residentMiB, peakMiB, linkSeconds;
    IdleFigures idle;
    bool lastRunLinked = false;

    for (int run = 0; run < runCount; ++run)
    {
        const TemporaryFolder scratch;
        const auto logPath = scratch.getFolder().getChildFile ("simulated-device.log").getFullPathName().toStdString();

        const auto environment = programEnvironment (scratch.getFolder().getFullPathName().toStdString(), logPath);
        const auto started = Clock::now();
        ProgramProcess program (programPath, environment);

        if (! program.hasStarted())
        {
            std::printf ("program bench: the program could not be started\n");
            return 1;
        }

        const auto firstFrame = waitForFirstFrame (x, program, started);

        if (! firstFrame.has_value())
            return 1;

        startupMilliseconds.push_back (milliseconds (*firstFrame - started));

        // The settling time is spent watching for the link, which also times it.
        auto heartbeat = firstHeartbeatBy (logPath, *firstFrame + settleTime, program);
        std::this_thread::sleep_until (*firstFrame + settleTime);

        const auto status = readWholeFile ("/proc/" + std::to_string (program.getId()) + "/status");
        const auto resident = statusValue (status, "VmRSS");
        const auto peak = statusValue (status, "VmHWM");

        if (resident.has_value() && peak.has_value())
        {
            residentMiB.push_back (mebibytes (*resident));
            peakMiB.push_back (mebibytes (*peak));
        }

        const auto isLastRun = run == runCount - 1;

        if (isLastRun && ! heartbeat.has_value())
            heartbeat = firstHeartbeatBy (logPath, Clock::now() + linkTimeout, program);

        if (heartbeat.has_value())
            linkSeconds.push_back (seconds (*heartbeat - *firstFrame));

        if (isLastRun)
        {
            lastRunLinked = heartbeat.has_value();
            idle = measureIdle (program, logPath);
        }
    }

    printSpread ("start-up to first painted frame", startupMilliseconds, "ms");

    if (residentMiB.empty())
    {
        std::printf ("resident memory: not measured, /proc/<pid>/status could not be read\n");
    }
    else
    {
        printSpread ("resident memory (VmRSS) 3 s after the first frame", residentMiB, "MiB");
        printSpread ("peak resident memory (VmHWM) by then", peakMiB, "MiB");
    }

    if (! linkSeconds.empty())
        printSpread ("first heartbeat after the first frame", linkSeconds, "s");

    printIdle (idle, lastRunLinked);
    return 0;
}
