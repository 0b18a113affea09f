/*
 * Turns camera key commands, mouse movement and configured settings into an eye position and a
 * target, and drives the camera actor's node controller with them each frame. The free state owns
 * an inputs object, enters and exits it with itself, and updates it in one of two modes: following
 * the viewed character or flying in debug. Settings are looked up in a context of the shared
 * configuration tree first and in its default context second. The script functions and a level's
 * camera file change that same tree, and live values follow once the settings are read again. Key
 * handlers only change flags and counters, or switch presets and modes; the next update turns the
 * result into movement.
 */
#include "Thalk/Game/Actors/Camera/CameraInputs.h"

#include "Gfx/Object.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/3d/Gb/3DCamera.h"
#include "Sdk/App/Game.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/Input/InputCommand.h"
#include "Sdk/Input/InputKey.h"
#include "Sdk/Script/Script.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"

#include <algorithm>
#include <cmath>

namespace Thalk
{
namespace
{
constexpr const char* SAVE_FILE = "Camera/Camera.xml";
constexpr float TRANSLATE_STEP = 0.1f;
// Eye-to-target distances between which the follow camera's catch-up speed rises from its slowest
// to its fastest.
constexpr float FOLLOW_NEAR = 2.0f;
constexpr float FOLLOW_FAR = 20.0f;
constexpr float UPSIDE_DOWN_TURN = 3.14159265358979f;

// Moves a towards b by the share k / (1 + k), so a k of zero or more never overshoots, however
// long the frame. With k = 0 the result is a, with k = 1 it is halfway, and a k of 0.32 covers
// about 24% of the gap.
NiPoint3 Smooth(const NiPoint3& a, const NiPoint3& b, float k)
{
    return (a + b * k) * (1.0f / (1.0f + k));
}

// An exact comparison, because an all-zero point serves as the mark for "not placed yet": the
// target and the camera position jump to their goal from it instead of gliding.
bool IsZero(const NiPoint3& p)
{
    return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f;
}

// Dir(h, v) scaled to the length; too short a direction stays zero.
NiPoint3 Offset(float fH, float fV, float fLength)
{
    // fH turns around the z axis and fV lifts above the ground plane, both in radians. With -90
    // degrees, 45 degrees and a length of 20 the offset is about (0, -14.1, 14.1).
    NiPoint3 d(std::cos(fH) * std::cos(fV), std::sin(fH) * std::cos(fV), std::sin(fV));
    const float fNorm = d.Length();
    if (fNorm < 0.000001f)
        return NiPoint3::ZERO;
    return d * (fLength / fNorm);
}

// The upper bound is applied last, so it wins if a configured pair is reversed: 10 against {30, 2}
// becomes 30 and then 2. std::clamp would have undefined behaviour for such a pair.
float Clamp(float f, const float afRange[2])
{
    if (f < afRange[0])
        f = afRange[0];
    if (f > afRange[1])
        f = afRange[1];
    return f;
}

void LogFollow(const CCharacter& kViewed, const NiPoint3& kAt)
{
    Sdk::CGame* pGame = Sdk::GetGame();
    Sdk::CLog::Printf(pGame ? pGame->GetLog() : nullptr, "Camera follows %s at %3.6f %3.6f", kViewed.GetName().c_str(),
                      static_cast<double>(kAt.x), static_cast<double>(kAt.y));
}

// A null key counts as released, so the handlers below take their release path for it.
bool IsDown(Sdk::CInputKey* pKey)
{
    return pKey && pKey->IsDown();
}

// Writes the whole camera section, with values changed through SetCam, to the user folder. Angles
// and distances that keys or the mouse have changed are not in the tree and so are not saved.
// Nothing is written without current camera inputs or a user folder.
int ScriptSaveCam(lua_State*)
{
    const CGameActorsHost* pHost = GetGameActorsHost();
    const Sdk::CDataTree* pSection = CCameraSettings::FindSection();
    if (!GetCurrentCameraInputs() || !pHost || !pSection)
        return 0;
    const std::string strFolder = pHost->GetUserFolder();
    if (strFolder.empty())
        return 0;
    const Sdk::CPath path = Sdk::CPath(strFolder) / Sdk::CPath(SAVE_FILE);
    Sdk::CreateDirectories(path.GetParent());
    Sdk::CDataTreeFile::GetInstance().Save(pSection, "Camera", nullptr, path, -1, false);
    return 0;
}

// Hands the script one string: the value found for the key, or "#" when there is no argument, no
// current camera inputs or no such key.
int ScriptGetCam(lua_State*)
{
    Sdk::CScript* pScript = Sdk::CScript::GetInstance();
    if (!pScript)
        return 0;
    std::string strValue = "#";
    CStateCameraInputs* pInputs = GetCurrentCameraInputs();
    if (pScript->GetNbArgs() > 0)
    {
        const std::string strKey = pScript->PopArgString(0);
        const CCameraSettings kSettings(CCameraSettings::FindSection(), pInputs ? pInputs->GetContext() : "");
        const Sdk::CDataTree* pNode = pInputs ? kSettings.Find(strKey) : nullptr;
        if (pNode)
            strValue = pNode->m_Value.ToString();
    }
    pScript->PushString(strValue);
    return 1;
}

// Changes an existing setting and applies it at once. A key found only in the default context is
// changed there, so other contexts that fall back on it see the new value too. An unknown key
// creates no node.
int ScriptSetCam(lua_State*)
{
    Sdk::CScript* pScript = Sdk::CScript::GetInstance();
    CStateCameraInputs* pInputs = GetCurrentCameraInputs();
    if (!pScript || pScript->GetNbArgs() < 2)
        return 0;
    const std::string strKey = pScript->PopArgString(0);
    // Index 0 again: this relies on the first call having taken the key off the arguments, which
    // leaves the value in front.
    const std::string strValue = pScript->PopArgString(0);
    if (!pInputs)
        return 0;
    const CCameraSettings kSettings(CCameraSettings::FindSection(), pInputs->GetContext());
    if (Sdk::CDataTree* pNode = kSettings.Find(strKey))
        pNode->m_Value.SetFromString(strValue);
    // This reads every setting, not just the changed one, so the current angles and distance also
    // go back to their configured values.
    pInputs->ReadSettings();
    return 0;
}
} // namespace

// Moves the contexts of a level's camera file into the section, replacing those with the same name
// and leaving the others. It returns the number moved, or 0 when either side has no "Contexts".
// Only the tree changes: live inputs keep their values until ReadSettings runs.
int CCameraSettings::ReplaceContexts(Sdk::CDataTree& kLevelFile, Sdk::CDataTree* pSection)
{
    // The file's root may be the "Contexts" node itself or hold it as a child.
    Sdk::CDataTree* pFrom = kLevelFile.m_strName == "Contexts" ? &kLevelFile : kLevelFile.FindChild("Contexts");
    Sdk::CDataTree* pTo = pSection ? pSection->GetChild("Contexts") : nullptr;
    if (!pFrom || !pTo)
        return 0;
    // The pointers are collected first because they can no longer be reached through the file's
    // tree once it has detached its children.
    std::vector<Sdk::CDataTree*> vpMoved;
    for (int i = 0; i < pFrom->GetNbChildren(); ++i)
        vpMoved.push_back(pFrom->GetChildAt(i));
    // The file's tree gives its children up; the section owns them after.
    pFrom->DetachChildren();
    for (Sdk::CDataTree* pContext : vpMoved)
    {
        // The loop removes every child of that name, not just the first. If the level file names a
        // context twice, the later one therefore replaces the earlier.
        while (const Sdk::CDataTree* pOld = pTo->GetChild(pContext->m_strName))
            pTo->RemoveChild(pOld);
        pTo->AddChild(pContext);
    }
    return static_cast<int>(vpMoved.size());
}

Sdk::CDataTree* CCameraSettings::FindSection()
{
    const CGameActorsHost* pHost = GetGameActorsHost();
    // The configuration is the game's to change: the script functions and the
    // level's camera file write into it.
    auto* pGame = const_cast<Sdk::CDataTree*>(pHost ? pHost->GetGameConfig() : nullptr);
    return pGame ? pGame->GetChild("Actors/Game/Camera") : nullptr;
}

// Keeps plain pointers into the tree, so an object should be built for each use, as the callers
// here do, and not kept while contexts are replaced. With an empty context name only "Default" is
// looked up.
CCameraSettings::CCameraSettings(Sdk::CDataTree* pSection, const std::string& strContext)
{
    Sdk::CDataTree* pContexts = pSection ? pSection->GetChild("Contexts") : nullptr;
    if (!pContexts)
        return;
    m_pDefault = pContexts->GetChild("Default");
    if (!strContext.empty())
        m_pContext = pContexts->GetChild(strContext);
}

// The context's own node wins over the one in "Default". The node returned is the live one in the
// configuration, which is how SetCam can write through it. Keys may be paths, such as
// "Pos/RangeDist".
Sdk::CDataTree* CCameraSettings::Find(const std::string& strKey) const
{
    if (strKey.empty())
        return nullptr;
    Sdk::CDataTree* pNode = m_pContext ? m_pContext->GetChild(strKey) : nullptr;
    if (!pNode && m_pDefault)
        pNode = m_pDefault->GetChild(strKey);
    return pNode;
}

// A missing key or a value that is not finite leaves fValue as it was, so a caller sets its
// default first and then reads over it.
bool CCameraSettings::ReadFloat(const std::string& strKey, float& fValue) const
{
    const Sdk::CDataTree* pNode = Find(strKey);
    const float fRead = pNode ? pNode->m_Value.ToFloat() : 0.0f;
    if (!pNode || !std::isfinite(fRead))
        return false;
    fValue = fRead;
    return true;
}

void CCameraSettings::ReadDegrees(const std::string& strKey, float& fRadians) const
{
    float fDegrees = 0.0f;
    if (ReadFloat(strKey, fDegrees))
        fRadians = fDegrees * CStateCameraInputs::DEG_TO_RAD;
}

// Takes both values or neither: if one is not finite, the pair keeps what it held. With bDegrees
// the values are stored in radians, so 10 and 80 become about 0.175 and 1.396.
void CCameraSettings::ReadPair(const std::string& strKey, float afPair[2], bool bDegrees) const
{
    if (const Sdk::CDataTree* pNode = Find(strKey))
    {
        const std::pair<float, float> kPair = pNode->m_Value.ToPair();
        if (!std::isfinite(kPair.first) || !std::isfinite(kPair.second))
            return;
        const float fScale = bDegrees ? CStateCameraInputs::DEG_TO_RAD : 1.0f;
        afPair[0] = kPair.first * fScale;
        afPair[1] = kPair.second * fScale;
    }
}

void CCameraSettings::ReadInt(const std::string& strKey, std::int32_t& iValue) const
{
    if (const Sdk::CDataTree* pNode = Find(strKey))
        iValue = pNode->m_Value.ToInt();
}

// The script functions look up the current inputs at each call and hold no pointer to this object,
// so registering them again for another object does not tie them to it.
CStateCameraInputs::CStateCameraInputs()
{
    if (Sdk::CScript* pScript = Sdk::CScript::GetInstance())
    {
        pScript->RegisterFunction("SaveCam", &ScriptSaveCam);
        pScript->RegisterFunction("GetCam", &ScriptGetCam);
        pScript->RegisterFunction("SetCam", &ScriptSetCam);
    }
}

CStateCameraInputs::~CStateCameraInputs()
{
    Release();
}

// Sets the defaults before reading the settings, because the readers leave a value alone when its
// key is missing. It fails without a command manager, and the command context is kept only once
// its own Init has succeeded.
bool CStateCameraInputs::Init(CActorCamera* pCamera, const std::string& strContext)
{
    m_pCamera = pCamera;
    m_strContext = strContext;
    ClearInputs();
    m_kTarget = NiPoint3::ZERO;
    m_kLastViewed = NiPoint3::ZERO;
    m_fDebugDistance = 0.0f;
    m_afDebugAngles[0] = m_afDebugAngles[1] = 0.0f;
    m_fAngleH = -90.0f * DEG_TO_RAD;
    m_fAngleV = 45.0f * DEG_TO_RAD;
    m_fDistance = 20.0f;
    m_afRangeDist[0] = 2.0f;
    m_afRangeDist[1] = 30.0f;
    m_afRangeX[0] = -NO_LIMIT;
    m_afRangeX[1] = NO_LIMIT;
    m_afRangeY[0] = 10.0f * DEG_TO_RAD;
    m_afRangeY[1] = 80.0f * DEG_TO_RAD;
    // Two zeros switch off the tilt that depends on distance; either value other than zero
    // switches it on in both updates.
    m_afLerpY[0] = m_afLerpY[1] = 0.0f;
    m_fSpeedKeyboard = m_fSpeedMouse = 90.0f * DEG_TO_RAD;
    m_iSwitchDelay = 0;
    ReadSettings();
    Sdk::CInputCommandManager* pManager = Sdk::CInputCommandManager::GetInstance();
    if (!pManager)
        return false;
    auto pCommands = std::make_unique<Sdk::CInputCommandContext>();
    if (!pCommands->Init(pManager))
    {
        pCommands->Release();
        return false;
    }
    m_pCommands = std::move(pCommands);
    return true;
}

// The commands are bound to this object, so they are removed before it goes away; the destructor
// comes through here as well. A second call finds no command context and does nothing.
void CStateCameraInputs::Release()
{
    if (m_pCommands)
    {
        m_pCommands->RemoveAll();
        m_pCommands->Release();
        m_pCommands.reset();
    }
}

void CStateCameraInputs::ReadSettings()
{
    const CCameraSettings kSettings(CCameraSettings::FindSection(), m_strContext);
    kSettings.ReadDegrees("AngleH", m_fAngleH);
    kSettings.ReadDegrees("AngleV", m_fAngleV);
    kSettings.ReadFloat("Distance", m_fDistance);
    kSettings.ReadDegrees("AngleVFPS", m_fAngleVFPS);
    kSettings.ReadFloat("DistanceFPS", m_fDistanceFPS);
    kSettings.ReadDegrees("AngleHighMid", m_fAngleHighMid);
    kSettings.ReadFloat("DistanceHighMid", m_fDistanceHighMid);
    kSettings.ReadDegrees("AngleLowMid", m_fAngleLowMid);
    kSettings.ReadFloat("DistanceLowMid", m_fDistanceLowMid);
    kSettings.ReadPair("Pos/RangeDist", m_afRangeDist, false);
    kSettings.ReadPair("Angles/RangeX", m_afRangeX, true);
    kSettings.ReadPair("Angles/RangeY", m_afRangeY, true);
    kSettings.ReadPair("Angles/LerpY", m_afLerpY, true);
    kSettings.ReadDegrees("SpeedRotateKeyBoard", m_fSpeedKeyboard);
    kSettings.ReadDegrees("SpeedRotateMouse", m_fSpeedMouse);
    kSettings.ReadInt("SwitchCameraPosDelay", m_iSwitchDelay);
    // Copies of the configured view, taken before presets or clamping change the live values, so
    // that the base preset can return to it.
    m_fBaseAngleV = m_fAngleV;
    m_fBaseDistance = m_fDistance;
}

void CStateCameraInputs::ClearInputs()
{
    m_afTranslate[0] = m_afTranslate[1] = 0.0f;
    m_iRotate = 0;
    m_iZoomCount = 0;
    // -1 means the repeat timer is stopped; zero or more means it is running.
    m_iZoomTimer = -1;
    m_iZoomStep = 0;
}

// Must be paired with Exit, which removes the commands added here and deactivates the same input
// context. Counters start from zero, so nothing pressed in an earlier stay moves the camera.
void CStateCameraInputs::Enter()
{
    ClearInputs();
    if (m_pCommands)
    {
        m_pCommands->AddCommand<&CStateCameraInputs::OnTranslateLeft>("TranslateLeft", this);
        m_pCommands->AddCommand<&CStateCameraInputs::OnTranslateRight>("TranslateRight", this);
        m_pCommands->AddCommand<&CStateCameraInputs::OnTranslateUp>("TranslateUp", this);
        m_pCommands->AddCommand<&CStateCameraInputs::OnTranslateDown>("TranslateDown", this);
        // Only in an ordinary match: never in a replay nor a level launched at start.
        const CActorGame* pRoot = GetActorGame();
        const CGameActorsHost* pHost = GetGameActorsHost();
        if (pRoot && pRoot->GetMatch() && !(pHost && pHost->IsDirectLevelLaunch()))
            m_pCommands->AddCommand<&CStateCameraInputs::OnCameraDebug>("CameraDebug", this);
        m_pCommands->AddCommand<&CStateCameraInputs::OnCameraFollowHero>("CameraFollowHero", this);
        m_pCommands->AddCommand<&CStateCameraInputs::OnZoomIn>("ZoomIn", this);
        m_pCommands->AddCommand<&CStateCameraInputs::OnZoomOut>("ZoomOut", this);
        m_pCommands->AddCommand<&CStateCameraInputs::OnMouseRotate>("MouseRotate", this);
        m_pCommands->AddCommand<&CStateCameraInputs::OnRotateLeft>("RotateLeft", this);
        m_pCommands->AddCommand<&CStateCameraInputs::OnRotateRight>("RotateRight", this);
        m_pCommands->AddCommand<&CStateCameraInputs::OnInitPos>("InitPos", this);
    }
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->ActivateInputContext(m_strContext);
}

void CStateCameraInputs::Exit()
{
    ClearInputs();
    if (m_pCommands)
        m_pCommands->RemoveAll();
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->DeactivateInputContext(m_strContext);
}

// Choosing the current preset again does nothing, so its angle and distance are not reloaded. An
// index without a case is recorded but leaves the view as it is.
void CStateCameraInputs::SetPreset(std::int32_t iIndex)
{
    if (iIndex == m_iPreset)
        return;
    m_iPreset = iIndex;
    switch (iIndex)
    {
    case PRESET_BASE:
        m_fAngleV = m_fBaseAngleV;
        m_fDistance = m_fBaseDistance;
        break;
    case PRESET_HIGH_MID:
        m_fAngleV = m_fAngleHighMid;
        m_fDistance = m_fDistanceHighMid;
        break;
    case PRESET_LOW_MID:
        m_fAngleV = m_fAngleLowMid;
        m_fDistance = m_fDistanceLowMid;
        break;
    case PRESET_FIRST_PERSON:
        m_fAngleV = m_fAngleVFPS;
        m_fDistance = m_fDistanceFPS;
        break;
    default:
        break;
    }
}

// At either end of the range the clamp gives back the same index, and SetPreset then returns
// without a change.
void CStateCameraInputs::ChangePreset(std::int32_t iStep)
{
    SetPreset(std::clamp(m_iPreset + iStep, PRESET_BASE, PRESET_LOW_MID));
}

void CStateCameraInputs::ToggleDebug()
{
    if (m_bDebug)
        m_afTranslate[0] = m_afTranslate[1] = 0.0f;
    m_bDebug = !m_bDebug;
    // Leaving debug mode always lands in the high-mid preset. If that was the preset already, the
    // follow angle and distance are still in place, since debug flight works on its own copies.
    if (!m_bDebug && m_iPreset != PRESET_HIGH_MID)
    {
        m_iPreset = PRESET_HIGH_MID;
        m_fDistance = m_fDistanceHighMid;
        m_fAngleV = m_fAngleHighMid;
    }
}

// Goes to first person only from the base preset; from any other preset, first person included, it
// returns to base.
void CStateCameraInputs::ToggleFirstPerson()
{
    if (m_iPreset == PRESET_BASE)
    {
        m_iPreset = PRESET_FIRST_PERSON;
        m_fDistance = m_fDistanceFPS;
        m_fAngleV = m_fAngleVFPS;
    }
    else
    {
        m_iPreset = PRESET_BASE;
        m_fAngleV = m_fBaseAngleV;
        m_fDistance = m_fBaseDistance;
    }
}

void CStateCameraInputs::SetOnBoard(bool bOnBoard)
{
    // The mode check makes repeated calls harmless to the saved view: a second "on board" would
    // otherwise store the on-board angle and distance as the normal ones. The preset index is left
    // alone in both directions.
    if (bOnBoard && m_iMode != MODE_ON_BOARD)
    {
        m_iMode = MODE_ON_BOARD;
        m_afNormalView[0] = m_fAngleV;
        m_afNormalView[1] = m_fDistance;
        m_fAngleV = m_fAngleVFPS;
        m_fDistance = m_fDistanceFPS;
    }
    else if (!bOnBoard && m_iMode != MODE_NORMAL)
    {
        m_iMode = MODE_NORMAL;
        m_fAngleV = m_afNormalView[0];
        m_fDistance = m_afNormalView[1];
    }
}

void CStateCameraInputs::ReadMouse(float& fX, float& fY, float& fWheel) const
{
    fX = fY = fWheel = 0.0f;
    const CGameActorsHost* pHost = GetGameActorsHost();
    float fMoveX = 0.0f;
    float fMoveY = 0.0f;
    if (!pHost || !pHost->GetMouse(fMoveX, fMoveY, fWheel))
        return;
    // Movement counts only while the mouse-rotate command is held, whereas the wheel is passed on
    // regardless.
    if (m_bMouseRotate)
    {
        fX = fMoveX;
        fY = fMoveY;
    }
}

// Returns null and leaves kPosition untouched when any link from the game to the character's root
// node is missing. Callers then keep their last target.
const CCharacter* CStateCameraInputs::GetViewedPosition(NiPoint3& kPosition)
{
    const CActorGame* pRoot = GetActorGame();
    CActorMatch* pMatch = pRoot ? pRoot->GetMatch() : nullptr;
    CCharacter* pViewed = pMatch ? pMatch->GetViewedCharacter() : nullptr;
    const Gfx::CObject* pObject = pViewed ? pViewed->GetObject() : nullptr;
    const NiNode* pNode = pObject ? pObject->GetRoot() : nullptr;
    if (!pNode)
        return nullptr;
    // The height is fixed at 1, so the camera ignores changes in the character's own height.
    kPosition = NiPoint3(pNode->GetTranslate().x, pNode->GetTranslate().y, 1.0f);
    return pViewed;
}

void CStateCameraInputs::PlaceCamera(const NiPoint3& kEye, float fFactor)
{
    Sdk::Gb::C3DNodeController* pController = m_pCamera ? m_pCamera->GetNodeController() : nullptr;
    if (!pController || !pController->GetNode())
        return;
    const Sdk::C3DVector vCurrent = pController->GetPosition();
    NiPoint3 kPosition(vCurrent.x, vCurrent.y, vCurrent.z);
    // A snap, or a node still at the origin, places the camera directly; gliding there would show
    // a sweep across the level.
    if (m_bSnap || IsZero(kPosition))
        kPosition = kEye;
    else
        kPosition = Smooth(kPosition, kEye, fFactor);
    const std::int32_t iNoTime = 0;
    pController->SetPosition({kPosition.x, kPosition.y, kPosition.z});
    pController->Update(iNoTime);
    // The aim follows the move because its direction depends on where the camera now stands.
    pController->LookAt({m_kTarget.x, m_kTarget.y, m_kTarget.z});
    pController->Update(iNoTime);
    // The upside-down game turns the view half a turn about its own y axis.
    const RandomEventsManager& kEvents = RandomEventsManager::GetInstance();
    if (kEvents.GetCurrentType() == RANDOM_EVENT_UPSIDE_DOWN && kEvents.IsTimeOver())
    {
        // This comes after LookAt, which sets the orientation afresh each frame; the half turn
        // therefore does not add up from frame to frame.
        pController->RotateLocal(UPSIDE_DOWN_TURN, Sdk::C3DVector{0.0f, 1.0f, 0.0f});
        pController->Update(iNoTime);
    }
}

// Maps distance linearly to a tilt. With a range of 2 to 30, a distance of 16 gives f = 0.5, the
// middle of the two angles. A range of zero width gives the first angle, avoiding a division by
// zero.
float CStateCameraInputs::LerpAngleV(float fDistance) const
{
    const float fSpan = m_afRangeDist[1] - m_afRangeDist[0];
    const float f = fSpan == 0.0f ? 0.0f : (fDistance - m_afRangeDist[0]) / fSpan;
    return m_afLerpY[0] + (m_afLerpY[1] - m_afLerpY[0]) * f;
}

// Movement uses the host's frame duration, and uiDt feeds only the zoom repeat. Without a host the
// duration is 0, so smoothing and key turning stand still.
void CStateCameraInputs::UpdateFollow(std::uint32_t uiDt)
{
    const CGameActorsHost* pHost = GetGameActorsHost();
    const float fMs = pHost ? static_cast<float>(pHost->GetFrameDurationMs()) : 0.0f;
    const float s = fMs * 0.001f;
    // Debug flight starts from these copies, so switching to it continues from the last follow
    // view with no fly offset.
    m_fDebugDistance = m_fDistance;
    m_afDebugAngles[0] = m_fAngleH;
    m_afDebugAngles[1] = m_fAngleV;
    m_kFlyOffset = NiPoint3::ZERO;

    float fMouseX = 0.0f;
    float fMouseY = 0.0f;
    float fWheel = 0.0f;
    ReadMouse(fMouseX, fMouseY, fWheel);
    // Only the sign of the wheel matters: one preset step per frame, however far it turned.
    if (fWheel < 0.0f)
        ChangePreset(-1);
    else if (fWheel > 0.0f)
        ChangePreset(+1);

    // The zoom keys' repeat: one step each time the held key outlasts the delay.
    m_iZoomStep = 0;
    if (m_iZoomTimer >= 0)
    {
        // The cap keeps a huge frame time from turning negative in the signed cast. With a delay
        // of 250 and frames of 16, the total reaches 256 on the 16th frame; one step is made and
        // the count restarts at 0.
        m_iZoomTimer += static_cast<std::int32_t>(std::min<std::uint32_t>(uiDt, 1000000u));
        if (m_iZoomTimer > m_iSwitchDelay)
        {
            m_iZoomStep = m_iZoomCount < 0 ? -1 : (m_iZoomCount > 0 ? 1 : 0);
            m_iZoomTimer = 0;
            // A held zoom key steps through the presets as the wheel does.
            if (m_iZoomStep != 0)
                ChangePreset(m_iZoomStep);
        }
    }

    const NiPoint3 kOffset = Offset(m_fAngleH, m_fAngleV, m_fDistance);
    NiPoint3 kViewed;
    if (const CCharacter* pViewed = GetViewedPosition(kViewed))
    {
        if (m_bSnap || IsZero(m_kTarget))
            LogFollow(*pViewed, kViewed);
        m_kLastViewed = kViewed;
        // At 16 ms the factor is 0.32, which closes about 24% of the gap to the character each
        // frame.
        m_kTarget = (m_bSnap || IsZero(m_kTarget)) ? kViewed : Smooth(m_kTarget, kViewed, 20.0f * s);
    }
    const NiPoint3 kEye = m_kTarget + kOffset;
    float fFactor = 100.0f * s;
    if (fMouseY == 0.0f && m_pCamera && m_pCamera->GetNodeController())
    {
        const Sdk::C3DVector v = m_pCamera->GetNodeController()->GetPosition();
        const float fAway = (NiPoint3(v.x, v.y, v.z) - m_kTarget).Length();
        // The farther the camera is from its target, the faster it catches up. At a distance of
        // 11, t is 0.5 and the factor is 11 * s, or 0.176 at 16 ms, which closes about 15% of the
        // gap. Vertical mouse movement skips this and keeps the much stiffer 100 * s.
        const float t = std::clamp((fAway - FOLLOW_NEAR) / (FOLLOW_FAR - FOLLOW_NEAR), 0.0f, 1.0f);
        fFactor = 2.0f * s + (20.0f * s - 2.0f * s) * t;
    }
    PlaceCamera(kEye, fFactor);

    const float fTurn = fMs * 0.0005f;
    const float fRotate = static_cast<float>(std::clamp(m_iRotate, -1, 1));
    // Key turning is scaled by time: at 90 degrees, a full second gives 1000 * 0.0005 * 90 = 45
    // degrees. Mouse turning is scaled by the movement alone. The new angle shows in the next
    // frame, as the eye is already placed.
    m_fAngleH = m_fAngleH + fRotate * fTurn * m_fSpeedKeyboard + m_fSpeedMouse * -fMouseX;
    // The distance is clamped before LerpAngleV uses it, which keeps the interpolation inside its
    // two angles. The interpolated tilt then replaces the preset's and is not held to the vertical
    // range.
    m_fDistance = Clamp(m_fDistance, m_afRangeDist);
    m_fAngleH = Clamp(m_fAngleH, m_afRangeX);
    m_fAngleV = Clamp(m_fAngleV, m_afRangeY);
    if (m_afLerpY[0] != 0.0f || m_afLerpY[1] != 0.0f)
        m_fAngleV = LerpAngleV(m_fDistance);
    m_bSnap = false;
}

void CStateCameraInputs::UpdateDebug(std::uint32_t)
{
    const CGameActorsHost* pHost = GetGameActorsHost();
    const float fMs = pHost ? static_cast<float>(pHost->GetFrameDurationMs()) : 0.0f;
    const float s = fMs * 0.001f;
    float fMouseX = 0.0f;
    float fMouseY = 0.0f;
    float fWheel = 0.0f;
    ReadMouse(fMouseX, fMouseY, fWheel);
    const float k = 50.0f * s;
    float& fA = m_afDebugAngles[0];
    float& fB = m_afDebugAngles[1];
    const NiPoint3 kOffset = Offset(fA, fB, m_fDebugDistance);
    NiPoint3 kViewed;
    // While following is off, the last viewed position stays frozen and serves as the fixed origin
    // of the fly offset.
    if (m_bFollowHero && GetViewedPosition(kViewed))
        m_kLastViewed = kViewed;
    m_kTarget = (m_bSnap || IsZero(m_kTarget)) ? m_kLastViewed : Smooth(m_kTarget, m_kLastViewed + m_kFlyOffset, k);
    PlaceCamera(m_kTarget + kOffset, k);

    const float u = fMs * 0.025f;
    // Both directions lie in the ground plane, whatever the tilt. At fA = -90 degrees forward is
    // +y and side is +x. One held key contributes 0.1, which moves the offset 2.5 units per
    // second.
    const NiPoint3 kForward(-std::cos(fA), -std::sin(fA), 0.0f);
    const NiPoint3 kSide(-std::sin(fA), std::cos(fA), 0.0f);
    m_kFlyOffset = m_kFlyOffset + kForward * (m_afTranslate[1] * u) + kSide * (m_afTranslate[0] * u);

    const float fTurn = fMs * 0.0005f;
    const float fRotate = static_cast<float>(std::clamp(m_iRotate, -1, 1));
    fA = fA + fRotate * fTurn * m_fSpeedKeyboard + m_fSpeedMouse * -fMouseX;
    fB = fB + m_fSpeedMouse * fMouseY;
    // Rolling forward moves the camera nearer: a wheel value of 120 takes 3 units off the
    // distance.
    m_fDebugDistance -= fWheel / 40.0f;
    const float afDistance[2] = {1.0f, 50.0f};
    // In radians; 1.5 is about 86 degrees, just short of looking straight down.
    const float afVertical[2] = {0.0f, 1.5f};
    m_fDebugDistance = Clamp(m_fDebugDistance, afDistance);
    fA = Clamp(fA, m_afRangeX);
    fB = Clamp(fB, afVertical);
    if (m_afLerpY[0] != 0.0f || m_afLerpY[1] != 0.0f)
        fB = LerpAngleV(m_fDebugDistance);
    m_bSnap = false;
}

// A press adds a step and the release takes it back, so the sum reflects the keys held, and left
// and right together cancel out. The other three translate handlers work the same way.
void CStateCameraInputs::OnTranslateLeft(Sdk::CInputKey* pKey)
{
    m_afTranslate[0] += IsDown(pKey) ? -TRANSLATE_STEP : TRANSLATE_STEP;
}

void CStateCameraInputs::OnTranslateRight(Sdk::CInputKey* pKey)
{
    m_afTranslate[0] += IsDown(pKey) ? TRANSLATE_STEP : -TRANSLATE_STEP;
}

void CStateCameraInputs::OnTranslateUp(Sdk::CInputKey* pKey)
{
    m_afTranslate[1] += IsDown(pKey) ? TRANSLATE_STEP : -TRANSLATE_STEP;
}

void CStateCameraInputs::OnTranslateDown(Sdk::CInputKey* pKey)
{
    m_afTranslate[1] += IsDown(pKey) ? -TRANSLATE_STEP : TRANSLATE_STEP;
}

void CStateCameraInputs::OnCameraDebug(Sdk::CInputKey*)
{
    ToggleDebug();
}

void CStateCameraInputs::OnCameraFollowHero(Sdk::CInputKey*)
{
    m_bFollowHero = !m_bFollowHero;
}

// The count tells which zoom direction prevails; holding both gives 0 and no step. A press
// restarts the delay. Releasing either key stops the timer, even if the other is still held, and
// the next press starts it again.
void CStateCameraInputs::CountZoom(Sdk::CInputKey* pKey, std::int32_t iDown)
{
    if (IsDown(pKey))
    {
        m_iZoomCount += iDown;
        m_iZoomTimer = 0;
    }
    else
    {
        m_iZoomCount -= iDown;
        m_iZoomTimer = -1;
    }
}

void CStateCameraInputs::OnZoomIn(Sdk::CInputKey* pKey)
{
    CountZoom(pKey, -1);
}

void CStateCameraInputs::OnZoomOut(Sdk::CInputKey* pKey)
{
    CountZoom(pKey, +1);
}

void CStateCameraInputs::OnMouseRotate(Sdk::CInputKey* pKey)
{
    m_bMouseRotate = IsDown(pKey);
}

// Disabling stops a turn in progress and makes OnRotateKey ignore new presses, while releases
// still get through.
void CStateCameraInputs::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
    if (!bEnabled)
        m_iRotate = 0;
}

