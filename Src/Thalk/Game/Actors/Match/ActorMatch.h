#pragma once

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Common/CutCounter.h"
#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"
#include "Thalk/Game/Actors/Character/HeroOrders.h"
#include "Thalk/Game/Actors/Character/SceneActor.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/CharacterLimits.h"
#include "Thalk/Game/Actors/Match/LevelPointMap.h"
#include "Thalk/Game/Actors/Match/Teams.h"
#include "Thalk/Game/Mecanisms/MecaLinks.h"
#include "Thalk/Game/PathFind/PathFind.h"
#include "Thalk/Net/Command/NetCommand.h"
#include "Thalk/Net/Command/NetPlayerInfo.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Sdk
{
class CSoundTicket;
}

namespace Thalk
{
namespace GC
{
class EventNotificationChatMessage;
}
class CNetError;
class INetCommandReceiver;
class CCharacter;
class CActorDeathFX;
class CActorSelection;
class CActorClicFX;
class CActorZoneFX;
class CItemSlots;
class CHero;
class CHeroController;
class CMecanism;
class CMecanismManager;
class CMatchFxActors;
class CMonster;
class TreasureActor;
class CaseActor;
class BombActor;
class CTrapActor;
class CGuiMatch;
class FX;
struct CTreasureRecord;
struct PlayerInfo;

// The ray of the camera through the mouse position; the direction has length 1.
struct CPickRay
{
    NiPoint3 m_kOrigin;
    NiPoint3 m_kDirection;
};

// A mechanism the mouse may point at (one the mechanism manager calls
// pickable) and the position of its scene node.
struct CPickableMecanism
{
    CMecanism* m_pMecanism;
    NiPoint3 m_kPosition;
};

// The match actor's init record: the picking radii of the three character
// sizes, read from the "Actors/Game/Match" node of the configuration.
class CActorMatchInit : public CActorSettingsInit
{
    SDK_CLASS_DESC(CActorMatchInit, CActorSettingsInit)

public:
    static constexpr float DEFAULT_RADIUS = 0.85f;

    // Reads the radii from the node; a missing key asserts and keeps 0.85.
    explicit CActorMatchInit(const Sdk::CDataTree* pSettings = nullptr);

    float m_fClassicSizePicking = DEFAULT_RADIUS;
    float m_fMediumSizePicking = DEFAULT_RADIUS;
    float m_fBigSizePicking = DEFAULT_RADIUS;
};

// The running match: the only place where characters enter and leave the
// scene, the owner of the typed character lists, the path grid, the match
// time and the preparation countdown. The match load creates it under the
// root actor and the match unload releases it. The lists never own their
// characters (the kit's actor store does) and keep insertion order.
// The level file's comment: three texts, keys of localised texts when localised.
struct CLevelComment
{
    std::string m_strTitle;
    std::string m_strText;
    std::string m_strPopup;
    bool m_bLocalized = false;
};

class CActorMatch : public CActor
{
    SDK_CLASS_DESC(CActorMatch, CActor)

public:
    using CCharacterList = std::list<CCharacter*>;

    // The match kinds.
    enum EMatchKind : std::int32_t
    {
        MATCH_RECORDED = 0,
        MATCH_GAME_EVENTS = 1,
        MATCH_PLAYBACK = 2,
        MATCH_DIRECT = 3,
        MATCH_UNSET = 4,
    };

    // A game command of one player's turn, executed at the start of the next
    // step in the order queued.
    struct CQueuedCommand
    {
        std::uint8_t m_uiPlayer;
        CNetCommand m_kCommand;
    };
    // The player whose turn carries the seed and the settings in a match
    // without session.
    static constexpr std::uint8_t SOLO_HOST_PLAYER = 0;

    struct CDelayedRemoval
    {
        CSceneActor* m_pActor;
        std::int32_t m_iRemainingMs;
    };

    CActorMatch();
    ~CActorMatch() override;

    // A match starts and ends with no weak character reference alive, so
    // none made in one match reaches into the next.
    bool Init(const Sdk::CActorInit* pInit) override;
    void Release() override;
    bool Update(const unsigned& uiDt) override;
    bool Step(const unsigned& uiDt) override;
    // The game center's information notices go to the HUD's chat; a network
    // error while the match loads ends the match behind a box.
    void OnMessage(Sdk::CStateMsg* pMessage) override;

    // The two queries the match leaves to its running instance.
    virtual bool IsRunningInstance() const = 0;
    virtual bool HasRunningInstanceState() const = 0;

