#pragma once

#include "Platform/Gamebryo/NiMath.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Sdk
{
class CDataTree;
class CInputCommandContext;
class CInputKey;
} // namespace Sdk

namespace Thalk
{
class CActorCamera;
class CCharacter;

// The camera settings of one context: a key is looked up in the context's
// child of "Contexts" first, then in "Default".
class CCameraSettings
{
public:
    // The camera section: "Actors" / "Game" / "Camera" of the game configuration.
    static Sdk::CDataTree* FindSection();
    CCameraSettings(Sdk::CDataTree* pSection, const std::string& strContext);

    Sdk::CDataTree* Find(const std::string& strKey) const;
    // A level's "Camera.xml": each child of its "Contexts" node takes the
    // place of the section's context of that name (moved out of the file);
    // nothing when either "Contexts" node is missing. Answers how many moved.
    static int ReplaceContexts(Sdk::CDataTree& kLevelFile, Sdk::CDataTree* pSection);
    // Each leaves the value unchanged when neither node has the key or when
    // it is no finite number ("nan" from a script would put the camera nowhere).
    bool ReadFloat(const std::string& strKey, float& fValue) const;
    void ReadDegrees(const std::string& strKey, float& fRadians) const;
    void ReadPair(const std::string& strKey, float afPair[2], bool bDegrees) const;
    void ReadInt(const std::string& strKey, std::int32_t& iValue) const;

private:
    Sdk::CDataTree* m_pContext = nullptr;
    Sdk::CDataTree* m_pDefault = nullptr;
};

// The match camera's settings, commands and per-frame placement: the follow
// camera around the viewed character and the debug fly camera.
class CStateCameraInputs
{
public:
    static constexpr float DEG_TO_RAD = static_cast<float>(3.14159265358979323846 / 180.0);
    static constexpr float NO_LIMIT = 3.402823466e+38f;
    static constexpr std::int32_t PRESET_BASE = 0;
    static constexpr std::int32_t PRESET_HIGH_MID = 1;
    static constexpr std::int32_t PRESET_LOW_MID = 2;
    static constexpr std::int32_t PRESET_FIRST_PERSON = 3;
    static constexpr std::int32_t MODE_NORMAL = 0;
    static constexpr std::int32_t MODE_ON_BOARD = 3;

    // Registers "SaveCam", "GetCam" and "SetCam" with the script host.
    CStateCameraInputs();
    virtual ~CStateCameraInputs();

    bool Init(CActorCamera* pCamera, const std::string& strContext);
    void Release();
    void ReadSettings();
    void Enter();
    void Exit();
    void UpdateFollow(std::uint32_t uiDt);
    void UpdateDebug(std::uint32_t uiDt);
    void SetPreset(std::int32_t iIndex);
    void ChangePreset(std::int32_t iStep);
    void ToggleDebug();
    void ToggleFirstPerson();

    // What the match reads and sets: the horizontal angle, the re-centre
    // request (the next update snaps on the viewed character) and the
    // on-board mode, whose view values are those of the first-person preset.
    float GetRotationAngle() const { return m_fAngleH; }
    void Recentre() { m_bSnap = true; }
    bool IsRecentring() const { return m_bSnap; }
    std::int32_t GetMode() const { return m_iMode; }
    void SetOnBoard(bool bOnBoard);

    // The command handlers, by their command names.
    void OnTranslateLeft(Sdk::CInputKey* pKey);
    void OnTranslateRight(Sdk::CInputKey* pKey);
    void OnTranslateUp(Sdk::CInputKey* pKey);
    void OnTranslateDown(Sdk::CInputKey* pKey);
    void OnCameraDebug(Sdk::CInputKey* pKey);
    void OnCameraFollowHero(Sdk::CInputKey* pKey);
    void OnZoomIn(Sdk::CInputKey* pKey);
    void OnZoomOut(Sdk::CInputKey* pKey);
    void OnMouseRotate(Sdk::CInputKey* pKey);
    void OnRotateLeft(Sdk::CInputKey* pKey);
    void OnRotateRight(Sdk::CInputKey* pKey);
    void OnInitPos(Sdk::CInputKey* pKey);

