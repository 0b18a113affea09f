#include "Sdk/Common/Signal.h"
#include "Sdk/Common/SignalTypes.h"

#include "Sdk/Common/AssertCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using CIntSignal = Sdk::CSignal1<void, int>;
using CIntSlot = Sdk::CSlot1<void, int>;
using CBoolSignal = Sdk::CSignal1<bool, int>;
using CBoolSlot = Sdk::CSlot<bool(int)>;

// A handler that records its calls and can act on the signal while it runs.
struct CHandler
{
    int m_iId = 0;
    std::vector<int>* m_pCalls = nullptr;
    bool m_bResult = true;
    std::function<void()> m_fnDuringCall;

    void OnVoid(int)
    {
        m_pCalls->push_back(m_iId);
        if (m_fnDuringCall)
        {
            m_fnDuringCall();
        }
    }
    bool OnBool(int)
    {
        OnVoid(0);
        return m_bResult;
    }
};

// A slot that counts its destructions, to see who deletes it.
template <class TSlot> class CCountedSlot : public TSlot
{
public:
    explicit CCountedSlot(int* pDestroyed) : m_pDestroyed(pDestroyed) {}
    ~CCountedSlot() override { ++*m_pDestroyed; }

private:
    int* m_pDestroyed;
};

// The connection policy's own operations, as the signal's users see them.
template <class TSignal> bool Disconnect(TSignal& kSignal, typename TSignal::Slot* pSlot)
{
    return Sdk::CSignalConnectionSmart<typename TSignal::Slot>().Disconnect(&kSignal, pSlot);
}

template <class TSignal> bool IsConnected(TSignal& kSignal, typename TSignal::Slot* pSlot)
{
    return Sdk::CSignalConnectionSmart<typename TSignal::Slot>().IsConnected(&kSignal, pSlot);
}

class CSignalTest : public testing::Test
{
protected:
    // Makes handler i with its slot bound to it (slots are owned here, mode 4).
    CIntSlot* AddVoidSlot(int iId)
    {
        CHandler& kHandler = NewHandler(iId);
        m_vpSlots.push_back(std::make_unique<CIntSlot>(Sdk::CFunction<void(int)>::Bind<&CHandler::OnVoid>(&kHandler)));
        return m_vpSlots.back().get();
    }

    CBoolSlot* AddBoolSlot(int iId, bool bResult)
    {
        CHandler& kHandler = NewHandler(iId);
        kHandler.m_bResult = bResult;
        m_vpBoolSlots.push_back(
            std::make_unique<CBoolSlot>(Sdk::CFunction<bool(int)>::Bind<&CHandler::OnBool>(&kHandler)));
        return m_vpBoolSlots.back().get();
    }

    CHandler& NewHandler(int iId)
    {
        m_vpHandlers.push_back(std::make_unique<CHandler>());
        CHandler& kHandler = *m_vpHandlers.back();
        kHandler.m_iId = iId;
        kHandler.m_pCalls = &m_viCalls;
        return kHandler;
    }

    CHandler& Handler(int iIndex) { return *m_vpHandlers[iIndex]; }

    std::vector<int> m_viCalls;
    std::vector<std::unique_ptr<CHandler>> m_vpHandlers;
    std::vector<std::unique_ptr<CIntSlot>> m_vpSlots;
    std::vector<std::unique_ptr<CBoolSlot>> m_vpBoolSlots;
    ::Test::CAssertCapture m_kAsserts;
};

