/*
 * Produces repeatable random numbers and draws from a shuffle bag built on them. Seeding only
 * records the seed and marks the state as unseeded; the next draw fills the state words, twists
 * them and then hands them out one by one, twisting again when they are used up. The typed getters
 * and range functions all reduce one raw draw, so each call moves the sequence on by one and an
 * observer hears the raw value. The pool keeps its integers in one array and uses the generator to
 * choose among those still left.
 */
#include "Sdk/Math/Random.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Win32/Win32SystemTime.h"

#include <algorithm>
#include <utility>

namespace Sdk
{
namespace
{
// Seeds are reduced modulo this, so 4294967295 seeds as 0.
constexpr std::uint64_t SEED_MODULUS = 4294967295u;
// Remainders by this fit a non-negative int: raw 4294967295 gives 1.
constexpr std::uint32_t INT_MODULUS = 2147483647u;
// The largest raw value, so that it maps to exactly 1.0.
constexpr double DOUBLE_DIVISOR = 4294967295.0;
constexpr std::uint32_t MILLISECONDS = 1000;
} // namespace

namespace RandomMT
{
void SeedState(std::uint32_t uiSeed, CState& kWords)
{
    kWords[0] = uiSeed;
    for (std::size_t i = 1; i < STATE_WORDS; ++i)
    {
        kWords[i] = SEED_MULTIPLIER * kWords[i - 1];
    }
}

void Twist(CState& kWords)
{
    // Works in place, so later words read ones already renewed: at k = 227 the offset wraps to the
    // new word 0, and k = 623 takes its low bits from it too. Changing the order changes the
    // sequence.
    for (std::size_t k = 0; k < STATE_WORDS; ++k)
    {
        const std::uint32_t y = (kWords[k] & UPPER_MASK) | (kWords[(k + 1) % STATE_WORDS] & LOWER_MASK);
        kWords[k] = kWords[(k + MIDDLE_OFFSET) % STATE_WORDS] ^ (y >> 1) ^ ((y & 1u) != 0 ? MATRIX_A : 0u);
    }
}

std::uint32_t Temper(std::uint32_t uiWord)
{
    std::uint32_t y = uiWord;
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}
} // namespace RandomMT

CRandomMT::CRandomMT(std::uint32_t uiSeed) : m_pState(std::make_unique<CStateBlock>())
{
    m_pState->m_uiSeed = uiSeed;
}

CRandomMT::~CRandomMT() = default;

void CRandomMT::Seed(std::uint32_t uiSeed)
{
    // The words stay as they are until the next draw, which sees this mark and rebuilds them from
    // the new seed.
    m_pState->m_uiIndex = RandomMT::INDEX_UNSEEDED;
    m_pState->m_uiSeed = static_cast<std::uint32_t>(uiSeed % SEED_MODULUS);
    if (m_pState->m_pEventHandler != nullptr)
    {
        m_pState->m_pEventHandler->OnRandomize(uiSeed);
    }
}

void CRandomMT::Randomize()
{
    Win32::CSystemTime kTime;
    Seed(static_cast<std::uint32_t>(kTime.GetTicks(MILLISECONDS)));
}

std::uint32_t CRandomMT::Draw()
{
    CStateBlock& kState = *m_pState;
    if (kState.m_uiIndex == RandomMT::INDEX_UNSEEDED)
    {
        RandomMT::SeedState(kState.m_uiSeed, kState.m_kWords);
        // Widened before adding so the sum cannot wrap: 4294967294 becomes 0. If the index is set
        // back to unseeded, the next state is built from this advanced seed.
        kState.m_uiSeed = static_cast<std::uint32_t>((static_cast<std::uint64_t>(kState.m_uiSeed) + 1) % SEED_MODULUS);
        // Fresh seed words are never handed out directly; this makes the test below twist them
        // first.
        kState.m_uiIndex = RandomMT::INDEX_REGENERATE;
    }
    if (kState.m_uiIndex >= RandomMT::INDEX_REGENERATE)
    {
        RandomMT::Twist(kState.m_kWords);
        kState.m_uiIndex = 0;
    }
    const std::uint32_t uiValue = RandomMT::Temper(kState.m_kWords[kState.m_uiIndex++]);
    if (kState.m_pEventHandler != nullptr)
    {
        kState.m_pEventHandler->OnRandom(uiValue);
    }
    return uiValue;
}

void CRandomMT::NextUInt(std::uint32_t& uiValue)
{
    uiValue = Draw();
}

void CRandomMT::NextInt(int& iValue)
{
    std::uint32_t uiRaw = 0;
    NextUInt(uiRaw);
    iValue = static_cast<int>(uiRaw % INT_MODULUS);
}

void CRandomMT::NextBool(bool& bValue)
{
    int iValue = 0;
    NextInt(iValue);
    // The low bit of the reduced value, not of the raw one: raw 2147483648 reduces to 1 and gives
    // true.
    bValue = (iValue & 1) != 0;
}

void CRandomMT::NextDouble(double& dValue)
{
    std::uint32_t uiRaw = 0;
    NextUInt(uiRaw);
    dValue = std::min(static_cast<double>(uiRaw) / DOUBLE_DIVISOR, 1.0);
}

void CRandomMT::NextFloat(float& fValue)
{
    double dValue = 0.0;
    NextDouble(dValue);
    fValue = static_cast<float>(dValue);
}

void CRandomMT::NextSignedFloat(float& fValue)
{
    float fUnit = 0.0f;
    NextFloat(fUnit);
    fValue = 2.0f * fUnit - 1.0f;
}

void CRandomMT::NextSignedDouble(double& dValue)
{
    double dUnit = 0.0;
    NextDouble(dUnit);
    dValue = 2.0 * dUnit - 1.0;
}

int CRandomMT::RandomInt(int iMin, int iMax)
{
    if (iMax < iMin)
    {
        return RandomInt(iMax, iMin);
    }
    int iDraw = 0;
    NextInt(iDraw);
    // Computed wide so that a span beyond the documented limit stays defined.
    const std::int64_t iSpan = static_cast<std::int64_t>(iMax) - iMin + 1;
    // With bounds -2 and 3 the span is 6, so a draw of 10 leaves 4 and returns 2.
    return static_cast<int>(iMin + iDraw % iSpan);
}

float CRandomMT::RandomFloat(float fMin, float fMax)
{
    if (fMax < fMin)
    {
        return RandomFloat(fMax, fMin);
    }
    float fUnit = 0.0f;
    NextFloat(fUnit);
    return fMin + (fMax - fMin) * fUnit;
}

void CRandomMT::SetEventHandler(CRandomEventHandler* pHandler)
{
    // Not owned, and called on each later seed and draw, so it must outlive its registration; null
    // stops the reports.
    m_pState->m_pEventHandler = pHandler;
}

std::uint32_t CRandomMT::GetSeed() const
{
    return m_pState->m_uiSeed;
}

std::uint32_t CRandomMT::GetIndex() const
{
    return m_pState->m_uiIndex;
}

void CRandomMT::SetIndex(std::uint32_t uiIndex)
{
    if (uiIndex <= RandomMT::INDEX_UNSEEDED)
        m_pState->m_uiIndex = uiIndex;
}

void CRandomPool::Init(std::uint32_t uiLower, std::uint32_t uiUpper, CRandomMT* pGenerator)
{
    // Cleared first, so each early return below leaves an uninitialised pool rather than the
    // previous range.
    m_auiPool.reset();
    m_pGenerator = nullptr;
    m_uiUpper = 0;
    m_uiLower = 0;
    m_uiRemaining = 0;
    if (uiUpper < uiLower)
    {
        return;
    }
    if (uiLower >= MAX_BOUND || uiUpper >= MAX_BOUND)
    {
        SDK_ASSERT_TEXT(false, "false", "Rand pool probably wrong initialization values");
        return;
    }
    // The bounds check keeps this from wrapping to 0, as 0 to 4294967295 would.
    const std::uint32_t uiCount = uiUpper - uiLower + 1;
    m_auiPool.reset(static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * uiCount)));
    if (m_auiPool == nullptr)
    {
        return;
    }
    m_uiLower = uiLower;
    m_uiUpper = uiUpper;
    m_pGenerator = pGenerator;
    m_uiRemaining = uiCount;
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        m_auiPool[i] = uiLower + i;
    }
}

