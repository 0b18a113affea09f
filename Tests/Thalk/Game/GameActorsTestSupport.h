/*
 * Lets tests run the game's root actor and its states with no window, sound or network. Recording
 * classes take the places the game asks for its host, its sound game and its renderer game; each
 * registers itself globally on construction and unregisters on destruction. A test sets their
 * public fields to choose what the game states are told, then reads the counters and lists the
 * same objects filled. The fixture at the end owns one of each, builds small configuration trees,
 * and then a test calls CreateRoot, Step and, for leaving, SendExit. The root has to be released
 * while the recorders are still alive, which the fixture's destructor and member order ensure.
 */
#pragma once

#include "Sdk/3d/3DVideoMode.h"
#include "Sdk/App/ActorTestGame.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Math/Random.h"
#include "Support/ScopedEnv.h"
#include "Thalk/DataInfo/ItemCatalogue.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Game/StateMsgs.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gfx/RendererGame.h"
#include "Thalk/Gui/GuiChat.h"
#include "Thalk/Sound/SoundGame.h"
#include "Thalk/Sound/SoundManager.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace GameActorsTest
{
// What the game states asked of the game.
class CTestHost : public Thalk::CGameActorsHost
{
public:
    // Registration is one global pointer, so keep one host alive at a time: a second one replaces
    // the first, and the destructor sets null whichever host is registered.
    CTestHost() { Thalk::SetGameActorsHost(this); }
    ~CTestHost() override { Thalk::SetGameActorsHost(nullptr); }

    const Sdk::CDataTree* GetGameConfig() const override { return m_pConfig.get(); }
    bool GetScriptBool(const std::string& strName, bool bDefault) const override
    {
        // "Test" is answered from m_bTest before the map or the default is looked at.
        // GetScriptBool("Test", true) is therefore false until a test sets m_bTest, and a "Test"
        // entry in m_kScriptBools has no effect.
        if (strName == "Test")
            return m_bTest;
        const auto it = m_kScriptBools.find(strName);
        // Other names fall back to the caller's default when the test gave no entry, so an absent
        // entry differs from one set to false.
        return it != m_kScriptBools.end() ? it->second : bDefault;
    }
    bool IsExitRequested() const override { return m_bExitRequested; }
    void ClearExitRequest() override { m_bExitRequested = false; }
    void EndRun() override { ++m_iEndRuns; }
    void EndRunOnFailure() override { ++m_iFailedRuns; }
    bool IsDirectLevelLaunch() const override { return m_bDirectLevel; }
    std::string GetDirectLevel() const override { return m_strLevel; }
    void OnMatchLoadFailed(const std::string& strLevel) override { m_vstrFailedLevels.push_back(strLevel); }
    bool EndsRunAfterUnload() const override { return m_bEndRunAfterUnload; }
    void OnMenusEntered() override { ++m_iMenusEntered; }
    void OnMatchSynchronised() override { ++m_iMatchSynchronised; }
    void RunExtraUpdate() override { ++m_iExtraUpdates; }
    void SeedGenerators(std::uint32_t uiSeed) override { m_vuiSeeds.push_back(uiSeed); }
    std::vector<Thalk::CMatchSeedPlayer> GetMatchPlayers() const override { return m_vkPlayers; }
    bool IsDesynchronized() const override { return m_bDesynchronized; }
    bool GetMousePickRay(Thalk::CPickRay& kRay) const override
    {
        // Without a ray the caller's kRay is left as it was, and the false result is the only sign
        // of it.
        if (m_pPickRay)
            kRay = *m_pPickRay;
        return m_pPickRay != nullptr;
    }
    void ChangeSync(bool bOn) override { m_vbSync.push_back(bOn); }
    bool IsHost() const override { return m_bHost; }
    void SendNetCommand(std::uint32_t uiType, std::uint32_t uiFirstWord) override
    {
        m_vCommands.push_back({uiType, uiFirstWord});
    }
    void SendCharacterCommand(const Thalk::CNetCommand& kCommand) override
    {
        m_vkCharacterCommands.push_back(kCommand);
    }
    Sdk::CRandomMT* GetSyncRandom() const override { return m_pRandom.get(); }
    void AppendTurnLog(const std::string& strText) override { m_vstrTurnLog.push_back(strText); }
    std::string GetAttackLogPath() const override { return m_strAttackLogPath; }
    void SetTimeScale(float fScale, std::size_t uiChannel) override
    {
        // Only channel 0 is kept. A scale set on another channel leaves m_fTimeScale alone, so a
        // test can't see it here.
        if (uiChannel == 0)
            m_fTimeScale = fScale;
    }
    void ResetTimeSources() override { ++m_iTimeResets; }
    bool GetVideoMode(int& iWidth, int& iHeight) const override
    {
        // The size is written even when m_bVideoMode is false; the flag changes the returned value
        // only.
        iWidth = 800;
        iHeight = 600;
        return m_bVideoMode;
    }
    void GetScreenSize(int& iWidth, int& iHeight) const override
    {
        // Only the width can be varied by a test; the height stays 600 to match GetVideoMode.
        iWidth = m_iScreenWidth;
        iHeight = 600;
    }
    void ChangeResolution(int iWidth, int iHeight) override { m_vResolutions.push_back({iWidth, iHeight}); }
    void SetRendererDrawing(bool bOn) override { m_bDrawing = bOn; }
    void SetSceneDrawing(bool bOn) override { m_bSceneDrawing = bOn; }
    void SetVideoInput(bool bActive, std::function<void()> fnExitVideo) override
    {
        m_bVideoInput = bActive;
        // Kept so that a test can call m_fnExitVideo itself and act as the player leaving the
        // video. Each call replaces the earlier function, also when bActive is false.
        m_fnExitVideo = std::move(fnExitVideo);
    }
    bool IsGuiTransitionRunning() const override { return m_bTransition; }
    void ShowMatchAlert(const std::string& strLabel) override { m_vstrAlerts.push_back(strLabel); }
    void ShowOkDialBox(const std::string& strTitleKey, const std::string& strTextKey) override
    {
        m_vstrDialBoxes.push_back(strTitleKey + "/" + strTextKey);
    }
    bool HasNetworkSession() const override { return m_bNetworkSession; }
    float GetRespawnTime(std::int32_t) const override { return m_fRespawnTime; }
    Thalk::CMatchRules GetMatchRules() const override { return m_kMatchRules; }
    void SetShowEndGameStats(bool bShow) override { m_vbShowEndGameStats.push_back(bShow); }
    void SetReturnToLearnToPlay(bool bReturn) override { m_vbReturnToLearnToPlay.push_back(bReturn); }
    const NiDirectionalLight* GetMainLight() const override { return m_pMainLight; }
    bool GetCameraControllerAngle(float& fAngle) const override
    {
        // As with the pick ray, fAngle is untouched when the test gives no angle.
        if (m_pfCameraAngle)
            fAngle = *m_pfCameraAngle;
        return m_pfCameraAngle != nullptr;
    }
    bool ActivateInputContext(const std::string& strName) override
    {
        // Switching on and off share one list, so the order between the two kinds is kept:
        // entering "Menu" and then leaving it gives "+Menu", "-Menu".
        m_vstrContexts.push_back("+" + strName);
        return true;
    }
    bool DeactivateInputContext(const std::string& strName) override
    {
        m_vstrContexts.push_back("-" + strName);
        return true;
    }
    std::uint32_t GetFrameDurationMs() const override { return m_uiFrameMs; }
    bool GetMouse(float& fX, float& fY, float& fWheel) const override
    {
        // The three values are copied out even while m_bMouse is false; a caller has to go by the
        // result. They are not reset after a read, so the same movement is reported again on the
        // next call.
        fX = m_afMouse[0];
        fY = m_afMouse[1];
        fWheel = m_afMouse[2];
        return m_bMouse;
    }
    std::string GetUserFolder() const override { return m_strUserFolder; }
    // Each message as its colour and label, then " <name>=<value>" per parameter.
    void AddMatchMessage(const std::string& strLabel, const std::map<std::string, std::string>& mapParameters,
                         const std::string& strColour) override
    {
        std::string strLine = strColour + strLabel;
        // The map is walked in key order, not in the order the parameters were added. Colour
        // "red", label "Kill" and parameters b=2, a=1 give "redKill a=1 b=2", with no space
        // between colour and label.
        for (const auto& [strName, strValue] : mapParameters)
            strLine += " " + strName + "=" + strValue;
        m_vstrMatchMessages.push_back(strLine);
    }
    void GetLaunchSession(Thalk::CLaunchSession& kSession) const override { kSession = m_kLaunchSession; }
    std::unique_ptr<Thalk::CGuiChatHost> MakeMatchChatHost(std::function<void(const std::string&)> fnHistory,
                                                           bool bLive) override
    {
        return m_fnMatchChatHost ? m_fnMatchChatHost(std::move(fnHistory), bLive) : nullptr;
    }

    // A lobby player of the launch session with the direct launch's items.
    void AddLaunchPlayer(std::uint32_t uiId, const std::string& strClass, std::uint32_t uiTeam)
    {
        // The subscript creates the entry when the id is new; a second call with the same id
        // overwrites the fields below instead of adding another player.
        Thalk::NetPlayerInfo& kPlayer = m_kLaunchSession.m_mapPlayers[uiId];
        kPlayer.m_uiId = uiId;
        kPlayer.m_uiTeam = uiTeam;
        // The hero id is offset by one, so the two ids of a player differ and a mix-up shows.
        // AddLaunchPlayer(2, "Mage", 1) gives player id 2, team 1, hero id 3, player name
        // "Player2" and character name "Mage2".
        kPlayer.m_uiHeroId = uiId + 1;
        kPlayer.m_sHeroType = strClass;
        kPlayer.m_sPlayerName = "Player" + std::to_string(uiId);
        kPlayer.m_sCharacterName = strClass + std::to_string(uiId);
        kPlayer.m_Inventory = Thalk::MakeNetInventory(Thalk::GetDirectLaunchInventory(strClass));
    }

    // The HUD chat's side of the game; none while it is empty.
    std::function<std::unique_ptr<Thalk::CGuiChatHost>(std::function<void(const std::string&)>, bool)>
        m_fnMatchChatHost;
    // Empty: the match launch creates no hero.
    Thalk::CLaunchSession m_kLaunchSession;
    // Null until a test or the fixture fills it, and GetGameConfig then returns null. The host
    // owns the tree and hands out a plain pointer, so replacing it invalidates pointers given out
    // earlier.
    std::unique_ptr<Sdk::CDataTree> m_pConfig;
    // The level the match load reads from the "Level" variable.
    std::string m_strLevel;
    std::vector<std::string> m_vstrFailedLevels;
    bool m_bEndRunAfterUnload = false;
    int m_iMenusEntered = 0;
    int m_iExtraUpdates = 0;
    std::vector<std::uint32_t> m_vuiSeeds;
    std::vector<Thalk::CMatchSeedPlayer> m_vkPlayers;
    bool m_bDesynchronized = false;
    std::unique_ptr<Sdk::CRandomMT> m_pRandom = std::make_unique<Sdk::CRandomMT>();
    bool m_bTest = false;
    bool m_bNetworkSession = false;
    std::vector<Thalk::CNetCommand> m_vkCharacterCommands;
    float m_fRespawnTime = 0.0f;
    Thalk::CMatchRules m_kMatchRules;
    std::vector<bool> m_vbShowEndGameStats;
    std::vector<bool> m_vbReturnToLearnToPlay;
    std::map<std::string, bool> m_kScriptBools;
    bool m_bExitRequested = false;
    bool m_bHost = false;
    bool m_bVideoMode = true;
    bool m_bDrawing = true;
    bool m_bSceneDrawing = true;
    bool m_bVideoInput = false;
    bool m_bTransition = false;
    int m_iScreenWidth = 800;
    int m_iEndRuns = 0;
    int m_iFailedRuns = 0;
    bool m_bDirectLevel = false;
    // The mouse ray while the test gives one.
    std::unique_ptr<Thalk::CPickRay> m_pPickRay;
    // Borrowed: the test that sets it keeps the light alive for as long as the game may ask for
    // it.
    const NiDirectionalLight* m_pMainLight = nullptr;
    // The camera controller's angle while the test gives one.
    std::unique_ptr<float> m_pfCameraAngle;
    int m_iTimeResets = 0;
    float m_fTimeScale = 1.0f;
    std::vector<bool> m_vbSync;
    int m_iMatchSynchronised = 0;
    std::vector<std::string> m_vstrTurnLog;
    std::vector<std::string> m_vstrAlerts;
    std::vector<std::string> m_vstrDialBoxes;
    // The input contexts switched, "+name" on and "-name" off.
    std::vector<std::string> m_vstrContexts;
    // Reported as a fixed value and not derived from the fixture's steps: it stays 20 while Step
    // advances by 50 ms, unless a test changes it.
    std::uint32_t m_uiFrameMs = 20;
    // The mouse's movement (x, y) and wheel while m_bMouse is set.
    bool m_bMouse = false;
    float m_afMouse[3] = {0.0f, 0.0f, 0.0f};
    std::string m_strUserFolder;
    std::vector<std::string> m_vstrMatchMessages;
    // Empty: the attack-log switch is off.
    std::string m_strAttackLogPath;
    // Pairs of command type and first word, in sending order. Character commands go to their own
    // list, so the order between the two lists is not recorded.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_vCommands;
    std::vector<std::pair<int, int>> m_vResolutions;
    std::function<void()> m_fnExitVideo;
};

// A ticket that carries its group only as a name, which is what the sound manager below needs to
// label its events. It has no real group, so GetGroup returns null.
class CTestTicket : public Sdk::CSoundTicket
{
public:
    explicit CTestTicket(std::string strGroup) : m_strGroup(std::move(strGroup)) {}
    int Next() override { return 0; }
    Sdk::CSoundGroup* GetGroup() const override { return nullptr; }

    std::string m_strGroup;
};

// A silent manager that hands out tickets and records what is done with them.
class CTestSoundManager : public Thalk::CSoundManagerDummy
{
public:
    Sdk::CSoundTicket* CreateTicket(const std::string& strGroup) override
    {
        // The manager owns the tickets and callers get plain pointers. Growth of the vector moves
        // the owning pointers and not the tickets, so earlier pointers stay valid.
        m_vpTickets.push_back(std::make_unique<CTestTicket>(strGroup));
        m_vstrEvents.push_back("create " + strGroup);
        return m_vpTickets.back().get();
    }
    // Only records the release. The ticket itself lives until the manager goes, so a later call
    // with the same pointer still finds its group name.
    void ReleaseTicket(Sdk::CSoundTicket* pTicket) override { m_vstrEvents.push_back("release " + Group(pTicket)); }
    bool Play(Sdk::CSoundTicket* pTicket) override
    {
        m_vstrEvents.push_back("play " + Group(pTicket));
        return true;
    }
    bool Stop(Sdk::CSoundTicket* pTicket) override
    {
        m_vstrEvents.push_back("stop " + Group(pTicket));
        return true;
    }
    bool PlayAt(Sdk::CSoundTicket* pTicket, const Sdk::Math::CVector3& vPosition, ::CSoundChannel**) override
    {
        // The coordinates are cut towards zero to keep the text stable: group "Hit" at (12.9,
        // -3.7) is recorded as "play Hit at 12 -3". The z value is not recorded, and the channel
        // argument is neither read nor written.
        m_vstrEvents.push_back("play " + Group(pTicket) + " at " + std::to_string(static_cast<int>(vPosition.x)) + " " +
                               std::to_string(static_cast<int>(vPosition.y)));
        return true;
    }
    bool LoadGroups(const Sdk::CDataTree* pNode) override
    {
        // Nothing is loaded; the node's name, or "none" for a null node, shows which set of groups
        // was asked for.
        m_vstrEvents.push_back("load " + (pNode ? pNode->m_strName : std::string("none")));
        return true;
    }
    bool UnloadGroups(const Sdk::CDataTree* pNode) override
    {
        m_vstrEvents.push_back("unload " + (pNode ? pNode->m_strName : std::string("none")));
        return true;
    }

    static std::string Group(Sdk::CSoundTicket* pTicket)
    {
        // The cast yields null for a null pointer and also for a ticket of another class, so both
        // are recorded as "null".
        auto* pTest = dynamic_cast<CTestTicket*>(pTicket);
        return pTest ? pTest->m_strGroup : std::string("null");
    }

    std::vector<std::unique_ptr<CTestTicket>> m_vpTickets;
    std::vector<std::string> m_vstrEvents;
};

// The sound layer's view of the game: only its sound manager matters here.
class CTestSoundGame : public Thalk::CSoundGame
{
public:
    CTestSoundGame() { Thalk::SetSoundGame(this); }
    ~CTestSoundGame() override { Thalk::SetSoundGame(nullptr); }

    // Null until a manager is attached, as the fixture does in its constructor. The manager is
    // borrowed and must outlive its use through this object.
    Thalk::CSoundManager* GetSoundManager() override { return m_pManager; }
    Sdk::CRandomMT* GetLocalRandom() override { return nullptr; }
    Sdk::CFileSystem* GetFileSystem() override { return nullptr; }
    bool GetScriptBool(const std::string&, bool bDefault) override { return bDefault; }
    bool GetSoundHardware() override { return false; }
    float GetMusicVolume() override { return 1.0f; }
    void SetMusicVolume(float) override {}
    float GetFxVolume() override { return 1.0f; }
    void SetFxVolume(float) override {}
    float GetClockScale() override { return 1.0f; }
    bool GetListenerCamera(Sdk::Math::CVector3&, Sdk::Math::CVector3&) override { return false; }
    bool HasActor(const Sdk::CID&) override { return false; }
    bool GetActorPosition(const Sdk::CID&, Sdk::Math::CVector3&) override { return false; }
    void CheckNextMusic(Thalk::CSoundTicket*) override {}

    Thalk::CSoundManager* m_pManager = nullptr;
};

// A match actor with an in-match interface and a level theme, made from
// any init record.
class CStubMatch : public Thalk::CActorMatch
{
    SDK_CLASS_DESC(CStubMatch, Thalk::CActorMatch)

public:
    // Calls CActor::Init directly and skips the one of CActorMatch, which is why no match-specific
    // init record is needed. What CActorMatch would set up there can't be relied on in this class.
    bool Init(const Sdk::CActorInit* pInit) override { return Thalk::CActor::Init(pInit); }
    bool IsRunningInstance() const override { return false; }
    bool HasRunningInstanceState() const override { return false; }
    bool HasMatchInterface() const override { return true; }
    // This and the other counting overrides replace the base behaviour and don't call it, so a
    // test sees that the call came but none of its usual effects.
    void LeaveOnlineGame() override { ++m_iLeaves; }
    int GetLevelTheme() const override { return m_iTheme; }
    void ResetIdleTimes() override { ++m_iIdleResets; }
    void OnMatchEnd() override { ++m_iMatchEnds; }
    bool IsLocalPlayerId() const override { return m_bKeepsLocalPlayer; }

    int m_iMatchEnds = 0;
    bool m_bKeepsLocalPlayer = false;
    int m_iLeaves = 0;
    int m_iTheme = 1;
    int m_iIdleResets = 0;
};

inline Sdk::CDataTree* AddNode(Sdk::CDataTree& parent, const std::string& strName)
{
    auto pNode = std::make_unique<Sdk::CDataTree>(strName);
    // Taken before the move, because pNode no longer holds the node afterwards. The parent owns
    // the node, so the result is valid only while the parent keeps it.
    Sdk::CDataTree* pRaw = pNode.get();
    parent.AddChild(std::move(pNode));
    return pRaw;
}

// The game renderer as its actor sees it: a renderer on the null device, the
// options' video mode and the window sizes asked for.
class CTestRendererGame : public Thalk::CRendererGame
{
public:
    CTestRendererGame()
    {
        ::Test::CScopedEnv kDevice("SKARVEL_DEVICE", "null");
        // The mode has to be filled before Init, which is given its address. The small size keeps
        // the frames cheap.
        m_kMode.m_uiWidth = 64;
        m_kMode.m_uiHeight = 48;
        m_kRenderer.SetShaderFolder(SKARVEL_SHADER_DATA);
        m_kRenderer.Init(&Sdk::CDataTree::GetEmpty(), nullptr, nullptr, &m_kMode, nullptr, nullptr);
        // Registered only once the renderer has been initialised, so code that finds this object
        // through the global gets a renderer that is set up. The destructor goes the opposite way
        // and unregisters before the release.
        Thalk::SetRendererGame(this);
    }
    ~CTestRendererGame() override
    {
        Thalk::SetRendererGame(nullptr);
        m_kRenderer.Release();
    }
    // A copy would not be the registered object, and its destructor would clear the registration
    // of the first one.
    CTestRendererGame(const CTestRendererGame&) = delete;
    CTestRendererGame& operator=(const CTestRendererGame&) = delete;

    // The renderer made again on the off-screen GL device, so that frames
    // can be read back (the device's settings stay until this game goes);
    // false where there is no OpenGL 3.3 context.
    bool ReopenOnGL()
    {
        // Both variables are set before Init runs again, and are held in members because they must
        // last beyond this function, unlike the local one in the constructor. The null-device
        // renderer is released before the outcome is known, so a test should skip its drawing
        // checks when this returns false.
        m_pGLDriver = std::make_unique<::Test::CScopedEnv>("SDL_VIDEODRIVER", "offscreen");
        m_pGLDevice = std::make_unique<::Test::CScopedEnv>("SKARVEL_DEVICE", "gl");
        m_kRenderer.Release();
        return m_kRenderer.Init(&Sdk::CDataTree::GetEmpty(), nullptr, nullptr, &m_kMode, nullptr, nullptr);
    }

    // The two flags let a test present a game without a renderer or without a video mode, while
    // the objects themselves stay alive.
    Thalk::CRenderer* GetRenderer() override { return m_bRenderer ? &m_kRenderer : nullptr; }
    Sdk::C3DVideoMode* Get3DVideoMode() override { return m_bMode ? &m_kMode : nullptr; }
    Sdk::CInputCommandManager* GetCommandManager() override { return m_pCommands; }
    std::string GetProductName() override { return "Shots"; }
    bool IsGlowWanted() override { return false; }
    void ResizeWindow(int iWidth, int iHeight) override { m_vWindowSizes.emplace_back(iWidth, iHeight); }

    // Before the renderer: they are restored after its release.
    std::unique_ptr<::Test::CScopedEnv> m_pGLDriver;
    std::unique_ptr<::Test::CScopedEnv> m_pGLDevice;
    Thalk::CRenderer m_kRenderer;
    // Declared after the renderer, so it is destroyed first; the release in the destructor body
    // comes before both, while the mode still exists.
    Sdk::C3DVideoMode m_kMode;
    bool m_bRenderer = true;
    bool m_bMode = true;
    Sdk::CInputCommandManager* m_pCommands = nullptr;
    std::vector<std::pair<int, int>> m_vWindowSizes;
};

// The root actor of a kit game, with a recording host and sound manager.
class CGameActorsFixture : public testing::Test
{
protected:
    // Game time of one step: Step(4) advances the game by 200 ms.
    static constexpr unsigned STEP_MS = 50;

    CGameActorsFixture()
    {
        // Asserts are on for the fixture's lifetime, and its destructor turns them off again only
        // after the root is released, so asserts raised during that release still count.
        Sdk::SetAssertsEnabled(true);
        m_host.m_pConfig = std::make_unique<Sdk::CDataTree>("Game");
        // Builds Game > Sound > FilesMenu and FilesMatch. These are the names a recorded "load" or
        // "unload" event shows when such a node is passed to the sound manager.
        Sdk::CDataTree* pSound = AddNode(*m_host.m_pConfig, "Sound");
        AddNode(*pSound, "FilesMenu");
        AddNode(*pSound, "FilesMatch");
        // Done before any root exists, so the actors find the recording manager from their
        // creation on.
        m_soundGame.m_pManager = &m_sound;
        for (const char* szChild : {"Debug", "SoundManager", "Gui", "Renderer"})
            AddNode(m_settings, szChild);
        // Deeper than one level: still found.
        AddNode(*AddNode(m_settings, "Match"), "Camera");
    }
    ~CGameActorsFixture() override
    {
        // Runs before the members are destroyed. A derived fixture's own members are already gone
        // at this point, so one whose members the states use has to call ReleaseRoot in its own
        // destructor; the call here then finds no root and returns.
        ReleaseRoot();
        Sdk::SetAssertsEnabled(false);
    }

    // Before what a derived fixture owns goes: the states use it to the end.
    void ReleaseRoot()
    {
        if (!m_pRoot)
            return;
        // Stepping is switched on around the release, as around the creation in CreateRoot,
        // because both happen outside PhysicStep.
        m_game.SetStepping(true);
        m_game.ReleaseActor(m_pRoot, false);
        m_game.SetStepping(false);
        m_pRoot = nullptr;
    }

    Thalk::CActorGame* CreateRoot()
    {
        // The init record is local and ends with this call, whereas the settings tree it points to
        // is a member and lives on.
        Thalk::CActorGameInit init(&m_settings);
        m_game.SetStepping(true);
        // Overwrites m_pRoot without releasing an earlier root, so call ReleaseRoot before
        // creating a second one.
        m_pRoot = m_game.CreateActor<Thalk::CActorGame>(&init, nullptr);
        m_game.SetStepping(false);
        // A failed creation leaves a default id here and returns null. The id is stored after
        // CreateActor returns, so it is not yet set while the root is being created.
        m_game.m_kRootId = m_pRoot ? m_pRoot->GetId() : Sdk::CID();
        return m_pRoot;
    }

    bool Step(int iCount = 1)
    {
        bool bOk = true;
        // PhysicStep stands left of && so that it runs even after a failure. With Step(3) and a
        // failing second step, the third still runs and the result is false; Step(0) does nothing
        // and returns true.
        for (int i = 0; i < iCount; ++i)
            bOk = m_game.PhysicStep(STEP_MS) && bOk;
        return bOk;
    }

    // The class of an actor's current state; empty without one.
    static std::string StateOf(const Sdk::CStateMachine* pMachine)
    {
        // A null machine is accepted too and gives the same empty name as a machine without a
        // state, so a test can compare the result without checking first.
        const Sdk::CState* pState = pMachine ? pMachine->GetState() : nullptr;
        return pState ? pState->GetClassDesc()->GetName() : std::string();
    }

    void SendExit()
    {
        // The flag is raised before the message goes out, so a state that asks the host while
        // handling it already sees the request. It stays set until the game calls
        // ClearExitRequest. A root must exist, since m_pRoot is used unchecked.
        m_host.m_bExitRequested = true;
        Thalk::CStateMsgExit message;
        m_pRoot->SendMessage(&message, true);
    }

    // The order of these members matters, as they are destroyed from last to first: the game goes
    // before the settings, the renderer, the sound objects and the host that its actors may use.
    // m_sound precedes m_soundGame, so the sound game is unregistered before its manager goes.
    CTestHost m_host;
    CTestSoundManager m_sound;
    CTestSoundGame m_soundGame;
    CTestRendererGame m_rendererGame;
    Sdk::CDataTree m_settings{"Game"};
    ::Test::CActorTestGame m_game;
    // Not owned through this pointer: the actor is created and released by m_game. Null before
    // CreateRoot and after ReleaseRoot.
    Thalk::CActorGame* m_pRoot = nullptr;
};
} // namespace GameActorsTest
