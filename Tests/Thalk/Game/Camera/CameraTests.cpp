/*
 * Drives the root actor's camera through its inputs state and checks the view it produces. Tests
 * write settings into the host's configuration, make the free camera current, then fire key
 * commands or set mouse values and run updates. The state turns settings and input into a distance
 * and angles, from which the camera's node is placed, and the engine camera under it feeds the
 * frustum and picking tests. Settings are read when the state starts or on ReadSettings, so a
 * later change needs that call. Script functions, unloading and the random events that alter the
 * view are covered too.
 */
#include "../GameActorsTestSupport.h"

#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/3d/Gb/3DCamera.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Input/InputCommand.h"
#include "Sdk/Input/InputKey.h"
#include "Sdk/Script/Script.h"
#include "Support/TempDir.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Camera/CameraInputs.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace
{
using Thalk::CStateCameraInputs;
constexpr float RAD = CStateCameraInputs::DEG_TO_RAD;

// A key whose held state the test sets.
class CHeldKey : public Sdk::CInputKey
{
public:
    // Fire changes the held flag before it sends the key to a command, so a handler that asks the
    // key sees the new state.
    bool IsDown() override { return m_bHeld; }
    bool m_bHeld = false;
};

// The root actor with a camera section in the configuration, a command
// manager for the camera's commands and a scene for its engine camera.
class CameraTest : public GameActorsTest::CGameActorsFixture
{
protected:
    // These keys have to be in the configuration before a test makes the free camera, which reads
    // them as it starts. The angles AngleV and AngleH are left out on purpose for the tests: the
    // base view then uses the built-in 45 and -90 degrees at the context's distance of 20.
    CameraTest()
    {
        m_commands.Init();
        Set("Default/AngleHighMid", "60");
        Set("Default/DistanceHighMid", "26");
        Set("Default/AngleLowMid", "30");
        Set("Default/DistanceLowMid", "12");
        Set("Default/AngleVFPS", "15");
        Set("Default/DistanceFPS", "4");
        Set("Default/SwitchCameraPosDelay", "250");
        // The context's own key wins over "Default".
        Set("Default/Distance", "25");
        Set("CameraFree/Distance", "20");
        m_spScene = new NiNode();
    }
    ~CameraTest() override
    {
        // The root goes first, while the command manager that serves its camera still exists.
        ReleaseRoot();
        m_commands.Release();
    }

    void Set(const std::string& strKey, const std::string& strValue)
    {
        // Only the configuration changes here. A running inputs state keeps its old values until
        // ReadSettings is called.
        m_host.m_pConfig->GetOrCreateChild("Actors/Game/Camera/Contexts/" + strKey)->m_Value.SetFromString(strValue);
    }

    // The root's camera actor with its engine camera under the scene and the
    // free camera state current.
    Thalk::CActorCamera* FreeCamera(bool bBuildCamera = true)
    {
        // An existing root is reused, so a test may create it earlier or call this again after an
        // unload. Each step that fails gives null, and the tests assert on that before they go on.
        if (!m_pRoot && !CreateRoot())
            return nullptr;
        Thalk::CActorCamera* pCamera = m_pRoot->GetCamera();
        if (!pCamera)
            return nullptr;
        if (bBuildCamera && !pCamera->SetupCamera(m_spScene, nullptr, nullptr))
            return nullptr;
        // The free state is put in place last, once the engine camera it moves has been built.
        return pCamera->EnsureFreeCamera() ? pCamera : nullptr;
    }

    // Asked anew on each call, as the answer follows the current state: it is null after an
    // unload, so a kept pointer must not be used past that.
    CStateCameraInputs* Inputs() { return Thalk::GetCurrentCameraInputs(); }

    NiPoint3 CameraPosition() const
    {
        const Sdk::C3DVector v = m_pRoot->GetCamera()->GetNodeController()->GetPosition();
        return {v.x, v.y, v.z};
    }

    void Fire(const char* szCommand, bool bDown)
    {
        // The held state has to be set before the signal is sent. The name must be that of a
        // registered command, because the signal found is called without a check.
        m_key.m_bHeld = bDown;
        (*m_commands.FindSignal(szCommand))(&m_key);
    }

    void Frames(int iCount)
    {
        // Each update gets the host's own frame time, so the camera and the host agree on how long
        // a frame lasts.
        for (int i = 0; i < iCount; ++i)
            m_pRoot->GetCamera()->Update(m_host.m_uiFrameMs);
    }

    Sdk::CInputCommandManager m_commands;
    NiNodePtr m_spScene;
    CHeldKey m_key;
};

// The first setup builds a camera of its own under the scene; the second is handed that same
// engine camera. Ownership then ends, yet the kit camera and its node controller must stay the
// same objects, so pointers to them remain good across setups.
TEST_F(CameraTest, TheActorHasNoCameraUntilAMatchGivesItOneAndReusesItsObjects)
{
    ASSERT_NE(CreateRoot(), nullptr);
    Thalk::CActorCamera* pCamera = m_pRoot->GetCamera();
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(pCamera->Get3DCamera(), nullptr);
    EXPECT_EQ(pCamera->GetNiCamera(), nullptr);
    EXPECT_FALSE(Thalk::IsInCameraFrustum(NiPoint3(0.0f, 0.0f, 0.0f), 1000.0f)) << "no camera: nothing on screen";

    ASSERT_TRUE(pCamera->SetupCamera(m_spScene, nullptr, nullptr));
    EXPECT_TRUE(pCamera->OwnsCamera());
    NiCamera* pNiCamera = pCamera->GetNiCamera();
    ASSERT_NE(pNiCamera, nullptr);
    EXPECT_EQ(pNiCamera->GetParent()->GetParent(), m_spScene) << "the kit camera's node sits between";
    EXPECT_NEAR(pCamera->Get3DCamera()->GetAspectRatio(), 800.0f / 600.0f, 1e-5f) << "the options' video mode";
    const Sdk::Gb::C3DCamera* p3D = pCamera->Get3DCamera();
    const Sdk::Gb::C3DNodeController* pController = pCamera->GetNodeController();
    ASSERT_TRUE(pCamera->SetupCamera(m_spScene, pNiCamera, nullptr));
    EXPECT_FALSE(pCamera->OwnsCamera()) << "a given camera is not the actor's";
    EXPECT_EQ(pCamera->Get3DCamera(), p3D);
    EXPECT_EQ(pCamera->GetNodeController(), pController);
    EXPECT_EQ(pCamera->GetNiCamera(), pNiCamera);
    // With neither a scene nor a camera given the call succeeds without building, so callers can't
    // take a true result as proof that a camera was made.
    EXPECT_TRUE(pCamera->SetupCamera(nullptr, nullptr, nullptr)) << "nothing to build is no failure";
}

TEST_F(CameraTest, ContextKeysWinOverDefaultAndMissingKeysKeepTheirDefaults)
{
    // Both ranges go in before the state starts and are found in "Default", since the free
    // camera's own context lacks them. Angles are written in degrees and kept in radians;
    // distances are taken as they are.
    Set("Default/Pos/RangeDist", "(3,28)");
    Set("Default/Angles/RangeY", "(5,70)");
    ASSERT_NE(FreeCamera(), nullptr);
    CStateCameraInputs* pInputs = Inputs();
    ASSERT_NE(pInputs, nullptr);
    EXPECT_EQ(pInputs->GetContext(), "CameraFree");
    EXPECT_FLOAT_EQ(pInputs->GetDistance(), 20.0f);
    EXPECT_FLOAT_EQ(pInputs->GetAngleH(), -90.0f * RAD) << "no key: the default";
    EXPECT_FLOAT_EQ(pInputs->GetAngleV(), 45.0f * RAD);
    EXPECT_FLOAT_EQ(pInputs->GetDistanceRange()[0], 3.0f);
    EXPECT_FLOAT_EQ(pInputs->GetDistanceRange()[1], 28.0f);
    EXPECT_FLOAT_EQ(pInputs->GetAngleVRange()[0], 5.0f * RAD);
    EXPECT_FLOAT_EQ(pInputs->GetAngleVRange()[1], 70.0f * RAD);
    EXPECT_GT(pInputs->GetAngleHRange()[1], 1e30f) << "no horizontal limit";
    EXPECT_EQ(pInputs->GetSwitchDelay(), 250);
    // The host logs a context with a plus as it is entered; the unload test looks for the same
    // name with a minus.
    EXPECT_EQ(m_host.m_vstrContexts.back(), "+CameraFree");
}

TEST_F(CameraTest, PresetsFromTheWheelAndInitPos)
{
    ASSERT_NE(FreeCamera(), nullptr);
    CStateCameraInputs* pInputs = Inputs();
    ASSERT_NE(pInputs, nullptr);
    m_host.m_bMouse = true;
    // The rows run in order and each starts from the preset the one before left. The presets go 0,
    // 1, 2, then 0 and 3 by InitPos, then 2 by the wheel. Only whether szInitPos is null matters,
    // not its text.
    struct CCase
    {
        float fWheel;
        int iFrames;
        const char* szInitPos; // nullptr: no InitPos
        int iPreset;
        float fAngleV;
        float fDistance;
    };
    const CCase aCases[] = {
        {-1.0f, 1, nullptr, 0, 45.0f, 20.0f},                                      // below the base preset: stays
        {1.0f, 1, nullptr, 1, 60.0f, 26.0f},  {1.0f, 2, nullptr, 2, 30.0f, 12.0f}, // never past 2
        {0.0f, 0, "", 0, 45.0f, 20.0f},                                            // InitPos from 2: the base preset
        {0.0f, 0, "", 3, 15.0f, 4.0f},                                             // from 0: first person
        {-1.0f, 1, nullptr, 2, 30.0f, 12.0f},                                      // one step down from 3
    };
    for (const CCase& c : aCases)
    {
        // The wheel counts once per update, so two frames with the wheel up ask for two steps:
        // from 1 that would be 3, but the wheel stops at 2. Rows with no frames run no update,
        // which shows that InitPos acts as soon as the command fires.
        m_host.m_afMouse[2] = c.fWheel;
        Frames(c.iFrames);
        m_host.m_afMouse[2] = 0.0f;
        if (c.szInitPos)
        {
            Fire("InitPos", true);
            Fire("InitPos", false);
        }
        EXPECT_EQ(pInputs->GetPreset(), c.iPreset);
        EXPECT_FLOAT_EQ(pInputs->GetAngleV(), c.fAngleV * RAD);
        EXPECT_FLOAT_EQ(pInputs->GetDistance(), c.fDistance);
    }
}

TEST_F(CameraTest, TheFollowCameraClampsItsDistanceAndAnglesToTheirRanges)
{
    // Only the horizontal range is configured, to 10 degrees either side of -90. The distance and
    // vertical limits expected below, 2 to 30 and 10 to 80 degrees, are the built-in ones.
    Set("Default/Angles/RangeX", "(-100,-80)");
    ASSERT_NE(FreeCamera(), nullptr);
    CStateCameraInputs* pInputs = Inputs();
    ASSERT_NE(pInputs, nullptr);
    struct CCase
    {
        const char* szKey;
        const char* szValue;
        float fDistance;
        float fAngleV;
        float fAngleH;
    };
    const CCase aCases[] = {
        {"Distance", "1", 2.0f, 45.0f, -90.0f},  {"Distance", "31", 30.0f, 45.0f, -90.0f},
        {"Distance", "-5", 2.0f, 45.0f, -90.0f}, {"AngleV", "5", 20.0f, 10.0f, -90.0f},
        {"AngleV", "95", 20.0f, 80.0f, -90.0f},  {"AngleH", "-120", 20.0f, 45.0f, -100.0f},
        {"AngleH", "0", 20.0f, 45.0f, -80.0f},   {"AngleH", "-85", 20.0f, 45.0f, -85.0f},
    };
    for (const CCase& c : aCases)
    {
        // The base values are written back first, so a row changes one value only and doesn't
        // depend on the row before it.
        Set("CameraFree/Distance", "20");
        Set("Default/AngleV", "45");
        Set("Default/AngleH", "-90");
        // The distance has to go into the free camera's own context: that key exists there and
        // would hide a change made in "Default". The angles have no key there, so "Default" is the
        // place that counts.
        Set(std::string(c.szKey == std::string("Distance") ? "CameraFree/" : "Default/") + c.szKey, c.szValue);
        pInputs->ReadSettings();
        Frames(1);
        EXPECT_FLOAT_EQ(pInputs->GetDistance(), c.fDistance) << c.szKey << " " << c.szValue;
        EXPECT_FLOAT_EQ(pInputs->GetAngleV(), c.fAngleV * RAD) << c.szKey << " " << c.szValue;
        EXPECT_FLOAT_EQ(pInputs->GetAngleH(), c.fAngleH * RAD) << c.szKey << " " << c.szValue;
    }
    // With LerpY set, the vertical angle comes from the distance instead of AngleV: (16 - 2) / (30
    // - 2) is 0.5, and 20 + 0.5 * (60 - 20) gives 40 degrees.
    Set("Default/Angles/LerpY", "(20,60)");
    Set("CameraFree/Distance", "16");
    pInputs->ReadSettings();
    Frames(1);
    EXPECT_NEAR(pInputs->GetAngleV(), 40.0f * RAD, 1e-5f) << "half way through (2,30): half way through (20,60)";
}

TEST_F(CameraTest, TheCameraSnapsFirstThenSmoothsTowardItsEyeWhateverTheFrameTime)
{
    for (const std::uint32_t uiMs : {10u, 20u, 50u, 200u})
    {
        // A new root for each frame time gives a new camera, without which the first frame would
        // smooth on from the last position instead of snapping.
        ReleaseRoot();
        m_spScene = new NiNode();
        m_host.m_uiFrameMs = uiMs;
        ASSERT_NE(FreeCamera(), nullptr);
        CStateCameraInputs* pInputs = Inputs();
        ASSERT_NE(pInputs, nullptr);
        Frames(1);
        // The eye lies 20 from the origin at 45 degrees up and -90 degrees around: 20 * cos 45 is
        // 14.142 along -y, and 20 * sin 45 is 14.142 in height.
        const NiPoint3 kFirst = CameraPosition();
        EXPECT_NEAR(kFirst.x, 0.0f, 1e-3f) << uiMs;
        EXPECT_NEAR(kFirst.y, -14.142f, 1e-3f) << uiMs << " ms: exact on the first frame";
        EXPECT_NEAR(kFirst.z, 14.142f, 1e-3f) << uiMs;

        // Turned by a quarter: the camera follows its new eye point over frames.
        Set("Default/AngleH", "0");
        pInputs->ReadSettings();
        // At a horizontal angle of 0 the same distance and height put the eye on the +x side.
        const NiPoint3 kEye(20.0f * std::cos(45.0f * RAD), 0.0f, 20.0f * std::sin(45.0f * RAD));
        float fLast = (CameraPosition() - kEye).Length();
        int iFrames = 0;
        // The distance left must shrink in every single frame, so overshooting or standing still
        // fails at once, even with 200 ms frames. The cap of 2000 frames ends the loop if the
        // camera never gets there.
        while (fLast > 0.01f && iFrames < 2000)
        {
            Frames(1);
            ++iFrames;
            const float fNow = (CameraPosition() - kEye).Length();
            ASSERT_LT(fNow, fLast) << uiMs << " ms, frame " << iFrames;
            fLast = fNow;
        }
        EXPECT_GT(iFrames, 1) << uiMs << " ms: smoothed, not snapped";
        EXPECT_LE(fLast, 0.01f) << uiMs;
        // The configuration outlives the root, so the angle is put back for the next frame time's
        // first position.
        Set("Default/AngleH", "-90");
    }
}

TEST_F(CameraTest, ZoomKeysCountAndRepeatAfterTheirDelay)
{
    ASSERT_NE(FreeCamera(), nullptr);
    CStateCameraInputs* pInputs = Inputs();
    ASSERT_NE(pInputs, nullptr);
    // Frames of 100 ms (the Update argument) against a delay of 250 ms.
    struct CCase
    {
        const char* szKey; // nullptr: no key changes before the frame
        bool bDown;
        int iCount;
        int iStep;
        int iPreset;
    };
    const CCase aCases[] = {
        {"ZoomOut", true, 1, 0, 0},  {nullptr, true, 1, 0, 0},  {nullptr, true, 1, 1, 1},   {nullptr, true, 1, 0, 1},
        {nullptr, true, 1, 0, 1},    {nullptr, true, 1, 1, 2},  {nullptr, true, 1, 0, 2},   {nullptr, true, 1, 0, 2},
        {nullptr, true, 1, 1, 2},                                                          // never past 2
        {"ZoomOut", false, 0, 0, 2}, {nullptr, false, 0, 0, 2}, {nullptr, false, 0, 0, 2}, // up: no repeat
        {"ZoomIn", true, -1, 0, 2},  {nullptr, true, -1, 0, 2}, {nullptr, true, -1, -1, 1}, {"ZoomIn", false, 0, 0, 1},
    };
    m_host.m_uiFrameMs = 100;
    int iFrame = 0;
    for (const CCase& c : aCases)
    {
        if (c.szKey)
            Fire(c.szKey, c.bDown);
        // The count is read before the update because the key event alone changes it. The step and
        // the preset are read after, as only an update produces them.
        EXPECT_EQ(pInputs->GetZoomCount(), c.iCount) << "frame " << iFrame;
        m_pRoot->GetCamera()->Update(100);
        EXPECT_EQ(pInputs->GetZoomStep(), c.iStep) << "frame " << iFrame;
        EXPECT_EQ(pInputs->GetPreset(), c.iPreset) << "frame " << iFrame;
        ++iFrame;
    }
}

// A dialog box switches the camera's inputs off until it is answered: the
// rotation keys then turn nothing, and a turn held as the box shows stops.
TEST_F(CameraTest, TheRotationKeysTurnNothingWhileTheInputsAreOff)
{
    ASSERT_NE(FreeCamera(), nullptr);
    CStateCameraInputs* pInputs = Inputs();
    ASSERT_NE(pInputs, nullptr);
    EXPECT_TRUE(pInputs->IsEnabled());
    Fire("RotateLeft", true);
    EXPECT_EQ(pInputs->GetRotateInput(), -1);
    // Switching off has to clear the turn itself: the key is still held and sends no further event
    // that would stop it.
    pInputs->SetEnabled(false);
    EXPECT_EQ(pInputs->GetRotateInput(), 0) << "the held turn stops with the box";
    // Taken after the inputs went off, so the turn that was held earlier can't account for a later
    // difference.
    const float fAngle = pInputs->GetAngleH();
    Fire("RotateRight", true);
    Frames(5);
    EXPECT_EQ(pInputs->GetRotateInput(), 0);
    EXPECT_FLOAT_EQ(pInputs->GetAngleH(), fAngle);
    // The key let go under the box, then the box answered: still no turn.
    Fire("RotateRight", false);
    pInputs->SetEnabled(true);
    Frames(5);
    EXPECT_FLOAT_EQ(pInputs->GetAngleH(), fAngle);
    // A fresh press is needed once the inputs are on again. It also proves that the unchanged
    // angle above came from the switch and not from a key without effect.
    Fire("RotateRight", true);
    EXPECT_EQ(pInputs->GetRotateInput(), 1);
    Frames(5);
    EXPECT_NE(pInputs->GetAngleH(), fAngle);
}

TEST_F(CameraTest, TheDebugFlyCameraFliesAndKeepsItsBounds)
{
    ASSERT_NE(FreeCamera(), nullptr);
    CStateCameraInputs* pInputs = Inputs();
    ASSERT_NE(pInputs, nullptr);
    Frames(1);
    pInputs->ToggleDebug();
    ASSERT_TRUE(pInputs->IsDebug());
    EXPECT_FLOAT_EQ(pInputs->GetDebugDistance(), 20.0f) << "from the follow camera";
    Fire("TranslateUp", true);
    EXPECT_FLOAT_EQ(pInputs->GetTranslate()[1], 0.1f);
    // After ten frames the offset comes to 10 * 20 * 0.025 * 0.1 = 0.5, on y alone.
    Frames(10);
    // Forward is (-cos A, -sin A) with A = -90 degrees: +y.
    EXPECT_NEAR(pInputs->GetFlyOffset().y, 10 * 20 * 0.025f * 0.1f, 1e-4f);
    EXPECT_NEAR(pInputs->GetFlyOffset().x, 0.0f, 1e-4f);
    Fire("TranslateUp", false);
    EXPECT_FLOAT_EQ(pInputs->GetTranslate()[1], 0.0f);

    m_host.m_bMouse = true;
    // The rows build on each other: the wheel values are large enough to run into a limit from
    // wherever the distance stands, and the mouse rows keep the 50 that the second row reached.
    // The vertical angle is in radians here, so its upper limit of 1.5 is just under a right
    // angle.
    struct CCase
    {
        float fWheel;
        float fMouseY;
        float fDistance;
        float fAngleV;
    };
    const CCase aCases[] = {
        {4000.0f, 0.0f, 1.0f, 45.0f * RAD},   // wheel up: closer, not below 1
        {-8000.0f, 0.0f, 50.0f, 45.0f * RAD}, // wheel down: not beyond 50
        {0.0f, 10.0f, 50.0f, 1.5f},           // mouse down while rotating: not above 1.5
        {0.0f, -10.0f, 50.0f, 0.0f},          // and not below 0
    };
    // Mouse movement turns the view only while this command is held, so it stays down for all
    // rows; the wheel rows leave the angle alone because their mouse movement is 0.
    Fire("MouseRotate", true);
    for (const CCase& c : aCases)
    {
        m_host.m_afMouse[1] = c.fMouseY;
        m_host.m_afMouse[2] = c.fWheel;
        Frames(1);
        EXPECT_FLOAT_EQ(pInputs->GetDebugDistance(), c.fDistance);
        EXPECT_NEAR(pInputs->GetDebugAngleV(), c.fAngleV, 1e-5f);
    }
    m_host.m_afMouse[1] = m_host.m_afMouse[2] = 0.0f;
    pInputs->ToggleDebug();
    EXPECT_FALSE(pInputs->IsDebug());
    EXPECT_EQ(pInputs->GetPreset(), 1) << "back to the follow camera on the high-mid preset";
    EXPECT_FLOAT_EQ(pInputs->GetDistance(), 26.0f);
}

TEST_F(CameraTest, FrustumPlanesPutASphereOnTheNearPlaneOutside)
{
    ASSERT_NE(FreeCamera(), nullptr);
    Frames(1);
    // The camera's node has moved, and the frustum is computed from world transforms, so the scene
    // must be updated before any frustum question.
    m_spScene->Update(0.0f);
    EXPECT_TRUE(Thalk::IsInCameraFrustum(NiPoint3(0.0f, 0.0f, 0.0f), 0.0f)) << "the target is on screen";
    EXPECT_FALSE(Thalk::IsInCameraFrustum(NiPoint3(0.0f, -40.0f, 40.0f), 1.0f)) << "behind the camera";
    NiCamera* pCamera = m_pRoot->GetCamera()->GetNiCamera();
    ASSERT_NE(pCamera, nullptr);
    NiPlane akPlanes[6];
    pCamera->GetWorldFrustumPlanes(akPlanes);
    // Half way between the camera and its near plane, on the view axis.
    const NiPoint3 kAt = CameraPosition();
    const NiPoint3 kView = (NiPoint3(0.0f, 0.0f, 0.0f) - kAt) * (1.0f / kAt.Length());
    const NiPoint3 kPoint = kAt + kView * (0.5f * pCamera->GetViewFrustum().m_fNear);
    // Plane 0 is the near plane and its distance is negative on the camera's side. A sphere of
    // radius -fD around this point just touches the plane from outside; 0.001 more makes it reach
    // in.
    const float fD = akPlanes[0].Distance(kPoint);
    ASSERT_LT(fD, 0.0f);
    EXPECT_FALSE(Thalk::IsInCameraFrustum(kPoint, -fD)) << "d = -r counts as outside";
    EXPECT_TRUE(Thalk::IsInCameraFrustum(kPoint, -fD + 0.001f));
}

TEST_F(CameraTest, ScriptFunctionsReadChangeAndSaveTheSettings)
{
    ::Test::CTempDir dir;
    // SaveCam writes below the user folder, so that is pointed at a temporary directory before any
    // script runs.
    m_host.m_strUserFolder = dir.Path().string();
    Sdk::CScript script;
    ASSERT_TRUE(script.Init(nullptr));
    ASSERT_NE(CreateRoot(), nullptr);
    ASSERT_TRUE(m_pRoot->GetCamera()->SetupCamera(m_spScene, nullptr, nullptr));
    // The menus camera has no inputs: nothing is read, changed or saved.
    ASSERT_TRUE(m_pRoot->GetCamera()->PushState(new Thalk::CStateCameraMenus(), 0));
    Thalk::CStateCameraInputs kRegistrar;
    // The answer '#' means that there is no value. A failing assert inside the script makes
    // RunString fail, so one check covers both the call and the value it gave.
    EXPECT_TRUE(script.RunString("assert(GetCam('Distance') == '#')"));
    EXPECT_TRUE(script.RunString("SetCam('Distance', '9')"));
    EXPECT_TRUE(script.RunString("SaveCam()"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Camera"));
    EXPECT_EQ(m_host.m_pConfig->GetChild("Actors/Game/Camera/Contexts/CameraFree/Distance")->m_Value.ToString(), "20");

    ASSERT_TRUE(m_pRoot->GetCamera()->EnsureFreeCamera());
    CStateCameraInputs* pInputs = Inputs();
    ASSERT_NE(pInputs, nullptr);
    EXPECT_TRUE(script.RunString("assert(GetCam('Distance') == '20')")) << "the context's value";
    EXPECT_TRUE(script.RunString("assert(GetCam('DistanceFPS') == '4')")) << "from Default";
    EXPECT_TRUE(script.RunString("assert(GetCam('Nothing') == '#')"));
    EXPECT_TRUE(script.RunString("assert(GetCam() == '#')")) << "no key";
    EXPECT_TRUE(script.RunString("assert(GetCam('') == '#')"));
    EXPECT_TRUE(script.RunString("assert(GetCam('../../Game') == '#')"));
    EXPECT_TRUE(script.RunString("SetCam('Distance', '12')"));
    EXPECT_FLOAT_EQ(pInputs->GetDistance(), 12.0f) << "the settings are read again";
    // The value is given as a number and stored as text. DistanceLowMid exists only in "Default",
    // so it is changed there and no copy is made in the free camera's context.
    EXPECT_TRUE(script.RunString("SetCam('DistanceLowMid', 11)"));
    EXPECT_TRUE(script.RunString("assert(GetCam('DistanceLowMid') == '11')")) << "changed in Default";
    EXPECT_TRUE(script.RunString("SetCam('Invented', '3')"));
    EXPECT_TRUE(script.RunString("SetCam('Distance')")) << "no value: nothing";
    EXPECT_TRUE(script.RunString("SetCam()"));
    EXPECT_EQ(m_host.m_pConfig->GetChild("Actors/Game/Camera/Contexts/Default/Invented"), nullptr)
        << "no key is created";
    EXPECT_TRUE(script.RunString("SetCam('Distance', 'far')"));
    EXPECT_FLOAT_EQ(pInputs->GetDistance(), 0.0f) << "a text that is no number reads as 0";
    // Each round first sets 12, so a value that was taken over would show. 1e39 belongs here as it
    // is above the largest float, about 3.4e38, and would turn into infinity.
    for (const char* szHostile : {"nan", "inf", "-inf", "1e39"})
    {
        EXPECT_TRUE(script.RunString(std::string("SetCam('Distance', '12'); SetCam('Distance', '") + szHostile + "')"));
        EXPECT_FLOAT_EQ(pInputs->GetDistance(), 12.0f) << szHostile << ": no finite number, no change";
        EXPECT_TRUE(script.RunString(std::string("SetCam('AngleV', '") + szHostile + "')"));
        EXPECT_FLOAT_EQ(pInputs->GetAngleV(), 45.0f * RAD) << szHostile;
    }
    // 15 differs from the configured 20 and the 12 used above, so finding it in the file proves
    // that the latest value was saved.
    EXPECT_TRUE(script.RunString("SetCam('Distance', '15')"));

    EXPECT_TRUE(script.RunString("SaveCam()"));
    const std::filesystem::path kSaved = dir.Path() / "Camera" / "Camera.xml";
    ASSERT_TRUE(std::filesystem::exists(kSaved));
    const std::string strSaved = ::Test::CTempDir::ReadFile(kSaved);
    EXPECT_NE(strSaved.find("<Distance>15</Distance>"), std::string::npos) << strSaved;
    EXPECT_NE(strSaved.find("<DistanceLowMid>11</DistanceLowMid>"), std::string::npos) << strSaved;
    std::unique_ptr<Sdk::CDataTree> pLoaded(
        Sdk::CDataTreeFile::GetInstance().LoadByExtension(nullptr, Sdk::CPath(kSaved.string()), false, false));
    ASSERT_NE(pLoaded, nullptr);
    // The saved file holds the camera section itself, so the path starts at "Contexts" and not at
    // "Actors/Game/Camera".
    ASSERT_NE(pLoaded->GetChild("Contexts/CameraFree/Distance"), nullptr);
    EXPECT_EQ(pLoaded->GetChild("Contexts/CameraFree/Distance")->m_Value.ToString(), "15");
    // The root goes before the script. The fixture's destructor releases the root again, so
    // ReleaseRoot has to bear a second call.
    ReleaseRoot();
    script.Release();
}
} // namespace

namespace
{
TEST_F(CameraTest, TheMouseRayGoesThroughTheCameraToItsFrustumEdges)
{
    Thalk::CPickRay kRay;
    ASSERT_NE(CreateRoot(), nullptr);
    // The root exists but has no engine camera, which must give no ray. The window of zero width
    // further down is refused as well, though a camera is there.
    EXPECT_FALSE(Thalk::GetCameraRay(400, 300, 800, 600, kRay)) << "no camera yet";
    ASSERT_NE(FreeCamera(), nullptr);
    Frames(1);
    m_spScene->Update(0.0f);
    NiCamera* pCamera = m_pRoot->GetCamera()->GetNiCamera();
    ASSERT_NE(pCamera, nullptr);
    EXPECT_FALSE(Thalk::GetCameraRay(400, 300, 0, 600, kRay)) << "an empty window";
    NiPlane akPlanes[6];
    pCamera->GetWorldFrustumPlanes(akPlanes);
    // Each pixel names the side planes its ray must lie in. Pixel (0, 0) is the top left corner
    // and lies in planes 2 and 4, (800, 600) the bottom right one in 3 and 5, and the centre lies
    // in none of them.
    struct CCase
    {
        long lX;
        long lY;
        int aiOnPlanes[2]; // -1: none
    };
    // Left, right, top, bottom are planes 2 to 5.
    const CCase aCases[] = {
        {400, 300, {-1, -1}}, {0, 300, {2, -1}}, {800, 300, {3, -1}}, {400, 0, {4, -1}},
        {400, 600, {5, -1}},  {0, 0, {2, 4}},    {800, 600, {3, 5}},
    };
    for (const CCase& c : aCases)
    {
        ASSERT_TRUE(Thalk::GetCameraRay(c.lX, c.lY, 800, 600, kRay)) << c.lX << "," << c.lY;
        EXPECT_NEAR(kRay.m_kDirection.Length(), 1.0f, 1e-5f);
        EXPECT_NEAR((kRay.m_kOrigin - CameraPosition()).Length(), 0.0f, 1e-4f) << "from the eye";
        // The side planes all meet in the eye, so the ray's origin is on each of them and tells
        // nothing. A point 10 units out separates an edge ray from one inside: the former stays on
        // its plane, the latter is clearly in front of it.
        const NiPoint3 kFar = kRay.m_kOrigin + kRay.m_kDirection * 10.0f;
        for (int iPlane = 2; iPlane < 6; ++iPlane)
        {
            const bool bOn = iPlane == c.aiOnPlanes[0] || iPlane == c.aiOnPlanes[1];
            if (bOn)
                EXPECT_NEAR(akPlanes[iPlane].Distance(kFar), 0.0f, 1e-3f) << c.lX << "," << c.lY << " plane " << iPlane;
            else
                EXPECT_GT(akPlanes[iPlane].Distance(kFar), 0.01f) << c.lX << "," << c.lY << " plane " << iPlane;
        }
    }
    // The centre pixel looks at the target the camera aims at.
    ASSERT_TRUE(Thalk::GetCameraRay(400, 300, 800, 600, kRay));
    // Both vectors have length 1, so a dot product of 1 means that they point the same way.
    const NiPoint3 kToTarget = (NiPoint3(0.0f, 0.0f, 0.0f) - kRay.m_kOrigin).UnitVector();
    EXPECT_NEAR(kRay.m_kDirection.Dot(kToTarget), 1.0f, 1e-5f);
}
} // namespace

namespace
{
TEST_F(CameraTest, TheUnloadPopsTheStatesAndTakesTheMadeCameraOutOfTheScene)
{
    // The second round uses the same root and scene, which shows that a camera can be built again
    // after an unload and that it leaves nothing behind either time.
    for (int iMatch = 0; iMatch < 2; ++iMatch)
    {
        Thalk::CActorCamera* pCamera = FreeCamera();
        ASSERT_NE(pCamera, nullptr) << "match " << iMatch;
        // A second state on top of the first makes sure that the unload empties the whole stack
        // and not just its top.
        ASSERT_TRUE(pCamera->PushState(new Thalk::CStateCameraFree(), 0));
        EXPECT_EQ(m_spScene->GetChildCount(), 1u);
        pCamera->DropForUnload();
        EXPECT_EQ(pCamera->GetNbStates(), 0u);
        EXPECT_EQ(pCamera->Get3DCamera(), nullptr);
        EXPECT_EQ(pCamera->GetNiCamera(), nullptr);
        EXPECT_EQ(Thalk::GetCurrentCameraInputs(), nullptr);
        EXPECT_EQ(m_spScene->GetChildCount(), 0u) << "match " << iMatch << ": nothing left in the scene";
    }
    EXPECT_EQ(m_host.m_vstrContexts.back(), "-CameraFree");
}

TEST_F(CameraTest, OnBoardModeTakesTheFirstPersonViewAndGivesTheNormalOneBack)
{
    ASSERT_NE(FreeCamera(), nullptr);
    CStateCameraInputs* pInputs = Inputs();
    ASSERT_NE(pInputs, nullptr);
    Frames(1);
    EXPECT_FALSE(pInputs->IsRecentring());
    struct CCase
    {
        bool bOnBoard;
        int iMode;
        float fAngleV;
        float fDistance;
    };
    // The on-board rows take their 15 degrees and 4 units from the first person keys. If the
    // second one kept the current view as the normal one, the rows after it would return 15 and 4
    // instead of 45 and 20. Leaving twice must change nothing either.
    const CCase aCases[] = {
        {true, 3, 15.0f, 4.0f},
        {true, 3, 15.0f, 4.0f}, // twice: the normal view is kept once
        {false, 0, 45.0f, 20.0f},
        {false, 0, 45.0f, 20.0f},
    };
    for (const CCase& c : aCases)
    {
        pInputs->SetOnBoard(c.bOnBoard);
        EXPECT_EQ(pInputs->GetMode(), c.iMode);
        EXPECT_FLOAT_EQ(pInputs->GetAngleV(), c.fAngleV * RAD);
        EXPECT_FLOAT_EQ(pInputs->GetDistance(), c.fDistance);
    }
    Fire("RotateRight", true);
    Frames(1);
    Fire("RotateRight", false);
    EXPECT_GT(pInputs->GetRotationAngle(), -90.0f * RAD) << "turned by the key";
    // The call only asks for the move; the next update carries it out and clears the request.
    pInputs->Recentre();
    EXPECT_TRUE(pInputs->IsRecentring());
    Frames(1);
    EXPECT_FALSE(pInputs->IsRecentring()) << "one update snaps";
}
// The end of the on-board camera game gives the camera its normal view back;
// the end of another game leaves the mode alone.
TEST_F(CameraTest, TheEndOfTheOnBoardGameGivesTheNormalViewBack)
{
    ASSERT_NE(FreeCamera(), nullptr);
    CStateCameraInputs* pInputs = Inputs();
    ASSERT_NE(pInputs, nullptr);
    Thalk::RandomEventsManager& kEvents = Thalk::RandomEventsManager::GetInstance();
    // The order matters: the upside-down game ends first and must leave the on-board mode on, then
    // the on-board game ends and must restore the normal view, whose distance is checked after the
    // loop.
    for (const Thalk::RandomEventType eType : {Thalk::RANDOM_EVENT_UPSIDE_DOWN, Thalk::RANDOM_EVENT_ON_BOARD_CAMERA})
    {
        pInputs->SetOnBoard(true);
        // A time of -1 makes the game a running one; the upside-down test passes 1000 for a game
        // that is merely announced.
        kEvents.SetCurrentEvent(eType, -1.0f);
        kEvents.EndTreasureGame();
        EXPECT_EQ(pInputs->GetMode(), eType == Thalk::RANDOM_EVENT_ON_BOARD_CAMERA ? CStateCameraInputs::MODE_NORMAL
                                                                                   : CStateCameraInputs::MODE_ON_BOARD)
            << eType;
    }
    EXPECT_FLOAT_EQ(pInputs->GetDistance(), 20.0f);
    // The events manager is a singleton, so it is reset to keep this event out of later tests.
    kEvents.Reset();
}

// While the upside-down game runs the camera is turned half a turn about its
// own y axis: its x and z axes point the other way, its y axis and its place
// stay; once the game is over the view is the normal one again.
TEST_F(CameraTest, TheUpsideDownGameTurnsTheViewHalfATurnWhileItRuns)
{
    ASSERT_NE(FreeCamera(), nullptr);
    Frames(1);
    const NiAVObject* pNode = m_pRoot->GetCamera()->GetNodeController()->GetNode();
    ASSERT_NE(pNode, nullptr);
    const NiPoint3 kPlace = CameraPosition();
    // The columns of the node's rotation are its axes. The lambda reads them at each call, so the
    // copies in akNormal are what later frames are compared with.
    const auto Axis = [&](unsigned int i) { return pNode->GetRotate().GetCol(i); };
    const NiPoint3 akNormal[3] = {Axis(0), Axis(1), Axis(2)};
    Thalk::RandomEventsManager& kEvents = Thalk::RandomEventsManager::GetInstance();
    // Announced only: nothing turns yet.
    kEvents.SetCurrentEvent(Thalk::RANDOM_EVENT_UPSIDE_DOWN, 1000.0f);
    Frames(1);
    EXPECT_NEAR((Axis(0) - akNormal[0]).Length(), 0.0f, 1e-4f);
    kEvents.SetCurrentEvent(Thalk::RANDOM_EVENT_UPSIDE_DOWN, -1.0f);
    Frames(1);
    EXPECT_NEAR((CameraPosition() - kPlace).Length(), 0.0f, 1e-3f);
    // A sum near zero means that the axis is now the opposite of the stored one; a difference near
    // zero means that it stayed. Turning half way about y reverses x and z and keeps y.
    EXPECT_NEAR((Axis(0) + akNormal[0]).Length(), 0.0f, 1e-4f) << "the view direction turned";
    EXPECT_NEAR((Axis(1) - akNormal[1]).Length(), 0.0f, 1e-4f) << "about the camera's own y axis";
    EXPECT_NEAR((Axis(2) + akNormal[2]).Length(), 0.0f, 1e-4f);
    kEvents.EndTreasureGame();
    Frames(1);
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_NEAR((Axis(i) - akNormal[i]).Length(), 0.0f, 1e-4f) << i;
    kEvents.Reset();
}
} // namespace
