#pragma once

#include "Thalk/Game/Actors/Gui/Lobby/ReplayScreenHost.h"

namespace Thalk
{
// The replays screen's view of the replay manager's folder: its list, its
// headers and the last record; the game adds the levels, the playback and
// the match end's flags.
class CReplayFolderLink : public CReplayScreenHost
{
public:
    std::string GetReplayFolder() const override;
    bool ReadReplayHeader(const std::string& strName, CReplayInfo& kInfo) const override;
    std::vector<std::string> ReadReplayList() const override;
    bool AddToReplayList(const std::string& strName) override;
    bool RemoveReplay(const std::string& strName) override;
    std::string GetLastReplayName() const override;
};
} // namespace Thalk
