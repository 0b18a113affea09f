#pragma once

#include <array>
#include <cstddef>

namespace Thalk
{
// A state machine whose states are member operations of its owner: each mode
// from MIN to MAX has an Enter, an Exit and a Step entry in tables shared by
// every owner of the class. An empty entry does nothing (a Step answers false).
template <class TOwner, class TMode, int MIN, int MAX> class CMethodStateMachine
{
public:
    using FEnter = void (TOwner::*)();
    using FStep = bool (TOwner::*)(float);
    static constexpr std::size_t COUNT = static_cast<std::size_t>(MAX - MIN + 1);

    struct CTables
    {
        std::array<FEnter, COUNT> m_afEnter{};
        std::array<FEnter, COUNT> m_afExit{};
        std::array<FStep, COUNT> m_afStep{};
    };

    static CTables& GetTables()
    {
        static CTables s_kTables;
        return s_kTables;
    }

    static void SetEntries(TMode eMode, FEnter fnEnter, FStep fnStep, FEnter fnExit)
    {
        if (!IsMode(eMode))
            return;
        CTables& kTables = GetTables();
        const std::size_t i = Index(eMode);
        kTables.m_afEnter[i] = fnEnter;
        kTables.m_afStep[i] = fnStep;
        kTables.m_afExit[i] = fnExit;
    }

    explicit CMethodStateMachine(TMode eInitial) : m_eWished(eInitial), m_eCurrent(eInitial) {}

    void SetWishedMode(TMode eMode) { m_eWished = eMode; }
    TMode GetWishedMode() const { return m_eWished; }
    TMode GetCurrentMode() const { return m_eCurrent; }
    // Both modes at once, without Enter or Exit (a reset).
    void ResetMode(TMode eMode) { m_eWished = m_eCurrent = eMode; }

    // A change of the wished mode runs the current mode's Exit and the new
    // one's Enter; then the current mode's Step runs.
    bool Dispatch(TOwner& kOwner, float fDt)
    {
        if (m_eWished != m_eCurrent)
        {
            Call(kOwner, GetTables().m_afExit, m_eCurrent);
            m_eCurrent = m_eWished;
            Call(kOwner, GetTables().m_afEnter, m_eCurrent);
        }
        if (!IsMode(m_eCurrent))
            return false;
        const FStep fnStep = GetTables().m_afStep[Index(m_eCurrent)];
        return fnStep ? (kOwner.*fnStep)(fDt) : false;
    }

private:
    static bool IsMode(TMode eMode) { return static_cast<int>(eMode) >= MIN && static_cast<int>(eMode) <= MAX; }
    static std::size_t Index(TMode eMode) { return static_cast<std::size_t>(static_cast<int>(eMode) - MIN); }
    static void Call(TOwner& kOwner, const std::array<FEnter, COUNT>& afTable, TMode eMode)
    {
        if (!IsMode(eMode))
            return;
        if (const FEnter fn = afTable[Index(eMode)])
            (kOwner.*fn)();
    }

    TMode m_eWished;
    TMode m_eCurrent;
};
} // namespace Thalk
