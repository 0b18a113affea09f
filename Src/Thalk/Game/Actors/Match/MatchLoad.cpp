#include "Thalk/Game/Actors/Match/MatchLoad.h"

#include "Gfx/Object.h"
#include "Sdk/App/Game.h"
#include "Sdk/Common/Log.h"
#include "Sdk/File/FileOperations.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/DataInfo/ItemCatalogue.h"
#include "Thalk/Game/Actors/Character/Cases/TreasureActor.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Character/MonsterGroupManager.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/MonsterTemplates.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Game/Mecanisms/RoomRef.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gfx/RendererGame.h"

#include <memory>

namespace Thalk
{
namespace
{
Sdk::CLog* GameLog()
{
    Sdk::CGame* pGame = Sdk::GetGame();
    return pGame ? pGame->GetLog() : nullptr;
}

// The model "<folder>/<name>/<name>.nif" with its texture folders.
std::shared_ptr<Gfx::CObject> LoadLevelModel(const std::string& strName, const std::vector<Sdk::CPath>& vTextures)
{
    CRendererGame* pRendererGame = GetRendererGame();
    Gfx::CRenderer* pRenderer = pRendererGame ? pRendererGame->GetRenderer() : nullptr;
    const Sdk::CPath folder = Sdk::CPath("Data/3d/Level") / Sdk::CPath(strName);
    Gfx::CObjectInit kInit(folder / Sdk::CPath(strName + ".nif"), NiPoint3(), pRenderer, 0);
    for (const Sdk::CPath& textures : vTextures)
        kInit.AddTextureFolder(textures);
    auto spLevel = std::make_shared<Gfx::CObject>();
    if (!pRenderer || !spLevel->Init(kInit) || !spLevel->GetRoot())
        return nullptr;
    spLevel->GetRoot()->Update(0.0f);
    return spLevel;
}

std::shared_ptr<Gfx::CObject> LoadLevelObject(const std::string& strLevel)
{
    return LoadLevelModel(strLevel, {Sdk::CPath("Data/3d/Level") / Sdk::CPath(strLevel) / Sdk::CPath("Textures")});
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
    CSceneEdit(const CSceneEdit&) = delete;
    CSceneEdit& operator=(const CSceneEdit&) = delete;

private:
    Gfx::CObject& m_kObject;
    Gfx::CRenderer* m_pRenderer;
};
} // namespace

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

CActorMatch* CMatchLoad::Load(CActorGame& kRoot, const std::string& strLevel, const Sdk::CDataTree* pMatchSettings)
{
    Sdk::CGame* pGame = Sdk::GetGame();
    Sdk::CLog* pLog = GameLog();
    if (!pGame || !IsPlainName(strLevel))
    {
        Sdk::CLog::Printf(pLog, "Match load : the level name \"%s\" is refused", strLevel.c_str());
        return nullptr;
    }
    Sdk::CLog::Printf(pLog, "Create match");
    const CActorMatchInit kInit(pMatchSettings);
    CActorMatch* pMatch = pGame->CreateActor<CActorMatchRT>(&kInit, &kRoot);
    if (!pMatch)
        return nullptr;
    kRoot.SetMatch(pMatch);
    const auto Fail = [&](const char* szWhat)
    {
        Sdk::CLog::Printf(pLog, "Match load : %s", szWhat);
        kRoot.SetMatch(nullptr);
        pGame->ReleaseActor(pMatch, true);
        return nullptr;
    };

    std::shared_ptr<Gfx::CObject> spLevel = LoadLevelObject(strLevel);
    if (!spLevel)
        return Fail("the level's model does not load");
    NiNodePtr spDynamicRoot = new NiNode();
    spDynamicRoot->SetName("DynamicRoot");
    spLevel->GetRoot()->AttachChild(spDynamicRoot);
    pMatch->SetDynamicRoot(spDynamicRoot);
    NiNode* pLevelRoot = spLevel->GetRoot();
    pMatch->SetLevelObject(spLevel);

    std::vector<std::string> vstrRooms;
    {
        // The room pass swaps placeholders out of the level's tree and rooms
        // into it: the renderer's passes keep geometry uncounted, so they
        // forget the level first and learn its final tree, rooms included.
        const CSceneEdit kEdit(*spLevel);
        RoomRefPass::Run(pLevelRoot, CMecanismManager::LEVEL_FOLDER, vstrRooms,
                         [&](const std::string& strRoom)
                         {
                             std::shared_ptr<Gfx::CObject> spRoom = LoadRoomObject(strRoom);
                             if (spRoom && spRoom->GetRenderer())
                                 spRoom->GetRenderer()->RemoveObject(spRoom.get());
                             return pMatch->AddRoomObject(std::move(spRoom));
                         });
    }
    MonsterGroupManager::Destroy();
    CMecanismManager::DestroyInstance();
    CMecanismManager& kMecanisms = CMecanismManager::GetInstance();
    kMecanisms.SetMatch(pMatch);
    kMecanisms.LoadMonsterRedirects(CMecanismManager::MONSTER_REDIRECT_FILE);
    // Ids restart with each match; the templates are read before any monster exists.
    Identifiable<CMonster>::ResetIds();
    Identifiable<ThrowableActor>::ResetIds();
    if (!CMonsterTemplates::GetInstance().Load())
        Sdk::CLog::Printf(pLog, "Match load : the monster list does not open");
    kMecanisms.CreateFromScene(pLevelRoot, true);
    if (!kMecanisms.LoadMecanisms(CMecanismManager::LEVEL_FOLDER, vstrRooms, strLevel))
        Sdk::CLog::Printf(pLog, "MecaManager : Impossible to read the MecaInfo File");

    auto pGrid = std::make_unique<CPathFind>();
    if (!pGrid->BuildGrid(pLevelRoot, kMecanisms.GetGridPlacements()))
        return Fail("the level has no path grid");
    const CGameActorsHost* pHost = GetGameActorsHost();
    pGrid->SetTiming(pHost && pHost->GetScriptBool(PATH_GRID_DEBUG, false));
    Sdk::CLog::Printf(pLog, "Path grid : %d x %d cells", pGrid->GetWidth(), pGrid->GetHeight());
    pMatch->SetPathFind(std::move(pGrid));
    kMecanisms.ComputeGridPositions();
    kMecanisms.LoadLevelInfo(CMecanismManager::LEVEL_FOLDER, vstrRooms, strLevel);
    pMatch->GetPathFind()->RebuildSize15Layer();
    if (!pMatch->GetCharacterLimits().Load(pGame->GetFileSystem(), LIMITS_FILE))
        return Fail("the character limits do not load");

    // The items of a directly launched level's heroes come from this catalogue.
    FillDirectLaunchCatalogue(*DataInfoManager::GetInstance());
    kMecanisms.LaunchGame();
    ChangeActorState<CStateMatchGameplayRT>(pMatch);
    // A level given at start has no briefing and no other player to wait for.
    pMatch->SetPreparationTimeLeft(0.0f);
    pMatch->SetStarted(true);
    // The level's start actions wait for the match's first update.
    Sdk::CLog::Printf(pLog, "Match started");
    return pMatch;
}
} // namespace Thalk
