/*
 * Loads a level into a new match and starts it. Load creates the match actor, LoadField fills it
 * and returns an EField naming the stage that failed, and Start marks it as started. LoadField
 * keeps a fixed order: limits, name check, seed, cameras, the level model with its rooms and
 * ground, the scene nodes, mechanisms and path grid, the light, then input and HUD. Each result is
 * handed to the match as it is made, so a failure leaves the match partly filled, and Load then
 * releases it.
 */
#include "Thalk/Game/Actors/Match/MatchLoad.h"

#include "Gfx/Object.h"
#include "Gfx/SceneHelpers.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Sdk/App/Game.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/FileOperations.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/DataInfo/ItemCatalogue.h"
#include "Thalk/Game/Actors/Camera/CameraInputs.h"
#include "Thalk/Game/Actors/Character/Cases/Case.h"
#include "Thalk/Game/Actors/Character/Cases/TreasureActor.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Character/MonsterGroupManager.h"
#include "Thalk/Game/Actors/Character/TrapActor.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/MonsterTemplates.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"
#include "Thalk/Game/Actors/Match/Teams.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Game/Mecanisms/RoomRef.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gfx/RendererGame.h"
#include "Thalk/Gui/Match/GuiManagerButtonImpl.h"
#include "Thalk/Gui/Match/GuiMatch.h"

#include <cmath>
#include <memory>
#include <strings.h>

