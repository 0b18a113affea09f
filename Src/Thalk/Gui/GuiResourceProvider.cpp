/*
 * Turns the file names CEGUI asks for into loaded buffers. Load makes one attempt with the name as
 * given and, while fonts load, further ones in language sub-folders. Every attempt runs through
 * LoadFrom, which vets the name and then tries the folders set by Init in turn.
 */
#include "Thalk/Gui/GuiResourceProvider.h"

namespace Thalk
{
namespace
{
const std::string kDefaultLanguage = CGuiResourceProvider::DEFAULT_LANGUAGE_CODE;
} // namespace

bool CGuiResourceProvider::Init(Sdk::CFileSystem* pFileSystem, const Sdk::CPath& guiFolder,
                                const Sdk::CPath& fontFolder)
{
    // The folders are stored only once the base class has accepted the file system.
    if (!Sdk::CGuiResourceProviderDefault::Init(pFileSystem))
    {
        return false;
    }
    m_guiFolder = guiFolder;
    m_fontFolder = fontFolder;
    return true;
}

bool CGuiResourceProvider::Load(const std::string& strFileName, std::uint8_t*& pBuffer, std::uint32_t& uiSize)
{
    if (LoadFrom(strFileName, pBuffer, uiSize))
    {
        return true;
    }
    if (!m_bLoadingFonts)
    {
        return false;
    }
    // With language "Fra", "fonts/a.ttf" is retried as "fonts/Fra/a.ttf", then "fonts/Eng/a.ttf".
    // These names contain a slash, so the retries do not reach the settings' font folder.
    const size_t uiSlash = strFileName.find_last_of('/');
    const std::string strFolder = uiSlash == std::string::npos ? std::string() : strFileName.substr(0, uiSlash + 1);
    const std::string strLeaf = uiSlash == std::string::npos ? strFileName : strFileName.substr(uiSlash + 1);
    // The cast gives both pointers the same const type, which the braced list needs.
    for (const std::string* pCode : {static_cast<const std::string*>(&m_strLanguageCode), &kDefaultLanguage})
    {
        if (!pCode->empty() && LoadFrom(strFolder + *pCode + "/" + strLeaf, pBuffer, uiSize))
        {
            return true;
        }
    }
    return false;
}

bool CGuiResourceProvider::LoadFrom(const std::string& strFileName, std::uint8_t*& pBuffer, std::uint32_t& uiSize)
{
    pBuffer = nullptr;
    uiSize = 0;
    // The name comes from data files: it never leaves the folders given here.
    if (!IsSafeResourceName(strFileName))
    {
        return false;
    }
    const std::string& strGui = m_guiFolder.ToString();
    const bool bAbsolute =
        strFileName[0] == '/' || strFileName[0] == '\\' || strFileName.find(':') != std::string::npos;
    // The character after the prefix must be a slash: with the folder "Data/Gui", "Data/Gui/a.xml"
    // lies under it but "Data/GuiOld/a.xml" does not.
    const bool bUnderGui = !strGui.empty() && strFileName.size() > strGui.size() &&
                           strFileName.compare(0, strGui.size(), strGui) == 0 &&
                           (strGui.back() == '/' || strFileName[strGui.size()] == '/');
    if (bAbsolute && !bUnderGui)
    {
        return false;
    }
    // A name that already starts with the GUI folder is not prefixed a second time.
    if (!bUnderGui && !strGui.empty() &&
        Sdk::CGuiResourceProviderDefault::Load((m_guiFolder / Sdk::CPath(strFileName)).ToString(), pBuffer, uiSize))
    {
        return true;
    }
    if (Sdk::CGuiResourceProviderDefault::Load(strFileName, pBuffer, uiSize))
    {
        return true;
    }
    if (m_bLoadingFonts && !m_fontFolder.IsEmpty() && strFileName.find_first_of("/\\") == std::string::npos)
    {
        return Sdk::CGuiResourceProviderDefault::Load((m_fontFolder / Sdk::CPath(strFileName)).ToString(), pBuffer,
                                                      uiSize);
    }
    return false;
}
} // namespace Thalk
