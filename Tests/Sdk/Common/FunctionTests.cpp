/*
 * Tests a delegate that keeps an object pointer beside a call target fixed at compile time. Bind
 * stores the object itself, BindYield stores a function that is asked for the object on each call,
 * and BindFree needs no object. A call that finds no object reports an assertion and answers with
 * zero, false or null, which the tests count through an assertion capture.
 */
#include "Sdk/Common/Function.h"

#include "Sdk/Common/AssertCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class CCounter
{
public:
    int Add(int iStep)
    {
        m_iTotal += iStep;
        return m_iTotal;
    }
    int Get() const { return m_iTotal; }
    void Touch() { ++m_iTouched; }
    bool IsPositive() { return m_iTotal > 0; }
    CCounter* Self() { return this; }

    // Public, so that a test can see which of two counters a call has changed.
    int m_iTotal = 0;
    int m_iTouched = 0;
};

int Scale(CCounter* pCounter, int iFactor)
{
    return pCounter->m_iTotal * iFactor;
}
int Twice(int iValue)
{
    return 2 * iValue;
}

// What YieldCounter hands out; a test changes it between calls to redirect a delegate that is
// already bound.
CCounter* s_pYielded = nullptr;
CCounter* YieldCounter()
{
    return s_pYielded;
}

TEST(Function, DelegateIsTwoWordsAndStartsEmpty)
{
    static_assert(sizeof(Sdk::CFunction<int(int)>) == 2 * sizeof(void*), "a delegate is two words");
    const Sdk::CFunction<int(int)> kEmpty;
    EXPECT_FALSE(kEmpty.HasInvoker());
    EXPECT_EQ(kEmpty.GetObject(), nullptr);
}

TEST(Function, CallsTheBoundMemberOnItsObject)
{
    CCounter kCounter;
    const auto kAdd = Sdk::CFunction<int(int)>::Bind<&CCounter::Add>(&kCounter);
    // The copy holds the same object pointer, not a second counter: 3 through one and 4 through
    // the other add up to 7.
    const auto kCopy = kAdd;
    EXPECT_EQ(kAdd(3), 3);
    EXPECT_EQ(kCopy(4), 7);
    EXPECT_EQ(kAdd.GetObject(), &kCounter);

    const CCounter& kConstCounter = kCounter;
    // A const object can be bound with a const method such as Get.
    const auto kGet = Sdk::CFunction<int()>::Bind<&CCounter::Get>(&kConstCounter);
    EXPECT_EQ(kGet(), 7);

    // A free function that takes the object first binds the same way.
    const auto kScale = Sdk::CFunction<int(int)>::Bind<&Scale>(&kCounter);
    EXPECT_EQ(kScale(10), 70);

    const auto kTwice = Sdk::CFunction<int(int)>::BindFree<&Twice>();
    EXPECT_EQ(kTwice(21), 42);
}

TEST(Function, NullObjectIsReportedOnEveryCallAndAnswersZero)
{
    ::Test::CAssertCapture kAsserts;
    CCounter* pNull = nullptr;
    // Binding null is accepted without a report; the check comes with each call, so two calls give
    // two reports.
    const auto kAdd = Sdk::CFunction<int(int)>::Bind<&CCounter::Add>(pNull);
    EXPECT_EQ(kAdd(5), 0);
    EXPECT_EQ(kAdd(5), 0);
    EXPECT_EQ(kAsserts.CountMessage("Function invalid pointer !"), 2u);
    EXPECT_NE(kAsserts.Lines()[0].find("expression: \"pObject\""), std::string::npos);

    kAsserts.Clear();
    // One call for each kind of result: bool, pointer and void. Each adds a report, and the void
    // call merely has to return.
    EXPECT_FALSE((Sdk::CFunction<bool()>::Bind<&CCounter::IsPositive>(pNull)()));
    EXPECT_EQ((Sdk::CFunction<CCounter*()>::Bind<&CCounter::Self>(pNull)()), nullptr);
    Sdk::CFunction<void()>::Bind<&CCounter::Touch>(pNull)();
    EXPECT_EQ(kAsserts.CountMessage("Function invalid pointer !"), 3u);

    // Turning the reports off removes only the message. The null check itself must stay, or Add
    // would run without an object.
    Sdk::SetAssertsEnabled(false);
    kAsserts.Clear();
    EXPECT_EQ(kAdd(5), 0);
    EXPECT_EQ(kAdd(5), 0);
    EXPECT_EQ(kAsserts.Count(), 0u);
}

TEST(Function, EmptyDelegateCallIsReportedAndAnswersZero)
{
    ::Test::CAssertCapture kAsserts;
    const Sdk::CFunction<int(int)> kEmpty;
    EXPECT_EQ(kEmpty(1), 0);
    EXPECT_EQ(kAsserts.CountMessage("Function invalid pointer !"), 1u);
}

TEST(Function, YieldingDelegateAsksForItsObjectAtCallTime)
{
    ::Test::CAssertCapture kAsserts;
    // The address of YieldCounter is stored, not its answer, so the null in s_pYielded at this
    // point does no harm.
    const auto kAdd = Sdk::CFunction<int(int)>::BindYield<&CCounter::Add>(&YieldCounter);

    CCounter kFirst;
    CCounter kSecond;
    s_pYielded = &kFirst;
    EXPECT_EQ(kAdd(2), 2);
    s_pYielded = &kSecond;
    EXPECT_EQ(kAdd(5), 5);
    EXPECT_EQ(kFirst.m_iTotal, 2);

    s_pYielded = nullptr;
    // Null at call time is treated like a null bound object: one report, zero as the answer, and
    // kSecond keeps its 5.
    EXPECT_EQ(kAdd(1), 0);
    EXPECT_EQ(kAsserts.CountMessage("Function invalid pointer !"), 1u);
    EXPECT_EQ(kSecond.m_iTotal, 5);
}
} // namespace