void CStateCameraInputs::OnRotateLeft(Sdk::CInputKey* pKey)
{
    OnRotateKey(pKey, -1);
}

void CStateCameraInputs::OnRotateRight(Sdk::CInputKey* pKey)
{
    OnRotateKey(pKey, +1);
}

void CStateCameraInputs::OnRotateKey(Sdk::CInputKey* pKey, std::int32_t iTurn)
{
    // A key let go always stops the turn: one held as a box showed must not
    // turn the camera on once the box is answered.
    if (!IsDown(pKey))
        m_iRotate = 0;
    else if (!m_bEnabled)
        return;
    else
        m_iRotate += iTurn;
    // Turning by key ends mouse rotation. A press ignored while disabled returns earlier and
    // leaves mouse rotation as it was.
    m_bMouseRotate = false;
}

void CStateCameraInputs::OnInitPos(Sdk::CInputKey* pKey)
{
    // Acts on the press alone; toggling on the release as well would undo it at once.
    if (IsDown(pKey))
        ToggleFirstPerson();
}

// Defined here, where CStateCameraInputs is a complete type: the header only declares it, and the
// unique_ptr needs the full type to destroy it.
CStateCamera::CStateCamera() = default;
CStateCamera::~CStateCamera() = default;

bool CStateCameraMenus::Init()
{
    if (!CStateCamera::Init())
        return false;
    // The menu state has no camera inputs, so GetCam answers "#" while it is current, and SaveCam
    // and SetCam change nothing.
    m_pInputs.reset();
    return true;
}

