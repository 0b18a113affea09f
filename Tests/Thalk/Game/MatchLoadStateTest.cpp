/*
 * Drives a root actor through loading, playing and unloading a match, and checks the log, the
 * actors' states and what the host recorded. The fixture runs in a temporary folder linked to the
 * project's data; Load hands the root a state and StepUntil steps it until a named state is on top
 * with no command waiting. A finished match and a failed load pass through the same unload on the
 * way to the menus, and the children left are compared with the count taken at the start. The
 * ground, skin and seed tests call static helpers of CMatchLoad without a root actor.
 */
#include "Thalk/Game/GameActorsTestSupport.h"

#include "Platform/Gamebryo/NiExtraData.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Input/InputCommand.h"
#include "Support/TempDir.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Game/StateGameMatchLoad.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/Actors/Renderer/ActorRenderer.h"
#include "Thalk/Game/Actors/SoundManager/ActorSoundManager.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace
{
using Thalk::CMatchLoad;
namespace fs = std::filesystem;

const std::string PROJECT = SKARVEL_PROJECT_DIR;

// The shipped data seen from a temporary folder, with two levels of its own:
// "NoInfo", a model without its ".xmd", and "NoSpawn", the crypt room's model
// and file under a level's name (no team spawn points).
class CDataMirror
{
public:
    CDataMirror()
    {
        // A folder that receives entries of its own has to be a real one. "3d" and then "Level"
        // are therefore left out and made real by the next call; through a link the two extra
        // levels would be written into the project's data.
        LinkEntries(fs::path(PROJECT) / "Data", m_kDir / "Data", {"3d"});
        LinkEntries(fs::path(PROJECT) / "Data/3d", m_kDir / "Data/3d", {"Level"});
        LinkEntries(fs::path(PROJECT) / "Data/3d/Level", m_kDir / "Data/3d/Level", {});
        const fs::path kCrypt = fs::path(PROJECT) / "Data/3d/Level/Crypt01";
        fs::create_directories(m_kDir / "Data/3d/Level/NoInfo");
        // With the model present and the ".xmd" absent, the level gets past its model and fails on
        // the mechanisms' information.
        fs::copy_file(kCrypt / "Crypt01.nif", m_kDir / "Data/3d/Level/NoInfo/NoInfo.nif");
        fs::create_directories(m_kDir / "Data/3d/Level/NoSpawn");
        fs::copy_file(kCrypt / "Crypt01.nif", m_kDir / "Data/3d/Level/NoSpawn/NoSpawn.nif");
        fs::copy_file(kCrypt / "Crypt01.xmd", m_kDir / "Data/3d/Level/NoSpawn/NoSpawn.xmd");
    }
    const fs::path& Path() const { return m_kDir.Path(); }

private:
    // Makes kTo as a real folder and links the entries of kFrom into it. A name in vstrSkipped is
    // compared with the bare file name and gets no link, which leaves its place free for a real
    // folder.
    static void LinkEntries(const fs::path& kFrom, const fs::path& kTo, const std::vector<std::string>& vstrSkipped)
    {
        fs::create_directories(kTo);
        for (const fs::directory_entry& kEntry : fs::directory_iterator(kFrom))
        {
            const std::string strName = kEntry.path().filename().string();
            if (std::find(vstrSkipped.begin(), vstrSkipped.end(), strName) == vstrSkipped.end())
                fs::create_directory_symlink(kEntry.path(), kTo / strName);
        }
    }

    ::Test::CTempDir m_kDir;
};

// A load whose match actor cannot be made.
class CLoadWithoutMatch : public Thalk::CStateGameMatchLoad
{
    SDK_CLASS_DESC(CLoadWithoutMatch, Thalk::CStateGameMatchLoad)

protected:
    // Null stops the load before the field is loaded, and the host then gets an empty name for the
    // failed level.
    Thalk::CActorMatch* CreateMatch(Thalk::CActorGame&, const Sdk::CDataTree*) override { return nullptr; }
};

// The root actor running the game states from a folder holding the data.
class MatchLoadState : public GameActorsTest::CGameActorsFixture
{
protected:
    // m_previous is read in the initialiser list, before the body moves the process into the
    // mirror.
    MatchLoadState() : m_previous(fs::current_path())
    {
        fs::current_path(m_kData.Path());
        // The free camera's commands.
        m_kCommands.Init();
        // This is a pointer to the fixture's own member, so the destructor releases the root
        // before the commands.
        m_rendererGame.m_pCommands = &m_kCommands;
        for (const char* szKey : {"ClassicSizePicking", "MediumSizePicking", "BigSizePicking"})
            GameActorsTest::AddNode(*m_settings.GetChild("Match"), szKey)->m_Value.SetFromString("0.85");
        // The players of the launch, one of each class in team 1.
        m_host.AddLaunchPlayer(0, "Wizard", 1);
        m_host.AddLaunchPlayer(1, "Thief", 1);
        m_host.AddLaunchPlayer(2, "Executioner", 1);
        CreateRoot();
        m_uiChildren = m_pRoot->GetNbChildren();
    }
    ~MatchLoadState() override
    {
        // The root goes first, while the commands, the mechanism manager and the data folder still
        // exist. The working directory is restored in the body because m_kData is destroyed after
        // it, and its folder should not be the current one by then.
        ReleaseRoot();
        m_kCommands.Release();
        Thalk::CMecanismManager::DestroyInstance();
        fs::current_path(m_previous);
    }

    // Pushes the load (the game's start does so) and steps until the root
    // reaches the state; the steps taken, or -1 after the limit.
    int Load(const std::string& strLevel, Sdk::CState* pLoad, const std::string& strUntil, int iLimit = 400)
    {
        // The level's name travels through the host, not through pLoad, so it is set before the
        // state is handed over.
        m_host.m_strLevel = strLevel;
        m_game.SetStepping(true);
        // A root that already stands in a state, such as the menus after a first match, swaps it
        // for the load; an empty stack gets the load pushed. The state is handed over to the root,
        // and the tests do not delete it.
        if (m_pRoot->GetState())
            m_pRoot->ChangeState(pLoad, 0);
        else
            m_pRoot->PushState(pLoad, 0);
        m_game.SetStepping(false);
        return StepUntil(strUntil, iLimit);
    }
    int StepUntil(const std::string& strState, int iLimit = 400)
    {
        // The step comes before the check, so a success is at least 1 and the callers' test for
        // more than 0 separates it from the -1 of the limit.
        for (int i = 1; i <= iLimit; ++i)
        {
            Step();
            // The name alone is not enough: with commands still queued the root could leave the
            // state again in its next step.
            if (StateOf(m_pRoot) == strState && m_pRoot->GetNbCommands() == 0)
                return i;
        }
        return -1;
    }
    // The lines of the log that open or close a block, in order.
    bool LogHasInOrder(const std::vector<std::string>& vstrLines) const
    {
        int iFrom = 0;
        for (const std::string& strLine : vstrLines)
        {
            // Each search starts one line past the previous hit, so other lines may lie between
            // but one line cannot serve two entries. For A, B against a log of B, A, the search
            // for B starts after A and fails.
            const int iAt = m_game.FindInLog(strLine, iFrom);
            if (iAt < 0)
                return false;
            iFrom = iAt + 1;
        }
        return true;
    }

    CDataMirror m_kData;
    fs::path m_previous;
    Sdk::CInputCommandManager m_kCommands;
    std::size_t m_uiChildren = 0;
};

const std::vector<std::string> LOAD_BLOCKS = {"CStateGameMatchLoadBegin",
                                              "CStateGameMatchLoadBeginGUI",
                                              "CStateGameMatchLoadCreateMatchActor",
                                              "CStateGameMatchLoadField",
                                              "CStateGameMatchLoadCamera",
                                              "CStateGameMatchLoadEndGUI",
                                              "CStateGameMatchLoadChangeActorsStates",
                                              "CStateGameMatchLoadEnd"};
// These are expected after a failed load as well, even when no match was made, so all nine blocks
// must run with little or nothing to take down.
const std::vector<std::string> UNLOAD_BLOCKS = {
    "CStateGameMatchUnloadBegin",  "CStateGameMatchUnloadBeginGUI", "CStateGameMatchUnloadAnims",
    "CStateGameMatchUnloadCamera", "CStateGameMatchUnloadScene",    "CStateGameMatchUnloadPopActorsStates",
    "CStateGameMatchUnloadMatch",  "CStateGameMatchUnloadEndGUI",   "CStateGameMatchUnloadEnd"};

// Each block opened and closed in turn.
std::vector<std::string> BlockLines(const std::vector<std::string>& vstrBlocks)
{
    std::vector<std::string> vstrLines;
    for (const std::string& strBlock : vstrBlocks)
    {
        vstrLines.push_back("Begin " + strBlock);
        vstrLines.push_back("End " + strBlock);
    }
    return vstrLines;
}

TEST_F(MatchLoadState, ALevelLoadsThroughItsEightPhasesIntoMatchPlayAndUnloadsBackToTheMenus)
{
    // The second match starts from the menus the first one ended in, so it also shows whether the
    // first unload left something in its way.
    for (int iMatch = 0; iMatch < 2; ++iMatch)
    {
        SCOPED_TRACE(iMatch);
        // Without this the second round could find its lines in the log of the first.
        m_game.ClearLog();
        const int iSteps = Load("Demo_Tokyo", new Thalk::CStateGameMatchLoad(), "CStateGameMatchPlay");
        ASSERT_GT(iSteps, 0);
        EXPECT_TRUE(LogHasInOrder(BlockLines(LOAD_BLOCKS)));
        // MapLoading encloses the mechanism phases and the making of the heroes: it opens before
        // them and reaches 100.0 after them.
        EXPECT_TRUE(LogHasInOrder(
            {"Create match", "Loading progress 1.0 GameInitialisation", "Loading progress 100.0 GameInitialisation",
             "Loading progress 1.0 MapLoading", "Loading progress 1.0 MecaSceneLoading",
             "Loading progress 100.0 MecaSceneLoading", "Loading progress 1.0 MecaInfoLoading",
             "Loading progress 100.0 MecaInfoLoading", "Loading progress 1.0 MecaInitialisation",
             "Loading progress 100.0 MecaInitialisation", "Create a Executioner hero for player 2",
             "Loading progress 100.0 MapLoading", "Match started"}));
        Thalk::CActorMatch* pMatch = m_pRoot->GetMatch();
        ASSERT_NE(pMatch, nullptr);
        EXPECT_EQ(pMatch->GetHeroes().size(), 3u);
        EXPECT_TRUE(pMatch->IsStarted());
        EXPECT_LE(pMatch->GetStepCount(), 1u) << "the match steps from its play on, not on its loading screen";
        // Its own states come in its first steps.
        Step(3);
        EXPECT_EQ(StateOf(m_pRoot->GetRenderer()), "CStateRendererMatch");
        EXPECT_EQ(StateOf(m_pRoot->GetCamera()), "CStateCameraFree");
        EXPECT_EQ(m_pRoot->GetCamera()->GetNbStates(), 1u);
        EXPECT_NE(m_pRoot->GetCamera()->Get3DCamera(), nullptr);
        EXPECT_EQ(StateOf(m_pRoot->GetSoundManager()), "CStateSoundManagerMatch");
        EXPECT_EQ(StateOf(m_pRoot->GetGui()), "CStateGuiMatchPlay");
        EXPECT_EQ(StateOf(pMatch), "CStateMatchGameplayRT");
        EXPECT_EQ(pMatch->GetNbStates(), 2u) << "one from the field, one from the actors' switch";
        EXPECT_TRUE(m_host.m_bSceneDrawing) << "the scene is drawn again once the load is over";
        EXPECT_GE(Thalk::CStateGameMatchLoad::GetEndGuiWaited(), Thalk::CStateGameMatchLoad::END_GUI_SECONDS);
        if (iMatch == 1)
        {
            EXPECT_LT(iSteps, 15) << "only the first load of a run waits on its screen";
        }

        m_game.SetStepping(true);
        pMatch->OnMatchEnd();
        m_game.SetStepping(false);
        // The unload takes the match down, so pMatch is not used past this point; the checks below
        // ask the root.
        ASSERT_GT(StepUntil("CStateGameMenus"), 0);
        EXPECT_TRUE(LogHasInOrder(BlockLines(UNLOAD_BLOCKS)));
        // Heroes, monsters, the treasure and the selection rings all go.
        EXPECT_TRUE(m_game.LogHas(" children to 0 children!"));
        EXPECT_EQ(m_pRoot->GetMatch(), nullptr);
        EXPECT_EQ(m_pRoot->GetNbChildren(), m_uiChildren) << "nothing left of the match";
        EXPECT_EQ(Thalk::CMecanismManager::GetExisting(), nullptr);
        EXPECT_EQ(m_pRoot->GetCamera()->Get3DCamera(), nullptr);
        // The root is in the menus first; the other actors get these steps to take their own menu
        // states.
        Step(2);
        EXPECT_EQ(StateOf(m_pRoot->GetCamera()), "CStateCameraMenus");
        EXPECT_EQ(StateOf(m_pRoot->GetRenderer()), "CStateRendererMenus");
        EXPECT_EQ(StateOf(m_pRoot->GetGui()), "CStateGuiStart");
        EXPECT_EQ(m_pRoot->GetGui()->GetNbStates(), 1u);
        EXPECT_EQ(m_host.m_iMenusEntered, iMatch + 1);
        EXPECT_TRUE(m_host.m_vstrFailedLevels.empty());
    }
}

// From the menus the start-menu state shows the progress and the game
// redraws the screen once for each value.
TEST_F(MatchLoadState, TheStartMenusShowTheProgressOfALoadStartedFromThem)
{
    m_game.SetStepping(true);
    m_pRoot->PushState(new Thalk::CStateGameMenus(), 0);
    m_game.SetStepping(false);
    Step(3);
    ASSERT_EQ(StateOf(m_pRoot->GetGui()), "CStateGuiStart");
    // Points to the state on top of the GUI and is read again after the load, so that state has to
    // survive until the last check.
    const auto* pStart = Sdk::DynamicCast<Thalk::CStateGuiStart>(m_pRoot->GetGui()->GetState());
    m_host.m_strLevel = "Demo_Tokyo";
    m_game.SetStepping(true);
    Thalk::ChangeState<Thalk::CStateGameMatchLoad>(m_pRoot);
    m_game.SetStepping(false);
    const auto IsInField = [&] { return m_game.LogHas("Loading progress 100.0 GameInitialisation"); };
    for (int i = 0; i < 20 && !IsInField(); ++i)
        Step();
    ASSERT_TRUE(IsInField());
    EXPECT_EQ(pStart->GetLoadingText(), "GameInitialisation");
    EXPECT_EQ(pStart->GetLoadingProgress(), 100.0f);
    // The first phase reports 1.0 and 100.0 with one extra update each; the five other phases add
    // 10 and give the 12 below.
    EXPECT_EQ(m_host.m_iExtraUpdates, 2);
    ASSERT_GT(StepUntil("CStateGameMatchPlay"), 0);
    EXPECT_EQ(m_host.m_iExtraUpdates, 12) << "two values for each of the six phases, the separation of the "
                                             "static world last";
    // MapLoading closes after the phases inside it, so its name is the last text shown.
    EXPECT_EQ(pStart->GetLoadingText(), "MapLoading");
    EXPECT_TRUE(m_game.LogHas("Loading progress 100.0 SeparatingStaticWorld"));
}

// Every failure of the load ends in the unload, which takes down what the
// load built and goes to the menus; a level given at start then ends the run.
TEST_F(MatchLoadState, EachLoadFailureReachesTheUnloadAndLeavesNothingBehind)
{
    struct CCase
    {
        const char* m_szLevel;
        bool m_bWithoutMatch;
        // The last player's class is no hero class.
        bool m_bUnknownClass;
        const char* m_szReason;
        const char* m_szAssertion;
    };
    const CCase akCases[] = {
        {"Demo_Tokyo", true, false, "the match actor cannot be created", nullptr},
        {"Nowhere", false, false, "the level's model does not load", nullptr},
        {"../Demo_Tokyo", false, false, "the level name is refused", nullptr},
        {"Demo Tokyo", false, false, "the level name is refused", nullptr},
        {"NoInfo", false, false, "the mechanisms' templates and links cannot be read",
         "MecaManager : Impossible to read the MecaInfo File"},
        {"Demo_Tokyo", false, true, "the game cannot be launched", "Unable to CreateHeroe"},
    };
    for (const CCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szLevel);
        m_game.ClearLog();
        m_host.m_vstrFailedLevels.clear();
        // Set in both directions, because the session keeps the value from the case before.
        // "Dragon" makes the third player's hero impossible to create.
        m_host.m_kLaunchSession.m_mapPlayers[2].m_sHeroType = kCase.m_bUnknownClass ? "Dragon" : "Executioner";
        Sdk::CState* pLoad = kCase.m_bWithoutMatch ? new CLoadWithoutMatch() : new Thalk::CStateGameMatchLoad();
        ASSERT_GT(Load(kCase.m_szLevel, pLoad, "CStateGameMenus"), 0);
        EXPECT_TRUE(m_game.LogHas(std::string("Match load failed : ") + kCase.m_szReason));
        if (kCase.m_szAssertion)
        {
            EXPECT_TRUE(m_game.LogHas(kCase.m_szAssertion));
        }
        EXPECT_TRUE(LogHasInOrder(BlockLines(UNLOAD_BLOCKS)));
        EXPECT_FALSE(m_game.LogHas("Enter CStateGameMatchPlay"));
        ASSERT_EQ(m_host.m_vstrFailedLevels.size(), 1u);
        // The host learns the name as it was given, a refused one such as "../Demo_Tokyo"
        // included; without a match the name is empty.
        EXPECT_EQ(m_host.m_vstrFailedLevels[0], kCase.m_bWithoutMatch ? "" : kCase.m_szLevel);
        EXPECT_EQ(m_pRoot->GetMatch(), nullptr);
        EXPECT_EQ(m_pRoot->GetNbChildren(), m_uiChildren);
        // The menus of this case leave for the next load.
        m_game.SetStepping(true);
        // Commands go before the states, so none of them is left to act on a later load. With the
        // stack empty the next Load pushes its state instead of replacing one.
        m_pRoot->ClearCommands();
        m_pRoot->PopAllStates();
        m_game.SetStepping(false);
        Step(2);
    }
    m_game.ClearLog();
    m_host.m_bEndRunAfterUnload = true;
    const int iFailedRuns = m_host.m_iFailedRuns;
    // -1 is the expected result: the run ends after the unload and the menus are not reached. The
    // limit of 60 steps replaces the 400 that would be spent waiting for them.
    EXPECT_EQ(Load("Nowhere", new Thalk::CStateGameMatchLoad(), "CStateGameMenus", 60), -1);
    EXPECT_EQ(m_host.m_iFailedRuns, iFailedRuns + 1) << "a level given at start ends the run after the unload";
    EXPECT_TRUE(m_game.LogHas("Begin CStateGameMatchUnloadEnd"));
}