namespace Thalk
{
namespace
{
// Indexed by skin number. The last entry is the text for SKIN_UNKNOWN, and GetSkinIndex stops
// before comparing against it.
constexpr const char* const SKIN_NAMES[] = {"Pirate_Cave", "Dracula", "Egypt", "Unknown"};
constexpr const char* MOUSE_CONTEXT = "MarrakMouse";
// The player's keys (spells, items, actions, the ping key): a live match's only.
constexpr const char* KEY_CONTEXT = "MarrakKey";

Sdk::CLog* GameLog()
{
    Sdk::CGame* pGame = Sdk::GetGame();
    return pGame ? pGame->GetLog() : nullptr;
}

// The HUD's spell shop sells to the local hero once the heroes exist.
void CreateSpellShop(CActorMatch& kMatch)
{
    // The HUD, its button manager or a local hero may each be missing, or the local character may
    // not be a CHero; the match then goes on without a shop.
    CGuiMatch* pHud = kMatch.GetHud();
    const CHero* pHero = Sdk::DynamicCast<CHero>(kMatch.GetLocalHero());
    if (pHud && pHud->GetButtonManager() && pHero)
        pHud->GetButtonManager()->CreateSpellShop(*pHero);
}

Sdk::CPath LevelFolder(const std::string& strLevel)
{
    return Sdk::CPath(CMecanismManager::LEVEL_FOLDER) / Sdk::CPath(strLevel);
}

// A model of the renderer at the origin with its texture folders.
std::shared_ptr<Gfx::CObject> LoadModel(const Sdk::CPath& kFile, const std::vector<Sdk::CPath>& vTextures)
{
    CRendererGame* pRendererGame = GetRendererGame();
    Gfx::CRenderer* pRenderer = pRendererGame ? pRendererGame->GetRenderer() : nullptr;
    Gfx::CObjectInit kInit(kFile, NiPoint3(), pRenderer, 0);
    for (const Sdk::CPath& textures : vTextures)
        kInit.AddTextureFolder(textures);
    auto spModel = std::make_shared<Gfx::CObject>();
    // No renderer, a failed Init and a model without a root all end the same way: the object is
    // released and the caller gets null, so a returned model has a root that needs no further
    // test.
    if (!pRenderer || !spModel->Init(kInit) || !spModel->GetRoot())
    {
        spModel->Release();
        return nullptr;
    }
    // Brings the world transforms up to date once, so that callers can read positions from the
    // tree right away.
    spModel->GetRoot()->Update(0.0f);
    return spModel;
}

// The model "<folder>/<name>/<name>.nif".
std::shared_ptr<Gfx::CObject> LoadLevelModel(const std::string& strName, const std::vector<Sdk::CPath>& vTextures)
{
    return LoadModel(LevelFolder(strName) / Sdk::CPath(strName + ".nif"), vTextures);
}

std::shared_ptr<Gfx::CObject> LoadLevelObject(const std::string& strLevel)
{
    // A level "Crypt" is read from "Crypt/Crypt.nif" under the level folder, and "Crypt/Textures"
    // is the one texture folder added for it.
    return LoadLevelModel(strLevel, {LevelFolder(strLevel) / Sdk::CPath("Textures")});
}

// A room's textures are those of every level skin: "Textures" of each entry of
// "Data/3d/Level/LevelSkin" but ".svn", each entry's name in the log.
std::shared_ptr<Gfx::CObject> LoadRoomObject(const std::string& strRoom)
{
    std::vector<Sdk::CPath> vTextures;
    const Sdk::CPath skins = Sdk::ResolveNameCase(Sdk::CPath("Data/3d/Level/LevelSkin"));
    Sdk::CDirectoryIterator it;
    if (Sdk::IsDirectory(skins) && it.First(skins))
    {
        // An empty path marks the end of the walk. Without the skins folder the list stays empty
        // and the room is still loaded, with no texture folder added.
        for (; !it.GetPath().IsEmpty(); it.Next())
        {
            const std::string strEntry = it.GetPath().GetLeaf();
            if (strEntry == ".svn")
                continue;
            vTextures.push_back(it.GetPath() / Sdk::CPath("Textures"));
            Sdk::CLog::Printf(GameLog(), "%s", strEntry.c_str());
        }
    }
    return LoadLevelModel(strRoom, vTextures);
}

// Takes a registered object out of its renderer for the time its tree is
// edited, and registers it again.
class CSceneEdit
{
public:
    // The renderer is read once and kept, so the object goes back to the one it was taken from.
    // The object must outlive this guard, and an object without a renderer is left alone at both
    // ends.
    explicit CSceneEdit(Gfx::CObject& kObject) : m_kObject(kObject), m_pRenderer(kObject.GetRenderer())
    {
        if (m_pRenderer)
            m_pRenderer->RemoveObject(&m_kObject);
    }
    ~CSceneEdit()
    {
        if (m_pRenderer)
            m_pRenderer->AddObject(&m_kObject);
    }
    // A copy would register the object with the renderer a second time when it is destroyed.
    CSceneEdit(const CSceneEdit&) = delete;
    CSceneEdit& operator=(const CSceneEdit&) = delete;

private:
    Gfx::CObject& m_kObject;
    Gfx::CRenderer* m_pRenderer;
};

// The limits failing is reported and the load goes on with the defaults.
void LoadLimits(CActorMatch& kMatch)
{
    Sdk::CGame* pGame = Sdk::GetGame();
    // No game counts as a failure too, and the file is then not tried.
    const bool bLimits = pGame && kMatch.GetCharacterLimits().Load(pGame->GetFileSystem(), CMatchLoad::LIMITS_FILE);
    SDK_ASSERT_TEXT(bLimits, "false", "Init limit values for character's attributes failed!!");
}

// A live match's seed comes from its players; the test run may replace it.
void SeedSimulation()
{
    CGameActorsHost* pHost = GetGameActorsHost();
    if (!pHost)
        return;
    // An empty player list leaves the generators unseeded here. OnMatchLoading is called in either
    // case, and after the seeding, so a seed it sets replaces the computed one.
    const std::vector<CMatchSeedPlayer> vkPlayers = pHost->GetMatchPlayers();
    if (!vkPlayers.empty())
    {
        const std::uint32_t uiSeed = CMatchLoad::ComputeSeed(vkPlayers);
        if (pHost->GetScriptBool("RandomDebug", false))
            Sdk::CLog::Printf(GameLog(), "RandomSeed=%d", static_cast<int>(uiSeed));
        pHost->SeedGenerators(uiSeed);
    }
    pHost->OnMatchLoading();
}

// The level's ".xmd" names its light: "Light.nif" of that skin's folder,
// attached under the level's root as "CurrentMainLight".
void LoadLightingSkin(CActorMatch& kMatch, const std::string& strLevel)
{
    // None of the failures here stops the load. An unreadable level file leaves the match's skin
    // index untouched and adds no light; an unknown skin falls back to Dracula; a light model that
    // does not load leaves the skin index set but the level without this light.
    Sdk::CGame* pGame = Sdk::GetGame();
    const Sdk::CPath kFile = LevelFolder(strLevel) / Sdk::CPath(strLevel + ".xmd");
    const std::unique_ptr<Sdk::CDataTree> spFile(Sdk::CDataTreeFile::GetInstance().Load(
        pGame ? pGame->GetFileSystem() : nullptr, kFile, Sdk::FORMAT_XML, false, false));
    if (!spFile)
    {
        SDK_ASSERT_TEXT(false, "false", "Impossible to load the levelData");
        return;
    }
    int iSkin = CMatchLoad::GetSkinIndex(spFile.get());
    if (iSkin == CMatchLoad::SKIN_UNKNOWN)
    {
        SDK_ASSERT_TEXT(false, "false", "Skin Info missing : Using Dracula's light");
        iSkin = CMatchLoad::SKIN_DRACULA;
    }
    kMatch.SetSkinIndex(iSkin);
    const Sdk::CPath kLight = Sdk::CPath(std::string(CMatchLoad::LEVEL_SKIN_FOLDER) + CMatchLoad::GetSkinName(iSkin)) /
                              Sdk::CPath(CMatchLoad::LIGHT_FILE);
    std::shared_ptr<Gfx::CObject> spLight = LoadModel(kLight, {});
    NiNode* pLevelRoot = kMatch.GetLevelObject() ? kMatch.GetLevelObject()->GetRoot() : nullptr;
    if (!spLight || !pLevelRoot)
    {
        Sdk::CLog::Printf(GameLog(), "Match load : no light model %s", kLight.ToString().c_str());
        return;
    }
    spLight->GetRoot()->SetName(CMatchLoad::LIGHT_ROOT);
    pLevelRoot->AttachChild(spLight->GetRoot());
    pLevelRoot->Update(0.0f);
    Sdk::CLog::Printf(GameLog(), "Light %s of the skin %s", kLight.ToString().c_str(), CMatchLoad::GetSkinName(iSkin));
    // The match takes over the model object itself, not just the node attached to the level, so it
    // can release the light later.
    kMatch.SetLightObject(std::move(spLight));
}

// The level's own camera contexts replace the configuration's of their names.
void LoadLevelCameras(const std::string& strLevel)
{
    Sdk::CLog::Printf(GameLog(), "Load Field cameras");
    Sdk::CGame* pGame = Sdk::GetGame();
    const Sdk::CPath kFile = LevelFolder(strLevel) / Sdk::CPath("Camera.xml");
    const std::unique_ptr<Sdk::CDataTree> spFile(Sdk::CDataTreeFile::GetInstance().Load(
        pGame ? pGame->GetFileSystem() : nullptr, kFile, Sdk::FORMAT_XML, false, false));
    // A level without a readable Camera.xml is no error: the configuration's contexts stay in
    // force.
    if (!spFile)
        return;
    const int iMoved = CCameraSettings::ReplaceContexts(*spFile, CCameraSettings::FindSection());
    Sdk::CLog::Printf(GameLog(), "%d camera contexts of %s", iMoved, kFile.ToString().c_str());
}

void LogNodeStats(const char* szName, NiAVObject* pNode)
{
    const Gfx::CGeometryStats kStats = Gfx::CountGeometry(pNode);
    Sdk::CLog::Printf(GameLog(), "%s Node Stats : iNumObjects=%d iNumVertex=%d iNumFaces=%d", szName,
                      static_cast<int>(kStats.m_uiObjects), static_cast<int>(kStats.m_uiVertices),
                      static_cast<int>(kStats.m_uiTriangles));
}

// A level with its own ground: the nodes named to stay still and to move go
// to the match's static and moving worlds, the level's lights light all three.
void SeparateStaticWorld(CActorMatch& kMatch, NiNode* pLevelRoot, const CMatchLoad::FProgress& fnProgress)
{
    fnProgress(1.0f, "SeparatingStaticWorld");
    Gfx::PrepareLevelScene(nullptr, pLevelRoot, kMatch.GetStaticWorld(), kMatch.GetMovingWorld());
    fnProgress(100.0f, "SeparatingStaticWorld");
    LogNodeStats("StaticWorld", kMatch.GetStaticWorld());
    LogNodeStats("DynamicWorld", pLevelRoot);
    // TakeGround may have put the ground under a holder node, so the named node is looked up
    // beneath it. A ground that is no NiNode is counted as it stands.
    NiNode* pHolder = NiDynamicCast<NiNode>(kMatch.GetGround());
    NiAVObject* pGround = pHolder ? pHolder->GetObjectByName(CMatchLoad::GROUND_NODE) : kMatch.GetGround();
    LogNodeStats("pBaseGround", pGround);
}

// What the mechanisms build from the level: their nodes, templates and
// links, the grid from the ground, the level information; the heroes last.
CMatchLoad::EField LoadMecanisms(CActorMatch& kMatch, const std::string& strLevel, NiNode* pLevelRoot,
                                 const std::vector<std::string>& vstrRooms, const CMatchLoad::FProgress& fnProgress)
{
    Sdk::CLog* pLog = GameLog();
    // The old manager is destroyed first, so the next GetInstance makes one that carries nothing
    // over from the previous match. The reference must be taken after that, since an earlier one
    // would point to the destroyed manager.
    CMecanismManager::DestroyInstance();
    CMecanismManager& kMecanisms = CMecanismManager::GetInstance();
    kMecanisms.SetMatch(&kMatch);
    kMecanisms.LoadMonsterRedirects(CMecanismManager::MONSTER_REDIRECT_FILE);
    // Ids restart with each match; the templates are read before any monster exists.
    MonsterGroupManager::Destroy();
    Identifiable<CMonster>::ResetIds();
    Identifiable<ThrowableActor>::ResetIds();
    Identifiable<CTrapActor>::ResetIds();
    // Every match starts with the events on (a round's end switches them
    // off); the game's setting can still switch them off at the first draw.
    RandomEventsManager::GetInstance().Reset();
    RandomEventsManager::GetInstance().SetEnabled(true);
    if (!CMonsterTemplates::GetInstance().Load())
        Sdk::CLog::Printf(pLog, "Match load : the monster list does not open");
    // The spawn zones' crates look their definitions up as they are made.
    Sdk::CGame* pGame = Sdk::GetGame();
    if (!CaseList::GetInstance().Load(pGame ? pGame->GetFileSystem() : nullptr))
        Sdk::CLog::Printf(pLog, "Match load : the crate list does not open");
    // Comes after the crate list is read, as the preload concerns the crates defined there; a list
    // that did not open is logged and the load still goes on.
    kMatch.PreloadCrates();
    fnProgress(1.0f, "MecaSceneLoading");
    if (!kMecanisms.CreateFromScene(pLevelRoot, true))
    {
        SDK_ASSERT_TEXT(false, "false", "MecaManager : Impossible to read the file");
        return CMatchLoad::EField::MECA_SCENE;
    }
    fnProgress(100.0f, "MecaSceneLoading");
    fnProgress(1.0f, "MecaInfoLoading");
    if (!kMecanisms.LoadMecanisms(CMecanismManager::LEVEL_FOLDER, vstrRooms, strLevel))
    {
        // The stage is reported as complete before the failure is returned, so a progress display
        // does not stay at 1 for it.
        fnProgress(100.0f, "MecaInfoLoading");
        SDK_ASSERT_TEXT(false, "false", "MecaManager : Impossible to read the MecaInfo File");
        return CMatchLoad::EField::MECA_INFO;
    }
    fnProgress(100.0f, "MecaInfoLoading");

    auto pGrid = std::make_unique<CPathFind>();
    // The grid needs both the ground that LoadField has set on the match and the placements held
    // by the manager, so it is built after the scene and the templates have been read.
    if (!pGrid->BuildGrid(NiDynamicCast<NiNode>(kMatch.GetGround()), kMecanisms.GetGridPlacements()))
    {
        Sdk::CLog::Printf(pLog, "Match load : the level has no path grid");
        return CMatchLoad::EField::NO_GRID;
    }
    const CGameActorsHost* pHost = GetGameActorsHost();
    // Without a host both debug switches are off.
    pGrid->SetTiming(pHost && pHost->GetScriptBool(CMatchLoad::PATH_GRID_DEBUG, false));
    kMatch.SetDebugDisplay(pHost && pHost->GetScriptBool(CMatchLoad::MATCH_DEBUG_DISPLAY, false));
    Sdk::CLog::Printf(pLog, "Path grid : %d x %d cells", pGrid->GetWidth(), pGrid->GetHeight());
    // pGrid is empty after this line: later code has to reach the grid through GetPathFind, as the
    // layer rebuild below does. The match owns the grid before the mechanisms compute their grid
    // positions.
    kMatch.SetPathFind(std::move(pGrid));
    kMecanisms.ComputeGridPositions();
    fnProgress(1.0f, "MecaInitialisation");
    if (!kMecanisms.LoadLevelInfo(CMecanismManager::LEVEL_FOLDER, vstrRooms, strLevel))
    {
        fnProgress(100.0f, "MecaInitialisation");
        SDK_ASSERT_TEXT(false, "false", "MecaInit Impossible");
        return CMatchLoad::EField::MECA_INIT;
    }
    fnProgress(100.0f, "MecaInitialisation");
    kMatch.GetPathFind()->RebuildSize15Layer();
    // The items of a directly launched level's heroes come from this catalogue.
    FillDirectLaunchCatalogue(*DataInfoManager::GetInstance());
    // Launching is the last stage, once the grid, the level information and the item catalogue are
    // in place. A refusal is reported as LAUNCH.
    return kMecanisms.LaunchGame() ? CMatchLoad::EField::LOADED : CMatchLoad::EField::LAUNCH;
}
} // namespace

// Load writes this text to the log when a load fails. A new EField value needs its own case here,
// or the logged reason is empty.
const char* CMatchLoad::GetFieldFailureText(EField eField)
{
    switch (eField)
    {
    case EField::LOADED:
        return "loaded";
    case EField::REFUSED_NAME:
        return "the level name is refused";
    case EField::NO_MODEL:
        return "the level's model does not load";
    case EField::MECA_SCENE:
        return "the mechanisms of the scene cannot be made";
    case EField::MECA_INFO:
        return "the mechanisms' templates and links cannot be read";
    case EField::NO_GRID:
        return "the level has no path grid";
    case EField::MECA_INIT:
        return "the level information of the mechanisms cannot be read";
    case EField::LAUNCH:
        return "the game cannot be launched";
    }
    return "";
}

// The level name is joined into folder and file paths, so only ASCII letters, digits, '_' and '-'
// pass. "Crypt_01" is accepted; "../Crypt" is refused at its first dot, and so are an empty name
// and one with a space. The ranges are spelled out, so the locale has no influence.
bool CMatchLoad::IsPlainName(const std::string& strName)
{
    if (strName.empty())
        return false;
    for (const char c : strName)
    {
        const bool bPlain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!bPlain)
            return false;
    }
    return true;
}

