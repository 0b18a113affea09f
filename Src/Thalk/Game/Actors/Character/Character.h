#pragma once

#include "Thalk/Game/Actors/Character/CharacterAttributes.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"
#include "Thalk/Game/Actors/Character/CommandInfos.h"
#include "Thalk/Game/Actors/Character/SceneActor.h"
#include "Thalk/Game/Actors/Match/CharacterLimits.h"
#include "Thalk/Game/PathFind/PathFind.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
class CSoundTicket;
} // namespace Sdk

class NiNode;

namespace Thalk
{
class CActorMatch;
class FX;
class FXActor;
class StateFX;
class ThrowableActor;

// The character kinds; the kind parser is ParseActorKind (its "Character" default is 8).
enum ECharacterKind : std::int32_t
{
    KIND_HERO = 0,
    KIND_MONSTER = 1,
    KIND_MONSTER_PATROL = 2,
    KIND_TREASURE = 3,
    KIND_FX = 4,
    KIND_ACTOR_SELECTION = 5,
    KIND_CASE = 6,
    KIND_BOMB = 7,
    KIND_CHARACTER = 8,
    KIND_MIDDLE_BOSS = 9,
    KIND_BOSS = 10,
    KIND_TRAP = 11,
};

// The special-state bits a character carries (the state FX "SpecificState" names).
enum ECharacterStateBit : std::uint32_t
{
    STATE_SILENT_MOVE = 0x2,
    STATE_ENTRAVE = 0x4,
    STATE_SIDE_EFFECT = 0x20,
    STATE_INVISIBLE = 0x40,
    STATE_DETECTED = 0x80,
    STATE_STUN = 0x100,
    STATE_CURSE = 0x200,
    STATE_HIDDEN = 0x1000,
    STATE_IMMUNE_TO_ALTERATION = 0x2000,
    STATE_IMMUNE_TO_MALEDICTION = 0x10000,
    STATE_TERRORIZED = 0x40000,
};

// A state's animation: the candidate sequence ids of the model and the
// duration in ms at speed 1.0.
struct AnimationClip
{
    std::vector<std::int32_t> m_viSequences;
    std::int32_t m_iDuration = 0;
};

// The init record of a character: a scene actor's record that tells a
// character from a plain scene actor.
class CCharacterInit : public CSceneActorInit
{
    SDK_CLASS_DESC(CCharacterInit, CSceneActorInit)

public:
    CCharacterInit(Sdk::CActor* pParent, const NiPoint3& kPosition, const Sdk::CPath& modelDirectory,
                   const Sdk::CPath& modelPath)
        : CSceneActorInit(pParent, kPosition, modelDirectory, modelPath)
    {
    }
};

// The base of everything that lives, fights, is carried or is counted in a
// match. Constructing one consumes one draw of the synchronised generator,
// so characters are only created inside a step, at the same point on every peer.
class CCharacter : public CSceneActor
{
    SDK_CLASS_DESC(CCharacter, CSceneActor)

public:
    static constexpr float DEFAULT_VD = 2.5f;
    static constexpr float DEFAULT_VA = 1.0f;
    static constexpr float FAST_RUN_SPEED = 7.0f;
    static constexpr float TURN_SPEED = 3.0f * 3.1415927f;

    CCharacter();
    ~CCharacter() override;

    // Kit slots.
    bool Init(const Sdk::CActorInit* pInit) override;
    bool StepSelf(const unsigned& uiDt) override;
    void Release() override;

