/*
 * Checks which geometry the culler lists as visible, and how overrides are chosen. A small scene
 * with one box before the camera and one behind it feeds both ways of culling: CullFrame starts a
 * new set each time, while Cull adds to the present one until Reset.
 */
#include "Gfx/Private/RendererCuller.h"
#include "Gfx/RenderFrame.h"

#include "ModelBuilder.h"
#include "Platform/Gamebryo/NiNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Owns the nodes; the contexts built from it hold plain pointers, so it must outlive them.
struct CScene
{
    CScene()
    {
        spRoot = new NiNode;
        for (const auto& kBox : {std::pair<const char*, float>{"Ahead", 10.0f}, {"Behind", -10.0f}})
        {
            NiNodePtr spBox = ModelGen::MakeBox(kBox.first, 0.5f);
            spBox->SetTranslate(NiPoint3(kBox.second, 0.0f, 0.0f));
            spRoot->AttachChild(spBox);
        }
        spCamera = new NiCamera;
        spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1000.0f));
        spRoot->AttachChild(spCamera);
        // Comes after all translations, because culling goes by world positions.
        spRoot->Update(0.0f);
    }
    std::vector<std::string> Seen(const Gfx::Private::CRendererCuller& kCuller) const
    {
        std::vector<std::string> vstr;
        // Keeps the set's order and its duplicates, so a mesh culled in twice shows up twice.
        for (NiGeometry* pk : kCuller.GetVisibleSet().GetObjects())
            vstr.push_back(pk->GetNameString());
        return vstr;
    }
    NiNodePtr spRoot;
    NiCameraPtr spCamera;
};
} // namespace

TEST(RendererCuller, FrameKeepsOnlyWhatItsCameraSeesAndNothingWithoutOne)
{
    CScene kScene;
    Gfx::Private::CRendererCuller kCuller;
    Gfx::CRenderContext kContext;
    kContext.m_pScene = kScene.spRoot;
    kContext.m_pCamera = kScene.spCamera;
    kCuller.CullFrame(kContext);
    EXPECT_EQ(kScene.Seen(kCuller), (std::vector<std::string>{"AheadMesh"}));
    // The previous frame's set stays until the next one starts.
    kCuller.CullFrame(kContext);
    // Still 1, not 2: the second call replaced the set.
    EXPECT_EQ(kCuller.GetVisibleSet().GetCount(), 1u);

    kContext.m_pCamera = nullptr;
    kCuller.CullFrame(kContext);
    // A null camera also displaces the one from the frame before.
    EXPECT_EQ(kCuller.GetCamera(), nullptr);
    EXPECT_EQ(kCuller.GetVisibleSet().GetCount(), 0u);
}

TEST(RendererCuller, CullAppendsToTheSetUntilReset)
{
    CScene kScene;
    Gfx::Private::CRendererCuller kCuller(kScene.spCamera);
    kCuller.Cull(kScene.spRoot);
    kCuller.Cull(kScene.spRoot);
    EXPECT_EQ(kScene.Seen(kCuller), (std::vector<std::string>{"AheadMesh", "AheadMesh"}));
    // A null scene neither adds to the set nor empties it.
    kCuller.Cull(nullptr);
    EXPECT_EQ(kCuller.GetVisibleSet().GetCount(), 2u);
    kCuller.Reset();
    EXPECT_EQ(kCuller.GetVisibleSet().GetCount(), 0u);
}

TEST(RenderContext, OverridesOfZeroAreUsedAndNegativeOnesAreNot)
{
    const Gfx::CRenderContext kContext;
    EXPECT_EQ(kContext.m_fGlowThresholdOverride, -1.0f);
    EXPECT_EQ(kContext.m_pOutputTarget, nullptr);
    EXPECT_EQ(Gfx::ChooseOverride(0.0f, 0.7f), 0.0f);
    EXPECT_EQ(Gfx::ChooseOverride(1.0f, 0.7f), 1.0f);
    // The boundary is zero itself: the smallest step below it already selects the fallback.
    EXPECT_EQ(Gfx::ChooseOverride(-0.001f, 0.7f), 0.7f);
    EXPECT_EQ(Gfx::ChooseOverride(-1.0f, 0.7f), 0.7f);
}
