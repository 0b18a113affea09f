#pragma once

#include "Thalk/Game/Actors/Gui/Core/OptionsScreenHost.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"
#include "Thalk/Game/Actors/Gui/GuiActorHost.h"

namespace Thalk
{
class CGame;
class CNetCommandManager;

// The lobby players of the network game in progress but the local one, in id
// order, each with the ping to the host it last got; none outside a game.
std::vector<std::pair<std::string, std::string>> ListPeerPings(const CNetCommandManager& kNet);

// The running game as the GUI actor and its start menus and options screen see it. Installed
// by the "Actors" system for its life time.
class CGameGuiActorLink final : public CGuiActorHost, public CStartMenuHost, public COptionsScreenHost
{
public:
    explicit CGameGuiActorLink(CGame& game) : m_game(game) {}

    CGuiManager* GetGuiManager() const override;
    bool ActivateInputContext(const std::string& strName) override;
    bool DeactivateInputContext(const std::string& strName) override;
    Sdk::CSoundManager* GetSoundManager() const override;
    void ToggleGuiRendering() override;
    int GetMatchLaunchMode() const override;
    bool GetLocalizedText(const std::string& strLabel, std::string& strText) const override;

    bool SendRequest(const google::protobuf::Message& request) override;
    int GetGameCenterMode() const override;
    void CloseGameCenterConnection() override;
    bool TakeReturnToLogin() override;
    bool TakeReturnToLearnToPlay() override;
    void ClearLevelEvents() override;
    std::string MakeSessionName() const override;
    std::string GetGameVersion() const override;
    bool IsGameStarting() const override;
    bool IsScreenHelpSeen(const std::string& strScreen) const override;
    void SetScreenHelpSeen(const std::string& strScreen) override;
    std::uint32_t NextRandom() override;
    bool IsTestAutopilot() const override;
    void Quit() override;
    // "FileBrowser/Pictures" of the settings (else the home's "Pictures") and the user folder.
    std::vector<std::pair<std::string, std::string>> GetFileBrowserRoots() const override;
    std::string GetUserFolder() const override;
    std::vector<CStartMenuLanHost> GetLanHosts() const override;
    void ClearLanHosts() override;
    bool AskLanForHosts() override;
    CGamePlayParameters* GetGamePlayParameters() const override;
    bool JoinGameHost(const std::string& strAddress, const std::string& strLevelName, bool bLan,
                      const CStartMenuNetPlayer& kPlayer) override;
    bool HostGameSession(const CStartMenuNetPlayer& kPlayer, const CStartMenuHostedGame& kGame) override;
    std::vector<std::pair<std::string, std::string>> GetPeerPings() const override;
    // The options screen's (GameOptionsScreenLink.cpp).
    bool GetOptionBool(const std::string& strKey, bool bCreate, bool bDefault) const override;
    void SetOptionBool(const std::string& strKey, bool bValue) override;
    int GetTexturesQuality() const override;
    void SetTexturesQuality(int iQuality) override;
    float GetGamma() const override;
    void SetGamma(float fGamma) override;
    std::string GetLanguageOption() const override;
    void SetLanguageOption(const std::string& strLanguage) override;
    std::string GetCurrentLanguage() const override;
    bool ReloadLanguage(const std::string& strLanguage) override;
    std::vector<CResolution> GetVideoModes() const override;
    CResolution GetVideoResolution() const override;
    void SetVideoResolution(const CResolution& kResolution) override;
    CResolution GetRunningVideoMode() const override;
    bool IsFullscreen() const override;
    void SetFullscreen(bool bFullScreen) override;
    float GetSoundVolume(int iGroup) const override;
    void SetSoundVolume(int iGroup, float fVolume) override;
    bool SaveOptions() override;
    std::string GetInputsFolder() const override;
    void ReloadInputContexts() override;

private:
    CGame& m_game;
};
} // namespace Thalk
