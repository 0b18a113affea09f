#include "Thalk/App/Game.h"

#include "Sdk/App/TimeSource.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Memory/Heap.h"
#include "Sdk/Common/Memory/MemFacade.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/System.h"
#include "Sdk/Utility/Profiler.h"
#include "Thalk/App/ActionKeys.h"
#include "Thalk/App/CmdLine.h"
#include "Thalk/App/GameActorsLink.h"
#include "Thalk/App/GameCardLink.h"
#include "Thalk/App/GameCenterLink.h"
#include "Thalk/App/GameDebugLink.h"
#include "Thalk/App/GameGuiActorLink.h"
#include "Thalk/App/GameInputs.h"
#include "Thalk/App/GameItemLink.h"
#include "Thalk/App/GameRenderer.h"
#include "Thalk/App/GameReplayScreenLink.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/App/GameSound.h"
#include "Thalk/App/Log.h"
#include "Thalk/App/Output.h"
#include "Thalk/App/Product.h"
#include "Thalk/App/SplashBanner.h"
#include "Thalk/App/SystemInfo.h"
#include "Thalk/DB/Databases.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenter.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"
#include "Thalk/Game/Actors/Match/MonsterTemplates.h"
#include "Thalk/GamePlayParameters/GamePlayParameters.h"
#include "Thalk/Gfx/AnimManager.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Localize/Localize.h"
#include "Thalk/MarrakLocalisation/LocalisationManager.h"
#include "Thalk/Net/NetManager.h"
#include "Thalk/Sound/SoundManager.h"
#include "Thalk/UserData/UserData.h"

#include <cinttypes>

