/*
 * Runs the game's frame: exceptions are caught around it, the simulation advances in fixed steps
 * behind the application time, and the clock is set up and scaled here. StepPhysics turns elapsed
 * time into calls of RunFixedStep, where the network manager may hold a step back before
 * StepSystems runs. The time scale is a product over channels, and an optional queue of constant
 * durations can take the place of the clock's time source. Two random generators are set up as
 * well, a synchronised one whose draws can be logged and a local one.
 */
#include "Sdk/App/TimeSource.h"
#include "Sdk/App/TimingClock.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Memory/MemFacade.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/App/CmdLine.h"
#include "Thalk/App/Game.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Net/NetManager.h"

#include <algorithm>
#include <ctime>
#include <exception>

namespace Thalk
{
namespace
{
constexpr std::uint32_t MAX_ALONE_FRAME_MS = 50;
// Turns up to and including this one do not step the systems, so under lockstep turn 4 is the
// first that does.
constexpr std::uint32_t LOCKSTEP_FIRST_TURN = 3;
constexpr std::uint32_t DEFAULT_FRAME_FILTER = 30;
constexpr std::uint32_t DEFAULT_RATE_FILTER = 10;
constexpr float DEFAULT_RATE_FRAME_DURATION = 0.3f;
// Pause factors use the time scale slots from 4 up, so pausing channel 0 writes slot 4. A scale
// channel of 4 or more would share its slot with a pause.
constexpr std::size_t PAUSE_CHANNEL_OFFSET = 4;

std::uint32_t SecondsSince1970()
{
    return static_cast<std::uint32_t>(std::time(nullptr));
}

// A null node and a missing child both give the default. A child that holds 0 gives 0, so
// InitTimingSystem checks the step again afterwards.
unsigned ChildUnsigned(const Sdk::CDataTree* pNode, const char* szName, unsigned uiDefault)
{
    const Sdk::CDataTree* pChild = pNode != nullptr ? pNode->GetChild(szName) : nullptr;
    return pChild != nullptr ? pChild->m_Value.ToUInt() : uiDefault;
}
// The run ends on a step that threw: what was recorded of the running match
// is kept for the diagnosis. Its own failure must not hide the step's.
void WriteReplaySummaryOnError(const CActorGame* pRoot, Sdk::CLog* pLog)
{
    const CActorMatch* pMatch = pRoot != nullptr ? pRoot->GetMatch() : nullptr;
    if (pMatch == nullptr)
        return;
    try
    {
        pMatch->WriteReplaySummaryOnError();
    }
    catch (...)
    {
        Sdk::CLog::Printf(pLog, "Replay summary could not be written");
    }
}
} // namespace

void CRandomEventHandler::SetCaller(const char* szCaller, int iLine)
{
    m_strCaller = szCaller != nullptr ? szCaller : "";
    m_iLine = iLine;
}

// The game log, with the drawing code's location as the next line's.
Sdk::CLog* CRandomEventHandler::LogAtCaller() const
{
    CGame* pGame = GetGame();
    Sdk::CLog* pLog = pGame != nullptr ? pGame->GetLog() : nullptr;
    if (pLog != nullptr)
        pLog->Pin(m_strCaller.c_str(), m_iLine);
    return pLog;
}

void CRandomEventHandler::OnRandom(std::uint32_t uiValue)
{
    Sdk::CLog::Printf(LogAtCaller(), "RANDOM: %u - RANDINDEX: %u", uiValue,
                      m_pGenerator != nullptr ? m_pGenerator->GetIndex() : 0);
}

void CRandomEventHandler::OnRandomize(std::uint32_t uiSeed)
{
    Sdk::CLog::Printf(LogAtCaller(), "RANDOMIZE: %u", uiSeed);
}

// Each frame runs inside one handler: the first two exceptions are
// survived, the third ends the run.
bool CGame::Step()
{
    try
    {
        return StepFrame();
    }
    catch (const std::exception& exception)
    {
        return OnCaughtException(exception.what());
    }
    catch (...)
    {
        return OnCaughtException("unknown exception");
    }
}

bool CGame::StepFrame()
{
    return Sdk::CGame::Step();
}

// The dump is written for the survived exceptions too. A clean frame does not lower the count, so
// exceptions far apart end the run just as consecutive ones do.
bool CGame::OnCaughtException(const char* szWhat)
{
    WriteMemoryDump(szWhat);
    ++m_iCaughtExceptions;
    if (m_iCaughtExceptions < MAX_CAUGHT_EXCEPTIONS)
        return true;
    m_bFailed = true;
    return false;
}

// The kit's memory report and the exception's text: raw memory could hold a
// password or a session key.
void CGame::WriteMemoryDump(const char* szWhat)
{
    Sdk::CLog* pLog = GetLog();
    if (pLog == nullptr)
        return;
    pLog->WriteHeader("Memory dump");
    Sdk::CLog::Printf(pLog, "Exception : %s", szWhat);
    Sdk::Mem::Report(pLog);
}

std::uint32_t CGame::GetPhysicStepMs()
{
    return m_uiStepMs;
}

// Steps of the step length until the simulation reaches the application
// time. Once the network gate holds a step back, no other step or gate call
// runs in this frame, but the simulation time still advances. A step that
// ends the frame's steps leaves the time it has not reached to the next frames.
bool CGame::StepPhysics()
{
    const std::uint32_t uiStepMs = GetPhysicStepMs();
    // The comparison is strict, so the steps stop short of the application time. With a step of
    // 20, a simulation time of 100 and an application time of 150, the loop runs to 120 and 140;
    // 160 is not below 150, so 10 ms are left for the next frame.
    if (!(m_uiPhysicTime + uiStepMs < m_uiTime))
        return true;
    bool bMayStep = true;
    bool bLate = false;
    // Cleared before the first step, so that a request left over from outside the loop cannot cut
    // this frame short.
    m_bFrameStepsEnded = false;
    do
    {
        m_uiPhysicTime += uiStepMs;
        // A late simulation repeats the step without adding to the simulation time again, so
        // several steps can run for one step length.
        do
        {
            if (!RunFixedStep(uiStepMs, bMayStep, bLate))
                return false;
            if (m_bFrameStepsEnded)
            {
                m_bFrameStepsEnded = false;
                return true;
            }
        } while (bLate && bMayStep);
    } while (m_uiPhysicTime + uiStepMs < m_uiTime);
    return true;
}

bool CGame::RunFixedStep(std::uint32_t uiStepMs, bool& bMayStep, bool& bLate)
{
    if (bMayStep && m_pNetManager)
    {
        SetStepping(true);
        if (!m_pNetManager->UpdateSim(uiStepMs, bMayStep, bLate))
        {
            SetStepping(false);
            m_bFailed = true;
            return false;
        }
        if (bLate)
            Sdk::CLog::Printf(GetLog(), "Sim is Late - Continue");
        SetStepping(false);
    }
    if (!bMayStep)
    {
        bLate = false;
        return true;
    }
    const bool bLockstepWaits =
        m_pNetManager && m_pNetManager->IsLockstepRunning() && m_pNetManager->GetTurn() <= LOCKSTEP_FIRST_TURN;
    if (bLockstepWaits)
        return true;
    if (m_uiStepsRun++ == 0)
        Sdk::CLog::Printf(GetLog(), "Frame loop running : fixed step of %u ms", uiStepMs);
    return StepSystems(uiStepMs);
}

bool CGame::StepSystems(std::uint32_t uiStepMs)
{
    SetStepping(true);
    bool bOk = false;
    try
    {
        // Both results are taken before they are combined; joining the calls themselves with &&
        // would skip the base class's step after a failed system.
        const bool bSystems = StepAllSystems(uiStepMs);
        const bool bLifeTimes = Sdk::CGame::PhysicStep(uiStepMs);
        bOk = bSystems && bLifeTimes;
    }
    catch (...)
    {
        // The exception stops here and never reaches the handler in Step, so it is not among those
        // survived: the first one thrown inside a simulation step fails the run.
        bOk = false;
        m_bFailed = true;
        WriteReplaySummaryOnError(GetActor(), GetLog());
    }
    SetStepping(false);
    return bOk;
}

// The systems and the cursor get the shortened frame, the base class the full one. A 400 ms frame
// played alone gives the systems 50 and the base class 400.
bool CGame::Update(const std::uint32_t& uiFrameMs)
{
    std::uint32_t uiMs = uiFrameMs;
    if (m_pNetManager && (m_pNetManager->IsDirectLaunch() || m_pNetManager->GetNbPlayers() <= 1))
        uiMs = std::min(uiMs, MAX_ALONE_FRAME_MS);
    if (!UpdateSystems(uiMs))
        return false;
    if (m_pRenderer)
        m_pRenderer->AdvanceCursor(static_cast<float>(uiMs) / 1000.0f);
    if (m_pCustomSource)
        m_pCustomSource->Push(static_cast<float>(m_uiCustomStepMs) / 1000.0f);
    return Sdk::CGame::Update(uiFrameMs);
}

void CGame::ResetTimeSources()
{
    Sdk::CGame::ResetTimeSources();
    if (m_pCustomSource)
    {
        m_pCustomSource->Push(static_cast<float>(m_uiCustomStepMs) / 1000.0f);
        m_pCustomSource->Push(static_cast<float>(m_uiCustomStepMs) / 1000.0f);
    }
}

std::uint32_t CGame::GetFrameDurationMs() const
{
    const Sdk::CTimingClock* pClock = GetClock();
    return pClock != nullptr ? static_cast<std::uint32_t>(pClock->GetDurationFrame() * 1000.0f) : 0;
}

// Each channel is an independent factor, and a new one starts at 1, which leaves the product
// unchanged. With 0.5 in channel 0 and a pause of 0 in slot 4 the product is 0; lifting the pause
// brings back 0.5.
void CGame::SetTimeScale(float fScale, std::size_t uiChannel)
{
    if (m_vfTimeScales.size() <= uiChannel)
        m_vfTimeScales.resize(uiChannel + 1, 1.0f);
    m_vfTimeScales[uiChannel] = fScale;
    float fProduct = 1.0f;
    for (float fFactor : m_vfTimeScales)
        fProduct *= fFactor;
    Sdk::CApp::SetTimeScale(fProduct);
}

float CGame::GetTimeScale(std::size_t uiChannel) const
{
    return uiChannel < m_vfTimeScales.size() ? m_vfTimeScales[uiChannel] : 1.0f;
}

// The pause has its own slot, so the channel's scale survives it. Pauses are not counted: one call
// with false lifts them all.
void CGame::SetTimeChannelPaused(bool bPaused, std::size_t uiChannel)
{
    SetTimeScale(bPaused ? 0.0f : 1.0f, uiChannel + PAUSE_CHANNEL_OFFSET);
}

bool CGame::InitTimingSystem(const Sdk::CDataTree* pTiming)
{
    m_uiStepMs = ChildUnsigned(pTiming, "Step", m_uiDefaultStepMs);
    // With a step of 0 the simulation time would never advance and the loop in StepPhysics would
    // not end.
    if (m_uiStepMs == 0)
        m_uiStepMs = m_uiDefaultStepMs;
    if (!ApplyCustomSource(pTiming))
        return false;
    ApplyTimingFilters(pTiming);
    ResetTimeSources();
    return true;
}

bool CGame::ApplyCustomSource(const Sdk::CDataTree* pTiming)
{
    // An earlier custom source is taken off the clock first, so a second call with the option
    // switched off goes back to the ordinary source.
    ReleaseTimingSystem();
    const Sdk::CDataTree* pCustom = pTiming != nullptr ? pTiming->GetChild("CustomSource") : nullptr;
    if (pCustom == nullptr || !pCustom->GetChildBool("Enabled", false))
        return true;
    m_pCustomSource = std::make_unique<Sdk::CTimeSourceQueue>();
    if (!m_pCustomSource->Init())
    {
        m_pCustomSource.reset();
        return false;
    }
    if (Sdk::CTimingClock* pClock = GetClock())
        pClock->SetTimeSource(m_pCustomSource.get());
    m_uiCustomStepMs = ChildUnsigned(pCustom, "Dt", DEFAULT_CUSTOM_STEP_MS);
    if (m_uiCustomStepMs == 0)
        m_uiCustomStepMs = DEFAULT_CUSTOM_STEP_MS;
    m_pCustomSource->Push(static_cast<float>(m_uiCustomStepMs) / 1000.0f);
    m_pCustomSource->Push(static_cast<float>(m_uiCustomStepMs) / 1000.0f);
    return true;
}

void CGame::ApplyTimingFilters(const Sdk::CDataTree* pTiming)
{
    Sdk::CTimingClock* pClock = GetClock();
    if (pClock == nullptr)
        return;
    const Sdk::CDataTree* pFrame = pTiming != nullptr ? pTiming->GetChild("FrameFiltering") : nullptr;
    pClock->SetSmoothingWindow(ChildUnsigned(pFrame, "NbFrames", DEFAULT_FRAME_FILTER));
    const Sdk::CDataTree* pRate = pTiming != nullptr ? pTiming->GetChild("FrameRateFiltering") : nullptr;
    const float fDuration = pRate != nullptr ? pRate->GetChildFloat("DefaultFrameDuration", DEFAULT_RATE_FRAME_DURATION)
                                             : DEFAULT_RATE_FRAME_DURATION;
    pClock->SetRateWindow(ChildUnsigned(pRate, "NbFrames", DEFAULT_RATE_FILTER), fDuration);
}

void CGame::ReleaseTimingSystem()
{
    if (!m_pCustomSource)
        return;
    // The ordinary source returns only if the clock still reads the custom one; a source set since
    // then stays. This must come before the reset, which destroys the object the clock points to.
    if (Sdk::CTimingClock* pClock = GetClock(); pClock != nullptr && pClock->GetTimeSource() == m_pCustomSource.get())
        pClock->SetTimeSource(GetTimeSource());
    m_pCustomSource.reset();
}

bool CGame::InitRandom(const Sdk::CDataTree* pRandom)
{
    m_pSyncRandom = std::make_unique<Sdk::CRandomMT>(RANDOM_SEED);
    m_pLocalRandom = std::make_unique<Sdk::CRandomMT>(RANDOM_SEED);
    // Both generators start from the current time in whole seconds. A SEED in the settings then
    // replaces the synchronised generator's seed, while the local one is randomized further unless
    // debug is set on the command line, in which case it keeps the time as its seed.
    m_pSyncRandom->Seed(SecondsSince1970());
    m_pLocalRandom->Seed(SecondsSince1970());
    if (pRandom != nullptr)
        m_pSyncRandom->Seed(ChildUnsigned(pRandom, "SEED", SecondsSince1970()));
    if (!(m_pCmdLine && m_pCmdLine->m_debug.IsSet()))
        m_pLocalRandom->Randomize();
    m_pRandomHandler = std::make_unique<CRandomEventHandler>();
    m_pRandomHandler->SetGenerator(m_pSyncRandom.get());
    m_bRandomDebug = false;
    return true;
}

// The handler is detached before anything is destroyed, as the generator refers to it by plain
// pointer.
void CGame::ReleaseRandom()
{
    if (m_pSyncRandom)
        m_pSyncRandom->SetEventHandler(nullptr);
    m_pSyncRandom.reset();
    m_pLocalRandom.reset();
    m_pRandomHandler.reset();
}

void CGame::SetRandomDebug(bool bOn)
{
    m_bRandomDebug = bOn;
    if (m_pSyncRandom)
        m_pSyncRandom->SetEventHandler(bOn ? m_pRandomHandler.get() : nullptr);
}
} // namespace Thalk
