#include "GameActorsTestSupport.h"

#include "Gfx/ScreenshotManager.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Sdk/Input/InputCommand.h"
#include "Sdk/Input/InputKey.h"
#include "Support/GlMissing.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Thalk/Game/Actors/Renderer/ActorRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace
{
using GameActorsTest::CGameActorsFixture;

// A binding that holds exactly the given key codes.
class CKeysOf : public Sdk::CInputKey
{
public:
    explicit CKeysOf(std::set<Sdk::EInputKey::CType> sKeys) : m_sKeys(std::move(sKeys)) {}
    bool UsesKey(Sdk::EInputKey::CType eKey) override { return m_sKeys.count(eKey) != 0; }

private:
    std::set<Sdk::EInputKey::CType> m_sKeys;
};

// The root actor made in a working folder of its own.
class ActorRenderer : public CGameActorsFixture
{
protected:
    // The old folder is remembered in the initialiser list, before the body moves into the
    // temporary one.
    ActorRenderer() : m_previous(std::filesystem::current_path()) { std::filesystem::current_path(m_kDir.Path()); }
    ~ActorRenderer() override
    {
        // The root goes first, while its folder is still current. This body runs before m_kDir is
        // destroyed, so the process has left the folder by then.
        ReleaseRoot();
        std::filesystem::current_path(m_previous);
    }

    // Creates the root once and returns the same renderer actor afterwards; null means that the
    // root or its actor could not be made.
    Thalk::CActorRenderer* Actor()
    {
        if (!m_pRoot)
            CreateRoot();
        return m_pRoot ? m_pRoot->GetRenderer() : nullptr;
    }

    ::Test::CTempDir m_kDir;
    std::filesystem::path m_previous;
};
} // namespace

TEST_F(ActorRenderer, InitAppliesTheOptionsModeToTheWindowAndTheDeviceAndRemovesTheOldDebugLog)
{
    // The temporary stream closes at the end of the line, so the file is no longer open when the
    // actor removes it.
    std::ofstream(m_kDir.Path() / Thalk::CActorRenderer::DEBUG_LOG) << "old";
    // Set before the first call of Actor(), because the mode is applied while the actor is made.
    m_rendererGame.m_kMode.m_uiWidth = 80;
    m_rendererGame.m_kMode.m_uiHeight = 60;
    ASSERT_NE(Actor(), nullptr);
    // One entry only: the window is sized once, to the mode above.
    EXPECT_EQ(m_rendererGame.m_vWindowSizes, (std::vector<std::pair<int, int>>{{80, 60}}));
    const NiDX9Renderer* pkEngine = m_rendererGame.m_kRenderer.GetNiRenderer();
    ASSERT_NE(pkEngine, nullptr);
    EXPECT_EQ(pkEngine->GetCreationParameters().m_uiWidth, 80u);
    EXPECT_EQ(pkEngine->GetCreationParameters().m_uiHeight, 60u);
    EXPECT_FALSE(std::filesystem::exists(m_kDir.Path() / Thalk::CActorRenderer::DEBUG_LOG));

    // A later change of resolution goes into the options' mode and the device.
    ASSERT_TRUE(Actor()->ApplyVideoMode(32, 24));
    // The actor wrote this into the same mode that the test had set to 80 by 60.
    EXPECT_EQ(m_rendererGame.m_kMode.m_uiWidth, 32u);
    EXPECT_EQ(pkEngine->GetCreationParameters().m_uiWidth, 32u);
    EXPECT_EQ(pkEngine->GetCreationParameters().m_uiHeight, 24u);
}

TEST_F(ActorRenderer, WithoutTheGameRendererThereIsNoActor)
{
    m_rendererGame.m_bRenderer = false;
    EXPECT_EQ(Actor(), nullptr);
    // Creation gives up before it touches the window.
    EXPECT_TRUE(m_rendererGame.m_vWindowSizes.empty());
}

TEST_F(ActorRenderer, TheKindIsJpgUnlessTheBindingHoldsPTBOrJTheLastOfThemWinning)
{
    using Sdk::EInputKey::CType;
    struct CCase
    {
        std::set<CType> m_sKeys;
        int m_iKind;
    };
    // The keys count in the order P, T, B, J, whatever order the set holds them in: P with T gives
    // TGA, T with B gives BMP, and P with J gives JPG. Alt and A have no say, so that pair falls
    // back to JPG, as does the empty set.
    const CCase akCases[] = {
        {{Sdk::EInputKey::KEY_LMENU, Sdk::EInputKey::KEY_P}, Thalk::CActorRenderer::SCREENSHOT_PNG},
        {{Sdk::EInputKey::KEY_P, Sdk::EInputKey::KEY_T}, Thalk::CActorRenderer::SCREENSHOT_TGA},
        {{Sdk::EInputKey::KEY_P, Sdk::EInputKey::KEY_B}, Thalk::CActorRenderer::SCREENSHOT_BMP},
        {{Sdk::EInputKey::KEY_P, Sdk::EInputKey::KEY_J}, Thalk::CActorRenderer::SCREENSHOT_JPG},
        {{Sdk::EInputKey::KEY_T, Sdk::EInputKey::KEY_B}, Thalk::CActorRenderer::SCREENSHOT_BMP},
        {{Sdk::EInputKey::KEY_LMENU, Sdk::EInputKey::KEY_A}, Thalk::CActorRenderer::SCREENSHOT_JPG},
        {{}, Thalk::CActorRenderer::SCREENSHOT_JPG},
    };
    for (const CCase& kCase : akCases)
    {
        CKeysOf kKey(kCase.m_sKeys);
        EXPECT_EQ(Thalk::CActorRenderer::GetScreenshotKind(&kKey), kCase.m_iKind) << kCase.m_sKeys.size();
    }
    // No binding at all also means JPG.
    EXPECT_EQ(Thalk::CActorRenderer::GetScreenshotKind(nullptr), Thalk::CActorRenderer::SCREENSHOT_JPG);
}

