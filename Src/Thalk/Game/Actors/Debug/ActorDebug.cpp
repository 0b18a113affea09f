/*
 * Connects debugging tools to the running game by two routes: script functions, registered by the
 * constructor, and key commands, bound by Init to an input context. Handlers that need the time
 * scale, the scene, the debug lines or the network fetch the shared host pointer at each use and
 * do nothing while it is null. Update drives the debug pages, which reach the GUI and the network
 * through two callbacks handed over in Init. Release takes down the input context, the commands
 * and the pages before the base class is released.
 */
#include "Thalk/Game/Actors/Debug/ActorDebug.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiStream.h"
#include "Sdk/File/Path.h"
#include "Sdk/Input/InputCommand.h"
#include "Sdk/Math/Random.h"
#include "Sdk/Script/Script.h"
#include "Sdk/Utility/Profiler.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Debug/DebugActorHost.h"
#include "Thalk/Game/Actors/Debug/DebugInfos.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"

#include <climits>
#include <cmath>

namespace Thalk
{
namespace
{
// Borrowed, never deleted here: whoever installs a host has to replace it or set null before
// destroying it.
CDebugActorHost* s_pDebugActorHost = nullptr;

constexpr const char* DEBUG_CONTEXT = "Debug";

int ScriptDesync(lua_State*)
{
    if (CDebugActorHost* pHost = GetDebugActorHost())
    {
        if (Sdk::CRandomMT* pRandom = pHost->GetSyncRandom())
        {
            // The drawn value is thrown away; the draw itself is the point. It moves the generator
            // one step on, so later draws here no longer line up with a generator that skipped
            // this call.
            int iDiscarded = 0;
            pRandom->NextInt(iDiscarded);
        }
    }
    return 0;
}

// The integer part of its number, 0 for a negative one (or no number), the
// largest int for one past it.
int ScriptNetSetMinPing(lua_State*)
{
    Sdk::CScript* pScript = Sdk::CScript::GetInstance();
    if (pScript == nullptr)
        return 0;
    const double dPing = pScript->PopArgNumber(0);
    // Written as !(dPing > 0.0) so that NaN also ends up as 0. The upper bound is tested before
    // the cast, because casting a double outside the int range is undefined: -5 gives 0, 49.9
    // gives 49 and 1e12 gives INT_MAX.
    if (CDebugActorHost* pHost = GetDebugActorHost())
        pHost->SetMinPing(!(dPing > 0.0) ? 0 : dPing >= INT_MAX ? INT_MAX : static_cast<int>(dPing));
    return 0;
}

int ScriptProfileReset(lua_State*)
{
    if (Sdk::CProfiler* pProfiler = Sdk::CProfiler::GetInstance())
    {
        pProfiler->Reset();
    }
    return 0;
}

int ScriptProfileLog(lua_State*)
{
    Sdk::CProfiler* pProfiler = Sdk::CProfiler::GetInstance();
    Sdk::CGame* pGame = Sdk::GetGame();
    if (pProfiler != nullptr && pGame != nullptr)
    {
        pProfiler->Report(pGame->GetLog(), "Scripting");
    }
    return 0;
}

int ScriptSelArmor(lua_State*)
{
    if (Sdk::CScript* pScript = Sdk::CScript::GetInstance())
    {
        pScript->PopArgNumber(0);
    }
    return 0;
}

// Hands back the integer part of its first number; the second read takes
// the next argument, or with a single number the value just pushed, which
// then leaves nothing to hand back.
int ScriptArmor(lua_State*)
{
    Sdk::CScript* pScript = Sdk::CScript::GetInstance();
    if (pScript == nullptr)
    {
        return 0;
    }
    const double dValue = pScript->PopArgNumber(0);
    pScript->PushNumber(std::trunc(dValue));
    // With the arguments (3.7, 2), 3 is pushed, this read takes the 2, and the 3 remains as the
    // one result. With 3.7 alone, this read takes the 3 itself and the function returns 0 results.
    pScript->PopArgNumber(0);
    return pScript->GetNbArgs() > 0 ? 1 : 0;
}

// Looked up at each call instead of being stored: CActorGame::Init creates the debug actor before
// the GUI actor, so a pointer taken during this actor's Init would still be null.
CActorGui* FindGuiActor()
{
    CActorGame* pRoot = GetActorGame();
    return pRoot ? pRoot->GetGui() : nullptr;
}

bool ReadNetwork(CNetDebugInfo& kInfo)
{
    CDebugActorHost* pHost = GetDebugActorHost();
    return pHost != nullptr && pHost->GetNetDebugInfo(kInfo);
}
} // namespace

CDebugActorHost* GetDebugActorHost()
{
    return s_pDebugActorHost;
}

void SetDebugActorHost(CDebugActorHost* pHost)
{
    s_pDebugActorHost = pHost;
}

CActorDebug::CActorDebug()
{
    RegisterScriptFunctions();
}

// Defined here because the header only forward-declares the types held by the two unique_ptr
// members, and deleting them needs the complete types.
CActorDebug::~CActorDebug() = default;

// The registered functions are free functions that look up what they need when called, so none of
// them holds a pointer to this actor.
void CActorDebug::RegisterScriptFunctions()
{
    Sdk::CScript* pScript = Sdk::CScript::GetInstance();
    if (pScript == nullptr)
    {
        return;
    }
    pScript->RegisterFunction("NetSetMinPing", &ScriptNetSetMinPing);
    pScript->RegisterFunction("Desync", &ScriptDesync);
    pScript->RegisterFunction("ProfileReset", &ScriptProfileReset);
    pScript->RegisterFunction("ProfileLog", &ScriptProfileLog);
    pScript->RegisterFunction("SelArmor", &ScriptSelArmor);
    // Three script names share one handler, so a change to ScriptArmor affects them all.
    for (const char* szName : {"SetArmor", "ChangeArmor", "Armor"})
    {
        pScript->RegisterFunction(szName, &ScriptArmor);
    }
}

bool CActorDebug::Init(const Sdk::CActorInit* pInit)
{
    if (!CActor::Init(pInit))
    {
        return false;
    }
    const auto* pRecord = Sdk::DynamicCast<const CActorDebugInit>(pInit);
    // The settings node is required even though nothing is read from it here; without one the
    // actor refuses to start, before any page or key exists.
    if (pRecord == nullptr || pRecord->m_pSettings == nullptr)
    {
        return false;
    }
    m_pDebugInfos = std::make_unique<CDebugInfos>(&FindGuiActor, &ReadNetwork);
    // The result is ignored on purpose of flow: without an input manager the actor still starts,
    // with its pages but with no keys.
    RegisterKeyActions();
    if (CDebugActorHost* pHost = GetDebugActorHost())
    {
        pHost->ActivateInputContext(DEBUG_CONTEXT);
    }
    return true;
}

bool CActorDebug::RegisterKeyActions()
{
    Sdk::CInputCommandManager* pManager = Sdk::CInputCommandManager::GetInstance();
    auto pKeyActions = std::make_unique<Sdk::CInputCommandContext>();
    if (pManager == nullptr || !pKeyActions->Init(pManager))
    {
        return false;
    }
    // The member is set only once the context has initialised, so a non-null m_pKeyActions means a
    // usable context, which is what Release relies on.
    m_pKeyActions = std::move(pKeyActions);
    CDebugActorHost* pHost = GetDebugActorHost();
    // The flag is read once, at registration. Changing "CamDebug" later neither adds nor removes
    // the two speed keys.
    if (pHost != nullptr && pHost->GetScriptBool("CamDebug", false))
    {
        m_pKeyActions->AddCommand<&CActorDebug::OnIncSpeed>("IncSpeed", this);
        m_pKeyActions->AddCommand<&CActorDebug::OnDecSpeed>("DecSpeed", this);
    }
    m_pKeyActions->AddCommand<&CActorDebug::OnCameraFree>("CameraFree", this);
    m_pKeyActions->AddCommand<&CActorDebug::OnDumpSceneGraph>("DumpSceneGraph", this);
    m_pKeyActions->AddCommand<&CActorDebug::OnNextDebugInfos>("NextDebugInfos", this);
    m_pKeyActions->AddCommand<&CActorDebug::OnPrevDebugInfos>("PrevDebugInfos", this);
    m_pKeyActions->AddCommand<&CActorDebug::OnToggleDebugLines>("ToggleDebugLines", this);
    return true;
}

void CActorDebug::Release()
{
    if (CDebugActorHost* pHost = GetDebugActorHost())
    {
        // The context is switched off before its commands are taken apart. Those commands were
        // bound to this actor, so they must be gone before it is.
        pHost->DeactivateInputContext(DEBUG_CONTEXT);
    }
    if (m_pKeyActions)
    {
        m_pKeyActions->RemoveAll();
        m_pKeyActions->Release();
        m_pKeyActions.reset();
    }
    m_pDebugInfos.reset();
    CActor::Release();
}

bool CActorDebug::Update(const unsigned& uiDt)
{
    if (!CActor::Update(uiDt))
    {
        return false;
    }
    if (m_pDebugInfos)
    {
        m_pDebugInfos->Update(uiDt);
    }
    return true;
}

void CActorDebug::OnIncSpeed(Sdk::CInputKey*)
{
    if (CDebugActorHost* pHost = GetDebugActorHost())
    {
        const float fSpeed = 2.0f * pHost->GetTimeScale(0);
        // The limit is inclusive: from 1 the steps are 2, 4, 8 and 16, and the next press, which
        // would give 32, leaves the scale at 16.
        if (fSpeed <= MAX_SPEED)
        {
            pHost->SetTimeScale(fSpeed, 0);
        }
    }
}

void CActorDebug::OnDecSpeed(Sdk::CInputKey*)
{
    if (CDebugActorHost* pHost = GetDebugActorHost())
    {
        const float fSpeed = 0.5f * pHost->GetTimeScale(0);
        // Halving from 1 gets down to 1/512 (about 0.00195); 1/1024 (about 0.00098) is below
        // MIN_SPEED and is refused. Factors of 2 and 0.5 undo each other exactly, so the scale
        // returns to 1 without drift.
        if (fSpeed >= MIN_SPEED)
        {
            pHost->SetTimeScale(fSpeed, 0);
        }
    }
}

void CActorDebug::OnCameraFree(Sdk::CInputKey*)
{
    const CActorGame* pRoot = GetActorGame();
    if (CActorCamera* pCamera = pRoot ? pRoot->FindCameraActor() : nullptr)
    {
        pCamera->EnsureFreeCamera();
    }
}

void CActorDebug::OnDumpSceneGraph(Sdk::CInputKey*)
{
    DumpSceneGraph();
}

void CActorDebug::OnNextDebugInfos(Sdk::CInputKey*)
{
    if (m_pDebugInfos)
    {
        m_pDebugInfos->ChangePage(+1);
    }
}

void CActorDebug::OnPrevDebugInfos(Sdk::CInputKey*)
{
    if (m_pDebugInfos)
    {
        m_pDebugInfos->ChangePage(-1);
    }
}

void CActorDebug::OnToggleDebugLines(Sdk::CInputKey*)
{
    if (CDebugActorHost* pHost = GetDebugActorHost())
    {
        pHost->ToggleDebugLines();
    }
}

// The dump goes to the player's folder through the safe writer of the
// stream's Save: a failed write leaves an older dump whole.
bool CActorDebug::DumpSceneGraph()
{
    CDebugActorHost* pHost = GetDebugActorHost();
    NiNode* pRoot = pHost ? pHost->GetSceneRoot() : nullptr;
    const std::string strFolder = pHost ? pHost->GetUserFolder() : std::string();
    if (pRoot == nullptr || strFolder.empty())
    {
        return false;
    }
    // The raw pointer adds no reference of its own, so this is the count that the rest of the game
    // holds.
    const unsigned int uiRefCountBefore = pRoot->GetRefCount();
    bool bSaved = false;
    {
        // The inner scope destroys the stream before the count is read again; otherwise references
        // still held by the stream could be taken for a leak.
        NiStream kStream;
        kStream.InsertObject(pRoot);
        bSaved = kStream.Save((Sdk::CPath(strFolder) / Sdk::CPath(SCENE_DUMP_FILE)).ToNativeString().c_str());
        kStream.RemoveAllObjects();
    }
    const unsigned int uiRefCountAfter = pRoot->GetRefCount();
    SDK_ASSERT_TEXT(uiRefCountBefore == uiRefCountAfter, "uiRefCountBefore == uiRefCountAfter",
                    "Invalid scene-graph dump function !");
    // The count is tested again here so that a mismatch also reaches the caller as false, even
    // when the file itself was written.
    return bSaved && uiRefCountBefore == uiRefCountAfter;
}
} // namespace Thalk