void CStateCameraMenus::Release()
{
    m_pInputs.reset();
    CStateCamera::Release();
}

void CStateCameraMenus::Enter(Sdk::CState* pPrevious)
{
    CStateCamera::Enter(pPrevious);
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->ActivateInputContext("CameraMenus");
}

void CStateCameraMenus::Exit(Sdk::CState* pNext)
{
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->DeactivateInputContext("CameraMenus");
    CStateCamera::Exit(pNext);
}

bool CStateCameraFree::Init()
{
    if (!CStateCamera::Init())
        return false;
    auto pInputs = std::make_unique<CStateCameraInputs>();
    if (!pInputs->Init(Sdk::DynamicCast<CActorCamera>(GetActor()), CONTEXT))
        return false;
    // The inputs are kept only after their Init succeeded, so a failed Init leaves the state
    // without them; the other methods check for that.
    m_pInputs = std::move(pInputs);
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->ActivateInputContext(CONTEXT);
    return true;
}

void CStateCameraFree::Release()
{
    // Destroying the inputs also removes their commands, and this happens before the base state is
    // released.
    m_pInputs.reset();
    CStateCamera::Release();
}

void CStateCameraFree::Enter(Sdk::CState* pPrevious)
{
    CStateCamera::Enter(pPrevious);
    if (m_pInputs)
        m_pInputs->Enter();
}

// Undoes Enter in reverse order: the inputs let go of their commands and context before the base
// state exits.
void CStateCameraFree::Exit(Sdk::CState* pNext)
{
    if (m_pInputs)
        m_pInputs->Exit();
    CStateCamera::Exit(pNext);
}

// Runs exactly one of the two updates per frame, chosen by the debug flag, so a toggle takes
// effect at the next call.
bool CStateCameraFree::Update(const unsigned& uiDt)
{
    if (m_pInputs)
    {
        if (m_pInputs->IsDebug())
            m_pInputs->UpdateDebug(uiDt);
        else
            m_pInputs->UpdateFollow(uiDt);
    }
    return true;
}
} // namespace Thalk
