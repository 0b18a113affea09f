#pragma once

#include "Sdk/App/TimingClock.h"
#include "Sdk/Common/ObjectInitRelease.h"
#include "Sdk/Main/Win32/Win32BaseApp.h"

#include <cstdint>
#include <memory>

namespace Sdk
{
class CSystem;
class COutput;
class CErrorStack;
class CLog;
class CLogOutput;
class CLogFormat;
class CFileSystem;
class CTimeSource;
class CAppCmdLine;

// The services of an application, created by Init in a fixed order and
// released by Release in a fixed order, and the frame: each Step pumps one
// window message and steps the frame clock, whose tick moves the frame's time
// into m_uiTime, runs the owed fixed physics steps and then the frame update.
class CApp : public Win32::CBaseApp
{
    SDK_CLASS_DESC(CApp, Win32::CBaseApp)

public:
    static constexpr std::uint32_t DEFAULT_APP_HEAP_SIZE = 0x20000000;
    static constexpr std::uint32_t DEFAULT_SHARED_HEAP_SIZE = 0x01000000;

    CApp();
    ~CApp() override;

    bool Init() override;
    bool Step() override;
    void Release() override;

    virtual CSystem* GetSystem();
    virtual COutput* GetOutput();
    // The installed log, or the default log when none is installed.
    virtual CLog* GetLog();
    virtual CFileSystem* GetFileSystem();
    virtual CLog* GetNetLog();
    // Null returns to the default log. An installed log stays its owner's;
    // installing one deletes the default log.
    virtual void SetLog(CLog* pLog);
    virtual void SetNetLog(CLog* pLog);
    // The application owns the file system it is given.
    virtual void SetFileSystem(CFileSystem* pFileSystem);

    // The fixed physics step; an override must answer at least 1.
    virtual std::uint32_t GetPhysicStepMs();
    virtual std::uint32_t GetFrameMs();
    // Where the rendered frame lies between the last two fixed steps (0 to 1).
    virtual float GetPhysicsRatio();
    virtual float GetFrameRate();
    virtual std::uint32_t GetFrameCount();
    virtual void ResetTimeSources();
    // The per-frame update: pumps one more message; false once quit was requested.
    virtual bool Update(const std::uint32_t& uiFrameMs);
    virtual bool OnClockTick(CTimingClock* pClock);
    virtual bool Tick();
    virtual bool StepPhysics();
    virtual bool Update();
    virtual bool PhysicStep(const std::uint32_t& uiStepMs);

    virtual bool InitMemory();
    virtual bool InitErrors();
    virtual bool InitFileSystem();
    virtual bool InitLogs();
    virtual bool CreateSystem();
    virtual bool InitOutput();
    virtual bool InitTiming();
    virtual bool PostInit();
    virtual bool CreateCmdLine();
    virtual void ReleaseCmdLine();
    virtual void ReleaseTiming();
    virtual void ReleaseOutput();
    virtual void ReleaseSystem();
    virtual void ReleaseLogs();
    virtual void ReleaseFileSystem();
    virtual void ReleaseErrors();
    virtual void ReleaseMemory();

    // 0 pauses the simulation: frames and updates go on, no fixed step runs.
    void SetTimeScale(float fScale) { m_fTimeScale = fScale; }
    float GetTimeScale() const { return m_fTimeScale; }

    std::uint32_t GetTime() const { return m_uiTime; }
    std::uint32_t GetPhysicTime() const { return m_uiPhysicTime; }
    float GetMsRemainder() const { return m_fMsRemainder; }
    CTimingClock* GetClock() const { return m_pClock.get(); }
    CTimeSource* GetTimeSource() const { return m_pTimeSource.get(); }
    CErrorStack* GetErrorStack() const { return m_pErrorStack.get(); }
    CAppCmdLine* GetCmdLine() const { return m_pCmdLine.get(); }
    std::uint32_t GetAppHeapSize() const { return m_uiAppHeapSize; }
    std::uint32_t GetSharedHeapSize() const { return m_uiSharedHeapSize; }

protected:
    void SetAppHeapSize(std::uint32_t uiSize) { m_uiAppHeapSize = uiSize; }
    void SetSharedHeapSize(std::uint32_t uiSize) { m_uiSharedHeapSize = uiSize; }

    std::uint32_t m_uiTime = 0;
    std::uint32_t m_uiPhysicTime = 0;

private:
    // A log with the two objects that serve it, as the application creates it.
    struct CDefaultLog
    {
        CDefaultLog();
        ~CDefaultLog();
        std::unique_ptr<CLog> m_pLog;
        std::unique_ptr<CLogOutput> m_pOutput;
        std::unique_ptr<CLogFormat> m_pFormat;
    };

    bool InitServices();
    void ResetTimes();
    void PointOutputAtLog();
    void ReportCmdLineUsage() const;
    static void InstallLog(CLog* pLog, CLog*& pCurrent, std::unique_ptr<CDefaultLog>& pDefault);

    std::unique_ptr<CSystem> m_pSystem;
    std::unique_ptr<COutput> m_pOutput;
    CObjectInitRelease m_initRelease;
    float m_fMsRemainder = 0.0f;
    float m_fTimeScale = 1.0f;
    std::uint32_t m_uiFrameMs = 0;
    std::unique_ptr<CAppCmdLine> m_pCmdLine;
    std::unique_ptr<CFileSystem> m_pFileSystem;
    std::unique_ptr<CErrorStack> m_pErrorStack;
    CLog* m_pLog = nullptr;
    std::unique_ptr<CDefaultLog> m_pDefaultLog;
    CLog* m_pNetLog = nullptr;
    std::unique_ptr<CDefaultLog> m_pDefaultNetLog;
    std::unique_ptr<CTimingClock> m_pClock;
    std::unique_ptr<CTimeSource> m_pTimeSource;
    std::unique_ptr<CSlotTimingClock> m_pClockSlot;
    std::uint32_t m_uiAppHeapSize = DEFAULT_APP_HEAP_SIZE;
    std::uint32_t m_uiSharedHeapSize = DEFAULT_SHARED_HEAP_SIZE;
};
} // namespace Sdk