// Sums the player count and, for each player, the bytes of three texts and the team number. One
// player "Ab" (65 + 98 = 163) of team 1, hero type "Thief" (496), customisation "1" (49) gives 1 +
// 163 + 1 + 496 + 49 = 710. Being a plain sum, it does not depend on the order of the players, so
// machines that list them differently still get the same seed.
std::uint32_t CMatchLoad::ComputeSeed(const std::vector<CMatchSeedPlayer>& vkPlayers)
{
    const auto SignedBytes = [](const std::string& strText)
    {
        std::uint32_t uiSum = 0;
        // The cast to signed char fixes the sign of bytes above 127 whatever the platform's plain
        // char is: byte 233 counts as -23. The negative value wraps in the unsigned sum, which is
        // well defined, so the seed is the same everywhere.
        for (const char c : strText)
            uiSum += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
        return uiSum;
    };
    auto uiSeed = static_cast<std::uint32_t>(vkPlayers.size());
    for (const CMatchSeedPlayer& kPlayer : vkPlayers)
        uiSeed += SignedBytes(kPlayer.m_strName) + static_cast<std::uint32_t>(kPlayer.m_iTeam) +
                  SignedBytes(kPlayer.m_strHeroType) + SignedBytes(kPlayer.m_strCustomisation);
    return uiSeed;
}

