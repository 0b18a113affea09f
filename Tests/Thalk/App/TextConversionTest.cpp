/*
 * Checks that text passes between narrow and wide strings byte by byte, and that variants and tree
 * nodes give their value as wide text.
 */
#include "Thalk/App/TextConversion.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Utility/Any.h"

#include <gtest/gtest.h>

TEST(TextConversion, WideningAndNarrowingKeepEveryByteValue)
{
    std::string strAll;
    // Starts at 1, so byte n lands at index n - 1; that is why 0xE0 is looked up at 0xE0 - 1.
    for (int i = 1; i < 256; ++i)
        strAll.push_back(static_cast<char>(i));
    const std::wstring wstrAll = Thalk::Widen(strAll);
    ASSERT_EQ(wstrAll.size(), strAll.size());
    EXPECT_EQ(wstrAll[0xE0 - 1], static_cast<wchar_t>(0xE0));
    EXPECT_EQ(Thalk::Narrow(wstrAll), strAll);
    EXPECT_EQ(Thalk::Narrow(Thalk::Widen("\xC3\xA9t\xC3\xA9")), "\xC3\xA9t\xC3\xA9");
    // 0x263A does not fit in one byte, so it becomes a question mark.
    EXPECT_EQ(Thalk::Narrow(std::wstring(L"a") + static_cast<wchar_t>(0x263A)), "a?");
}

TEST(TextConversion, VariantsAndNodesGiveTheirTextForm)
{
    Sdk::CAny value;
    value = 42;
    EXPECT_EQ(Thalk::ToWideString(value), L"42");
    value = true;
    EXPECT_EQ(Thalk::ToWideString(value), L"1");
    value.SetFromString("Level01");
    EXPECT_EQ(Thalk::ToWideString(value), L"Level01");
    Sdk::CDataTree node("Caption");
    node.m_Value.SetFromString("Skarvel");
    EXPECT_EQ(Thalk::ToWideString(node), L"Skarvel");
}
