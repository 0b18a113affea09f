/*
 * Registers the game's services in a fixed order, drives them and implements most of their start,
 * update and release methods. InitBaseSystems and RegisterSystems append to m_vpSystems and start
 * what they appended; UpdateSystems and StepAllSystems walk the list forwards, and a restart
 * releases it backwards. The order carries the dependencies: a start method may use services
 * registered before it, such as the command line, options, scripts or renderer. The first false
 * answer ends the walk. Several services also publish a global pointer, which their release
 * withdraws.
 */
#include "Platform/DirectInput/InputScript.h"
#include "Platform/Win32/System.h"
#include "Platform/Win32/Window.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Common/TextLines.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiRendererNull.h"
#include "Sdk/GUI/GuiWindowTransition.h"
#include "Sdk/Input/InputDevice.h"
#include "Sdk/Main/DisplayGamma.h"
#include "Sdk/Main/Win32Process.h"
#include "Sdk/NiCegui/GuiRendererNiCegui.h"
#include "Sdk/Script/Script.h"
#include "Thalk/App/CmdLine.h"
#include "Thalk/App/Game.h"
#include "Thalk/App/GameCenterLink.h"
#include "Thalk/App/GameInputs.h"
#include "Thalk/App/GameRenderer.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/App/Product.h"
#include "Thalk/App/SystemInfo.h"
#include "Thalk/DB/Databases.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/GameCenter/GameCenter.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiLayoutPostProcess.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"
#include "Thalk/Localize/Localize.h"
#include "Thalk/MarrakLocalisation/LocalisationManager.h"
#include "Thalk/Net/NetCommandManager.h"
#include "Thalk/UserData/UserData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace Thalk
{
namespace
{
constexpr int EMBEDDED_XML_EXIT_CODE = 1234;
// Used both to register the actors and to recognise them in OnSystemStopped, so the two cannot
// drift apart.
constexpr const char* ACTORS_SYSTEM = "Actors";

// A plain function without arguments, as std::atexit requires; a gamma of 0 is the request that
// gives the display its own ramp back.
void RestoreDisplayGamma()
{
    Sdk::SetDisplayGamma(0.0f);
}

// The command line as the log shows it: the session key's value is never
// written, whether it follows "-key" or is glued to it ("-key=...").
bool IsKeyFlag(const std::string& strToken)
{
    // The length is tested first, so the indexing and substr stay in range. "-key", "/KEY" and
    // "-key=abc" match; "-keyboard" does not, because its fifth character is neither missing nor
    // "=".
    return strToken.size() >= 4 && (strToken[0] == '-' || strToken[0] == '/') &&
           Sdk::StrEqualNoCase(strToken.substr(1, 3), "key") && (strToken.size() == 4 || strToken[4] == '=');
}

// Walks the tokens with one bit of memory, whether the previous token was a bare key flag. "-host
// -key abc" is shown as "-host -key (set)", and "-key=abc" as "-key=(set)".
std::string MaskKey(const std::string& strCommandLine)
{
    std::string strMasked;
    bool bKeyValue = false;
    for (const std::string& strToken : Sdk::CCmdLine::Tokenize(strCommandLine, false))
    {
        std::string strShown = bKeyValue ? std::string("(set)") : strToken;
        // The first five characters are the flag with its "=", so the value after them is replaced
        // whole.
        if (!bKeyValue && IsKeyFlag(strToken) && strToken.size() > 4)
            strShown = strToken.substr(0, 5) + "(set)";
        strMasked += (strMasked.empty() ? "" : " ") + strShown;
        // A token just shown as a key's value cannot itself announce another value, so in "-key
        // -key x" the second token is masked and "x" is shown as an ordinary one.
        bKeyValue = !bKeyValue && IsKeyFlag(strToken) && strToken.size() == 4;
    }
    return strMasked;
}
} // namespace

void CGame::AddSystem(const char* szName, const char* szSection, CGameSystem::FInit pfnInit,
                      CGameSystem::FRelease pfnRelease, CGameSystem::FUpdate pfnUpdate, CGameSystem::FUpdate pfnStep)
{
    m_vpSystems.push_back(std::make_unique<CGameSystem>(szName, szSection, pfnInit, pfnRelease, pfnUpdate, pfnStep));
}

// Starts the systems from uiFirst on, in list order, and stops at the first failure. The systems
// already started, and the one that failed, stay in the list and are not released here.
bool CGame::InitSystemsFrom(std::size_t uiFirst)
{
    for (std::size_t i = uiFirst; i < m_vpSystems.size(); ++i)
    {
        if (!m_vpSystems[i]->Init(*this))
            return false;
    }
    return true;
}

bool CGame::InitBaseSystems()
{
    // The index is taken before the additions, so only the systems added below are started.
    const std::size_t uiFirst = m_vpSystems.size();
    AddSystem("Working directory", "", &CGame::CheckWorkingDirectory);
    AddSystem("Data & Big files", "", &CGame::LoadGameConfig, &CGame::ReleaseGameConfig);
    // The product comes before the languages and the user data, which both refuse to start without
    // it.
    AddSystem("Product", "Product", &CGame::InitProduct, &CGame::ReleaseProduct);
    AddSystem("Languages", "Languages", &CGame::InitLanguages, &CGame::ReleaseLanguages);
    AddSystem("UserData", "", &CGame::InitUserData, &CGame::ReleaseUserData);
    // Comes last here because it changes the options that the user data has loaded.
    AddSystem("Command-line", "", &CGame::InitCommandLine);
    return InitSystemsFrom(uiFirst);
}

// Adds the second batch behind the base systems and starts it. With the six base systems already
// in the list, uiFirst is 6, so none of those is started twice.
bool CGame::RegisterSystems()
{
    Sdk::CLog::SetCurrent(GetLog());
    std::optional<Sdk::CLogBlock> block;
    Sdk::LogBlockF(GetLog(), block, "Initialize game systems");
    Sdk::CLog::Printf(GetLog(), "Register game systems");
    const std::size_t uiFirst = m_vpSystems.size();
    AddSystem("Window properties", "WindowProperties", &CGame::InitWindowProperties, &CGame::ReleaseWindowProperties);
    AddSystem("Random generators", "Random", &CGame::InitRandom, &CGame::ReleaseRandom);
    AddSystem("Process properties", "Process", &CGame::InitProcess);
    // Scripting precedes the systems whose settings may come from script variables: the sound
    // system reads "nosoundactor" when it starts.
    AddSystem("Scripting", "Script", &CGame::InitScript, &CGame::ReleaseScript);
    // The database must exist before the localization, which receives the main database when it
    // starts.
    AddSystem("Database", "DB", &CGame::InitDatabase, &CGame::ReleaseDatabase);
    AddSystem("Localization", "Localize", &CGame::InitLocalize, &CGame::ReleaseLocalize);
    AddSystem("Inputs", "Inputs", &CGame::InitInputs, &CGame::ReleaseInputs, &CGame::UpdateInputs, &CGame::StepInputs);
    AddSystem("Sound", "Sound", &CGame::InitSound, &CGame::ReleaseSound, &CGame::UpdateSound);
    // Registered before the GUI, which will not start without it. In each update the renderer
    // therefore draws its frame before the GUI updates, so a change made by the GUI shows in a
    // later frame.
    AddSystem("Renderer", "Renderer", &CGame::InitRenderer, &CGame::ReleaseRenderer, &CGame::UpdateRenderer);
    AddSystem("Gui", "Gui", &CGame::InitGui, &CGame::ReleaseGui, &CGame::UpdateGui, &CGame::StepGui);
    AddSystem("Game-Center", "GameCenter", &CGame::InitGameCenter, &CGame::ReleaseGameCenter, &CGame::UpdateGameCenter,
              &CGame::StepGameCenter);
    AddSystem("Net", "Net", &CGame::InitNet, &CGame::ReleaseNet, &CGame::UpdateNet, &CGame::StepNet);
    AddSystem(ACTORS_SYSTEM, "Actors", &CGame::InitActors, &CGame::ReleaseActors, &CGame::UpdateActors,
              &CGame::StepActors);
    AddSystem("Post-init script", "PostInitScript", &CGame::InitPostInitScript);
    AddSystem("Timing", "Timing", &CGame::InitTimingSystem, &CGame::ReleaseTimingSystem);
    Sdk::CLog::Printf(GetLog(), "Initialize game systems");
    return InitSystemsFrom(uiFirst);
}

// Only a restart releases the systems, from the last to the first.
void CGame::ReleaseSystems()
{
    if (!m_bRestart)
        return;
    // The reverse order lets a system use, while it is released, those it was built on: the
    // localization still finds the options, and the GUI still finds the renderer.
    for (auto it = m_vpSystems.rbegin(); it != m_vpSystems.rend(); ++it)
        (*it)->Release(*this);
    // An empty list lets the next start register the systems afresh, without duplicates.
    m_vpSystems.clear();
}

bool CGame::UpdateSystems(std::uint32_t uiFrameMs)
{
    // With no systems there is nothing to run, and false tells the caller so; m_bFailed is not
    // set.
    if (m_vpSystems.empty())
        return false;
    for (const auto& pSystem : m_vpSystems)
    {
        // The systems behind the one that stopped get no update in this frame.
        if (!pSystem->Update(*this, uiFrameMs))
            return OnSystemStopped(*pSystem);
    }
    return true;
}

bool CGame::StepAllSystems(std::uint32_t uiStepMs)
{
    if (m_vpSystems.empty())
        return false;
    // The same walk as UpdateSystems, with the step's time; a system without a step method answers
    // true and is passed over.
    for (const auto& pSystem : m_vpSystems)
    {
        if (!pSystem->Step(*this, uiStepMs))
            return OnSystemStopped(*pSystem);
    }
    return true;
}

// The actors end the run when the game's states are done, the normal way
// out; any other system that stops the run has failed.
bool CGame::OnSystemStopped(const CGameSystem& system)
{
    // The comparison is by text, since GetName returns a std::string. m_bFailed is what tells a
    // failure from a normal end, because the answer is false in both cases.
    if (system.GetName() != ACTORS_SYSTEM)
        m_bFailed = true;
    return false;
}

bool CGame::InitProduct(const Sdk::CDataTree* pSettings)
{
    m_pProduct = std::make_unique<CProduct>();
    return m_pProduct->Read(pSettings, GetFileSystem());
}

void CGame::ReleaseProduct()
{
    if (m_pProduct)
        m_pProduct->SFLB_ClearMembers();
    m_pProduct.reset();
}

bool CGame::InitLanguages(const Sdk::CDataTree*)
{
    if (!m_pProduct)
    {
        Sdk::CLog::Printf(GetLog(), "Product is not initialized");
        return false;
    }
    std::vector<std::string> vstrShipped;
    // The languages come out of the product through this list, so Read must have succeeded before.
    m_pProduct->GetLanguages(&vstrShipped);
    m_pLanguages = std::make_unique<CLocalizelanguages>(vstrShipped);
    return true;
}

void CGame::ReleaseLanguages()
{
    m_pLanguages.reset();
}

bool CGame::InitUserData(const Sdk::CDataTree*)
{
    if (!m_pProduct)
    {
        Sdk::CLog::Printf(GetLog(), "Product is not initialized");
        return false;
    }
    Sdk::CLog::Printf(GetLog(), "Initializing user data");
    m_pUserData = std::make_unique<CUserData>();
    // The game owns its configuration: the options feed the renderer's
    // multisampling and mip-map level back into it.
    Sdk::CDataTree* pGameConfig = const_cast<Sdk::CDataTree*>(GetGameConfig());
    // The language names are optional: without the language object the user data gets null. The
    // member is set before Init runs, so a failed Init still leaves an object for ReleaseUserData
    // to release.
    return m_pUserData->Init(GetFileSystem(), GetUserFS(), pGameConfig,
                             m_pLanguages ? &m_pLanguages->GetNames() : nullptr);
}

void CGame::ReleaseUserData()
{
    if (m_pUserData)
        m_pUserData->Release();
    m_pUserData.reset();
}

bool CGame::InitCommandLine(const Sdk::CDataTree*)
{
    SDK_ASSERT_TEXT(GetUserData() != nullptr, "GetUserData()", "Invalid initialization order");
    m_pCmdLine = std::make_unique<CCmdLine>(GetLog());
    Sdk::CLog::Printf(GetLog(), "Command line : %s", MaskKey(GetCommandLine()).c_str());
    // A command line that does not parse is logged and the start-up continues with whatever was
    // read from it.
    if (!m_pCmdLine->ParseString(GetCommandLine(), 0, false))
        Sdk::CLog::Printf(GetLog(), "Invalid command line !");
    if (m_pCmdLine->m_embeddedXml.IsSet())
    {
        // Output still held in the C streams is written out before the process ends on the next
        // line, which skips the rest of the start-up.
        std::fflush(nullptr);
        Platform::Win32::ExitProcessNow(EMBEDDED_XML_EXIT_CODE);
    }
    Sdk::CLog::Printf(GetLog(), "Parsed !");
    if (m_pCmdLine->m_dxDiag.IsSet())
        ReportSystemInfo(GetLog(), SYSTEM_REPORT_DIAGNOSTIC_SYSTEM);
    SetUseWindow(true);
    // The size is a placeholder of 4 by 3 pixels: a window has to exist for the systems that ask
    // for its handle.
    if (!ApplyVideoMode(4, 3))
        return false;
    COptions* pOptions = GetUserData()->GetOptions();
    // "Window" overrides the full-screen choice in the loaded options; nothing is saved here.
    if (m_pCmdLine->m_window.IsSet() && pOptions != nullptr && pOptions->GetVideoMode() != nullptr)
        pOptions->GetVideoMode()->m_bFullScreen = false;
    // A network session wins over a level: with both "host" and a level name given, m_bDirectLevel
    // stays as it was and CreateNet opens the session.
    if (m_pCmdLine->m_host.IsSet() || m_pCmdLine->m_join.IsSet())
    {
        LogNetCommandLine();
        m_bNetCommandLine = true;
    }
    else if (m_pCmdLine->m_levelName.IsSet())
        m_bDirectLevel = true;
    return true;
}

// Ends the process with exit code 0 without releasing the systems, so the logs are closed and the
// C streams flushed by hand first.
void CGame::EndLevelConversion()
{
    Sdk::CLog::Printf(GetLog(), "Level files converted");
    Sdk::CLog::Printf(GetLog(), "Exit");
    CloseLogs();
    std::fflush(nullptr);
    Platform::Win32::ExitProcessNow(0);
}

// The session key is never written: only whether one was given.
void CGame::LogNetCommandLine()
{
    const CCmdLine& cmd = *m_pCmdLine;
    // A value counts only together with its flag; otherwise the log shows an empty text, or 0 from
    // the next helper, and not a default held by the value.
    auto textOf = [](const Sdk::CCmdLineArg& flag, const CCmdLine::CText& value)
    { return flag.IsSet() ? value.GetValue() : std::string(); };
    auto numberOf = [](const Sdk::CCmdLineArg& flag, const CCmdLine::CUnsigned& value)
    { return flag.IsSet() ? value.GetValue() : 0u; };
    Sdk::CLog* pLog = GetLog();
    std::optional<Sdk::CLogBlock> block;
    Sdk::LogBlockF(pLog, block, "Net command-line");
    Sdk::CLog::Printf(pLog, "Host           : %d", cmd.m_host.IsSet() ? 1 : 0);
    Sdk::CLog::Printf(pLog, "Join           : %s", textOf(cmd.m_join, cmd.m_joinValue).c_str());
    Sdk::CLog::Printf(pLog, "Name           : %s", textOf(cmd.m_name, cmd.m_nameValue).c_str());
    Sdk::CLog::Printf(pLog, "Login          : %s", textOf(cmd.m_login, cmd.m_loginValue).c_str());
    Sdk::CLog::Printf(pLog, "Key            : %s", textOf(cmd.m_key, cmd.m_keyValue).empty() ? "(empty)" : "(set)");
    Sdk::CLog::Printf(pLog, "Port           : %u", numberOf(cmd.m_port, cmd.m_portValue));
    Sdk::CLog::Printf(pLog, "Nb players min : %u", numberOf(cmd.m_minPlayers, cmd.m_minPlayersValue));
    Sdk::CLog::Printf(pLog, "Nb players max : %u", numberOf(cmd.m_maxPlayers, cmd.m_maxPlayersValue));
    Sdk::CLog::Printf(pLog, "Nb players     : %u", numberOf(cmd.m_numPlayers, cmd.m_numPlayersValue));
    Sdk::CLog::Printf(pLog, "Ladder         : %d", cmd.m_ladder.IsSet() ? 1 : 0);
}

// The window of the given size; the renderer gives it its real size later.
bool CGame::ApplyVideoMode(int iWidth, int iHeight)
{
    return CreateAppWindow(iWidth, iHeight);
}

// The command line's gamma wins over the configuration's; none above 0
// leaves the display alone. The display gets its ramp back when the process
// ends, however the run ended.
bool CGame::InitWindowProperties(const Sdk::CDataTree* pSettings)
{
    float fGamma = 0.0f;
    if (pSettings != nullptr && pSettings->HasChild("Gamma"))
        fGamma = pSettings->GetChildFloat("Gamma", fGamma);
    if (pSettings != nullptr && pSettings->HasChild("Caption"))
        m_strCaption = pSettings->GetChildString("Caption", m_strCaption);
    // This comes after the configuration so that it can replace its value: with 1.2 configured and
    // 1.5 on the command line the display gets 1.5, and with no gamma on the command line it gets
    // 1.2.
    if (m_pCmdLine && m_pCmdLine->m_gamma.GetValue() > 0.0f)
        fGamma = m_pCmdLine->m_gamma.GetValue();
    if (fGamma > 0.0f)
    {
        // The static initialiser runs once per process, so a restart that comes through here again
        // does not register the handler twice. It is registered before the gamma changes, so an
        // exit right after the change still restores the display.
        static const bool s_bRestoreAtExit = std::atexit(&RestoreDisplayGamma) == 0;
        (void)s_bRestoreAtExit;
        Sdk::SetDisplayGamma(fGamma);
        m_fDisplayGamma = fGamma;
    }
    SetWindowTitle(m_strCaption);
    return true;
}

void CGame::ReleaseWindowProperties()
{
    RestoreDisplayGamma();
    m_fDisplayGamma = 0.0f;
}

// The configuration's priority wins over the command line's; a text that
// names no priority leaves the process as it is. Raising the priority needs
// privileges here: a refusal is no failure, the class read back says what
// the process runs at.
bool CGame::InitProcess(const Sdk::CDataTree* pSettings)
{
    Sdk::CLog::SetCurrent(GetLog());
    std::optional<Sdk::CLogBlock> block;
    Sdk::LogBlockF(GetLog(), block, "Process");
    std::string strPriority = m_pCmdLine ? m_pCmdLine->m_processPriority.GetValue() : std::string();
    // The command line's text serves as the default for the configuration's, which is how the
    // latter wins when both are present.
    if (pSettings != nullptr && pSettings->HasChild("PRIORITY"))
        strPriority = pSettings->GetChildString("PRIORITY", strPriority);
    const int iPriority = ParseProcessPriority(strPriority);
    // A negative number means that the text was not recognised, or that none was given; it must
    // not reach the cast to the enumeration below.
    if (iPriority < 0)
        return true;
    Sdk::Win32::SetProcessPriority(static_cast<Sdk::Win32::EProcessPriority>(iPriority));
    Sdk::CTextLines lines;
    // The priority is read back from the process, so the log describes the class that is really in
    // force and not the one asked for.
    Sdk::Win32::GetProcessPriorityHelp(Sdk::Win32::GetProcessPriority(), &lines);
    for (const std::string& strLine : lines.GetLines())
        Sdk::CLog::Printf(GetLog(), "%s", strLine.c_str());
    return true;
}

namespace
{
constexpr int DEFAULT_SCRIPT_MAX_INSTRUCTIONS = 500000000;
constexpr int DEFAULT_SCRIPT_MAX_MEMORY_MB = 256;

// A player's script that loops for ever or eats the memory fails as a
// script error instead of hanging the game; the "Script" settings
// "MaxInstructions" and "MaxMemoryMB" change the generous defaults.
void ApplyScriptBudget(Sdk::CScript* pHost, const Sdk::CDataTree* pSettings)
{
    if (pHost == nullptr)
        return;
    // The shared empty tree stands in for missing settings, so both reads fall back to the
    // defaults without a null test.
    const Sdk::CDataTree& settings = pSettings != nullptr ? *pSettings : Sdk::CDataTree::GetEmpty();
    const int iInstructions = settings.GetChildInt("MaxInstructions", DEFAULT_SCRIPT_MAX_INSTRUCTIONS);
    const int iMemoryMB = settings.GetChildInt("MaxMemoryMB", DEFAULT_SCRIPT_MAX_MEMORY_MB);
    // A negative setting becomes 0 before the conversion; converted directly, -1 would turn into a
    // huge unsigned limit.
    pHost->SetInstructionLimit(static_cast<std::uint64_t>(std::max(iInstructions, 0)));
    // The conversion to std::size_t comes before the multiplication, which would overflow an int
    // from 2048 MB on. The default of 256 gives 268435456 bytes.
    pHost->SetMemoryLimit(static_cast<std::size_t>(std::max(iMemoryMB, 0)) * 1024U * 1024U);
}
} // namespace

// The scripts of the data folder run first, then the player's own.
bool CGame::InitScript(const Sdk::CDataTree* pSettings)
{
    SDK_ASSERT_TEXT(m_pUserData != nullptr, "m_pUserData", "Invalid intialization order !");
    m_pGameScript = std::make_unique<CGameScript>();
    if (!m_pGameScript->Init(GetFileSystem(), GetLog()))
        return false;
    if (GetFileSystem() != nullptr && m_pUserData)
    {
        // The order of the two folders is the order in which RunScript visits them, so a variable
        // set by the data folder's script can be overridden by the player's.
        m_pGameScript->SetScriptFolders({GetFileSystem()->GetFullPath(Sdk::CPath("Scripts")).ToNativeString(),
                                         m_pUserData->GetScriptsFolder().ToNativeString()});
    }
    // Connected before any script runs, so that a "Debug" set in PreInit already reaches
    // OnScriptVariableChanged.
    m_pGameScript->GetVariableChanged().Connect(&m_scriptVariableSlot);
    // The limits must be in place before the first script runs, since PreInit may already be the
    // one that loops.
    ApplyScriptBudget(m_pGameScript->GetHost(), pSettings);
    // The result is ignored on purpose of the start-up: a script error is logged by RunScriptIn
    // and the game starts all the same.
    m_pGameScript->RunPreInit();
    if (m_pUserData)
        m_pUserData->RegisterScriptFunctions();
    return true;
}

void CGame::ReleaseScript()
{
    if (!m_pGameScript)
        return;
    // The slots go first, so variables set by the shutdown script no longer switch anything in the
    // game. That script needs the Lua host, hence its place before Release.
    CGameScript::CVariableSignal::Connection().DisconnectAll(&m_pGameScript->GetVariableChanged());
    m_pGameScript->RunShutdown();
    m_pGameScript->Release();
    m_pGameScript.reset();
}

void CGame::OnScriptVariableChanged(const std::string& strName, const Sdk::CAny& value)
{
    // The signal passes the name as the caller spelled it, so the comparison has to ignore case
    // just as the variable table does: "debug" and "DEBUG" both arrive here.
    if (Sdk::StrEqualNoCase(strName, "Debug"))
    {
        m_bDebug = value.ToBool();
        // The input context follows the flag in both directions, so setting the variable to false
        // takes the debug inputs away again.
        if (m_bDebug)
            ActivateInputContext("Debug");
        else
            DeactivateInputContext("Debug");
    }
    else if (Sdk::StrEqualNoCase(strName, "DebugRandom"))
        SetRandomDebug(value.ToBool());
}

// The main database; with "dump_main_db" the start-up writes its HTML dump
// and stops.
bool CGame::InitDatabase(const Sdk::CDataTree*)
{
    Sdk::CLog::SetCurrent(GetLog());
    std::optional<Sdk::CLogBlock> block;
    Sdk::LogBlockF(GetLog(), block, "Init database");
    if (!m_pUserData)
    {
        SDK_ASSERT_TEXT(false, "GetUserData()", "Invalid initialization order !");
        return false;
    }
    m_pDatabases = std::make_unique<CDatabases>();
    m_pDatabases->SetDumpRoot(m_pUserData->GetUserFolder());
    if (!m_pDatabases->Create(m_pUserData->GetUserDatabasePath(), GetLog(), GetFileSystem()))
        return false;
    if (m_pCmdLine && m_pCmdLine->m_dumpMainDb.IsSet())
    {
        m_pDatabases->GetMain()->Export(Sdk::DATABASE_EXPORT_HTML, m_pDatabases->GetDumpFolder("Main"));
        // False stops the start-up although the export was asked for: InitSystemsFrom ends at this
        // system and the later ones do not start.
        return false;
    }
    return true;
}

void CGame::ReleaseDatabase()
{
    if (m_pDatabases)
        m_pDatabases->Release();
    m_pDatabases.reset();
}

bool CGame::InitLocalize(const Sdk::CDataTree* pSettings)
{
    if (!m_pProduct)
    {
        Sdk::CLog::Printf(GetLog(), "Product is not initialized");
        return false;
    }
    COptions* pOptions = m_pUserData ? m_pUserData->GetOptions() : nullptr;
    if (pOptions == nullptr)
    {
        Sdk::CLog::Printf(GetLog(), "Options are not initialized");
        return false;
    }
    // This copy of the language is also what InitGameCenter passes on later, so the localization
    // has to start before the Game-Center.
    m_strLanguage = pOptions->GetLanguage();
    m_pLocalize = std::make_unique<CLocalize>();
    CDatabase* pMain = m_pDatabases ? m_pDatabases->GetMain() : nullptr;
    if (!m_pLocalize->Init(m_pLanguages.get(), m_pProduct->GetDefaultLanguageCode(), pMain, GetLog(), pSettings))
        return false;
    m_pLocalize->SetLanguage(m_strLanguage);
    // The options hold a raw pointer from here on; ReleaseLocalize must clear it before the object
    // is destroyed.
    pOptions->SetLocalize(m_pLocalize.get());
    return true;
}

void CGame::ReleaseLocalize()
{
    // The user data is released after the localization, so the options are normally still there to
    // be told.
    if (COptions* pOptions = m_pUserData ? m_pUserData->GetOptions() : nullptr)
        pOptions->SetLocalize(nullptr);
    if (m_pLocalize)
        m_pLocalize->Release();
    m_pLocalize.reset();
    m_strLanguage.clear();
}

bool CGame::InitRenderer(const Sdk::CDataTree* pSettings)
{
    SetUseWindow(true);
    m_pRendererGame = std::make_unique<CGameRenderer>(*this);
    // The link is published before the renderer starts, so code that runs during its Init can
    // already reach the game through it.
    SetRendererGame(m_pRendererGame.get());
    m_pRenderer = std::make_unique<CRenderer>();
    Sdk::CLog::Printf(GetLog(), "NEW RENDERER OK");
    if (IsDebug())
        Sdk::CLog::Printf(GetLog(), "USE NVPERF");
    Sdk::CLog::Printf(GetLog(), "DEBUT INIT RENDERER");
    COptions* pOptions = m_pUserData ? m_pUserData->GetOptions() : nullptr;
    // Without options the renderer gets a null video mode. On failure m_pRenderer stays set, and
    // ReleaseRenderer still finds it to clean up.
    const bool bOk = m_pRenderer->Init(pSettings, GetFileSystem(), GetUserFS(),
                                       pOptions ? pOptions->GetVideoMode() : nullptr, GetWindowHandle(), GetLog());
    Sdk::CLog::Printf(GetLog(), "FIN INIT RENDERER");
    if (!bOk)
    {
        SDK_ERROR("Could not initialize rendering system !");
        return false;
    }
    return true;
}

void CGame::ReleaseRenderer()
{
    // The destructor of CGameRenderer withdraws the global pointer if it is still its own, so the
    // renderer is released with the link already gone.
    m_pRendererGame.reset();
    if (m_pRenderer)
        m_pRenderer->Release();
    m_pRenderer.reset();
}

bool CGame::UpdateRenderer(std::uint32_t uiFrameMs)
{
    if (m_pRenderer == nullptr)
        return true;
    // A window the player cannot see is drawn about four times a second (one
    // frame of the refresh rate's quarter); the frames between only wait out
    // their refresh period, so that the loop keeps its pace (steps, network,
    // sound) without drawing.
    m_uiUnseenMs += uiFrameMs;
    // m_uiUnseenMs gathers the time of the skipped frames, and the next drawn frame receives the
    // whole sum. While the window is seen the sum is just the current frame's time, because it is
    // zeroed at each draw.
    if (IsWindowUnseen())
    {
        const NiDX9Renderer* pEngine = m_pRenderer->GetNiRenderer();
        const unsigned int uiRate = pEngine != nullptr ? pEngine->GetCreationParameters().m_uiRefreshRate : 0;
        // At 60 Hz this is 60 / 4 - 1 = 14 skipped frames, so one in 15 is drawn. An unknown rate
        // of 0 counts as 60, and the lower bound of 4 gives 4 / 4 - 1 = 0, which keeps the
        // unsigned subtraction from wrapping.
        const std::uint32_t uiSkipped = std::max(uiRate != 0 ? uiRate : 60u, 4u) / 4 - 1;
        if (m_uiUnseenFrames < uiSkipped)
        {
            ++m_uiUnseenFrames;
            if (NiDX9Renderer* pWaiting = m_pRenderer->GetNiRenderer())
                pWaiting->KeepToFrameRate();
            return true;
        }
    }
    // Reached by a seen window as well, so a window that is hidden again starts its count from
    // zero.
    m_uiUnseenFrames = 0;
    auto iFrameMs = static_cast<std::int32_t>(m_uiUnseenMs);
    m_uiUnseenMs = 0;
    return m_pRenderer->Step(iFrameMs);
}

// Tells whether drawing can be thinned out. A minimised window is unseen at once; a hidden one
// counts as unseen only after it has been visible, so a window that has not been shown yet is
// drawn at the full rate. Without a window the answer is false.
bool CGame::IsWindowUnseen()
{
    const HWND hWindow = GetWindowHandle();
    if (hWindow == nullptr)
        return false;
    if (Platform::Win32::IsIconic(hWindow))
        return true;
    const bool bShown = Platform::Win32::IsWindowVisible(hWindow) != Platform::Win32::FALSE;
    m_bWindowShown = m_bWindowShown || bShown;
    return m_bWindowShown && !bShown;
}

bool CGame::InitGui(const Sdk::CDataTree* pSettings)
{
    if (m_pRenderer == nullptr)
        return false;
    // A configuration without GUI settings (a tool's, a test's) runs the game
    // without its interface; GUI settings that fail stop the game.
    if (pSettings == nullptr || pSettings->GetChild("System") == nullptr)
    {
        Sdk::CLog::Printf(GetLog(), "No GUI settings: the game runs without its interface");
        return true;
    }
    // The GUI draws through the engine's renderer when the game renderer has
    // one; otherwise (no device) CEGUI lays its windows out on the window's
    // client area and draws nothing.
    std::unique_ptr<Sdk::CGuiRenderer> pGuiRenderer;
    // Remembers which renderer was chosen, because pEngineGui is empty after the move and cannot
    // tell.
    bool bDrawnByRenderer = false;
    auto pEngineGui = std::make_unique<Sdk::CGuiRendererNiCegui>();
    // The tests run from left to right, so Init is tried only with an engine renderer, and the
    // CEGUI renderer is asked for only after Init has worked.
    if (m_pRenderer->Get3DRenderer() != nullptr && pEngineGui->Init(m_pRenderer->Get3DRenderer()) &&
        pEngineGui->GetCeguiRenderer() != nullptr)
    {
        pGuiRenderer = std::move(pEngineGui);
        bDrawnByRenderer = true;
    }
    else
    {
        Sdk::CLog::Printf(GetLog(), "No engine renderer for the GUI: it is laid out but not drawn");
        // The size used when there is no window; with one, the client rectangle replaces it. The
        // null renderer gets width and height as differences of the edges.
        Platform::Win32::RECT kClient{0, 0, 1024, 768};
        if (GetWindowHandle() != nullptr)
            Platform::Win32::GetClientRect(GetWindowHandle(), &kClient);
        pGuiRenderer = std::make_unique<Sdk::CGuiRendererNull>(static_cast<float>(kClient.right - kClient.left),
                                                               static_cast<float>(kClient.bottom - kClient.top));
    }
    m_pGuiManager = std::make_unique<CGuiManager>();
    // The log name depends on the instance index. Without a user file system the bare relative
    // name is used.
    const Sdk::CPath ceguiLogName(CeguiLogFileName(GetInstanceIndex()));
    const Sdk::CPath ceguiLog = GetUserFS() ? GetUserFS()->GetFullPath(ceguiLogName) : ceguiLogName;
    // The inputs start earlier, so the mouse exists by now unless the inputs were left out; then
    // the GUI gets null.
    Sdk::CInputDevice* pMouse = m_pInputs ? m_pInputs->GetMouse() : nullptr;
    if (!m_pGuiManager->Init(std::move(pGuiRenderer), pSettings, GetFileSystem(), this, pMouse, GetLog(), ceguiLog))
    {
        SDK_ERROR("Cannot initialize GUI system");
        return false;
    }
    // Published after Init has succeeded, so a failed start does not put a GUI system into this
    // global.
    CGuiEventsReceiverBase::CurrentGuiSystem() = m_pGuiManager->GetGuiSystem();
    SetGuiGameHost(&m_kGuiLink);
    // A scripted input's awaits wait for the interface's fades.
    if (Platform::DirectInput::CInputScript::IsSelected())
        Platform::DirectInput::CInputScript::Get().SetStillCheck(
            [this]
            {
                const Sdk::CGuiWindowTransitionManager* pTransitions =
                    m_pGuiManager ? m_pGuiManager->GetTransitionManager() : nullptr;
                // No manager or no transitions counts as still, so a script's await cannot hang on
                // an interface that is not there.
                return pTransitions == nullptr || !pTransitions->IsBusy();
            });
    // A new layout's texts are labels of the main database's texts; the
    // shared boxes' labels are those of the interface's text tables.
    m_pGuiManager->GetLayoutPostProcess()->SetLabelLookup(
        [this](const std::string& strLabel, std::string* pstrText)
        { return GetLocalize() != nullptr && GetLocalize()->GetText(strLabel, pstrText) && !pstrText->empty(); });
    m_pGuiManager->SetLabelTexts([](const std::string& strLabel) { return CLocalisationManager::GetText(strLabel); });
    // The renderer draws the GUI on top of each frame, before it presents.
    if (bDrawnByRenderer)
        m_pRenderer->SetGuiSystem(m_pGuiManager->GetGuiSystem());
    return true;
}

void CGame::ReleaseGui()
{
    // The stored check captures this object, so it is removed before anything it looks at goes
    // away.
    if (Platform::DirectInput::CInputScript::IsSelected())
        Platform::DirectInput::CInputScript::Get().SetStillCheck(nullptr);
    // The renderer is still alive here, because the GUI is released first, and it must drop its
    // pointer before the GUI system is destroyed.
    if (m_pRenderer)
        m_pRenderer->SetGuiSystem(nullptr);
    CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
    if (m_pGuiManager)
        m_pGuiManager->Release();
    m_pGuiManager.reset();
    // The global host is cleared only while it is this game's own link, so one set by somebody
    // else stays.
    if (GetGuiGameHost() == &m_kGuiLink)
        SetGuiGameHost(nullptr);
}

bool CGame::UpdateGui(std::uint32_t uiFrameMs)
{
    if (!m_pGuiManager)
        return true;
    // The match HUD follows the GUI manager's own update, when that worked.
    const bool bUpdated = m_pGuiManager->Update(static_cast<int>(uiFrameMs));
    // The match is looked up only after a successful update; a failed one leaves the HUD alone but
    // does not stop the game, since the method answers true.
    if (CActorMatch* pMatch = bUpdated ? GetActorMatch() : nullptr; pMatch && pMatch->GetHud())
        pMatch->GetHud()->Update(uiFrameMs);
    // Drawn by the renderer's frame when it has the GUI; here it would come
    // after the present and be cleared unseen.
    if (m_pRenderer == nullptr || m_pRenderer->GetGuiSystem() == nullptr)
        m_pGuiManager->Render();
    return true;
}

bool CGame::StepGui(std::uint32_t uiStepMs)
{
    // Unlike UpdateGui, this passes a failure on, which stops the run; a game without an interface
    // answers true.
    return m_pGuiManager == nullptr || m_pGuiManager->Step(static_cast<int>(uiStepMs));
}

bool CGame::InitGameCenter(const Sdk::CDataTree*)
{
    m_pGameCenterLink = std::make_unique<CGameCenterLink>(*this);
    // The host link is published before the Game-Center is built and started, so it is available
    // throughout Init.
    SetGameCenterHost(m_pGameCenterLink.get());
    m_pGameCenter = std::make_unique<CGameCenter>();
    const Sdk::CDataTree* pGame = GetGameConfig();
    // The settings come from the direct child "GameCenter" of the game node, not from the section
    // found for the system, which FindSection may take from deeper in the tree.
    return m_pGameCenter->Init(pGame != nullptr ? pGame->GetChild("GameCenter") : nullptr, m_strLanguage, GetLog());
}

void CGame::ReleaseGameCenter()
{
    if (m_pGameCenter)
        m_pGameCenter->Release();
    m_pGameCenter.reset();
    // The link is destroyed after the Game-Center has been released, and the global pointer is
    // cleared between the two, so it does not dangle.
    if (GetGameCenterHost() == m_pGameCenterLink.get())
        SetGameCenterHost(nullptr);
    m_pGameCenterLink.reset();
}

bool CGame::UpdateGameCenter(std::uint32_t)
{
    // A missing Game-Center answers false, which UpdateSystems treats as a failure, whereas the
    // GUI and the sound may be absent.
    return m_pGameCenter != nullptr && m_pGameCenter->Update();
}

bool CGame::StepGameCenter(std::uint32_t)
{
    return m_pGameCenter != nullptr && m_pGameCenter->Step();
}

std::unique_ptr<CNetManager> CGame::CreateNetManager()
{
    // The concrete type matters beyond this line: CGameReplayScreenLink::LaunchReplay casts the
    // game's manager back to it and refuses to launch when that fails.
    return std::make_unique<CNetCommandManager>();
}

// A session asked for on the command line starts at once; otherwise the
// manager waits, marked as a direct launch when a level was given.
bool CGame::CreateNet(const Sdk::CDataTree* pSettings)
{
    m_pNetManager = CreateNetManager();
    // The log and the scripts are handed over first, so both are in place when Init or StartDirect
    // runs.
    m_pNetManager->SetLog(GetNetLog());
    m_pNetManager->SetGameScript(m_pGameScript.get());
    const CCmdLine* pCmd = m_pCmdLine.get();
    if (pCmd != nullptr && (pCmd->m_host.IsSet() || pCmd->m_join.IsSet()))
    {
        CNetConnection connection;
        connection.m_bHost = pCmd->m_host.IsSet();
        if (pCmd->m_join.IsSet())
            connection.m_strAddress = pCmd->m_joinValue.GetValue();
        std::string strName = pCmd->m_nameValue.GetValue();
        // A session needs a name: "-host" without one plays as "Host", and a join without one as
        // "Client".
        if (strName.empty())
            strName = connection.m_bHost ? "Host" : "Client";
        // The value -1 marks a port that was not given, which keeps it apart from a port of 0
        // typed on the command line.
        const int iPort = pCmd->m_port.IsSet() ? static_cast<int>(pCmd->m_portValue.GetValue()) : -1;
        if (!m_pNetManager->StartDirect(pSettings, connection, strName, iPort, false))
            return false;
        return m_pNetManager->Start();
    }
    if (!m_pNetManager->Init(pSettings))
        return false;
    // m_bDirectLevel may come from the command line or from an earlier PrepareDirectLaunch, so a
    // manager that is created again starts as a direct launch too.
    if (m_bDirectLevel)
    {
        m_pNetManager->SetDirectLaunch(true);
        m_pNetManager->Start();
    }
    return true;
}

// Shuts down, then releases, then destroys the manager; with none it does nothing, so it may be
// called twice.
void CGame::DestroyNet()
{
    if (!m_pNetManager)
        return;
    m_pNetManager->Shutdown();
    m_pNetManager->Release();
    m_pNetManager.reset();
}

bool CGame::InitNet(const Sdk::CDataTree* pSettings)
{
    return CreateNet(pSettings);
}

void CGame::ReleaseNet()
{
    DestroyNet();
    if (m_bResetNetwork)
        CreateNet(FindSection(GetGameConfig(), "Net"));
}

bool CGame::UpdateNet(std::uint32_t uiFrameMs)
{
    // A reset is only noted by its flag and carried out here, before the manager's own update, so
    // the manager is not destroyed while it is running.
    if (m_bResetNetwork)
    {
        DestroyNet();
        // Cleared before the new manager is created, so one request leads to one reset even when
        // the creation fails.
        m_bResetNetwork = false;
        if (!CreateNet(GetGameConfig() != nullptr ? GetGameConfig()->GetChild("Net") : nullptr))
            return false;
    }
    return m_pNetManager == nullptr || m_pNetManager->Update(uiFrameMs);
}

bool CGame::StepNet(std::uint32_t uiStepMs)
{
    // The manager's answer is not used: a step of the network cannot stop the run, while a failed
    // update can.
    if (m_pNetManager)
        m_pNetManager->Step(uiStepMs);
    return true;
}

// A level given by the script variable "Level" or on the command line is
// launched at once, with the command line's hero.
void CGame::PrepareDirectLaunch()
{
    if (!m_pGameScript || !m_pCmdLine)
        return;
    const std::string strScriptLevel = m_pGameScript->GetVariableString("Level", "");
    if (!m_bDirectLevel && strScriptLevel.empty())
        return;
    m_bDirectLevel = true;
    Sdk::CAny level;
    // The script's level wins over the command line's: with "A" in the variable and "B" on the
    // command line, "A" is launched.
    level.SetFromString(strScriptLevel.empty() ? m_pCmdLine->m_levelNameValue.GetValue() : strScriptLevel);
    // The chosen level is written back, so code that reads the variable finds it whichever source
    // it came from.
    m_pGameScript->SetVariable("Level", level);
    Sdk::CAny hero;
    hero.SetFromString(m_pCmdLine->m_heroNameValue.GetValue());
    // Written even when no hero was given; the variable then exists with an empty text and
    // replaces a value set by a script.
    m_pGameScript->SetVariable("Heroe", hero);
    // CreateNet marks the manager when the level came from the command line. A level known only
    // from the script variable is marked here, on the manager that already exists.
    if (m_pNetManager)
        m_pNetManager->SetDirectLaunch(true);
}

// A failing script is logged by the host and does not stop the start-up.
bool CGame::InitPostInitScript(const Sdk::CDataTree*)
{
    if (m_pGameScript)
        m_pGameScript->RunPostInit();
    return true;
}
} // namespace Thalk