// An index outside the table's known skins, negative ones included, gives "Unknown" instead of
// reading past the array.
const char* CMatchLoad::GetSkinName(int iSkin)
{
    return iSkin >= 0 && iSkin < SKIN_UNKNOWN ? SKIN_NAMES[iSkin] : SKIN_NAMES[SKIN_UNKNOWN];
}

// Joins the skin's name and the team's text with an underscore, so skin 2 gives "Egypt_" followed
// by the team text.
std::string CMatchLoad::GetTreasureSkinName(int iSkin, std::int32_t iTeam)
{
    return std::string(GetSkinName(iSkin)) + "_" + GetTeamText(iTeam);
}

// Compares without regard to case, so "egypt" gives 2. A null tree, a missing LevelInfo/Skin entry
// and a name not in the table all give SKIN_UNKNOWN, which LoadLightingSkin turns into a default.
int CMatchLoad::GetSkinIndex(const Sdk::CDataTree* pLevelFile)
{
    const Sdk::CDataTree* pSkin = pLevelFile ? pLevelFile->GetChild("LevelInfo", "Skin") : nullptr;
    if (!pSkin)
        return SKIN_UNKNOWN;
    const std::string strSkin = pSkin->m_Value.ToString();
    for (int i = 0; i < SKIN_UNKNOWN; ++i)
    {
        if (strcasecmp(strSkin.c_str(), SKIN_NAMES[i]) == 0)
            return i;
    }
    return SKIN_UNKNOWN;
}