    // Whether the in-match interface exists.
    virtual bool HasMatchInterface() const { return false; }
    // Leaves the running game through the HUD, as its quit button does.
    virtual void LeaveOnlineGame();
    // The level's lighting skin: 0 pirate cave, 2 Egypt, anything else Dracula.
    virtual int GetLevelTheme() const { return m_iSkinIndex; }
    void SetSkinIndex(int iSkin) { m_iSkinIndex = iSkin; }
    // Every character of the two lists starts match play idle.
    virtual void ResetIdleTimes() {}
    // Whether the local player is one of the two players the match keeps:
    // the local player takes part, with a hero of its own, in the game
    // center's game this match plays (its statistics are then sent, and a
    // lost host ends it through the game center's state). The match keeps
    // the local player's session id and the id its hero came under; a LAN
    // match, a direct launch and a playback keep none.
    virtual bool IsLocalPlayerId() const
    {
        return m_aiKeptPlayerIds[0] >= 0 && m_aiKeptPlayerIds[0] == m_aiKeptPlayerIds[1];
    }
    void KeepLocalPlayerIds(std::int32_t iSessionId, std::int32_t iHeroId)
    {
        m_aiKeptPlayerIds[0] = iSessionId;
        m_aiKeptPlayerIds[1] = iHeroId;
    }
    // Rounds and the end of the match (MatchRounds.cpp).
    // Ends the running round: the winner's heroes in victory, the others in
    // defeat, the round's result counted (team 1 or 2 scores; any other
    // winner scores nothing), the match frozen for the round-end countdown.
    // A round already over ends no second time.
    void EndRound(std::int32_t iWinningTeam);
    // Prepares the next round: the heroes start from the round's experience
    // and level, the lists are emptied, the gauge and the mechanisms return
    // to their initial state and the preparation starts again.
    void RestartRound();
    // A team has won as many rounds as the match is played for.
    bool IsMatchDecided() const;
    // Ends the match once: the game center is told, the statistics of a
    // recorded match are sent, the match stops and the game leaves match
    // play. The characters stay for the match unload.
    virtual void OnMatchEnd();
    // Credits the change of the love gauge (after its Add) to every hero;
    // a change across 0 plays the side-change sound.
    void AddLove(float fNew, float fPrevious, float fDelta);
    // The data cache's match statistics record of the hero, made on first
    // use under its id.
    static PlayerInfo& GetHeroRecord(const CHero& kHero);
    // The treasure's first take: every monster but the patrols and the boss
    // dies at once, with no removal sound.
    void KillSimpleMonsters();
    static constexpr const char* CHEST_LOVE = "ChestLove";
    static constexpr const char* LOVE_SIDE_SOUND = "TreasureLoveChangeSide";
    CLevelPointMap& GetGaugeTable() { return m_kGaugeTable; }
    const CLevelPointMap& GetGaugeTable() const { return m_kGaugeTable; }
    // The love gauge's current value; 0 without the gauge.
    float GetLove() const;
    // Rounds won by team 1 or 2; 0 for any other team.
    std::int32_t GetScore(std::int32_t iTeam) const;
    // The match statistics document (Replay/MatchStats.xml of the user
    // folder, which must exist): level, scores, each session player's hero
    // statistics; its whole content is replaced. False when not written.
    bool WriteMatchStats(const std::string& strPath) const;
    static std::string GetMatchStatsPath();
    // The replay's diagnostic summary, after a simulation step threw: what
    // was recorded of this match up to its step count.
    bool WriteReplaySummaryOnError() const;
    std::uint32_t GetRoundIndex() const { return m_uiRoundIndex; }
    float GetRoundEndCountdown() const { return m_fRoundEndCountdown; }
    bool IsRemovalSoundOn() const { return m_bRemovalSoundsOn; }
    // The game settings read at Init.
    const CMatchRules& GetRules() const { return m_kRules; }
    // Reads them again, before the match starts (a replay's settings arrive
    // with the load, after Init).
    void ReloadRules();

    void QueueCommand(std::uint8_t uiPlayer, const CNetCommand& kCommand)
    {
        m_vkCommands.push_back({uiPlayer, kCommand});
    }
    const std::vector<CQueuedCommand>& GetQueuedCommands() const { return m_vkCommands; }
    // Commands of a test script, each queued in the step whose count is its
    // turn (and so run at the start of the next one).
    struct CScriptedOrder
    {
        std::uint32_t m_uiTurn;
        CQueuedCommand m_kCommand;
    };
    void SetScriptedOrders(std::vector<CScriptedOrder> vkOrders);
    // The replay's hook: every command that reaches execution, with the step
    // it runs in.
    void SetCommandRecorder(std::function<void(std::uint32_t, const CNetCommand&)> fnRecorder)
    {
        m_fnCommandRecorder = std::move(fnRecorder);
    }
    // Called at the end of every step the match runs.
    void SetStepObserver(std::function<void(const CActorMatch&)> fnObserver)
    {
        m_fnStepObserver = std::move(fnObserver);
    }
    // The turn checksum of the heroes (life, mana and their maxima, move
    // speed, state-FX checksum, position, destination, orientation, command
    // kind and path, in hero-list order) and of the synchronised generator's
    // state.
    std::uint32_t ComputeChecksum() const;
    // Runs the queued commands through the execution checks to their
    // heroes' receivers; a command for a dead hero is skipped, one refused
    // or without receiver yet is logged and skipped.
    void ExecuteCommands();
    // The heroes' side of the execution, which the turn engine's turns reach.
    INetCommandReceiver& GetCommandReceiver() { return *m_pCommandReceiver; }
    // Whether a RandSync seeded this match's synchronised generator.
    bool IsSeeded() const { return m_bSeeded; }
    // The match's debug display: while on, every frame draws the monsters'
    // AI radii and the traps' trigger circles with the renderer's debug lines.
    void SetDebugDisplay(bool bOn) { m_bDebugDisplay = bOn; }
    bool IsDebugDisplay() const { return m_bDebugDisplay; }
    // The local hero's controller while the match makes it; null otherwise.
    CHeroController* GetHeroController() const { return m_pHeroController.get(); }

    // The level's model, kept for the whole match.
    void SetLevelObject(std::shared_ptr<Gfx::CObject> spLevel) { m_spLevelObject = std::move(spLevel); }
    // Keeps a room model placed into the level; answers its root, null for none.
    NiNode* AddRoomObject(std::shared_ptr<Gfx::CObject> spRoom);
    Gfx::CObject* GetLevelObject() const { return m_spLevelObject.get(); }
    // The lighting skin's model, attached under the level's root; the
    // renderer lights the materials with its main light until the level goes.
    void SetLightObject(std::shared_ptr<Gfx::CObject> spLight);
    Gfx::CObject* GetLightObject() const { return m_spLightObject.get(); }
    // The level's static world (effects placed in the world hang there too)
    // and its moving world, beside the level in the renderer's scene until
    // the level goes.
    void SetWorldNodes(NiNodePtr spStatic, NiNodePtr spMoving)
    {
        m_spStaticWorld = std::move(spStatic);
        m_spMovingWorld = std::move(spMoving);
    }
    NiNode* GetStaticWorld() const { return m_spStaticWorld; }
    NiNode* GetMovingWorld() const { return m_spMovingWorld; }
    // What path finding and picking take as the ground: the level's
    // "Base_Ground" node, in the scene or in a holder out of it, or the
    // level's root.
    void SetGround(NiAVObject* pGround, NiNodePtr spHolder)
    {
        m_spGround = pGround;
        m_spGroundHolder = std::move(spHolder);
    }
    NiAVObject* GetGround() const { return m_spGround; }
    // The match unload: every character of the lists leaves the match with
    // its scene node ("from %i children to %i children!" in the log), then
    // the level, its rooms and its light go.
    void ReleaseSceneObjects();
    void ReleaseLevel();

