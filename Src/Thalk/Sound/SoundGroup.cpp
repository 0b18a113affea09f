/*
 * Stores the sounds of a group and lets tickets choose among them by index. A ticket is bound with
 * Init, asked with Next for each play and unbound with Release. Next gives -1 when there is
 * nothing to choose from, which the manager takes as a refused play.
 */
#include "Thalk/Sound/SoundGroup.h"

#include "Sdk/Common/Assert.h"

namespace Thalk
{
CSound* CSoundGroup::GetSound(int iIndex) const
{
    const CSoundEntry* pEntry = GetEntry(iIndex);
    return pEntry ? pEntry->m_pSound : nullptr;
}

CSoundEntry* CSoundGroup::GetEntry(int iIndex) const
{
    // The range check lets GetSound and the manager pass an index straight on and test for null.
    if (iIndex < 0 || iIndex >= GetNbSounds())
        return nullptr;
    return m_vEntries[static_cast<std::size_t>(iIndex)].get();
}

bool CSoundGroup::AddSound(CSound* pSound, CSoundGroupInfo* pInfo, std::unique_ptr<CSoundParams> pParams)
{
    SDK_ASSERT_TEXT(pSound && pInfo, "pSound && pSoundGroupInfo", "Cannot add sound : invalid parameters");
    if (!pSound || !pInfo || GetNbSounds() >= MAX_SOUNDS)
        return false;
    auto pEntry = std::make_unique<CSoundEntry>();
    pEntry->m_pSound = pSound;
    pEntry->m_pGroupInfo = pInfo;
    pEntry->m_pParams = std::move(pParams);
    m_vEntries.push_back(std::move(pEntry));
    return true;
}

void CSoundTicket::Release()
{
    m_pGroup = nullptr;
    m_iCurrent = 0;
    m_iCount = 0;
}

bool CSoundTicketSequence::Init(CSoundGroup* pGroup, Sdk::CRandomMT*)
{
    if (!pGroup)
        return false;
    m_pGroup = pGroup;
    // Starting one before the first index makes the first Next give 0; with three sounds the order
    // is 0, 1, 2, 0.
    m_iCurrent = -1;
    m_iCount = pGroup->GetNbSounds();
    return true;
}

int CSoundTicketSequence::Next()
{
    if (m_iCount <= 0)
        return -1;
    m_iCurrent = (m_iCurrent + 1) % m_iCount;
    return m_iCurrent;
}

bool CSoundTicketRandom::Init(CSoundGroup* pGroup, Sdk::CRandomMT* pRandom)
{
    if (!pGroup)
        return false;
    m_pGroup = pGroup;
    m_iCurrent = 0;
    m_iCount = pGroup->GetNbSounds();
    m_pRandom = pRandom;
    return true;
}

int CSoundTicketRandom::Next()
{
    if (m_iCount <= 0 || !m_pRandom)
        return -1;
    int iDraw = 0;
    m_pRandom->NextInt(iDraw);
    // The remainder brings the draw into the group's range: a draw of 17 among 5 sounds gives
    // index 2.
    m_iCurrent = iDraw % m_iCount;
    return m_iCurrent;
}

void CSoundTicketRandom::Release()
{
    CSoundTicket::Release();
    m_pRandom = nullptr;
}

bool CSoundTicketRandomPool::Init(CSoundGroup* pGroup, Sdk::CRandomMT* pRandom)
{
    if (!pGroup)
        return false;
    m_pGroup = pGroup;
    m_iCount = pGroup->GetNbSounds();
    // An empty group must stop here, because 0 - 1 cast to unsigned would give the pool a huge
    // upper bound. The other two kinds accept an empty group and fail in Next instead.
    if (m_iCount <= 0)
    {
        m_iCount = 0;
        return false;
    }
    m_pPool = std::make_unique<Sdk::CRandomPool>();
    m_pPool->Init(0, static_cast<std::uint32_t>(m_iCount - 1), pRandom);
    return true;
}

int CSoundTicketRandomPool::Next()
{
    if (m_iCount <= 0 || !m_pPool)
        return -1;
    m_iCurrent = static_cast<int>(m_pPool->Draw(nullptr));
    return m_iCurrent;
}

void CSoundTicketRandomPool::Release()
{
    CSoundTicket::Release();
    m_pPool.reset();
}
} // namespace Thalk
