/*
 * Brings CEGUI up from a settings tree, runs it frame by frame and takes it down again. Init
 * stores the file system and log, then DoInit creates the inputs, resource provider, logger and
 * CEGUI system before it loads the scheme, fonts, cursor and layouts, whose paths all hang off the
 * base path read by InitSettings. Each frame Update runs leftover event actions, feeds the inputs
 * and may draw through Render and RenderCegui. Release undoes the start-up and also clears what a
 * failed Init left behind.
 */
#include "Sdk/GUI/GuiSystem.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileBase.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiEffectFont.h"
#include "Sdk/GUI/GuiEventDelivery.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiInputs.h"
#include "Sdk/GUI/GuiItemListbox.h"
#include "Sdk/GUI/GuiListItem.h"
#include "Sdk/GUI/GuiRenderer.h"
#include "Sdk/GUI/GuiResourceProvider.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/Utility/Profiler.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

namespace Sdk
{
namespace
{
// CEGUI's message, not its what(): that adds the file and line of CEGUI's sources.
std::string MessageOf(const CEGUI::Exception& exception)
{
    return exception.getMessage().c_str();
}

// The text of a path when it survives the trip into a CEGUI string and back.
bool SurvivesCegui(const std::string& strText)
{
    // The comparison is byte for byte, so a path with bytes that the conversion drops or replaces
    // fails here instead of naming a different file later.
    return std::string(GuiUtf8ToCegui(strText).c_str()) == strText;
}

bool HasLayoutExtension(const CPath& path)
{
    // Case is ignored, so "Menu.XML" and "menu.xml" both count as layouts. The lambda takes
    // unsigned char because tolower is undefined for negative char values.
    std::string strExtension = path.GetExtension();
    std::transform(strExtension.begin(), strExtension.end(), strExtension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return strExtension == ".xml" || strExtension == ".layout";
}

// Tests by really opening the file through the file system; the handle is closed again on return.
bool CanOpen(CFileSystem& fileSystem, const CPath& file)
{
    std::unique_ptr<CFileBase> pFile = fileSystem.LoadFile(file, FILE_READ, 0);
    return pFile != nullptr && pFile->IsGood();
}

// Given to both the CEGUI window and the kit window attached to it, so the two go by the same
// name.
const char kRootName[] = "root";

// Indexed by CEGUI::LoggingLevel, so the order must follow that enum, from errors to the most
// detailed level.
const char* const LOG_LEVEL_NAMES[] = {"Error", "Warn", "Std", "Info", "Insane"};

// CEGUI's log, written to its file when that opens. A file that cannot be
// opened (a read-only user folder) is said once on standard error and the
// GUI goes on without a log: CEGUI's own logger would stop the start-up, and
// keep every line in memory meanwhile.
class CGuiLogFile : public CEGUI::Logger
{
public:
    void logEvent(const CEGUI::String& strMessage, CEGUI::LoggingLevel eLevel) override
    {
        // Levels grow with detail: with the level set to Standard, errors, warnings and standard
        // messages are written and the more detailed ones dropped.
        if (!m_file.is_open() || eLevel > getLoggingLevel())
            return;
        const std::time_t iNow = std::time(nullptr);
        std::tm now = {};
        localtime_r(&iNow, &now);
        char acTime[32] = {};
        std::strftime(acTime, sizeof(acTime), "%d/%m/%Y %H:%M:%S", &now);
        const auto uiLevel = static_cast<std::size_t>(eLevel);
        const char* szLevel = uiLevel < std::size(LOG_LEVEL_NAMES) ? LOG_LEVEL_NAMES[uiLevel] : "";
        // endl flushes each line, so the log is complete up to the last message even if the
        // process dies right after.
        m_file << acTime << " (" << szLevel << ")\t" << strMessage.c_str() << std::endl;
    }
    void setLogFilename(const CEGUI::String& strFileName, bool bAppend) override
    {
        // Closing a stream that has no file open sets its fail bit, as on the first call here, so
        // the state is cleared before the new open.
        m_file.close();
        m_file.clear();
        m_file.open(strFileName.c_str(), bAppend ? std::ios::app : std::ios::trunc);
        if (!m_file.is_open())
            std::fprintf(stderr, "Cannot open the GUI log %s for writing: the GUI keeps no log\n", strFileName.c_str());
    }

private:
    std::ofstream m_file;
};
} // namespace

CGuiSystem::CGuiSystem() = default;

CGuiSystem::~CGuiSystem()
{
    // Virtual dispatch in a destructor does not reach a derived class, and the qualified name says
    // so. After an earlier explicit Release the pointers are null and the maps empty, so this
    // second pass finds nothing to tear down.
    CGuiSystem::Release();
}

// The log given to Init wins; before Init and after Release the current log stands in for it.
CLog* CGuiSystem::GetLog() const
{
    return m_pLog ? m_pLog : CLog::GetCurrent();
}

// Turns any exception of the start-up into a warning and false. A failure does not roll back: what
// DoInit had created stays until Release, and if the CEGUI system was among it, another Init is
// refused until then.
bool CGuiSystem::Init(CGuiRenderer* pRenderer, bool bRenderInUpdate, const CDataTree* pSettings,
                      CFileSystem* pFileSystem, void* pInputOwner, CInputDevice* pPointerDevice, CLog* pLog,
                      const CPath& ceguiLogPath, const CPath& ceguiConfigPath, CGuiResourceProvider* pResourceProvider)
{
    // Both are set before DoInit runs, because it checks the file system and logs through GetLog.
    m_pFileSystem = pFileSystem;
    m_pLog = pLog;
    CLogBlock block(GetLog(), "Init GUI system");
    try
    {
        return DoInit(pRenderer, bRenderInUpdate, pSettings, pInputOwner, pPointerDevice, ceguiLogPath, ceguiConfigPath,
                      pResourceProvider);
    }
    catch (const CEGUI::Exception& exception)
    {
        SDK_WARNING("GUI Initialization failed : %s", MessageOf(exception).c_str());
    }
    catch (...)
    {
        SDK_WARNING("GUI Initialization failed");
    }
    return false;
}

bool CGuiSystem::DoInit(CGuiRenderer* pRenderer, bool bRenderInUpdate, const CDataTree* pSettings, void* pInputOwner,
                        CInputDevice* pPointerDevice, const CPath& ceguiLogPath, const CPath& ceguiConfigPath,
                        CGuiResourceProvider* pResourceProvider)
{
    if (pSettings == nullptr)
    {
        SDK_WARNING("Missing GUI system configuration");
        return false;
    }
    if (m_pFileSystem == nullptr)
    {
        SDK_WARNING("No file-system was provided !");
        return false;
    }
    // CEGUI's system is one per process, so one created by other code refuses the start just as
    // one of this object's own does.
    if (m_pCeguiSystem != nullptr || CEGUI::System::getSingletonPtr() != nullptr)
    {
        SDK_WARNING("CEGUI system has already been initialized");
        return false;
    }

    CLog::Printf(GetLog(), "Create inputs");
    // Starts as whether there is a pointer device; a missing or failing cursor section can still
    // turn it off below.
    m_bCursorEnabled = pPointerDevice != nullptr;
    m_pInputs = std::make_unique<CGuiInputs>();
    if (!m_pInputs->Init(pInputOwner, pPointerDevice))
    {
        return false;
    }
    if (pRenderer == nullptr || pRenderer->GetCeguiRenderer() == nullptr)
    {
        return false;
    }
    // A provider passed in stays the caller's, while the default one belongs to this object.
    // m_bOwnsResourceProvider records which, and Release deletes by it.
    if (pResourceProvider != nullptr)
    {
        m_pResourceProvider = pResourceProvider;
        m_bOwnsResourceProvider = false;
    }
    else
    {
        CLog::Printf(GetLog(), "Create resources provider");
        auto pDefault = std::make_unique<CGuiResourceProviderDefault>();
        if (!pDefault->Init(m_pFileSystem))
        {
            return false;
        }
        m_pResourceProvider = pDefault.release();
        m_bOwnsResourceProvider = true;
    }
    m_pRenderer = pRenderer;
    m_bRenderInUpdate = bRenderInUpdate;

    CLog::Printf(GetLog(), "Create CEGUI resources provider");
    m_pCeguiResourceProvider = std::make_unique<CGuiCeguiResourceProvider>(m_pResourceProvider);

    CLog::Printf(GetLog(), "Create CEGUI system");
    m_ceguiLogPath = ceguiLogPath;
    m_ceguiConfigPath = ceguiConfigPath;
    // CEGUI takes the path as its own string, so a path that would change on the way is replaced
    // by a plain file name in the working directory.
    const std::string strLog = SurvivesCegui(ceguiLogPath.ToString()) ? ceguiLogPath.ToString() : "CEGUI.log";
    const std::string strConfig = SurvivesCegui(ceguiConfigPath.ToString()) ? ceguiConfigPath.ToString() : "";
    // A logger made before the system is the system's: CEGUI leaves it alone.
    if (CEGUI::Logger::getSingletonPtr() == nullptr)
    {
        m_pCeguiLogger = std::make_unique<CGuiLogFile>();
        m_pCeguiLogger->setLogFilename(GuiUtf8ToCegui(strLog), false);
    }
    m_pCeguiSystem = &CEGUI::System::create(*pRenderer->GetCeguiRenderer(), m_pCeguiResourceProvider.get(), nullptr,
                                            nullptr, nullptr, GuiUtf8ToCegui(strConfig), GuiUtf8ToCegui(strLog));
    // Registered before any scheme or layout is read, since those may name the type.
    CEGUI::WindowFactoryManager::addWindowType<CGuiItemListbox>();
    // Every window starts showing its text as it is, a list its rows and a tooltip what it shows for
    // another window too; the game's own texts turn its markup on.
    m_windowCreated = CEGUI::WindowManager::getSingleton().subscribeEvent(
        CEGUI::WindowManager::EventWindowCreated, CEGUI::Event::Subscriber(&CGuiSystem::OnWindowCreated, this));
    // A window CEGUI destroys, whoever asked (a child goes with its parent), leaves the kit at once.
    m_windowDestroyed = CEGUI::WindowManager::getSingleton().subscribeEvent(
        CEGUI::WindowManager::EventWindowDestroyed, CEGUI::Event::Subscriber(&CGuiSystem::OnWindowDestroyed, this));

    CLog::Printf(GetLog(), "Load base settings");
    // First of the loading steps: it sets m_basePath, which the scheme, font and layout paths are
    // built on.
    if (!InitSettings(pSettings))
    {
        return false;
    }
    // The XML parser in use reads layouts without validating them: "XSD" has
    // nothing to set.
    CLog::Printf(GetLog(), "Setup layout schema");
    CLog::Printf(GetLog(), "Create root window");
    if (!CreateRootWindow("DefaultWindow"))
    {
        return false;
    }
    // An absent section is skipped, but one that is present and fails ends the start-up. The same
    // holds for the tab index, font and layout sections.
    if (const CDataTree* pSchemes = pSettings->GetChild("Schemes"); pSchemes && !InitSchemes(pSchemes))
    {
        return false;
    }
    if (const CDataTree* pTabIndex = pSettings->GetChild("TabIndex"); pTabIndex && !InitTabIndex(pTabIndex))
    {
        return false;
    }
    if (const CDataTree* pFonts = pSettings->GetChild("Fonts"); pFonts && !InitFonts(pFonts))
    {
        return false;
    }
    // The cursor is the one section whose absence or failure is not fatal: the GUI goes on with
    // the cursor hidden.
    const CDataTree* pCursor = pSettings->GetChild("Cursor");
    if (pCursor == nullptr || !InitCursor(pCursor))
    {
        m_bCursorEnabled = false;
    }
    if (!m_bCursorEnabled)
    {
        GuiGuard("hiding the mouse cursor",
                 [&] { m_pCeguiSystem->getDefaultGUIContext().getMouseCursor().setVisible(false); });
    }
    // Layouts come last, because their windows use the looks, images and fonts loaded above and
    // the root made before them.
    if (const CDataTree* pLayouts = pSettings->GetChild("Layouts"); pLayouts && !InitPages(pLayouts))
    {
        return false;
    }
    return true;
}

// Tears down in dependency order: kit windows and layouts, the root, the CEGUI system, then the
// logger, inputs and providers that the system was using. Each step checks what exists, so it also
// serves after an Init that stopped halfway.
void CGuiSystem::Release()
{
    // Done for every layout before any window is released, while the pointers still name live
    // layouts.
    for (const auto& [strName, pLayout] : m_mLayouts)
    {
        CancelAfterGuiEventDelivery(pLayout.get());
    }
    for (auto& [strName, pWindow] : m_mWindows)
    {
        pWindow->Release();
    }
    m_mWindows.clear();
    for (auto& kEntry : m_mLayouts)
    {
        auto& pLayout = kEntry.second;
        // The layout is taken out of the root while both CEGUI windows exist; a layout without a
        // window, or a missing root, goes straight to its own release.
        if (m_pRootWindow && m_pRootWindow->GetCeguiWindow() && pLayout->GetCeguiWindow())
        {
            GuiGuard("removing a layout",
                     [&] { m_pRootWindow->GetCeguiWindow()->removeChild(pLayout->GetCeguiWindow()); });
        }
        pLayout->Release();
    }
    m_mLayouts.clear();
    if (m_pRootWindow)
    {
        m_pRootWindow->Release();
        m_pRootWindow.reset();
    }
    m_fullNames.Clear();
    if (m_pCeguiSystem != nullptr)
    {
        // Destroying the system destroys the remaining windows, and that would call
        // OnWindowDestroyed on an object already half emptied, so both connections are cut first.
        for (CEGUI::Event::Connection* pConnection : {&m_windowCreated, &m_windowDestroyed})
        {
            if (pConnection->isValid())
            {
                (*pConnection)->disconnect();
            }
            *pConnection = CEGUI::Event::Connection();
        }
        // An exception is logged and the teardown goes on, so the logger, inputs and providers are
        // still released.
        try
        {
            CEGUI::System::destroy();
        }
        catch (const CEGUI::Exception& exception)
        {
            SDK_WARNING("GUI Release failed : %s", MessageOf(exception).c_str());
        }
        catch (...)
        {
            SDK_WARNING("GUI Release failed");
        }
        m_pCeguiSystem = nullptr;
    }
    // Outlives the system, which still writes log lines while it shuts down.
    m_pCeguiLogger.reset();
    if (m_pInputs)
    {
        m_pInputs->Release();
        m_pInputs.reset();
    }
    // The system held a plain pointer to this wrapper, so it goes after the system, and before the
    // provider it wraps.
    m_pCeguiResourceProvider.reset();
    if (m_pResourceProvider != nullptr && m_bOwnsResourceProvider)
    {
        m_pResourceProvider->Release();
        delete m_pResourceProvider;
    }
    m_pResourceProvider = nullptr;
    m_bOwnsResourceProvider = false;
    m_bRenderInUpdate = false;
    m_pRenderer = nullptr;
    m_pLog = nullptr;
}

bool CGuiSystem::OnWindowCreated(const CEGUI::EventArgs& args)
{
    // EventWindowCreated carries WindowEventArgs, which is what allows the unchecked cast. It
    // fires for layout windows and run-time windows alike.
    CEGUI::Window& window = *static_cast<const CEGUI::WindowEventArgs&>(args).window;
    SetGuiMarkupEnabled(window, false);
    KeepGuiListRowsLiteral(window);
    FollowGuiTooltipTexts(window);
    return false;
}

// Answers false, without drawing, when there are no inputs or their update fails. The result of
// Render is not passed on.
bool CGuiSystem::Update(int iElapsedMs)
{
    // What handlers left behind from events fired outside the inputs.
    RunGuiEventAfterActions();
    if (!m_pInputs || !m_pInputs->Update(iElapsedMs))
    {
        return false;
    }
    if (m_bRenderInUpdate)
    {
        Render();
    }
    return true;
}

bool CGuiSystem::Step(int iElapsedMs)
{
    // Without inputs there is nothing to step and the answer is true, unlike Update, which answers
    // false then.
    return m_pInputs ? m_pInputs->Step(iElapsedMs) : true;
}

bool CGuiSystem::Render()
{
    if (m_pRenderer == nullptr)
    {
        return false;
    }
    // PostRender runs only after a PreRender that succeeded. When PreRender refuses, the frame is
    // skipped and the answer is still true; false means there is no renderer.
    if (m_pRenderer->PreRender())
    {
        RenderCegui();
        m_pRenderer->PostRender();
    }
    return true;
}

bool CGuiSystem::RenderCegui()
{
    SDK_PROFILE("CGuiSystem_RenderCegui");
    if (m_pCeguiSystem == nullptr)
    {
        return false;
    }
    {
        // CEGUI redraws only what changed and draws its cursor with the context.
        SDK_PROFILE("CGuiSystem_RenderCegui_Renderer");
        // Exceptions stop here, so Render still reaches PostRender and the renderer's pair of
        // calls stays balanced.
        try
        {
            m_pCeguiSystem->renderAllGUIContexts();
        }
        catch (...)
        {
        }
    }
    // CEGUI's destroyWindow only moves a window to the dead pool; this frees the pool. Its own try
    // block lets it run even when the drawing above threw.
    try
    {
        CEGUI::WindowManager::getSingleton().cleanDeadPool();
    }
    catch (...)
    {
    }
    return true;
}

bool CGuiSystem::InitSettings(const CDataTree* pNode)
{
    if (pNode == nullptr || m_pCeguiSystem == nullptr)
    {
        return false;
    }
    CLogBlock block(GetLog(), "Init settings");
    // Made a full path once, so later loads do not depend on how a relative "Path" was written;
    // without the entry it is the file system's full path of ".".
    m_basePath = m_pFileSystem->GetFullPath(CPath(pNode->GetChildString("Path", ".")));
    // In seconds: by default, presses more than 0.18 s apart are not joined into a double click.
    const float fTimeout = pNode->GetChildFloat("MultiClickTimeout", 0.18f);
    CLog::Printf(GetLog(), "Multiple-click timeout : %f s", static_cast<double>(fTimeout));
    m_pCeguiSystem->getDefaultGUIContext().setMouseButtonMultiClickTimeout(fTimeout);
    return true;
}

bool CGuiSystem::InitSchemes(const CDataTree* pNode)
{
    if (pNode == nullptr)
    {
        return false;
    }
    CLogBlock block(GetLog(), "Init scheme");
    // With "Path" as "Schemes" and "Look" as "Game.scheme", the file is Schemes/Game.scheme under
    // the base path.
    const CPath file = m_basePath / CPath(pNode->GetChildString("Path", "")) / CPath(pNode->GetChildString("Look", ""));
    // Opened once beforehand so that a missing file gets a different warning from one that CEGUI
    // cannot parse.
    if (!CanOpen(*m_pFileSystem, file))
    {
        SDK_WARNING("Could not find GUI Scheme %s", file.ToString().c_str());
        return false;
    }
    bool bLoaded = false;
    try
    {
        // Answers a reference or throws.
        CEGUI::SchemeManager::getSingleton().createFromFile(GuiUtf8ToCegui(file.ToString()));
        bLoaded = true;
    }
    catch (...)
    {
        bLoaded = false;
    }
    if (!bLoaded)
    {
        SDK_WARNING("Could not load GUI Scheme %s", file.ToString().c_str());
        return false;
    }
    CLog::Printf(GetLog(), "Scheme loaded : %s", file.ToString().c_str());
    return true;
}

bool CGuiSystem::InitTabIndex(const CDataTree*)
{
    return true;
}

// Loads the whole font and gives the buffer straight back to the same provider; the file is read
// again when CEGUI creates the font.
bool CGuiSystem::CanLoadFont(const CPath& file)
{
    // Asked of the provider that CEGUI reads through: it may find the file elsewhere.
    if (m_pResourceProvider == nullptr)
    {
        return CanOpen(*m_pFileSystem, file);
    }
    std::uint8_t* pBuffer = nullptr;
    std::uint32_t uiSize = 0;
    if (!m_pResourceProvider->Load(file.ToString(), pBuffer, uiSize))
    {
        return false;
    }
    m_pResourceProvider->Unload(pBuffer);
    return true;
}

// A font that is missing or broken is warned about and passed over, so once the section exists
// this answers true and the start-up goes on with the fonts that did load.
bool CGuiSystem::InitFonts(const CDataTree* pNode)
{
    if (pNode == nullptr)
    {
        return false;
    }
    CLogBlock block(GetLog(), "Init fonts");
    CPath folder = m_basePath / CPath(pNode->GetChildString("Path", ""));
    const std::string strDefaultLanguage = pNode->GetChildString("LanguageDefault", "English");
    // The language falls back from "Language" to "LanguageDefault" to "English".
    const std::string strLanguage = pNode->GetChildString("Language", strDefaultLanguage);
    // With "Language" as "French" and no such folder, the default language's folder is used; when
    // neither exists, the fonts are taken from the "Path" folder itself.
    if (IsDirectory(ResolveNameCase(folder / CPath(strLanguage))))
    {
        folder = folder / CPath(strLanguage);
    }
    else if (IsDirectory(ResolveNameCase(folder / CPath(strDefaultLanguage))))
    {
        folder = folder / CPath(strDefaultLanguage);
    }
    for (int i = 0; i < pNode->GetNbChildren(); ++i)
    {
        const CDataTree* pChild = pNode->GetChildAt(i);
        // Walked by index because "Filename" may occur many times; "Path", "Language" and the
        // other settings are siblings in the same node and are skipped here.
        if (pChild == nullptr || !DataTreeNamesEqual(pChild->m_strName, "Filename"))
        {
            continue;
        }
        const CPath file = folder / CPath(pChild->GetString());
        if (!CanLoadFont(file))
        {
            SDK_WARNING("Could not find GUI font %s", file.ToString().c_str());
            continue;
        }
        bool bLoaded = false;
        try
        {
            CreateGuiFontFromFile(GuiUtf8ToCegui(file.ToString()));
            bLoaded = true;
        }
        catch (...)
        {
            bLoaded = false;
        }
        if (bLoaded)
        {
            CLog::Printf(GetLog(), "Font loaded %s", file.ToString().c_str());
        }
        else
        {
            SDK_WARNING("Could not load GUI font %s", file.ToString().c_str());
        }
    }
    // Comes after the loop, since CEGUI looks the default up by name among the fonts already
    // created.
    if (const CDataTree* pDefault = pNode->GetChild("Default"))
    {
        try
        {
            m_pCeguiSystem->getDefaultGUIContext().setDefaultFont(GuiUtf8ToCegui(pDefault->GetString()));
        }
        catch (...)
        {
        }
    }
    else
    {
        SDK_WARNING("Default Font is not set.");
    }
    return true;
}

// False makes DoInit switch the cursor off and hide it.
bool CGuiSystem::InitCursor(const CDataTree* pNode)
{
    if (pNode == nullptr || m_pCeguiSystem == nullptr)
    {
        return false;
    }
    // With no pointer device no image is loaded, yet this is a success: the flag is already false
    // and DoInit hides the cursor because of it.
    if (!m_bCursorEnabled)
    {
        return true;
    }
    CLogBlock block(GetLog(), "Init cursor");
    const std::string strSet = pNode->GetChildString("ImageSetName", "");
    const std::string strImage = pNode->GetChildString("ImageName", "");
    try
    {
        // CEGUI names an image by its set and its own name: "Main" and "Arrow" give "Main/Arrow".
        // The set must be known by now, which is why schemes load first.
        m_pCeguiSystem->getDefaultGUIContext().getMouseCursor().setDefaultImage(
            GuiUtf8ToCegui(strSet + "/" + strImage));
    }
    catch (const CEGUI::Exception& exception)
    {
        SDK_WARNING("Could not load GUI cursor %s : %s", strSet.c_str(), MessageOf(exception).c_str());
        return false;
    }
    catch (...)
    {
        SDK_WARNING("Could not load GUI cursor %s", strSet.c_str());
        return false;
    }
    CLog::Printf(GetLog(), "Cursor loaded %s", strSet.c_str());
    return true;
}

// Loads layouts in two passes, first those found in the folder, then those listed one by one.
// LoadLayout's result is not checked, so a layout it does not return leaves the others to load.
bool CGuiSystem::InitPages(const CDataTree* pNode)
{
    if (pNode == nullptr)
    {
        return false;
    }
    CLogBlock block(GetLog(), "Init pages");
    const CPath folder = m_basePath / CPath(pNode->GetChildString("Path", "."));
    if (pNode->GetChildBool("ParseDir", true))
    {
        CDirectoryIterator it;
        const CPath onDisk = ResolveNameCase(folder);
        if (IsDirectory(onDisk) && it.First(onDisk))
        {
            // The iterator has reached its end when its path is empty.
            for (; !it.GetPath().IsEmpty(); it.Next())
            {
                const CPath file = it.GetPath();
                // The FindLayout test keeps a layout from loading twice, for instance one found in
                // the folder and also listed by name below.
                if (HasLayoutExtension(file) && FindLayout(file, "") == nullptr)
                {
                    LoadLayout(file, "");
                }
            }
        }
    }
    for (int i = 0; i < pNode->GetNbChildren(); ++i)
    {
        const CDataTree* pChild = pNode->GetChildAt(i);
        if (pChild == nullptr)
        {
            continue;
        }
        const CPath file = folder / CPath(pChild->GetString());
        // The extension test also weeds out the settings that share this node: a "ParseDir" of
        // "true" becomes a path with no layout extension and is skipped.
        if (HasLayoutExtension(file) && FindLayout(file, "") == nullptr)
        {
            LoadLayout(file, "");
        }
    }
    return true;
}

// Needs the CEGUI system, and fills m_pRootWindow only once every step has worked, so a failed
// call can be repeated: the next one finds the leftover CEGUI root in the context and destroys it
// first.
bool CGuiSystem::CreateRootWindow(const std::string& strType)
{
    if (m_pRootWindow)
    {
        SDK_ASSERT_TEXT(false, "!m_pRootWindow", "Root window is already created");
        return false;
    }
    CEGUI::WindowManager* pWinManager = CEGUI::WindowManager::getSingletonPtr();
    if (pWinManager == nullptr)
    {
        SDK_ASSERT_TEXT(false, "pWinManager",
                        "CEGUI::WindowManager should have been already instancied when initializing CEGUI::System");
        return false;
    }
    CEGUI::GUIContext& context = m_pCeguiSystem->getDefaultGUIContext();
    if (CEGUI::Window* pOld = context.getRootWindow())
    {
        try
        {
            // Detached before it is destroyed, so the context does not keep a pointer to a dying
            // root.
            context.setRootWindow(nullptr);
            pWinManager->destroyWindow(pOld);
        }
        catch (const CEGUI::Exception& exception)
        {
            SDK_WARNING("GUI Window destroying root failed : %s", MessageOf(exception).c_str());
            return false;
        }
    }
    CEGUI::Window* pRoot = nullptr;
    if (!GuiGuard("creating the root window",
                  [&]
                  {
                      pRoot = pWinManager->createWindow(GuiUtf8ToCegui(strType), kRootName);
                      context.setRootWindow(pRoot);
                      pRoot->activate();
                  }))
    {
        return false;
    }
    // Held locally until Attach succeeds; on failure the kit window is released and m_pRootWindow
    // stays empty.
    auto pWindow = std::make_unique<CGuiWindow>();
    if (!pWindow->Attach(pRoot, kRootName))
    {
        pWindow->Release();
        return false;
    }
    m_pRootWindow = std::move(pWindow);
    return true;
}
} // namespace Sdk
