#pragma once

#include "Sdk/App/SoundManager.h"
#include "Sdk/Common/IDObject.h"
#include "Sdk/Math/Random.h"
#include "Sdk/Math/Vector.h"
#include "Sdk/Memory/Pool.h"
#include "Thalk/Sound/PlayingSound.h"
#include "Thalk/Sound/SoundGroup.h"
#include "Thalk/Sound/SoundParams.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CSound;
class CSoundChannel;
class CSoundChannelGroup;

namespace Sdk
{
class CDataTree;
class CPath;
} // namespace Sdk

namespace Thalk
{
// The manager's view of the user options.
class CSoundOptions
{
public:
    virtual ~CSoundOptions() = default;
    virtual bool Init() { return true; }
    virtual void Release() {}
    bool IsHardware() const;
};

// Block pool of playing-sound records: 8 made in advance, then doubling.
class CPlayingSoundPool
{
public:
    static constexpr int INITIAL_RECORDS = 8;

    CPlayingSoundPool() : m_pool(sizeof(CPlayingSound), INITIAL_RECORDS) {}
    CPlayingSound* Take();
    void Give(CPlayingSound* pRecord);
    unsigned int GetNbUsed() const { return m_pool.GetNbBlocksUsed(); }
    unsigned int GetTotal() const { return m_pool.GetTotalBlocks(); }

private:
    Sdk::Pool::CPool<> m_pool;
};

// The game's sound manager: named sound groups loaded from configuration,
// tickets that play their sounds with random volume and frequency, delays and
// fades, 3D placement and instance limits, the "FX" and "Music" channel
// groups, a listener that follows the camera, and a pitch that follows the
// game clock's speed. Game thread only.
class CSoundManager : public Sdk::CSoundManager
{
    SDK_CLASS_DESC(CSoundManager, Sdk::CSoundManager)

public:
    static constexpr std::size_t MAX_PLAYING = 128;
    // Bounds on what data can ask for.
    static constexpr std::size_t MAX_GROUPS = 4096;
    static constexpr int MAX_VARIANTS = 1000;

    CSoundManager();
    ~CSoundManager() override;

    bool Init(const Sdk::CDataTree* pSettings) override;
    void Release() override;
    bool Update(const std::uint32_t& uiFrameMs) override;
    Sdk::CSoundTicket* CreateTicket(const std::string& strGroup, int iUnused) override;
    Sdk::CSoundTicket* CreateTicket(const std::string& strGroup) override;
    void ReleaseTicket(Sdk::CSoundTicket* pTicket) override;
    bool Play(Sdk::CSoundTicket* pTicket) override;
    bool Stop(Sdk::CSoundTicket* pTicket) override;

    virtual bool LoadGroups(const Sdk::CDataTree* pNode);
    virtual bool UnloadGroups(const Sdk::CDataTree* pNode);
    virtual bool IsFading() const { return m_bFading; }
    virtual bool PlayAt(Sdk::CSoundTicket* pTicket, const Sdk::Math::CVector3& vPosition, CSoundChannel** ppChannel);
    virtual bool PlayAttached(Sdk::CSoundTicket* pTicket, const Sdk::CIDObject* pActor, CSoundChannel** ppChannel);
    virtual bool Play(Sdk::CSoundTicket* pTicket, CSoundChannel** ppChannel);
    virtual bool StopNow(Sdk::CSoundTicket* pTicket);
    virtual void SetGroupVolume(int iType, float fVolume);
    virtual float GetGroupVolume(int iType);
    virtual void SetListener(const Sdk::Math::CVector3& vPosition, const Sdk::Math::CVector3& vDirection);

    CSoundChannelGroup* GetChannelGroup(int iType) const;
    CSoundGroupInfo* FindGroup(const std::string& strName) const;
    static std::string MakeSoundKey(const std::string& strPath, FMOD_MODE uiMode);
    const CSoundParams* GetDefaultParams() const { return m_pDefaultParams.get(); }
    const CSoundParams* GetGroupParams(const CSoundGroupInfo* pInfo) const;
    const CSoundParams* GetSoundParams(const CSoundEntry* pEntry) const;