    // Character slots, in their order.
    bool Reset(const Sdk::CActorInit* pInit) override;
    virtual bool IsTreasure() const { return false; }
    virtual bool IsBomb() const { return false; }
    virtual bool IsCase() const { return false; }
    virtual bool IsCarriable() const { return false; }
    virtual float GetOrientationDelta() const;
    virtual bool StepMove(float fDtMs);
    virtual bool StepOrientation(float fDtMs);
    // Where a blow lands while the character is in its Hit state; dt in ms.
    virtual bool OnActionFrame(float /*fDtMs*/) { return true; }
    virtual bool ClearCommand();
    virtual bool InitLife(const Sdk::CActorInit* pInit);
    // The character's id in the match (the kit's GetId is the actor's object id).
    virtual std::int32_t GetCharacterId() const { return 0; }
    virtual std::int32_t GetTeam() const { return m_iTeam; }
    virtual void SetResting(bool bResting);
    virtual bool LoadData(const Sdk::CDataTree* pNode, const std::string& strFile);
    // The range of the current action (the heroes' and monsters' depend on the command).
    virtual float GetActionRange() const { return m_fPort; }
    // The character's own action range ("Port"), whatever it does.
    float GetBaseActionRange() const { return m_fPort; }
    // Reads the attack period for the coming blow (a hero arms its hit here).
    virtual void CacheScaledStat() {}
    // Whether the red-light treasure game's penalty applies (a caught hero).
    virtual bool IsPenalized() const { return false; }
    // The penalty's one-second tick: half the life and mana go; a character
    // left without life dies without killer.
    virtual void StepRedLightPenalty();
    // Throws (or puts down) the carried object; false when nothing is carried.
    virtual bool ThrowOrLeaveObject(bool /*bThrow*/) { return false; }
    // An FX left the launcher with its effect: its mana, life cost and the
    // saved command's return.
    virtual void FxLaunched(const FX* pFx);

    // The data file of a model: the ".kfm" path with ".xml"; empty for any other model.
    static std::string GetDataFileName(const std::string& strModelPath);
    bool LoadAttributeFile(const std::string& strPath);

    // Commands.
    void SetCurrentCommand(const CCommandInfos& kCommand);
    const CCommandInfos& GetCurrentCommand() const { return m_kCurrentCommand; }
    const CCommandInfos& GetSavedCommand() const { return m_kSavedCommand; }
    const CCommandInfos& GetPreviousCommand() const { return m_kPreviousCommand; }
    bool IsCommandChanged() const { return m_bCommandChanged; }
    void SetCommandChanged(bool b) { m_bCommandChanged = b; }
    // The target character's position, else the target point, else the own position.
    NiPoint3 GetTargetPosition() const;
    bool IsTargetInAttackRange() const;
    // The target character of a use-FX or use-item command; null for any other kind.
    CCharacter* GetFxTarget() const;
    // The target of a take command when it is a carriable object; null otherwise.
    CCharacter* GetTakeTarget() const;
    // A take command whose living carriable target lies within 1.0.
    bool IsTakeTargetReached() const;
    // Within 0.35 (included) of the position the current command aims at.
    bool IsWithinStunReach() const;
    // Slot 47, called on every character when one dies: an attack on the dead one ends.
    virtual void SignalDeath(const CCharacter* pDead);
    // Ends the commands aimed at this character once it cannot be targeted:
    // its own attack, the enemy heroes' and the monsters' commands on it;
    // with bClearMarker the local hero's go-to marker goes too.
    void LoseAggro(bool bMonsters, bool bEnemyHeroes, bool bClearMarker);
    // Pulls the target to fDistance from this character, on the target's
    // side, onto the nearest walkable cell; the target's command ends unless
    // it is attacking. Nothing happens without a grid or for a rooted target;
    // false only when no walkable cell is found.
    bool GrabTarget(CCharacter* pTarget, float fDistance);
    // The target of an executed game command: kind 0 is the match's character
    // with that id, kind 1 the monster and kind 3 the trap of that instance
    // id, kind 2 the mecanism of that index; any other kind leaves the
    // outputs unchanged.
    void ResolveCommandTarget(std::int32_t iId, std::int32_t iTargetKind, CCharacter*& pCharacter,
                              CMecanism*& pMecanism) const;
    // Whether the target character can be acted on from here: within the
    // action range and in sight over the path grid; false without a target.
    bool CanSeeTargetInRange() const;
    // The nearest living character of the list within the range (world
    // units) that is neither invisible nor hidden and, when sight is
    // required, in sight; at equal distance the later one. Null when this
    // character is dead or the match has no path grid.
    CCharacter* FindNearestVisibleCharacter(const std::list<CCharacter*>& kCharacters, float fRange, bool bSight) const;