    std::int32_t GetPreset() const { return m_iPreset; }
    bool IsDebug() const { return m_bDebug; }
    bool IsFollowingHero() const { return m_bFollowHero; }
    float GetAngleH() const { return m_fAngleH; }
    float GetAngleV() const { return m_fAngleV; }
    float GetDistance() const { return m_fDistance; }
    float GetDebugDistance() const { return m_fDebugDistance; }
    float GetDebugAngleH() const { return m_afDebugAngles[0]; }
    float GetDebugAngleV() const { return m_afDebugAngles[1]; }
    const NiPoint3& GetTarget() const { return m_kTarget; }
    const NiPoint3& GetFlyOffset() const { return m_kFlyOffset; }
    const float* GetTranslate() const { return m_afTranslate; }
    std::int32_t GetRotateInput() const { return m_iRotate; }
    // Off while a dialog box waits for its answer: the rotation keys then
    // turn nothing, and a rotation held as the box shows stops.
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled);
    std::int32_t GetZoomCount() const { return m_iZoomCount; }
    // The zoom step the latest update raised and took to the presets: -1 in
    // (one preset down), +1 out (one preset up), 0 none.
    std::int32_t GetZoomStep() const { return m_iZoomStep; }
    std::int32_t GetSwitchDelay() const { return m_iSwitchDelay; }
    const float* GetDistanceRange() const { return m_afRangeDist; }
    const float* GetAngleHRange() const { return m_afRangeX; }
    const float* GetAngleVRange() const { return m_afRangeY; }
    const std::string& GetContext() const { return m_strContext; }
    Sdk::CInputCommandContext* GetCommands() const { return m_pCommands.get(); }

private:
    // The mouse of the frame: (mx, my) while rotating, and the wheel.
    void ReadMouse(float& fX, float& fY, float& fWheel) const;
    // The viewed character, with its position at height 1; null without one.
    static const CCharacter* GetViewedPosition(NiPoint3& kPosition);
    // Places and aims the camera; nothing without a node controller.
    void PlaceCamera(const NiPoint3& kEye, float fFactor);
    float LerpAngleV(float fDistance) const;
    void CountZoom(Sdk::CInputKey* pKey, std::int32_t iDown);
    void OnRotateKey(Sdk::CInputKey* pKey, std::int32_t iTurn);
    void ClearInputs();

    std::int32_t m_iPreset = PRESET_BASE;
    std::string m_strContext;
    bool m_bMouseRotate = false;
    bool m_bSnap = true;
    bool m_bDebug = false;
    bool m_bFollowHero = false;
    bool m_bEnabled = true;
    float m_afTranslate[2] = {0.0f, 0.0f};
    std::int32_t m_iRotate = 0;
    float m_fAngleH = -90.0f * DEG_TO_RAD;
    float m_fAngleV = 45.0f * DEG_TO_RAD;
    float m_fDistance = 20.0f;
    float m_fBaseAngleV = 45.0f * DEG_TO_RAD;
    float m_fBaseDistance = 20.0f;
    float m_fAngleHighMid = 0.0f;
    float m_fDistanceHighMid = 0.0f;
    float m_fAngleLowMid = 0.0f;
    float m_fDistanceLowMid = 0.0f;
    float m_fAngleVFPS = 0.0f;
    float m_fDistanceFPS = 0.0f;
    float m_afRangeDist[2] = {2.0f, 30.0f};
    float m_afRangeX[2] = {-NO_LIMIT, NO_LIMIT};
    float m_afRangeY[2] = {10.0f * DEG_TO_RAD, 80.0f * DEG_TO_RAD};
    float m_afLerpY[2] = {0.0f, 0.0f};
    float m_fSpeedKeyboard = 90.0f * DEG_TO_RAD;
    float m_fSpeedMouse = 90.0f * DEG_TO_RAD;
    NiPoint3 m_kTarget = NiPoint3::ZERO;
    NiPoint3 m_kLastViewed = NiPoint3::ZERO;
    NiPoint3 m_kFlyOffset = NiPoint3::ZERO;
    float m_fDebugDistance = 0.0f;
    float m_afDebugAngles[2] = {0.0f, 0.0f};
    std::int32_t m_iZoomCount = 0;
    std::int32_t m_iZoomTimer = -1;
    std::int32_t m_iZoomStep = 0;
    std::int32_t m_iSwitchDelay = 0;
    std::int32_t m_iMode = MODE_NORMAL;
    float m_afNormalView[2] = {0.0f, 0.0f};
    std::unique_ptr<Sdk::CInputCommandContext> m_pCommands;
    CActorCamera* m_pCamera = nullptr;
};
} // namespace Thalk
