#pragma once

#include "Platform/DirectShow/DirectShow.h"
#include "Sdk/Common/SignalTypes.h"
#include "Thalk/Game/Actors/Game/StateGame.h"

#include <functional>
#include <list>
#include <memory>

namespace Sdk
{
class CDataTree;
}
class CVideoPlayer;

namespace Thalk
{
// Plays a list of clips full screen on top of the root stack: the "Intro"
// list at start-up, the "End" list after an exit request. A clip that fails
// is skipped; the state pops itself when the list is played out.
class CStateGameVideo : public CStateGame, public DirectShow::IFrameSink
{
    SDK_CLASS_DESC(CStateGameVideo, CStateGame)

public:
    enum EPlayer
    {
        PLAYER_DIRECTSHOW,
        PLAYER_BINK,
        PLAYER_BINK_FREE,
    };
    using FPlayerFactory = std::function<std::unique_ptr<::CVideoPlayer>(EPlayer)>;

    CStateGameVideo();
    ~CStateGameVideo() override;

    bool Init() override;
    void Release() override;
    void Enter(Sdk::CState* pPrevious) override;
    void Exit(Sdk::CState* pNext) override;
    bool Update(const unsigned& uiDt) override;
    bool Step(const unsigned& uiDt) override;

    // The "ExitVideo" command: the next clip at once.
    void OnExitVideo();
    // The application's window messages, for the DirectShow player: its
    // graph tells the end of a clip through one.
    bool OnWindowMessage(void* hWindow, unsigned int uiMessage);
    // The DirectShow player's pictures, shown through the host.
    void OnVideoFrame(const DirectShow::CVideoFrame& frame) override;

    std::size_t GetNbClipsLeft() const { return m_lpClips.size(); }
    ::CVideoPlayer* GetPlayer() const { return m_pPlayer.get(); }

    // Replaces how players are made; an empty factory restores the kit's.
    static void SetPlayerFactory(FPlayerFactory fnFactory);

private:
    bool StartNextClip();
    bool StartClip();
    void ClosePlayer();

    std::list<const Sdk::CDataTree*> m_lpClips;
    std::unique_ptr<::CVideoPlayer> m_pPlayer;
    Sdk::CSlotWindowMessage m_kWindowMessageSlot;
    bool m_bOpen = false;
    int m_iStartWidth = 0;
    int m_iStartHeight = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
};
} // namespace Thalk
