/*
 * Builds the level's mechanisms from tagged scene nodes, joins them to the links of the level and
 * room files, and drives them while the match runs. Room nodes first pass through the renamer,
 * which writes the room's prefix into their tags; the scene walk then creates the mechanisms,
 * LoadMecanisms reads templates and links, and LoadLevelInfo applies initial settings and
 * evaluates the links against them. That order matters, since settings and links find a mechanism
 * by its prefixed name. Afterwards a state change goes through the links, which queue actions;
 * Step runs the due ones, and they come back by target name. Spawn requests arrive as lists of
 * text values, and action lists travel as integer handles.
 */
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include "Thalk/Game/Mecanisms/MecaReport.h"
#include "Thalk/Game/Mecanisms/MecaSpawnTreasure.h"
#include "Thalk/Game/Mecanisms/MecaSpawnZone.h"
#include "Thalk/Game/Mecanisms/MecaWPManager.h"
#include "Thalk/Game/Mecanisms/MecaWayPoint.h"

#include "Platform/Gamebryo/NiAnimation.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/App/Game.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Data/DocumentWriter.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Sdk/File/Path.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Gui/GuiActorHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/Mecanisms/MecaArea.h"
#include "Thalk/Game/Mecanisms/MecaBreakable.h"
#include "Thalk/Game/Mecanisms/MecaBreakableDoor.h"
#include "Thalk/Game/Mecanisms/MecaChest.h"
#include "Thalk/Game/Mecanisms/MecaCowCannon.h"
#include "Thalk/Game/Mecanisms/MecaDoor.h"
#include "Thalk/Game/Mecanisms/MecaFinishZone.h"
#include "Thalk/Game/Mecanisms/MecaSensor.h"
#include "Thalk/Game/Mecanisms/MecaSpawnTeam.h"
#include "Thalk/Game/Mecanisms/MecaSwitch.h"
#include "Thalk/Game/Mecanisms/MecaTrap.h"
#include "Thalk/Game/Mecanisms/MecaUnactiveSwitch.h"
#include "Thalk/Gui/GuiManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Thalk
{
namespace
{
std::unique_ptr<CMecanismManager> s_spInstance;

Sdk::CLog* GameLog()
{
    return GetMecaLog();
}

// The layer nodes whose descendants below their direct children hold no mechanism.
bool IsLayerNode(const NiAVObject* pNode)
{
    const std::string& strName = pNode->GetNameString();
    return strName == "Base_Ground" || strName == "UnderGround" || strName == "UnderGroundNav" ||
           strName == "WallLayer";
}

// A number of a spawn request: the decimal text's leading number, 0 when
// it starts with none; floats that are not finite read as 0.
std::int64_t ReadSpawnInteger(const std::string& strText)
{
    // Parsing stops at the first character that is no digit, so "12abc" gives 12 and "1e3" gives
    // 1. Text beyond the 64-bit range saturates, which the clamp in ReadSpawnRequest then cuts
    // down.
    return std::strtoll(strText.c_str(), nullptr, 10);
}

float ReadSpawnFloat(const std::string& strText)
{
    // An overflowing number comes back from strtof as infinity, and the text "nan" as NaN; neither
    // may reach a spawn position, where it would spoil the search for a cell.
    const float fValue = std::strtof(strText.c_str(), nullptr);
    return std::isfinite(fValue) ? fValue : 0.0f;
}

struct CSpawnRequest
{
    int32_t m_iCount;
    NiPoint3 m_kPosition;
};

// Values 1 to 4 of every request: the count (within 0 and the manager's
// limit) and the position.
CSpawnRequest ReadSpawnRequest(const std::vector<std::string>& vstrValues)
{
    // Reads indices 1 to 4 without a size check, so the caller must have made sure of at least
    // five values; the spawn methods test the exact size first.
    const std::int64_t iCount = ReadSpawnInteger(vstrValues[1]);
    if (iCount > CMecanismManager::MAX_SPAWN_COUNT)
        Sdk::CLog::Printf(GameLog(), "MecaManager : a spawn of %lld %s is cut to %d", static_cast<long long>(iCount),
                          vstrValues[0].c_str(), CMecanismManager::MAX_SPAWN_COUNT);
    // The clamp is done in 64 bits before narrowing, so a huge count cannot wrap into a small or
    // negative one. A request of -3 becomes 0 and spawns nothing.
    const int32_t iKept = static_cast<int32_t>(
        std::clamp<std::int64_t>(iCount, 0, static_cast<std::int64_t>(CMecanismManager::MAX_SPAWN_COUNT)));
    return {iKept,
            NiPoint3(ReadSpawnFloat(vstrValues[2]), ReadSpawnFloat(vstrValues[3]), ReadSpawnFloat(vstrValues[4]))};
}

// Counts strName among the first uiEnd entries, so uiEnd may not exceed the list's size. In {A, B,
// A}, A with uiEnd 2 gives 1 and with uiEnd 3 gives 2.
int OccurrencesOf(const std::vector<std::string>& vstrList, const std::string& strName, std::size_t uiEnd)
{
    return static_cast<int>(
        std::count(vstrList.begin(), vstrList.begin() + static_cast<std::ptrdiff_t>(uiEnd), strName));
}
} // namespace

// The number follows the room name without a separator: "Crypt" and 2 give "Crypt2". The link
// loader, the settings loader and the renamer all build prefixes here, and must agree on the
// number for names to match.
std::string MakeRoomInstancePrefix(const std::string& strRoom, int iOccurrence)
{
    return strRoom + std::to_string(iOccurrence);
}

// "Crypt2" and "Door" give "Crypt2_Door". The level's own mechanisms use an empty prefix and keep
// their names unchanged.
std::string MakePrefixedName(const std::string& strPrefix, const std::string& strName)
{
    return strPrefix.empty() ? strName : strPrefix + "_" + strName;
}

// Parses the node's text tag into a new tree that the caller owns. Null comes back for a null
// node, a node without a string tag under that key, or an empty text. Changing the tree leaves the
// node as it was until the text is written back, as PrepareNode does.
std::unique_ptr<Sdk::CDataTree> ParseUserPropBuffer(const NiAVObject* pNode)
{
    const auto* pTag = pNode ? NiDynamicCast<NiStringExtraData>(pNode->GetExtraData("UserPropBuffer")) : nullptr;
    if (!pTag || pTag->GetValue().empty())
        return nullptr;
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, pTag->GetValue(), false, false));
}