    // Hands the list to this match's mechanism manager, which owns the
    // links, their queue and the game events' lists and walks every list
    // into that queue; nothing without one. A call without list resumes the
    // list a "MSGBOX" held back (the box was answered).
    void RunActionList(const MecaActionList* pList, std::uint32_t uiInstigator);
    // Set while a list waits for its message box to be answered.
    bool IsWaitingForMessageBox() const;
    // The action list of a level game event (EMecaGameEvent), with no instigator.
    void RunGameEvent(int iEvent);
    // The camera turned past a quarter turn to the right and to the left
    // fires the both-sides event, once a match.
    static constexpr float LOOK_ANGLE = 0.7853982f;
    void CheckCameraLook(float fControllerAngle);
    bool HasLookedBothSides() const { return m_bBothSidesLookFired; }
    // The shader values of a frame: the fog (fixed when off; from the viewed
    // character and the local hero's radii, nothing without local hero) and
    // the main light's, when there is one.
    void PublishShaderValues(const NiDirectionalLight* pMainLight);
    void SetFogOff(bool bOff) { m_bFogOff = bOff; }
    bool IsFogOff() const { return m_bFogOff; }

    // The respawn waves: the timer runs once the preparation is over and
    // restarts at the first team's respawn time; the window shows the whole
    // seconds left of the period (15, or a game-events level's "RESPAWN").
    static constexpr float RESPAWN_DISPLAY_PERIOD = 15.0f;
    void SetFirstTeamRespawnTime(float fSeconds) { m_fFirstTeamRespawnTime = fSeconds; }
    float GetRespawnWaveTimer() const { return m_fRespawnWaveTimer; }
    float GetRespawnDisplayPeriod() const;
    static std::string FormatRespawnValue(float fPeriod, float fWaveTimer);

    // While the show-all flag is held, every frame outlines the match's
    // characters (ShowAllOutlines); once it is let go, one frame takes the
    // outlines off again (HideAllOutlines), the hovered character's excepted.
    void SetShowAll(bool bShowAll) { m_bShowAll = bShowAll; }
    bool IsShowAll() const { return m_bShowAll; }
    void ShowAllOutlines();
    void HideAllOutlines();
    bool AreOutlinesShown() const { return m_bOutlinesShown; }
    // The hover outline of a character: throwables in the throwable colour,
    // living monsters in the monster colour, heroes and traps of team 1 or 2
    // in their team's; nothing for anything else.
    void SetOutlineColour(CCharacter* pCharacter);

    // Lists and scene; changed only inside a step (outside they assert and go on).
    void InsertCharacter(CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive);
    void RemoveCharacter(CCharacter* pCharacter, bool bDetach, bool* pbDetached, bool bRemoveFromActive);
    void AddHero(CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive);
    void AddMonster(CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive);
    void AddThrowable(CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive);
    void AddTrap(CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive);
    void AddFx(CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive);
    void AddStateFx(CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive);
    void AddRestSpot(CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive);
    // Removes every member and empties the list; answers how many were detached.
    int ClearList(CCharacterList& kList, bool bDetach, bool bRemoveFromActive);
    void ScheduleRemoval(CSceneActor* pActor, std::int32_t iMs);
    void RemoveAllDelayed(std::vector<CDelayedRemoval>& vkList, bool bDetach);
    // The delayed removals' part of the object step: times run down, ended
    // monsters and crates are hidden for reuse, every other ended actor leaves.
    void StepDelayedRemovals(std::int32_t iDtMs);
    // The match's object step (MatchObjectStep.cpp), at the end of every step
    // and of every preparation step: the state-FX sums of the heroes, the
    // monsters and the traps, then the delayed removals. The finished FX
    // actors retire at the start of the next step, and a character marked
    // for removal joins the delayed removals after their times ran down, so
    // one that died in a step is still there at its end.
    void PurgeObjectLists(std::int32_t iDtMs);
    // A hidden actor of exactly the class T whose Reset accepts the record,
    // taken out of the hidden actors; null when there is none.
    template <class T> T* TakeHiddenActor(const Sdk::CActorInit* pInit);
    // That hidden actor, else a new T made under the match through the game
    // (a new character consumes its synchronised draw, a reused one none).
    template <class T> T* RecycleOrCreate(const Sdk::CActorInit* pInit);
    // Forgets a character being released by other means than the match, so
    // no list keeps it.
    void ForgetCharacter(const CCharacter* pCharacter);
    // A player's hero of one of the three classes (any other class name gives
    // null) at the position, with the inventory's items and the team, idle in
    // the hero list; the look text is not read yet.
    // The effect actors (MatchEffects.cpp): rings from "Data/Cursors/" made
    // when the match starts, hidden under the dynamic root once it is set,
    // hung under what they mark while shown. In the order they are made.
    enum EEffect : std::size_t
    {
        EFFECT_SELECTED_ENEMY,
        EFFECT_SELECTED_TEAMMATE,
        EFFECT_SELECTED_NEUTRAL,
        EFFECT_HIGHLIGHT_ENEMY,
        EFFECT_HIGHLIGHT_TEAMMATE,
        EFFECT_HIGHLIGHT_NEUTRAL,
        EFFECT_ATTACK,
        EFFECT_FIGHT_1,
        EFFECT_FIGHT_2,
        EFFECT_HOVER_FRIEND_BLUE,
        EFFECT_HOVER_FRIEND_RED,
        EFFECT_LOCAL_HERO_BLUE,
        EFFECT_LOCAL_HERO_RED,
        EFFECT_HOVER_MONSTER,
        EFFECT_SELECTED_MONSTER,
        EFFECT_SELECTED_FRIEND_BLUE,
        EFFECT_SELECTED_FRIEND_RED,
        EFFECT_COUNT
    };
    // The model file of each effect, by EEffect.
    static const char* GetEffectModelFile(std::size_t uiEffect);
    CActorSelection* GetEffect(std::size_t uiEffect) const;
    CActorClicFX* GetClicFeedback(bool bLoser) const { return (bLoser ? m_spClicLoser : m_spClicLeaver).get(); }
    CActorZoneFX* GetZonePreview() const { return m_spZonePreview.get(); }
    // The hover ring of a character (null or the highlight off: every hover
    // ring hidden): a monster's, a neutral one, or a hero's or trap's of its
    // team; a hero or trap of another team changes nothing.
    void HighlightCharacter(CCharacter* pCharacter);
    // The neutral hover ring on a mechanism's node (null: every hover ring hidden).
    void HighlightMecanism(CMecanism* pMecanism);
    // Whether the hover and selection rings are in use.
    void SetHighlightOn(bool bOn) { m_bHighlightOn = bOn; }
    bool IsHighlightOn() const { return m_bHighlightOn; }
    // Where a move order of the local hero goes: the loser's feedback for a
    // local hero of team 1, the leaver's otherwise.
    void ShowGotoEffect(const NiPoint3& kPosition);
    // Both go-to feedbacks hidden at once.
    void HideGotoEffect();
    // Makes a hero of the hero list the viewed one.
    void ViewHero(const CCharacter* pHero);
    // Views the hero of that player (the launch gives each hero its player's
    // id); false, and the view unchanged, when no hero has it.
    bool ViewPlayerHero(std::int32_t iPlayerId);
    // A character leaves: every selection, highlight, attack and fight ring
    // that marks it comes off it.
    void DetachEffectsFrom(const CCharacter* pCharacter);
    // The team markers of a trap (the one of its team shown; neither for
    // another team), of a hero and of a treasure (both hidden), kept in the
    // marker list to the match's end.
    void AddTrapMarkers(CCharacter* pTrap);
    // The rings the launch uses: the local hero's ring of team 1 (blue) or
    // team 2 (red), null for another team, and the heroes' team markers
    // (a blue and a red ring each, one of them shown).
    static constexpr const char* TEAM1_RING = "Data/Cursors/SelectFX_Friends_TeamBlue.nif";
    static constexpr const char* TEAM2_RING = "Data/Cursors/SelectFX_Friends_TeamRed.nif";
    CActorSelection* GetTeamSelection(std::int32_t iTeam) const;
    // The local hero outside a playback shows neither marker.
    void AddHeroMarkers(CCharacter* pHero);
    void AddTreasureMarkers(CCharacter* pTreasure);
    const std::vector<std::unique_ptr<CActorSelection>>& GetMarkers() const { return m_vspMarkers; }
    CHero* CreateCharacterFromModel(const std::string& strClass, const NiPoint3& kPosition,
                                    const NetInventoryInfo& kInventory, const std::string& strHeroCustom,
                                    std::int32_t iTeam);