TEST_F(CSignalTest, SlotsRunInConnectionOrder)
{
    CIntSignal kSignal;
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(kSignal.Connect(AddVoidSlot(i)));
    }
    kSignal(0);
    EXPECT_EQ(m_viCalls, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(CSignalTest, SlotConnectedAfterARemovalTakesTheFreedEntry)
{
    CIntSignal kSignal;
    for (int i = 0; i < 3; ++i)
    {
        kSignal.Connect(AddVoidSlot(i));
    }
    ASSERT_TRUE(m_vpSlots[1]->Disconnect(&kSignal));
    kSignal.Connect(AddVoidSlot(3));
    kSignal(0);
    EXPECT_EQ(m_viCalls, (std::vector<int>{0, 3, 2}));
}

TEST_F(CSignalTest, CombinersDecideWhichSlotsRunAndTheResult)
{
    struct CCase
    {
        const char* m_szName;
        bool m_bWhileTrue;
        std::vector<bool> m_vbResults;
        std::vector<int> m_viCalled;
        bool m_bResult;
    };
    const CCase akCases[] = {
        {"last result, true false true", false, {true, false, true}, {0, 1, 2}, true},
        {"last result, true true false", false, {true, true, false}, {0, 1, 2}, false},
        {"while true, true false true", true, {true, false, true}, {0, 1}, false},
        {"while true, all true", true, {true, true, true}, {0, 1, 2}, true},
        {"last result, no slot", false, {}, {}, false},
        {"while true, no slot", true, {}, {}, false},
    };
    for (const CCase& kCase : akCases)
    {
        m_viCalls.clear();
        CBoolSignal kSignal;
        if (kCase.m_bWhileTrue)
        {
            kSignal.SetCombiner(Sdk::MakeCombinerWhileTrue<bool>());
        }
        for (std::size_t i = 0; i < kCase.m_vbResults.size(); ++i)
        {
            kSignal.Connect(AddBoolSlot(static_cast<int>(i), kCase.m_vbResults[i]));
        }
        EXPECT_EQ(kSignal(0), kCase.m_bResult) << kCase.m_szName;
        EXPECT_EQ(m_viCalls, kCase.m_viCalled) << kCase.m_szName;
    }
}

TEST_F(CSignalTest, SlotWithoutDelegateCountsAsFalse)
{
    CBoolSignal kSignal;
    CBoolSlot kEmpty;
    kSignal.Connect(&kEmpty);
    EXPECT_FALSE(kSignal(0));

    kSignal.SetCombiner(Sdk::MakeCombinerWhileTrue<bool>());
    kSignal.Connect(AddBoolSlot(1, true));
    EXPECT_FALSE(kSignal(0));
    EXPECT_TRUE(m_viCalls.empty());

    // Without a combiner the emission stops after the first slot.
    CBoolSignal kNoCombiner;
    kNoCombiner.SetCombiner(CBoolSignal::Combiner());
    kNoCombiner.Connect(AddBoolSlot(2, true));
    kNoCombiner.Connect(AddBoolSlot(3, true));
    EXPECT_FALSE(kNoCombiner(0));
    EXPECT_EQ(m_viCalls, std::vector<int>{2});

    // A void signal skips it.
    CIntSignal kVoid;
    CIntSlot kEmptyVoid;
    kVoid.Connect(&kEmptyVoid);
    kVoid.Connect(AddVoidSlot(4));
    kVoid(0);
    EXPECT_EQ(m_viCalls, (std::vector<int>{2, 4}));
}

TEST_F(CSignalTest, SlotThatDisconnectsItselfDuringEmission)
{
    CIntSignal kSignal;
    for (int i = 0; i < 4; ++i)
    {
        kSignal.Connect(AddVoidSlot(i));
    }
    Handler(1).m_fnDuringCall = [&] { EXPECT_TRUE(m_vpSlots[1]->Disconnect(&kSignal)); };
    Handler(3).m_fnDuringCall = [&] { EXPECT_TRUE(m_vpSlots[3]->Disconnect(&kSignal)); };
    kSignal(0);
    EXPECT_EQ(m_viCalls, (std::vector<int>{0, 1, 2, 3}));

    m_viCalls.clear();
    kSignal(0);
    EXPECT_EQ(m_viCalls, (std::vector<int>{0, 2}));
    EXPECT_EQ(m_kAsserts.Count(), 0u);
}

TEST_F(CSignalTest, GivenSlotDeletedByItsOwnDisconnectionDuringEmission)
{
    int iDestroyed = 0;
    CIntSignal kSignal;
    kSignal.Connect(AddVoidSlot(0));
    auto* pGiven = new CCountedSlot<CIntSlot>(&iDestroyed);
    CHandler& kHandler = NewHandler(1);
    pGiven->SetFunction(Sdk::CFunction<void(int)>::Bind<&CHandler::OnVoid>(&kHandler));
    ASSERT_TRUE(kSignal.Connect(pGiven, Sdk::CONNECT_GIVE_SLOT));
    EXPECT_EQ(pGiven->GetRefCount(), 1u);
    kSignal.Connect(AddVoidSlot(2));
    kHandler.m_fnDuringCall = [&] { EXPECT_TRUE(pGiven->Disconnect(&kSignal)); };

    kSignal(0);
    EXPECT_EQ(iDestroyed, 1);
    EXPECT_EQ(m_viCalls, (std::vector<int>{0, 1, 2}));
    m_viCalls.clear();
    kSignal(0);
    EXPECT_EQ(m_viCalls, (std::vector<int>{0, 2}));
}

TEST_F(CSignalTest, SlotThatDisconnectsOrDestroysALaterSlot)
{
    CIntSignal kSignal;
    for (int i = 0; i < 4; ++i)
    {
        kSignal.Connect(AddVoidSlot(i));
    }
    Handler(0).m_fnDuringCall = [&] { EXPECT_TRUE(Disconnect(kSignal, m_vpSlots[2].get())); };
    Handler(1).m_fnDuringCall = [&] { m_vpSlots[3].reset(); };
    kSignal(0);
    EXPECT_EQ(m_viCalls, (std::vector<int>{0, 1}));
    EXPECT_FALSE(IsConnected(kSignal, m_vpSlots[2].get()));
}

TEST_F(CSignalTest, SlotThatDisconnectsAnEarlierSlotKeepsTheRestRunning)
{
    CIntSignal kSignal;
    for (int i = 0; i < 3; ++i)
    {
        kSignal.Connect(AddVoidSlot(i));
    }
    Handler(1).m_fnDuringCall = [&] { m_vpSlots[0].reset(); };
    kSignal(0);
    EXPECT_EQ(m_viCalls, (std::vector<int>{0, 1, 2}));
    m_viCalls.clear();
    kSignal(0);
    EXPECT_EQ(m_viCalls, (std::vector<int>{1, 2}));
}

TEST_F(CSignalTest, SlotConnectedDuringEmissionRunsWhenItsEntryLiesAhead)
{
    // Appended at the end: runs in the same emission.
    {
        CIntSignal kSignal;
        kSignal.Connect(AddVoidSlot(0));
        kSignal.Connect(AddVoidSlot(1));
        CIntSlot* pLate = AddVoidSlot(2);
        Handler(0).m_fnDuringCall = [&] { kSignal.Connect(pLate); };
        kSignal(0);
        EXPECT_EQ(m_viCalls, (std::vector<int>{0, 1, 2}));
    }
    // Reusing a freed entry before the current one: waits for the next emission.
    m_viCalls.clear();
    {
        CIntSignal kSignal;
        for (int i = 3; i < 6; ++i)
        {
            kSignal.Connect(AddVoidSlot(i));
        }
        m_vpSlots[3]->Disconnect(&kSignal);
        CIntSlot* pLate = AddVoidSlot(6);
        Handler(5).m_fnDuringCall = [&] { kSignal.Connect(pLate); };
        kSignal(0);
        EXPECT_EQ(m_viCalls, (std::vector<int>{4, 5}));
        m_viCalls.clear();
        Handler(5).m_fnDuringCall = nullptr;
        kSignal(0);
        EXPECT_EQ(m_viCalls, (std::vector<int>{6, 4, 5}));
    }
    // Reusing a freed entry after the current one: runs in the same emission.
    m_viCalls.clear();
    {
        CIntSignal kSignal;
        for (int i = 7; i < 10; ++i)
        {
            kSignal.Connect(AddVoidSlot(i));
        }
        CIntSlot* pLate = AddVoidSlot(10);
        Handler(7).m_fnDuringCall = [&]
        {
            m_vpSlots[8]->Disconnect(&kSignal);
            kSignal.Connect(pLate);
        };
        kSignal(0);
        EXPECT_EQ(m_viCalls, (std::vector<int>{7, 10, 9}));
    }
}

TEST_F(CSignalTest, NestedEmissionRunsInFullAndTheOuterOneGoesOn)
{
    CIntSignal kSignal;
    for (int i = 0; i < 3; ++i)
    {
        kSignal.Connect(AddVoidSlot(i));
    }
    bool bNested = false;
    Handler(1).m_fnDuringCall = [&]
    {
        if (!bNested)
        {
            bNested = true;
            kSignal(0);
        }
    };
    kSignal(0);
    EXPECT_EQ(m_viCalls, (std::vector<int>{0, 1, 0, 1, 2, 2}));
}

// A handler destroys the signal it is called from, at the top of an emission
// or inside a nested one: every running emission stops after that handler.
TEST_F(CSignalTest, SignalDestroyedByItsOwnHandlerEndsItsEmissions)
{
    for (const bool bNested : {false, true})
    {
        m_viCalls.clear();
        auto pSignal = std::make_unique<CIntSignal>();
        for (int i = 0; i < 3; ++i)
        {
            pSignal->Connect(AddVoidSlot(static_cast<int>(m_vpHandlers.size())));
        }
        CHandler& kFirst = Handler(static_cast<int>(m_vpHandlers.size()) - 3);
        CHandler& kSecond = Handler(static_cast<int>(m_vpHandlers.size()) - 2);
        bool bInner = false;
        kFirst.m_fnDuringCall = [&]
        {
            if (bNested && !bInner)
            {
                bInner = true;
                (*pSignal)(0);
            }
        };
        kSecond.m_fnDuringCall = [&] { pSignal.reset(); };
        (*pSignal)(0);
        EXPECT_EQ(pSignal, nullptr);
        const int iFirst = kFirst.m_iId;
        const std::vector<int> viExpected =
            bNested ? std::vector<int>{iFirst, iFirst, iFirst + 1} : std::vector<int>{iFirst, iFirst + 1};
        EXPECT_EQ(m_viCalls, viExpected) << "nested " << bNested;
    }

    // A combining signal answers what the combiner made of the last answer.
    auto pBool = std::make_unique<CBoolSignal>();
    pBool->Connect(AddBoolSlot(10, true));
    pBool->Connect(AddBoolSlot(11, false));
    pBool->Connect(AddBoolSlot(12, true));
    Handler(static_cast<int>(m_vpHandlers.size()) - 2).m_fnDuringCall = [&] { pBool.reset(); };
    m_viCalls.clear();
    pBool->SetCombiner(Sdk::MakeCombinerLast<bool>());
    EXPECT_FALSE((*pBool)(0));
    EXPECT_EQ(m_viCalls, (std::vector<int>{10, 11}));
    EXPECT_EQ(m_kAsserts.Count(), 0u);
}

TEST_F(CSignalTest, SecondConnectionOfAPairIsRefused)
{
    CIntSignal kSignal;
    CIntSlot* pSlot = AddVoidSlot(0);
    ASSERT_TRUE(kSignal.Connect(pSlot));
    EXPECT_EQ(pSlot->GetRefCount(), 2u);
    EXPECT_FALSE(kSignal.Connect(pSlot));
    EXPECT_FALSE(kSignal.Connect(pSlot, Sdk::CONNECT_GIVE_SLOT));
    EXPECT_EQ(pSlot->GetRefCount(), 2u);
    EXPECT_FALSE(kSignal.Connect(nullptr));
    kSignal(0);
    EXPECT_EQ(m_viCalls, std::vector<int>{0});
}

TEST_F(CSignalTest, KeptSlotSurvivesItsDisconnection)
{
    int iDestroyed = 0;
    CIntSignal kSignal;
    {
        CCountedSlot<CIntSlot> kSlot(&iDestroyed);
        EXPECT_EQ(kSlot.GetRefCount(), 0u);
        ASSERT_TRUE(kSignal.Connect(&kSlot, Sdk::CONNECT_KEEP_SLOT));
        EXPECT_EQ(kSlot.GetRefCount(), 2u);
        ASSERT_TRUE(kSlot.Disconnect(&kSignal));
        EXPECT_EQ(kSlot.GetRefCount(), 1u);
        EXPECT_EQ(iDestroyed, 0);
        EXPECT_FALSE(kSlot.Disconnect(&kSignal));
        EXPECT_EQ(kSlot.GetRefCount(), 1u);
    }
    EXPECT_EQ(iDestroyed, 1);
}

TEST_F(CSignalTest, GivenSlotsGoWithTheirSignal)
{
    int iDestroyed = 0;
    auto* pFirst = new CCountedSlot<CIntSlot>(&iDestroyed);
    auto* pSecond = new CCountedSlot<CIntSlot>(&iDestroyed);
    {
        CIntSignal kSignal;
        ASSERT_TRUE(kSignal.Connect(pFirst, Sdk::CONNECT_GIVE_SLOT));
        ASSERT_TRUE(kSignal.Connect(pSecond, Sdk::CONNECT_GIVE_SLOT));
        EXPECT_EQ(pFirst->GetRefCount(), 1u);
    }
    EXPECT_EQ(iDestroyed, 2);
}

TEST_F(CSignalTest, GivenSlotOnTwoSignalsLivesUntilItsLastConnection)
{
    int iDestroyed = 0;
    auto* pSlot = new CCountedSlot<CIntSlot>(&iDestroyed);
    auto pFirst = std::make_unique<CIntSignal>();
    CIntSignal kSecond;
    pFirst->Connect(pSlot, Sdk::CONNECT_GIVE_SLOT);
    kSecond.Connect(pSlot, Sdk::CONNECT_GIVE_SLOT);
    EXPECT_EQ(pSlot->GetRefCount(), 2u);
    pFirst.reset();
    EXPECT_EQ(iDestroyed, 0);
    EXPECT_EQ(pSlot->GetRefCount(), 1u);
    EXPECT_TRUE(Disconnect(kSecond, pSlot));
    EXPECT_EQ(iDestroyed, 1);
}

TEST_F(CSignalTest, DestroyingEitherEndBreaksEveryConnection)
{
    auto pSignalA = std::make_unique<CIntSignal>();
    CIntSignal kSignalB;
    CIntSlot* pSlot = AddVoidSlot(0);
    pSignalA->Connect(pSlot);
    kSignalB.Connect(pSlot);
    EXPECT_EQ(pSlot->GetRefCount(), 4u);
    pSignalA.reset();
    EXPECT_EQ(pSlot->GetRefCount(), 3u);
    EXPECT_TRUE(IsConnected(kSignalB, pSlot));

    m_vpSlots[0].reset();
    kSignalB(0);
    EXPECT_TRUE(m_viCalls.empty());
    kSignalB.Connect(AddVoidSlot(1));
    kSignalB(0);
    EXPECT_EQ(m_viCalls, std::vector<int>{1});
}

// The very first signal and slot of a signature carry list instance 0, and
// their first entries sit at index 0: they must still be found.
struct CFirstOfItsKind
{
};

TEST_F(CSignalTest, FirstSignalOfASignatureDisconnectsItsFirstSlot)
{
    using CFreshSignal = Sdk::CSignal1<void, CFirstOfItsKind*>;
    using CFreshSlot = Sdk::CSlot1<void, CFirstOfItsKind*>;
    CFreshSignal kSignal;
    CFreshSlot kSlot;
    ASSERT_TRUE(kSignal.Connect(&kSlot));
    EXPECT_EQ(kSignal.GetSlotList().GetInstance(), 0);
    EXPECT_EQ(kSlot.GetSignalList().GetInstance(), 0);
    EXPECT_TRUE(IsConnected(kSignal, &kSlot));
    EXPECT_FALSE(kSignal.Connect(&kSlot));
    EXPECT_TRUE(kSlot.Disconnect(&kSignal));
    EXPECT_FALSE(IsConnected(kSignal, &kSlot));
    EXPECT_EQ(kSlot.GetRefCount(), 1u);
}

TEST_F(CSignalTest, DisconnectingByAStaleIdChangesNothing)
{
    CIntSignal kSignal;
    CIntSlot* pSlot = AddVoidSlot(0);
    kSignal.Connect(pSlot);
    Sdk::CSignalConnectionSmart<CIntSignal::Slot> kConnection;
    const Sdk::CID kSlotId = kSignal.GetSlotList().FindByObject(pSlot);
    EXPECT_TRUE(kConnection.DisconnectSlot(&kSignal, kSlotId));
    kSignal.Connect(pSlot);
    Sdk::SetAssertsEnabled(false);
    EXPECT_FALSE(kConnection.DisconnectSlot(&kSignal, kSlotId));
    EXPECT_FALSE(kConnection.DisconnectSlot(&kSignal, Sdk::CID()));
    EXPECT_FALSE(kConnection.DisconnectSignal(Sdk::CID(), pSlot));
    EXPECT_TRUE(IsConnected(kSignal, pSlot));
    kSignal(0);
    EXPECT_EQ(m_viCalls, std::vector<int>{0});
}

TEST_F(CSignalTest, TwoArgumentSignalsOfTheKit)
{
    struct CWindowHandler
    {
        bool OnMessage(void* pWindow, unsigned int uiMessage)
        {
            m_pWindow = pWindow;
            m_uiMessage = uiMessage;
            return uiMessage == 0x0010;
        }
        void* m_pWindow = nullptr;
        unsigned int m_uiMessage = 0;
    };
    CWindowHandler kHandler;
    Sdk::CSignalWindowMessage kSignal;
    Sdk::CSlotWindowMessage kSlot(
        Sdk::CFunction<bool(void*, unsigned int)>::Bind<&CWindowHandler::OnMessage>(&kHandler));
    kSignal.Connect(&kSlot);
    int iWindow = 0;
    EXPECT_TRUE(kSignal(&iWindow, 0x0010));
    EXPECT_EQ(kHandler.m_pWindow, &iWindow);
    EXPECT_FALSE(kSignal(&iWindow, 0x0100));
    EXPECT_EQ(kHandler.m_uiMessage, 0x0100u);

    struct CVariableHandler
    {
        void OnChange(const std::string& strName, int iValue) { m_strSeen += strName + std::to_string(iValue); }
        std::string m_strSeen;
    };
    CVariableHandler kVariables;
    Sdk::CSignal<void(const std::string&, int)> kVariableSignal;
    auto* pGiven = new Sdk::CSlot<void(const std::string&, int)>(
        Sdk::CFunction<void(const std::string&, int)>::Bind<&CVariableHandler::OnChange>(&kVariables));
    kVariableSignal.Connect(pGiven, Sdk::CONNECT_GIVE_SLOT);
    kVariableSignal("a", 1);
    kVariableSignal("b", 2);
    EXPECT_EQ(kVariables.m_strSeen, "a1b2");
}
} // namespace
