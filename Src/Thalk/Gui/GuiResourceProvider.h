#pragma once

#include "Sdk/File/Path.h"
#include "Sdk/GUI/GuiResourceProvider.h"

namespace Thalk
{
// The game's provider: names CEGUI asks for are looked up under the GUI data
// folder first; while fonts load, a plain font file name is also looked up
// in the font folder of the settings.
class CGuiResourceProvider : public Sdk::CGuiResourceProviderDefault
{
    SDK_CLASS_DESC(CGuiResourceProvider, Sdk::CGuiResourceProviderDefault)

public:
    using Sdk::CGuiResourceProviderDefault::Init;
    bool Init(Sdk::CFileSystem* pFileSystem, const Sdk::CPath& guiFolder, const Sdk::CPath& fontFolder);
    bool Load(const std::string& strFileName, std::uint8_t*& pBuffer, std::uint32_t& uiSize) override;

    void SetLoadingFonts(bool bLoading) { m_bLoadingFonts = bLoading; }
    bool IsLoadingFonts() const { return m_bLoadingFonts; }

private:
    Sdk::CPath m_guiFolder;
    Sdk::CPath m_fontFolder;
    bool m_bLoadingFonts = false;
};
} // namespace Thalk