    // Creation of monsters and treasures (MatchCreation.cpp).
    // A monster of a listed template, at the position, in the monster list
    // and the active actors, idle; a patrol joins the group. Null for a
    // template the registry lacks ("Unable to find the Monster"), a name no
    // class serves or a model that does not load, and once the match holds
    // MAX_MONSTERS: a spawn zone without timer or a flood of placements would
    // fill the memory. The refusals are told at the first and as they double.
    static constexpr std::size_t MAX_MONSTERS = 512;
    // False, counted and told, when the match holds MAX_MONSTERS already.
    bool AdmitMonster(const std::string& strName);
    // Crates, bombs and treasures share one bound, for the same floods.
    static constexpr std::size_t MAX_THROWABLES = 512;
    // False, counted and told, when the match holds MAX_THROWABLES already.
    bool AdmitThrowable(const std::string& strName);
    CMonster* CreateMonsterByName(const std::string& strName, const NiPoint3& kPosition, std::int32_t iGroup,
                                  std::int64_t iDeathActions);
    // A monster of the class the name is registered for, reused from the
    // hidden ones of exactly that class or new; in no list yet. Null for a
    // name without class ("Trying to build a not registered class").
    CMonster* CreateActorMonster(const std::string& strName, const NiPoint3& kPosition);
    static bool IsMonsterClassRegistered(const std::string& strName);
    // The treasure of a skin ("Data/3d/Skin/Treasure/<skin>.nif") in the
    // throwable list and the active actors, named by its skin; null when its
    // model does not load.
    TreasureActor* CreateTreasure(const CTreasureRecord& kRecord);
    // The crate of a definition ("Data/3d/Skin/Cases/<name>.nif") in the
    // throwable list and the active actors, with its breakable flag (the
    // text as a decimal integer, not 0), its spawn zone (the content text)
    // and its first-take and throw lists; null when its model does not load.
    CaseActor* CreateCase(const std::string& strName, const NiPoint3& kPosition, const std::string& strBreakable,
                          const std::string& strContent, std::int64_t iFirstTakeList, std::int64_t iThrowList);
    // A trap laid by the owner with the FX's trap model ("SkinTrap"), its
    // definition file "Data/3d/Skin/Trap/<name>.xml" and its competence;
    // null without owner or path grid, or when the model does not load.
    CTrapActor* CreateTrap(const NiPoint3& kPosition, CCharacter* pOwner, const FX& kFx);
    // The bomb "Data/3d/Skin/Bomb/<name>.nif" in the throwable list; null when it does not load.
    BombActor* CreateBomb(const std::string& strName, const NiPoint3& kPosition);
    // Crates and bombs made during the match.
    std::int32_t GetCratesAndBombsCreated() const { return m_iCratesAndBombs; }
    std::int32_t GetMonstersCreated() const { return m_iMonstersCreated; }
    // Every hero but the taker is told that the object was taken.
    void SignalCaseTaken(const CCharacter* pObject, const CCharacter* pTaker);
    // A dead trap leaves the match: its cell is freed unless a closed door's
    // area holds it, every reference to it is cleared and it is removed.
    void RemoveTrap(CCharacter* pTrap);
    // The first throwable of that name; null when none.
    CCharacter* FindThrowableByName(const std::string& strName) const;

