/*
 * Declares the adapter through which actor code reaches the running game: actors call the
 * CGameActorsHost interface, and this object holds the CGame it was built on. It also keeps a
 * little state between calls: the scene drawing flag, the flag for ending the run after an unload,
 * the video's exit callback with its input commands, and the test run. The scene flag goes in
 * through the interface and comes out through IsSceneDrawing(), which needs the concrete type.
 * OnFrameUpdated() belongs after the actors' step of a frame, not before it.
 */
#pragma once

#include "Sdk/Input/InputCommand.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"

#include <memory>

namespace Sdk
{
class CInputKey;
}

namespace Thalk
{
class CGame;
class CMatchTestRun;

// The running game as the game's actors see it. Installed by the "Actors"
// system for its life time.
class CGameActorsLink final : public CGameActorsHost
{
public:
    explicit CGameActorsLink(CGame& game);
    // Has no body here because destroying m_pMatchTestRun needs the complete CMatchTestRun, which
    // this header only forward declares. An inline body would fail to compile in files that do not
    // know the type.
    ~CGameActorsLink() override;

    const Sdk::CDataTree* GetGameConfig() const override;
    bool GetScriptBool(const std::string& strName, bool bDefault) const override;
    bool IsExitRequested() const override;
    void ClearExitRequest() override;
    void EndRun() override;
    void EndRunOnFailure() override;
    void ChangeSync(bool bOn) override;
    bool IsHost() const override;
    void SendNetCommand(std::uint32_t uiType, std::uint32_t uiFirstWord) override;
    void AlertHostResponse(const CNetGameData& kAnswer, const Sdk::CGameUrl& kFrom) override;
    void OnSessionPlayerCreated(const CNetEventCreatePlayer& kEvent) override;
    void ShowNetChat(const CNetEventChat& kEvent) override;
    // Ownership of the returned chat host passes to the caller.
    std::unique_ptr<CGuiChatHost> MakeMatchChatHost(std::function<void(const std::string&)> fnHistory,
                                                    bool bLive) override;
    void OnSessionPlayerDestroyed(std::uint32_t uiPlayer, const std::string& strName) override;
    bool IsGameStarting() const override;
    void SetTimeChannelPaused(bool bPaused, std::size_t uiChannel) override;
    void OnHostMigrate(std::uint32_t uiOldId, std::uint32_t uiNewId) override;
    void ShowOkDialBox(const std::string& strTitleKey, const std::string& strTextKey) override;
    void SendCharacterCommand(const CNetCommand& kCommand) override;
    Sdk::CRandomMT* GetSyncRandom() const override;
    void AppendTurnLog(const std::string& strText) override;
    bool IsTurnLogWanted() const override;
    void SetTimeScale(float fScale, std::size_t uiChannel) override;
    void ResetTimeSources() override;
    bool GetVideoMode(int& iWidth, int& iHeight) const override;
    void GetScreenSize(int& iWidth, int& iHeight) const override;
    void ChangeResolution(int iWidth, int iHeight) override;
    void SetRendererDrawing(bool bOn) override;
    // Only records the wish. It takes effect when IsSceneDrawing() is next asked, so a change made
    // halfway through a frame is seen only by readers that ask afterwards.
    void SetSceneDrawing(bool bOn) override { m_bSceneDrawing = bOn; }
    void ShowVideoFrame(int iWidth, int iHeight, const std::uint8_t* pucRGBA) override;
    void SetVideoInput(bool bActive, std::function<void()> fnExitVideo) override;
    bool IsGuiTransitionRunning() const override;
    bool IsDirectLevelLaunch() const override;
    std::string GetDirectLevel() const override;
    bool OnMatchLoaded(CActorMatch& kMatch) override;
    void OnMatchLoading() override;
    std::vector<CMatchSeedPlayer> GetMatchPlayers() const override;
    void SeedGenerators(std::uint32_t uiSeed) override;
    void OnMatchLoadFailed(const std::string& strLevel) override;
    // The interface offers no setter for this answer; the flag is private, so only this class's
    // own methods can change it.
    bool EndsRunAfterUnload() const override { return m_bEndRunAfterUnload; }
    void OnMenusEntered() override;
    void OnMatchSynchronised() override;
    bool IsDesynchronized() const override;
    void CompactMemory() override;
    void RunExtraUpdate() override;
    void WriteProfileReport(const std::string& strTitle) override;
    void RunLevelCommand(const std::vector<std::string>& vstrWords) override;
    std::int32_t GetShortcutKey(std::int32_t iAction) const override;
    std::string GetAttackLogPath() const override;
    bool HasNetworkSession() const override;
    bool IsLockstepRunning() const override;
    float GetRespawnTime(std::int32_t iTeam) const override;
    CMatchRules GetMatchRules() const override;
    void SetShowEndGameStats(bool bShow) override;
    void SetReturnToLearnToPlay(bool bReturn) override;
    void AddMatchMessage(const std::string& strLabel, const std::map<std::string, std::string>& mapParameters,
                         const std::string& strColour) override;
    void GetLaunchSession(CLaunchSession& kSession) const override;
    const NiDirectionalLight* GetMainLight() const override;
    bool ActivateInputContext(const std::string& strName) override;
    bool DeactivateInputContext(const std::string& strName) override;
    std::uint32_t GetFrameDurationMs() const override;
    bool GetMouse(float& fX, float& fY, float& fWheel) const override;
    std::string GetUserFolder() const override;
    bool GetMousePickRay(CPickRay& kRay) const override;
    bool GetCameraControllerAngle(float& fAngle) const override;
    void ShowMatchAlert(const std::string& strLabel) override;
    bool SendPause() override;
    bool SendPing(float fX, float fY, std::uint8_t uiKind) override;
    bool IsMiniMapRotating() const override;
    std::string GetVersionText() const override;

    bool IsSceneDrawing() const { return m_bSceneDrawing; }
    // Once the actors have shown the frame's steps: a test match's pictures.
    void OnFrameUpdated();

private:
    void OnExitVideo(Sdk::CInputKey* pKey);

    // Held by reference and not owned, so the game must outlive this link. The reference also
    // rules out assigning one link to another.
    CGame& m_game;
    bool m_bSceneDrawing = true;
    bool m_bEndRunAfterUnload = false;
    // Calling an empty std::function throws std::bad_function_call, so test it before the call.
    std::function<void()> m_fnExitVideo;
    // Declared after m_fnExitVideo and therefore destroyed before it: the commands are gone before
    // the callback is.
    Sdk::CInputCommandContext m_kVideoCommands;
    // Sole owner of the test run. As the last member it is destroyed first, while the other
    // members still stand.
    std::unique_ptr<CMatchTestRun> m_pMatchTestRun;
};
} // namespace Thalk