// An Emitter entry decides alone: when it is present, Transmitter isn't looked at, even if the
// emitter's name gives no known type. With bEffector set, the emitter text "Effector" is taken as
// the cow cannon before the general name table is asked.
int32_t ReadTagType(const Sdk::CDataTree& kTag, bool bEffector)
{
    if (const Sdk::CDataTree* pEmitter = kTag.GetChild("Emitter"))
    {
        const std::string strType = pEmitter->GetString();
        if (bEffector && strType == "Effector")
            return MECA_COW_CANNON;
        return GetMecaTypeByName(strType);
    }
    if (const Sdk::CDataTree* pTransmitter = kTag.GetChild("Transmitter"))
        return GetMecaTypeByName(pTransmitter->GetString());
    return MECA_TYPE_UNKNOWN;
}

CMecanismManager& CMecanismManager::GetInstance()
{
    if (!s_spInstance)
        s_spInstance = std::make_unique<CMecanismManager>();
    return *s_spInstance;
}

// Unlike GetInstance, this never creates a manager, so callers must expect null before the first
// creation and after DestroyInstance.
CMecanismManager* CMecanismManager::GetExisting()
{
    return s_spInstance.get();
}

void CMecanismManager::DestroyInstance()
{
    s_spInstance.reset();
}

CMecanismManager& CMecanismManager::SetInstance(std::unique_ptr<CMecanismManager> spManager)
{
    // The old manager is destroyed before the new one is installed, because its destructor also
    // tears down the shared MecaWPManager instance. A null argument would leave nothing to
    // dereference below, so spManager must hold an object.
    s_spInstance.reset();
    s_spInstance = std::move(spManager);
    return *s_spInstance;
}

CMecanismManager::CMecanismManager() = default;

CMecanismManager::~CMecanismManager()
{
    // The map holds raw pointers into the template tree, so it is emptied before the tree is
    // freed. LoadMecanisms keeps the same order.
    m_mapTemplates.clear();
    m_spTemplates.reset();
    // The reset runs over the whole list before any mechanism is destroyed, so all of them still
    // exist while each one resets.
    for (const auto& spMecanism : m_vspMecanisms)
        spMecanism->ResetRound();
    m_vspMecanisms.clear();
    // The itineraries only refer to waypoints of this manager.
    MecaWPManager::DestroyInstance();
    ClearLinks();
}

void CMecanismManager::ClearLinks()
{
    // Replacing the runner with a fresh one drops whatever state it kept about earlier lists,
    // before the links that own those lists are cleared.
    m_kActionListRunner = CMecaActionListRunner();
    m_kLinks.Clear();
}

CPathFind* CMecanismManager::GetPathFind() const
{
    return m_pMatch ? m_pMatch->GetPathFind() : nullptr;
}

// A file system set on the manager takes precedence over the game's own. The result is null when
// neither exists.
Sdk::CFileSystem* CMecanismManager::FileSystem() const
{
    if (m_pFileSystem)
        return m_pFileSystem;
    Sdk::CGame* pGame = Sdk::GetGame();
    return pGame ? pGame->GetFileSystem() : nullptr;
}

std::unique_ptr<CMecanism> CMecanismManager::CreateMecanism(NiAVObject* pNode, const std::string& strName,
                                                            int32_t iType)
{
    // The classes of the fifteen types join here as they are built.
    switch (iType)
    {
    case MECA_SPAWN_ZONE:
        return std::make_unique<MecaSpawnZone>(pNode, strName, iType);
    case MECA_WAY_POINT:
        return std::make_unique<MecaWayPoint>(pNode, strName, iType);
    case MECA_SPAWN_TREASURE:
        return std::make_unique<MecaSpawnTreasure>(pNode, strName, iType);
    case MECA_SWITCH:
        return std::make_unique<MecaSwitch>(pNode, strName, iType);
    case MECA_TRAP:
        return std::make_unique<MecaTrap>(pNode, strName, iType);
    case MECA_SENSOR:
        return std::make_unique<MecaSensor>(pNode, strName, iType);
    case MECA_CHEST:
        return std::make_unique<MecaChest>(pNode, strName, iType);
    case MECA_FINISH_ZONE:
        return std::make_unique<MecaFinishZone>(pNode, strName, iType);
    case MECA_UNACTIVE_SWITCH:
        return std::make_unique<MecaUnactiveSwitch>(pNode, strName, iType);
    case MECA_COW_CANNON:
        return std::make_unique<MecaCowCannon>(pNode, strName, iType);
    case MECA_AREA:
        return std::make_unique<MecaArea>(pNode, strName);
    case MECA_BREAKABLE:
        return std::make_unique<MecaBreakable>(pNode, strName);
    case MECA_BREAKABLE_DOOR:
        return std::make_unique<MecaBreakableDoor>(pNode, strName);
    case MECA_DOOR:
        return std::make_unique<MecaDoor>(pNode, strName);
    case MECA_SPAWN_TEAM:
        return std::make_unique<MecaSpawnTeam>(pNode, strName);
    // A type without a class yields null rather than an assertion here; CreateFromScene logs the
    // type and asserts.
    default:
        return nullptr;
    }
}