    CCharacterList& GetHeroes() { return m_kHeroes; }
    const CCharacterList& GetHeroes() const { return m_kHeroes; }
    CCharacterList& GetMonsters() { return m_kMonsters; }
    const CCharacterList& GetMonsters() const { return m_kMonsters; }
    CCharacterList& GetThrowables() { return m_kThrowables; }
    CCharacterList& GetTraps() { return m_kTraps; }
    // Preloading (MatchFxPreload.cpp): FX names and state FX names queued
    // for the next PreloadPendingAssets, which loads every model they need
    // into the object loader's cache and answers how many files it handed on.
    void AddPendingFx(const std::string& strFx) { m_kPendingFxNames.insert(strFx); }
    const std::set<std::string>& GetPendingFxNames() const { return m_kPendingFxNames; }
    void AddPendingStateFx(const std::string& strState) { m_kPendingStateFxNames.insert(strState); }
    std::size_t PreloadPendingAssets();
    // An empty name is skipped; the "Textures" folder beside the file joins
    // the loader's texture folders.
    static bool PreloadModel(const std::string& strFile);
    // The level load's preload of every crate of the crate list: its model
    // and the FX its landing launches, so that no crate made or broken later
    // in a step reads a file. Answers how many files it handed on.
    std::size_t PreloadCrates();
    // Frees the grid cells at the point unless a closed door's area covers it.
    bool FreeCellUnlessDoorArea(float fX, float fY, float fSize);
    CCharacterList& GetFxList() { return m_kFx; }
    // The FX actors, their lists and creations (Match/FX/MatchFxActors.h).
    CMatchFxActors& GetFxActors() const { return *m_pFxActors; }
    CCharacterList& GetStateFxList() { return m_kStateFx; }
    CCharacterList& GetRestSpots() { return m_kRestSpots; }
    const CCharacterList& GetActiveActors() const { return m_kActiveActors; }
    const std::vector<CSceneActor*>& GetHiddenActors() const { return m_vpHiddenActors; }
    const std::vector<CDelayedRemoval>& GetDelayedRemovals() const { return m_vkDelayedRemovals; }
    std::int32_t GetCharactersInScene() const { return m_iCharactersInScene; }
    // The match's side of a death (MatchDeaths.cpp): the death sound, a
    // monster's id given back and its removal after the delay (not while the
    // round is over), every hero (and, for a hero, every monster) told, the
    // cell the character held freed (not inside a closed door's passage) and
    // a dead hero's carried object dropped, the rings that mark it taken off
    // and every weak reference to it cleared.
    void OnCharacterDeath(CCharacter* pCharacter, std::int32_t iRemovalDelayMs);
    // Level command "KILLMONSTERS": the monsters leave without detach (kept for reuse).
    void ClearMonsters();
    // The level commands that act on the match ("WIN", "KILLMONSTERS",
    // "STOP", "TAKEXP" x, "SETLEVEL" n); false for any other word.
    bool RunLevelCommand(const std::vector<std::string>& vstrWords);
    // A crate, treasure or bomb that breaks: it leaves the match after 1000 ms
    // and every weak reference to it is cleared; a bomb is hidden at once.
    void RemoveThrowable(CCharacter* pObject);
    // Stock effects (MatchStockFX.cpp): "Data/FX/Reservoir_FX/<name>.nif" of
    // index 0 "Death_Pouf", 1 "BreakCaseFX", 2 "LevelUp"; 3 has no model.
    static constexpr std::int32_t STOCK_FX_COUNT = 4;
    static constexpr std::int32_t STOCK_FX_DEATH = 0;
    static constexpr std::int32_t STOCK_FX_BREAK_CASE = 1;
    static constexpr std::int32_t STOCK_FX_LEVEL_UP = 2;
    static constexpr std::int32_t STOCK_FX_REMOVAL_MS = 2000;
    // The bomb game's bomb, as CreateBomb names its model.
    static constexpr const char* BOMB_MODEL = "Data/3d/Skin/Bomb/Bomb.nif";
    // The path of a stock index; empty for 3 and, after an assertion, outside 0 to 3.
    static std::string GetStockFXPath(std::int32_t iIndex);
    // The match's Init reads the stock effects' models and the bomb's, which
    // are made inside steps; answers how many files it handed on.
    std::size_t PreloadStockModels();
    // The effect on the character's model, or on the ground at (x, y, 0)
    // without one; false (after an assertion) when it cannot be built.
    // The rest spot shown on a resting hero, and its removal when the rest ends.
    bool CreateFXRest(CCharacter* pHero);
    void RemoveRestSpotOf(const CCharacter* pHero);
    bool CreateStockFX(std::int32_t iIndex, const NiPoint3& kPosition, CCharacter* pCharacter, CActorDeathFX** ppOut);
    // CreateStockFX, then its removal after the delay.
    bool PlayStockFX(std::int32_t iDelayMs, std::int32_t iIndex, const NiPoint3& kPosition, CCharacter* pCharacter);
    std::int32_t GetStockFXCreated() const { return m_iStockFXCreated; }
    // An invisible character is drawn at 0.45 opacity, else plainly; nothing
    // for one without fade nodes or on its way out.
    void SetInvisibleFade(CCharacter* pCharacter, bool bInvisible);
    // Kind 0 to 2 the attachment node of that index, 4 the model root, 5 the
    // node of that name; null otherwise or without character.
    static NiAVObject* GetAttachNode(const CCharacter* pCharacter, std::int32_t iKind, const std::string& strName);

    // Hover picking. The sort keys are |direction x (point raised - origin)|^2,
    // the squared distance to the ray: characters raised by 0.5, mechanisms by 0.4.
    static constexpr float CHARACTER_PICK_RAISE = 0.5f;
    static constexpr float MECANISM_PICK_RAISE = 0.4f;
    static float GetPickKey(const CPickRay& kRay, const NiPoint3& kPosition, float fRaise);
    // What the mouse points at: the nearest shown character within the radius
    // of its size, or the nearest mechanism within the classic radius; the
    // mechanism wins at equal keys.
    void PickHovered(const CPickRay& kRay, const std::vector<CPickableMecanism>& vkMecanisms);
    // Every pickable mechanism of the manager with its scene node's world position.
    std::vector<CPickableMecanism> GetPickableMecanisms() const;
    CCharacter* GetHoveredCharacter() const { return m_okHoveredCharacter ? m_okHoveredCharacter->Get() : nullptr; }
    CMecanism* GetHoveredMecanism() const { return m_pHoveredMecanism; }
    void SetHoveredCharacter(CCharacter* pCharacter);
    // The mechanism's node takes the throwable outline; the previous one loses its own.
    void SetHoveredMecanism(CMecanism* pMecanism);
    // The selected character and whether it carries the attack marker; the
    // selection effects show it. Presentation only.
    void SetSelection(CCharacter* pCharacter, bool bAttack);
    CCharacter* GetSelection() const { return m_okSelection ? m_okSelection->Get() : nullptr; }
    bool IsSelectionAttack() const { return m_bSelectionAttack; }

