#pragma once

#include "Thalk/Game/Mecanisms/MecaLinks.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"
#include "Thalk/Net/Command/NetPlayerInfo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class NiAVObject;
class NiNode;

namespace Sdk
{
class CDataTree;
class CFileSystem;
class CLog;
} // namespace Sdk

namespace Thalk
{
class CActorMatch;
class CCharacter;
class CHero;

// What the match launch reads of the session: whether a replay plays, the
// ids of the session's player list in its order, the lobby players and the
// local player's id (0 in solo mode).
struct CLaunchSession
{
    bool m_bReplayPlaying = false;
    std::vector<std::uint32_t> m_vuiSessionPlayers;
    NetPlayerMap m_mapPlayers;
    std::uint32_t m_uiLocalPlayer = 0;
};

// The single owner of the level's mechanisms, their templates, links and
// monster redirections during a match: it creates the mechanisms from the
// scene, reads the level and room files, runs them each frame and step,
// changes their states on request and sums their checksum. It is the host
// of its links: their conditions read its states, their actions reach its
// mechanisms, the GUI and the game.
class CMecanismManager : public IMecaLinkHost
{
public:
    static constexpr const char* TEMPLATES_FILE = "Data/3d/Level/LevelSkin/Common/Meca/AreaTraps_Templates.xml";
    static constexpr const char* LEVEL_FOLDER = "Data/3d/Level/";
    static constexpr const char* MONSTER_REDIRECT_FILE = "Data/3d/Monsters/MonsterRedirect.xml";

    // Creates an empty manager on the first call.
    static CMecanismManager& GetInstance();
    static CMecanismManager* GetExisting();
    // Nothing happens when none exists.
    static void DestroyInstance();
    // Puts a manager of the caller's (a test's) in place of the current one.
    static CMecanismManager& SetInstance(std::unique_ptr<CMecanismManager> spManager);

    CMecanismManager();
    ~CMecanismManager() override;
    CMecanismManager(const CMecanismManager&) = delete;
    CMecanismManager& operator=(const CMecanismManager&) = delete;

    // The match whose grid, round and creations the manager uses; null
    // outside a match (then grid and spawns do nothing).
    void SetMatch(CActorMatch* pMatch) { m_pMatch = pMatch; }
    CActorMatch* GetMatch() const { return m_pMatch; }
    CPathFind* GetPathFind() const;
    // The file system the level files are read through; null is the game's.
    void SetFileSystem(Sdk::CFileSystem* pFileSystem) { m_pFileSystem = pFileSystem; }
    // The compiled-in document the templates are read from.
    void SetTemplatesPath(const std::string& strPath) { m_strTemplatesPath = strPath; }
    CMecaLinks& GetLinks() { return m_kLinks; }
    const CMecaLinks& GetLinks() const { return m_kLinks; }

    // Factory: the class of the type for types 0 to 14, null otherwise and
    // for a type whose class is not built.
    virtual std::unique_ptr<CMecanism> CreateMecanism(NiAVObject* pNode, const std::string& strName, int32_t iType);
    // Appends an already built mechanism (its index is the list's size before).
    CMecanism* AddMecanism(std::unique_ptr<CMecanism> spMecanism);

    // ---- Level files and creation ----
    // False only for a null node; the scene walk's order is the list order.
    bool CreateFromScene(NiAVObject* pNode, bool bClear);
    bool LoadMecanisms(const std::string& strFolder, const std::vector<std::string>& vstrRooms,
                       const std::string& strLevel);
    bool LoadLevelInfo(const std::string& strFolder, const std::vector<std::string>& vstrRooms,
                       const std::string& strLevel);
    bool InitMecanisms(const Sdk::CDataTree* pRoot, const std::string& strPrefix);
    // One hero per player, in increasing id order, on the free cells nearest
    // its team's spawn point; the statistics records, the names and the local
    // hero's index and selection ring. False when a hero could not be made
    // (a class that is no hero class): the first failed creation ends the loop. The first
    // form reads the session through the game's actors host.
    bool LaunchGame();
    bool LaunchGame(const CLaunchSession& kSession);
    void InitMecanism(const std::string& strName, const std::string& strPrefix, const Sdk::CDataTree* pSettings);
    const Sdk::CDataTree* GetTemplate(const std::string& strName) const;
    // The mechanisms as the grid build takes them (it fills their cells).
    std::vector<CMechanismPlacement> GetGridPlacements();
    // Every mechanism's grid position and cells, once the match's grid exists.
    void ComputeGridPositions();
    void LoadMonsterRedirects(const std::string& strPath);
    std::string GetMonsterRedirect(const std::string& strName) const;

