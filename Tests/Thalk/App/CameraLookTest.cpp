#include "GameTestSupport.h"

#include "Sdk/Data/DataTree.h"
#include "Sdk/Input/InputCommand.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Camera/CameraInputs.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using GameTest::ConfigWith;
using GameTest::CTestGame;
using GameTest::CWorkFolder;
using Thalk::CStateCameraInputs;

// The match reads the turn of the match camera through the game: the angle
// of the free camera's controller, whatever the settings or the player turn
// it to, and nothing while no camera state has a controller.
TEST(GameCameraLook, TheMatchReadsTheFreeCamerasControllerAngle)
{
    const std::string strConfig = ConfigWith("<Actors><Game><Camera><Contexts><CameraFree><AngleH>50</AngleH>"
                                             "</CameraFree></Contexts></Camera></Game></Actors>");
    CWorkFolder folder(&strConfig);
    CTestGame game;
    ASSERT_TRUE(game.Init());
    // The free camera binds its commands in the game's command manager.
    std::unique_ptr<Sdk::CInputCommandManager> pCommands;
    if (Sdk::CInputCommandManager::GetInstance() == nullptr)
        pCommands = std::make_unique<Sdk::CInputCommandManager>();
    Thalk::CGameActorsHost* pHost = Thalk::GetGameActorsHost();
    ASSERT_NE(pHost, nullptr);
    float fAngle = 123.0f;
    EXPECT_FALSE(pHost->GetCameraControllerAngle(fAngle)) << "no match camera yet";

    Thalk::CActorCamera* pCamera = Thalk::GetActorGame()->GetCamera();
    ASSERT_NE(pCamera, nullptr);
    ASSERT_TRUE(pCamera->EnsureFreeCamera());
    CStateCameraInputs* pInputs = Thalk::GetCurrentCameraInputs();
    ASSERT_NE(pInputs, nullptr);
    ASSERT_TRUE(pHost->GetCameraControllerAngle(fAngle));
    EXPECT_FLOAT_EQ(fAngle, 50.0f * CStateCameraInputs::DEG_TO_RAD);

    Thalk::CCameraSettings::FindSection()->GetOrCreateChild("Contexts/CameraFree/AngleH")->m_Value.SetFromString("-60");
    pInputs->ReadSettings();
    ASSERT_TRUE(pHost->GetCameraControllerAngle(fAngle));
    EXPECT_FLOAT_EQ(fAngle, -60.0f * CStateCameraInputs::DEG_TO_RAD);

    pCamera->DropForUnload();
    EXPECT_FALSE(pHost->GetCameraControllerAngle(fAngle)) << "the unload popped the camera's states";
    game.Release();
}
} // namespace
