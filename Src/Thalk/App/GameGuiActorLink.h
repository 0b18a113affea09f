#pragma once

#include "Thalk/Game/Actors/Gui/GuiActorHost.h"

namespace Thalk
{
class CGame;

// The running game as the GUI actor sees it. Installed by the "Actors"
// system for its life time.
class CGameGuiActorLink final : public CGuiActorHost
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

private:
    CGame& m_game;
};
} // namespace Thalk
