#pragma once

#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Utility/Identifiable.h"

#include <cstdint>

namespace Thalk
{
// The AI modes of a monster.
enum eMonsterMode : std::int32_t
{
    MONSTER_MODE_NORMAL = 0,
    MONSTER_MODE_AGGRO = 1,
    MONSTER_MODE_GO_BACK = 2,
};

// A computer-driven character of the match. This form stands at its home in
// its Normal mode (patrols walk their itinerary) and, when it dies, hands the
// death actions of the spawn element that made it to the match.
class CMonster : public CCharacter, public Identifiable<CMonster>
{
    SDK_CLASS_DESC(CMonster, CCharacter)

public:
    // The AI thinks on one step in this many, staggered by instance id.
    static constexpr std::uint32_t AI_TICK_PERIOD = 4;

    CMonster();

    bool Init(const Sdk::CActorInit* pInit) override;
    bool Reset(const Sdk::CActorInit* pInit) override;
    bool StepSelf(const unsigned& uiDt) override;
    void OnDeath(CCharacter* pKiller) override;
    void Release() override;

    // Spawn position = home position = the position.
    void SetHome(const NiPoint3& kPosition);
    const NiPoint3& GetHome() const { return m_kHomePosition; }
    const NiPoint3& GetSpawnPosition() const { return m_kSpawnPosition; }
    // The handle of the death action list in the mechanism manager's table; 0 for none.
    void SetDeathActions(std::int64_t iHandle) { m_iDeathActions = iHandle; }
    std::int64_t GetDeathActions() const { return m_iDeathActions; }
    // The instance id (-1 until registered); the kit's GetId is the actor's.
    std::int32_t GetInstanceId() const { return Identifiable<CMonster>::GetId(); }
    std::int32_t GetWishedMode() const { return m_iWishedMode; }
    std::int32_t GetCurrentMode() const { return m_iCurrentMode; }
    std::uint32_t GetAiTicks() const { return m_uiAiTicks; }

protected:
    // One tick of the mode machine (the Normal mode's step only, in this form).
    void StepAI(float fDtMs);
    // Normal mode: stands still.
    virtual void StepAI_Normal(float fDtMs);

private:
    void StepHook(float fDtMs);

    std::int32_t m_iWishedMode = MONSTER_MODE_NORMAL;
    std::int32_t m_iCurrentMode = MONSTER_MODE_NORMAL;
    NiPoint3 m_kSpawnPosition;
    NiPoint3 m_kHomePosition;
    std::int64_t m_iDeathActions = 0;
    std::uint32_t m_uiAiTicks = 0;
};
} // namespace Thalk
