#pragma once

#include <string>

namespace vx50updater
{

/** The updater's side of the progress file a run writes, A/VX50/VX50_bin.txt below the
    application-data folder A, which the update page reads (ProgressFileReader).
    Opening creates the missing folders and empties the file; each line is appended with "\r\n"
    and handed to the system at once, so a reader polling the file sees every line as it is written.
*/
class ProgressFileWriter
{
public:
    /** Creates or empties the progress file below appDataFolder; check isOpen() afterwards. */
    explicit ProgressFileWriter (const std::string& appDataFolder);
    ~ProgressFileWriter();

    ProgressFileWriter (const ProgressFileWriter&) = delete;
    ProgressFileWriter& operator= (const ProgressFileWriter&) = delete;

    /** True when the file could be created and is ready for lines. */
    bool isOpen() const noexcept { return fd >= 0; }

    /** After a failed open or append: one line saying what went wrong. */
    const std::string& getError() const noexcept { return error; }

    /** Appends line followed by "\r\n" in one piece; false (with getError set) when that fails. */
    bool appendLine (const std::string& line);

private:
    const std::string path;
    std::string error;
    int fd = -1;
};

} // namespace vx50updater