// A desynchronised match leaves without waiting for the screen's transition.
TEST_F(MatchLoadState, ADesynchronisedMatchUnloadsWithoutWaitingForTheTransition)
{
    for (const bool bDesynchronized : {false, true})
    {
        SCOPED_TRACE(bDesynchronized);
        m_game.ClearLog();
        m_host.m_bDesynchronized = bDesynchronized;
        // Stays set through the five rounds below, so the transition does not end by itself.
        m_host.m_bTransition = true;
        m_game.SetStepping(true);
        m_pRoot->PushState(new Thalk::CStateGameMatchUnload(), 0);
        m_game.SetStepping(false);
        for (int i = 0; i < 5; ++i)
        {
            Step();
            m_pRoot->Update(20);
        }
        // The animation block is the third of UNLOAD_BLOCKS. With the transition still on, five
        // rounds get that far when the match is desynchronised and stay before it otherwise.
        EXPECT_EQ(m_game.LogHas("Begin CStateGameMatchUnloadAnims"), bDesynchronized);
        m_host.m_bTransition = false;
        ASSERT_GT(StepUntil("CStateGameMenus"), 0);
        m_game.SetStepping(true);
        m_pRoot->ClearCommands();
        m_pRoot->PopAllStates();
        m_game.SetStepping(false);
        Step(2);
    }
}