// The returned pointer stays good when the list grows, since the vector moves the owning pointers
// and not the mechanisms. It ends with the mechanism, for instance when CreateFromScene is called
// with bClear. A null argument adds nothing.
CMecanism* CMecanismManager::AddMecanism(std::unique_ptr<CMecanism> spMecanism)
{
    if (!spMecanism)
        return nullptr;
    m_vspMecanisms.push_back(std::move(spMecanism));
    return m_vspMecanisms.back().get();
}

// Walks the children of pNode and creates a mechanism for each tag with a name and a known type;
// the tag of pNode itself is not read. A null node returns false, but with bClear the list has
// already been emptied by then. A node that cannot have children counts as success with nothing
// created.
bool CMecanismManager::CreateFromScene(NiAVObject* pNode, bool bClear)
{
    if (bClear)
        m_vspMecanisms.clear();
    NiNode* pParent = NiDynamicCast<NiNode>(pNode);
    if (!pNode)
        return false;
    if (!pParent)
        return true;
    // A layer node still has its direct children examined; just the descent below them is skipped,
    // which spares the walk through large ground and wall branches.
    const bool bLayer = IsLayerNode(pParent);
    for (unsigned int i = 0; i < pParent->GetArrayCount(); ++i)
    {
        NiAVObject* pChild = pParent->GetAt(i);
        if (!pChild)
            continue;
        const std::unique_ptr<Sdk::CDataTree> spTag = ParseUserPropBuffer(pChild);
        if (spTag && spTag->HasChild("Name"))
        {
            const std::string strName = spTag->GetChildString("Name");
            const int32_t iType = ReadTagType(*spTag, true);
            if (iType != MECA_TYPE_UNKNOWN)
            {
                std::unique_ptr<CMecanism> spMecanism = CreateMecanism(pChild, strName, iType);
                if (spMecanism)
                {
                    CMecanism* pMecanism = AddMecanism(std::move(spMecanism));
                    // The tag tree is freed at the end of this iteration, so the mechanism has to
                    // take what it needs from it during the call.
                    pMecanism->LoadRelativePositions(spTag.get());
                    Sdk::CLog::Printf(GetMecaLog(), "MecaManager : created %s (%s)", strName.c_str(),
                                      GetMecaTypeText(iType));
                }
                else
                {
                    Sdk::CLog::Printf(GetMecaLog(), "Meca Type doesn't exist : %s (%s)", strName.c_str(),
                                      GetMecaTypeText(iType));
                    SDK_ASSERT_TEXT(false, "false", "Meca Type doesn't exist");
                }
            }
        }
        // The recursion passes false for bClear; passing true would throw away the mechanisms
        // found so far. It also descends into children that are mechanisms themselves, so nested
        // ones are found too.
        if (!bLayer && NiIsKindOf<NiNode>(pChild))
            CreateFromScene(pChild, false);
    }
    return true;
}

std::unique_ptr<Sdk::CDataTree> CMecanismManager::LoadLevelFile(const std::string& strFolder,
                                                                const std::string& strName) const
{
    // The name becomes part of a path, so anything CMatchLoad does not accept as a plain name is
    // turned away before a path is built.
    if (!CMatchLoad::IsPlainName(strName))
        return nullptr;
    // The folder is joined without a separator and must therefore end with one: "Levels/" and
    // "Crypt" give "Levels/Crypt/Crypt.xmd".
    const std::string strPath = strFolder + strName + "/" + strName + ".xmd";
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().Load(FileSystem(), Sdk::CPath(strPath), Sdk::FORMAT_XML, false, false));
}

// Rebuilds templates and links from nothing, first the level's links without a prefix, then those
// of each room. It gives up with false at the first missing file or rejected link block, leaving
// what was parsed up to then and the previous CRC. LoadLevelInfo must come later, because it
// evaluates these links.
bool CMecanismManager::LoadMecanisms(const std::string& strFolder, const std::vector<std::string>& vstrRooms,
                                     const std::string& strLevel)
{
    m_mapTemplates.clear();
    m_spTemplates.reset(Sdk::OpenEmbeddedFile(m_strTemplatesPath));
    ClearLinks();
    if (!m_spTemplates)
    {
        MECA_REPORT("MecaManager : Impossible to read the AreaTraps_Templates.xml");
        return false;
    }
    const int iTemplates = m_spTemplates->CountChildren("Meca");
    for (int i = 0; i < iTemplates; ++i)
    {
        const Sdk::CDataTree* pMeca = m_spTemplates->GetChild("Meca", i);
        const std::string strName = pMeca->GetChildString("Name");
        if (strName.empty())
            continue;
        // An area template is stored as its DefinitionArea child, a trap template as the whole
        // Meca entry, so users of GetTemplate get a different level of the tree for each. An entry
        // with both counts as an area, and a repeated name keeps the last definition.
        if (const Sdk::CDataTree* pArea = pMeca->GetChild("DefinitionArea"))
            m_mapTemplates[strName] = pArea;
        else if (pMeca->HasChild("DefinitionTrap"))
            m_mapTemplates[strName] = pMeca;
    }

    const std::unique_ptr<Sdk::CDataTree> spLevel = LoadLevelFile(strFolder, strLevel);
    if (!spLevel || !ParseLinks(spLevel->GetChild("MecaLinks"), ""))
        return false;
    for (std::size_t i = 0; i < vstrRooms.size(); ++i)
    {
        // The occurrence is one more than the earlier entries of the same room. For {A, B, A} the
        // prefixes are A1, B1 and A2, so two copies of one room keep separate mechanisms and
        // links.
        const std::string strPrefix =
            MakeRoomInstancePrefix(vstrRooms[i], 1 + OccurrencesOf(vstrRooms, vstrRooms[i], i));
        const std::unique_ptr<Sdk::CDataTree> spRoom = LoadLevelFile(strFolder, vstrRooms[i]);
        if (!spRoom || !ParseLinks(spRoom->GetChild("MecaLinks"), strPrefix))
            return false;
    }
    // The checksum covers mechanisms and links together, so the scene must have been walked before
    // this point for the mechanisms to count.
    ComputeCrc();
    return true;
}