    // Animation (CharacterAnimation.cpp). PlayAnimation gives the length at
    // the speed in ms; both start the clip through one synchronised pick.
    std::int32_t PlayAnimation(const AnimationClip& kClip, float fSpeed);
    void PlayAnimationOnce(const AnimationClip& kClip, float fSpeed);
    void StepAnimationTimer(float fDtMs);
    bool IsAnimationEnded() const { return m_bAnimationEnded; }
    float GetAnimationElapsed() const { return m_fAnimationElapsed; }
    float GetAnimationLength() const { return m_fAnimationLength; }
    std::int32_t GetLastSequence() const { return m_iLastSequence; }
    float GetIdleTimer() const { return m_fIdleTimer; }
    void SetIdleTimer(float f) { m_fIdleTimer = f; }
    float GetTravelSpeed() const { return m_fTravelSpeed; }
    void SetTravelSpeed(float f) { m_fTravelSpeed = f; }
    std::uint8_t GetJumpFlag() const { return m_uiJump; }
    void SetJumpFlag(std::uint8_t ui) { m_uiJump = ui; }
    bool IsKeptVisibleWhenDead() const { return m_bKeepVisibleWhenDead; }
    void SetKeptVisibleWhenDead(bool b) { m_bKeepVisibleWhenDead = b; }
    void SetWeaponShown(bool bShown);

    // FX launches (CharacterFxLaunch.cpp).
    bool CanLaunchFx() const;
    bool IsTargetInThrowRange() const;
    // Within this distance of the centre of a mecanism's own cell a character may use it.
    static constexpr float NEAR_MECANISM_DISTANCE = 1.0f;
    bool IsNearMecanism(const CMecanism* pMecanism) const;
    void LaunchFxIncantation(const FX* pFx, CCharacter* pTarget, CMecanism* pMecanism);
    void LaunchFxConcentration(const FX* pFx, CCharacter* pTarget, CMecanism* pMecanism);
    // Clears the command of a character in its incantation or concentration.
    void StopIncantationConcentration();
    // The FX's cooldown after a launch; only heroes keep cooldowns.
    virtual void StartFxCooldown(const FX& /*kFx*/) {}
    virtual bool IsFxInCooldown(const FX& /*kFx*/) const { return false; }

    // Movement and orientation.
    void RequestPath(const NiPoint3& kTarget);
    // When the command, the blocked flag and the attack range call for no new
    // search: whether the path in hand still leads to the target (a path that
    // ends within 1.0 of it).
    virtual bool KeepsPath(const NiPoint3& kTarget) const;
    void FindPath();
    // Takes a searched path (the last steps of FindPath): a first waypoint
    // behind the character is dropped; without a path the character stops.
    void AdoptSearchedPath(std::int32_t iStatus, std::vector<NiPoint2> vkPath);
    bool FollowPath(float fDtMs);
    void ComputeOrientation(const NiPoint3& kPoint);
    void SetPhysicDirection(float fAngle);
    void ClearPath() { m_vkPath.clear(); }

    // Kinds.
    std::int32_t GetKind() const { return m_iKind; }
    void SetKind(std::int32_t iKind) { m_iKind = iKind; }
    bool IsMonster() const;
    bool IsBoss() const { return m_iKind == KIND_MIDDLE_BOSS || m_iKind == KIND_BOSS; }
    void SetTeam(std::int32_t iTeam) { m_iTeam = iTeam; }

