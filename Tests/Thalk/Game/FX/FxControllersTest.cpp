/*
 * Checks two controllers that build meshes, using small hand-made shapes: the trail a moving shape
 * leaves behind it and the beam drawn between two end points. Helpers build the input, either a
 * bare shape or a root with a marked node and a shape below it. Some tests go through the Thalk
 * calls that walk a tree and read settings from extra data, while others construct a controller
 * directly and inspect its mesh. Time is passed in by hand through Update, so no clock affects the
 * results.
 */
#include "Platform/Gamebryo/FxControllers.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Thalk/Game/Actors/Match/FX/FXControllers.h"

#include <gtest/gtest.h>

namespace
{
// A shape of the given triangles over the vertices, named "Blade".
NiTriShapePtr MakeShape(std::vector<NiPoint3> vkVertices, std::vector<NiTriShapeData::Triangle> vTriangles)
{
    NiTriShapeDataPtr spData = new NiTriShapeData();
    // The helper returns a value, so it uses EXPECT: a gtest ASSERT compiles only in a function
    // returning void.
    EXPECT_TRUE(spData->SetData(std::move(vkVertices), {}, {}, {}));
    EXPECT_TRUE(spData->SetTriangles(std::move(vTriangles)));
    NiTriShapePtr spShape = new NiTriShape(spData);
    spShape->SetName("Blade");
    return spShape;
}

// A model root holding one triangle under a node marked with the text.
NiNodePtr MakeTrailModel(const std::string& strTrail, NiTriShape*& pShape)
{
    NiNodePtr spRoot = new NiNode();
    NiNodePtr spBlade = new NiNode();
    // An empty text adds no extra data at all, which gives the unmarked model.
    if (!strTrail.empty())
        spBlade->AddExtraData("trail", new NiStringExtraData(strTrail));
    NiTriShapePtr spShape = MakeShape({{0.0f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, {{{0, 1, 2}}});
    // A plain pointer into the tree: the caller has to keep the returned root alive for as long as
    // it uses the shape.
    pShape = spShape;
    spBlade->AttachChild(spShape);
    spRoot->AttachChild(spBlade);
    spRoot->Update(0.0f);
    return spRoot;
}

TEST(FxControllers, ATrailTextBoundsItsStepsAndDeltaAndPassesDownItsSubtree)
{
    NiTriShape* pShape = nullptr;
    NiNodePtr spRoot = MakeTrailModel("<trail><steps>50</steps><delta>0</delta></trail>", pShape);
    // The call with the option off comes first, because a trail attached here would make the next
    // call return 0.
    EXPECT_EQ(Thalk::AttachTrails(spRoot, false), 0) << "the option is off";
    ASSERT_EQ(Thalk::AttachTrails(spRoot, true), 1);
    const auto* pTrail = pShape->GetController<CTrailController>();
    ASSERT_NE(pTrail, nullptr);
    // Both settings are out of range and are pulled to a limit: 50 steps become 20 and a delta of
    // 0 becomes 0.01.
    EXPECT_EQ(pTrail->GetSteps(), 20);
    EXPECT_EQ(pTrail->GetDelta(), 0.01f);
    EXPECT_EQ(Thalk::AttachTrails(spRoot, true), 0) << "one trail a shape";

    NiTriShape* pPlain = nullptr;
    NiNodePtr spPlain = MakeTrailModel("", pPlain);
    EXPECT_EQ(Thalk::AttachTrails(spPlain, true), 0) << "no text, no trail";
}

TEST(FxControllers, OneTriangleGivesATwoPointProfileAndARibbonOfStepsPlusOneRings)
{
    NiTriShapePtr spShape = MakeShape({{0.0f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, {{{0, 1, 2}}});
    NiNodePtr spParent = new NiNode();
    spParent->AttachChild(spShape);
    CTrailControllerPtr spTrail = new CTrailController(16, 0.02f);
    ASSERT_TRUE(spTrail->Attach(spShape));
    // The edges measure 0.1, 1 and about 1.005, so b to c wins and the corner at the origin is
    // left out.
    ASSERT_EQ(spTrail->GetProfile().size(), 2u);
    EXPECT_EQ(spTrail->GetProfile()[0], NiPoint3(0.1f, 0.0f, 0.0f)) << "the longest edge, b to c";
    EXPECT_EQ(spTrail->GetProfile()[1], NiPoint3(0.0f, 1.0f, 0.0f));
    // Sixteen steps need 17 rings of two points, 34 vertices, and each gap between two rings is a
    // quad of two triangles, 32 in all.
    EXPECT_EQ(spTrail->GetMesh()->GetVertexCount(), 2u * 17u);
    EXPECT_EQ(spTrail->GetMesh()->GetTriangleCount(), 2u * 16u);
    EXPECT_EQ(spShape->GetModelData(), spTrail->GetMesh());

    CTrailControllerPtr spEmpty = new CTrailController(16, 0.02f);
    NiTriShapePtr spNone = MakeShape({{0.0f, 0.0f, 0.0f}}, {});
    EXPECT_FALSE(spEmpty->Attach(spNone)) << "no triangle, no trail";
}

TEST(FxControllers, RingsShiftOncePerUpdateAndAPauseCollapsesTheTrail)
{
    NiTriShapePtr spShape = MakeShape({{0.0f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, {{{0, 1, 2}}});
    NiNodePtr spParent = new NiNode();
    spParent->AttachChild(spShape);
    CTrailControllerPtr spTrail = new CTrailController(4, 0.02f);
    ASSERT_TRUE(spTrail->Attach(spShape));
    const auto MoveTo = [&](float fX, float fTime)
    {
        spParent->SetTranslate(fX, 0.0f, 0.0f);
        spParent->Update(fTime);
    };
    MoveTo(0.0f, 0.05f);
    // The updates are 0.05 apart, two and a half times the delta of 0.02, yet each one moves the
    // rings by a single place.
    for (int i = 1; i <= 4; ++i)
    {
        MoveTo(static_cast<float>(i), 0.05f + 0.05f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(spTrail->GetNextShiftTime(), 0.05f + 0.05f * static_cast<float>(i))
            << "the next shift follows the update time";
    }
    const std::vector<NiPoint3>& vkVertices = spTrail->GetMesh()->GetVertices();
    // Index 2 * r is the first profile point of ring r, whose own x is 0.1. After the moves to 1,
    // 2, 3 and 4, ring 0 is the newest at 4.1 and ring 4 still lies at 0.1.
    for (int r = 0; r <= 4; ++r)
        EXPECT_NEAR(vkVertices[static_cast<std::size_t>(2 * r)].x, 4.1f - static_cast<float>(r), 0.00001f)
            << "ring " << r;
    // The time jumps from 0.25 to 1.0, and all five rings land on the new place instead of
    // stretching from 4 to 9. The reference taken above sees the rewritten positions.
    MoveTo(9.0f, 1.0f);
    for (int r = 0; r <= 4; ++r)
        EXPECT_NEAR(vkVertices[static_cast<std::size_t>(2 * r)].x, 9.1f, 0.00001f) << "collapsed ring " << r;
}

TEST(FxControllers, ASquareBeamRepeatsItsTextureAlongItsLengthAndRatioZeroIsOne)
{
    const auto At = [](float fX, float fY)
    {
        // Captured by value, since fX and fY are gone once At has returned.
        return [fX, fY](NiPoint3& kPoint)
        {
            kPoint = NiPoint3(fX, fY, 0.0f);
            return true;
        };
    };
    // A length of 6 over a width of 0.3 gives 20 repeats at ratio 1, and a ratio of 0.5 halves
    // that to 10. A ratio of 0 counts as 1.
    const struct
    {
        float m_fRatio;
        float m_fRepeats;
    } akCases[] = {{1.0f, 20.0f}, {0.0f, 20.0f}, {0.5f, 10.0f}};
    for (const auto& kCase : akCases)
    {
        NiTriShapePtr spShape = MakeShape({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, {{{0, 1, 2}}});
        CLinkControllerPtr spLink =
            new CLinkController(At(1.0f, 1.0f), At(7.0f, 1.0f), 1.0f, kCase.m_fRatio, 0.3f, true, nullptr);
        spLink->Attach(spShape, 1.0f);
        const std::vector<NiPoint2>& vkUVs = spLink->GetMesh()->GetTextureSetsArray()[0];
        ASSERT_EQ(vkUVs.size(), 4u);
        EXPECT_NEAR(vkUVs[1].x - vkUVs[0].x, kCase.m_fRepeats, 0.0001f) << "ratio " << kCase.m_fRatio;
        const std::vector<NiPoint3>& vkVertices = spLink->GetMesh()->GetVertices();
        EXPECT_NEAR(vkVertices[1].x - vkVertices[0].x, 6.0f, 0.0001f) << "the beam's length";
        EXPECT_NEAR(vkVertices[3].y - vkVertices[0].y, 0.3f, 0.0001f) << "its width, without camera";
    }
}

TEST(FxControllers, BeamsGoOnEveryShapeOfTheModelAndLeaveWithTheirEnds)
{
    NiNodePtr spRoot = new NiNode();
    for (int i = 0; i < 2; ++i)
    {
        NiTriShapePtr spShape = MakeShape({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, {{{0, 1, 2}}});
        // Only the first shape carries link settings; the second gets its beam without them, hence
        // the count of 2 below.
        if (i == 0)
            spShape->AddExtraData("link", new NiStringExtraData("<link><ratio>0</ratio><square>0</square></link>"));
        spRoot->AttachChild(spShape);
    }
    const auto End = [](NiPoint3& kPoint)
    {
        kPoint = NiPoint3(2.0f, 2.0f, 0.0f);
        return true;
    };
    EXPECT_EQ(Thalk::AttachLinkControllersToTree(spRoot, End, End, nullptr), 2);
    const auto* pLozenge = static_cast<NiAVObject*>(spRoot->GetAt(0))->GetController<CLinkController>();
    ASSERT_NE(pLozenge, nullptr);
    EXPECT_EQ(pLozenge->GetRatio(), 1.0f);
    EXPECT_EQ(pLozenge->GetMesh()->GetVertexCount(), 7u) << "a lozenge";
    Thalk::RemoveLinkControllersFromTree(spRoot);
    EXPECT_EQ(static_cast<NiAVObject*>(spRoot->GetAt(0))->GetControllers(), nullptr);
    EXPECT_EQ(static_cast<NiAVObject*>(spRoot->GetAt(1))->GetControllers(), nullptr);
}
} // namespace
