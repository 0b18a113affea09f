#pragma once

#include "Sdk/App/SoundManager.h"
#include "Sdk/Math/Random.h"
#include "Thalk/Sound/SoundParams.h"

#include <memory>
#include <string>
#include <vector>

class CSound;

namespace Thalk
{
class CSoundGroupInfo;

// One sound of a group. The sound belongs to the manager's sound map.
struct CSoundEntry
{
    CSound* m_pSound = nullptr;
    CSoundGroupInfo* m_pGroupInfo = nullptr;
    std::unique_ptr<CSoundParams> m_pParams;
};

class CSoundGroup : public Sdk::CSoundGroup
{
public:
    // At most this many sounds per group come from data.
    static constexpr int MAX_SOUNDS = 1024;

    CSoundGroup(std::string strName, CSoundGroupInfo* pInfo) : m_strName(std::move(strName)), m_pInfo(pInfo) {}

    int GetNbSounds() const override { return static_cast<int>(m_vEntries.size()); }
    CSound* GetSound(int iIndex) const override;
    const std::string& GetName() const override { return m_strName; }
    CSoundEntry* GetEntry(int iIndex) const;
    // The info that owns this group.
    CSoundGroupInfo* GetGroupInfo() const { return m_pInfo; }
    // False (with an assertion report) without a sound or a group info, and
    // once the group is full.
    bool AddSound(CSound* pSound, CSoundGroupInfo* pInfo, std::unique_ptr<CSoundParams> pParams);

    unsigned int m_uiInstanceCount = 0;

private:
    std::string m_strName;
    std::vector<std::unique_ptr<CSoundEntry>> m_vEntries;
    CSoundGroupInfo* m_pInfo;
};

// One loaded group, owned by the manager.
class CSoundGroupInfo
{
public:
    std::unique_ptr<CSoundGroup> m_pGroup;
    std::unique_ptr<CSoundParams> m_pParams;
};

// The game's tickets: each picks the next sound of its group its own way.
// The sound count is taken when the ticket is bound.
class CSoundTicket : public Sdk::CSoundTicket
{
    SDK_CLASS_DESC(CSoundTicket, Sdk::CSoundTicket)

public:
    CSoundGroup* GetGroup() const override { return m_pGroup; }
    virtual bool Init(CSoundGroup* pGroup, Sdk::CRandomMT* pRandom) = 0;
    virtual void Release();

    int GetCurrent() const { return m_iCurrent; }

protected:
    CSoundGroup* m_pGroup = nullptr;
    int m_iCurrent = 0;
    int m_iCount = 0;
};

// 0, 1, ..., n - 1, 0, 1, ...
class CSoundTicketSequence : public CSoundTicket
{
    SDK_CLASS_DESC(CSoundTicketSequence, CSoundTicket)

public:
    int Next() override;
    bool Init(CSoundGroup* pGroup, Sdk::CRandomMT* pRandom) override;
};

// An independent draw each time.
class CSoundTicketRandom : public CSoundTicket
{
    SDK_CLASS_DESC(CSoundTicketRandom, CSoundTicket)

public:
    int Next() override;
    bool Init(CSoundGroup* pGroup, Sdk::CRandomMT* pRandom) override;
    void Release() override;

private:
    Sdk::CRandomMT* m_pRandom = nullptr;
};

// Every index once, in random order, before any repeats.
class CSoundTicketRandomPool : public CSoundTicket
{
    SDK_CLASS_DESC(CSoundTicketRandomPool, CSoundTicket)

public:
    int Next() override;
    bool Init(CSoundGroup* pGroup, Sdk::CRandomMT* pRandom) override;
    void Release() override;

private:
    std::unique_ptr<Sdk::CRandomPool> m_pPool;
};
} // namespace Thalk
