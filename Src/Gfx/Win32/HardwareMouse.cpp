/*
 * Keeps a set of cursors, loads their images and sends the current image to the renderer as the
 * hardware pointer. One map leads from id to name, another from name to the cursor's frames, and
 * SetCursor follows both. Init supplies the renderer that loading and sending depend on, so it
 * comes before the other calls. Update steps an animated cursor, and OnDeviceReset reads the
 * images again before it selects cursor 0.
 */
#include "Gfx/Win32/HardwareMouse.h"

#include "Platform/Win32/Cursor.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"

namespace Gfx
{
namespace Win32
{
namespace
{
constexpr const char* CURSOR_FOLDER = "Data\\Cursors\\";
// Looked for anywhere in the name and in this exact case, not just at the end.
constexpr const char* ANIMATED_MARK = ".ac";
} // namespace

// Defined here, like the destructor, because the unique_ptr member needs the complete CFileSystem,
// which the header only declares.
CHardwareMouse::CHardwareMouse() = default;

CHardwareMouse::~CHardwareMouse()
{
    m_kCursors.clear();
    m_kNames.clear();
    // The pointer is set only after a successful Init of the file system, so this Release has an
    // Init to match.
    if (m_pFileSystem)
        m_pFileSystem->Release();
}

bool CHardwareMouse::Init(NiDX9Renderer* pkRenderer, int iId, const std::string& strName, int iHotX, int iHotY)
{
    m_pkRenderer = pkRenderer;
    if (pkRenderer == nullptr)
        return false;
    if (!m_pFileSystem)
    {
        auto pFileSystem = std::make_unique<Sdk::CFileSystem>();
        if (!pFileSystem->Init())
            return false;
        m_pFileSystem = std::move(pFileSystem);
    }
    if (pkRenderer->GetDevice() == nullptr)
        return false;
    // An empty name keeps the current one, so a caller can select again without repeating it.
    if (!strName.empty())
        m_strCurrentName = strName;
    m_iHotX = iHotX;
    m_iHotY = iHotY;
    // Registration is skipped when the name is already loaded. SetCursor then needs iId to be
    // registered, and it replaces the name and hot spot set above with those stored for that id.
    if (m_kCursors.count(m_strCurrentName) == 0 && !RegisterCursor(iId, m_strCurrentName, iHotX, iHotY))
        return false;
    if (!SetCursor(iId))
        return false;
    Show(true);
    return true;
}

// Forgets the renderer and the selection but keeps the loaded cursors, their ids and the file
// system for a later Init.
void CHardwareMouse::ResetState()
{
    m_pkRenderer = nullptr;
    m_iHotX = 0;
    m_iHotY = 0;
    m_strCurrentName.clear();
}

bool CHardwareMouse::RegisterCursor(int iId, const std::string& strName, int iHotX, int iHotY)
{
    if (m_kNames.count(iId) != 0)
        return true;
    auto pCursor = std::make_unique<CCursor>();
    pCursor->m_strName = strName;
    pCursor->m_iHotX = iHotX;
    pCursor->m_iHotY = iHotY;
    // The entry has to be in the map first, since LoadCursorFrames finds it by name. A cursor
    // already under that name is replaced, so ids sharing a name share the newest frames and hot
    // spot.
    m_kCursors[strName] = std::move(pCursor);
    if (!LoadCursorFrames(strName))
        return false;
    // The id is recorded only after loading succeeds; until then SetCursor refuses it.
    m_kNames[iId] = strName;
    return true;
}

std::vector<std::string> CHardwareMouse::ImageFiles(const std::string& strName)
{
    if (strName.find(ANIMATED_MARK) == std::string::npos)
        return {strName};
    std::vector<std::string> kFiles;
    std::unique_ptr<Sdk::CDataTree> pList(
        Sdk::CDataTreeFile::GetInstance().LoadByExtension(m_pFileSystem.get(), Sdk::CPath(strName), false, false));
    if (!pList)
        return kFiles;
    for (int i = 0; i < pList->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pChild = pList->GetChildAt(i);
        // Entries are relative to the cursor folder, so "a.dds" becomes "Data\Cursors\a.dds". A
        // plain image name is returned above as given, without the folder.
        if (Sdk::DataTreeNamesEqual(pChild->m_strName, "File"))
            kFiles.push_back(CURSOR_FOLDER + pChild->GetString());
    }
    return kFiles;
}

bool CHardwareMouse::LoadCursorFrames(const std::string& strName)
{
    if (m_pkRenderer == nullptr)
        return false;
    auto it = m_kCursors.find(strName);
    if (it == m_kCursors.end())
        return false;
    CCursor& kCursor = *it->second;
    // Frames are appended, so a caller that loads again must clear them first, as ReloadAll does.
    // An empty file list returns true with no frames, and Send then refuses the cursor.
    for (const std::string& strFile : ImageFiles(strName))
    {
        if (m_pkRenderer->GetDevice() == nullptr)
            return false;
        Sdk::CImage kImage;
        NiSourceTexture::CPixels kPixels;
        if (!kImage.Load(Sdk::CPath(strFile)) ||
            !kImage.GetPixelsRGBA(0, kPixels.m_uiWidth, kPixels.m_uiHeight, kPixels.m_vucRGBA))
            return false;
        kCursor.m_kFrames.push_back(std::move(kPixels));
    }
    return true;
}

bool CHardwareMouse::Send(const CCursor& kCursor, unsigned int uiFrame)
{
    // Negative hot spots are refused here because the casts below would turn them into huge
    // values. Callers check the renderer before they call.
    if (uiFrame >= kCursor.m_kFrames.size() || kCursor.m_iHotX < 0 || kCursor.m_iHotY < 0)
        return false;
    return m_pkRenderer->SetCursorProperties(static_cast<unsigned int>(kCursor.m_iHotX),
                                             static_cast<unsigned int>(kCursor.m_iHotY), kCursor.m_kFrames[uiFrame]);
}

bool CHardwareMouse::SetCursor(int iId)
{
    if (m_pkRenderer == nullptr || m_pkRenderer->GetDevice() == nullptr)
        return false;
    auto itName = m_kNames.find(iId);
    if (itName == m_kNames.end())
        return false;
    auto itCursor = m_kCursors.find(itName->second);
    if (itCursor == m_kCursors.end())
        return false;
    CCursor& kCursor = *itCursor->second;
    kCursor.m_uiFrameIndex = 0;
    if (!Send(kCursor, 0))
        return false;
    // The selection changes only after the image was accepted, so a failed switch keeps the
    // previous name and hot spot.
    m_strCurrentName = itName->second;
    m_iHotX = kCursor.m_iHotX;
    m_iHotY = kCursor.m_iHotY;
    return true;
}

void CHardwareMouse::Update(float fSeconds)
{
    auto it = m_kCursors.find(m_strCurrentName);
    if (it == m_kCursors.end() || it->second->m_kFrames.size() < 2 || m_pkRenderer == nullptr)
        return;
    CCursor& kCursor = *it->second;
    // A step of 0.25 seconds moves on by one image, not two, and restarts the timer at 0.
    kCursor.m_fFrameTime += fSeconds;
    if (kCursor.m_fFrameTime >= FRAME_TIME)
    {
        // At most one image per frame; the rest of the time is dropped.
        ++kCursor.m_uiFrameIndex;
        kCursor.m_fFrameTime = 0.0f;
    }
    // Wraps the animation, so index 3 of 3 images becomes 0, and also pulls the index back into
    // range if a reload left fewer images.
    kCursor.m_uiFrameIndex %= static_cast<unsigned int>(kCursor.m_kFrames.size());
    Send(kCursor, kCursor.m_uiFrameIndex);
}

bool CHardwareMouse::Show(bool bShow)
{
    if (m_pkRenderer != nullptr && m_pkRenderer->GetDevice() != nullptr)
        return m_pkRenderer->ShowCursor(bShow);
    Platform::Win32::SetCursor(nullptr);
    return false;
}

void CHardwareMouse::OnDeviceReset(bool bBeforeReset)
{
    if (bBeforeReset)
        return;
    // The frames have to be fresh before Init, because its SetCursor call sends the first one to
    // the device.
    ReloadAll();
    Init(m_pkRenderer, 0, m_strCurrentName, m_iHotX, m_iHotY);
}

bool CHardwareMouse::ReloadAll()
{
    for (const auto& kEntry : m_kNames)
    {
        auto it = m_kCursors.find(kEntry.second);
        if (it == m_kCursors.end())
            continue;
        // Clearing first avoids doubled frames, also when two ids share one name. The first
        // failure ends the loop, and cursors after it keep their old frames.
        it->second->m_kFrames.clear();
        if (!LoadCursorFrames(kEntry.second))
            return false;
    }
    return true;
}

unsigned int CHardwareMouse::GetFrameCount(const std::string& strName) const
{
    auto it = m_kCursors.find(strName);
    return it == m_kCursors.end() ? 0 : static_cast<unsigned int>(it->second->m_kFrames.size());
}

unsigned int CHardwareMouse::GetFrameIndex() const
{
    auto it = m_kCursors.find(m_strCurrentName);
    return it == m_kCursors.end() ? 0 : it->second->m_uiFrameIndex;
}
} // namespace Win32
} // namespace Gfx