    // Life, mana and attributes (CharacterAttributes.cpp). An attribute is
    // always read through its getter: base + state FX + equipment +
    // temporary bonus, clamped to the match's character limits.
    float GetLife() const { return m_fLife; }
    float GetMana() const { return m_fMana; }
    float GetMaxLife() const;
    float GetMaxMana() const;
    // Above the maximum gives the maximum, below 0 gives 0.
    void SetLife(float fLife);
    void SetMana(float fMana);
    float GetLifeRatio() const;
    void UseMana(float fAmount);
    bool HasNoLife() const;
    float GetRegenV() const;
    float GetRegenM() const;
    float GetVRegenV() const;
    float GetVRegenM() const;
    float GetVD() const;
    float GetVA() const;
    float GetDgMin() const;
    float GetDgMax() const;
    float GetAr() const;
    float GetRe() const;
    float GetCr() const;
    float GetFb() const;
    float GetLifeStealFromLife() const;
    float GetManaStealFromMana() const;
    float GetManaStealFromLife() const;
    float GetLifeStealFromMana() const;
    float GetManaDamage() const;
    float GetDamageReturned() const;
    std::int32_t GetTrapNumberBonus() const;
    float GetMoveSpeed() const { return m_bFastRun ? FAST_RUN_SPEED : GetVD(); }
    float ClampStat(ECharacterAttribute eAttribute, float fValue) const;
    // By attribute code, for the codes 2 to 18; other codes assert and give 0
    // (ClampStatInto then leaves its output unchanged).
    float ClampStat(std::int32_t iAttribute, float fValue) const;
    void ClampStatInto(std::int32_t iAttribute, float& fOut, float fValue) const;
    // A base value by attribute code, clamped like the getters.
    void SetBaseValue(std::int32_t iAttribute, float fValue);
    float GetBaseValue(std::int32_t iAttribute) const;
    // The statistics window's value and trend (1 below the base, 0 above, 2 equal).
    float GetStatDisplay(std::int32_t iAttribute, std::int32_t& iTrend) const;
    // The attack period in whole milliseconds, a multiple of 100.
    virtual std::int32_t GetScaledStat() const;
    // The removal delay of a dead monster in milliseconds.
    virtual std::int32_t GetDeathValue() const;
    CCharacterAttributes& GetAttributes() { return m_kAttributes; }
    const CCharacterAttributes& GetAttributes() const { return m_kAttributes; }
    bool IsGodmode() const { return m_kAttributes.m_bGodmode; }
    void SetGodmode(bool b) { m_kAttributes.m_bGodmode = b; }
    void SetTemporaryBonusActive(bool bActive);
    void StepTemporaryBonus(float fDt);
    // The lines of the debug statistics display.
    std::string GetStatsText() const;

    // Damage and death (CharacterDamage.cpp). GetDamage makes two
    // synchronised draws, three after a fumble; iHitKind is in and out.
    void GetDamage(CCharacter* pTarget, std::int32_t& iHitKind, float& fDamage, std::int32_t iSide);
    // A negative amount heals.
    virtual void TakeDamage(float fAmount, std::int32_t iDamageType, std::int32_t iHitKind, CCharacter* pAttacker,
                            const FXActor* pFxActor, bool bNoReturn, bool bNoSteal);
    void Die(CCharacter* pKiller);
    virtual void OnDeath(CCharacter* pKiller);
    // Caught by a closing door: the command goes and the character dies
    // without a killer; nothing for one already dead.
    virtual void OnCaughtByDoor(const CMecanism* pDoor);
    // dt in seconds.
    void StepRegen(float fDt);
    void StepRest(float fDt);