// Applies level settings and initial states, then lets the links react. In contrast to
// LoadMecanisms, a missing level or room file is passed over here and the result is still true.
bool CMecanismManager::LoadLevelInfo(const std::string& strFolder, const std::vector<std::string>& vstrRooms,
                                     const std::string& strLevel)
{
    const std::unique_ptr<Sdk::CDataTree> spLevel = LoadLevelFile(strFolder, strLevel);
    // A level without a tutorial (or without its file) clears what a
    // previous level set.
    GameEventsManager& kEvents = GameEventsManager::GetInstance();
    const bool bGameEvents = kEvents.ParseLevelInfo(spLevel ? spLevel->GetChild("LevelInfo") : nullptr);
    kEvents.Apply();
    // The match took its kind before this file was read, from what the
    // previous level left: the file decides.
    if (m_pMatch && bGameEvents)
        m_pMatch->SetMatchKind(CActorMatch::MATCH_GAME_EVENTS);
    else if (m_pMatch && m_pMatch->GetMatchKind() == CActorMatch::MATCH_GAME_EVENTS)
    {
        // This match was marked as a game-events match but the file defines none, so the kind
        // falls back on how the level was launched: direct if the host says so, playback
        // otherwise, also without a host.
        const CGameActorsHost* pHost = GetGameActorsHost();
        m_pMatch->SetMatchKind(pHost && pHost->IsDirectLevelLaunch() ? CActorMatch::MATCH_DIRECT
                                                                     : CActorMatch::MATCH_PLAYBACK);
    }
    if (bGameEvents)
    {
        // One digit per flag in index order, so with three flags the text "101" would mean that
        // flags 0 and 2 are set.
        std::string strFlags;
        for (int i = 0; i < GAME_EVENT_FLAG_COUNT; ++i)
            strFlags += kEvents.GetFlag(i) ? "1" : "0";
        Sdk::CLog::Printf(GetMecaLog(), "MecaManager : game-events level %s, flags %s", strLevel.c_str(),
                          strFlags.c_str());
    }
    if (spLevel)
    {
        const Sdk::CDataTree* pComment = spLevel->GetChild("LevelInfo", "Comment");
        if (pComment && m_pMatch)
            m_pMatch->SetLevelComment({pComment->GetChildString("Title"), pComment->GetChildString("Text"),
                                       pComment->GetChildString("Popup"), pComment->GetChildInt("Localized", 0) == 1});
        if (const Sdk::CDataTree* pGameEvents = spLevel->GetChild("GameEvents"))
            ParseGameEvents(pGameEvents);
        // The level's own settings use the empty prefix. The trees of level and rooms are freed
        // when they leave scope, so nothing may keep pointers into them after initialising.
        InitMecanisms(spLevel.get(), "");
    }
    for (std::size_t i = 0; i < vstrRooms.size(); ++i)
    {
        // Must number rooms exactly as LoadMecanisms does, or a room's settings would look for
        // names that its links and nodes do not use.
        const std::string strPrefix =
            MakeRoomInstancePrefix(vstrRooms[i], 1 + OccurrencesOf(vstrRooms, vstrRooms[i], i));
        const std::unique_ptr<Sdk::CDataTree> spRoom = LoadLevelFile(strFolder, vstrRooms[i]);
        if (spRoom)
            InitMecanisms(spRoom.get(), strPrefix);
    }
    // Every link looks at each mechanism once: the level starts with the
    // actions (else the else actions) its initial states call for.
    for (std::size_t i = 0; i < m_vspMecanisms.size(); ++i)
        OnMecanismChanged(m_vspMecanisms[i].get(), nullptr);
    // The pending count shows what the initial states triggered: the actions are queued at this
    // point and run later through Step.
    Sdk::CLog::Printf(GetMecaLog(), "MecaManager : %d links evaluated at load over %d mechanisms, %d actions pending",
                      static_cast<int>(m_kLinks.GetLinks().size()), static_cast<int>(m_vspMecanisms.size()),
                      static_cast<int>(m_kLinks.GetPendingActions().size()));
    for (const CMecaLinks::SPendingAction& kPending : m_kLinks.GetPendingActions())
    {
        const MecaAction& kAction = *kPending.m_pAction;
        Sdk::CLog::Printf(GetMecaLog(), "MecaManager : pending %s on %s (%s) in %3.3f s", kAction.m_strName.c_str(),
                          kAction.m_strTarget.c_str(),
                          kAction.m_vstrParameters.empty() ? "" : kAction.m_vstrParameters.front().c_str(),
                          static_cast<double>(kAction.m_fDelay));
    }
    return true;
}

// Hands each Meca entry to the mechanism it names, and returns false when the file has no MecaInit
// block. Order in the file is the order of initialisation.
bool CMecanismManager::InitMecanisms(const Sdk::CDataTree* pRoot, const std::string& strPrefix)
{
    const Sdk::CDataTree* pInit = pRoot ? pRoot->GetChild("MecaInit") : nullptr;
    if (!pInit)
        return false;
    const int iCount = pInit->CountChildren("Meca");
    for (int i = 0; i < iCount; ++i)
    {
        const Sdk::CDataTree* pMeca = pInit->GetChild("Meca", i);
        InitMecanism(pMeca->GetChildString("Name"), strPrefix, pMeca);
    }
    // Later spawn teams are compared with the first one in the list, and one report is enough. The
    // check covers all mechanisms, not just those of the present prefix, so it runs again for
    // every file that has settings.
    const CMecanism* pFirstTeam = nullptr;
    for (const auto& spMecanism : m_vspMecanisms)
    {
        if (spMecanism->GetType() != MECA_SPAWN_TEAM)
            continue;
        if (!pFirstTeam)
            pFirstTeam = spMecanism.get();
        else if (spMecanism->GetSpawnTeam() == pFirstTeam->GetSpawnTeam())
        {
            MECA_REPORT("We shouldn't have a MecaSpawnTeam with the same teamId");
            break;
        }
    }
    return true;
}

