// What the lobby screens show of a level given by its name: game mode and
// skin from its level file, its thumbnail picture and its description.
#include "Thalk/Game/Actors/Gui/ActorGui.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/DataInfo/LevelInfo.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterHost.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Thalk
{
namespace
{
constexpr const char* NO_INFOS = "No-Infos";
constexpr const char* FULL_IMAGE = "/full_image";
// A TGA file starts with a fixed header of 18 bytes; the optional image id and the pixels follow
// it.
constexpr std::size_t TGA_HEADER = 18;
// Four bytes a pixel: 800 x 600 x 4 = 1,920,000. Both the coded input and the decoded output are
// checked against this size.
constexpr std::size_t THUMBNAIL_BYTES = static_cast<std::size_t>(CStateGuiStart::THUMBNAIL_WIDTH) *
                                        static_cast<std::size_t>(CStateGuiStart::THUMBNAIL_HEIGHT) * 4u;

Sdk::CFileSystem* LevelFileSystem()
{
    const CGameCenterHost* pHost = GetGameCenterHost();
    return pHost != nullptr ? pHost->GetFileSystem() : nullptr;
}

// The path of one of the level's own files; empty for a name that is not a
// plain level name, so a server's text never leaves the level folder.
std::string LevelFilePath(const std::string& strLevel, const char* szExtension)
{
    if (!IsSafeLevelName(strLevel))
        return std::string();
    // The folder and the file share the level's name: "Foo" with ".tga" gives "Foo/Foo.tga" under
    // LEVEL_DATA_FOLDER.
    return std::string(CStateGuiStart::LEVEL_DATA_FOLDER) + strLevel + "/" + strLevel + szExtension;
}

// The level file's "LevelInfo" text child; false when the file cannot be
// loaded or has no "LevelInfo" (reported).
bool ReadLevelInfoText(const std::string& strLevel, const char* szChild, std::string& strText)
{
    const std::string strPath = LevelFilePath(strLevel, ".xmd");
    Sdk::CFileSystem* pFiles = LevelFileSystem();
    // The empty path that LevelFilePath gives for a refused name stops here, before the file
    // system is asked anything.
    if (strPath.empty() || pFiles == nullptr || !pFiles->Exists(Sdk::CPath(strPath)))
        return false;
    std::unique_ptr<Sdk::CDataTree> pTree(
        Sdk::CDataTreeFile::GetInstance().LoadByExtension(pFiles, Sdk::CPath(strPath), false, false));
    if (!pTree)
        return false;
    const Sdk::CDataTree* l_oInfoChild = pTree->GetChild("LevelInfo");
    SDK_ASSERT(l_oInfoChild != NULL, "Pas d'info level");
    if (l_oInfoChild == nullptr)
        return false;
    const Sdk::CDataTree* pChild = l_oInfoChild->GetChild(szChild);
    // A missing child still counts as success, with an empty text. Callers that need a value must
    // test for that, as GetLevelSkin does.
    strText = pChild != nullptr ? pChild->GetString() : std::string();
    return true;
}

// The RGBA rows, top row first, of an 800 x 600 TGA of 32 bits a pixel,
// plain or run-length coded; false for any other picture.
bool DecodeThumbnail(const std::string& strBytes, std::vector<std::uint8_t>& vRGBA)
{
    // The header fields below are read up to p[17], so a shorter file has to be turned away before
    // them.
    if (strBytes.size() < TGA_HEADER)
        return false;
    const auto* p = reinterpret_cast<const std::uint8_t*>(strBytes.data());
    const std::uint8_t ucIdLength = p[0];
    const std::uint8_t ucColourMap = p[1];
    const std::uint8_t ucType = p[2];
    // Sizes are stored low byte first: the bytes 0x20 0x03 give 32 + 3 * 256 = 800.
    const int iWidth = p[12] | (p[13] << 8);
    const int iHeight = p[14] | (p[15] << 8);
    const std::uint8_t ucBits = p[16];
    // Bit 0x20 of the descriptor byte says the first stored row is the top one; without it the
    // rows run from the bottom up.
    const bool bTopFirst = (p[17] & 0x20) != 0;
    // Type 2 is plain true colour and type 10 its run-length coded form. Fixing the size here is
    // what lets the loops below use iWidth and iHeight on buffers of THUMBNAIL_BYTES without
    // further checks.
    if (ucColourMap != 0 || (ucType != 2 && ucType != 10) || ucBits != 32 ||
        iWidth != CStateGuiStart::THUMBNAIL_WIDTH || iHeight != CStateGuiStart::THUMBNAIL_HEIGHT)
        return false;
    // The image id, up to 255 bytes long, sits between the header and the pixels. No colour map
    // needs skipping, as files with one were refused above.
    std::size_t uiAt = TGA_HEADER + ucIdLength;
    std::vector<std::uint8_t> vBGRA;
    vBGRA.reserve(THUMBNAIL_BYTES);
    if (ucType == 2)
    {
        if (strBytes.size() < uiAt + THUMBNAIL_BYTES)
            return false;
        vBGRA.assign(p + uiAt, p + uiAt + THUMBNAIL_BYTES);
    }
    else
    {
        while (vBGRA.size() < THUMBNAIL_BYTES)
        {
            if (uiAt >= strBytes.size())
                return false;
            const std::uint8_t ucPacket = p[uiAt++];
            // The low seven bits hold the count less one, and the high bit marks a run. 0x83 is
            // one stored pixel repeated 4 times (4 bytes read), 0x03 is 4 separate pixels (16
            // bytes read).
            const std::size_t uiCount = (ucPacket & 0x7Fu) + 1u;
            const bool bRun = (ucPacket & 0x80u) != 0;
            const std::size_t uiBytes = bRun ? 4u : uiCount * 4u;
            // Checks the bytes still to read and the room still to fill before either is touched.
            // A packet reaching past the last pixel refuses the picture, so the loop can only end
            // with exactly THUMBNAIL_BYTES decoded.
            if (uiAt + uiBytes > strBytes.size() || vBGRA.size() + uiCount * 4u > THUMBNAIL_BYTES)
                return false;
            // For a run the source offset stays at 0, so the same four bytes are appended each
            // time; otherwise it advances by one pixel.
            for (std::size_t i = 0; i < uiCount; ++i)
                vBGRA.insert(vBGRA.end(), p + uiAt + (bRun ? 0u : i * 4u), p + uiAt + (bRun ? 4u : i * 4u + 4u));
            uiAt += uiBytes;
        }
    }
    vRGBA.resize(THUMBNAIL_BYTES);
    const std::size_t uiRow = static_cast<std::size_t>(iWidth) * 4u;
    for (int y = 0; y < iHeight; ++y)
    {
        // For a picture stored bottom row first, output row 0 comes from stored row 599 and output
        // row 599 from stored row 0.
        const std::size_t uiSource = static_cast<std::size_t>(bTopFirst ? y : iHeight - 1 - y) * uiRow;
        const std::size_t uiTarget = static_cast<std::size_t>(y) * uiRow;
        for (std::size_t x = 0; x < uiRow; x += 4)
        {
            // TGA stores blue, green, red, alpha. Bytes 0 and 2 change places to give the RGBA
            // order that PublishThumbnail loads.
            vRGBA[uiTarget + x] = vBGRA[uiSource + x + 2];
            vRGBA[uiTarget + x + 1] = vBGRA[uiSource + x + 1];
            vRGBA[uiTarget + x + 2] = vBGRA[uiSource + x];
            vRGBA[uiTarget + x + 3] = vBGRA[uiSource + x + 3];
        }
    }
    return true;
}

// One image set of that name at a time: the previous image and texture go.
bool PublishThumbnail(const std::string& strImageSet, const std::vector<std::uint8_t>& vRGBA)
{
    CEGUI::Renderer* pRenderer = CEGUI::System::getSingleton().getRenderer();
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    const CEGUI::String strImage = strImageSet + FULL_IMAGE;
    // The image refers to the texture, so it is destroyed first. Both must be gone before the
    // creations below, because CEGUI refuses to create an image or a texture under a name already
    // in use.
    if (images.isDefined(strImage))
        images.destroy(strImage);
    if (pRenderer->isTextureDefined(strImageSet))
        pRenderer->destroyTexture(strImageSet);
    const CEGUI::Sizef kSize(static_cast<float>(CStateGuiStart::THUMBNAIL_WIDTH),
                             static_cast<float>(CStateGuiStart::THUMBNAIL_HEIGHT));
    CEGUI::Texture& kTexture = pRenderer->createTexture(strImageSet);
    kTexture.loadFromMemory(vRGBA.data(), kSize, CEGUI::Texture::PF_RGBA);
    auto& kImage = static_cast<CEGUI::BasicImage&>(images.create("BasicImage", strImage));
    kImage.setTexture(&kTexture);
    kImage.setArea(CEGUI::Rectf(0.0f, 0.0f, kSize.d_width, kSize.d_height));
    // The picture keeps its own pixel size instead of following the display's resolution.
    kImage.setAutoScaled(CEGUI::ASM_Disabled);
    return true;
}
} // namespace

// Gives 0 when the level file or its "LevelInfo" cannot be read. A "LevelInfo" without a "Type"
// goes to ParseGameMode as an empty text.
int CStateGuiStart::GetLevelGameMode(const std::string& strLevel)
{
    std::string strType;
    if (!ReadLevelInfoText(strLevel, "Type", strType))
        return 0;
    return ParseGameMode(strType.c_str());
}

// An unreadable file and an absent or empty skin give the same "No-Infos", so the result is not
// empty.
std::string CStateGuiStart::GetLevelSkin(const std::string& strLevel)
{
    std::string strSkin;
    if (!ReadLevelInfoText(strLevel, "Skin", strSkin) || strSkin.empty())
        return NO_INFOS;
    return strSkin;
}

// Loads, decodes and publishes the level's picture, then points the window at it. On false the
// window has not been touched. A missing file or refused name fails quietly, while a file that is
// there but unusable is logged.
bool CStateGuiStart::ShowLevelThumbnail(CEGUI::Window* pWindow, const std::string& strImageSet,
                                        const std::string& strLevel)
{
    const std::string strPath = LevelFilePath(strLevel, ".tga");
    Sdk::CFileSystem* pFiles = LevelFileSystem();
    if (pWindow == nullptr || strPath.empty() || pFiles == nullptr || !pFiles->Exists(Sdk::CPath(strPath)))
        return false;
    std::string strBytes;
    std::vector<std::uint8_t> vRGBA;
    if (!pFiles->ReadWholeFile(Sdk::CPath(strPath), strBytes) || !DecodeThumbnail(strBytes, vRGBA))
    {
        SDK_WARNING("Level thumbnail refused (not 800 x 600, 32 bits): %s", strLevel.c_str());
        return false;
    }
    // Becomes true only if PublishThumbnail runs to its return, so a creation broken off inside
    // the guard is seen as a failure below.
    bool bPublished = false;
    Sdk::GuiGuard("showing a level thumbnail", [&] { bPublished = PublishThumbnail(strImageSet, vRGBA); });
    if (!bPublished)
    {
        SDK_ASSERT_TEXT(false, "false", "Cannot create image set for RTT");
        return false;
    }
    // The name must be put together as PublishThumbnail does it, since the window finds the image
    // by this text.
    pWindow->setProperty("Image", strImageSet + FULL_IMAGE);
    if (!pWindow->isVisible())
        pWindow->setVisible(true);
    return true;
}

void CStateGuiStart::ShowLevelDescription(const std::string& strLevel, const std::string& strWindow)
{
    CEGUI::Window* pWindow = GuiData::GetWindow(strWindow);
    if (pWindow == nullptr)
        return;
    DataInfoManager* pData = DataInfoManager::GetInstance();
    // A name that is not a plain level name is treated like an unknown level: the lookup is
    // skipped and the text is emptied, so the description of an earlier level does not stay on
    // show.
    const auto it = IsSafeLevelName(strLevel) ? pData->GetLevelInfo(strLevel, false) : pData->GetLevels().end();
    if (it == pData->GetLevels().end())
    {
        pWindow->setText("");
        return;
    }
    const LevelRecord& kLevel = it->second.second;
    // With the flag set, the description is a localized text whose key is built from the level's
    // name, such as "Foo_MapDescription". Otherwise the record's own comment is shown, set through
    // SetGuiOutsideText.
    if (kLevel.bFlag3)
        pWindow->setText(GuiData::GetLocalizedText(strLevel + "_MapDescription"));
    else
        Sdk::SetGuiOutsideText(*pWindow, kLevel.strComment);
}
} // namespace Thalk