    // Lookups.
    void RegisterCharacterId(std::int32_t iId, CCharacter* pCharacter);
    CCharacter* FindCharacterById(std::int32_t iId) const;
    std::int32_t GetHeroIdOfPlayer(const CCharacter* pHero) const;
    // The cached local hero, looked up on first use.
    CCharacter* GetLocalHero();
    CCharacter* FindLocalHero() const;
    void SetLocalPlayerIndex(std::int32_t iIndex)
    {
        m_iLocalPlayerIndex = iIndex;
        m_bLocalHeroChosen = false;
        m_pLocalHero = nullptr;
    }
    std::int32_t GetLocalPlayerIndex() const { return m_iLocalPlayerIndex; }
    void SetLocalHeroIndex(std::int32_t iIndex);
    CCharacter* GetViewedCharacter();
    std::int32_t CycleSpectatedTeammate(std::int32_t iStep);
    std::int32_t GetSpectatedIndex() const { return m_iSpectatedIndex; }
    int GetLevelForXP(float fXp) const;
    void GetLevelBounds(float fXp, float& fNext, float& fPrevious) const;
    float GetThreshold(std::size_t uiIndex) const;
    const std::vector<float>& GetXpThresholds() const { return m_vfXpThresholds; }
    std::int32_t GetMaxLevel() const { return m_iMaxLevel; }
    // Plays the sound named by the file's stem at the position; its ticket is
    // made on first use and kept to the end of the match.
    void PlaySoundAt(const std::string& strSoundFile, const NiPoint3& kPosition);
    // 3 none or neither hero nor monster, 0 a monster or another team's hero, 1 a team-mate.
    std::int32_t GetTeamRelation(const CCharacter* pCharacter);
    // Truncates every hero's (or monster's) position to a tenth; only for flag 0.
    void QuantizeCharacterPositions(std::int32_t iFlag);
    void QuantizeMonsterPositions(std::int32_t iFlag);

    // The bounds of the characters' attributes in this match.
    CCharacterLimits& GetCharacterLimits() { return m_kCharacterLimits; }
    const CCharacterLimits& GetCharacterLimits() const { return m_kCharacterLimits; }
    // The level's path grid; null until the match load gives it.
    CPathFind* GetPathFind() const { return m_pPathFind.get(); }
    void SetPathFind(std::unique_ptr<CPathFind> pPathFind) { m_pPathFind = std::move(pPathFind); }
    // Seconds before play starts; play runs once it is below 0.
    float GetPreparationTimeLeft() const { return m_fPreparationTimeLeft; }
    bool IsPreparationOver() const { return m_fPreparationTimeLeft < 0.0f; }
    void SetPreparationTimeLeft(float fSeconds) { m_fPreparationTimeLeft = fSeconds; }
    bool IsRoundOver() const { return m_bRoundOver; }
    void SetLevelComment(const CLevelComment& kComment) { m_kLevelComment = kComment; }
    const CLevelComment& GetLevelComment() const { return m_kLevelComment; }
    // The round state alone, its countdown with it (EndRound is the game's way).
    void SetRoundOver(bool bOver)
    {
        m_bRoundOver = bOver;
        m_fRoundEndCountdown = bOver ? ROUND_END_SECONDS : 0.0f;
    }
    static constexpr float ROUND_END_SECONDS = 10.0f;
    // The team that won the last round ended (-1 until a round ends).
    std::int32_t GetRoundWinningTeam() const { return m_iRoundWinningTeam; }
    // The match's lights, which the light switches toggle: set while the
    // heroes see with their full light radii.
    bool AreLightsOn() const { return m_bLightsOn; }
    void SetLightsOn(bool bOn) { m_bLightsOn = bOn; }
    // The names of the FX the level's mechanisms shoot.
    void AddFxNameInUse(const std::string& strName) { m_setFxNamesInUse.insert(strName); }
    const std::set<std::string>& GetFxNamesInUse() const { return m_setFxNamesInUse; }
    bool IsStarted() const { return m_bStarted; }
    void SetStarted(bool bStarted) { m_bStarted = bStarted; }
    bool IsEnded() const { return m_bEnded; }
    // While Release runs: what leaves with the match must not act on it.
    bool IsBeingReleased() const { return m_bReleasing; }
    std::int32_t GetMatchKind() const { return m_iMatchKind; }
    // The level's own file may make the match a game-events one.
    void SetMatchKind(std::int32_t iKind) { m_iMatchKind = iKind; }
    float GetMatchTime() const { return m_fMatchTime; }
    float GetPreviousStepTime() const { return m_fPreviousStepTime; }
    float GetDisplayTime() const { return m_fDisplayTime; }
    std::uint32_t GetStepCount() const { return m_uiStepCount; }
    std::int32_t GetFrameCount() const { return m_iFrameCount; }
    // How many times the preparation ended (the "TIME_TO_GO" alert).
    std::int32_t GetPreparationEnds() const { return m_iPreparationEnds; }
    float GetClassicPickingRadius() const { return m_afPickingRadii[0]; }
    float GetMediumPickingRadius() const { return m_afPickingRadii[1]; }
    float GetBigPickingRadius() const { return m_afPickingRadii[2]; }
    NiNode* GetDynamicRoot() const { return m_spDynamicRoot; }
    // The attack log is rewritten from the start by the first entry of a match.
    bool IsAttackLogStarted() const { return m_bAttackLogStarted; }
    void SetAttackLogStarted() { m_bAttackLogStarted = true; }
    // The effect actors wait hidden under a new root.
    void SetDynamicRoot(NiNode* pNode);
    // Whether the in-match interface holds the mouse (no hover then).
    virtual bool IsInterfaceHoldingMouse() const { return false; }

