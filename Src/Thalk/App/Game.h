#pragma once

#include "Sdk/App/Game.h"
#include "Sdk/Common/Signal.h"
#include "Sdk/Math/Random.h"
#include "Sdk/Utility/Any.h"
#include "Thalk/App/GameGuiLink.h"
#include "Thalk/App/GameSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
class CFileSystem;
class CInputContext;
class CInputKey;
class CLog;
class CTimeSourceQueue;
class CProfiler;
} // namespace Sdk

namespace Thalk
{
class CActorGame;
class CDatabases;
class CGamePlayParameters;
class CLocalize;
class CLocalizelanguages;
class CGameActorsLink;
class CGameDebugLink;
class CGameGuiActorLink;
class CGameItemLink;
class CGameCardLink;
class CGameReplayScreenLink;
class CCmdLine;
class CGameCenter;
class CGameCenterLink;
class CGameInputs;
class CGamePlayParameters;
class CGameScript;
class CGameSound;
class CGameRenderer;
class CLog;
class CNetManager;
class COutput;
class CProduct;
class CRenderer;
class CGuiManager;
class CSoundManager;
class CUserData;

// Logs the draws and seedings of the synchronised generator with the
// caller's name and line, which the drawing code sets first.
class CRandomEventHandler final : public Sdk::CRandomEventHandler
{
public:
    void SetCaller(const char* szCaller, int iLine);
    void OnRandom(std::uint32_t uiValue) override;
    void OnRandomize(std::uint32_t uiSeed) override;

    void SetGenerator(const Sdk::CRandomMT* pGenerator) { m_pGenerator = pGenerator; }

private:
    Sdk::CLog* LogAtCaller() const;

    std::string m_strCaller;
    int m_iLine = 0;
    const Sdk::CRandomMT* m_pGenerator = nullptr;
};

// The program's application object: the kit game with the game's services
// brought up as an ordered list of systems, the frame with its fixed steps
// through the match networking's gate, the configuration, the file systems
// and the logs. Exactly one exists; the rest of the program reaches it with
// GetGame.
class CGame : public Sdk::CGame
{
    SDK_CLASS_DESC(CGame, Sdk::CGame)

public:
    static constexpr std::uint32_t DEFAULT_STEP_MS = 50;
    static constexpr std::uint32_t DEFAULT_CUSTOM_STEP_MS = 20;
    static constexpr std::uint32_t RANDOM_SEED = 4357;
    static constexpr int MAX_CAUGHT_EXCEPTIONS = 3;
    static constexpr const char* CONFIG_FILE = "Config.xml";
    static constexpr const char* LOG_NAME = "Skarvel";
    static constexpr const char* USER_FOLDER = "Skarvel";
    static constexpr const char* DATA_FOLDER = "Data";

    CGame();
    ~CGame() override;

    bool Init() override;
    bool Step() override;
    void Release() override;
    bool WantsRestart() override;
    void OnActivate(bool bActive) override;
    void RequestExit() override;
    int OnExit() override;

    // An error reported while no message box can show it ends the run as a
    // failure.
    void RequestExitOnError();

    // Kit application slots.
    Sdk::COutput* GetOutput() override;
    Sdk::CLog* GetLog() override;
    Sdk::CLog* GetNetLog() override;
    std::uint32_t GetPhysicStepMs() override;
    void ResetTimeSources() override;
    bool Update(const std::uint32_t& uiFrameMs) override;
    bool StepPhysics() override;
    bool CreateCmdLine() override;
    bool InitMemory() override;
    bool InitFileSystem() override;
    bool InitLogs() override;
    bool InitOutput() override;
    void ReleaseOutput() override;
    void ReleaseLogs() override;
    void ReleaseFileSystem() override;

    // One fixed step of every system, then the kit's life-time step.
    virtual bool StepSystems(std::uint32_t uiStepMs);
    bool UpdateSystems(std::uint32_t uiFrameMs);
    // Null before the start-up made it.
    Sdk::CProfiler* GetProfiler() const { return m_pProfiler.get(); }
    bool StepAllSystems(std::uint32_t uiStepMs);

    // Configuration and working directory.
    bool CheckWorkingDirectory(const Sdk::CDataTree* pSettings);
    bool LoadGameConfig(const Sdk::CDataTree* pSettings);
    void ReleaseGameConfig();
    bool ReloadGameConfig();
    // The "Game" node of the configuration, or null.
    const Sdk::CDataTree* GetGameConfig() const;

