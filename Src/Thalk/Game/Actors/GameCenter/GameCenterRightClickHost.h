#pragma once

#include "Thalk/Gui/GuiRightClickManager.h"

namespace Thalk
{
class CActorGameCenter;

// The right-click menu's answers from the game center's data cache, and its
// requests through the game-center actor that installs it while it lives.
class CGameCenterRightClickHost final : public CRightClickHost
{
public:
    explicit CGameCenterRightClickHost(CActorGameCenter& kActor) : m_kActor(kActor) {}

    bool IsFriend(const std::string& strUserName) const override;
    bool IsIgnored(const std::string& strUserName) const override;
    bool IsInGame() const override;
    bool SendRequest(const google::protobuf::Message& kRequest) override;
    void InviteToGroup(uint32_t uiUserId) override;
    std::string GetTellCommandWord() const override;

private:
    CActorGameCenter& m_kActor;
};
} // namespace Thalk