    // The match HUD (MatchHud.cpp): made by Init when the game has its GUI,
    // deleted by Release; null otherwise. Every report below does nothing
    // without it and changes no simulation state.
    CGuiMatch* GetHud() const { return m_pHud.get(); }
    void ReportKill(CCharacter* pKiller, CCharacter* pVictim);
    void ReportDoorKill(const CMecanism* pDoor, CCharacter* pVictim);
    void ReportTreasureFirstTake(CCharacter* pCarrier);
    // The HUD's objectives follow the team carrying the treasure (0: none).
    void ReportTreasureCarrier(std::int32_t iTeam);
    // Colour kind 1 mana, 2 life, 3 love; a value of 0 or more is a loss.
    void ReportValue(CCharacter* pCharacter, std::int32_t iColourKind, float fValue, std::int32_t iKind,
                     std::int32_t iSource);
    void ShowAlert(const std::string& strLabel);
    void AddHudMessage(const std::string& strMarkup);
    // The hero stat panel rewritten at once (the local hero's values changed).
    void RefreshHeroStatistics();

private:
    // The replay's restore point of the round starting: recorded, or in a
    // playback taken back (match time, then the generator's state index once
    // the round's objects are cleared).
    bool KeepsRoundRestorePoints() const;
    void MarkRoundStart();
    void MarkRoundRandomIndex();
    void CreateHud();
    void ShowInformationNotice(const GC::EventNotificationChatMessage& kEvent);
    void EndOnLoadNetworkError(const CNetError& kError);
    void ShowLevelComment() const;
    void ReleaseHud();
    // The clock, the time window and the life bars of a frame.
    void UpdateHud(unsigned uiDt);
    void DrawCharactersDebug() const;
    void ShowRoundResult();
    void ResetCharacterRefs();
    void CreateCursorEffects();
    void CreateGotoEffects();
    void CreateZoneEffect();
    void ReleaseSelections();
    bool FreeCellOf(const CCharacter& kCharacter);
    // A delayed removal that is no character: a stock effect leaves the scene.
    void RemoveStockFX(CSceneActor* pEffect);
    void UpdateEffects(std::int32_t iDtMs);
    // The shown models of the dynamic root take the poses their actors set
    // this frame, at the display time.
    void UpdateDynamicScene();
    // The level's own nodes (its mechanisms' leaves and their clips) play
    // at the display time: each frame while in view, every sixtieth else.
    void UpdateLevelScene();
    void ShowEffect(std::size_t uiEffect, CCharacter& kCharacter);
    void HideEffects(std::initializer_list<std::size_t> kEffects);
    // Two markers of those files, each under the dynamic root, in the marker
    // list; false when one could not be made.
    bool MakeMarkers(const char* szFirst, const char* szSecond, CActorSelection*& pFirst, CActorSelection*& pSecond);
    bool StepMatch(const unsigned& uiDt);
    // The heroes', then the traps' visibility of the step.
    void UpdateVisibility();
    // The level's start event, once: from the first update or, on a peer
    // whose first frame is late, from the first step.
    void RunStartEventOnce();
    void AddToList(CCharacterList& kList, CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive);
    void QuantizeList(CCharacterList& kList, std::int32_t iFlag);
    // A playback's recorded commands of this step, and its end once they ran out.
    void FeedReplayOrders(unsigned uiDt);
    void ClearLists();
    void StepPreparation(float fDt);
    void StepRespawnWave(float fDt);
    void RespawnWaitingHeroes();
    void LoadOnePendingObject();
    void ReleaseSoundTickets();
    // Scores, round and gauge of a new match, with its game settings.
    void InitRounds(const CGameActorsHost* pHost);
    void ReleaseLoveSideTicket();
    // The round-end countdown ran out: the next round, or the match's end.
    void FinishRoundOver();
    float GetRoundBriefingTime() const;
    // The mechanism manager while it serves this match; null otherwise.
    CMecanismManager* GetMecanisms() const;
    float GetPickingRadius(const CCharacter& kCharacter) const;
    bool IsPickable(const CCharacter& kCharacter) const;
    // A throwable thrown and not landed yet.
    static bool IsInFlight(const CCharacter& kObject);
    bool IsHeldByHero(const CCharacter& kObject) const;
    bool AcceptsHovered(CCharacter& kCharacter);
    // The colour tests of the whole-match pass: false keeps the outline the
    // member has, true with no colour too.
    bool IsWithinLocalView(const CCharacter& kCharacter);
    bool GetMonsterOutline(const CCharacter& kMonster, std::optional<NiColor>& okColor);
    bool GetHeroOutline(const CCharacter& kHero, std::optional<NiColor>& okColor);
    bool GetThrowableOutline(const CCharacter& kObject, std::optional<NiColor>& okColor);
    bool GetTrapOutline(const CCharacter& kTrap, std::optional<NiColor>& okColor);
    static std::optional<NiColor> GetTeamOutline(std::int32_t iTeam);

