/*
 * Plays a queue of video clips one after another and pops its own state when none is left. Init
 * picks the list, sorts it and creates one player, which serves all the clips. Step drives the
 * sequence: whenever nothing is playing it starts the next clip, so the first clip begins there
 * too. With the DirectShow player, window messages and decoded pictures come back through this
 * object, which hands them to the player and to the host. Release undoes the hooks and the change
 * of resolution.
 */
#include "Thalk/Game/Actors/Game/StateGameVideo.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Main/Win32/Win32BaseApp.h"
#include "Sdk/Video/VideoPlayer.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Thalk
{
namespace
{
// A local static is built on first use, so the factory can be set before any video state exists.
CStateGameVideo::FPlayerFactory& PlayerFactory()
{
    static CStateGameVideo::FPlayerFactory s_fnFactory;
    return s_fnFactory;
}

std::unique_ptr<CVideoPlayer> MakePlayer(CStateGameVideo::EPlayer ePlayer)
{
    // An installed factory decides for every kind of player, and the kit's own classes are then
    // not used.
    if (PlayerFactory())
        return PlayerFactory()(ePlayer);
    switch (ePlayer)
    {
    case CStateGameVideo::PLAYER_BINK:
        return std::make_unique<CVideoPlayerBink>();
    case CStateGameVideo::PLAYER_BINK_FREE:
        return std::make_unique<CVideoPlayerBinkFree>();
    default:
        return std::make_unique<CVideoPlayerDirectShow>();
    }
}

bool GetFlag(const Sdk::CDataTree* pVideos, const char* szName)
{
    return pVideos && pVideos->GetChildBool(szName, false);
}
} // namespace

CStateGameVideo::CStateGameVideo()
{
    m_kWindowMessageSlot.SetFunction(
        Sdk::CFunction<bool(void*, unsigned int)>::Bind<&CStateGameVideo::OnWindowMessage>(this));
}

// Covers destruction with a clip still open. After Release nothing is open and this does nothing.
CStateGameVideo::~CStateGameVideo()
{
    ClosePlayer();
}

void CStateGameVideo::SetPlayerFactory(FPlayerFactory fnFactory)
{
    PlayerFactory() = std::move(fnFactory);
}

bool CStateGameVideo::Init()
{
    if (!CStateGame::Init())
        return false;
    CGameActorsHost* pHost = GetGameActorsHost();
    const Sdk::CDataTree* pGame = pHost ? pHost->GetGameConfig() : nullptr;
    const Sdk::CDataTree* pVideos = pGame ? pGame->FindChild("VIDEOS") : nullptr;
    const bool bBink = GetFlag(pVideos, "BinkLicence");
    // The licensed player wins when both flags are set; with neither flag the choice falls to
    // DirectShow.
    const bool bBinkFree = !bBink && GetFlag(pVideos, "BinkNoLicence");
    const bool bEnd = pHost && pHost->IsExitRequested();
    const Sdk::CDataTree* pList = pVideos ? pVideos->GetChild(bEnd ? "End" : "Intro") : nullptr;
    std::vector<std::pair<int, const Sdk::CDataTree*>> vClips;
    for (int i = 0; pList && i < pList->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pClip = pList->GetChildAt(i);
        // A clip without an index counts as 0. The stable sort keeps the list's order among
        // equals: clips A, B and C with indices 2, 0 and 0 play as B, C, A.
        vClips.emplace_back(pClip->GetChildInt("Index", 0), pClip);
    }
    std::stable_sort(vClips.begin(), vClips.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_lpClips.clear();
    // The queue holds plain pointers into the game configuration, so that tree must stay alive
    // until the clips are played.
    for (const auto& clip : vClips)
        m_lpClips.push_back(clip.second);
    m_pPlayer = MakePlayer(bBink ? PLAYER_BINK : (bBinkFree ? PLAYER_BINK_FREE : PLAYER_DIRECTSHOW));
    if (!bBink && !bBinkFree)
    {
        if (Sdk::Win32::CBaseApp* pApp = Sdk::Win32::CBaseApp::GetCurrent())
            pApp->m_sigWindowMessage.Connect(&m_kWindowMessageSlot, Sdk::CONNECT_KEEP_SLOT);
        ::CVideoPlayerDirectShow::SetFrameSink(this);
    }
    if (!pHost || !pHost->GetVideoMode(m_iStartWidth, m_iStartHeight))
        return false;
    // The start size is kept for Release to restore, while the other pair follows the size that
    // StartClip last applied.
    m_iWidth = m_iStartWidth;
    m_iHeight = m_iStartHeight;
    pHost->SetVideoInput(true, [this]() { OnExitVideo(); });
    return true;
}

// The input callback, the message slot and the frame sink are detached before the player is
// destroyed, so none of them can reach it afterwards. The sink is cleared only if it is still this
// object. Zeroing the sizes keeps a second call from changing the resolution again.
void CStateGameVideo::Release()
{
    CGameActorsHost* pHost = GetGameActorsHost();
    if (pHost)
        pHost->SetVideoInput(false, nullptr);
    if (Sdk::Win32::CBaseApp* pApp = Sdk::Win32::CBaseApp::GetCurrent())
        m_kWindowMessageSlot.Disconnect(&pApp->m_sigWindowMessage);
    if (::CVideoPlayerDirectShow::GetFrameSink() == this)
        ::CVideoPlayerDirectShow::SetFrameSink(nullptr);
    ClosePlayer();
    m_pPlayer.reset();
    if (pHost && (m_iWidth != m_iStartWidth || m_iHeight != m_iStartHeight))
        pHost->ChangeResolution(m_iStartWidth, m_iStartHeight);
    m_iStartWidth = m_iStartHeight = m_iWidth = m_iHeight = 0;
    CStateGame::Release();
}

void CStateGameVideo::Enter(Sdk::CState* pPrevious)
{
    CStateGame::Enter(pPrevious);
    // Resumes a clip that Exit paused when another state took over. Init starts no clip, so there
    // is nothing to resume on a first entry.
    if (m_pPlayer && m_pPlayer->IsPlaying())
        m_pPlayer->Resume();
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->SetRendererDrawing(false);
}

void CStateGameVideo::Exit(Sdk::CState* pNext)
{
    CGameActorsHost* pHost = GetGameActorsHost();
    // On the way out of the program drawing stays off and the clip is not paused; only the request
    // is cleared.
    if (pHost && pHost->IsExitRequested())
    {
        // The end videos are over.
        pHost->ClearExitRequest();
    }
    else
    {
        if (pHost)
            pHost->SetRendererDrawing(true);
        if (m_pPlayer && m_pPlayer->IsPlaying())
            m_pPlayer->Pause();
    }
    CStateGame::Exit(pNext);
}

bool CStateGameVideo::Update(const unsigned& uiDt)
{
    // The player takes seconds: a step of 16 ms is passed as 0.016.
    if (m_pPlayer && m_pPlayer->IsPlaying())
        m_pPlayer->Update(static_cast<float>(uiDt) * 0.001f);
    return true;
}

bool CStateGameVideo::Step(const unsigned&)
{
    if (m_pPlayer && m_pPlayer->IsPlaying())
        return true;
    if (StartNextClip())
        return true;
    Sdk::CGame* pGame = Sdk::GetGame();
    Sdk::CLog::Printf(pGame ? pGame->GetLog() : nullptr, "No more video to play");
    GetStateMachine()->QueuePopState(false);
    return true;
}

void CStateGameVideo::OnExitVideo()
{
    // The result is not needed. After the last clip this closes the player, and the next Step
    // finds the queue empty and pops the state.
    StartNextClip();
}

void CStateGameVideo::OnVideoFrame(const DirectShow::CVideoFrame& frame)
{
    CGameActorsHost* pHost = GetGameActorsHost();
    // The buffer must hold exactly four bytes per pixel, so a 640 by 480 picture needs 1,228,800.
    // The sizes are tested as positive before the cast, since a negative one would become huge,
    // and the product is formed in size_t.
    if (pHost && frame.m_iWidth > 0 && frame.m_iHeight > 0 &&
        frame.m_vRgba.size() == std::size_t(frame.m_iWidth) * std::size_t(frame.m_iHeight) * 4)
        pHost->ShowVideoFrame(frame.m_iWidth, frame.m_iHeight, frame.m_vRgba.data());
}

bool CStateGameVideo::OnWindowMessage(void* hWindow, unsigned int uiMessage)
{
    auto* pDirectShow = dynamic_cast<::CVideoPlayerDirectShow*>(m_pPlayer.get());
    // False when the current player is not the DirectShow one.
    return pDirectShow && pDirectShow->OnWindowMessage(static_cast<Platform::Win32::HWND>(hWindow), uiMessage);
}

void CStateGameVideo::ClosePlayer()
{
    // The flag pairs each successful Init of the player with one Release, so repeated calls do no
    // harm. The player object itself stays for the next clip.
    if (m_pPlayer && m_bOpen)
        m_pPlayer->Release();
    m_bOpen = false;
}

// A clip that cannot be opened or played is skipped for the next one.
bool CStateGameVideo::StartNextClip()
{
    while (!m_lpClips.empty())
    {
        if (StartClip())
            return true;
    }
    ClosePlayer();
    return false;
}

bool CStateGameVideo::StartClip()
{
    ClosePlayer();
    if (!m_pPlayer || m_lpClips.empty())
        return false;
    const Sdk::CDataTree* pClip = m_lpClips.front();
    // Taken off the queue before it is opened, so a clip that fails is not tried again.
    m_lpClips.pop_front();
    Sdk::CGame* pGame = Sdk::GetGame();
    Sdk::CVideoPlayerBinkInit init(pGame ? pGame->GetWindowHandle() : nullptr, pGame ? pGame->GetFileSystem() : nullptr,
                                   pClip, pGame ? pGame->GetLog() : nullptr, nullptr);
    if (!m_pPlayer->Init(init))
    {
        SDK_WARNING("Could not open video %s: skipped", pClip->m_strName.c_str());
        // The open flag is not set yet, so ClosePlayer would skip this player; it has to be
        // released directly.
        m_pPlayer->Release();
        return false;
    }
    m_bOpen = true;
    if (CGameActorsHost* pHost = GetGameActorsHost())
    {
        int iWidth = 0;
        int iHeight = 0;
        pHost->GetScreenSize(iWidth, iHeight);
        // The resolution changes only when the screen differs from the last size applied. Starting
        // at 1280 by 720 on a 1920 by 1080 screen, the first clip changes it and the second finds
        // both equal.
        if (iWidth != m_iWidth || iHeight != m_iHeight)
        {
            m_iWidth = iWidth;
            m_iHeight = iHeight;
            pHost->ChangeResolution(iWidth, iHeight);
        }
    }
    if (!m_pPlayer->Play())
    {
        SDK_WARNING("Could not play video %s: skipped", m_pPlayer->GetFileName().c_str());
        ClosePlayer();
        return false;
    }
    Sdk::CLog::Printf(pGame ? pGame->GetLog() : nullptr, "Playing video %s", m_pPlayer->GetFileName().c_str());
    return true;
}
} // namespace Thalk