// Returns one of three things: the level root when no ground node exists, the ground in its place
// when its property text is GROUND_KEPT, or a new holder with the ground taken out of the level.
// Only the last case fills spHolder. The result is a plain pointer, so the caller must keep
// spHolder for as long as it uses the ground.
NiAVObject* CMatchLoad::TakeGround(NiNode* pLevelRoot, NiNodePtr& spHolder)
{
    spHolder = nullptr;
    NiAVObject* pGround = pLevelRoot ? pLevelRoot->GetObjectByName(GROUND_NODE) : nullptr;
    if (!pGround)
        return pLevelRoot;
    const auto* pProps = NiDynamicCast<NiStringExtraData>(pGround->GetExtraData("UserPropBuffer"));
    if (pProps && pProps->GetValue() == GROUND_KEPT)
        return pGround;
    // Out of the drawn scene, where the world put it.
    NiAVObjectPtr spGround = pGround;
    // The world transform is copied before the node leaves its parent, because it combines the
    // transforms of all its ancestors. A ground at x = 5 under a parent at x = 10, unrotated and
    // unscaled, is at 15 in the world. Detaching may drop the parent's reference, the last one in
    // the tree, so spGround keeps the node alive meanwhile.
    const NiTransform kWorld = pGround->GetWorldTransform();
    if (NiNode* pParent = pGround->GetParent())
        pParent->DetachChild(pGround);
    spGround->SetTranslate(kWorld.m_Translate);
    spGround->SetRotate(kWorld.m_Rotate);
    // The sign of the scale is dropped, so a world scale of -2 becomes 2.
    spGround->SetScale(std::fabs(kWorld.m_fScale));
    // The new holder has an identity transform, so the world values written above as local ones
    // put the ground exactly where it was.
    spHolder = new NiNode();
    spHolder->AttachChild(spGround);
    spHolder->Update(0.0f);
    return spHolder;
}

