// Measures the program itself, started as a user starts it but against the simulated microphone,
// and beside it, in the same run, a bare JUCE window built the same way: the time from starting the
// process to the first painted frame of its window, its resident memory once it has settled, and at
// rest (the program with the device linked) its CPU use and its wake-ups per second, with the
// program's figures as ratios of the bare window's. The windows are watched from outside through
// Xlib, so nothing in either program is instrumented.

#include "DeviceProtocol.h"
#include "FirmwareDownload.h"
#include "support/FirmwareImage.h"
#include "support/LocalHttpServer.h"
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

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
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

    // The figures the program must stay under at rest with the device linked.
    constexpr double idleCpuGoalPercent = 0.3;
    constexpr double wakeUpsGoalPerSecond = 100.0;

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

    /** The program pointed at the simulated device, a fresh configuration folder, a log of the reports
        it writes and the update server on this machine.
    */
    std::vector<std::string> programEnvironment (const std::string& configFolder, const std::string& logPath,
                                                 const std::string& updateServer)
    {
        std::string libraryPath = simulatedHidapiFolder;

        if (const auto* inherited = std::getenv ("LD_LIBRARY_PATH"); inherited != nullptr && *inherited != '\0')
            libraryPath += std::string (":") + inherited;

        return environmentWith ({ "LD_LIBRARY_PATH=" + libraryPath,
                                  "XDG_CONFIG_HOME=" + configFolder,
                                  // A runtime folder of its own: the per-user lock never meets another copy.
                                  "XDG_RUNTIME_DIR=" + configFolder,
                                  "VRX50_SIM_DEVICES=1",
                                  "VRX50_SIM_LOG=" + logPath,
                                  "VRX50_UPDATE_SERVER=" + updateServer });
    }

    /** Waits for the program's window to show a painted frame; the moment it was seen, or nothing
        (with the reason printed) if the program ended or the timeout passed.
    */
    std::optional<Clock::time_point> waitForFirstFrame (const DisplayConnection& x, const std::string& title,
                                                        ProgramProcess& program, Clock::time_point started)
    {
        while (Clock::now() - started < paintTimeout)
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

    /** Context switches (voluntary and not) and on-CPU nanoseconds of each thread of a process, by thread id. */
    struct ThreadCounters
    {
        long long switches = 0;
        long long runNanoseconds = 0;
    };

    std::map<std::string, ThreadCounters> threadCounters (pid_t processId)
    {
        std::map<std::string, ThreadCounters> counters;
        const auto taskFolder = "/proc/" + std::to_string (processId) + "/task";
        auto* folder = opendir (taskFolder.c_str());

        if (folder == nullptr)
            return counters;

        while (const auto* entry = readdir (folder))
        {
            const std::string thread (entry->d_name);

            if (thread.empty() || thread[0] == '.')
                continue;

            const auto status = readWholeFile (taskFolder + "/" + thread + "/status");
            const auto voluntary = statusValue (status, "voluntary_ctxt_switches");
            const auto involuntary = statusValue (status, "nonvoluntary_ctxt_switches");

            if (! voluntary.has_value() || ! involuntary.has_value())
                continue;

            ThreadCounters c;
            c.switches = *voluntary + *involuntary;

            // The first field of schedstat is the thread's time on a CPU in nanoseconds.
            std::istringstream schedstat (readWholeFile (taskFolder + "/" + thread + "/schedstat"));
            schedstat >> c.runNanoseconds;
            counters[thread] = c;
        }

        closedir (folder);
        return counters;
    }

    /** What the threads did between two samples; a thread that started in between counts from 0. */
    ThreadCounters difference (const std::map<std::string, ThreadCounters>& before,
                               const std::map<std::string, ThreadCounters>& after)
    {
        ThreadCounters total;

        for (const auto& [thread, now] : after)
        {
            const auto earlier = before.find (thread);
            const auto then = earlier != before.end() ? earlier->second : ThreadCounters {};
            total.switches += now.switches - then.switches;
            total.runNanoseconds += now.runNanoseconds - then.runNanoseconds;
        }

        return total;
    }

    /** A process's use of the machine over the idle window: CPU (user + system from /proc/PID/stat,
        and the threads' scheduler run time), and wake-ups (context switches of all its threads).
    */
    struct IdleFigures
    {
        std::optional<double> cpuPercent, scheduledCpuPercent, wakeUpsPerSecond;
        double windowSeconds = 0.0;
        int heartbeats = 0;
    };

    IdleFigures measureIdle (ProgramProcess& program, const std::string& logPath)
    {
        const auto statPath = "/proc/" + std::to_string (program.getId()) + "/stat";
        IdleFigures figures;

        const auto heartbeatsBefore = logPath.empty() ? 0 : countHeartbeats (logPath);
        const auto ticksBefore = cpuTicks (readWholeFile (statPath));
        const auto threadsBefore = threadCounters (program.getId());
        const auto windowStarted = Clock::now();
        std::this_thread::sleep_for (idleWindow);
        const auto ticksAfter = cpuTicks (readWholeFile (statPath));
        const auto threadsAfter = threadCounters (program.getId());
        figures.windowSeconds = seconds (Clock::now() - windowStarted);
        figures.heartbeats = logPath.empty() ? 0 : countHeartbeats (logPath) - heartbeatsBefore;

        if (! program.isRunning())
            return figures;

        if (ticksBefore.has_value() && ticksAfter.has_value())
            figures.cpuPercent = (double) (*ticksAfter - *ticksBefore) * 100.0
                               / (double) sysconf (_SC_CLK_TCK) / figures.windowSeconds;

        if (! threadsAfter.empty())
        {
            const auto used = difference (threadsBefore, threadsAfter);
            figures.wakeUpsPerSecond = (double) used.switches / figures.windowSeconds;
            figures.scheduledCpuPercent = (double) used.runNanoseconds / 1e7 / figures.windowSeconds;
        }

        return figures;
    }

    /** What one program showed over its runs. */
    struct Figures
    {
        std::vector<double> startupMilliseconds, residentMiB, peakMiB, linkSeconds;
        IdleFigures idle;
        bool linked = false;
    };

    /** The program or the bare window: how to start it and how its window is found. */
    struct Subject
    {
        const char* name;
        std::string path, title;
        bool hasDevice;
    };

    /** Starts the subject once, waits for its first frame and lets it settle; on the last run also
        measures it at rest. False (with the reason printed) when it could not be measured.
    */
    bool runOnce (const Subject& subject, const DisplayConnection& x, const std::string& updateServer,
                  bool isLastRun, Figures& figures)
    {
        const TemporaryFolder scratch;
        const auto folder = scratch.getFolder().getFullPathName().toStdString();
        const auto logPath = subject.hasDevice ? folder + "/simulated-device.log" : std::string();
        const auto environment = subject.hasDevice ? programEnvironment (folder, logPath, updateServer)
                                                   : environmentWith ({ "XDG_CONFIG_HOME=" + folder });

        const auto started = Clock::now();
        ProgramProcess program (subject.path, environment);

        if (! program.hasStarted())
        {
            std::printf ("program bench: %s could not be started\n", subject.name);
            return false;
        }

        const auto firstFrame = waitForFirstFrame (x, subject.title, program, started);

        if (! firstFrame.has_value())
            return false;

        figures.startupMilliseconds.push_back (milliseconds (*firstFrame - started));

        // The settling time is spent watching for the link, which also times it.
        std::optional<Clock::time_point> heartbeat;

        if (subject.hasDevice)
            heartbeat = firstHeartbeatBy (logPath, *firstFrame + settleTime, program);

        std::this_thread::sleep_until (*firstFrame + settleTime);

        const auto status = readWholeFile ("/proc/" + std::to_string (program.getId()) + "/status");
        const auto resident = statusValue (status, "VmRSS");
        const auto peak = statusValue (status, "VmHWM");

        if (resident.has_value() && peak.has_value())
        {
            figures.residentMiB.push_back (mebibytes (*resident));
            figures.peakMiB.push_back (mebibytes (*peak));
        }

        if (subject.hasDevice && isLastRun && ! heartbeat.has_value())
            heartbeat = firstHeartbeatBy (logPath, Clock::now() + linkTimeout, program);

        if (heartbeat.has_value())
            figures.linkSeconds.push_back (seconds (*heartbeat - *firstFrame));

        if (isLastRun)
        {
            figures.linked = heartbeat.has_value();
            // A little more rest, so the window's last paint is well behind it.
            std::this_thread::sleep_for (settleTime);
            figures.idle = measureIdle (program, logPath);
        }

        return true;
    }

    void printSpread (const char* what, const std::vector<double>& values, const char* unit)
    {
        std::printf ("%s: median %.1f %s, min %.1f %s, max %.1f %s over %zu runs\n", what, median (values), unit,
                     *std::min_element (values.begin(), values.end()), unit,
                     *std::max_element (values.begin(), values.end()), unit, values.size());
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

    std::string ratio (std::optional<double> program, std::optional<double> bare)
    {
        if (! program.has_value() || ! bare.has_value())
            return "-";

        if (*bare <= 0.0)
            return *program <= 0.0 ? "1.00" : "(bare is 0)";

        return formatted (*program / *bare, "%.2f");
    }

    void printRow (const char* what, std::optional<double> program, std::optional<double> bare, const char* format)
    {
        std::printf ("%-44s %14s %14s %14s\n", what, formatted (program, format).c_str(),
                     formatted (bare, format).c_str(), ratio (program, bare).c_str());
    }

    void printGoal (const char* what, std::optional<double> value, double goal, const char* unit, bool linked)
    {
        if (! value.has_value())
        {
            std::printf ("goal: %s under %.1f %s: not measured\n", what, goal, unit);
            return;
        }

        std::printf ("goal: %s under %.1f %s%s: %s (%.2f %s)\n", what, goal, unit,
                     linked ? " with the device linked" : " (the device was NOT linked)",
                     *value < goal ? "met" : "NOT met", *value, unit);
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
    }

    if (access ((simulatedHidapiFolder + "/libhidapi-hidraw.so.0").c_str(), R_OK) != 0)
    {
        std::printf ("program bench: the simulated device library is missing in %s\n", simulatedHidapiFolder.c_str());
        return 1;
    }

    killProgramOnInterrupt();

    // The update server is this machine's and offers the firmware the simulated device already runs,
    // so the program's download ends and it comes to rest as with a reachable server.
    LocalHttpServer server;
    server.serve ("/upgrade/VX50/" + juce::String (firmwareFileName), 200, makeFirmwareImage (256, { 1, 0, 6 }));
    const auto updateServer = server.getBaseUrl().toStdString();

    const Subject program { "the program", programPath, programTitle, true };
    const Subject bare { "the bare JUCE window", bareWindowPath, bareWindowTitle, false };
    Figures programFigures, bareFigures;

    // Turn about, so both meet the same machine.
    for (int run = 0; run < runCount; ++run)
    {
        const auto isLastRun = run == runCount - 1;

        if (! runOnce (program, x, updateServer, isLastRun, programFigures)
            || ! runOnce (bare, x, updateServer, isLastRun, bareFigures))
            return 1;
    }

    std::printf ("%d runs each, figures are medians; at rest: %.0f s, measured %.0f s after the first frame\n",
                 runCount, seconds (idleWindow), seconds (settleTime * 2));
    std::printf ("%-44s %14s %14s %14s\n", "", "program", "bare window", "program/bare");
    printRow ("start-up to first painted frame (ms)", medianOf (programFigures.startupMilliseconds),
              medianOf (bareFigures.startupMilliseconds), "%.1f");
    printRow ("resident memory 3 s after it (MiB)", medianOf (programFigures.residentMiB),
              medianOf (bareFigures.residentMiB), "%.1f");
    printRow ("peak resident memory by then (MiB)", medianOf (programFigures.peakMiB),
              medianOf (bareFigures.peakMiB), "%.1f");
    printRow ("idle CPU, /proc stat (% of one core)", programFigures.idle.cpuPercent,
              bareFigures.idle.cpuPercent, "%.3f");
    printRow ("idle CPU, scheduler run time (% of one core)", programFigures.idle.scheduledCpuPercent,
              bareFigures.idle.scheduledCpuPercent, "%.3f");
    printRow ("wake-ups per second at rest", programFigures.idle.wakeUpsPerSecond,
              bareFigures.idle.wakeUpsPerSecond, "%.1f");

    if (! programFigures.linkSeconds.empty())
        printSpread ("first heartbeat after the first frame", programFigures.linkSeconds, "s");

    std::printf ("heartbeat reports written at rest: %d in %.1f s\n", programFigures.idle.heartbeats,
                 programFigures.idle.windowSeconds);

    printGoal ("idle CPU", programFigures.idle.cpuPercent, idleCpuGoalPercent, "% of one core", programFigures.linked);
    printGoal ("wake-ups", programFigures.idle.wakeUpsPerSecond, wakeUpsGoalPerSecond, "per second", programFigures.linked);
    return 0;
}
