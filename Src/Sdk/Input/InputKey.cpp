/*
 * Evaluates the key tree of a binding: leaves read one key code from a device state, and groups
 * combine their children as alternatives, a sequence, a key with a modifier, or a set within a
 * time window. UpdateOnce drives each node: Update brings the children up to date and derives the
 * node's own flags from theirs, then PostUpdate may clear the children. The updated flag makes
 * later calls skip a node until Clear resets it, so the owner has to clear the tree between
 * frames. Queries such as IsDown bypass the flags and ask the device states directly.
 */
#include "Sdk/Input/InputKey.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Input/InputStateDevice.h"

#include <algorithm>
#include <climits>

namespace Sdk
{
namespace
{
// A running window's timer after a frame; any value below zero means the
// window closed, so the subtraction stops there instead of wrapping (a
// tolerance read from a data file may be as low as -2147483647).
int CountDown(int iTimer, int iDt)
{
    // A negative dt counts as 0, so a timer cannot grow. An idle timer is counted down too, but
    // needs over 24 days to run out.
    const int iElapsed = std::max(iDt, 0);
    return iTimer < INT_MIN + iElapsed ? -1 : iTimer - iElapsed;
}

// The queries that a sequence and a tolerance group share, over their keys.
bool ListReleased(const std::vector<CInputKey*>& vpKeys)
{
    // True when at least one key is released in this frame and no other is still held. For A and
    // B, letting go of A while B is down gives false; letting go of B afterwards gives true.
    bool bReleased = false;
    for (CInputKey* pKey : vpKeys)
    {
        if (pKey->IsReleased())
        {
            bReleased = true;
        }
        else if (pKey->IsDown())
        {
            return false;
        }
    }
    return bReleased;
}

bool ListPressed(const std::vector<CInputKey*>& vpKeys)
{
    // Exactly one key may be newly pressed while the others are already down, so the press is
    // reported when the last key joins. Two keys pressed in the same frame count 2 and give false.
    int iPressed = 0;
    for (CInputKey* pKey : vpKeys)
    {
        if (pKey->IsPressed())
        {
            ++iPressed;
        }
        else if (!pKey->IsDown())
        {
            return false;
        }
    }
    return iPressed == 1;
}

bool ListDown(const std::vector<CInputKey*>& vpKeys)
{
    // all_of is true for an empty list, so emptiness is tested first.
    return !vpKeys.empty() && std::all_of(vpKeys.begin(), vpKeys.end(), [](CInputKey* pKey) { return pKey->IsDown(); });
}

float ListAverage(const std::vector<CInputKey*>& vpKeys)
{
    // Guards the division by the key count. Two keys with the values 1 and 0 average 0.5.
    if (vpKeys.empty())
    {
        return 0.0f;
    }
    float fSum = 0.0f;
    for (CInputKey* pKey : vpKeys)
    {
        fSum += pKey->GetValue();
    }
    return fSum / static_cast<float>(vpKeys.size());
}

void ReleaseAndDelete(std::vector<CInputKey*>& vpKeys, bool bOwns)
{
    // Borrowed keys are merely forgotten. Emptying the list in both cases lets the destructor run
    // after an explicit Release without deleting a key twice.
    if (bOwns)
    {
        for (CInputKey*& pKey : vpKeys)
        {
            if (pKey != nullptr)
            {
                pKey->Release();
                delete pKey;
            }
        }
    }
    vpKeys.clear();
}
} // namespace

// ---- CInputKey ----

CInputKey::~CInputKey() = default;

bool CInputKey::Init()
{
    return true;
}

void CInputKey::Release() {}

bool CInputKey::IsReleased()
{
    return false;
}

bool CInputKey::IsPressed()
{
    return false;
}

bool CInputKey::IsDown()
{
    return false;
}

float CInputKey::GetValue()
{
    return 0.0f;
}

void CInputKey::ClearFlags()
{
    m_bDown = false;
    m_bTriggered = false;
    m_bChanged = false;
    m_bUpdated = false;
}

void CInputKey::Clear()
{
    ClearFlags();
}

bool CInputKey::UsesKey(EInputKey::CType)
{
    return false;
}

void CInputKey::Update(int) {}

void CInputKey::PostUpdate() {}

// The key is marked before PostUpdate runs. The groups' PostUpdate clears their children and not
// themselves, so the results just computed stay readable for the parent.
void CInputKey::UpdateOnce(CInputKey& kKey, int iDt)
{
    if (kKey.m_bUpdated)
    {
        return;
    }
    kKey.Update(iDt);
    kKey.m_bUpdated = true;
    kKey.PostUpdate();
}

// ---- CInputKeyDevice ----

bool CInputKeyDevice::Init(CInputStateDevice* pState, EInputKey::CType eKey, bool bTriggerOnPress)
{
    // The fields are stored even when the result is false; without a state the queries then answer
    // false or 0.
    m_pState = pState;
    m_eKey = eKey;
    m_bTriggerOnPress = bTriggerOnPress;
    m_bArmed = false;
    return pState != nullptr;
}

void CInputKeyDevice::Release()
{
    m_eKey = EInputKey::NONE;
    m_pState = nullptr;
}

bool CInputKeyDevice::IsReleased()
{
    return m_pState != nullptr && m_pState->IsReleased(m_eKey);
}

bool CInputKeyDevice::IsPressed()
{
    return m_pState != nullptr && m_pState->IsPressed(m_eKey);
}

bool CInputKeyDevice::IsDown()
{
    return m_pState != nullptr && m_pState->IsDown(m_eKey);
}

float CInputKeyDevice::GetValue()
{
    return m_pState != nullptr ? m_pState->GetValue(m_eKey) : 0.0f;
}

bool CInputKeyDevice::UsesKey(EInputKey::CType eKey)
{
    return m_eKey == eKey;
}

// A press counts as a change when the key is not armed, a release when it is. Press, hold, release
// thus gives changed, unchanged, changed. The release of a key whose press was not seen here, for
// example one already held at the start, gives no change.
void CInputKeyDevice::Update(int)
{
    const bool bPressed = IsPressed();
    const bool bReleased = IsReleased();
    m_bDown = IsDown();
    m_bTriggered = m_bTriggerOnPress ? bPressed : bReleased;
    m_bChanged = false;
    if (bPressed)
    {
        m_bChanged = !m_bArmed;
        m_bArmed = true;
    }
    // Runs after the press block, so a press and release in one frame count as a change and leave
    // the key disarmed.
    if (bReleased)
    {
        m_bChanged = m_bArmed;
        m_bArmed = false;
    }
}

// ---- CInputKeyGroup ----

bool CInputKeyGroup::UsesKey(EInputKey::CType eKey)
{
    // Nested groups answer through their own UsesKey, so the search covers the whole subtree.
    // GetKey may return null, for instance for a missing modifier.
    for (int i = 0; i < GetKeyCount(); ++i)
    {
        CInputKey* pKey = GetKey(i);
        if (pKey != nullptr && pKey->UsesKey(eKey))
        {
            return true;
        }
    }
    return false;
}

// ---- CInputKeyVirtual ----

CInputKeyVirtual::CInputKeyVirtual(CInputKey* pFirstKey, int iMode, bool bOwnsKeys, CInputCommandSignal* pSignal)
    : m_iMode(iMode), m_bOwnsKeys(bOwnsKeys), m_pSignal(pSignal)
{
    // A null first key is left out by AddKey, which leaves a binding without alternatives until
    // another is added.
    AddKey(pFirstKey);
}

CInputKeyVirtual::~CInputKeyVirtual()
{
    Release();
}

void CInputKeyVirtual::Release()
{
    ReleaseAndDelete(m_vpKeys, m_bOwnsKeys);
}

// The alternatives are independent: with two keys bound, releasing one while holding the other
// makes both IsReleased and IsDown true.
bool CInputKeyVirtual::IsReleased()
{
    return std::any_of(m_vpKeys.begin(), m_vpKeys.end(), [](CInputKey* pKey) { return pKey->IsReleased(); });
}

bool CInputKeyVirtual::IsPressed()
{
    return std::any_of(m_vpKeys.begin(), m_vpKeys.end(), [](CInputKey* pKey) { return pKey->IsPressed(); });
}

bool CInputKeyVirtual::IsDown()
{
    return std::any_of(m_vpKeys.begin(), m_vpKeys.end(), [](CInputKey* pKey) { return pKey->IsDown(); });
}

float CInputKeyVirtual::GetValue()
{
    // Starting from 0 means that the strongest alternative wins and a negative value reads as 0.
    float fValue = 0.0f;
    for (CInputKey* pKey : m_vpKeys)
    {
        fValue = std::max(fValue, pKey->GetValue());
    }
    return fValue;
}

void CInputKeyVirtual::Clear()
{
    ClearFlags();
    for (CInputKey* pKey : m_vpKeys)
    {
        pKey->Clear();
    }
}

void CInputKeyVirtual::Update(int iDt)
{
    // Only the changed flag starts afresh; down and triggered accumulate until Clear, so a root
    // that is not cleared would keep firing.
    m_bChanged = false;
    for (CInputKey* pKey : m_vpKeys)
    {
        // There is no early exit once one alternative has triggered, because the others still have
        // to advance their timers and armed state.
        UpdateOnce(*pKey, iDt);
        m_bDown = m_bDown || pKey->m_bDown;
        m_bTriggered = m_bTriggered || pKey->m_bTriggered;
        m_bChanged = m_bChanged || pKey->m_bChanged;
    }
}

int CInputKeyVirtual::GetKeyCount() const
{
    return static_cast<int>(m_vpKeys.size());
}

CInputKey* CInputKeyVirtual::GetKey(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetKeyCount() ? m_vpKeys[static_cast<std::size_t>(iIndex)] : nullptr;
}

void CInputKeyVirtual::AddKey(CInputKey* pKey)
{
    SDK_ASSERT(pKey, "Cannot add NULL key to virtual key");
    if (pKey != nullptr)
    {
        m_vpKeys.push_back(pKey);
    }
}

// ---- CInputKeyCombo ----

CInputKeyCombo::~CInputKeyCombo()
{
    Release();
}

bool CInputKeyCombo::Init(int iDelay, bool bOwnsKeys)
{
    // The old keys go first, while m_bOwnsKeys still holds the ownership they were added under.
    // Keys therefore have to be added after Init.
    Release();
    m_iDelay = iDelay;
    m_bOwnsKeys = bOwnsKeys;
    m_iTimer = IDLE_TIMER;
    m_uiStep = 0;
    return true;
}

void CInputKeyCombo::Release()
{
    ReleaseAndDelete(m_vpKeys, m_bOwnsKeys);
}

bool CInputKeyCombo::IsReleased()
{
    return ListReleased(m_vpKeys);
}

bool CInputKeyCombo::IsPressed()
{
    return ListPressed(m_vpKeys);
}

bool CInputKeyCombo::IsDown()
{
    return ListDown(m_vpKeys);
}

float CInputKeyCombo::GetValue()
{
    return ListAverage(m_vpKeys);
}

// Timer and step are kept, which is what lets a sequence stretch over several frames.
void CInputKeyCombo::Clear()
{
    ClearFlags();
    PostUpdate();
}

void CInputKeyCombo::Update(int iDt)
{
    m_iTimer = CountDown(m_iTimer, iDt);
    // The window has closed, so the sequence starts again at its first key. This comes before the
    // key is read, so a trigger in this very frame can already count as the first step.
    if (m_iTimer < 0)
    {
        m_iTimer = IDLE_TIMER;
        m_uiStep = 0;
    }
    if (m_vpKeys.empty() || m_uiStep >= m_vpKeys.size())
    {
        return;
    }
    // Only the awaited key is updated, so a sequence moves at most one step per frame and other
    // keys pressed in between do not break it.
    CInputKey& kKey = *m_vpKeys[m_uiStep];
    UpdateOnce(kKey, iDt);
    if (kKey.m_bTriggered)
    {
        ++m_uiStep;
        // The first trigger finds the idle timer and cuts it down to the delay; later ones find
        // less and do not extend it. With a delay of 500, a second key 200 ms after the first
        // finds 300 left. Exactly 500 ms still counts, as 0 is not below zero.
        if (m_iTimer >= m_iDelay)
        {
            m_iTimer = m_iDelay;
        }
    }
    if (m_uiStep >= m_vpKeys.size())
    {
        m_bTriggered = true;
        m_iTimer = IDLE_TIMER;
        m_uiStep = 0;
    }
}

// Clearing drops the updated flags as well, so the next awaited key is read anew in the next
// frame.
void CInputKeyCombo::PostUpdate()
{
    for (CInputKey* pKey : m_vpKeys)
    {
        pKey->Clear();
    }
}

int CInputKeyCombo::GetKeyCount() const
{
    return static_cast<int>(m_vpKeys.size());
}

CInputKey* CInputKeyCombo::GetKey(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetKeyCount() ? m_vpKeys[static_cast<std::size_t>(iIndex)] : nullptr;
}

void CInputKeyCombo::AddKey(CInputKey* pKey)
{
    SDK_ASSERT(pKey, "Cannot add NULL key to combo");
    if (pKey != nullptr)
    {
        m_vpKeys.push_back(pKey);
    }
}

// ---- CInputKeyMod ----

CInputKeyMod::CInputKeyMod(CInputKey* pKey, CInputKey* pModifier, bool bOwnsKeys)
    : m_pKey(pKey), m_pModifier(pModifier), m_bOwnsKeys(bOwnsKeys)
{
}

// With ownership both keys are deleted, so they have to be two different objects. Either may be
// null.
CInputKeyMod::~CInputKeyMod()
{
    if (m_bOwnsKeys)
    {
        delete m_pKey;
        delete m_pModifier;
    }
}

bool CInputKeyMod::IsReleased()
{
    if (m_pKey == nullptr || m_pModifier == nullptr)
    {
        return false;
    }
    // The pair is released when its last held part goes up. With both held, letting go of the key
    // first gives false while the modifier is down, then true when the modifier follows.
    return (!m_pKey->IsDown() && m_pModifier->IsReleased()) || (m_pKey->IsReleased() && !m_pModifier->IsDown());
}

bool CInputKeyMod::IsPressed()
{
    // Order matters: the modifier has to be down when the key is pressed, and pressing it
    // afterwards reports no press.
    return m_pKey != nullptr && m_pModifier != nullptr && m_pKey->IsPressed() && m_pModifier->IsDown();
}

bool CInputKeyMod::IsDown()
{
    return m_pKey != nullptr && m_pModifier != nullptr && m_pKey->IsDown() && m_pModifier->IsDown();
}

float CInputKeyMod::GetValue()
{
    if (m_pKey == nullptr || m_pModifier == nullptr)
    {
        return 0.0f;
    }
    return m_pModifier->IsDown() ? m_pKey->GetValue() : 0.0f;
}

void CInputKeyMod::Clear()
{
    ClearFlags();
    if (m_pKey != nullptr)
    {
        m_pKey->Clear();
    }
    if (m_pModifier != nullptr)
    {
        m_pModifier->Clear();
    }
}

void CInputKeyMod::Update(int iDt)
{
    if (m_pKey == nullptr || m_pModifier == nullptr)
    {
        return;
    }
    // Both parts are updated before their flags are read, otherwise the pair would combine flags
    // from before this update.
    UpdateOnce(*m_pKey, iDt);
    UpdateOnce(*m_pModifier, iDt);
    m_bDown = m_pKey->m_bDown && m_pModifier->m_bDown;
    m_bTriggered = m_pKey->m_bTriggered && m_pModifier->m_bDown;
    m_bChanged = m_pKey->m_bChanged || m_pModifier->m_bChanged;
}

// The pair has already copied what it needs. Only the key is cleared while both are down; the
// modifier keeps its flags until Clear.
void CInputKeyMod::PostUpdate()
{
    if (m_pKey != nullptr && m_pModifier != nullptr && m_bDown)
    {
        m_pKey->Clear();
    }
}

int CInputKeyMod::GetKeyCount() const
{
    // The count stays 2 even when a part is null, so callers have to test what GetKey returns.
    return 2;
}

CInputKey* CInputKeyMod::GetKey(int iIndex) const
{
    return iIndex == 0 ? m_pKey : m_pModifier;
}

// ---- CInputKeyMulti ----

CInputKeyMulti::~CInputKeyMulti()
{
    DeleteKeys();
}

void CInputKeyMulti::DeleteKeys()
{
    if (m_bOwnsKeys)
    {
        for (CEntry& kEntry : m_vEntries)
        {
            delete kEntry.pKey;
        }
    }
    m_vEntries.clear();
}

bool CInputKeyMulti::Init(int iTolerance, bool bOwnsKeys)
{
    // Deletes under the old ownership before the flag is replaced, so keys belong after Init here
    // too.
    DeleteKeys();
    m_iTolerance = iTolerance;
    m_bOwnsKeys = bOwnsKeys;
    m_iTimer = IDLE_TIMER;
    return true;
}

// Builds a list without null entries, so the shared queries can use each pointer untested.
std::vector<CInputKey*> CInputKeyMulti::Keys() const
{
    std::vector<CInputKey*> vpKeys;
    for (const CEntry& kEntry : m_vEntries)
    {
        SDK_ASSERT_TEXT(kEntry.pKey != nullptr, "pKey", "Invalid multikey key");
        if (kEntry.pKey != nullptr)
        {
            vpKeys.push_back(kEntry.pKey);
        }
    }
    return vpKeys;
}

bool CInputKeyMulti::IsReleased()
{
    return ListReleased(Keys());
}

bool CInputKeyMulti::IsPressed()
{
    return ListPressed(Keys());
}

bool CInputKeyMulti::IsDown()
{
    return ListDown(Keys());
}

float CInputKeyMulti::GetValue()
{
    return ListAverage(Keys());
}

// The done marks and the timer are kept, since the keys may trigger in different frames.
void CInputKeyMulti::Clear()
{
    ClearFlags();
    for (CInputKey* pKey : Keys())
    {
        pKey->Clear();
    }
}

void CInputKeyMulti::Update(int iDt)
{
    const std::vector<CInputKey*> vpKeys = Keys();
    for (CInputKey* pKey : vpKeys)
    {
        UpdateOnce(*pKey, iDt);
    }
    m_bDown = std::all_of(vpKeys.begin(), vpKeys.end(), [](CInputKey* pKey) { return pKey->m_bDown; });
    m_iTimer = CountDown(m_iTimer, iDt);
    // Expiry wipes the partial marks before this frame's triggers are counted, so a key triggering
    // now opens a new window.
    if (m_iTimer < 0)
    {
        m_iTimer = IDLE_TIMER;
        for (CEntry& kEntry : m_vEntries)
        {
            kEntry.bDone = false;
        }
    }
    if (!m_vEntries.empty())
    {
        std::size_t uiDone = 0;
        for (CEntry& kEntry : m_vEntries)
        {
            if (kEntry.pKey != nullptr && kEntry.pKey->m_bTriggered)
            {
                kEntry.bDone = true;
            }
            uiDone += kEntry.bDone ? 1 : 0;
        }
        // The first mark starts the window and later ones do not lengthen it. With a tolerance of
        // 100, a second key 80 ms after the first finds 20 left and completes a group of two.
        if (m_iTimer >= m_iTolerance && uiDone != 0)
        {
            m_iTimer = m_iTolerance;
        }
        // Compared with all entries, null ones included; a null entry cannot be marked, so a group
        // holding one does not trigger.
        if (uiDone == m_vEntries.size())
        {
            m_bTriggered = true;
            for (CEntry& kEntry : m_vEntries)
            {
                kEntry.bDone = false;
            }
        }
    }
    m_bChanged = std::any_of(vpKeys.begin(), vpKeys.end(), [](CInputKey* pKey) { return pKey->m_bChanged; });
}

void CInputKeyMulti::PostUpdate()
{
    // The children are cleared only while the whole group is down; otherwise their flags stay
    // until Clear.
    if (!m_bDown)
    {
        return;
    }
    for (CInputKey* pKey : Keys())
    {
        pKey->Clear();
    }
}

int CInputKeyMulti::GetKeyCount() const
{
    return static_cast<int>(m_vEntries.size());
}

CInputKey* CInputKeyMulti::GetKey(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetKeyCount() ? m_vEntries[static_cast<std::size_t>(iIndex)].pKey : nullptr;
}

void CInputKeyMulti::AddKey(CInputKey* pKey)
{
    // Unlike the other groups' AddKey, this one stores a null key; Keys reports and skips it.
    m_vEntries.push_back(CEntry{pKey, false});
}
} // namespace Sdk
