#pragma once

#include "Sdk/File/Path.h"
#include "Sdk/GUI/GuiResourceProvider.h"

namespace Thalk
{
// The game's provider: names CEGUI asks for are looked up under the GUI data
// folder first; while fonts load, a plain font file name is also looked up
// in the font folder of the settings, and a file missing from its folder is
// taken from that folder's sub-folder of the current language, then from its
// "Eng" sub-folder.
class CGuiResourceProvider : public Sdk::CGuiResourceProviderDefault
{
    SDK_CLASS_DESC(CGuiResourceProvider, Sdk::CGuiResourceProviderDefault)

public:
    using Sdk::CGuiResourceProviderDefault::Init;
    bool Init(Sdk::CFileSystem* pFileSystem, const Sdk::CPath& guiFolder, const Sdk::CPath& fontFolder);
    bool Load(const std::string& strFileName, std::uint8_t*& pBuffer, std::uint32_t& uiSize) override;

    static constexpr const char* DEFAULT_LANGUAGE_CODE = "Eng";

    void SetLoadingFonts(bool bLoading) { m_bLoadingFonts = bLoading; }
    // The current language code ("Fra"); empty for none but the default.
    void SetLanguageCode(const std::string& strCode) { m_strLanguageCode = strCode; }
    bool IsLoadingFonts() const { return m_bLoadingFonts; }

private:
    bool LoadFrom(const std::string& strFileName, std::uint8_t*& pBuffer, std::uint32_t& uiSize);

    Sdk::CPath m_guiFolder;
    Sdk::CPath m_fontFolder;
    bool m_bLoadingFonts = false;
    std::string m_strLanguageCode;
};
} // namespace Thalk