std::uint32_t CRandomPool::Draw(bool* pbWrapped)
{
    SDK_ASSERT(m_auiPool, "Uninitialized random-pool access !");
    if (m_auiPool == nullptr)
    {
        if (pbWrapped != nullptr)
        {
            *pbWrapped = true;
        }
        return 0;
    }
    const bool bWrapped = m_uiRemaining == 0;
    if (bWrapped)
    {
        // The array needs no refill: draws only swap entries, so it still holds each value once,
        // in the order the last cycle left.
        m_uiRemaining = m_uiUpper - m_uiLower + 1;
    }
    if (pbWrapped != nullptr)
    {
        *pbWrapped = bWrapped;
    }
    std::uint32_t uiIndex = 0;
    if (m_pGenerator != nullptr)
    {
        std::uint32_t uiRaw = 0;
        m_pGenerator->NextUInt(uiRaw);
        uiIndex = uiRaw % m_uiRemaining;
    }
    // Entries below m_uiRemaining are still to be drawn. The chosen one is swapped to the end of
    // that part: from 5, 6, 7 a raw 7 picks index 1, returns 6 and leaves 5, 7, 6 with two
    // remaining.
    --m_uiRemaining;
    std::swap(m_auiPool[uiIndex], m_auiPool[m_uiRemaining]);
    return m_auiPool[m_uiRemaining];
}
} // namespace Sdk