// The ground is the "Base_Ground" node: kept in the scene with "NotHide",
// otherwise taken out where the world put it; the root without one.
TEST(MatchLoadGround, BaseGroundIsKeptHiddenOrAbsent)
{
    struct CCase
    {
        const char* m_szProps;
        bool m_bGround;
        bool m_bKept;
    };
    // "Hide" and "NotHide " with a trailing space both lead to the ground being taken out: the
    // text has to match "NotHide" exactly.
    for (const CCase& kCase : {CCase{"NotHide", true, true}, CCase{nullptr, true, false}, CCase{"Hide", true, false},
                               CCase{"NotHide ", true, false}, CCase{nullptr, false, false}})
    {
        SCOPED_TRACE(kCase.m_szProps ? kCase.m_szProps : "(none)");
        NiNodePtr spLevel = new NiNode();
        NiNodePtr spLayer = new NiNode();
        // The layer gives the ground a transform worth keeping: its world x is 1 + -2 * 3 = -5,
        // its y is 2 and its world scale is -2.
        spLayer->SetTranslate(1.0f, 2.0f, 0.0f);
        spLayer->SetScale(-2.0f);
        spLevel->AttachChild(spLayer);
        NiNodePtr spGround = new NiNode();
        spGround->SetName(kCase.m_bGround ? "Base_Ground" : "Floor");
        spGround->SetTranslate(3.0f, 0.0f, 0.0f);
        if (kCase.m_szProps)
            spGround->AddExtraData("UserPropBuffer", new NiStringExtraData(kCase.m_szProps));
        spLayer->AttachChild(spGround);
        // Update computes the world transforms. The position is copied before TakeGround moves the
        // node, for the comparison afterwards.
        spLevel->Update(0.0f);
        const NiPoint3 kWorld = spGround->GetWorldTranslate();

        NiNodePtr spHolder;
        // spHolder comes back filled when the ground is taken out; it is then the node's new
        // parent and the object returned. It stays null when the ground is kept or absent.
        NiAVObject* pGround = CMatchLoad::TakeGround(spLevel, spHolder);
        if (!kCase.m_bGround)
        {
            EXPECT_EQ(pGround, spLevel.Get());
            EXPECT_EQ(spHolder.Get(), nullptr);
        }
        else if (kCase.m_bKept)
        {
            EXPECT_EQ(pGround, spGround.Get());
            EXPECT_EQ(spGround->GetParent(), spLayer.Get()) << "still drawn";
            EXPECT_EQ(spHolder.Get(), nullptr);
        }
        else
        {
            EXPECT_EQ(pGround, spHolder.Get());
            EXPECT_EQ(spGround->GetParent(), spHolder.Get());
            EXPECT_EQ(spLevel->GetObjectByName("Base_Ground"), nullptr) << "out of the drawn scene";
            EXPECT_EQ(spGround->GetWorldTranslate(), kWorld) << "where the world put it";
            EXPECT_EQ(spGround->GetWorldScale(), 2.0f) << "with the absolute scale";
        }
    }
}

