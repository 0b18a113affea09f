/*
 * Builds small deflated zip archives with minizip for the file tests, and throws when an archive
 * cannot be created, so that a broken fixture stops the test at once.
 */
#include "FileTestSupport.h"

#include <zip.h>

#include <stdexcept>

namespace FileTest
{
void WriteZip(const std::string& strPath, const std::vector<std::pair<std::string, std::string>>& entries)
{
    zipFile pZip = zipOpen64(strPath.c_str(), APPEND_STATUS_CREATE);
    if (!pZip)
        throw std::runtime_error("cannot create " + strPath);
    for (const auto& [strName, strData] : entries)
    {
        zip_fileinfo info = {};
        zipOpenNewFileInZip(pZip, strName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION);
        zipWriteInFileInZip(pZip, strData.data(), static_cast<unsigned>(strData.size()));
        zipCloseFileInZip(pZip);
    }
    // Closing writes the central directory, which readers need to find the entries.
    zipClose(pZip, nullptr);
}
} // namespace FileTest