namespace Thalk
{
namespace
{
constexpr const char* BUILD_STAMP = "20090513111152";
constexpr const char* DEFAULT_CAPTION = "Loading...";
constexpr const char* GAME_HEAP = "Skarvel";
constexpr const char* ANY_HEAP = "Any";
constexpr int GAME_HEAP_FLAGS = 0x20000000;

// The kit's memory reports follow the game's log, whichever is open.
Sdk::CLog* GameLogOf(void* pGame)
{
    if (pGame == nullptr)
    {
        SDK_ASSERT_TEXT(false, "pObject", "Function invalid pointer !");
        return nullptr;
    }
    return static_cast<CGame*>(pGame)->GetLog();
}

// A restart runs the start-up again in the same process: a heap of that name
// registered by the first run serves the next one.
Sdk::Mem::CHeap* RegisterNamedHeap(std::unique_ptr<Sdk::Mem::CHeap> pHeap, const char* pszName, int iFlags)
{
    if (Sdk::Mem::CHeap* pRegistered = Sdk::Mem::FindHeap(pszName))
        return pRegistered;
    return Sdk::Mem::RegisterHeap(std::move(pHeap), pszName, iFlags);
}
} // namespace

CGame* GetGame()
{
    return dynamic_cast<CGame*>(Sdk::CBaseApp::GetInstance());
}

CGame::CGame()
{
    SetName(DEFAULT_CAPTION);
    SFLB_ClearMembers();
}

// The owned objects go with their holders; none writes to a log any more.
CGame::~CGame()
{
    // The GUI goes while the link it reaches the game through still exists
    // (a start that failed never ran the release).
    ReleaseGui();
    ForgetGameCenter();
    CLocalisationManager::DestroyInstance();
}

// The data cache and the game-center client's view of this game end with it.
void CGame::ForgetGameCenter()
{
    DataInfoManager::DestroyInstance();
    if (m_pGameCenterLink && GetGameCenterHost() == m_pGameCenterLink.get())
        SetGameCenterHost(nullptr);
}

// Every pointer, flag and counter of the game back to its start; nothing is
// deleted here (the release paths own that).
void CGame::SFLB_ClearMembers()
{
    m_vfTimeScales.clear();
    m_strCaption = DEFAULT_CAPTION;
    m_uiStepMs = DEFAULT_STEP_MS;
    m_uiDefaultStepMs = DEFAULT_STEP_MS;
    m_uiCustomStepMs = DEFAULT_CUSTOM_STEP_MS;
    m_uiFxChecksum = 0;
    m_uiStateFxChecksum = 0;
    m_bInactive = false;
    m_bExitRequested = false;
    m_bDebug = false;
    m_bRandomDebug = false;
    m_bDirectLevel = false;
    m_bNetCommandLine = false;
    m_bGameStarting = false;
    m_bShowEndGameStats = false;
    m_bReturnToLearnToPlay = false;
    m_bAttackLog = false;
    m_bReleasing = false;
    m_bReloadInputContexts = false;
    m_bResetNetwork = false;
    m_bRestart = false;
    m_bStarted = false;
    m_bFailed = false;
    m_bRunEnded = false;
    m_uiStepsRun = 0;
}

bool CGame::Init()
{
    SFLB_ClearMembers();
    ++m_iRunCount;
    SetUseWindow(false);
    if (!Sdk::CGame::Init())
    {
        SDK_WARNING("Could not initialize base game");
        return false;
    }
    if (!InitBaseSystems())
        return false;
    if (GetGameVersion().IsZero())
        return false;
    m_pProfiler.reset();
    m_pProfiler = std::make_unique<Sdk::CProfiler>();
    m_pProfiler->Reset();
    Sdk::CLog::Printf(GetLog(), "Game version : %s", GetGameVersion().ToString().c_str());
    ReportSystemInfo(GetLog(), SYSTEM_REPORT_BASIC);
    Sdk::CLog::Printf(GetLog(), "%s", GetClassDesc()->ToString().c_str());
    if (!RegisterSystems())
        return false;
    m_bStarted = FinishInit();
    return m_bStarted;
}

// The steps after the systems: the data cache and the banner's close, the
// gameplay parameters, script
// switches, the language check, the localised texts and the profile of the
// start-up.
bool CGame::FinishInit()
{
    DataInfoManager::GetInstance();
    if (CSplashBanner* pBanner = CSplashBanner::GetInstance())
        pBanner->Close();
    m_pGamePlayParameters = std::make_unique<CGamePlayParameters>();
    if (!m_pGamePlayParameters->Load())
        return false;
    ApplyScriptFlags();
    CheckLanguage();
    if (m_pUserData && m_pUserData->GetOptions())
        CLocalisationManager::Load(m_pUserData->GetOptions()->GetLanguage(), GetFileSystem());
    ApplyKeyboardLayout();
    if (m_pProfiler)
        m_pProfiler->Report(GetLog(), "Init");
    return true;
}

void CGame::ApplyScriptFlags()
{
    if (!m_pGameScript)
        return;
    m_bDebug = m_pGameScript->GetBool("Debug");
    if (CAnimManager* pAnimManager = m_pRenderer ? m_pRenderer->GetAnimManager() : nullptr)
        pAnimManager->SetLogFlag(m_pGameScript->GetBool("NetLogPlayAnim"));
    SetLogActorCreation(m_pGameScript->GetBool("NetLogCreateActor"));
    SetRandomDebug(m_pGameScript->GetBool("RandomDebug"));
}

// A language the game does not know becomes English.
void CGame::CheckLanguage()
{
    static const char* const LANGUAGES[] = {"Eng", "Fra", "All", "Es", "It"};
    COptions* pOptions = m_pUserData ? m_pUserData->GetOptions() : nullptr;
    if (pOptions == nullptr)
        return;
    for (const char* szLanguage : LANGUAGES)
    {
        if (Sdk::StrEqualNoCase(pOptions->GetLanguage(), szLanguage))
            return;
    }
    pOptions->SetLanguage("Eng");
    pOptions->Save();
}

// A normal end of run writes "Exit" last and closes the logs; the kit's own
// release then runs without any log, so nothing follows "Exit" on disk.
void CGame::Release()
{
    m_bReleasing = true;
    ReleaseActionKeyTable();
    GameEventsManager::Destroy();
    CMonsterTemplates::Destroy();
    ReleaseSystems();
    if (m_bRestart)
    {
        m_pProfiler.reset();
        Sdk::CGame::Release();
        SFLB_ClearMembers();
        return;
    }
    // The actor store frees no actor: the tree goes here, states first.
    ReleaseActors();
    ForgetGameCenter();
    CLocalisationManager::DestroyInstance();
    // The display gets its own ramp back however the run ended: a normal end,
    // a failed start-up or a caught failure all come through here.
    ReleaseWindowProperties();
    Sdk::CLog::Printf(GetLog(), "Release system : User-Data");
    ReleaseUserData();
    Sdk::CLog::Printf(GetLog(), "Exit");
    CloseLogs();
    // The Lua host keeps its temporary file in the file system released next;
    // a normal end runs no shutdown script.
    m_pGameScript.reset();
    m_pProfiler.reset();
    Sdk::CGame::Release();
}

bool CGame::WantsRestart()
{
    return m_bRestart;
}

void CGame::OnActivate(bool bActive)
{
    m_bInactive = !bActive;
}

void CGame::RequestExitOnError()
{
    m_bFailed = true;
    RequestExit();
}

int CGame::OnExit()
{
    return m_bStarted && !m_bFailed ? 0 : 1;
}

Sdk::COutput* CGame::GetOutput()
{
    return m_pOutput.get();
}

Sdk::CLog* CGame::GetLog()
{
    return m_pLog.get();
}

Sdk::CLog* CGame::GetNetLog()
{
    return m_pNetLog.get();
}

bool CGame::IsDebug() const
{
    return m_bDebug || (m_pCmdLine && m_pCmdLine->m_debug.IsSet());
}

bool CGame::IsScreenMode() const
{
    return m_pCmdLine && m_pCmdLine->m_screenMode.IsSet();
}

void CGame::SetDataChecksums(std::uint32_t uiFx, std::uint32_t uiStateFx)
{
    m_uiFxChecksum = uiFx;
    m_uiStateFxChecksum = uiStateFx;
}

std::string CGame::MakeSessionName() const
{
    const std::uint32_t uiSum = m_uiFxChecksum + m_uiStateFxChecksum;
    return Sdk::Format("Marrak%s%08" PRIx32, BUILD_STAMP, uiSum);
}

// The game heap keeps the process heap in its low-fragmentation form; should
// that heap refuse, a plain one serves under the same name. "Any" is a plain
// heap and never becomes current.
bool CGame::InitMemory()
{
    Sdk::Mem::SetReportLogProvider(&GameLogOf, this);
    if (RegisterNamedHeap(std::make_unique<Sdk::Mem::CHeapLFH>(), GAME_HEAP, GAME_HEAP_FLAGS) == nullptr)
        RegisterNamedHeap(std::make_unique<Sdk::Mem::CHeapDefault>(), GAME_HEAP, GAME_HEAP_FLAGS);
    Sdk::Mem::PushCurrent();
    if (Sdk::Mem::CHeap* pAny = RegisterNamedHeap(std::make_unique<Sdk::Mem::CHeapDefault>(), ANY_HEAP, 0))
        Sdk::Mem::SetAnyHeap(pAny);
    Sdk::Mem::PopCurrent();
    return true;
}

bool CGame::CompactMemory()
{
    for (Sdk::Mem::CHeap* pHeap : {Sdk::Mem::FindHeap(GAME_HEAP), Sdk::Mem::GetAnyHeap()})
    {
        if (pHeap != nullptr)
            pHeap->Compact();
    }
    return true;
}

// Options of the parsed command line: the kit's parser reads the heap choice
// only; the game's own parser reads the whole line later and reports there,
// so a line the kit cannot read keeps the default heap and goes on.
bool CGame::CreateCmdLine()
{
    if (Sdk::CGame::CreateCmdLine())
        return true;
    if (Sdk::CAppCmdLine* pCmdLine = GetCmdLine())
        pCmdLine->GetHeapArg().SetValue(pCmdLine->GetHeapArg().GetDefaultValue());
    return true;
}

bool CGame::InitOutput()
{
    m_pOutput = std::make_unique<COutput>();
    m_pOutput->SetLog(m_pLog.get());
    return true;
}

void CGame::ReleaseOutput()
{
    if (m_pOutput)
    {
        m_pOutput->SetLog(nullptr);
        m_pOutput.reset();
    }
    Sdk::CGame::ReleaseOutput();
}
} // namespace Thalk
