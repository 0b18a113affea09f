#pragma once

#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Thalk/App/Game.h"
#include "Thalk/Net/NetCommandManager.h"
#include "Thalk/UserData/UserData.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace GameTest
{
// The least defaults of the player's options: the video ones the options need.
inline const std::string DEFAULT_OPTIONS = "<Config><Options><Language>Eng</Language><Video>"
                                           "<Resolution>(1024,768)</Resolution><Fullscreen>1</Fullscreen>"
                                           "</Video><Cinematics><Enable>1</Enable></Cinematics></Options></Config>";

// A game configuration with the given sections inside its "Game" node; the
// root actor's section, which every game needs, is added unless given.
inline std::string ConfigWith(const std::string& strSections)
{
    const std::string strActors = strSections.find("<Actors") == std::string::npos ? "<Actors><Game/></Actors>" : "";
    const std::string strOptions = strSections.find("<Config>") == std::string::npos ? DEFAULT_OPTIONS : "";
    return "<?xml version=\"1.0\"?>\n<Game>" + strSections + strActors + strOptions + "</Game>\n";
}

// A working folder holding Data/Config.xml (unless none is given) and a
// documents folder; the process works in it while the object lives.
class CWorkFolder
{
public:
    explicit CWorkFolder(const std::string* pConfig)
        : m_documents("XDG_DOCUMENTS_DIR", (m_folder.Path() / "Documents").string()),
          m_previous(std::filesystem::current_path())
    {
        std::filesystem::create_directories(m_folder.Path() / "Data/3d");
        // The renderer draws with the game's own effect files.
        std::filesystem::create_directory_symlink(SKARVEL_PROJECT_DIR "/Data/3d/Shaders",
                                                  m_folder.Path() / "Data/3d/Shaders");
        if (pConfig != nullptr)
            m_folder.WriteFile("Data/Config.xml", *pConfig);
        std::filesystem::current_path(m_folder.Path());
    }
    ~CWorkFolder() { std::filesystem::current_path(m_previous); }
    CWorkFolder(const CWorkFolder&) = delete;
    CWorkFolder& operator=(const CWorkFolder&) = delete;

    std::filesystem::path UserFolder() const { return m_folder.Path() / "Documents" / "Skarvel"; }
    std::filesystem::path DataFolder() const { return m_folder.Path() / "Data"; }
    std::string ReadLog(const std::string& strName = "Skarvel0000.log") const
    {
        return Test::CTempDir::ReadFile(UserFolder() / strName);
    }
    // The log's lines without their indentation columns; blank lines left out.
    std::vector<std::string> LogLines(const std::string& strName = "Skarvel0000.log") const;
    const Test::CTempDir& Folder() const { return m_folder; }

private:
    Test::CTempDir m_folder;
    Test::CScopedEnv m_documents;
    std::filesystem::path m_previous;
};

// A network manager whose gate the test decides.
class CScriptedNet : public Thalk::CNetCommandManager
{
public:
    using FGate = std::function<bool(int iCall, bool& bMayStep, bool& bLate)>;

    bool UpdateSim(std::uint32_t, bool& bMayStep, bool& bLate) override
    {
        return m_fnGate ? m_fnGate(m_iGateCalls++, bMayStep, bLate) : (++m_iGateCalls, true);
    }
    // The real gate brings the lockstep to the turn: without a session every turn end runs its turn.
    void SetLockstep(bool bRunning, std::uint32_t uiTurn)
    {
        ChangeSync(bRunning);
        bool bMayStep = true;
        bool bLate = false;
        for (int i = 0; i < 1000 && GetTurn() < uiTurn; ++i)
            Thalk::CNetCommandManager::UpdateSim(50, bMayStep, bLate);
    }

    FGate m_fnGate;
    int m_iGateCalls = 0;
};

// The game with the seams a test needs: no window (one process makes many
// games, and a window class is registered once per process), a chosen
// instance index, a scripted network gate, a system made to fail and a
// frame made to throw.
class CTestGame : public Thalk::CGame
{
public:
    explicit CTestGame(const std::string& strCommandLine = "")
    {
        SetArgs(true, nullptr, nullptr, strCommandLine.c_str(), 0, 0);
    }

    void AdvanceTime(std::uint32_t uiMs) { m_uiTime += uiMs; }
    std::uint32_t GetSimulationTime() const { return m_uiPhysicTime; }
    std::uint32_t GetApplicationTime() const { return m_uiTime; }
    CScriptedNet* GetScriptedNet() const { return m_pScriptedNet; }
    void ResetNetwork() { SetResetNetwork(true); }
    // Actors are made inside a step, as the game states make them.
    template <class T> T* CreateActorInStep(const Sdk::CActorInit* pInit, Sdk::CActor* pParent)
    {
        SetStepping(true);
        T* pActor = CreateActor<T>(pInit, pParent);
        SetStepping(false);
        return pActor;
    }

    int m_iInstance = 0;
    std::string m_strFailingSystem;
    int m_iThrowingFrames = 0;
    bool m_bThrowInStep = false;
    bool m_bInputs = false;
    int m_iSteps = 0;
    int m_iNetManagersMade = 0;
    std::string m_strOptionsLanguage;
    // The window taken as minimised.
    bool m_bUnseen = false;

protected:
    int GetLogInstanceIndex() override { return m_iInstance; }
    bool IsWindowUnseen() override { return m_bUnseen || Thalk::CGame::IsWindowUnseen(); }
    bool ApplyVideoMode(int, int) override { return true; }
    std::unique_ptr<Thalk::CNetManager> CreateNetManager() override
    {
        auto pNet = std::make_unique<CScriptedNet>();
        m_pScriptedNet = pNet.get();
        ++m_iNetManagersMade;
        return pNet;
    }
    bool InitUserData(const Sdk::CDataTree* pSettings) override
    {
        if (!Thalk::CGame::InitUserData(pSettings))
            return false;
        if (!m_strOptionsLanguage.empty())
            GetUserData()->GetOptions()->SetLanguage(m_strOptionsLanguage);
        return true;
    }
    // The input system reads the devices through the window these games do
    // not make; a test that gives one a window turns it on.
    bool InitInputs(const Sdk::CDataTree* pSettings) override
    {
        return !m_bInputs || Thalk::CGame::InitInputs(pSettings);
    }
    bool InitSound(const Sdk::CDataTree* pSettings) override
    {
        return m_strFailingSystem != "Sound" && Thalk::CGame::InitSound(pSettings);
    }
    bool UpdateGui(std::uint32_t uiFrameMs) override
    {
        if (m_iThrowingFrames > 0)
        {
            --m_iThrowingFrames;
            throw std::runtime_error("frame failure");
        }
        return Thalk::CGame::UpdateGui(uiFrameMs);
    }

    bool StepActors(std::uint32_t uiStepMs) override
    {
        if (m_bThrowInStep)
            throw std::runtime_error("step failure");
        return Thalk::CGame::StepActors(uiStepMs);
    }

public:
    bool StepSystems(std::uint32_t uiStepMs) override
    {
        ++m_iSteps;
        return Thalk::CGame::StepSystems(uiStepMs);
    }

private:
    CScriptedNet* m_pScriptedNet = nullptr;
};
} // namespace GameTest
