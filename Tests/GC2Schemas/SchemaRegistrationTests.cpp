// This program names no message class of the game-center schemas: what the
// generated pool knows here, it knows because the schemas register
// themselves at start-up, as they do in the game.
#include "Support/GameCenter/SchemaFieldTable.h"

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <set>
#include <string>

namespace
{
TEST(GameCenterSchemaRegistration, EveryTypeOfEveryFileIsInTheGeneratedPool)
{
    const auto vRows = ::Test::ReadSchemaFieldTable(SKARVEL_GC_SCHEMA_FIELD_TABLE);
    ASSERT_FALSE(vRows.empty()) << SKARVEL_GC_SCHEMA_FIELD_TABLE;
    const google::protobuf::DescriptorPool* pPool = google::protobuf::DescriptorPool::generated_pool();
    std::set<std::string> setFiles;
    std::set<std::string> setMessages;
    std::set<std::string> setEnums;
    for (const auto& row : vRows)
    {
        setFiles.insert(row.strFile);
        if (row.DeclaresMessage())
        {
            setMessages.insert(row.strMessage);
        }
        else if (row.DeclaresEnum())
        {
            setEnums.insert(row.strMessage);
        }
    }
    EXPECT_EQ(setFiles.size(), 17u);
    EXPECT_EQ(setMessages.size(), 229u);
    EXPECT_EQ(setEnums.size(), 14u);
    for (const std::string& strFile : setFiles)
    {
        EXPECT_NE(pPool->FindFileByName(strFile), nullptr) << strFile;
    }
    for (const std::string& strMessage : setMessages)
    {
        const google::protobuf::Descriptor* pType = pPool->FindMessageTypeByName(strMessage);
        ASSERT_NE(pType, nullptr) << strMessage;
        // The generated class itself, not only its description.
        EXPECT_NE(google::protobuf::MessageFactory::generated_factory()->GetPrototype(pType), nullptr) << strMessage;
    }
    for (const std::string& strEnum : setEnums)
    {
        EXPECT_NE(pPool->FindEnumTypeByName(strEnum), nullptr) << strEnum;
    }
}
} // namespace