    // Made by Init and dropped by Release, so that no weak reference of the
    // match outlives it and the registry is empty between matches.
    std::optional<CharacterPtr<CCharacter>> m_okHoveredCharacter;
    std::array<std::unique_ptr<CActorSelection>, EFFECT_COUNT> m_aspEffects;
    std::unique_ptr<CActorClicFX> m_spClicLeaver;
    std::unique_ptr<CActorClicFX> m_spClicLoser;
    std::unique_ptr<CActorZoneFX> m_spZonePreview;
    bool m_bHighlightOn = true;
    std::vector<std::unique_ptr<CActorSelection>> m_vspMarkers;
    CMecanism* m_pHoveredMecanism = nullptr;
    std::optional<CharacterPtr<CCharacter>> m_okSelection;
    bool m_bSelectionAttack = false;
    // Null tickets too (no sound), so a name is asked for once.
    std::map<std::string, Sdk::CSoundTicket*> m_mSoundTickets;
    CCharacter* m_pLocalHero = nullptr;
    std::int32_t m_iLocalPlayerIndex = -1;
    // Set when a hero was chosen by its index (a replay's viewed player):
    // then a direct launch views it rather than its first hero.
    bool m_bLocalHeroChosen = false;
    NiNodePtr m_spDynamicRoot;
    std::shared_ptr<Gfx::CObject> m_spLevelObject;
    std::shared_ptr<Gfx::CObject> m_spLightObject;
    NiAVObjectPtr m_spGround;
    NiNodePtr m_spStaticWorld;
    NiNodePtr m_spMovingWorld;
    NiNodePtr m_spGroundHolder;
    int m_iSkinIndex = 1;
    std::vector<CQueuedCommand> m_vkCommands;
    std::unique_ptr<INetCommandReceiver> m_pCommandReceiver;
    std::function<void(std::uint32_t, const CNetCommand&)> m_fnCommandRecorder;
    bool m_bSeeded = false;
    bool m_bDebugDisplay = false;
    std::vector<std::shared_ptr<Gfx::CObject>> m_vspRoomObjects;
    CLevelComment m_kLevelComment;
    std::unique_ptr<CHeroController> m_pHeroController;
    std::vector<CScriptedOrder> m_vkScriptedOrders;
    std::size_t m_uiNextScriptedOrder = 0;
    std::function<void(const CActorMatch&)> m_fnStepObserver;
    float m_fDisplayTime = 0.0f;
    float m_fMatchTime = 0.0f;
    float m_fPreviousStepTime = 0.0f;
    std::uint32_t m_uiStepCount = 0;
    std::unique_ptr<CPathFind> m_pPathFind;
    std::int32_t m_iSpectatedIndex = 0;
    std::vector<CDelayedRemoval> m_vkDelayedRemovals;
    std::int32_t m_iStockFXCreated = 0;
    std::vector<float> m_vfXpThresholds;
    std::int32_t m_iMaxLevel = 0;
    bool m_bRoundOver = false;
    std::int32_t m_iRoundWinningTeam = -1;
    bool m_bLightsOn = true;
    std::set<std::string> m_setFxNamesInUse;
    float m_fRoundEndCountdown = 0.0f;
    CMatchRules m_kRules;
    std::int32_t m_iTeam1Score = 0;
    std::int32_t m_iTeam2Score = 0;
    std::uint32_t m_uiRoundIndex = 0;
    bool m_bRemovalSoundsOn = true;
    CLevelPointMap m_kGaugeTable;
    // Null without sound.
    Sdk::CSoundTicket* m_pLoveSideTicket = nullptr;
    std::int32_t m_iCharactersInScene = 0;
    std::int32_t m_iCratesAndBombs = 0;
    std::int32_t m_iMonstersCreated = 0;
    float m_afPickingRadii[3] = {0.0f, 0.0f, 0.0f};
    std::map<std::int32_t, CCharacter*> m_kCharactersById;
    CCharacterList m_kHeroes;
    CCharacterList m_kMonsters;
    Sdk::CCutCounter m_kRefusedMonsters;
    Sdk::CCutCounter m_kRefusedThrowables;
    CCharacterList m_kThrowables;
    CCharacterList m_kTraps;
    CCharacterList m_kFx;
    CCharacterList m_kStateFx;
    CCharacterList m_kRestSpots;
    CCharacterList m_kActiveActors;
    std::vector<CSceneActor*> m_vpHiddenActors;
    CCharacterLimits m_kCharacterLimits;
    std::unique_ptr<CMatchFxActors> m_pFxActors;
    bool m_bStarted = false;
    bool m_bEnded = false;
    bool m_bReleasing = false;
    bool m_bFirstUpdatePending = true;
    std::set<std::string> m_kPendingFxNames;
    std::set<std::string> m_kPendingStateFxNames;
    bool m_bAttackLogStarted = false;
    float m_fPreparationTimeLeft = 0.0f;
    std::int32_t m_iMatchKind = MATCH_UNSET;
    std::int32_t m_aiKeptPlayerIds[2] = {-1, -1};
    std::int32_t m_iFrameCount = 0;
    std::int32_t m_iPreparationEnds = 0;
    bool m_bFogOff = false;
    bool m_bShowAll = false;
    bool m_bOutlinesShown = false;
    bool m_bOutlinesHidden = false;
    float m_fFirstTeamRespawnTime = RESPAWN_DISPLAY_PERIOD;
    float m_fRespawnWaveTimer = 0.0f;
    bool m_bLookedRight = false;
    bool m_bLookedLeft = false;
    bool m_bBothSidesLookFired = false;
    std::unique_ptr<CGuiMatch> m_pHud;
};

// The items of a player's slots as the lobby record carries them.
NetInventoryInfo MakeNetInventory(const CItemSlots& kSlots);

// The match's state from the match load to the match's end; the in-match
// screens come with it.
class CStateMatchGameplayRT : public CState
{
    SDK_CLASS_DESC(CStateMatchGameplayRT, CState)

public:
    void Enter(Sdk::CState* pPrevious) override;
};

// The instance the match load creates.
class CActorMatchRT : public CActorMatch
{
    SDK_CLASS_DESC(CActorMatchRT, CActorMatch)

public:
    bool Init(const Sdk::CActorInit* pInit) override;
    bool IsRunningInstance() const override { return true; }
    bool HasRunningInstanceState() const override { return true; }
};

template <class T> T* CActorMatch::TakeHiddenActor(const Sdk::CActorInit* pInit)
{
    for (std::size_t i = 0; i < m_vpHiddenActors.size(); ++i)
    {
        CSceneActor* pActor = m_vpHiddenActors[i];
        if (pActor->GetClassDesc() != T::GetStaticClassDesc() || !pActor->Reset(pInit))
            continue;
        std::swap(m_vpHiddenActors[i], m_vpHiddenActors.back());
        m_vpHiddenActors.pop_back();
        return static_cast<T*>(pActor);
    }
    return nullptr;
}

template <class T> T* CActorMatch::RecycleOrCreate(const Sdk::CActorInit* pInit)
{
    if (T* pReused = TakeHiddenActor<T>(pInit))
        return pReused;
    Sdk::CGame* pGame = Sdk::GetGame();
    return pGame ? pGame->template CreateActor<T>(pInit, this) : nullptr;
}
} // namespace Thalk