void CMecanismManager::InitMecanism(const std::string& strName, const std::string& strPrefix,
                                    const Sdk::CDataTree* pSettings)
{
    const std::string strFullName = MakePrefixedName(strPrefix, strName);
    bool bFound = false;
    bool bLast = false;
    for (const auto& spMecanism : m_vspMecanisms)
    {
        if (spMecanism->GetNameRef() != strFullName)
            continue;
        bFound = true;
        // When several mechanisms share the name, bLast keeps the answer of the last one
        // initialised, and that answer decides about the report below.
        bLast = spMecanism->Init(pSettings, strPrefix);
        Sdk::CLog::Printf(GetMecaLog(), "MecaManager : %s %s, state %s", strFullName.c_str(),
                          bLast ? "initialised" : "refused its settings", GetMecaStateText(spMecanism->GetState()));
        // Areas and traps may be made of several nodes with one name, so the search goes on and
        // each gets the same settings. For other types the first match ends it.
        if (spMecanism->GetType() != MECA_AREA && spMecanism->GetType() != MECA_TRAP)
            break;
    }
    // The report is made both when no mechanism has the name and when the last one refused its
    // settings. Entries named "AreaCollision" are exempt; the test uses the name without its
    // prefix.
    if ((!bFound || !bLast) && strName != "AreaCollision")
        MECA_REPORT("Unable to find the meca " + strFullName);
}

// The result points into the template tree owned by the manager. It becomes invalid when
// LoadMecanisms runs again or the manager is destroyed.
const Sdk::CDataTree* CMecanismManager::GetTemplate(const std::string& strName) const
{
    const auto it = m_mapTemplates.find(strName);
    return it == m_mapTemplates.end() ? nullptr : it->second;
}

void CMecanismManager::ComputeGridPositions()
{
    const CPathFind* pGrid = GetPathFind();
    for (const auto& spMecanism : m_vspMecanisms)
        spMecanism->ComputeGridPosition(pGrid);
}

// Gives each mechanism's node together with the address of its cell list, so the receiver can fill
// the cells in place. The placements must not be used once the mechanisms are gone.
std::vector<CMechanismPlacement> CMecanismManager::GetGridPlacements()
{
    std::vector<CMechanismPlacement> vkPlacements;
    for (const auto& spMecanism : m_vspMecanisms)
        vkPlacements.push_back({spMecanism->GetNode(), &spMecanism->GetMutableCells()});
    return vkPlacements;
}

// Each child's element name is the requested monster and its text the one to use instead; a
// repeated name keeps the last text. Without the file the map stays empty and every name stands
// for itself.
void CMecanismManager::LoadMonsterRedirects(const std::string& strPath)
{
    m_mapMonsterRedirects.clear();
    const std::unique_ptr<Sdk::CDataTree> spRoot(Sdk::OpenEmbeddedFile(strPath));
    if (!spRoot)
        return;
    for (int i = 0; i < spRoot->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pChild = spRoot->GetChildAt(i);
        m_mapMonsterRedirects[pChild->m_strName] = pChild->GetString();
    }
}

// One lookup, not a chain: with A leading to B and B to C, asking for A gives B.
std::string CMecanismManager::GetMonsterRedirect(const std::string& strName) const
{
    const auto it = m_mapMonsterRedirects.find(strName);
    return it == m_mapMonsterRedirects.end() ? strName : it->second;
}

bool CMecanismManager::ParseLinks(const Sdk::CDataTree* pMecaLinks, const std::string& strPrefix)
{
    return m_kLinks.ParseLinks(pMecaLinks, strPrefix);
}

void CMecanismManager::ParseGameEvents(const Sdk::CDataTree* pGameEvents)
{
    m_kLinks.ParseGameEvents(pGameEvents);
}

void CMecanismManager::OnMecanismChanged(CMecanism* pMecanism, CCharacter* pInstigator)
{
    if (pMecanism)
        m_kLinks.OnMecanismChanged(pMecanism->GetNameRef(), GetInstigatorReference(pInstigator), *this);
}

void CMecanismManager::RunPendingActions(int32_t iStepMs)
{
    m_kLinks.RunPendingActions(iStepMs, *this);
}

// Starts the list bound to an event with no instigator, and does nothing when the event has none.
// The number logged is the growth of the pending queue across the call.
void CMecanismManager::RunGameEvent(int iEvent)
{
    const MecaActionList* pList = m_kLinks.GetGameEventList(iEvent);
    if (!pList)
        return;
    const std::size_t uiBefore = m_kLinks.GetPendingActions().size();
    RunActionList(pList, 0);
    Sdk::CLog::Printf(GetMecaLog(), "MecaManager : game event %s, %d actions queued", GetMecaGameEventName(iEvent),
                      static_cast<int>(m_kLinks.GetPendingActions().size() - uiBefore));
}

// References are the character id plus one, which frees 0 to mean nobody: id 0 becomes 1, and
// FindInstigator turns 1 back into id 0. Queued actions can thus name a character without holding
// a pointer to it.
std::uint32_t CMecanismManager::GetInstigatorReference(const CCharacter* pCharacter)
{
    return pCharacter ? static_cast<std::uint32_t>(pCharacter->GetCharacterId()) + 1u : 0u;
}

CCharacter* CMecanismManager::FindInstigator(std::uint32_t uiInstigator) const
{
    // Also null when the match no longer knows the character, so code that runs after a delay has
    // to cope with a missing instigator.
    if (uiInstigator == 0 || !m_pMatch)
        return nullptr;
    return m_pMatch->FindCharacterById(static_cast<std::int32_t>(uiInstigator - 1u));
}

