#pragma once

#include "Platform/Gamebryo/NiActorManager.h"
#include "Sdk/Data/DataTree.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CRandomMT;
}

namespace Gfx
{
class CObject;
}

namespace Anim
{
// What registers one actor manager: per-sequence values, an optional
// receiver of the actor manager's events, and the actor manager.
struct CActorRecord
{
    std::vector<std::pair<int32_t, float>> m_vSettings;
    NiActorManager::CallbackObject* m_pCallback = nullptr;
    NiActorManager* m_pActorManager = nullptr;
};

struct CPlayRequest
{
    NiActorManager* m_pActorManager = nullptr;
    NiNode* m_pRoot = nullptr;
    int32_t m_iSequence = -1;
    bool m_bOverlay = false;
    float m_fFrequency = 1.0f;
};

// Plays one actor manager on its own clock.
class CAnimator
{
public:
    struct CSequenceEntry
    {
        int32_t m_iSequence = -1;
        float m_fValue = 0.0f;
        int32_t m_iCount = 0;
    };

    CAnimator();
    ~CAnimator();
    CAnimator(const CAnimator&) = delete;
    CAnimator& operator=(const CAnimator&) = delete;

    bool Init(const CActorRecord& kRecord);
    void Release();
    void Update(int32_t iFrameMs);
    bool Play(int32_t iSequence, bool bOverlay, float fFrequency);

    NiActorManager* GetActorManager() const { return m_spActorManager; }
    const std::vector<CSequenceEntry>& GetSequenceTable() const { return m_vTable; }
    int32_t GetCurrent() const { return m_iCurrent; }
    int32_t GetOverlay() const { return m_iOverlay; }
    float GetTime() const { return m_fTime; }
    void SetTimeScale(float f) { m_fTimeScale = f; }

private:
    class CForwarder;
    NiActorManagerPtr m_spActorManager;
    std::unique_ptr<CForwarder> m_pForwarder;
    std::vector<CSequenceEntry> m_vTable;
    int32_t m_iCurrent = -1;
    int32_t m_iOverlay = -1;
    float m_fTimeScale = 1.0f;
    float m_fTime = 0.0f;
};

// Advances every registered actor manager from one clock and plays requests.
class CManager
{
public:
    CManager() = default;
    // Releases nothing: owners call Release first.
    virtual ~CManager() = default;
    CManager(const CManager&) = delete;
    CManager& operator=(const CManager&) = delete;

    virtual bool Init(const std::vector<CActorRecord>& vRecords);
    virtual void Release();
    virtual bool Update(int32_t iFrameMs);
    virtual bool Step(int32_t iStepMs);

    void Reset();
    bool AddActor(const CActorRecord& kRecord);
    bool RemoveActor(NiActorManager* pActorManager);
    bool Play(const std::vector<CPlayRequest>& vRequests);
    CAnimator* FindAnimator(NiActorManager* pActorManager) const;
    size_t GetAnimatorCount() const { return m_pInner ? m_pInner->m_vpAnimators.size() : 0; }
    bool IsInitialized() const { return m_pInner != nullptr; }

private:
    struct CInner
    {
        std::vector<std::unique_ptr<CAnimator>> m_vpAnimators;
    };
    std::unique_ptr<CInner> m_pInner;
};
} // namespace Anim

namespace Thalk
{
// The game's animation manager: picks one animation among candidates with
// the synchronised generator, so that every peer picks the same, and writes
// each pick to the turn log.
class CAnimManager : public Anim::CManager
{
public:
    using TurnLog = std::function<void(const std::string&)>;
    using Anim::CManager::Play;

    bool Init(const std::vector<Anim::CActorRecord>& vRecords) override;
    virtual bool Init(const Sdk::CDataTree* pSettings, const std::vector<Anim::CActorRecord>& vRecords);
    virtual bool Init(const Sdk::CDataTree* pSettings);
    virtual void OnInitialized() {}

    virtual void PlayTwo(Gfx::CObject* pObjectA, const std::vector<int32_t>& viCandidatesA, Gfx::CObject* pObjectB,
                         const std::vector<int32_t>& viCandidatesB, float fFrequencyA, float fFrequencyB);
    virtual void Play(Gfx::CObject* pObject, const std::vector<int32_t>& viCandidates, float fFrequency);
    virtual unsigned int GetLastPick(Gfx::CObject* pObject) const;

    // The match's synchronised generator and the network turn log the picks
    // go to; the game sets both.
    void SetSyncRandom(Sdk::CRandomMT* pRandom) { m_pSyncRandom = pRandom; }
    void SetTurnLog(TurnLog kTurnLog) { m_kTurnLog = std::move(kTurnLog); }
    void SetLogFlag(bool b) { m_bLog = b; }
    bool GetLogFlag() const { return m_bLog; }

private:
    unsigned int Pick(const std::vector<int32_t>& viCandidates, const char* pcCaller);
    Anim::CPlayRequest MakeRequest(Gfx::CObject* pObject, int32_t iSequence, float fFrequency) const;

    bool m_bLog = false;
    std::map<Gfx::CObject*, unsigned int> m_kPicks;
    Sdk::CRandomMT* m_pSyncRandom = nullptr;
    TurnLog m_kTurnLog;
};
} // namespace Thalk
