/*
 * Builds an application's services, drives its frames and takes the services down again. Init
 * makes the system object and the command line, then runs a table of service steps; Release runs
 * its own table, which also copes with a half-finished Init. A frame starts in Step, goes through
 * the clock's tick signal to OnClockTick, and from there to the fixed physics steps and the frame
 * update, with false from a physics step or update passed back as the tick's result. m_uiTime and
 * m_uiPhysicTime, both in milliseconds, link these stages: the first follows the clock, the second
 * trails it in whole steps.
 */
#include "Sdk/App/App.h"

#include "Sdk/App/CommandLine.h"
#include "Sdk/App/TimeSource.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Error.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/LogFormat.h"
#include "Sdk/Common/LogOutput.h"
#include "Sdk/Common/Memory/MemFacade.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Common/System.h"
#include "Sdk/Common/Win32/Win32System.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"

namespace Sdk
{
namespace
{
CLog* CurrentAppLog()
{
    // The cast gives null both when no application exists and when the current one is not a CApp.
    CApp* pApp = dynamic_cast<CApp*>(CBaseApp::GetInstance());
    return pApp != nullptr ? pApp->GetLog() : nullptr;
}

// The memory reports follow the application's log, whichever is installed.
CLog* AppLogOf(void* pApp)
{
    return static_cast<CApp*>(pApp)->GetLog();
}
} // namespace

CApp::CDefaultLog::CDefaultLog() : m_pLog(std::make_unique<CLog>()), m_pOutput(std::make_unique<CLogOutputTrace>())
{
    m_pLog->SetOutput(m_pOutput.get());
}

CApp::CDefaultLog::~CDefaultLog() = default;

CApp::CApp()
{
    SetAppLogAccessor(&CurrentAppLog);
}

CApp::~CApp() = default;

// The first failing step ends Init; what was created stays for Release.
bool CApp::Init()
{
    m_initRelease.Init();
    if (!Win32::CBaseApp::Init())
    {
        return false;
    }
    ResetTimes();
    if (!CreateSystem())
    {
        return false;
    }
    // Parsed ahead of the services because InitMemory reads the heap kind from it.
    if (!CreateCmdLine())
    {
        ReportCmdLineUsage();
        return false;
    }
    if (!InitServices())
    {
        return false;
    }
    return PostInit();
}

bool CApp::InitServices()
{
    using CInitStep = bool (CApp::*)();
    // The order matters: logs come before the output, so that InitOutput finds the default log to
    // point at.
    static constexpr CInitStep INIT_STEPS[] = {
        &CApp::InitMemory, &CApp::InitErrors, &CApp::InitFileSystem,
        &CApp::InitLogs,   &CApp::InitOutput, &CApp::InitTiming,
    };
    for (CInitStep pfnStep : INIT_STEPS)
    {
        if (!(this->*pfnStep)())
        {
            return false;
        }
    }
    return true;
}

bool CApp::Step()
{
    if (!Win32::CBaseApp::Step())
    {
        return false;
    }
    // Without a clock, before InitTiming or after ReleaseTiming, a step is just the message pump
    // and still succeeds.
    if (!m_pClock)
    {
        return true;
    }
    return m_pClock->Step();
}

// Every release step accepts a missing object, so Release runs in full after
// a failed Init.
void CApp::Release()
{
    m_initRelease.Release();
    using CReleaseStep = void (CApp::*)();
    // Not the reverse of the Init order. The output goes before the logs because it holds a plain
    // pointer to one of them.
    static constexpr CReleaseStep RELEASE_STEPS[] = {
        &CApp::ReleaseCmdLine, &CApp::ReleaseFileSystem, &CApp::ReleaseTiming, &CApp::ReleaseOutput,
        &CApp::ReleaseErrors,  &CApp::ReleaseLogs,       &CApp::ReleaseMemory, &CApp::ReleaseSystem,
    };
    for (CReleaseStep pfnStep : RELEASE_STEPS)
    {
        (this->*pfnStep)();
    }
    Win32::CBaseApp::Release();
    ResetTimes();
    // ReleaseLogs leaves an installed log in place, so the later release steps can still reach it
    // through GetLog; the pointer is dropped here.
    m_pLog = nullptr;
}

void CApp::ResetTimes()
{
    m_fMsRemainder = 0.0f;
    m_uiTime = 0;
    m_uiPhysicTime = 0;
}

CSystem* CApp::GetSystem()
{
    return m_pSystem.get();
}

COutput* CApp::GetOutput()
{
    return m_pOutput.get();
}

CLog* CApp::GetLog()
{
    return m_pLog;
}

CLog* CApp::GetNetLog()
{
    return m_pNetLog;
}

CFileSystem* CApp::GetFileSystem()
{
    return m_pFileSystem.get();
}

void CApp::InstallLog(CLog* pLog, CLog*& pCurrent, std::unique_ptr<CDefaultLog>& pDefault)
{
    // Null selects the default log if it still exists and otherwise leaves no log. Passing the
    // default log itself changes nothing, since deleting it would leave the caller's pointer
    // dangling.
    CLog* pDefaultLog = pDefault ? pDefault->m_pLog.get() : nullptr;
    if (pLog == nullptr)
    {
        pCurrent = pDefaultLog;
    }
    else if (pLog != pDefaultLog)
    {
        pDefault.reset();
        pCurrent = pLog;
    }
}

void CApp::SetLog(CLog* pLog)
{
    InstallLog(pLog, m_pLog, m_pDefaultLog);
    // The output may still point at the default log just deleted, so it must be redirected on
    // every change.
    PointOutputAtLog();
}

void CApp::SetNetLog(CLog* pLog)
{
    InstallLog(pLog, m_pNetLog, m_pDefaultNetLog);
}

void CApp::PointOutputAtLog()
{
    if (m_pOutput)
    {
        m_pOutput->SetLog(m_pLog);
    }
}

void CApp::SetFileSystem(CFileSystem* pFileSystem)
{
    // Setting the current file system again must do nothing: the release below would delete the
    // very object being installed.
    if (pFileSystem == nullptr || pFileSystem == m_pFileSystem.get())
    {
        return;
    }
    ReleaseFileSystem();
    m_pFileSystem.reset(pFileSystem);
}

std::uint32_t CApp::GetPhysicStepMs()
{
    return 50;
}

std::uint32_t CApp::GetFrameMs()
{
    return m_uiFrameMs;
}

float CApp::GetPhysicsRatio()
{
    const std::uint32_t uiDtStep = GetPhysicStepMs();
    if (uiDtStep == 0)
    {
        SDK_ASSERT(uiDtStep > 0, "Invalid physic step value !");
        return 1.0f;
    }
    // Checked before the subtraction below, which is unsigned and would wrap to a huge value.
    if (m_uiPhysicTime > m_uiTime)
    {
        SDK_ASSERT(m_uiPhysicTime <= m_uiTime, "Physic simulation internal error !");
        return 0.0f;
    }
    // This can be met when a physics step failed, or when the ratio is asked for while steps are
    // still owed.
    if (m_uiTime - m_uiPhysicTime > uiDtStep)
    {
        SDK_ASSERT(m_uiTime - m_uiPhysicTime <= uiDtStep, "Physic simulation is not terminated !");
        return 1.0f;
    }
    // With m_uiTime 1030, m_uiPhysicTime 1000 and a step of 50, the ratio is 30 / 50 = 0.6.
    return static_cast<float>(m_uiTime - m_uiPhysicTime) / static_cast<float>(uiDtStep);
}

float CApp::GetFrameRate()
{
    // The negated comparison also turns away a sum that is not a number. For example, 30 list
    // entries with a sum of 0.5 give a rate of 60.
    if (!m_pClock || !(m_pClock->GetRateSum() > 0.0f))
    {
        return 0.0f;
    }
    return static_cast<float>(m_pClock->GetRateList().size()) / m_pClock->GetRateSum();
}

std::uint32_t CApp::GetFrameCount()
{
    return m_pClock ? m_pClock->GetFrameCount() : 0;
}

void CApp::ResetTimeSources()
{
    if (m_pClock && m_pClock->GetTimeSource() != nullptr)
    {
        m_pClock->Reset();
    }
}

bool CApp::Update(const std::uint32_t&)
{
    return Win32::CBaseApp::Step();
}

// The sub-millisecond rest of each frame is carried to the next one, so the
// application time follows the clock without drift.
bool CApp::OnClockTick(CTimingClock* pClock)
{
    SDK_ASSERT(pClock == m_pClock.get(), "Invalid application clock");
    // Despite its name the remainder is held in seconds. At scale 1, a frame of 0.0167 with 0.0005
    // carried over makes 0.0172: 17 ms go to m_uiTime and about 0.0002 is kept.
    m_fMsRemainder = static_cast<float>(m_fTimeScale * m_pClock->GetDurationFrame()) + m_fMsRemainder;
    const std::int64_t iMs = static_cast<std::int64_t>(static_cast<double>(m_fMsRemainder) * 1000.0);
    m_uiFrameMs = static_cast<std::uint32_t>(iMs);
    m_uiTime += m_uiFrameMs;
    m_fMsRemainder = static_cast<float>(static_cast<double>(m_fMsRemainder) -
                                        static_cast<double>(iMs) * static_cast<double>(0.001f));
    return Tick();
}

bool CApp::Tick()
{
    if (!StepPhysics())
    {
        return false;
    }
    return Update();
}

// Every owed step runs before the frame's update; a difference of exactly one
// step waits for the next frame.
bool CApp::StepPhysics()
{
    // With a step of 50 and m_uiPhysicTime 0, a time of 120 runs two steps and leaves 20 owed. A
    // time of 100 runs one and leaves exactly 50, for which GetPhysicsRatio gives 1.
    std::uint32_t uiStep = GetPhysicStepMs();
    while (m_uiPhysicTime + uiStep < m_uiTime)
    {
        // Advanced before the call, so PhysicStep sees the time at the end of its step, and a
        // failed step counts as taken.
        m_uiPhysicTime += uiStep;
        if (!PhysicStep(uiStep))
        {
            return false;
        }
        // Asked again because an override may change the step length between steps. A length of 0
        // would never close the gap and the loop would not end.
        uiStep = GetPhysicStepMs();
    }
    return true;
}

bool CApp::Update()
{
    const std::uint32_t uiFrameMs = GetFrameMs();
    return Update(uiFrameMs);
}

bool CApp::PhysicStep(const std::uint32_t&)
{
    return true;
}

// The parse error heads the usage text.
void CApp::ReportCmdLineUsage() const
{
    if (m_pCmdLine)
    {
        SDK_OUTPUT(OUTPUT_WARNING, "%s", m_pCmdLine->Usage("").Join().c_str());
    }
}

// The application heap, of the kind the command line names, is current once
// the shared pool heap is registered beside it.
bool CApp::InitMemory()
{
    Mem::SetReportLogProvider(&AppLogOf, this);
    const std::string strKind = m_pCmdLine ? m_pCmdLine->GetHeapArg().GetValue() : Mem::CHeapFactory::HEAP_DEFAULT;
    // If the factory makes no heap for this kind, the application heap is skipped and the heap
    // that was current stays so.
    if (std::unique_ptr<Mem::CHeap> pAppHeap = Mem::CHeapFactory::GetInstance().Create(strKind))
    {
        Mem::RegisterHeap(std::move(pAppHeap), "App", static_cast<int>(m_uiAppHeapSize));
    }
    // The push and pop enclose the pool's registration, so the pool can be fetched as the current
    // heap for SetAnyHeap and the earlier heap is then restored.
    Mem::PushCurrent();
    Mem::RegisterHeap(std::make_unique<Mem::CHeapPool>(), "Any", static_cast<int>(m_uiSharedHeapSize));
    Mem::SetAnyHeap(Mem::GetCurrentHeap());
    Mem::PopCurrent();
    return true;
}

bool CApp::InitErrors()
{
    m_pErrorStack = std::make_unique<Win32::CErrorStack>();
    return m_pErrorStack->Init();
}

// Paths made from here on check their names by this system's rules.
bool CApp::InitFileSystem()
{
    CPath::SetDefaultNameCheck(CPath::NAME_CHECK_NATIVE);
    m_pFileSystem = std::make_unique<CFileSystem>();
    if (!m_pFileSystem->Init())
    {
        // A file system that failed to initialize is dropped at once, so ReleaseFileSystem never
        // calls Release on it.
        m_pFileSystem.reset();
        return false;
    }
    return true;
}

bool CApp::InitLogs()
{
    m_pDefaultLog = std::make_unique<CDefaultLog>();
    m_pDefaultNetLog = std::make_unique<CDefaultLog>();
    // This replaces a log installed before Init; one meant to last has to be set from PostInit on.
    m_pLog = m_pDefaultLog->m_pLog.get();
    m_pNetLog = m_pDefaultNetLog->m_pLog.get();
    PointOutputAtLog();
    return true;
}

bool CApp::CreateSystem()
{
    m_pSystem = std::make_unique<Win32::CSystem>();
    return true;
}

bool CApp::InitOutput()
{
    m_pOutput = std::make_unique<CAppOutput>();
    PointOutputAtLog();
    return true;
}

bool CApp::InitTiming()
{
    m_fMsRemainder = 0.0f;
    m_pClock.reset();
    m_uiTime = 0;
    m_uiPhysicTime = 0;
    m_pClock = std::make_unique<CTimingClock>();
    m_pTimeSource = std::make_unique<CTimeSourceSystem>();
    if (!m_pTimeSource->Init())
    {
        return false;
    }
    // The clock receives plain pointers to the time source and the slot, while the application
    // owns all three. If the source failed above, the clock stays without one until ReleaseTiming.
    m_pClock->SetTimeSource(m_pTimeSource.get());
    m_pClockSlot = std::make_unique<CSlotTimingClock>();
    m_pClockSlot->SetFunction(CFunction<bool(CTimingClock*)>::Bind<&CApp::OnClockTick>(this));
    m_pClock->GetTickSignal().Connect(m_pClockSlot.get());
    return true;
}

bool CApp::PostInit()
{
    return true;
}

bool CApp::CreateCmdLine()
{
    m_pCmdLine = std::make_unique<CAppCmdLine>();
    m_pCmdLine->Init(true);
    return m_pCmdLine->ParseString(GetCommandLine(), 0, false);
}

void CApp::ReleaseCmdLine()
{
    if (m_pCmdLine)
    {
        m_pCmdLine->Release();
        m_pCmdLine.reset();
    }
}

void CApp::ReleaseTiming()
{
    m_pClockSlot.reset();
    // The clock goes before the time source it points to.
    m_pClock.reset();
    if (m_pTimeSource)
    {
        m_pTimeSource->Release();
        m_pTimeSource.reset();
    }
}

void CApp::ReleaseOutput()
{
    if (m_pOutput)
    {
        m_pOutput->SetLog(nullptr);
        m_pOutput.reset();
    }
}

void CApp::ReleaseSystem()
{
    m_pSystem.reset();
}

// The default network log goes as well: the application made it and nothing
// else holds it after Release.
void CApp::ReleaseLogs()
{
    if (m_pOutput)
    {
        m_pOutput->SetLog(nullptr);
    }
    Mem::SetReportLog(nullptr);
    // Cleared just when it names the default log, which is about to be deleted; an installed log
    // belongs to someone else and stays reachable.
    if (m_pDefaultLog && m_pLog == m_pDefaultLog->m_pLog.get())
    {
        m_pLog = nullptr;
    }
    m_pDefaultLog.reset();
    if (m_pDefaultNetLog && m_pNetLog == m_pDefaultNetLog->m_pLog.get())
    {
        m_pNetLog = nullptr;
    }
    m_pDefaultNetLog.reset();
}

void CApp::ReleaseFileSystem()
{
    if (m_pFileSystem)
    {
        m_pFileSystem->Release();
        m_pFileSystem.reset();
    }
}

void CApp::ReleaseErrors()
{
    if (m_pErrorStack)
    {
        m_pErrorStack->Release();
        m_pErrorStack.reset();
    }
}

void CApp::ReleaseMemory()
{
    // In a full Release, ReleaseLogs has already done this; repeating it lets this step stand by
    // itself.
    Mem::SetReportLog(nullptr);
}
} // namespace Sdk