    // State FX (CharacterStateFX.cpp), held in key order.
    using CStateFxMap = std::map<std::string, std::unique_ptr<StateFX>>;
    // The stack limit is how many stacking alterations of one attribute count.
    bool AddStateFX(const std::string& strName, float fDuration, bool bPermanent, bool bKeepAfterExpiry,
                    std::int32_t iStackMode, CCharacter* pLauncher, std::int32_t iStackLimit = 1);
    // dt in milliseconds.
    bool StepStateFX(float fDtMs);
    void RemoveExpiredStateFX() override;
    // Shows the instance's visual on each attach point and named node it
    // lists other than the model's root, or on the root when none is.
    void AttachStateFXVisual(const StateFX& kInstance);
    void RemoveStateFX(bool bAll);
    void RemoveNonPermanentStateFX() { RemoveStateFX(false); }
    void RemoveStateFXByFlags(std::uint32_t uiMask);
    void RemoveStateFXByFamilies(std::uint32_t uiFamilyMask);
    void RemoveEndingStateFX(const std::string& strName);
    void RemoveStateFXNamed(const std::string& strName);
    void AddStateFXCooldown(const StateFX& kStateFx);
    void RefreshStateFXAlterations();
    float GetStateFXCRC() const;
    const CStateFxMap& GetStateFxMap() const { return m_kStateFxMap; }
    const std::map<std::string, float>& GetStateFxCooldowns() const { return m_kStateFxCooldowns; }
    const std::map<std::string, std::pair<std::string, std::string>>& GetAttackFxTable() const
    {
        return m_kAttackFxTable;
    }
    std::uint32_t GetStateFxStackCounter() const { return m_uiStateFxStackCounter; }

    const std::string& GetName() const { return m_strName; }
    const std::string& GetAttributeFile() const { return m_strAttributeFile; }
    float GetScale() const { return m_fScale; }
    float GetSize() const { return m_fSize; }
    float GetLimitSight() const { return m_fLimitSight; }
    // Below 0 the path searches are not limited.
    void SetLimitSight(float f) { m_fLimitSight = f; }
    float GetTotalVRegenV() const { return m_fTotalVRegenV; }
    float GetTotalVRegenM() const { return m_fTotalVRegenM; }
    const FX* GetPassiveAttackFx() const { return m_pPassiveAttackFx; }
    std::uint32_t GetStateBits() const { return m_uiStateBits; }
    void SetStateBits(std::uint32_t uiBits) { m_uiStateBits = uiBits; }
    // The state bits the last visibility update saw.
    std::uint32_t GetPreviousStateBits() const { return m_uiPreviousStateBits; }
    void ClearPreviousStateBits() { m_uiPreviousStateBits = 0; }
    // The match's visibility of a living character, each step: the match
    // fades it while it is invisible or hidden, and its model (with what
    // hangs under it) is drawn only where the camera may see it and, while
    // it is concealed, to its own team, in a replay or once detected. Only
    // drawing changes: the step reads none of it.
    static constexpr float VISIBILITY_RADIUS = 3.0f;
    void UpdateVisibility();
    bool IsResting() const { return m_bResting; }
    bool IsRefreshNeeded() const { return m_bRefresh; }
    void SetSpeedBoost(bool b) { m_bSpeedBoost = b; }
    bool HasSpeedBoost() const { return m_bSpeedBoost; }
    bool IsFastRun() const { return m_bFastRun; }
    void SetFastRun(bool b) { m_bFastRun = b; }
    bool IsDisconnected() const { return m_bDisconnected; }
    // A player who left mid-match: its hero stays, marked, and is no longer driven.
    void SetDisconnected(bool bDisconnected);
    bool IsLeaver() const { return m_bLeaver; }
    void SetLeaver(bool bLeaver) { m_bLeaver = bLeaver; }
    CCharacter* GetCarriedObject() const { return m_kCarriedObject.Get(); }
    bool IsCarryingTreasure() const;
    // Carries the object (null: nothing); the object's carrier follows.
    void SetCarriedObject(CCharacter* pObject);
    // Set while the character holds a bomb or a bomb flies at it: it takes
    // no damage and receives no hit or rest order.
    bool HasBombFlag() const { return m_bBomb; }
    void SetBombFlag(bool bBomb) { m_bBomb = bBomb; }
    float GetHeight() const { return m_fHeight; }
    NiNode* GetAttachPoint(std::size_t uiIndex) const { return m_apAttachPoints[uiIndex]; }
    NiNode* GetWeaponNode() const { return m_pWeaponNode; }
    NiNode* GetChestNode() const { return m_pChestNode; }

