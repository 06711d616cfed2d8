#pragma once

#include <filesystem>
#include <string>

/** A fresh empty folder below the system's temporary folder, removed with all its contents on destruction. */
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    /** The folder's path. */
    const std::filesystem::path& getPath() const noexcept { return path; }

    /** Writes a file of the given bytes at relative (creating its folders) and returns its full path. */
    std::filesystem::path writeFile (const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path path;
};

/** The whole content of a file, or an empty string when it cannot be read. */
std::string readWholeFile (const std::filesystem::path& file);

/** A firmware file image of the given size whose version bytes (when present) are majorNumber, minorNumber, patchNumber. */
std::string makeFirmwareImage (std::size_t size, unsigned char majorNumber, unsigned char minorNumber, unsigned char patchNumber);