void CMecanismManager::RunActionList(const MecaActionList* pList, std::uint32_t uiInstigator)
{
    // With one player the conditions read that player's hero, in a session
    // the hero that started the list.
    SActionConditionContext kContext;
    kContext.m_bSession = m_pMatch && m_pMatch->GetHeroes().size() > 1;
    kContext.m_uiLocalHero = m_pMatch ? GetInstigatorReference(m_pMatch->GetLocalHero()) : 0u;
    // The hero is looked up when the condition is tested, not when the context is built. If the
    // reference leads to no one, or the hero carries nothing, the answer is false.
    kContext.m_fnCarriesTreasure = [this](std::uint32_t uiHero)
    {
        const CCharacter* pHero = FindInstigator(uiHero);
        const CCharacter* pCarried = pHero ? pHero->GetCarriedObject() : nullptr;
        return pCarried && pCarried->IsTreasure();
    };
    m_kActionListRunner.Run(pList, uiInstigator, m_kLinks, std::move(kContext));
}

// Reaches each mechanism with the target name, unlike FindMecanism, which stops at the first.
// Areas and traps that share a name therefore all receive the action. An unknown target is passed
// over silently.
void CMecanismManager::ExecuteOnNamed(const std::string& strAction, const std::string& strTarget,
                                      const std::vector<std::string>& vstrParameters, std::uint32_t uiInstigator)
{
    CCharacter* pInstigator = FindInstigator(uiInstigator);
    // By index: an action may add to the list.
    for (std::size_t i = 0; i < m_vspMecanisms.size(); ++i)
    {
        if (m_vspMecanisms[i]->GetNameRef() == strTarget)
            m_vspMecanisms[i]->ExecuteAction(strAction, vstrParameters, pInstigator);
    }
}

void CMecanismManager::RunGuiAction(const std::vector<std::string>& vstrParameters)
{
    const CGuiActorHost* pHost = GetGuiActorHost();
    if (CGuiManager* pGui = pHost ? pHost->GetGuiManager() : nullptr)
        pGui->OnGameAction(vstrParameters);
}

void CMecanismManager::RunLevelCommand(const std::vector<std::string>& vstrParameters)
{
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->RunLevelCommand(vstrParameters);
}

void CMecanismManager::UpdateAll(float fTime)
{
    for (const auto& spMecanism : m_vspMecanisms)
        spMecanism->Update(fTime);
}

void CMecanismManager::Step(int32_t iStepMs)
{
    if (m_pMatch && m_pMatch->IsRoundOver())
        return;
    // A tutorial's window transition holds its mechanisms still.
    const CGameActorsHost* pHost = GetGameActorsHost();
    if (GameEventsManager::GetInstance().IsGameEventsLevel() && pHost && pHost->IsGuiTransitionRunning())
        return;
    // Due actions run before the mechanisms step, so a state they set is already in force for this
    // step.
    RunPendingActions(iStepMs);
    // A step may append nothing to the list, but index so a growing list stays safe.
    for (std::size_t i = 0; i < m_vspMecanisms.size(); ++i)
        m_vspMecanisms[i]->Step(iStepMs);
}

CMecanism* CMecanismManager::FindMecanism(const std::string& strName) const
{
    for (const auto& spMecanism : m_vspMecanisms)
    {
        if (spMecanism->GetNameRef() == strName)
            return spMecanism.get();
    }
    return nullptr;
}

// Reading an unknown name trips the assertion and then yields MECA_STATE_UNKNOWN, while
// SetMecaState quietly returns false for one.
int32_t CMecanismManager::GetMecaState(const std::string& strName) const
{
    if (const CMecanism* pMecanism = FindMecanism(strName))
        return pMecanism->GetState();
    SDK_ASSERT_TEXT(false, "false", "Unreachable Meca");
    return MECA_STATE_UNKNOWN;
}

// The index is the position in creation order, the inverse of GetMecanismByIndex. A pointer that
// is not in the list, null included, gives 0, the same value as the first mechanism.
int32_t CMecanismManager::GetMecaIndex(const CMecanism* pMecanism) const
{
    for (std::size_t i = 0; i < m_vspMecanisms.size(); ++i)
    {
        if (m_vspMecanisms[i].get() == pMecanism)
            return static_cast<int32_t>(i);
    }
    return 0;
}

CMecanism* CMecanismManager::GetMecanismByIndex(int32_t iIndex) const
{
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= m_vspMecanisms.size())
        return nullptr;
    return m_vspMecanisms[static_cast<std::size_t>(iIndex)].get();
}

// Only doors in the closed state count, so an area stops being blocked as soon as its door leaves
// that state.
bool CMecanismManager::IsInClosedDoorArea(float fX, float fY) const
{
    for (const auto& spMecanism : m_vspMecanisms)
    {
        const auto* pDoor = dynamic_cast<const MecaDoor*>(spMecanism.get());
        if (pDoor && pDoor->GetState() == MECA_DOOR_CLOSE && pDoor->IsInLinkedArea(fX, fY))
            return true;
    }
    return false;
}

// Searches to the end, so the last matching spawn team with a node decides. Without a match the
// origin is returned, which callers cannot tell from a spawn placed there.
NiPoint2 CMecanismManager::GetTeamSpawnPosition(int32_t iTeam) const
{
    NiPoint2 kAt(0.0f, 0.0f);
    for (const auto& spMecanism : m_vspMecanisms)
    {
        if (spMecanism->GetType() != MECA_SPAWN_TEAM || spMecanism->GetSpawnTeam() != iTeam || !spMecanism->GetNode())
            continue;
        const NiPoint3& kWorld = spMecanism->GetNode()->GetWorldTranslate();
        kAt = NiPoint2(kWorld.x, kWorld.y);
    }
    return kAt;
}

