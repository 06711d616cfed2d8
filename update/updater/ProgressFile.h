#pragma once

#include <string>

namespace vx50updater
{

/** The progress file a run writes, A/VX50/VX50_bin.txt below the application-data folder A.
    Opening creates the missing folders and empties the file; each line is appended with "\r\n"
    and handed to the system at once, so a reader polling the file sees every line as it is written.
*/
class ProgressFile
{
public:
    /** The progress file's path below the given application-data folder. */
    static std::string pathIn (const std::string& appDataFolder);

    /** Creates or empties the progress file below appDataFolder; check isOpen() afterwards. */
    explicit ProgressFile (const std::string& appDataFolder);
    ~ProgressFile();

    ProgressFile (const ProgressFile&) = delete;
    ProgressFile& operator= (const ProgressFile&) = delete;

    /** True when the file could be created and is ready for lines. */
    bool isOpen() const noexcept { return fd >= 0; }

    /** After a failed open or append: one line saying what went wrong. */
    const std::string& getError() const noexcept { return error; }

    /** Appends line followed by "\r\n" in one piece; false (with getError set) when that fails. */
    bool appendLine (const std::string& line);

    /** The file's full path. */
    const std::string& getPath() const noexcept { return path; }

private:
    std::string path;
    std::string error;
    int fd = -1;
};

} // namespace vx50updater
