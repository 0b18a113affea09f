/*
 * Owns a set of virtual keys, loaded from a data tree, and turns their state into command signals.
 * Each update refreshes a key, fires its signal if its mode asks for it, then clears the key
 * before going on to the next.
 */
#include "Sdk/Input/InputContext.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Input/InputCommand.h"
#include "Sdk/Input/InputKeyManager.h"
#include "Sdk/Input/InputManager.h"

namespace Sdk
{
CInputContext::~CInputContext()
{
    Clear();
}

bool CInputContext::Load(CInputManager* pManager, const CDataTree* pNode)
{
    if (pNode == nullptr || pManager == nullptr || pManager->GetKeyManager() == nullptr)
    {
        return false;
    }
    for (int i = 0; i < pNode->GetNbChildren(); ++i)
    {
        const CDataTree* pChild = pNode->GetChildAt(i);
        if (pChild == nullptr)
        {
            continue;
        }
        CInputKeyVirtual* pKey = pManager->GetKeyManager()->CreateVirtualKey(pManager->GetCommandManager(),
                                                                             pChild->m_strName, pChild->GetString());
        // An entry that yields no key is skipped, and loading still returns true.
        if (pKey != nullptr)
        {
            Add(pKey);
        }
    }
    return true;
}

// Takes ownership; adding the same key twice would make Clear delete it twice.
void CInputContext::Add(CInputKeyVirtual* pKey)
{
    SDK_ASSERT(pKey, "Cannot add NULL virtual key to context");
    if (pKey != nullptr)
    {
        m_vpKeys.push_back(pKey);
    }
}

void CInputContext::Clear()
{
    for (CInputKeyVirtual* pKey : m_vpKeys)
    {
        pKey->Release();
        delete pKey;
    }
    m_vpKeys.clear();
}

bool CInputContext::Fires(const CInputKeyVirtual& kKey)
{
    switch (kKey.GetMode())
    {
    case CInputKeyVirtual::MODE_TRIGGER:
        return kKey.m_bTriggered;
    case CInputKeyVirtual::MODE_CONTINUOUS:
        // Fires on every update while the key is down, unlike the other modes, which need a
        // trigger or a change.
        return kKey.m_bDown;
    case CInputKeyVirtual::MODE_STATE:
        return kKey.m_bChanged;
    default:
        return false;
    }
}

void CInputContext::Update(int iDt)
{
    // Handlers run inside this loop, so they must not add keys or clear this context, which would
    // invalidate the iteration.
    for (CInputKeyVirtual* pKey : m_vpKeys)
    {
        CInputKey::UpdateOnce(*pKey, iDt);
        if (pKey->GetSignal() != nullptr && Fires(*pKey))
        {
            // A handler that throws ends this emission only.
            try
            {
                (*pKey->GetSignal())(pKey);
            }
            catch (...)
            {
            }
        }
        // Comes after the signal so that handlers still see the key's state for this update.
        pKey->Clear();
    }
}

void CInputContext::Step(int) {}
} // namespace Sdk