TEST(MatchLoadSkin, TheSkinIndexComesFromTheLevelsTextWithoutCase)
{
    // 0 to 2 are the known skins and 3 stands for the rest: an unknown or empty name, no Skin, or
    // a Skin that is not inside LevelInfo.
    const std::pair<const char*, int> akCases[] = {
        {"<Level><LevelInfo><Skin>Pirate_Cave</Skin></LevelInfo></Level>", 0},
        {"<Level><LevelInfo><Skin>DRACULA</Skin></LevelInfo></Level>", 1},
        {"<Level><LevelInfo><Skin>egypt</Skin></LevelInfo></Level>", 2},
        {"<Level><LevelInfo><Skin>Unknown</Skin></LevelInfo></Level>", 3},
        {"<Level><LevelInfo><Skin>Mars</Skin></LevelInfo></Level>", 3},
        {"<Level><LevelInfo><Skin></Skin></LevelInfo></Level>", 3},
        {"<Level><LevelInfo></LevelInfo></Level>", 3},
        {"<Level><Skin>Egypt</Skin></Level>", 3},
    };
    for (const auto& [szText, iSkin] : akCases)
    {
        SCOPED_TRACE(szText);
        const std::unique_ptr<Sdk::CDataTree> spFile(
            Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, szText, false, false));
        ASSERT_NE(spFile, nullptr);
        EXPECT_EQ(CMatchLoad::GetSkinIndex(spFile.get()), iSkin);
    }
    // No file at all falls back to 3 as well, and the name for the out-of-range index 7 is
    // "Unknown".
    EXPECT_EQ(CMatchLoad::GetSkinIndex(nullptr), 3);
    EXPECT_STREQ(CMatchLoad::GetSkinName(2), "Egypt");
    EXPECT_STREQ(CMatchLoad::GetSkinName(7), "Unknown");
}

