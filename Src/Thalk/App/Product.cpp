/*
 * Builds the record of the running product in layers: built-in defaults first, then the settings
 * section, then the languages from a data file. Read resets the record before it fills it, so a
 * second call keeps nothing from the first. A file that is missing or does not load is no error:
 * the language list just stays empty.
 */
#include "Thalk/App/Product.h"

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"

#include <memory>

namespace Thalk
{
const Sdk::CVersion& GetGameVersion()
{
    // Built on the first call and kept until the program ends, so the pointer that CProduct stores
    // to it does not dangle.
    static const Sdk::CVersion s_version = []
    {
        Sdk::CVersion version;
        version.Set(1, 0, 0, 0);
        return version;
    }();
    return s_version;
}

CProduct::CProduct()
{
    SFLB_ClearMembers();
}

void CProduct::SFLB_ClearMembers()
{
    m_vstrLanguages.clear();
    m_pVersion = &GetGameVersion();
    m_iGameCenterId = DEFAULT_GAME_CENTER_ID;
    m_strCodename = DEFAULT_CODENAME;
}

bool CProduct::Read(const Sdk::CDataTree* pSettings, Sdk::CFileSystem* pFileSystem)
{
    SFLB_ClearMembers();
    if (pSettings != nullptr)
    {
        m_strCodename = pSettings->GetChildString("Codename", m_strCodename);
        m_iGameCenterId = pSettings->GetChildInt("GameCenterID", m_iGameCenterId);
    }
    ReadDataFile(pFileSystem);
    return true;
}

bool CProduct::GetLanguages(std::vector<std::string>* pLanguages) const
{
    if (pLanguages != nullptr)
        *pLanguages = m_vstrLanguages;
    return true;
}

void CProduct::ReadDataFile(Sdk::CFileSystem* pFileSystem)
{
    const Sdk::CDataTreeFile& loader = Sdk::CDataTreeFile::GetInstance();
    for (const Sdk::CPath& path : {Sdk::CPath(DATA_FILE), Sdk::CPath("Data") / Sdk::CPath(DATA_FILE)})
    {
        if (!Sdk::Exists(path))
            continue;
        std::unique_ptr<Sdk::CDataTree> pDocument(
            loader.LoadWithCodec(pFileSystem, path, Sdk::CCodecChoice::CODEC_DETECT, false, false));
        if (!pDocument)
            continue;
        if (const Sdk::CDataTree* pLanguages = pDocument->FindChild("Languages"))
            m_vstrLanguages = pLanguages->GetStringList();
        // The first file that loads ends the search, even when it has no "Languages" node; one
        // that exists but fails to load lets the next path be tried.
        return;
    }
}
} // namespace Thalk
