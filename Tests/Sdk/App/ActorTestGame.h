#pragma once

#include "Sdk/App/Actor.h"
#include "Sdk/App/Game.h"
#include "Sdk/Common/LogCapture.h"
#include "Sdk/Utility/LifeTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Test
{
// What the trace actors and states did, in order.
inline std::vector<std::string>& ActorEvents()
{
    static std::vector<std::string> s_vEvents;
    return s_vEvents;
}

inline std::vector<std::string> TakeActorEvents()
{
    std::vector<std::string> vEvents;
    vEvents.swap(ActorEvents());
    return vEvents;
}

// Names the trace actor it initialises; an empty name makes Init fail.
class CTraceActorInit : public Sdk::CActorInit
{
    SDK_CLASS_DESC(CTraceActorInit, Sdk::CActorInit)

public:
    explicit CTraceActorInit(std::string strName) : m_strName(std::move(strName)) {}
    std::string m_strName;
};

// An actor that records its own step, update, messages and release.
class CTraceActor : public Sdk::CActor
{
    SDK_CLASS_DESC(CTraceActor, Sdk::CActor)

public:
    bool Init(const Sdk::CActorInit* pInit) override
    {
        const bool bInit = Sdk::CActor::Init(pInit);
        if (const auto* pTraceInit = Sdk::DynamicCast<CTraceActorInit>(pInit))
            m_strName = pTraceInit->m_strName;
        Record("Init");
        return bInit && !m_strName.empty();
    }
    void Release() override
    {
        Record("Release");
        Sdk::CActor::Release();
    }
    bool UpdateSelf(const unsigned& uiDt) override
    {
        Record("Update");
        return Sdk::CActor::UpdateSelf(uiDt);
    }
    bool StepSelf(const unsigned& uiDt) override
    {
        Record("Step");
        return Sdk::CActor::StepSelf(uiDt);
    }
    void OnLifeTimeOver() override { Record("LifeTimeOver"); }

    // Gives the actor a life time of the given length, running from now.
    void StartLifeTime(int iLimitMs)
    {
        CreateLifeTime();
        m_pLifeTimeLimit->Start(false, iLimitMs, Sdk::CTimeCounter::DIGIT_MILLISECOND);
        m_pLifeTime->SetPaused(false);
    }
    int GetElapsedMs() const { return m_pLifeTime ? m_pLifeTime->GetTotalMs() : -1; }

    void Record(const std::string& strEvent) const { ActorEvents().push_back(m_strName + " " + strEvent); }

    std::string m_strName;
};

// A second actor class, for lookups by class.
class COtherActor : public CTraceActor
{
    SDK_CLASS_DESC(COtherActor, CTraceActor)
};

// The number of captured lines that hold the text.
inline int CountLines(const CCaptureLog& kLog, const std::string& strText)
{
    int iCount = 0;
    for (const std::string& strLine : kLog.m_output.Texts())
        if (strLine.find(strText) != std::string::npos)
            ++iCount;
    return iCount;
}

// The kit's game application as the game uses it: a fixed step sets the
// stepping flag, steps the root actor's tree and ends with the kit's step.
// Reports and warnings go to one capture log.
class CActorTestGame : public Sdk::CGame
{
public:
    CActorTestGame()
    {
        EXPECT_TRUE(Init());
        SetLog(&m_kCapture.m_log);
        SetNetLog(&m_kNetLog.m_log);
        Sdk::CLog::SetCurrent(&m_kCapture.m_log);
    }
    ~CActorTestGame() override
    {
        SetStepping(true);
        ReleaseAllActors(true);
        SetStepping(false);
        Release();
    }

    bool PhysicStep(const std::uint32_t& uiStepMs) override
    {
        SetStepping(true);
        bool bResult = true;
        if (Sdk::CActor* pRoot = FindActor(m_kRootId))
            bResult = pRoot->Step(uiStepMs);
        bResult = bResult && Sdk::CGame::PhysicStep(uiStepMs);
        SetStepping(false);
        return bResult;
    }

    bool UpdateTree(unsigned uiFrameMs)
    {
        Sdk::CActor* pRoot = FindActor(m_kRootId);
        return pRoot && pRoot->Update(uiFrameMs);
    }

    // Creates a trace actor of class T inside a step.
    template <class T = CTraceActor> T* Create(const std::string& strName, Sdk::CActor* pParent = nullptr)
    {
        const CTraceActorInit kInit(strName);
        SetStepping(true);
        T* pActor = CreateActor<T>(&kInit, pParent);
        SetStepping(false);
        return pActor;
    }

    CTraceActor* CreateRoot(const std::string& strName)
    {
        CTraceActor* pRoot = Create(strName);
        m_kRootId = pRoot ? pRoot->GetId() : Sdk::CID();
        return pRoot;
    }

    bool LogHas(const std::string& strText) const { return CountLines(m_kCapture, strText) > 0; }
    int CountInLog(const std::string& strText) const { return CountLines(m_kCapture, strText); }
    // The index of the first captured line from iFrom on that holds the text; -1 for none.
    int FindInLog(const std::string& strText, int iFrom) const
    {
        const std::vector<std::string> vstrLines = m_kCapture.m_output.Texts();
        for (std::size_t i = static_cast<std::size_t>(iFrom < 0 ? 0 : iFrom); i < vstrLines.size(); ++i)
            if (vstrLines[i].find(strText) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }
    void ClearLog() { m_kCapture.m_output.m_lEntries.clear(); }

    using Sdk::CGame::SetStepping;

    CCaptureLog m_kCapture;
    CCaptureLog m_kNetLog{true};
    Sdk::CID m_kRootId;
};

// A game and the actors of a test's tree, under the names the tests give them.
class CActorTreeTest : public testing::Test
{
protected:
    static constexpr unsigned STEP_MS = 50;

    CActorTreeTest() { TakeActorEvents(); }

    bool Step() { return m_kGame.PhysicStep(STEP_MS); }

    CActorTestGame m_kGame;
    CTraceActor* m_pRoot = nullptr;
    CTraceActor* m_pA = nullptr;
    CTraceActor* m_pA1 = nullptr;
    CTraceActor* m_pA2 = nullptr;
    CTraceActor* m_pB = nullptr;
    CTraceActor* m_pB1 = nullptr;
    CTraceActor* m_pC = nullptr;
};
} // namespace Test
