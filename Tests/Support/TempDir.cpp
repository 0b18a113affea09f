/*
 * Creates a uniquely named folder on construction, writes and reads whole files in it byte for
 * byte, and deletes the tree on destruction.
 */
#include "Support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace Test
{
CTempDir::CTempDir()
{
    // mkdtemp replaces the six X's in place, so it needs a writable string ending in them;
    // afterwards strTemplate holds the real name.
    std::string strTemplate = (std::filesystem::temp_directory_path() / "skarvel-test-XXXXXX").string();
    if (!mkdtemp(strTemplate.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = strTemplate;
}

CTempDir::~CTempDir()
{
    // With an error_code a failed removal is not thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path CTempDir::WriteFile(const std::string& strName, const std::string& strContent) const
{
    const std::filesystem::path path = m_path / strName;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(strContent.data(), static_cast<std::streamsize>(strContent.size()));
    return path;
}

std::string CTempDir::ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}
} // namespace Test
