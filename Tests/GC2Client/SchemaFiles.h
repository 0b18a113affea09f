#pragma once

#include "AccountManagementData.pb.h"
#include "AccountManagementDialect.pb.h"
#include "AdminData.pb.h"
#include "AdminDialect.pb.h"
#include "CommonData.pb.h"
#include "DelvornHeroData.pb.h"
#include "DelvornHeroDialect.pb.h"
#include "DelvornMatchMakingData.pb.h"
#include "DelvornMatchMakingDialect.pb.h"
#include "FriendsManagementData.pb.h"
#include "FriendsManagementDialect.pb.h"
#include "MessagingData.pb.h"
#include "MessagingDialect.pb.h"
#include "PlayersGroupManagementData.pb.h"
#include "PlayersGroupManagementDialect.pb.h"
#include "packet.pb.h"
#include "tests.pb.h"

#include <google/protobuf/descriptor.h>

#include <vector>

namespace Test
{
// One message type of each of the seventeen schema files.
inline std::vector<const google::protobuf::Descriptor*> OneMessageOfEverySchemaFile()
{
    namespace TGC = Thalk::GC;
    return {
        GC::Core::ServerException::descriptor(),
        TGC::COMMON::StrKeyStrValue::descriptor(),
        ::Echo::descriptor(),
        TGC::AccountManagement::UserSearchData::descriptor(),
        TGC::AccountManagement::LoginRequest::descriptor(),
        TGC::Admin::CallStats::descriptor(),
        TGC::Admin::RequestSetSecurityOptions::descriptor(),
        TGC::FriendsManagement::RelationshipData::descriptor(),
        TGC::FriendsManagement::NotificationRelationshipUserHeroChanged::descriptor(),
        TGC::Hero::Hero::descriptor(),
        TGC::Hero::ResponseHeroStatistics::descriptor(),
        TGC::Matchmaking::GameStatisticsHero::descriptor(),
        TGC::Matchmaking::RequestGameSetStatistics::descriptor(),
        TGC::Messaging::News::descriptor(),
        TGC::Messaging::NotificationChatMessage::descriptor(),
        TGC::PlayersGroupManagement::PlayersGroupData::descriptor(),
        TGC::PlayersGroupManagement::NotificationGroupGameCreation::descriptor(),
    };
}
} // namespace Test
