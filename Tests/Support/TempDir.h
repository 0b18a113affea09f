#pragma once

#include <filesystem>
#include <string>

namespace Test
{
// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes. Every test that touches files uses one, so
// tests can run side by side.
class CTempDir
{
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& strName) const { return m_path / strName; }

    // Writes a whole file (creating its folders) and answers its path.
    std::filesystem::path WriteFile(const std::string& strName, const std::string& strContent) const;
    static std::string ReadFile(const std::filesystem::path& path);

private:
    std::filesystem::path m_path;
};
} // namespace Test
