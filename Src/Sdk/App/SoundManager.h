#pragma once

#include "Sdk/Common/ClassDesc.h"

#include <cstdint>
#include <memory>
#include <string>

class CSound;
class CSoundSystem;

namespace Sdk
{
class CDataTree;
class CLog;

// A named set of sounds; the game's groups say how they are loaded.
class CSoundGroup
{
public:
    virtual ~CSoundGroup() = default;
    virtual int GetNbSounds() const = 0;
    // Null for an index outside 0 .. GetNbSounds() - 1.
    virtual CSound* GetSound(int iIndex) const = 0;
    virtual const std::string& GetName() const = 0;
};

// The handle of one sound request. The kit only moves tickets around; the
// game's ticket kinds choose the sounds.
class CSoundTicket
{
    SDK_CLASS_DESC_ROOT(CSoundTicket)

public:
    virtual ~CSoundTicket() = default;
    // The next sound index to play, or -1 when the ticket cannot choose.
    virtual int Next() = 0;
    // The group the ticket plays from; none before the ticket is bound.
    virtual CSoundGroup* GetGroup() const = 0;
};

// Base of a program's sound manager: owns the sound back end, starts it from
// a settings node, updates it every frame and releases it. Playing is the
// game's part.
class CSoundManager
{
    SDK_CLASS_DESC_ROOT(CSoundManager)

public:
    CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;
    // Release must have run.
    virtual ~CSoundManager();

    virtual bool Init(const CDataTree* pSettings);
    virtual void Release();
    // Always true: a sound failure never ends a frame.
    virtual bool Update(const std::uint32_t& uiFrameMs);

    virtual CSoundTicket* CreateTicket(const std::string& strSound, int iExtra) = 0;
    virtual CSoundTicket* CreateTicket(const std::string& strSound) = 0;
    virtual void ReleaseTicket(CSoundTicket* pTicket) = 0;
    virtual bool Play(CSoundTicket* pTicket) = 0;
    virtual bool Stop(CSoundTicket* pTicket) = 0;

    CSoundSystem* GetSoundSystem() const { return m_pSoundSystem.get(); }

private:
    bool ProbeDrivers(CLog* pLog);
    bool StartSystem(CLog* pLog, const CDataTree& settings);
    void LogRecordDrivers(CLog* pLog);

    std::unique_ptr<CSoundSystem> m_pSoundSystem;
};
} // namespace Sdk