    // What tests and diagnostics look at.
    std::size_t GetNbPlaying() const { return m_vpPlaying.size(); }
    const std::vector<CPlayingSound*>& GetPlaying() const { return m_vpPlaying; }
    const Sdk::Math::CVector3& GetListenerPosition() const { return m_vListenerPosition; }
    Sdk::Math::CVector3 GetSmoothedListener() const;
    std::size_t GetNbSounds() const { return m_mSounds.size(); }
    const std::vector<std::string>& GetAlternativeExtensions() const { return m_vAlternativeExtensions; }

protected:
    virtual bool PlaySound(Sdk::CSoundTicket* pTicket, const Sdk::CIDObject* pActor,
                           const Sdk::Math::CVector3* pPosition, CSoundChannel** ppChannel);
    bool CreateChannelGroups();
    bool LoadSoundGroups(const Sdk::CDataTree* pGroups);
    CSound* GetSound(const std::string& strPath, FMOD_MODE& uiMode);
    CSoundGroupInfo* NewGroup(const Sdk::CDataTree* pGroupNode);
    bool LoadSoundFile(const Sdk::CDataTree* pEntry, CSound*& pSound, std::unique_ptr<CSoundParams>& pParams,
                       CSoundGroupInfo* pInfo, int iVariant);
    std::unique_ptr<CSoundParams> NewParams(const Sdk::CDataTree* pNode, const CSoundParams* pBase) const;
    void LoadParams(CSoundParams* pHolder, const Sdk::CDataTree* pNode, const CSoundParams* pBase) const;
    void StopTicketSounds(Sdk::CSoundTicket* pTicket);
    std::unique_ptr<CSoundChannelGroup> CreateChannelGroup(int iType);
    void UpdateFrequencies();

private:
    bool StartPlay(CSoundTicket* pTicket, CSoundGroup& group, int iIndex, const Sdk::CIDObject* pActor,
                   const Sdk::Math::CVector3* pPosition, CSoundChannel** ppChannel);
    // One fade step of a record; false when the record was freed.
    bool AdvanceFade(CPlayingSound& sound, float fDt);
    void Free(std::size_t uiIndex);
    void FreeAllPlaying();
    void SmoothListener(float fDt, float fFactor);
    Sdk::CRandomMT& Random();
    bool ResolveSoundPath(const std::string& strName, int iVariant, Sdk::CPath& path) const;
    bool FileExists(const Sdk::CPath& path) const;

    std::unique_ptr<CSoundOptions> m_pOptions;
    std::unique_ptr<CSoundParams> m_pDefaultParams;
    std::map<std::string, std::unique_ptr<CSoundGroupInfo>> m_mGroups;
    std::map<std::string, std::unique_ptr<CSound>> m_mSounds;
    std::vector<CPlayingSound*> m_vpPlaying;
    bool m_bHardware = true;
    std::vector<std::unique_ptr<CSoundChannelGroup>> m_vpChannelGroups;
    bool m_bFading = false;
    Sdk::Math::CVector3 m_vListenerPosition;
    Sdk::Math::CVector3 m_vListenerDirection;
    float m_fClock = 0.0f;
    struct CListenerSample
    {
        Sdk::Math::CVector3 m_vPosition;
        float m_fTime;
    };
    std::deque<CListenerSample> m_listenerSamples;
    Sdk::Math::CVector3 m_vSampleSum;
    float m_fAppliedFrequencyFactor = 1.0f;
    std::unique_ptr<CPlayingSoundPool> m_pPool;
    std::vector<std::string> m_vAlternativeExtensions;
    // Draws when the game gives no local generator.
    std::unique_ptr<Sdk::CRandomMT> m_pOwnRandom;
};

// The manager the game runs with when the real one cannot start: silent,
// never initialised, never hands out a ticket.
class CSoundManagerDummy : public CSoundManager
{
    SDK_CLASS_DESC(CSoundManagerDummy, CSoundManager)

public:
    void Release() override {}
    bool Update(const std::uint32_t&) override { return true; }
    Sdk::CSoundTicket* CreateTicket(const std::string&, int) override { return nullptr; }
    Sdk::CSoundTicket* CreateTicket(const std::string&) override { return nullptr; }
    void ReleaseTicket(Sdk::CSoundTicket*) override {}
    bool Play(Sdk::CSoundTicket*) override { return true; }
    bool Stop(Sdk::CSoundTicket*) override { return true; }
    bool LoadGroups(const Sdk::CDataTree*) override { return true; }
    bool UnloadGroups(const Sdk::CDataTree*) override { return true; }
    bool IsFading() const override { return false; }
    bool StopNow(Sdk::CSoundTicket*) override { return true; }
    void SetGroupVolume(int, float) override {}
    float GetGroupVolume(int) override { return 0.0f; }
    void SetListener(const Sdk::Math::CVector3&, const Sdk::Math::CVector3&) override {}
    using CSoundManager::Play;
};

// The pitch factor for the game clock's speed s: 1 up to s = 1, then
// 0.75 + 0.25 s up to s = 4, then 2.
float GetSoundFrequencyFactor();

// The game sound functions: each does nothing (null, false, 0) when the
// game has no sound manager.
CSoundTicket* CreateSoundTicket(const std::string& strGroup);
void StopSound(CSoundTicket*& pTicket);
bool PlaySound2D(CSoundTicket* pTicket, CSoundChannel** ppChannel);
bool PlaySound3D(CSoundTicket* pTicket, const Sdk::Math::CVector3& vPosition);
void StopSoundNow(CSoundTicket* pTicket);
void SetSoundVolume(int iType, float fVolume);
float GetSoundVolume(int iType);
} // namespace Thalk
