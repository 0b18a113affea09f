/*
 * Checks three Sdk helpers: a singleton base that records its live instance, an array with checked
 * indexes, and a guard that deletes what a pointer variable holds when the scope ends. The
 * singleton and array tests create a log capture first, so reports of misuse can be counted and
 * compared as text. The guard tests use objects that count themselves in a caller's integer, which
 * must therefore outlive them.
 */
#include "Sdk/Common/Singleton.h"

#include "Sdk/Common/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
class CThing : public Sdk::CSingleton<CThing>
{
};

const std::string kBrokenOnCreate =
    "ASSERT | expression: \"GetInstanceRef() == NULL\". message: \"Singleton rule has been broken\"\n";
const std::string kBrokenOnDestroy = "ASSERT | expression: \"GetInstanceRef() == static_cast<T*>(this)\". message: "
                                     "\"Singleton rule has been broken\"\n";

TEST(Singleton, NullOutsideTheInstanceLife)
{
    ::Test::CCaptureLog capture;
    EXPECT_EQ(CThing::GetInstance(), nullptr);
    {
        CThing thing;
        EXPECT_EQ(CThing::GetInstance(), &thing);
    }
    EXPECT_EQ(CThing::GetInstance(), nullptr);
    EXPECT_EQ(capture.Count(), 0u);
}

TEST(Singleton, SecondInstanceIsReportedAndReplacesTheFirst)
{
    ::Test::CCaptureLog capture;
    auto pFirst = std::make_unique<CThing>();
    auto pSecond = std::make_unique<CThing>();
    EXPECT_EQ(capture.m_output.Texts(), (std::vector<std::string>{kBrokenOnCreate}));
    EXPECT_EQ(CThing::GetInstance(), pSecond.get());

    // The second instance is the registered one by now, so destroying the first fails the identity
    // check in the destructor.
    pFirst.reset();
    EXPECT_EQ(capture.m_output.Texts(), (std::vector<std::string>{kBrokenOnCreate, kBrokenOnDestroy}));
    EXPECT_EQ(CThing::GetInstance(), nullptr); // cleared although the second lives

    // The pointer is already null, so this destructor fails the same check: one report on creation
    // and two on destruction make 3.
    pSecond.reset();
    EXPECT_EQ(capture.Count(), 3u);
}

TEST(FixedArray, BadIndexIsReportedAndNeverTouchesOutside)
{
    ::Test::CCaptureLog capture;
    Sdk::CFixedArray<int, 4> array{{1, 2, 3, 4}};
    EXPECT_EQ(array[3], 4);
    EXPECT_EQ(capture.Count(), 0u);
    for (std::size_t uiIndex : {std::size_t(4), std::size_t(5), static_cast<std::size_t>(-1)})
        array[uiIndex] = 99;
    EXPECT_EQ(capture.Count(), 3u);
    EXPECT_EQ(capture.Last().m_strText, "ASSERT | expression: \"(i>=0 && i<N)\". message: \"out of array range\"\n");
    // 1 + 2 + 3 + 4 is still 10, so no write of 99 landed in an element.
    EXPECT_EQ(array[0] + array[1] + array[2] + array[3], 10);
    static_assert(sizeof(array) == 4 * sizeof(int), "no storage beyond the elements");
}

struct CCounted
{
    explicit CCounted(int& riAlive) : m_riAlive(riAlive) { ++m_riAlive; }
    virtual ~CCounted() { --m_riAlive; }
    int& m_riAlive;
};

TEST(ScopeGuard, DeletesWhatTheVariableHoldsAtTheEnd)
{
    int iAlive = 0;
    CCounted* pObject = nullptr;
    {
        // The guard refers to the variable itself, which is why it may start null and be
        // reassigned later.
        Sdk::CScopeDeletePointerRef<CCounted> guard(pObject);
        pObject = new CCounted(iAlive);
        delete pObject; // reassigned within the scope: the last one is deleted
        pObject = new CCounted(iAlive);
        EXPECT_EQ(iAlive, 1);
    }
    EXPECT_EQ(iAlive, 0);
    EXPECT_EQ(pObject, nullptr);
    {
        Sdk::CScopeDeletePointerRef<CCounted> guard(pObject);
    }
    EXPECT_EQ(pObject, nullptr);
}

TEST(ScopeGuard, TypeErasedGuardDeletesTheRealType)
{
    int iAlive = 0;
    CCounted* pObject = new CCounted(iAlive);
    try
    {
        Sdk::CScopeDeletePointerRef<void> guard(pObject);
        // Unwinding must run the guard, and ~CCounted with it, although the guard is declared for
        // void.
        throw 1;
    }
    catch (int)
    {
    }
    EXPECT_EQ(iAlive, 0);
    EXPECT_EQ(pObject, nullptr);
}
} // namespace
