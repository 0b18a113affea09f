#include "GuiActorFixture.h"
#include "Thalk/Gui/GuiCustomScene.h"
#include "Thalk/Gui/GuiRightClickManager.h"
#include "Thalk/Gui/ScreenGuiGameHost.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

namespace
{
using PreviewCacheTest = GuiActorTest::CGuiActorTest;

// The hero previews' scenes and the right-click menu belong to the start
// menus: they go when the start-menu state goes, and the scenes also when
// the match's loading screen is taken down.
TEST_F(PreviewCacheTest, TheScenesAndTheMenuGoWithTheStartMenusAndTheLoadingScreen)
{
    ::Test::CScreenGuiGameHost kHost(&m_gui, 640, 480);
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    auto* pState = new Thalk::CStateGuiStart();
    m_pGui->PushState(pState, 0);
    m_game.PhysicStep(50);
    ASSERT_EQ(m_pGui->GetState(), pState);
    // No renderer: the scene is cached without model, which is enough here.
    Thalk::CGuiCustomScene::GetScene(nullptr, "Wizard", "", Thalk::CGuiCustomScene::THUMBNAIL_SCENE, "");
    ASSERT_NE(Thalk::CGuiRightClickManager::GetInstance(), nullptr);
    EXPECT_EQ(Thalk::CGuiCustomScene::GetCachedSceneCount(), 1u);
    m_pGui->PopAllStates();
    m_game.PhysicStep(50);
    EXPECT_EQ(Thalk::CGuiCustomScene::GetCachedSceneCount(), 0u);
    EXPECT_EQ(Thalk::CGuiRightClickManager::GetExistingInstance(), nullptr);

    Thalk::CGuiCustomScene::GetScene(nullptr, "Thief", "", Thalk::CGuiCustomScene::THUMBNAIL_SCENE, "popup");
    EXPECT_EQ(Thalk::CGuiCustomScene::GetCachedSceneCount(), 1u);
    m_pGui->CloseLoadingScreen();
    EXPECT_EQ(Thalk::CGuiCustomScene::GetCachedSceneCount(), 0u);
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
}
} // namespace