    // ---- Links ----
    bool ParseLinks(const Sdk::CDataTree* pMecaLinks, const std::string& strPrefix);
    void ParseGameEvents(const Sdk::CDataTree* pGameEvents);
    void OnMecanismChanged(CMecanism* pMecanism, CCharacter* pInstigator);
    void RunPendingActions(int32_t iStepMs);
    // The action list of a game event the level names, with no instigator;
    // nothing for an event the level does not name.
    void RunGameEvent(int iEvent);
    // The 32-bit reference an action carries for a character: its id plus
    // one, 0 for none; and back (null for a character no longer there).
    static std::uint32_t GetInstigatorReference(const CCharacter* pCharacter);
    CCharacter* FindInstigator(std::uint32_t uiInstigator) const;

    // ---- What the links reach ----
    // The one walk of action lists into the pending actions, for the links,
    // the game events and the match: a "MSGBOX" holds the rest of its list
    // back until a call without list (the box answered) resumes it.
    void RunActionList(const MecaActionList* pList, std::uint32_t uiInstigator) override;
    bool IsActionListSuspended() const { return m_kActionListRunner.IsSuspended(); }
    // Every mechanism bearing the target name, in list order, executes the
    // action; a name nobody bears does nothing.
    void ExecuteOnNamed(const std::string& strAction, const std::string& strTarget,
                        const std::vector<std::string>& vstrParameters, std::uint32_t uiInstigator) override;
    // The GUI manager's level messages; nothing without a GUI.
    void RunGuiAction(const std::vector<std::string>& vstrParameters) override;
    // The game's level commands; nothing without a game.
    void RunLevelCommand(const std::vector<std::string>& vstrParameters) override;

    // ---- Running ----
    void UpdateAll(float fTime);
    // Nothing when the round is over, nor on a game-events level while a GUI
    // window transition runs; else the pending actions, then every
    // mechanism's step in list order.
    void Step(int32_t iStepMs);

    // ---- Lookups (names compared exactly) ----
    CMecanism* FindMecanism(const std::string& strName) const;
    // 36 with the assertion "Unreachable Meca" when no mechanism has the name.
    int32_t GetMecaState(const std::string& strName) const override;
    // 0 when the mechanism is not in the list.
    int32_t GetMecaIndex(const CMecanism* pMecanism) const;
    // Null for a negative index or one past the end.
    CMecanism* GetMecanismByIndex(int32_t iIndex) const;
    std::size_t GetCount() const { return m_vspMecanisms.size(); }
    const std::vector<std::unique_ptr<CMecanism>>& GetMecanisms() const { return m_vspMecanisms; }
    // Whether a closed door's linked area covers the point: a character
    // leaving such a cell leaves it blocked.
    bool IsInClosedDoorArea(float fX, float fY) const;
    // World x, y of the last team spawn point of the team; (0, 0) without one.
    NiPoint2 GetTeamSpawnPosition(int32_t iTeam) const;

    // ---- State changes ----
    // False when no mechanism has the name; a switch not locked toggles on
    // 36; an "UnActive" mechanism only accepts "Active"; the links react.
    bool SetMecaState(const std::string& strName, int32_t iState, CCharacter* pInstigator);
    // Plays the state's sequence on the owner node's animations.
    static void PlayStateSequence(NiAVObject* pNode, int32_t iState);