// The lighting skin of the level's file: its light model under the level's
// root, the match keeping the skin.
TEST_F(MatchLoadState, TheLevelGetsTheLightOfItsSkin)
{
    ASSERT_GT(Load("Demo_Tokyo", new Thalk::CStateGameMatchLoad(), "CStateGameMatchPlay"), 0);
    const Thalk::CActorMatch* pMatch = m_pRoot->GetMatch();
    ASSERT_NE(pMatch->GetLightObject(), nullptr);
    EXPECT_EQ(pMatch->GetLevelTheme(), 1);
    NiAVObject* pLight = pMatch->GetLevelObject()->GetRoot()->GetObjectByName("CurrentMainLight");
    ASSERT_NE(pLight, nullptr);
    EXPECT_EQ(pLight, pMatch->GetLightObject()->GetRoot());
    // The match still has a ground although the level no longer holds it, as in the ground test's
    // case without "NotHide".
    EXPECT_NE(pMatch->GetGround(), nullptr);
    EXPECT_EQ(pMatch->GetLevelObject()->GetRoot()->GetObjectByName("Base_Ground"), nullptr)
        << "Demo_Tokyo's ground carries no \"NotHide\"";
}

// The bytes have to be added as signed ones because the signedness of plain char depends on the
// platform, and the same players must give the same seed everywhere. For the byte 0xff the sum is
// 1 player + (-1) + 0 = 0.
TEST(MatchLoadSeed, TheSeedCountsThePlayersAndTheirSignedBytes)
{
    using P = Thalk::CMatchSeedPlayer;
    EXPECT_EQ(CMatchLoad::ComputeSeed({}), 0u);
    EXPECT_EQ(CMatchLoad::ComputeSeed({P{"A", 1, "", ""}}), 1u + 65u + 1u);
    // The class and the last text count byte by byte too: 2 players, 661 for the first and 68 for
    // the second make 731.
    EXPECT_EQ(CMatchLoad::ComputeSeed({P{"A", 1, "Thief", "c"}, P{"B", 2, "", ""}}),
              2u + (65u + 1u + 84u + 104u + 105u + 101u + 102u + 99u) + (66u + 2u));
    // Bytes above 127 count as negative, as a signed char.
    EXPECT_EQ(CMatchLoad::ComputeSeed({P{"\xff", 0, "", ""}}), 0u);
}

// A live match's seed comes from its players; the host then seeds both generators.
TEST_F(MatchLoadState, ALiveMatchIsSeededFromItsPlayers)
{
    // Replaces the player list the seed is made from, so the three heroes launched by the fixture
    // do not count. The seed is 1 + 65 + 1 + 496 for "Thief" = 563.
    m_host.m_vkPlayers = {{"A", 1, "Thief", ""}};
    m_host.m_kScriptBools["RandomDebug"] = true;
    ASSERT_GT(Load("Demo_Tokyo", new Thalk::CStateGameMatchLoad(), "CStateGameMatchPlay"), 0);
    const std::uint32_t uiSeed = CMatchLoad::ComputeSeed(m_host.m_vkPlayers);
    EXPECT_EQ(m_host.m_vuiSeeds, std::vector<std::uint32_t>{uiSeed});
    EXPECT_TRUE(m_game.LogHas("RandomSeed=" + std::to_string(uiSeed)));
}
} // namespace