    // Time scales: the clock runs at the product of every channel's factor.
    void SetTimeScale(float fScale, std::size_t uiChannel);
    float GetTimeScale(std::size_t uiChannel) const;
    void SetTimeChannelPaused(bool bPaused, std::size_t uiChannel);
    std::uint32_t GetFrameDurationMs() const;
    float GetClockScale() const { return Sdk::CApp::GetTimeScale(); }
    void SetRandomDebug(bool bOn);

    // Services.
    bool IsDirectLevelLaunch() const { return m_bDirectLevel; }
    bool IsNetCommandLine() const { return m_bNetCommandLine; }
    bool IsDebug() const;
    bool IsScreenMode() const;
    bool IsExitRequested() const { return m_bExitRequested; }
    // The root actor; null outside the "Actors" system.
    CActorGame* GetActor() const { return m_pActorGame; }
    // Ends the frame loop at the end of this frame; the run ends through
    // Release as after any other stop.
    void EndRun() { Sdk::CGame::RequestExit(); }
    void ClearExitRequest() { m_bExitRequested = false; }
    // A run that only rewrote the level files ends here with exit code 0,
    // its log written through.
    [[noreturn]] void EndLevelConversion();
    bool IsInactive() const { return m_bInactive; }
    bool IsGameStarting() const { return m_bGameStarting; }
    void SetGameStarting(bool bStarting) { m_bGameStarting = bStarting; }
    // The next frame's network update replaces the network manager (false: it does not).
    void SetNetResetRequest(bool bReset) { m_bResetNetwork = bReset; }
    bool IsNetResetRequested() const { return m_bResetNetwork; }
    bool GetShowEndGameStats() const { return m_bShowEndGameStats; }
    void SetShowEndGameStats(bool bShow) { m_bShowEndGameStats = bShow; }
    bool GetReturnToLearnToPlay() const { return m_bReturnToLearnToPlay; }
    void SetReturnToLearnToPlay(bool bReturn) { m_bReturnToLearnToPlay = bReturn; }
    bool IsAttackLogEnabled() const { return m_bAttackLog; }
    void SetDataChecksums(std::uint32_t uiFx, std::uint32_t uiStateFx);
    // "Marrak", the build stamp and the eight hexadecimal digits of the sum
    // of the FX and state-FX checksums.
    std::string MakeSessionName() const;
    bool CompactMemory();
    // A level's command: a word and its parameters ("PAUSE" "1").
    void RunLevelCommand(const std::vector<std::string>& vstrWords);
    void OnAltF4() { m_bExitRequested = true; }
    bool LoadInputContexts();
    // Input contexts by name, without regard to case: false for an unknown
    // name; deactivating one that is not active answers false too.
    bool ActivateInputContext(const std::string& strName);
    // An OK box of those title and text labels, in the player's language;
    // the labels go to the log too.
    void ShowOkDialBox(const std::string& strTitleKey, const std::string& strTextKey);
    bool DeactivateInputContext(const std::string& strName);
    void AddActiveInputContext(Sdk::CInputContext* pContext);
    bool RemoveActiveInputContext(Sdk::CInputContext* pContext);
    // The "Inputs" system: input manager, devices and contexts; null outside it.
    CGameInputs* GetInputs() const { return m_pInputs.get(); }
    void OnChar(unsigned uiCode) override;
    void OnKey(bool bDown, unsigned uiScanCode) override;
    void OnMouseButton(bool bDown) override;
    // The mouse device follows the window's size.
    bool Resize(int iWidth, int iHeight) override;
    // The handler of the "ALTF4" command.
    void OnQuitCommand(Sdk::CInputKey* pKey);
    // The handler of the "ToggleFullscreen" command (Alt+Return).
    void OnToggleFullscreenCommand(Sdk::CInputKey* pKey);
    // "Debug" switches the debug flag and the "Debug" input context,
    // "DebugRandom" the random-draw logging.
    void OnScriptVariableChanged(const std::string& strName, const Sdk::CAny& value);