    // ---- Spawn requests ----
    // The handle a spawn request carries for an action list: its place in
    // the manager's own table plus one, the same list always the same handle;
    // 0 for none. The lists stay their mechanisms'.
    std::int64_t GetActionListHandle(const MecaActionList* pList);
    // Null for 0 and for every handle the table does not hold.
    const MecaActionList* GetActionListByHandle(std::int64_t iHandle) const;
    // How many one request creates at most: a level's count beyond it is cut.
    static constexpr int32_t MAX_SPAWN_COUNT = 64;
    // Seven values: name, count, x, y, z, group, death-list handle; each
    // monster near the same requested position. Another length: nothing.
    virtual void SpawnMonsters(const std::vector<std::string>& vstrValues);
    // Seven values laid out as the monsters'; only the position is used: one
    // hero of the default class, team 1, empty inventory and look, on a free
    // cell near it.
    virtual void SpawnDefaultHero(const std::vector<std::string>& vstrValues);
    static constexpr const char* DEFAULT_HERO_CLASS = "Wizard";
    // Ten values: name, count, x, y, z, (empty), kind, zone index, first-take
    // and throw list handles.
    virtual void SpawnCases(const std::vector<std::string>& vstrValues);

    // ---- Checksum and dump ----
    void ComputeCrc();
    float GetCrc() const { return m_fCrc; }
    void DumpAll(Sdk::CLog* pLog) const;

private:
    Sdk::CFileSystem* FileSystem() const;
    // A free cell near the position with a path grid, else the position.
    NiPoint3 PlaceSpawn(const NiPoint3& kAt) const;
    // A list held back lives in the links: it is forgotten with them.
    void ClearLinks();
    // Step 10 of the launch: the match's local hero index and, but in a
    // playback, its team's selection ring and the data cache's local team.
    void SetUpLocalHero(std::int32_t iIndex, std::uint32_t uiId);
    // The hero stands on its cell: the grid holds it there until it first moves.
    void PlaceHero(CHero& kHero) const;
    CHero* CreateDefaultHero(const NiPoint3& kAt);
    std::unique_ptr<Sdk::CDataTree> LoadLevelFile(const std::string& strFolder, const std::string& strName) const;

    std::vector<std::unique_ptr<CMecanism>> m_vspMecanisms;
    std::vector<const MecaActionList*> m_vpSpawnActionLists;
    CMecaLinks m_kLinks;
    CMecaActionListRunner m_kActionListRunner;
    float m_fCrc = 0.0f;
    std::map<std::string, std::string> m_mapMonsterRedirects;
    std::map<std::string, const Sdk::CDataTree*> m_mapTemplates;
    std::unique_ptr<Sdk::CDataTree> m_spTemplates;
    std::string m_strTemplatesPath = TEMPLATES_FILE;
    CActorMatch* m_pMatch = nullptr;
    Sdk::CFileSystem* m_pFileSystem = nullptr;
};

// Prepares the nodes of one room instance before they join the level: the
// room's ground and team spawn points go, every mechanism tag is renamed
// with the instance prefix (room name and occurrence number, then "_").
class RoomMecaRenamer
{
public:
    RoomMecaRenamer(const std::string& strRoom, const std::vector<std::string>& vstrLoadedRooms);
    // True when the walk should descend into the node.
    bool PrepareNode(NiAVObject* pNode);
    // The room name followed by its occurrence count in the loaded list.
    std::string GetPrefix() const;

private:
    std::string m_strRoom;
    const std::vector<std::string>& m_vstrLoadedRooms;
};

// The room-name prefix of the n-th occurrence (from 1) and a prefixed name.
std::string MakeRoomInstancePrefix(const std::string& strRoom, int iOccurrence);
std::string MakePrefixedName(const std::string& strPrefix, const std::string& strName);
// The "UserPropBuffer" document of a node, null when absent or unparsable.
std::unique_ptr<Sdk::CDataTree> ParseUserPropBuffer(const NiAVObject* pNode);
// The type a tag names: "Emitter" over "Transmitter"; "Effector" as Emitter
// gives the cow cannon when bEffector is set. MECA_TYPE_UNKNOWN without both.
int32_t ReadTagType(const Sdk::CDataTree& kTag, bool bEffector);
} // namespace Thalk
