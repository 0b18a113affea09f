#pragma once

#include "Sdk/Common/FixedArray.h"
#include "Sdk/Common/NonCopyable.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace Sdk
{
// Told every seed and every raw draw of a generator it observes; the game logs
// the draws of its synchronised generator this way.
class CRandomEventHandler
{
public:
    virtual void OnRandom(std::uint32_t uiValue) = 0;
    virtual void OnRandomize(std::uint32_t uiSeed) = 0;

protected:
    ~CRandomEventHandler() = default;
};

namespace RandomMT
{
constexpr std::size_t STATE_WORDS = 624;
constexpr std::size_t MIDDLE_OFFSET = 397;
constexpr std::uint32_t UPPER_MASK = 0x80000000u;
constexpr std::uint32_t LOWER_MASK = 0x7FFFFFFFu;
constexpr std::uint32_t MATRIX_A = 0x9908B0DFu;
constexpr std::uint32_t SEED_MULTIPLIER = 69069u;
// Index values: words used up, and not seeded yet.
constexpr std::uint32_t INDEX_REGENERATE = 624;
constexpr std::uint32_t INDEX_UNSEEDED = 625;

using CState = CFixedArray<std::uint32_t, STATE_WORDS>;

// The seeding routine of the 1998 reference code: word 0 is the seed, each
// next word 69069 times the one before, modulo 2^32.
void SeedState(std::uint32_t uiSeed, CState& kWords);
// Regenerates the 624 words (the standard MT19937 twist).
void Twist(CState& kWords);
// Tempers one word into an output.
std::uint32_t Temper(std::uint32_t uiWord);
} // namespace RandomMT

// Mersenne Twister (MT19937) with the 1998 reference seeding. The same seed
// gives the same sequence on every machine and build; the match simulation
// draws all its randomness from generators of this class.
class CRandomMT : private CNonCopyable
{
public:
    // The default seed of the 1998 reference code.
    static constexpr std::uint32_t DEFAULT_SEED = 4357;

    // The seed is stored as given; the state is built on the first draw.
    explicit CRandomMT(std::uint32_t uiSeed = DEFAULT_SEED);
    virtual ~CRandomMT();

    // Stores seed modulo 4294967295 and unseeds the generator; the observer
    // hears the seed as given.
    virtual void Seed(std::uint32_t uiSeed);
    // Seeds from the millisecond clock.
    virtual void Randomize();
    virtual void NextBool(bool& bValue);
    // 0 to 2147483646.
    virtual void NextInt(int& iValue);
    // 0.0 to 1.0, both included.
    virtual void NextFloat(float& fValue);
    virtual void NextDouble(double& dValue);
    // The raw 32-bit output.
    virtual void NextUInt(std::uint32_t& uiValue);
    // -1.0 to 1.0.
    virtual void NextSignedFloat(float& fValue);
    virtual void NextSignedDouble(double& dValue);

    // Both bounds can be drawn; reversed bounds are swapped. One raw draw each.
    int RandomInt(int iMin, int iMax);
    float RandomFloat(float fMin, float fMax);

    void SetEventHandler(CRandomEventHandler* pHandler);
    // After the state has been built from a seed, the stored seed is that seed plus 1.
    std::uint32_t GetSeed() const;
    std::uint32_t GetIndex() const;
    // Moves the next draw to that position of the state (a replay's round
    // start); an index past the unseeded mark is ignored.
    void SetIndex(std::uint32_t uiIndex);

private:
    struct CStateBlock
    {
        RandomMT::CState m_kWords{};
        std::uint32_t m_uiIndex = RandomMT::INDEX_UNSEEDED;
        std::uint32_t m_uiSeed = 0;
        CRandomEventHandler* m_pEventHandler = nullptr;
    };

    std::uint32_t Draw();

    std::unique_ptr<CStateBlock> m_pState;
};

// A shuffle bag: draws each integer of [lower, upper] once per cycle, in an
// order given by the generator, and starts a new cycle when empty.
class CRandomPool : private CNonCopyable
{
public:
    // Values of a pool range stay below this.
    static constexpr std::uint32_t MAX_BOUND = 2147483647u;

    CRandomPool() = default;
    ~CRandomPool() = default;

    // Starts over. Reversed bounds leave the pool uninitialised silently,
    // bounds of 2147483647 or more with a report. The pool keeps the generator
    // (not owned; without one the draws take the first remaining entry).
    void Init(std::uint32_t uiLower, std::uint32_t uiUpper, CRandomMT* pGenerator);
    // pbWrapped (may be null) tells whether this draw started a new cycle.
    std::uint32_t Draw(bool* pbWrapped);

    bool IsInitialized() const { return m_auiPool != nullptr; }

private:
    struct CFree
    {
        void operator()(std::uint32_t* p) const { std::free(p); }
    };

    CRandomMT* m_pGenerator = nullptr;
    std::unique_ptr<std::uint32_t[], CFree> m_auiPool;
    std::uint32_t m_uiUpper = 0;
    std::uint32_t m_uiLower = 0;
    std::uint32_t m_uiRemaining = 0;
};
} // namespace Sdk
