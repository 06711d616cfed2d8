/*
 * Gives tests a private folder on disk, files inside it and firmware images to put there. The
 * constructor creates the folder, writeFile fills it and the destructor deletes the whole tree.
 */
#include "TemporaryFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vx50-updater-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer that ends in NUL.
    // The pattern stays intact for the error message.
    std::vector<char> buffer (pattern.begin(), pattern.end());
    buffer.push_back ('\0');

    if (::mkdtemp (buffer.data()) == nullptr)
        throw std::runtime_error ("cannot create a temporary folder from " + pattern);

    path = buffer.data();
}

TemporaryFolder::~TemporaryFolder()
{
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all (path, ignored);
}

std::filesystem::path TemporaryFolder::writeFile (const std::string& relative, const std::string& bytes) const
{
    // The name must be relative, because joining an absolute path would discard the folder.
    const auto file = path / relative;
    std::filesystem::create_directories (file.parent_path());
    std::ofstream stream (file, std::ios::binary | std::ios::trunc);
    stream.write (bytes.data(), static_cast<std::streamsize> (bytes.size()));

    if (! stream)
        throw std::runtime_error ("cannot write " + file.string());

    return file;
}

std::string readWholeFile (const std::filesystem::path& file)
{
    std::ifstream stream (file, std::ios::binary);
    return { std::istreambuf_iterator<char> (stream), std::istreambuf_iterator<char>() };
}

std::string makeFirmwareImage (std::size_t size, unsigned char majorNumber, unsigned char minorNumber, unsigned char patchNumber)
{
    std::string image (size, '\x5a');
    const unsigned char version[] = { majorNumber, minorNumber, patchNumber };

    // Bytes beyond the end are dropped: size 90 gets the first two version bytes, and size 88 or
    // less gets none.
    for (std::size_t i = 0; i < 3 && 88 + i < size; ++i)
        image[88 + i] = static_cast<char> (version[i]);

    return image;
}