    Sdk::CFileSystem* GetUserFS() const { return m_pUserFS.get(); }
    CCmdLine* GetGameCmdLine() const { return m_pCmdLine.get(); }
    CGameScript* GetGameScript() const { return m_pGameScript.get(); }
    CUserData* GetUserData() const { return m_pUserData.get(); }
    CLocalizelanguages* GetLanguages() const { return m_pLanguages.get(); }
    CDatabases* GetDatabases() const { return m_pDatabases.get(); }
    CLocalize* GetLocalize() const { return m_pLocalize.get(); }
    CProduct* GetProduct() const { return m_pProduct.get(); }
    // The settings of the game to create or play; null before Init loads them.
    CGamePlayParameters* GetGamePlayParameters() const { return m_pGamePlayParameters.get(); }
    CRenderer* GetRenderer() const { return m_pRenderer.get(); }
    CGuiManager* GetGuiManager() const { return m_pGuiManager.get(); }
    // Null when the game has no sound manager.
    CSoundManager* GetSoundManager() const { return m_pSoundManager.get(); }
    CGameCenter* GetGameCenter() const { return m_pGameCenter.get(); }
    CGameCenterLink* GetGameCenterLink() const { return m_pGameCenterLink.get(); }
    CNetManager* GetNetManager() const { return m_pNetManager.get(); }
    Sdk::CRandomMT* GetSyncRandom() const { return m_pSyncRandom.get(); }
    Sdk::CRandomMT* GetLocalRandom() const { return m_pLocalRandom.get(); }
    CRandomEventHandler* GetRandomEventHandler() const { return m_pRandomHandler.get(); }
    bool IsRandomDebug() const { return m_bRandomDebug; }
    const std::vector<std::unique_ptr<CGameSystem>>& GetSystems() const { return m_vpSystems; }
    const std::string& GetCaption() const { return m_strCaption; }
    // The display gamma the "Window properties" system set; 0 for none.
    float GetDisplayGamma() const { return m_fDisplayGamma; }
    std::uint32_t GetCustomStepMs() const { return m_uiCustomStepMs; }
    Sdk::CTimeSourceQueue* GetCustomTimeSource() const { return m_pCustomSource.get(); }
    int GetRunCount() const { return m_iRunCount; }
    // Fixed steps that reached the systems since Init.
    std::uint32_t GetStepsRun() const { return m_uiStepsRun; }
    // No further step runs in this frame: what the frame's update shows is
    // the state of the step that asked, until the next frame steps on.
    void EndFrameSteps() { m_bFrameStepsEnded = true; }
    const std::string& GetLanguage() const { return m_strLanguage; }
    // Whether Init got through every step; whether the run ended on a
    // failure (the exit code is then not 0).
    bool HasStarted() const { return m_bStarted; }
    bool HasFailed() const { return m_bFailed; }
    // Whether the game's states are done: the normal end of the run.
    bool HasRunEnded() const { return m_bRunEnded; }

protected:
    // The systems' operations, virtual so that a derived game can replace one.
    virtual bool InitProduct(const Sdk::CDataTree* pSettings);
    virtual void ReleaseProduct();
    virtual bool InitLanguages(const Sdk::CDataTree* pSettings);
    virtual void ReleaseLanguages();
    virtual bool InitUserData(const Sdk::CDataTree* pSettings);
    virtual void ReleaseUserData();
    virtual bool InitCommandLine(const Sdk::CDataTree* pSettings);
    virtual bool InitWindowProperties(const Sdk::CDataTree* pSettings);
    virtual void ReleaseWindowProperties();
    virtual bool InitRandom(const Sdk::CDataTree* pSettings);
    virtual void ReleaseRandom();
    virtual bool InitProcess(const Sdk::CDataTree* pSettings);
    virtual bool InitScript(const Sdk::CDataTree* pSettings);
    virtual void ReleaseScript();
    virtual bool InitDatabase(const Sdk::CDataTree* pSettings);
    virtual void ReleaseDatabase();
    virtual bool InitLocalize(const Sdk::CDataTree* pSettings);
    virtual void ReleaseLocalize();
    virtual bool InitInputs(const Sdk::CDataTree* pSettings);
    virtual void ReleaseInputs();
    virtual bool UpdateInputs(std::uint32_t uiFrameMs);
    virtual bool StepInputs(std::uint32_t uiStepMs);
    virtual bool InitSound(const Sdk::CDataTree* pSettings);
    virtual void ReleaseSound();
    virtual bool UpdateSound(std::uint32_t uiFrameMs);
    virtual bool InitRenderer(const Sdk::CDataTree* pSettings);
    virtual void ReleaseRenderer();
    virtual bool UpdateRenderer(std::uint32_t uiFrameMs);
    // The player cannot see the window: it is minimised, or hidden after it
    // was shown (a window never shown is one drawn for pictures alone).
    virtual bool IsWindowUnseen();
    virtual bool InitGui(const Sdk::CDataTree* pSettings);
    virtual void ReleaseGui();
    virtual bool UpdateGui(std::uint32_t uiFrameMs);
    virtual bool StepGui(std::uint32_t uiStepMs);
    virtual bool InitGameCenter(const Sdk::CDataTree* pSettings);
    virtual void ReleaseGameCenter();
    virtual bool UpdateGameCenter(std::uint32_t uiFrameMs);
    virtual bool StepGameCenter(std::uint32_t uiStepMs);
    virtual bool InitNet(const Sdk::CDataTree* pSettings);
    virtual void ReleaseNet();
    virtual bool UpdateNet(std::uint32_t uiFrameMs);
    virtual bool StepNet(std::uint32_t uiStepMs);
    virtual bool InitActors(const Sdk::CDataTree* pSettings);
    virtual void ReleaseActors();
    virtual bool UpdateActors(std::uint32_t uiFrameMs);
    virtual bool StepActors(std::uint32_t uiStepMs);
    virtual bool InitPostInitScript(const Sdk::CDataTree* pSettings);
    virtual bool InitTimingSystem(const Sdk::CDataTree* pSettings);
    virtual void ReleaseTimingSystem();