// kInit lives on this stack frame and is passed by address, so it serves the creation alone. The
// new match has kRoot as its parent; without a game the result is null.
CActorMatch* CMatchLoad::CreateMatch(CActorGame& kRoot, const Sdk::CDataTree* pMatchSettings)
{
    Sdk::CGame* pGame = Sdk::GetGame();
    const CActorMatchInit kInit(pMatchSettings);
    return pGame ? pGame->CreateActor<CActorMatchRT>(&kInit, &kRoot) : nullptr;
}

// fnProgress is called without a test, so it must hold a function; Load passes one that does
// nothing. Limits, cameras and light may fail without stopping the load, while a refused name, a
// missing model or a failed mechanism stage returns at once, without the closing "MapLoading"
// report.
CMatchLoad::EField CMatchLoad::LoadField(CActorMatch& kMatch, const std::string& strLevel, const FProgress& fnProgress)
{
    Sdk::CLog* pLog = GameLog();
    fnProgress(1.0f, "MapLoading");
    LoadLimits(kMatch);
    if (!IsPlainName(strLevel))
    {
        Sdk::CLog::Printf(pLog, "Match load : the level name \"%s\" is refused", strLevel.c_str());
        return EField::REFUSED_NAME;
    }
    SeedSimulation();

    LoadLevelCameras(strLevel);
    Sdk::CLog::Printf(pLog, "Load field geometry");
    std::shared_ptr<Gfx::CObject> spLevel = LoadLevelObject(strLevel);
    if (!spLevel)
        return EField::NO_MODEL;
    NiNode* pLevelRoot = spLevel->GetRoot();
    // The match shares ownership from here on, so pLevelRoot stays valid after spLevel goes out of
    // scope.
    kMatch.SetLevelObject(spLevel);
    Sdk::CLog::Printf(pLog, "Update scene");
    // Filled by the room pass and read again by LoadMecanisms, which loads the data of these rooms
    // along with the level's own.
    std::vector<std::string> vstrRooms;
    {
        // The room pass swaps placeholders out of the level's tree and rooms
        // into it, and the ground may leave it: the renderer's passes keep
        // geometry uncounted, so they forget the level first and learn its
        // final tree, rooms included.
        const CSceneEdit kEdit(*spLevel);
        // The callback supplies each room the pass asks for. The room's model is taken out of the
        // renderer because its nodes are to be part of the level's tree, which kEdit registers as
        // a whole at the end of this block. A room that does not load is passed on to
        // AddRoomObject as null.
        RoomRefPass::Run(pLevelRoot, CMecanismManager::LEVEL_FOLDER, vstrRooms,
                         [&](const std::string& strRoom)
                         {
                             std::shared_ptr<Gfx::CObject> spRoom = LoadRoomObject(strRoom);
                             if (spRoom && spRoom->GetRenderer())
                                 spRoom->GetRenderer()->RemoveObject(spRoom.get());
                             return kMatch.AddRoomObject(std::move(spRoom));
                         });
        // This node hangs under the level root and is where CreateCharacterFromModel adds its
        // heroes. It is made before the mechanisms are launched, since that stage brings in the
        // heroes.
        NiNodePtr spDynamicRoot = new NiNode();
        spDynamicRoot->SetName("DynamicRoot");
        pLevelRoot->AttachChild(spDynamicRoot);
        kMatch.SetDynamicRoot(spDynamicRoot);
        NiNodePtr spGroundHolder;
        NiAVObject* pGround = TakeGround(pLevelRoot, spGroundHolder);
        // The match gets the holder together with the ground, as it has to keep the holder's
        // reference once the local pointer ends with this block.
        kMatch.SetGround(pGround, spGroundHolder);
        pLevelRoot->Update(0.0f);
    }
    // The renderer draws what hangs under its scene root; the match takes the
    // level out again when it releases it.
    CRendererGame* pRendererGame = GetRendererGame();
    CRenderer* pRenderer = pRendererGame ? pRendererGame->GetRenderer() : nullptr;
    NiNodePtr spStaticWorld = new NiNode();
    spStaticWorld->SetName("StaticWorld");
    NiNodePtr spMovingWorld = new NiNode();
    spMovingWorld->SetName("MovingWorld");
    kMatch.SetWorldNodes(spStaticWorld, spMovingWorld);
    // Without a renderer or scene root the two world nodes still exist and belong to the match;
    // they are just not attached to a scene.
    if (NiNode* pScene = pRenderer ? pRenderer->GetSceneRoot() : nullptr)
    {
        pScene->AttachChild(spStaticWorld);
        pScene->AttachChild(spMovingWorld);
        pScene->AttachChild(pLevelRoot);
        pScene->Update(0.0f);
    }

    // Needs the level root, the ground and the dynamic root set above. It also sets the path grid
    // that the mini map reads below.
    const EField eMecanisms = LoadMecanisms(kMatch, strLevel, pLevelRoot, vstrRooms, fnProgress);
    if (eMecanisms != EField::LOADED)
        return eMecanisms;
    // The light is attached under the level root before the worlds are separated, because the
    // separation makes the level's lights shine on the static and moving worlds too.
    LoadLightingSkin(kMatch, strLevel);
    // The ground equals the level root when TakeGround found no ground node; such a level stays in
    // one piece.
    if (kMatch.GetGround() != pLevelRoot)
        SeparateStaticWorld(kMatch, pLevelRoot, fnProgress);
    if (CGameActorsHost* pHost = GetGameActorsHost())
    {
        pHost->ActivateInputContext(MOUSE_CONTEXT);
        // The hero's keys act in a played match, recorded or launched
        // directly, never in a replay watched.
        if (!CReplayManager::GetInstance().IsPlaying())
            pHost->ActivateInputContext(KEY_CONTEXT);
    }
    CreateSpellShop(kMatch);
    // The grid is dereferenced without a test: LoadMecanisms returns LOADED only after it has
    // given the match its grid.
    if (CGuiMatch* pHud = kMatch.GetHud())
        pHud->BuildMiniMap(*kMatch.GetPathFind(), strLevel);
    fnProgress(100.0f, "MapLoading");
    return EField::LOADED;
}

