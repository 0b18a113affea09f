#pragma once

#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Utility/Identifiable.h"
#include "Thalk/Utility/MethodStateMachine.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Thalk
{
class CRenderer;

// The AI modes of a monster.
enum eMonsterMode : std::int32_t
{
    MONSTER_MODE_NORMAL = 0,
    MONSTER_MODE_AGGRO = 1,
    MONSTER_MODE_GO_BACK = 2,
};

// A computer-driven character of the match. Its AI thinks on one step in four
// (staggered by instance id) through three modes: Normal (stands, or walks its
// patrol), Aggro (chases, hits and casts) and GoBack (walks home once drawn
// beyond its leash). The AI only chooses commands; the states carry them out.
class CMonster : public CCharacter, public Identifiable<CMonster>
{
    SDK_CLASS_DESC(CMonster, CCharacter)

public:
    using CModeMachine = CMethodStateMachine<CMonster, eMonsterMode, MONSTER_MODE_NORMAL, MONSTER_MODE_GO_BACK>;

    // The AI thinks on one step in this many, staggered by instance id.
    static constexpr std::uint32_t AI_TICK_PERIOD = 4;
    // The seconds a monster may stay beyond its leash radius before it gives up.
    static constexpr float LEASH_TIME = 5.0f;
    // Within this of home a monster walking back is home.
    static constexpr float HOME_REACHED = 1.5f;
    // The travel speed of a monster walking home.
    static constexpr float GO_BACK_SPEED = 5.0f;
    // The duration of the monsters' Hit clip at speed 1.0, in ms.
    static constexpr std::int32_t HIT_CLIP_MS = 1000;

    // One competence of the list: a weight and an FX name.
    struct CCompetence
    {
        std::int32_t m_iProbability = 0;
        std::string m_strFx;
    };

    CMonster();
    ~CMonster() override;

    bool Init(const Sdk::CActorInit* pInit) override;
    bool Reset(const Sdk::CActorInit* pInit) override;
    bool StepSelf(const unsigned& uiDt) override;
    void Release() override;
    bool LoadData(const Sdk::CDataTree* pNode, const std::string& strFile) override;
    bool OnActionFrame(float fDtMs) override;
    void CacheScaledStat() override;
    std::int32_t GetCharacterId() const override { return GetInstanceId(); }
    void TakeDamage(float fAmount, std::int32_t iDamageType, std::int32_t iHitKind, CCharacter* pAttacker,
                    const FXActor* pFxActor, bool bNoReturn, bool bNoSteal) override;
    std::int32_t GetScaledStat() const override;
    std::int32_t GetDeathValue() const override;
    float GetActionRange() const override;
    void OnDeath(CCharacter* pKiller) override;

    // Spawn position = home position = the position.
    void SetHome(const NiPoint3& kPosition);
    const NiPoint3& GetHome() const { return m_kHomePosition; }
    const NiPoint3& GetSpawnPosition() const { return m_kSpawnPosition; }
    float DistanceFromHome() const;
    // The handle of the death action list in the mechanism manager's table; 0 for none.
    void SetDeathActions(std::int64_t iHandle) { m_iDeathActions = iHandle; }
    std::int64_t GetDeathActions() const { return m_iDeathActions; }
    // The instance id (-1 until registered); the kit's GetId is the actor's.
    std::int32_t GetInstanceId() const { return Identifiable<CMonster>::GetId(); }
    eMonsterMode GetWishedMode() const { return m_kModes.GetWishedMode(); }
    eMonsterMode GetCurrentMode() const { return m_kModes.GetCurrentMode(); }
    void SetWishedMode(eMonsterMode eMode) { m_kModes.SetWishedMode(eMode); }
    std::uint32_t GetAiTicks() const { return m_uiAiTicks; }

    float GetXP() const { return m_fXP; }
    float GetZA() const { return m_fZA; }
    float GetZM() const { return m_fZM; }
    float GetZXP() const { return m_fZXP; }
    const std::vector<CCompetence>& GetCompetences() const { return m_vkCompetences; }
    std::int32_t GetTotalProbability() const { return m_iTotalProbability; }
    const std::vector<std::string>& GetAttackFxNames() const { return m_vstrAttackFx; }
    const std::string& GetSpecialCompetence() const { return m_strSpecial; }
    float GetLeashTimer() const { return m_fLeashTimer; }
    float GetCompetenceTimer() const { return m_fCompetenceTimer; }
    float GetSpecialTimer() const { return m_fSpecialTimer; }
    std::int32_t GetHitTimer() const { return m_iTakeTime; }
    bool IsBlowPending() const { return m_bBlowPending; }

    // The blow's moment: half the hit clip (or a little more) has played.
    bool IsHitDue(std::int32_t iTimer) const;
    // New draws for the given timers (special first); null skips one.
    void ReloadSpellTimers(float* pfSpecial, float* pfCompetence);
    // A competence drawn by weight and cast on the target; false when none is
    // cast. Weights that sum to 0 draw nothing.
    virtual bool LaunchSpellMonster(CCharacter* pTarget);
    // The competence's entry for a draw v in [0, total]: the first entry whose
    // running remainder falls below 1 (the last one past the end); null for none.
    const CCompetence* PickCompetence(std::int32_t iDraw) const;
    // Sets a use-FX command of the named FX on the target; false without
    // target, without such an FX or without the mana it costs.
    bool LaunchFXMonster(const std::string& strFx, CCharacter* pTarget);
    // The blow itself: an attack FX, or a melee hit.
    virtual void LaunchSpell(CCharacter* pTarget);
    // The names of the monster's FX, for the match's preloading.
    virtual void CollectFxNames(std::set<std::string>& kNames) const;
    // The three debug circles: the leash around home, the aggro radius and the
    // action range + 1 around the monster; nothing for a dead monster.
    void DrawDebug(CRenderer& kRenderer) const;

    // The mode operations (the mode machine's tables).
    bool StepAI(float fDtMs);
    virtual bool StepAI_Normal(float fDtMs);
    virtual void Enter_Aggro();
    bool StepAI_Aggro(float fDtMs);
    void Enter_GoBack();
    bool StepAI_GoBack(float fDtMs);
    // Patrols take their group's next position as home.
    virtual void NextWayPoint() {}

protected:
    void StepAI_Normal_SearchTarget();
    CCharacter* FindTarget() const;
    void SetLeashTimer(float f) { m_fLeashTimer = f; }
    float& SpecialTimer() { return m_fSpecialTimer; }
    float& CompetenceTimer() { return m_fCompetenceTimer; }
    void SetHomePosition(const NiPoint3& kPosition) { m_kHomePosition = kPosition; }
    // The monster's own "AttackHero" step of the Hit state.
    void AttackHero(float fDtMs);
    // The special competence's keys (bosses); 0 when all are there.
    int LoadSpecialCompetence(const Sdk::CDataTree* pNode, const std::string& strFile);
    void SetLoveBonus(float f) { m_fLoveBonus = f; }
    float m_fLoveBonus = 0.0f;

private:
    static void FillModeTables();
    void StepHook(float fDtMs);

    CModeMachine m_kModes{MONSTER_MODE_NORMAL};
    float m_fXP = 0.0f;
    float m_fZA = 0.0f;
    float m_fZM = 0.0f;
    float m_fZXP = 0.0f;
    bool m_bBlowPending = false;
    std::int32_t m_iTakeTime = 0;
    NiPoint3 m_kSpawnPosition;
    NiPoint3 m_kHomePosition;
    std::vector<CCompetence> m_vkCompetences;
    float m_fCompetenceTimerMin = 0.0f;
    float m_fCompetenceTimerMax = 0.0f;
    float m_fCompetenceTimer = 0.0f;
    std::int32_t m_iTotalProbability = 0;
    std::string m_strSpecial;
    float m_fSpecialTimerMin = 0.0f;
    float m_fSpecialTimerMax = 0.0f;
    float m_fSpecialTimer = 0.0f;
    float m_fLeashTimer = 0.0f;
    std::int64_t m_iDeathActions = 0;
    std::vector<std::string> m_vstrAttackFx;
    std::uint32_t m_uiAiTicks = 0;
};

// A boss: its data adds a special competence with its own timer and the love
// its death moves towards the killer's team.
class CMonsterBoss : public CMonster
{
    SDK_CLASS_DESC(CMonsterBoss, CMonster)

public:
    CMonsterBoss();
    bool LoadData(const Sdk::CDataTree* pNode, const std::string& strFile) override;
    void OnDeath(CCharacter* pKiller) override;
    float GetLoveBonus() const { return m_fLoveBonus; }
    // The love a killer of that team moves: + for team 1, - for team 2, 0 for others.
    float GetLoveDelta(std::int32_t iKillerTeam) const;
};

// The mini-boss: a boss of its own kind.
class Franky : public CMonsterBoss
{
    SDK_CLASS_DESC(Franky, CMonsterBoss)

public:
    Franky();
};
} // namespace Thalk