// The result tells whether the mechanism exists, not whether its state changed. The links are told
// even when the state stayed the same, with the exception of the early return for an inactive
// mechanism.
bool CMecanismManager::SetMecaState(const std::string& strName, int32_t iState, CCharacter* pInstigator)
{
    CMecanism* pMecanism = FindMecanism(strName);
    if (!pMecanism)
        return false;
    // An unknown state sent to an unlocked switch means toggle: ON becomes OFF, anything else
    // becomes ON. A locked switch gets no translation and receives the unknown state as it is.
    int32_t iEffective = iState;
    if (pMecanism->GetType() == MECA_SWITCH && pMecanism->GetState() != MECA_SWITCH_LOCK &&
        iState == MECA_STATE_UNKNOWN)
        iEffective = pMecanism->GetState() == MECA_SWITCH_ON ? MECA_SWITCH_OFF : MECA_SWITCH_ON;
    // An inactive mechanism accepts nothing but MECA_ACTIVE. For example, a toggle on an inactive
    // switch becomes ON above and ends here, with neither user nor state touched.
    if (pMecanism->GetState() == MECA_UNACTIVE && iEffective != MECA_ACTIVE)
        return true;
    pMecanism->SetUser(pInstigator);
    // The state is read again after SetState, because the mechanism's own class decides what it
    // adopts. The line is written for a real change, and the cut counter thins it out for
    // mechanisms that change often.
    const int32_t iBefore = pMecanism->GetState();
    pMecanism->SetState(iEffective, pInstigator);
    Sdk::CCutCounter& kLines = pMecanism->GetStateLines();
    if (pMecanism->GetState() != iBefore && kLines.Cut())
        Sdk::CLog::Printf(GetMecaLog(), "MecaManager : %s %s -> %s at step %u%s", strName.c_str(),
                          GetMecaStateText(iBefore), GetMecaStateText(pMecanism->GetState()),
                          m_pMatch ? m_pMatch->GetStepCount() : 0u,
                          kLines.IsThinned() ? Sdk::Format(" (change %llu: written as the count doubles)",
                                                           static_cast<unsigned long long>(kLines.GetCount()))
                                                   .c_str()
                                             : "");
    OnMecanismChanged(pMecanism, pInstigator);
    return true;
}

// Plays the animation sequence named after the state. States outside the valid range are ignored,
// as are nodes with no controller manager on their owner.
void CMecanismManager::PlayStateSequence(NiAVObject* pNode, int32_t iState)
{
    if (iState == MECA_STATE_UNKNOWN || iState < 0 || iState >= MECA_STATE_COUNT)
        return;
    // The given node may be a part of the model, so the walk climbs to the nearest node, itself
    // included, whose tag has a name. That node's controllers are used.
    NiAVObject* pOwner = pNode;
    while (pOwner)
    {
        const std::unique_ptr<Sdk::CDataTree> spTag = ParseUserPropBuffer(pOwner);
        if (spTag && spTag->HasChild("Name"))
            break;
        pOwner = pOwner->GetParent();
    }
    NiControllerManager* pControllers = pOwner ? pOwner->GetController<NiControllerManager>() : nullptr;
    if (!pControllers)
        return;
    // All sequences are stopped first, so the animation of the former state cannot blend with the
    // new one. This happens even when no sequence is named after the new state.
    for (unsigned int i = 0; i < pControllers->GetSequenceCount(); ++i)
        pControllers->DeactivateSequence(pControllers->GetSequenceAt(i));
    if (NiControllerSequence* pSequence = pControllers->GetSequenceByName(GetMecaStateText(iState)))
        pControllers->ActivateSequence(pSequence, 0.0f, true);
}

// Registers a list once and returns its position plus one, which lets it travel as a number in
// spawn values. The first list gets 1, the second 2, and asking again for the first gives 1. 0
// stands for no list.
std::int64_t CMecanismManager::GetActionListHandle(const MecaActionList* pList)
{
    if (!pList)
        return 0;
    const auto it = std::find(m_vpSpawnActionLists.begin(), m_vpSpawnActionLists.end(), pList);
    if (it != m_vpSpawnActionLists.end())
        return static_cast<std::int64_t>(it - m_vpSpawnActionLists.begin()) + 1;
    m_vpSpawnActionLists.push_back(pList);
    return static_cast<std::int64_t>(m_vpSpawnActionLists.size());
}

const MecaActionList* CMecanismManager::GetActionListByHandle(std::int64_t iHandle) const
{
    // The lower bound is tested first, so the cast to unsigned never sees a negative handle.
    // Handles 0 and below, or past the last registered list, give null.
    if (iHandle < 1 || static_cast<std::uint64_t>(iHandle) > m_vpSpawnActionLists.size())
        return nullptr;
    return m_vpSpawnActionLists[static_cast<std::size_t>(iHandle - 1)];
}

// Expects exactly seven values: name, count, x, y, z, group and death list. Any other number of
// values, or no match, spawns nothing.
void CMecanismManager::SpawnMonsters(const std::vector<std::string>& vstrValues)
{
    if (vstrValues.size() != 7 || !m_pMatch)
        return;
    const CSpawnRequest kRequest = ReadSpawnRequest(vstrValues);
    const std::string strName = GetMonsterRedirect(vstrValues[0]);
    const int32_t iGroup = static_cast<int32_t>(ReadSpawnInteger(vstrValues[5]));
    const std::int64_t iDeathList = ReadSpawnInteger(vstrValues[6]);
    // A full match refuses the rest before any free cell is looked for.
    for (int32_t i = 0; i < kRequest.m_iCount && m_pMatch->AdmitMonster(strName); ++i)
    {
        // The cell is searched anew for each monster from the same requested point, so the search
        // can take account of what changed since the previous one.
        const NiPoint3 kAt = PlaceSpawn(kRequest.m_kPosition);
        m_pMatch->CreateMonsterByName(strName, kAt, iGroup, iDeathList);
    }
}

