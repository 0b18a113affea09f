#pragma once

#include "Thalk/Game/ReplayManager/ReplayFolderLink.h"

namespace Thalk
{
class CGame;

// The replay folder with the running game's levels and its match end's
// statistics flag, for the end-of-game statistics and replays screens.
class CGameReplayScreenLink final : public CReplayFolderLink
{
public:
    explicit CGameReplayScreenLink(CGame& game) : m_game(game) {}

    bool GetLevelChecksum(const std::string& strLevel, std::uint32_t& uiChecksum) const override;
    bool LaunchReplay(const std::string& strName) override;
    bool TakeShowEndGameStats() override;
    bool TakeReturnToReplays() override;

private:
    CGame& m_game;
    // Set by a launch, taken by the menus' return.
    bool m_bReturnToReplays = false;
};
} // namespace Thalk
