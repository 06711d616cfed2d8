/*
 * Prepares the progress file in the constructor and appends lines through an unbuffered descriptor
 * that the destructor closes. A failure leaves its text in error; after a failed open, fd stays
 * negative and appendLine refuses lines without replacing that text.
 */
#include "ProgressFileWriter.h"

#include "UpdaterContract.h"
#include "UpdaterEnvironment.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace vx50updater
{

ProgressFileWriter::ProgressFileWriter (const std::string& appDataFolder)
    : path (joinPath (joinPath (appDataFolder, progress::folderName), progress::fileName))
{
    const std::string folder = joinPath (appDataFolder, progress::folderName);
    std::error_code failure;
    std::filesystem::create_directories (folder, failure);

    // Judged by the error code, because create_directories also returns false when the folder
    // already exists.
    if (failure)
    {
        error = "VX50: cannot create folder " + folder + " (" + failure.message() + ")";
        return;
    }

    fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOCTTY, 0644);

    if (fd < 0)
        error = "VX50: cannot open progress file " + path + " (" + std::strerror (errno) + ")";
}

ProgressFileWriter::~ProgressFileWriter()
{
    if (fd >= 0)
        ::close (fd);
}

bool ProgressFileWriter::appendLine (const std::string& line)
{
    if (fd < 0)
        return false;

    const std::string data = line + "\r\n";
    std::size_t written = 0;

    // write may take part of the data: if 3 of the 5 bytes of "10%\r\n" go out, the next pass
    // sends the remaining 2.
    while (written < data.size())
    {
        const ssize_t result = ::write (fd, data.data() + written, data.size() - written);

        if (result < 0)
        {
            if (errno == EINTR)
                continue;

            error = "VX50: cannot write progress file " + path + " (" + std::strerror (errno) + ")";
            return false;
        }

        written += static_cast<std::size_t> (result);
    }

    return true;
}

} // namespace vx50updater