    // The network manager the "Net" system makes.
    virtual std::unique_ptr<CNetManager> CreateNetManager();
    // How many copies of the game ran before this one (names the log files).
    virtual int GetLogInstanceIndex();
    // (Re)creates the main window at that size; false when it cannot be made.
    virtual bool ApplyVideoMode(int iWidth, int iHeight);

    void SFLB_ClearMembers();
    void SetCaption(const std::string& strCaption) { m_strCaption = strCaption; }
    void SetResetNetwork(bool bReset) { m_bResetNetwork = bReset; }

private:
    bool InitBaseSystems();
    bool RegisterSystems();
    bool InitSystemsFrom(std::size_t uiFirst);
    bool OnSystemStopped(const CGameSystem& system);
    void ReleaseSystems();
    void AddSystem(const char* szName, const char* szSection, CGameSystem::FInit pfnInit,
                   CGameSystem::FRelease pfnRelease = nullptr, CGameSystem::FUpdate pfnUpdate = nullptr,
                   CGameSystem::FUpdate pfnStep = nullptr);
    bool FinishInit();
    bool StepFrame();
    bool RunFixedStep(std::uint32_t uiStepMs, bool& bMayStep, bool& bLate);
    bool OnCaughtException(const char* szWhat);
    void WriteMemoryDump(const char* szWhat);
    std::string LoadConfigError();
    Sdk::CDataTree* LoadConfigDocument();
    void MountBigFiles();
    bool CreateNet(const Sdk::CDataTree* pSettings);
    bool CreateRootActor(const Sdk::CDataTree* pSettings);
    void DestroyNet();
    void RemoveOldLogs();
    void CloseLogs();
    void ApplyTimingFilters(const Sdk::CDataTree* pTiming);
    bool ApplyCustomSource(const Sdk::CDataTree* pTiming);
    void LogNetCommandLine();
    void PrepareDirectLaunch();
    void ApplyScriptFlags();
    void CheckLanguage();
    void ApplyKeyboardLayout();
    void ForgetGameCenter();