    // Sound slots (ECharacterSound, CharacterSounds.cpp). Each empty named
    // slot takes the ticket of the group prefix + sound name; a slot without
    // ticket plays nothing. Sounds never touch the simulation.
    void LoadSoundSlots(const std::string& strPrefix);
    Sdk::CSoundTicket* GetSoundSlot(std::int32_t iSlot) const;
    // Plays the slot's sound at the character's position.
    void PlaySoundSlot(std::int32_t iSlot) const;
    // Stops and gives back every ticket.
    void ReleaseSoundSlots();

    // The position raised to mid height (0.5), where FX start from.
    NiPoint3 GetHeadPosition() const;
    // The translation of the model's node; the output stays as it is without a model.
    void GetScenePosition(NiPoint3& kPosition) const;
    // For a treasure nobody carries: the 3-D distance between the two scene
    // positions, and true; false (the output unchanged) for any other character.
    bool GetTreasureDistance(const CCharacter& kOther, float& fDistance) const;
    float GetOrientation() const { return m_fOrientation; }
    void SetOrientation(float f) { m_fOrientation = f; }
    float GetWishedOrientation() const { return m_fWishedOrientation; }
    void SetWishedOrientation(float f) { m_fWishedOrientation = f; }
    float GetTurnSpeed() const { return m_fTurnSpeed; }
    const std::vector<NiPoint2>& GetPath() const { return m_vkPath; }
    const CPathCell& GetGoalCell() const { return m_kGoalCell; }
    const NiPoint2& GetFootprintPosition() const { return m_kFootprint; }
    void SetFootprintPosition(const NiPoint2& k) { m_kFootprint = k; }
    bool IsBlocked() const { return m_bBlocked; }
    const NiPoint3& GetLookAtPoint() const { return m_kLookAt; }
    const NiPoint3& GetNextWaypoint() const { return m_kNextWaypoint; }
    const NiPoint3& GetDestination() const { return m_kDestination; }
    void SetDestination(const NiPoint3& k) { m_kDestination = k; }
    float GetWalkedDistance() const { return m_fWalkedDistance; }
    float GetCarriedDistance() const { return m_fCarriedDistance; }

protected:
    // For characters whose model has no data file to name them.
    void SetName(const std::string& strName) { m_strName = strName; }
    // A name and id as the turn log lines print them.
    std::string LogName() const { return m_strName; }

private:
    void DrawConstructionValue();
    void FindAttachPoints();
    void StopAtPosition();
    void RefusePath(const std::string& strLine);
    bool IsLocalHero() const;
    // Logs the line, then gives the empty command.
    void DropCommand(const std::string& strLine);
    CActorMatch* GetMatch() const;
    // The member holding a base value (codes 0 to 13); null for the others.
    static float CCharacter::*BaseMember(std::int32_t iAttribute);
    float SumOf(std::int32_t iAttribute, float fBase, bool bEquipment, bool bTemporary) const;
    float StealOf(std::int32_t iAttribute, float fBase) const;
    void CreditRegeneration(float fGained);
    void WriteAttackLog(const std::string& strText) const;
    void ApplySteals(float fAmount, float fManaDamage, CCharacter* pAttacker, const FXActor* pFxActor, bool bMelee);
    template <class F> void RemoveStateFXIf(F&& fnRemove);
    void RefreshStateBits();
    void RefreshAttributeSum(std::int32_t iAttribute);
    void RefreshCursesAndSides();

