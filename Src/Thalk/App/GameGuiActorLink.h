#pragma once

#include "Thalk/Game/Actors/Gui/GuiActorHost.h"
#include "Thalk/Game/Actors/Gui/StartMenuHost.h"

namespace Thalk
{
class CGame;

// The running game as the GUI actor and its start menus see it. Installed
// by the "Actors" system for its life time.
class CGameGuiActorLink final : public CGuiActorHost, public CStartMenuHost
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
    std::string GetGameVersion() const override;
    bool IsScreenHelpSeen(const std::string& strScreen) const override;
    void SetScreenHelpSeen(const std::string& strScreen) override;
    std::uint32_t NextRandom() override;
    bool IsTestAutopilot() const override;
    void Quit() override;

private:
    CGame& m_game;
};
} // namespace Thalk
