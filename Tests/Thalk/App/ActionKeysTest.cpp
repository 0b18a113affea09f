#include "Thalk/App/ActionKeys.h"

#include <gtest/gtest.h>

TEST(ActionKeyTable, OneTableUntilReleasedThenANewEmptyOne)
{
    Thalk::CActionKeyTable* pFirst = Thalk::GetActionKeyTable();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_TRUE(pFirst->empty());
    (*pFirst)[5] = 12;
    EXPECT_EQ(Thalk::GetActionKeyTable(), pFirst);
    EXPECT_EQ(Thalk::GetActionKeyTable()->at(5), 12);

    Thalk::ReleaseActionKeyTable();
    Thalk::CActionKeyTable* pSecond = Thalk::GetActionKeyTable();
    ASSERT_NE(pSecond, nullptr);
    EXPECT_TRUE(pSecond->empty());
    Thalk::ReleaseActionKeyTable();
}
