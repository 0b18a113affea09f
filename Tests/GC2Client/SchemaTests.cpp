#include "MessageFiller.h"
#include "SchemaFiles.h"

#include "Support/GameCenter/SchemaFieldTable.h"

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/unknown_field_set.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace
{
namespace TGC = Thalk::GC;
using google::protobuf::Descriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;

struct CFileExpectation
{
    const char* szName;
    const char* szPackage;
    std::vector<std::string> vImports;
    int iMessages;
    int iEnums;
};

const std::vector<CFileExpectation>& FileTable()
{
    static const std::vector<CFileExpectation> s_vTable{
        {"packet.proto", "GC.Core", {}, 3, 1},
        {"CommonData.proto", "Thalk.GC.COMMON", {}, 2, 0},
        {"tests.proto", "", {}, 9, 0},
        {"AccountManagementData.proto",
         "Thalk.GC.AccountManagement",
         {"CommonData.proto", "DelvornHeroData.proto"},
         4,
         0},
        {"AccountManagementDialect.proto", "Thalk.GC.AccountManagement", {"AccountManagementData.proto"}, 36, 0},
        {"AdminData.proto", "Thalk.GC.Admin", {"CommonData.proto"}, 1, 1},
        {"AdminDialect.proto", "Thalk.GC.Admin", {"AdminData.proto", "CommonData.proto"}, 28, 0},
        {"FriendsManagementData.proto",
         "Thalk.GC.FriendsManagement",
         {"AccountManagementData.proto", "DelvornHeroData.proto"},
         2,
         1},
        {"FriendsManagementDialect.proto",
         "Thalk.GC.FriendsManagement",
         {"FriendsManagementData.proto", "AccountManagementData.proto"},
         16,
         0},
        {"DelvornHeroData.proto", "Thalk.GC.Hero", {}, 11, 1},
        {"DelvornHeroDialect.proto", "Thalk.GC.Hero", {"DelvornHeroData.proto", "CommonData.proto"}, 45, 1},
        {"DelvornMatchMakingData.proto", "Thalk.GC.Matchmaking", {}, 3, 3},
        {"DelvornMatchMakingDialect.proto", "Thalk.GC.Matchmaking", {"DelvornMatchMakingData.proto"}, 29, 3},
        {"MessagingData.proto", "Thalk.GC.Messaging", {"CommonData.proto"}, 2, 2},
        {"MessagingDialect.proto", "Thalk.GC.Messaging", {"MessagingData.proto"}, 9, 0},
        {"PlayersGroupManagementData.proto", "Thalk.GC.PlayersGroupManagement", {"DelvornHeroData.proto"}, 2, 1},
        {"PlayersGroupManagementDialect.proto",
         "Thalk.GC.PlayersGroupManagement",
         {"PlayersGroupManagementData.proto", "DelvornMatchMakingData.proto"},
         27,
         0},
    };
    return s_vTable;
}

std::vector<const Descriptor*> EveryMessageType()
{
    std::vector<const Descriptor*> vTypes;
    for (const CFileExpectation& file : FileTable())
    {
        const FileDescriptor* pFile = google::protobuf::DescriptorPool::generated_pool()->FindFileByName(file.szName);
        for (int i = 0; pFile && i < pFile->message_type_count(); ++i)
        {
            vTypes.push_back(pFile->message_type(i));
        }
    }
    return vTypes;
}

std::unique_ptr<Message> NewMessage(const Descriptor* pType)
{
    return std::unique_ptr<Message>(google::protobuf::MessageFactory::generated_factory()->GetPrototype(pType)->New());
}

// "TYPE_UINT32" -> "uint32", "LABEL_REQUIRED" -> "required".
std::string LowerAfterPrefix(const std::string& strName)
{
    std::string strLower = strName.substr(strName.find('_') + 1);
    std::transform(strLower.begin(), strLower.end(), strLower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return strLower;
}

// Every field and enum value of the compiled schemas, as rows of the committed table.
std::vector<::Test::CSchemaFieldRow> CompiledSchemaRows()
{
    using google::protobuf::FieldDescriptorProto;
    std::vector<::Test::CSchemaFieldRow> vRows;
    for (const CFileExpectation& file : FileTable())
    {
        const FileDescriptor* pFile = google::protobuf::DescriptorPool::generated_pool()->FindFileByName(file.szName);
        if (!pFile)
        {
            ADD_FAILURE() << file.szName << " is not in the generated pool";
            continue;
        }
        google::protobuf::FileDescriptorProto proto;
        pFile->CopyTo(&proto);
        const std::string strPrefix = proto.package().empty() ? "" : proto.package() + ".";
        for (const auto& message : proto.message_type())
        {
            vRows.push_back({proto.name(), strPrefix + message.name(), "", "message", "", "", ""});
            for (const auto& field : message.field())
            {
                vRows.push_back({proto.name(), strPrefix + message.name(), std::to_string(field.number()),
                                 LowerAfterPrefix(FieldDescriptorProto::Label_Name(field.label())),
                                 field.has_type_name()
                                     ? field.type_name()
                                     : LowerAfterPrefix(FieldDescriptorProto::Type_Name(field.type())),
                                 field.name(), field.default_value()});
            }
        }
        for (const auto& enumType : proto.enum_type())
        {
            vRows.push_back({proto.name(), strPrefix + enumType.name(), "", "enum", "", "", ""});
            for (const auto& value : enumType.value())
            {
                vRows.push_back({proto.name(), strPrefix + enumType.name(), std::to_string(value.number()), "value",
                                 "enum", value.name(), ""});
            }
        }
    }
    return vRows;
}

// The committed table and the compiled schemas list the same fields, both
// ways. With SKARVEL_WRITE_GC_SCHEMA_TABLE set to a path, the table of the
// compiled schemas is written there first (to start or renew the table).
TEST(GameCenterSchemas, FieldTableMatchesTheCompiledSchemas)
{
    const std::vector<::Test::CSchemaFieldRow> vCompiled = CompiledSchemaRows();
    if (const char* szOut = std::getenv("SKARVEL_WRITE_GC_SCHEMA_TABLE"))
    {
        std::ofstream out(szOut);
        out << ::Test::SCHEMA_FIELD_TABLE_HEADER << '\n';
        for (const auto& row : vCompiled)
        {
            out << row.Line() << '\n';
        }
        ASSERT_TRUE(out.good()) << szOut;
    }
    bool bHeader = false;
    const std::vector<::Test::CSchemaFieldRow> vTable =
        ::Test::ReadSchemaFieldTable(SKARVEL_GC_SCHEMA_FIELD_TABLE, &bHeader);
    EXPECT_TRUE(bHeader) << SKARVEL_GC_SCHEMA_FIELD_TABLE;

    std::multiset<::Test::CSchemaFieldRow> setCompiled(vCompiled.begin(), vCompiled.end());
    std::multiset<::Test::CSchemaFieldRow> setTable(vTable.begin(), vTable.end());
    for (const auto& row : setTable)
    {
        EXPECT_EQ(setTable.count(row), 1u) << "listed twice: " << row.Line();
        EXPECT_EQ(setCompiled.count(row), 1u) << "listed, not compiled: " << row.Line();
    }
    for (const auto& row : setCompiled)
    {
        EXPECT_EQ(setTable.count(row), 1u) << "compiled, not listed: " << row.Line();
    }
    EXPECT_EQ(vTable.size(), vCompiled.size());
}

TEST(GameCenterSchemas, FilesHaveTheirPackagesImportsAndCounts)
{
    int iMessages = 0;
    int iEnums = 0;
    for (const CFileExpectation& expected : FileTable())
    {
        SCOPED_TRACE(expected.szName);
        const FileDescriptor* pFile =
            google::protobuf::DescriptorPool::generated_pool()->FindFileByName(expected.szName);
        ASSERT_NE(pFile, nullptr);
        EXPECT_EQ(pFile->package(), expected.szPackage);
        EXPECT_EQ(pFile->syntax(), FileDescriptor::SYNTAX_PROTO2);
        std::vector<std::string> vImports;
        for (int i = 0; i < pFile->dependency_count(); ++i)
        {
            vImports.push_back(pFile->dependency(i)->name());
        }
        EXPECT_EQ(vImports, expected.vImports);
        EXPECT_EQ(pFile->message_type_count(), expected.iMessages);
        EXPECT_EQ(pFile->enum_type_count(), expected.iEnums);
        iMessages += pFile->message_type_count();
        iEnums += pFile->enum_type_count();
    }
    EXPECT_EQ(iMessages, 229);
    EXPECT_EQ(iEnums, 14);
}

TEST(GameCenterSchemas, ShortNamesAreUniqueAndCarryNoPackage)
{
    std::set<std::string> setNames;
    for (const Descriptor* pType : EveryMessageType())
    {
        EXPECT_TRUE(setNames.insert(pType->name()).second) << pType->full_name();
        EXPECT_EQ(pType->nested_type_count(), 0) << pType->full_name();
        EXPECT_EQ(pType->enum_type_count(), 0) << pType->full_name();
    }
    EXPECT_EQ(setNames.size(), 229u);
    EXPECT_EQ(GC::Core::Packet::descriptor()->name(), "Packet");
}

TEST(GameCenterSchemas, EveryTypeFullySetSurvivesSerialiseAndParse)
{
    for (const Descriptor* pType : EveryMessageType())
    {
        SCOPED_TRACE(pType->full_name());
        auto pOriginal = NewMessage(pType);
        ::Test::FillEveryField(*pOriginal);
        EXPECT_TRUE(pOriginal->IsInitialized());
        const std::string strBytes = pOriginal->SerializePartialAsString();
        auto pCopy = NewMessage(pType);
        ASSERT_TRUE(pCopy->ParseFromString(strBytes));
        EXPECT_EQ(pCopy->SerializePartialAsString(), strBytes);
        EXPECT_EQ(pCopy->DebugString(), pOriginal->DebugString());
    }
}

// Field number, label, type and declared default of a few fields whose values
// are easy to get wrong; all others come from the same generator.
TEST(GameCenterSchemas, FieldsKeepTheirNumbersGapsAndDefaults)
{
    using FD = google::protobuf::FieldDescriptor;
    const Descriptor* pHeroInfo = TGC::Hero::HeroInfo::descriptor();
    EXPECT_EQ(pHeroInfo->FindFieldByNumber(5), nullptr);
    EXPECT_EQ(pHeroInfo->FindFieldByName("skincolor")->number(), 6);
    EXPECT_EQ(TGC::Matchmaking::RequestSearchGame::descriptor()->FindFieldByNumber(6), nullptr);
    EXPECT_EQ(TGC::Matchmaking::DelvornGameData::descriptor()->FindFieldByName("gamename")->number(), 12);
    EXPECT_EQ(TGC::Matchmaking::CreateGameRequest::descriptor()->FindFieldByName("gamename")->number(), 8);
    EXPECT_EQ(TGC::Messaging::News::descriptor()->FindFieldByName("image")->number(), 7);
    EXPECT_EQ(TGC::Messaging::RequestSetNews::descriptor()->FindFieldByName("image")->number(), 5);

    const FD* pStatValue = TGC::Hero::UserRankingData::descriptor()->FindFieldByName("statvalue");
    EXPECT_EQ(pStatValue->type(), FD::TYPE_FLOAT);
    const FD* pPercent = TGC::Hero::Reward::descriptor()->FindFieldByName("percentnext");
    EXPECT_EQ(pPercent->type(), FD::TYPE_INT32);
    EXPECT_EQ(TGC::Hero::HeroInfo::descriptor()->FindFieldByName("idclass")->type(), FD::TYPE_UINT32);
    const FD* pIds = GC::Core::BroadcastPacket::descriptor()->FindFieldByName("lstiduser");
    EXPECT_TRUE(pIds->is_repeated());
    EXPECT_FALSE(pIds->is_packed());
    EXPECT_TRUE(GC::Core::Packet::descriptor()->FindFieldByName("message")->is_required());
    EXPECT_TRUE(GC::Core::Packet::descriptor()->FindFieldByName("sizebeforecompression")->is_optional());

    TGC::Hero::HeroItemOperation operation;
    EXPECT_EQ(operation.quantity(), 1u);
    EXPECT_FALSE(operation.has_quantity());
    EXPECT_EQ(TGC::Hero::Equipable().soldquantity(), 1u);
    EXPECT_EQ(TGC::Hero::RequestHeroStatistics().stattype(), TGC::Hero::Stat_Reward);
    EXPECT_EQ(TGC::Matchmaking::NotificationGameEndFailed().reason(), TGC::Matchmaking::NoStatsUnknown);
    EXPECT_TRUE(TGC::Matchmaking::RequestSearchGame().showfull());
    EXPECT_EQ(TGC::Matchmaking::GameCancelParticipationRequest().reason(), TGC::Matchmaking::UserAsked);
    EXPECT_EQ(TGC::Matchmaking::RequestGameSetStatistics().gameendstatus(), TGC::Matchmaking::GameFinishedOK);
    EXPECT_EQ(TGC::Messaging::RequestGetNews().idlanguage(), 1u);
    EXPECT_EQ(TGC::Admin::RequestAddUserToGroup().group(), TGC::Admin::Moderators);
    EXPECT_EQ(TGC::Hero::HeroBasicInfo().heroclass(), TGC::Hero::wizard);
    EXPECT_EQ(TGC::Messaging::ChatMessage().informationtype(), TGC::Messaging::NO_INFORMATION);
    EXPECT_EQ(TGC::Matchmaking::DelvornGameData().gamemode(), TGC::Matchmaking::OneChestForAll);
}

TEST(GameCenterSchemas, RequiredFieldsDecideWhetherZeroBytesParse)
{
    EXPECT_TRUE(GC::Core::Packet().SerializePartialAsString().empty());
    EXPECT_FALSE(GC::Core::Packet().ParseFromString(""));
    TGC::COMMON::Date date;
    EXPECT_TRUE(date.ParseFromString(""));
    EXPECT_FALSE(date.has_year());
    EXPECT_TRUE(TGC::AccountManagement::LogoutRequest().ParseFromString(""));
    EXPECT_TRUE(TGC::PlayersGroupManagement::RequestGroupInvitationToJoin().ParseFromString(""));
    EXPECT_FALSE(TGC::Admin::RequestAddUserToGroup().ParseFromString(""));

    GC::Core::ServerException exception;
    exception.set_token(7);
    GC::Core::ServerException parsed;
    ASSERT_TRUE(parsed.ParseFromString(exception.SerializePartialAsString()));
    EXPECT_EQ(parsed.code(), 0u);
    EXPECT_TRUE(parsed.label().empty());

    TGC::Admin::ResponseGetCallStatisticsTables tables;
    auto* pStats = tables.add_lstcallstats();
    pStats->set_callname("login");
    pStats->add_stats()->set_key("count");
    EXPECT_FALSE(tables.IsInitialized());
    TGC::Admin::ResponseGetCallStatisticsTables parsedTables;
    EXPECT_FALSE(parsedTables.ParseFromString(tables.SerializePartialAsString()));

    TGC::AccountManagement::LoginResponse login;
    login.set_name("n");
    login.set_id(1);
    login.set_virtualmoney(2);
    EXPECT_FALSE(TGC::AccountManagement::LoginResponse().ParseFromString(login.SerializePartialAsString()));
}

TEST(GameCenterSchemas, PresenceIsKeptForSetDefaultsAndEmptyStrings)
{
    TGC::AccountManagement::RequestBanUser ban;
    ban.set_username("x");
    EXPECT_FALSE(ban.has_mnbantime());
    const std::size_t uiWithout = ban.ByteSizeLong();
    ban.set_mnbantime(0);
    EXPECT_TRUE(ban.has_mnbantime());
    EXPECT_GT(ban.ByteSizeLong(), uiWithout);

    TGC::COMMON::StrKeyStrValue value;
    value.set_key("");
    TGC::COMMON::StrKeyStrValue copy(value);
    EXPECT_TRUE(copy.has_key());
    EXPECT_EQ(copy.SerializePartialAsString(), std::string("\x0a\x00", 2));

    GC::Core::Packet packet;
    packet.set_token(1);
    packet.set_type("T");
    packet.set_message("");
    packet.set_sizebeforecompression(0);
    GC::Core::Packet parsed;
    ASSERT_TRUE(parsed.ParseFromString(packet.SerializePartialAsString()));
    EXPECT_TRUE(parsed.has_sizebeforecompression());
    EXPECT_EQ(parsed.sizebeforecompression(), 0u);
}

TEST(GameCenterSchemas, UndeclaredFieldsAndEnumValuesSurviveAsUnknownFields)
{
    // HeroBasicInfo {id 1, heroname "h", heroclass 9}: 9 is no HeroClass.
    const std::string strBytes("\x08\x01\x12\x01h\x18\x09", 7);
    TGC::Hero::HeroBasicInfo info;
    EXPECT_FALSE(info.ParseFromString(strBytes));
    EXPECT_FALSE(info.has_heroclass());
    EXPECT_EQ(info.heroclass(), TGC::Hero::wizard);

    // ResponseUpdateRelationship {relationship 3}: kept, written out again.
    const std::string strRelationship("\x10\x03", 2);
    TGC::FriendsManagement::ResponseUpdateRelationship response;
    ASSERT_TRUE(response.ParseFromString(strRelationship));
    EXPECT_FALSE(response.has_relationship());
    EXPECT_EQ(response.relationship(), TGC::FriendsManagement::NONE);
    EXPECT_EQ(response.SerializePartialAsString(), strRelationship);

    // Date with a field 9 the schema does not declare.
    const std::string strDate("\x08\x07\x48\x05", 4);
    TGC::COMMON::Date date;
    ASSERT_TRUE(date.ParseFromString(strDate));
    EXPECT_EQ(date.year(), 7u);
    EXPECT_EQ(date.SerializePartialAsString(), strDate);
}

TEST(GameCenterSchemas, RepeatedNumbersAreWrittenOneFieldEach)
{
    GC::Core::BroadcastPacket broadcast;
    broadcast.add_lstiduser(1);
    broadcast.add_lstiduser(2);
    broadcast.add_lstiduser(3);
    EXPECT_EQ(broadcast.SerializePartialAsString(), std::string("\x20\x01\x20\x02\x20\x03", 6));
}

TEST(GameCenterSchemas, ChatRecipientTypeValidityCoversOneToEight)
{
    const std::map<int, bool> mapCases{{-1, false}, {0, false}, {1, true}, {8, true}, {9, false}};
    for (const auto& [iValue, bValid] : mapCases)
    {
        EXPECT_EQ(TGC::Messaging::EChatRecipientType_IsValid(iValue), bValid) << iValue;
    }
}
} // namespace
