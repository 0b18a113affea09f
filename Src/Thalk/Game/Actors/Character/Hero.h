#pragma once

#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/HeroCompetences.h"
#include "Thalk/Game/Actors/Character/HeroOrders.h"
#include "Thalk/Game/Actors/Character/SpellCaster.h"
#include "Thalk/Game/Actors/Items/HeroItems.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace Thalk
{
struct CNetCommand;

// The hero's match statistics, in the order of the statistics file.
enum EHeroStatistic : std::int32_t
{
    STAT_DISTCARRIED = 0,
    STAT_DISTWALK,
    STAT_FIRSTTREASURE,
    STAT_CRATEDESTROY,
    STAT_CRITIC,
    STAT_FUMBLE,
    STAT_COWRECEIVE,
    STAT_HEROKILLED,
    STAT_DEATH,
    STAT_DURATIONCARRIED,
    STAT_DOOROPEN,
    STAT_DOORCLOSED,
    STAT_KILL_WITHOUT_DYING,
    STAT_DEATHS_WITHOUT_KILL,
    STAT_CONSECUTIVEKILL,
    STAT_CONSECUTIVEDEAD,
    STAT_LOVEGAIN,
    STAT_LOVELOSE,
    STAT_SLEEP,
    STAT_BOSSKILL,
    STAT_MINIBOSSKILL,
    STAT_PATROLKILL,
    STAT_SIMPLEMONSTERKILL,
    STAT_HEALGIVEN,
    STAT_DAMAGEGIVEN,
    STAT_TAKETREASURE,
    STAT_THROWTREASURE,
    STAT_SPECIFIC1,
    STAT_SPECIFIC2,
    STAT_SPECIFIC3,
    STAT_UNKNOWN,
    STAT_COUNT
};
// The statistic of the name (exact spelling); STAT_UNKNOWN for any other.
EHeroStatistic ParseHeroStatistic(const std::string& strName);
const char* GetHeroStatisticName(std::int32_t iStatistic);

// The hero classes; the data file's "Name", else its "WeaponType", names one.
enum EHeroClass : std::int32_t
{
    HERO_WIZARD = 0,
    HERO_THIEF = 1,
    HERO_EXECUTIONER = 2,
    HERO_UNKNOWN = 3,
};
// Without regard to case; HERO_UNKNOWN for a null or unknown text.
std::int32_t ParseHeroClass(const char* szName);

// A player's hero (kind 0): its class's data file with its competences, its
// player's id, its five FX slots bought with level points, experience and
// levels, cooldowns, statistics, and its death and return.
class CHero : public CCharacter, public CSpellCaster
{
    SDK_CLASS_DESC(CHero, CCharacter)

public:
    static constexpr std::int32_t MAX_LEVEL = 6;
    static constexpr std::int32_t MAX_LEVEL_POINTS = 6;
    static constexpr float EXPERIENCE_PER_SECOND = 25.0f;
    // The length of the hero's Death clip: the body stays that long.
    static constexpr std::int32_t DEATH_DURATION_MS = 3083;
    static constexpr float MULTI_KILL_WINDOW_MS = 5000.0f;
    static constexpr std::int32_t REST_COOLDOWN_KEY = -666;
    static constexpr float REST_COOLDOWN_SECONDS = 60.0f;

    struct CCooldown
    {
        std::int32_t m_iRemainingMs = 0;
        std::int32_t m_iTotalMs = 0;
    };

    bool Init(const Sdk::CActorInit* pInit) override;
    bool StepSelf(const unsigned& uiDt) override;
    void Release() override;
    bool ClearCommand() override;
    bool LoadData(const Sdk::CDataTree* pNode, const std::string& strFile) override;
    void OnDeath(CCharacter* pKiller) override;
    // By the command: mecanism use and take 0.2, FX and item use the FX's
    // range (-1 without FX), throw 5; attack, move and none the character's.
    float GetActionRange() const override;
    // Entering rest ends the command and starts the 60-second rest cooldown.
    void SetResting(bool bResting) override;
    // Arms the blow: it lands at the middle of the attack duration.
    void CacheScaledStat() override;
    // The blow timing of the Hit state; always true.
    bool OnActionFrame(float fDtMs) override;
    // One weapon blow on the target: the damage draws, its sound, then the
    // target takes it.
    virtual void AttackCharacter(CCharacter* pTarget);
    // One blow on a mecanism: the "Hit" sound, then the damage draws and the
    // sound of their hit kind.
    virtual void UseMecanism(CMecanism* pMecanism);
    // The Throw state's call with true: the carried object leaves at the
    // command's target (a bomb at its character, anything else at the free
    // cell nearest its point); without throw it is put down here. False
    // when nothing is carried.
    bool ThrowOrLeaveObject(bool bThrow) override;
    // Another hero took the object: a command aimed at it ends.
    void SignalCaseTaken(const CCharacter* pObject);
    bool IsHitArmed() const { return m_bHitArmed; }
    std::int32_t GetHitTimer() const { return m_iHitTimer; }
    std::int32_t GetCharacterId() const override { return m_iPlayerId; }
    void SetPlayerId(std::int32_t iId) { m_iPlayerId = iId; }
    // Adds the FX's name to the spells the player took.
    void SetSlot(std::int32_t iSlot, const FX* pFx) override;

    // The consumables and equipment the hero took into the match.
    CHeroItemList& GetItems() { return m_kItems; }
    const CHeroItemList& GetItems() const { return m_kItems; }
    // The FX of the filled item entry with that id; null when none holds it.
    const FX* GetItemFxById(std::int32_t iItemId) const { return m_kItems.GetItemFxById(iItemId); }
    // The id of the first filled item entry whose FX is that one; -1 when none.
    std::int32_t GetItemIdOfFx(const FX* pFx) const { return m_kItems.GetItemIdOfFx(pFx); }
    // The position of the first filled item entry with that id; -1 when none.
    std::int32_t GetItemIndex(std::int32_t iItemId) const { return m_kItems.FindById(iItemId); }

    // Orders and use checks (HeroOrders.cpp). ReceiveOrder takes an executed
    // character command (2 to 18 but 13) and checks every word before its
    // receiver sees it; a command that fails is dropped the same way on every
    // peer.
    void ReceiveOrder(const CNetCommand& kCommand);
    void ReceiveCommandGotoPos(float fX, float fY);
    void ReceiveCommandStop();
    void ReceiveCommandHit(std::int32_t iReference, std::int32_t iTargetKind);
    void ReceiveCommandUseFx(std::int32_t iReference, std::int32_t iTargetKind, const FX* pFx);
    void ReceiveCommandUseFx(float fX, float fY, const FX* pFx);
    // The activable form: an on-off FX this hero has running is switched off
    // (its actors end and its cooldown starts) instead of launched again.
    void ReceiveCommandUseFx(const FX* pFx);
    // Each FX slot is marked active when its FX is an on-off FX of this hero
    // that runs; the HUD calls it before it draws the FX buttons.
    void UpdateActiveSlots();
    void ReceiveCommandUseItem(std::int32_t iReference, std::int32_t iTargetKind, std::int32_t iItem);
    void ReceiveCommandUseItem(float fX, float fY, std::int32_t iItem);
    void ReceiveCommandUseItem(std::int32_t iItem);
    void ReceiveCommandUseMeca(std::int32_t iIndex);
    void ReceiveCommandRest();
    void ReceiveCommandThrow(float fX, float fY);
    void ReceiveCommandThrow(std::int32_t iReference, std::int32_t iMonster);
    void ReceiveCommandTargetThrowableActor(std::int32_t iId);
    // Kinds 4 rest, 5 FX slot, 6 item slot, 7 teleport; the others run the
    // general test only. The reasons are EUseReason bits.
    bool CanUseSlot(std::int32_t iKind, std::int32_t iIndex, std::uint32_t& uiReasons, CUseInfo& kInfo) const;
    bool CanUseFx(const FX* pFx, bool bIsItem, std::uint32_t& uiReasons) const;
    // Whether an FX order of this hero may name the FX: one of its slots holds
    // it, or it is the teleport every hero has. Slots change only through the
    // purchase orders, so every peer answers alike.
    bool HasLearntFx(const FX& kFx) const;
    // Whether an order to use the FX is taken now; a refusal is logged with its reasons.
    bool TakesFxOrder(const FX& kFx) const;
    void TellRefusedOrder(const FX& kFx, const char* szWhy) const;
    void TellRefusal(const std::string& strLine) const;
    // Whether a point of an order lies in the level: finite, and no further
    // outside the path grid than the grid's own size.
    bool IsPointInLevel(float fX, float fY) const;

    // The local player's orders (HeroClick.cpp), read from what the pointer
    // points at; each sends an order of this hero and answers whether it did.
    // The ground point is where the pointer's ray meets z = 0.
    bool GetGroundPointUnderCursor(float& fX, float& fY) const;
    bool OrderGoTo();
    // A hovered character (no treasure or crate; a team-mate only when
    // enemies-only is false, never the hero itself), else a hovered
    // breakable door.
    bool OrderAttack(bool bEnemiesOnly);
    // A hovered treasure or crate nobody carries; with full hands (or a bomb
    // on its way) the hero walks to it instead.
    bool OrderTake();
    // A bomb at a hovered hero whose hands are empty; anything else at the
    // ground point, 0.45 away at least, on a free cell (a taken one for a
    // breakable object).
    bool OrderThrow();
    // By launch type: on an allowed hovered character not protected from
    // magic, on a free ground cell, or (an FX only) on an enabled hovered mecanism.
    bool OrderUseFx(const FX* pFx);
    bool OrderUseItem(const FX* pFx, std::int32_t iSlot);
    // True with no hovered mecanism (nothing sent); a locked switch refuses
    // with "SwitchLock".
    bool OrderUseMecanism();
    // The click without a prepared command: throw, else attack an enemy,
    // else take, else use a mecanism.
    void TryDefaultAction();
    // The click with a prepared command of that kind (EUseKind); a refusal
    // shows its text to the local player.
    void TryAction(std::int32_t iKind, const FX* pFx, std::int32_t iSlot);
    // The hovered character becomes the selection with the attack marker;
    // with none the selection is cleared, unless the hero is attacking.
    void MarkTarget();
    // Sends the order as this hero's: with peers through the network, alone
    // into the match's queue for the next step.
    void SendOrder(const CNetCommand& kOrder);

    // Competences (the spell shop's numbers 0 to 12) and their purchase.
    const CHeroCompetences& GetCompetences() const { return m_kCompetences; }
    const CCompetence* GetCompetence(std::int32_t iNumber) const { return m_kCompetences.GetCompetence(iNumber); }
    std::int32_t GetHeroClass() const { return m_iHeroClass; }
    // Order 18: buys the FX of that index of the FX manager for the slot. A
    // slot outside 0 to 4, an FX none of the hero's competences names, a
    // used slot, an FX already slotted or too few points change nothing
    // (false).
    bool BuySlot(std::int32_t iFxIndex, std::int32_t iSlot);

    // Experience and levels.
    void StepExperience(float fDtMs);
    void AddExperience(float fPoints);
    void SetLevel(std::int32_t iLevel, bool bAnnounce);
    void ResetLevelAndSlots(std::int32_t iLevel, std::int32_t iPoints);
    // Caught by the red-light treasure game: the penalty tick runs each
    // second the hero moves or acts, and the first tick after the catch
    // counts one catch.
    void SetCaught(bool bCaught);
    bool IsCaught() const { return m_bCaught; }
    bool IsPenalized() const override { return m_bCaught; }
    void StepRedLightPenalty() override;
    std::int32_t GetRedLightCatches() const { return m_iRedLightCatches; }
    std::int32_t GetLevel() const { return m_iLevel; }
    std::int32_t GetLevelPoints() const { return m_iLevelPoints; }
    float GetExperience() const { return m_fExperience; }
    // A new round starts every hero from the round's experience.
    void SetExperience(float fExperience) { m_fExperience = fExperience; }
    // Set by a round's restart for the in-match interface.
    bool IsNewRound() const { return m_bNewRound; }
    void SetNewRound(bool bNewRound) { m_bNewRound = bNewRound; }
    // Where the experience lies between the match's two thresholds around
    // it: 0 below the first, 1 at or above the last.
    float GetThresholdProgress() const;
    static float GetThresholdProgress(const std::vector<float>& vfThresholds, float fValue);

    // Cooldowns by FX index (REST_COOLDOWN_KEY for resting).
    void SetCooldown(std::int32_t iKey, float fSeconds);
    // Whole seconds left and the share left; 0 and 0 without an entry.
    void GetCooldown(std::int32_t iKey, std::int32_t& iSecondsLeft, float& fRatio) const;
    void StepCooldowns(float fDtMs);
    // Keyed by the FX's index in the FX manager.
    void StartFxCooldown(const FX& kFx) override;
    bool IsFxInCooldown(const FX& kFx) const override;
    const std::map<std::int32_t, CCooldown>& GetCooldowns() const { return m_kCooldowns; }
    // The end of a round forgets every cooldown.
    void ClearCooldowns() { m_kCooldowns.clear(); }

    // The side of this hero seen from the target: 0 front, 1 back, 2 side.
    std::int32_t GetTargetSide(const CCharacter& kTarget) const;

    // Statistics by table entry; by name the other Parts' counters, an
    // unknown name going to "Unknown".
    const std::array<float, STAT_COUNT>& GetStatistics() const { return m_afStatistics; }
    float GetStatistic(EHeroStatistic eStatistic) const { return m_afStatistics[eStatistic]; }
    void AddStatistic(EHeroStatistic eStatistic, float fValue) { m_afStatistics[eStatistic] += fValue; }
    void AddStatistic(const std::string& strName, float fValue) { AddStatistic(ParseHeroStatistic(strName), fValue); }
    float GetStatistic(const std::string& strName) const { return GetStatistic(ParseHeroStatistic(strName)); }
    // The distances the movement counted, for the statistics file and the
    // match record sent to the game center.
    void PublishDistances(float fCarried, float fWalked);

    std::int32_t GetMultiKillCount() const { return m_iMultiKillCount; }
    std::int32_t GetRespawnTimer() const { return m_iRespawnTimer; }
    bool IsRespawnPending() const { return m_bRespawnPending; }
    // The match's respawn brings the waiting hero back.
    void ComeBack();
    // Places the hero on the free cell nearest its spawn point, facing 0,
    // and takes that cell of the path grid.
    void MoveToSpawnPoint();
    const NiPoint2& GetSpawnPosition() const { return m_kSpawnPosition; }

    void SetLogin(const std::string& strLogin) { m_strLogin = strLogin; }
    const std::string& GetLogin() const { return m_strLogin; }
    void SetCharacterName(const std::string& strName) { m_strCharacterName = strName; }
    const std::string& GetCharacterName() const { return m_strCharacterName; }
    bool IsMoveHeld() const { return m_bMoveHeld; }
    void SetMoveHeld(bool b) { m_bMoveHeld = b; }
    const std::vector<std::int32_t>& GetUsedItems() const { return m_viUsedItems; }

    // The distances of the match's fog around the hero while it is the local hero.
    float GetFogMinRadius() const { return m_fFogMinRadius; }
    float GetFogMaxRadius() const { return m_fFogMaxRadius; }
    void SetFogRadii(float fMin, float fMax)
    {
        m_fFogMinRadius = fMin;
        m_fFogMaxRadius = fMax;
    }

private:
    bool AcceptsOrders() const;
    // The on-off FX actors of this hero that still run: of that FX, or of any with null.
    std::vector<FXActor*> GetRunningOnOffFx(const FX* pFx) const;
    // False when none of the FX's actors runs.
    bool SwitchOffFx(const FX& kFx);
    void SendGoTo(float fX, float fY);
    // The use on the pointed target of an FX (item -1) or of an item's FX.
    bool OrderUse(const FX& kFx, std::int32_t iItem);
    bool IsLocalPlayerHero() const;
    void StepDead(std::int32_t iDtMs);
    // While the local player holds the move key the hero keeps walking to
    // the pointer; "NoWay" when the pointer shows no ground.
    void StepMoveHeld();
    void StepTestAttack();
    // Whether a blow with this much time left is due now.
    bool IsBlowDue(std::int32_t iTimer) const;
    void AttackMonster(std::int32_t iDtMs);
    void AttackMecanism(std::int32_t iDtMs);
    // A hero target that already carries something refuses it ("NoThrow" to
    // the local thrower); else the target is marked and the bomb flies.
    void ThrowBombAt(ThrowableActor& kBomb, CCharacter& kTarget);
    // The general and payment tests of a use check: their reason bits.
    std::uint32_t CheckUse(std::int32_t iKind, const FX* pFx, const CUseInfo& kInfo) const;
    bool HasDamageOverTime() const;
    // Whether the hero is incanting an FX of that name.
    bool IsIncantingFx(const FX& kFx) const;

    std::int32_t m_iPlayerId = 0;
    CHeroItemList m_kItems;
    CHeroCompetences m_kCompetences;
    std::int32_t m_iHeroClass = HERO_UNKNOWN;
    float m_fExperience = 0.0f;
    std::int32_t m_iLevel = 1;
    std::int32_t m_iLevelPoints = 1;
    // Seconds of the experience tick.
    float m_fExperienceClock = 0.0f;
    float m_fMultiKillTimer = 0.0f;
    std::int32_t m_iMultiKillCount = 0;
    std::int32_t m_iRespawnTimer = 0;
    bool m_bHitArmed = false;
    std::int32_t m_iHitTimer = 0;
    bool m_bRespawnPending = false;
    std::map<std::int32_t, CCooldown> m_kCooldowns;
    std::array<float, STAT_COUNT> m_afStatistics{};
    bool m_bCaught = false;
    bool m_bCaughtCounted = false;
    std::int32_t m_iRedLightCatches = 0;
    // The last refusal told to the log and the step it last came at.
    static constexpr std::uint32_t REFUSAL_QUIET_STEPS = 20;
    mutable std::string m_strLastRefusal;
    mutable std::uint32_t m_uiLastRefusalStep = 0;
    std::string m_strLogin;
    std::string m_strCharacterName;
    bool m_bMoveHeld = false;
    std::vector<std::int32_t> m_viUsedItems;
    NiPoint2 m_kSpawnPosition;
    bool m_bTestIgnoredLogged = false;
    float m_fFogMinRadius = 10.0f;
    float m_fFogMaxRadius = 12.0f;
    bool m_bNewRound = false;
    // Filled by the match when it makes the hero.
    CFadeNodeList m_kFadeNodes;
};
} // namespace Thalk
