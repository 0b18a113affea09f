#pragma once

#include "Sdk/App/Version.h"

#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
class CFileSystem;
} // namespace Sdk

namespace Thalk
{
// The build's version, 1.0.0.0.
const Sdk::CVersion& GetGameVersion();

// The product that runs: version, game-center identifier, code name and the
// languages it ships.
class CProduct
{
public:
    static constexpr const char* DEFAULT_CODENAME = "Marrak";
    static constexpr int DEFAULT_GAME_CENTER_ID = 16;
    static constexpr const char* DATA_FILE = "Hidden/Directory/Filename.Obfuscated";

    CProduct();

    void SFLB_ClearMembers();
    // Reads the section (null for none) and the product data file, looked
    // for in the working directory and then in the data folder. Always true.
    bool Read(const Sdk::CDataTree* pSettings, Sdk::CFileSystem* pFileSystem);
    bool GetLanguages(std::vector<std::string>* pLanguages) const;
    std::string GetDefaultLanguageCode() const { return "Eng"; }

    const Sdk::CVersion* GetVersion() const { return m_pVersion; }
    int GetGameCenterId() const { return m_iGameCenterId; }
    const std::string& GetCodename() const { return m_strCodename; }

private:
    void ReadDataFile(Sdk::CFileSystem* pFileSystem);

    std::vector<std::string> m_vstrLanguages;
    const Sdk::CVersion* m_pVersion = nullptr;
    int m_iGameCenterId = DEFAULT_GAME_CENTER_ID;
    std::string m_strCodename;
};
} // namespace Thalk