void CMecanismManager::SpawnDefaultHero(const std::vector<std::string>& vstrValues)
{
    if (vstrValues.size() != 7 || !m_pMatch)
        return;
    // The same seven values as for monsters, but just the position is used: one hero is created
    // whatever the count says.
    CreateDefaultHero(PlaceSpawn(ReadSpawnRequest(vstrValues).m_kPosition));
}

void CMecanismManager::SpawnCases(const std::vector<std::string>& vstrValues)
{
    // The crates' creation (CActorMatch::CreateCase) takes these values once it exists.
    if (vstrValues.size() != 10 || !m_pMatch)
        return;
    const CSpawnRequest kRequest = ReadSpawnRequest(vstrValues);
    const std::int64_t iFirstTakeList = ReadSpawnInteger(vstrValues[8]);
    const std::int64_t iThrowList = ReadSpawnInteger(vstrValues[9]);
    // As for monsters: a full match refuses the rest before any cell is looked for.
    for (int32_t i = 0; i < kRequest.m_iCount && m_pMatch->AdmitThrowable(vstrValues[0]); ++i)
    {
        const NiPoint3 kAt = PlaceSpawn(kRequest.m_kPosition);
        m_pMatch->CreateCase(vstrValues[0], kAt, vstrValues[6], vstrValues[7], iFirstTakeList, iThrowList);
        // Marking the cell taken makes the next search from the same point avoid it; otherwise
        // several crates of one request could be given the same cell.
        if (CPathFind* pGrid = GetPathFind(); pGrid && pGrid->IsBuilt())
            pGrid->SetCellAtPosition(kAt.x, kAt.y, CPathFind::CELL_TAKEN, 1.0f);
    }
}

NiPoint3 CMecanismManager::PlaceSpawn(const NiPoint3& kAt) const
{
    const CPathFind* pGrid = GetPathFind();
    // Without a built grid there is nothing to search, so the requested position is used
    // unchanged.
    return pGrid && pGrid->IsBuilt() ? pGrid->FindFreeCellNear(kAt) : kAt;
}

void CMecanismManager::ComputeCrc()
{
    float fCrc = 0.0f;
    for (const auto& spMecanism : m_vspMecanisms)
    {
        spMecanism->UpdateCrc();
        // The sum is rounded to float after every addition, and float sums depend on their order.
        // Two runs must therefore hold their mechanisms in the same order to reach the same value.
        fCrc = static_cast<float>(fCrc + spMecanism->GetCrc());
    }
    m_fCrc = m_kLinks.ComputeCrc(fCrc);
}

// The links need a log to write to and are skipped for null, whereas the mechanisms are called
// with the pointer as it is.
void CMecanismManager::DumpAll(Sdk::CLog* pLog) const
{
    for (const auto& spMecanism : m_vspMecanisms)
        spMecanism->DumpInfo(pLog);
    if (pLog)
        m_kLinks.DumpAll(*pLog);
}

RoomMecaRenamer::RoomMecaRenamer(const std::string& strRoom, const std::vector<std::string>& vstrLoadedRooms)
    : m_strRoom(strRoom), m_vstrLoadedRooms(vstrLoadedRooms)
{
}

std::string RoomMecaRenamer::GetPrefix() const
{
    // Counts over the whole list with no one added, so the room being prepared must already be in
    // it. With {A, B, A} the second A gives A2, the same as the loaders compute.
    return MakeRoomInstancePrefix(m_strRoom, OccurrencesOf(m_vstrLoadedRooms, m_strRoom, m_vstrLoadedRooms.size()));
}

// Prepares one node of a room before the scene walk: direct children with a named tag get the
// room's prefix, deeper ones are left alone. False means an unnamed or null node, one that cannot
// have children, or a tag that could not be written; in that last case earlier children stay
// renamed. Calling it twice on a node would add the prefix twice.
bool RoomMecaRenamer::PrepareNode(NiAVObject* pNode)
{
    if (!pNode || pNode->GetNameString().empty())
        return false;
    if (pNode->GetNameString() == "Base_Ground")
    {
        // The ground node is taken out of its parent instead of being renamed, and the call
        // succeeds even if it had no parent.
        if (NiNode* pParent = pNode->GetParent())
            pParent->DetachChild(pNode);
        return true;
    }
    NiNode* pParent = NiDynamicCast<NiNode>(pNode);
    if (!pParent)
        return false;
    const std::string strPrefix = GetPrefix();
    for (unsigned int i = 0; i < pParent->GetArrayCount(); ++i)
    {
        NiAVObject* pChild = pParent->GetAt(i);
        const std::unique_ptr<Sdk::CDataTree> spTag = ParseUserPropBuffer(pChild);
        if (!spTag || !spTag->HasChild("Name"))
            continue;
        // Spawn teams inside a room are removed from the scene, so the later walk creates none
        // from them. The effector flag is off because here the type serves just for this
        // comparison.
        if (ReadTagType(*spTag, false) == MECA_SPAWN_TEAM)
        {
            pParent->DetachChild(pChild);
            continue;
        }
        Sdk::CDataTree* pName = spTag->GetChild("Name");
        // The new name is first set in the parsed copy, and the entire tag is then written back as
        // text, so its other entries survive.
        pName->m_Value.SetFromString(MakePrefixedName(strPrefix, pName->GetString()));
        std::string strText;
        if (!Sdk::WriteDataTreeText(spTag.get(), "", "Mecanism", &strText, 0, true))
            return false;
        auto* pTag = NiDynamicCast<NiStringExtraData>(pChild->GetExtraData("UserPropBuffer"));
        // The cast cannot give null here: the tag was parsed from this same extra data at the
        // start of the iteration.
        pTag->SetValue(strText);
    }
    return true;
}
} // namespace Thalk