// Meant for a match whose field has loaded; Load calls it after the gameplay state is set.
void CMatchLoad::Start(CActorMatch& kMatch)
{
    // Without a session there is no briefing and no other player to wait for.
    kMatch.SetPreparationTimeLeft(0.0f);
    kMatch.SetStarted(true);
    // The level's start actions wait for the match's first update.
    Sdk::CLog::Printf(GameLog(), "Match started");
}

CActorMatch* CMatchLoad::Load(CActorGame& kRoot, const std::string& strLevel, const Sdk::CDataTree* pMatchSettings)
{
    Sdk::CGame* pGame = Sdk::GetGame();
    Sdk::CLog::Printf(GameLog(), "Create match");
    CActorMatch* pMatch = CreateMatch(kRoot, pMatchSettings);
    if (!pMatch || !pGame)
        return nullptr;
    // The root knows the match before the field is loaded, so code that runs during the load can
    // find it there. On failure the link is cleared before the actor is released, so the root is
    // not left pointing to a dead match.
    kRoot.SetMatch(pMatch);
    const EField eField = LoadField(*pMatch, strLevel, [](float, const char*) {});
    if (eField != EField::LOADED)
    {
        Sdk::CLog::Printf(GameLog(), "Match load : %s", GetFieldFailureText(eField));
        kRoot.SetMatch(nullptr);
        pGame->ReleaseActor(pMatch, true);
        return nullptr;
    }
    // The gameplay state is entered only with a complete field, so its updates do not meet a match
    // without a level or a grid.
    ChangeActorState<CStateMatchGameplayRT>(pMatch);
    Start(*pMatch);
    return pMatch;
}
} // namespace Thalk
