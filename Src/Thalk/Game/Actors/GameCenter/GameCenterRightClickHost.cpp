/*
 * Answers the right-click menu from the DataInfoManager singleton and passes its requests on to
 * the game-center actor. Friends and group data may be absent, in which case the name tests give
 * false and an invitation is silently dropped. The actor is held by reference, so it must outlive
 * this host.
 */
#include "Thalk/Game/Actors/GameCenter/GameCenterRightClickHost.h"

#include "Thalk/DataInfo/ChatCommandParser.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/ActorGameCenter.h"

namespace Thalk
{
bool CGameCenterRightClickHost::IsFriend(const std::string& strUserName) const
{
    const FriendsInfo* pFriends = DataInfoManager::GetInstance()->GetFriendsInfo();
    return pFriends != nullptr && pFriends->IsFriend(strUserName);
}

bool CGameCenterRightClickHost::IsIgnored(const std::string& strUserName) const
{
    const FriendsInfo* pFriends = DataInfoManager::GetInstance()->GetFriendsInfo();
    return pFriends != nullptr && pFriends->IsIgnored(strUserName);
}

bool CGameCenterRightClickHost::IsInGame() const
{
    return DataInfoManager::GetInstance()->IsInGame();
}

bool CGameCenterRightClickHost::SendRequest(const google::protobuf::Message& kRequest)
{
    return m_kActor.SendRequest(kRequest);
}

void CGameCenterRightClickHost::InviteToGroup(uint32_t uiUserId)
{
    if (PlayersGroupInfo* pGroup = DataInfoManager::GetInstance()->GetPlayersGroupInfo())
        pGroup->InvitePlayerById(uiUserId);
}

std::string CGameCenterRightClickHost::GetTellCommandWord() const
{
    // A temporary parser is enough, as only the command's name is read from it.
    return CChatCommandParser().GetCommandName(CChatCommandParser::COMMAND_TELL);
}
} // namespace Thalk