    std::vector<std::unique_ptr<CGameSystem>> m_vpSystems;
    std::unique_ptr<Sdk::CDataTree> m_pGameConfig;
    // Documents replaced by a reload: their nodes may still be held.
    std::vector<std::unique_ptr<Sdk::CDataTree>> m_vpOldConfigs;
    std::unique_ptr<CLog> m_pLog;
    std::unique_ptr<CLog> m_pNetLog;
    std::unique_ptr<COutput> m_pOutput;
    std::unique_ptr<Sdk::CFileSystem> m_pUserFS;
    std::unique_ptr<CCmdLine> m_pCmdLine;
    std::unique_ptr<CGameScript> m_pGameScript;
    Sdk::CSlot2<void, const std::string&, const Sdk::CAny&> m_scriptVariableSlot{
        Sdk::CFunction<void(const std::string&, const Sdk::CAny&)>::Bind<&CGame::OnScriptVariableChanged>(this)};
    std::unique_ptr<CUserData> m_pUserData;
    std::unique_ptr<CProduct> m_pProduct;
    std::unique_ptr<CLocalizelanguages> m_pLanguages;
    std::unique_ptr<CDatabases> m_pDatabases;
    std::unique_ptr<CLocalize> m_pLocalize;
    std::unique_ptr<CRenderer> m_pRenderer;
    bool m_bWindowShown = false;
    // The frames an unseen window has waited out since it was last drawn,
    // and their time, which its next drawn frame's animations take.
    std::uint32_t m_uiUnseenFrames = 0;
    std::uint32_t m_uiUnseenMs = 0;
    std::unique_ptr<CGameRenderer> m_pRendererGame;
    std::unique_ptr<CGuiManager> m_pGuiManager;
    CGameGuiLink m_kGuiLink{*this};
    std::unique_ptr<CGameInputs> m_pInputs;
    // A scripted input's view of the log, for its awaits.
    std::unique_ptr<Sdk::CLogOutput> m_pInputScriptLog;
    std::unique_ptr<CGameSound> m_pSoundGame;
    std::unique_ptr<CSoundManager> m_pSoundManager;
    std::unique_ptr<CGameCenter> m_pGameCenter;
    std::unique_ptr<CGameCenterLink> m_pGameCenterLink;
    std::unique_ptr<CGameActorsLink> m_pActorsLink;
    std::unique_ptr<CGameGuiActorLink> m_pGuiActorLink;
    std::unique_ptr<CGameReplayScreenLink> m_pReplayScreenLink;
    std::unique_ptr<CGameDebugLink> m_pDebugLink;
    std::unique_ptr<CGameItemLink> m_pItemLink;
    std::unique_ptr<CGameCardLink> m_pCardLink;
    CActorGame* m_pActorGame = nullptr;
    std::unique_ptr<CNetManager> m_pNetManager;
    std::unique_ptr<Sdk::CRandomMT> m_pSyncRandom;
    std::unique_ptr<Sdk::CRandomMT> m_pLocalRandom;
    std::unique_ptr<CRandomEventHandler> m_pRandomHandler;
    std::unique_ptr<Sdk::CTimeSourceQueue> m_pCustomSource;
    std::unique_ptr<Sdk::CProfiler> m_pProfiler;
    std::unique_ptr<CGamePlayParameters> m_pGamePlayParameters;
    std::vector<float> m_vfTimeScales;
    std::string m_strCaption;
    std::string m_strLanguage;
    float m_fDisplayGamma = 0.0f;
    std::uint32_t m_uiStepMs = DEFAULT_STEP_MS;
    std::uint32_t m_uiDefaultStepMs = DEFAULT_STEP_MS;
    std::uint32_t m_uiCustomStepMs = DEFAULT_CUSTOM_STEP_MS;
    std::uint32_t m_uiFxChecksum = 0;
    std::uint32_t m_uiStateFxChecksum = 0;
    int m_iRunCount = 0;
    std::uint32_t m_uiStepsRun = 0;
    bool m_bFrameStepsEnded = false;
    // Exceptions caught by the frames of this process.
    int m_iCaughtExceptions = 0;
    bool m_bInactive = false;
    bool m_bExitRequested = false;
    bool m_bDebug = false;
    bool m_bRandomDebug = false;
    bool m_bDirectLevel = false;
    bool m_bNetCommandLine = false;
    bool m_bGameStarting = false;
    bool m_bShowEndGameStats = false;
    bool m_bReturnToLearnToPlay = false;
    bool m_bAttackLog = false;
    bool m_bReleasing = false;
    bool m_bReloadInputContexts = false;
    bool m_bResetNetwork = false;
    bool m_bRestart = false;
    bool m_bStarted = false;
    bool m_bFailed = false;
    bool m_bRunEnded = false;
};

// The running game, or null before it exists.
CGame* GetGame();

// The number of running copies of the game minus one, counted once per
// process by their executables' names ("Skarvel", "Skarvel-debug",
// "Skarvel_net"); -1 (not kept) when none bears such a name.
int GetInstanceIndex();
// The same count over a list of executable names.
int CountInstances(const std::vector<std::string>& vstrExecutables);
// "REALTIME" 0, "HIGH" 1, "NORMAL" 2, "IDLE" 3, without regard to case; -1
// for any other text.
int ParseProcessPriority(const std::string& strName);
} // namespace Thalk