    // Commands.
    CCommandInfos m_kCurrentCommand;
    CCommandInfos m_kSavedCommand;
    CCommandInfos m_kPreviousCommand;
    bool m_bRefresh = true;
    std::int32_t m_iKind = KIND_CHARACTER;
    // Set while a door's crush kills the character: the door reports it.
    bool m_bDoorDeath = false;

    // Life and base attributes.
    float m_fLife = 0.0f;
    float m_fLifeMax = 0.0f;
    float m_fMana = 0.0f;
    float m_fManaMax = 0.0f;
    float m_fRegenV = 0.0f;
    float m_fRegenM = 0.0f;
    float m_fVRegenV = 0.0f;
    float m_fVRegenM = 0.0f;
    float m_fTotalVRegenV = 0.0f;
    float m_fTotalVRegenM = 0.0f;
    float m_fVD = DEFAULT_VD;
    float m_fVA = DEFAULT_VA;
    float m_fPort = 0.0f;
    float m_fAr = 0.0f;
    float m_fRe = 0.0f;
    float m_fDgMin = 0.0f;
    float m_fDgMax = 0.0f;
    float m_fCritique = 0.0f;
    float m_fFumble = 0.0f;

    std::string m_strName = "DefaultText";
    std::uint32_t m_uiStateBits = 0;
    std::uint32_t m_uiPreviousStateBits = 0;
    bool m_bResting = false;
    const CCharacterLimits* m_pLimits = nullptr;
    bool m_bBomb = false;
    bool m_bPendingRemoval = false;
    bool m_bDisconnected = false;
    bool m_bLeaver = false;
    CharacterPtr<CCharacter> m_kCarriedObject;
    float m_fScale = 1.0f;

    // Turning.
    float m_fTurnSpeed = TURN_SPEED;
    float m_fOrientation = 0.0f;
    float m_fWishedOrientation = 0.0f;
    float m_fSize = 0.0f;
    float m_fLimitSight = -1.0f;
    const FX* m_pPassiveAttackFx = nullptr;
    std::string m_strAttributeFile;
    std::int32_t m_iTeam = 0;

    // Movement.
    std::vector<NiPoint2> m_vkPath;
    CPathCell m_kGoalCell;
    NiPoint2 m_kFootprint;
    bool m_bBlocked = false;
    NiPoint3 m_kLookAt;
    NiPoint3 m_kNextWaypoint;
    NiPoint3 m_kDestination;
    bool m_bFastRun = false;
    NiPoint2 m_kPlacedPosition;
    bool m_bMoving = true;
    float m_fWalkedDistance = 0.0f;
    float m_fCarriedDistance = 0.0f;
    bool m_bCommandChanged = false;

    float m_fHeight = 1.0f;
    bool m_bSpeedBoost = false;
    std::array<NiNode*, 7> m_apAttachPoints{};
    // The sound manager owns the tickets; the character gives them back at Release.
    std::array<Sdk::CSoundTicket*, 9> m_apSounds{};
    NiNode* m_pWeaponNode = nullptr;
    NiNode* m_pChestNode = nullptr;

    // Animation.
    float m_fAnimationElapsed = 0.0f;
    float m_fAnimationLength = 0.0f;
    bool m_bAnimationEnded = false;
    std::int32_t m_iLastSequence = -1;
    float m_fIdleTimer = 0.0f;
    float m_fTravelSpeed = 0.0f;
    std::uint8_t m_uiJump = 0;
    bool m_bKeepVisibleWhenDead = false;

    CCharacterAttributes m_kAttributes;
    CStateFxMap m_kStateFxMap;
    // Removed instances live until the next state-FX step or refresh, so a
    // removal made while one of them runs (a death by its damage) frees
    // nothing in use.
    std::vector<std::unique_ptr<StateFX>> m_vpRemovedStateFx;
    std::map<std::string, float> m_kStateFxCooldowns;
    std::map<std::string, std::pair<std::string, std::string>> m_kAttackFxTable;
    std::uint32_t m_uiStateFxStackCounter = 0;
};
} // namespace Thalk
