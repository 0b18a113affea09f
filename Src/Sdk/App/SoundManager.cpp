/*
 * Owns the sound back end from start to shutdown and reports its progress in the application log.
 * Init brings the system up twice: ProbeDrivers initializes it, lists the output devices and
 * releases it, then StartSystem initializes the same object again with the settings.
 * LogRecordDrivers runs last because it needs a started system. Release is the counterpart of
 * Init, also after an Init that failed.
 */
#include "Sdk/App/SoundManager.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Sound/SoundSystem.h"

namespace Sdk
{
namespace
{
constexpr const char* kSource = "Vantrel/Src/Sdk/App/SoundManager";

// One log line at a fixed source line of the sound manager.
void LogAt(CLog* pLog, int iLine, const std::string& strText)
{
    if (!pLog)
        return;
    pLog->At(kSource, iLine);
    // The text goes through "%s", so a percent sign in a driver name is not read as a format.
    CLog::Printf(pLog, "%s", strText.c_str());
}

// A log block opened and closed at fixed source lines.
class CSoundLogBlock
{
public:
    // Keeps the bare pointer to the name, which must outlive the block; the callers pass literals.
    CSoundLogBlock(CLog* pLog, const char* pcName, int iLine) : m_pLog(pLog), m_pcName(pcName)
    {
        if (!m_pLog)
            return;
        m_pLog->At(kSource, iLine);
        LogBeginBlockF(m_pLog, "%s", m_pcName);
    }
    // Closing in the destructor also covers the early returns, and nested blocks end before the
    // one around them.
    ~CSoundLogBlock()
    {
        if (m_pLog)
            LogEndBlockF(m_pLog, "%s", m_pcName);
    }
    CSoundLogBlock(const CSoundLogBlock&) = delete;
    CSoundLogBlock& operator=(const CSoundLogBlock&) = delete;

private:
    CLog* m_pLog;
    const char* m_pcName;
};
} // namespace

CSoundManager::CSoundManager() = default;

// Defined here because the header only forward-declares CSoundSystem, and unique_ptr needs the
// full type to delete it.
CSoundManager::~CSoundManager() = default;

bool CSoundManager::Init(const CDataTree* pSettings)
{
    if (!pSettings)
        return false;
    CLog* pLog = GetAppLog();
    if (pLog)
        CLog::SetCurrent(pLog);
    m_pSoundSystem = std::make_unique<CSoundSystem>();
    if (!ProbeDrivers(pLog))
        return false;
    if (!StartSystem(pLog, *pSettings))
        return false;
    // Finding no record driver is only logged and does not fail Init.
    LogRecordDrivers(pLog);
    return true;
}

// First phase: bring the system up only to list the output devices.
bool CSoundManager::ProbeDrivers(CLog* pLog)
{
    CSoundLogBlock block(pLog, "Minimal initializations", 62);
    if (!m_pSoundSystem->Initialize())
    {
        LogAt(pLog, 66, m_pSoundSystem->GetLastError());
        return false;
    }
    m_pSoundSystem->SetOutput(FMOD_OUTPUTTYPE_DSOUND);
    const int iNbDrivers = m_pSoundSystem->GetNumDrivers();
    if (iNbDrivers > 0)
    {
        // Opened only when there is a driver to list, so the log gets no empty block.
        CSoundLogBlock drivers(pLog, "Sound drivers", 76);
        for (int i = 0; i < iNbDrivers; ++i)
            LogAt(pLog, 82, m_pSoundSystem->GetDriverName(i));
    }
    m_pSoundSystem->SetDriver(0);
    m_pSoundSystem->Release();
    return true;
}

bool CSoundManager::StartSystem(CLog* pLog, const CDataTree& settings)
{
    CSoundLogBlock block(pLog, "Final initializations", 107);
    CSoundSystemInit init;
    init.Load(settings.GetChild("System"));
    if (!m_pSoundSystem->Init(init))
    {
        LogAt(pLog, 128, m_pSoundSystem->GetLastError());
        return false;
    }
    return true;
}

void CSoundManager::LogRecordDrivers(CLog* pLog)
{
    if (!m_pSoundSystem->IsStarted())
    {
        LogAt(pLog, 188, "Sound system is not started !");
        return;
    }
    const int iNbRecordDrivers = m_pSoundSystem->GetRecordNumDrivers();
    if (iNbRecordDrivers <= 0)
    {
        LogAt(pLog, 183, "No sound record driver detected !");
        return;
    }
    CSoundLogBlock block(pLog, "Sound record drivers", 138);
    for (int i = 0; i < iNbRecordDrivers; ++i)
        LogAt(pLog, 144, m_pSoundSystem->GetRecordDriverName(i));
}

bool CSoundManager::Update(const std::uint32_t&)
{
    if (m_pSoundSystem)
    {
        const bool bUpdated = m_pSoundSystem->Update();
        // The update runs outside the assertion, so it happens whatever the macro expands to.
        SDK_ASSERT_TEXT(bUpdated, "false", "Could not update sound system");
    }
    return true;
}

void CSoundManager::Release()
{
    if (!m_pSoundSystem)
        return;
    m_pSoundSystem->Release();
    m_pSoundSystem.reset();
}
} // namespace Sdk
