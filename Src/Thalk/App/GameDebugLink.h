#pragma once

#include "Thalk/Game/Actors/Debug/DebugActorHost.h"

namespace Thalk
{
class CGame;
class CNetManager;

// The network page's snapshot of the manager: its session players with their
// pings and statistics, the turn settings and counters, the late turns.
void ReadNetDebugInfo(CNetManager& kNet, CNetDebugInfo& kInfo);

// The running game as the debug actor sees it. Installed by the "Actors"
// system for its life time.
class CGameDebugLink final : public CDebugActorHost
{
public:
    explicit CGameDebugLink(CGame& game) : m_game(game) {}

    bool ActivateInputContext(const std::string& strName) override;
    bool DeactivateInputContext(const std::string& strName) override;
    float GetTimeScale(std::size_t uiChannel) const override;
    void SetTimeScale(float fScale, std::size_t uiChannel) override;
    bool GetScriptBool(const std::string& strName, bool bDefault) const override;
    void ToggleDebugLines() override;
    NiNode* GetSceneRoot() const override;
    std::string GetUserFolder() const override;
    Sdk::CRandomMT* GetSyncRandom() const override;
    bool GetNetDebugInfo(CNetDebugInfo& kInfo) const override;
    void SetMinPing(int iMilliseconds) override;

private:
    CGame& m_game;
};
} // namespace Thalk
