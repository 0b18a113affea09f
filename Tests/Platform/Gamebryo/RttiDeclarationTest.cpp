#include "Platform/Gamebryo/NiNode.h"

#include <gtest/gtest.h>

namespace
{
// The declaration is written with its semicolon, and that semicolon is no
// stray one: an extra semicolon here would fail the build.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wextra-semi"
class CDeclaredNode : public NiNode
{
    NiDeclareRTTI;

public:
    int GetAnswer() const { return 42; }
};
#pragma GCC diagnostic pop
} // namespace

NiImplementRTTI(CDeclaredNode, NiNode);

TEST(NiRTTI, DeclarationTakesItsSemicolon)
{
    NiNodePtr spNode = new CDeclaredNode;
    EXPECT_TRUE(NiIsKindOf<NiNode>(spNode.Get()));
    EXPECT_TRUE(NiIsExactKindOf<CDeclaredNode>(spNode.Get()));
    EXPECT_STREQ(spNode->GetRTTI()->GetName(), "CDeclaredNode");
    EXPECT_EQ(NiDynamicCast<CDeclaredNode>(spNode.Get())->GetAnswer(), 42);
}