// The default binding ORs Alt+P then J, T, P or B: the alternative that fired
// gives the kind, not the union of all four.
TEST_F(ActorRenderer, TheKindComesFromTheAlternativeOfTheBindingThatFired)
{
    using Sdk::EInputKey::CType;
    const CType aeSecond[] = {Sdk::EInputKey::KEY_J, Sdk::EInputKey::KEY_T, Sdk::EInputKey::KEY_P,
                              Sdk::EInputKey::KEY_B};
    const int aiKinds[] = {Thalk::CActorRenderer::SCREENSHOT_JPG, Thalk::CActorRenderer::SCREENSHOT_TGA,
                           Thalk::CActorRenderer::SCREENSHOT_PNG, Thalk::CActorRenderer::SCREENSHOT_BMP};
    for (int iFired = 0; iFired < 4; ++iFired)
    {
        CKeysOf* apAlternatives[4];
        for (int i = 0; i < 4; ++i)
        {
            // All four hold P, and together they hold J as well, so reading the union would give
            // JPG in every pass. Only the one marked as triggered may count.
            apAlternatives[i] = new CKeysOf({Sdk::EInputKey::KEY_LMENU, Sdk::EInputKey::KEY_P, aeSecond[i]});
            apAlternatives[i]->m_bTriggered = i == iFired;
        }
        Sdk::CInputKeyVirtual kBinding(apAlternatives[0], Sdk::CInputKeyVirtual::MODE_TRIGGER, true, nullptr);
        for (int i = 1; i < 4; ++i)
            kBinding.AddKey(apAlternatives[i]);
        // No input is processed here, so the binding's own flag is set by hand like those of its
        // alternatives.
        kBinding.m_bTriggered = true;
        EXPECT_EQ(Thalk::CActorRenderer::GetScreenshotKind(&kBinding), aiKinds[iFired]) << iFired;
    }
}

TEST_F(ActorRenderer, TheScreenshotCommandsWriteTheFrameNamedAfterTheProductUntilTheActorGoes)
{
    // On the GL device, so that a frame can be read back.
    Thalk::CRenderer& kRenderer = m_rendererGame.m_kRenderer;
    if (!m_rendererGame.ReopenOnGL())
        GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
    Sdk::CInputCommandManager kCommands;
    ASSERT_TRUE(kCommands.Init());
    // Given to the game before the actor is made, so that the actor can connect to the signals as
    // it starts.
    m_rendererGame.m_pCommands = &kCommands;
    ASSERT_NE(Actor(), nullptr);
    kRenderer.GetScreenshotManager()->SetFolder(Sdk::CPath(m_kDir.Path().string()));
    int32_t iFrameMs = 16;
    // A frame has to be drawn before one can be saved.
    ASSERT_TRUE(kRenderer.Step(iFrameMs));

    CKeysOf kPng({Sdk::EInputKey::KEY_LMENU, Sdk::EInputKey::KEY_P});
    (*kCommands.FindSignal(Thalk::CActorRenderer::TAKE_SCREENSHOT))(&kPng);
    (*kCommands.FindSignal(Thalk::CActorRenderer::TAKE_SCREENSHOT_EX))(&kPng);
    // The plain command writes a JPG although the binding holds P; the other one takes its kind
    // from the binding. Both share one running number, so the PNG is 002.
    EXPECT_TRUE(std::filesystem::exists(m_kDir.Path() / "Shots_001.jpg"));
    EXPECT_TRUE(std::filesystem::exists(m_kDir.Path() / "Shots_002.png"));

    // The signal outlives the actor: firing it once more must reach nobody and write no third
    // file.
    ReleaseRoot();
    (*kCommands.FindSignal(Thalk::CActorRenderer::TAKE_SCREENSHOT))(&kPng);
    EXPECT_FALSE(std::filesystem::exists(m_kDir.Path() / "Shots_003.jpg"));
    // The command manager is a local and dies before the fixture, so the game must not keep its
    // address.
    m_rendererGame.m_pCommands = nullptr;
    kCommands.Release();
}
