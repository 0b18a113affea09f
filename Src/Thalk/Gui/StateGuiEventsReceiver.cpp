/*
 * Keeps a receiver's list of GUI event subscriptions, each owning the slot that is connected to a
 * window's event. AddSubscription fills the list, and the Unsubscribe functions differ only in the
 * test they pass to RemoveIf. Lookups by name and by tree go through one GUI system pointer shared
 * by the receivers; while it is null they find nothing and remove nothing.
 */
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include "Sdk/File/Path.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiWindow.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Thalk
{
// Returns a reference, so the pointer is set by assigning to the call's result; it is null until
// then.
Sdk::CGuiSystem*& CGuiEventsReceiverBase::CurrentGuiSystem()
{
    static Sdk::CGuiSystem* s_pSystem = nullptr;
    return s_pSystem;
}

CGuiEventsReceiverBase::~CGuiEventsReceiverBase()
{
    // The windows may be gone already: only the slots are freed, which
    // disconnects them from whatever signal still holds them.
    m_lSubscriptions.clear();
}

Sdk::CGuiWindow* CGuiEventsReceiverBase::GetWindow(const std::string& strName) const
{
    Sdk::CGuiSystem* pSystem = CurrentGuiSystem();
    return pSystem ? pSystem->GetWindow(Sdk::CPath(strName)) : nullptr;
}

void CGuiEventsReceiverBase::AddSubscription(Sdk::CGuiWindow* pWindow, const char* szEvent,
                                             const Sdk::CSlotGuiEvent::Function& function)
{
    CSubscription& subscription = m_lSubscriptions.emplace_back();
    subscription.m_pWindow = pWindow;
    // Held by pointer, so the slot's address, which the window's signal is given below, stays the
    // same when the list moves its entries.
    subscription.m_pSlot = std::make_unique<Sdk::CSlotGuiEvent>(function);
    subscription.m_strEventName = szEvent;
    // A refused subscription stays listed, its slot unconnected, until removed.
    pWindow->SubscribeEvent(subscription.m_strEventName, subscription.m_pSlot.get());
}

template <class TMatch> void CGuiEventsReceiverBase::RemoveIf(TMatch&& match)
{
    for (auto it = m_lSubscriptions.begin(); it != m_lSubscriptions.end();)
    {
        if (!match(*it))
        {
            ++it;
            continue;
        }
        // Only this receiver's slot leaves the window's signal: the slots
        // other receivers connected to the same event keep their handlers.
        Sdk::UnsubscribeGuiSlot(it->m_pSlot.get());
        // Comes after the disconnect, because erasing frees the slot. The returned iterator is the
        // next entry, so the loop must not advance it again.
        it = m_lSubscriptions.erase(it);
    }
}

void CGuiEventsReceiverBase::Unsubscribe(const Sdk::CGuiWindow* pWindow)
{
    // The window is only compared, never dereferenced, so its pointer may be one whose window is
    // already gone.
    RemoveIf([&](const CSubscription& s) { return s.m_pWindow == pWindow; });
}

void CGuiEventsReceiverBase::Unsubscribe(const std::set<const Sdk::CGuiWindow*>& setWindows)
{
    if (!setWindows.empty())
        RemoveIf([&](const CSubscription& s) { return setWindows.count(s.m_pWindow) != 0; });
}

void CGuiEventsReceiverBase::UnsubscribeEvent(const Sdk::CGuiWindow* pWindow, const char* szEvent)
{
    // Comparing a std::string with a null pointer is undefined, so null ends here; otherwise the
    // names are compared by content.
    if (szEvent == nullptr)
    {
        return;
    }
    RemoveIf([&](const CSubscription& s) { return s.m_pWindow == pWindow && s.m_strEventName == szEvent; });
}

void CGuiEventsReceiverBase::UnsubscribeTree(Sdk::CGuiWindow* pWindow)
{
    Sdk::CGuiSystem* pSystem = CurrentGuiSystem();
    if (pWindow == nullptr || pSystem == nullptr)
    {
        return;
    }
    // The tree is listed in full before the first removal. If the listing fails, the subscriptions
    // stay as they are.
    Sdk::CGuiSystem::WindowList vWindows;
    if (!pSystem->ListTree(pWindow, &vWindows))
    {
        return;
    }
    for (Sdk::CGuiWindow* pListed : vWindows)
    {
        Unsubscribe(pListed);
    }
}

void CGuiEventsReceiverBase::UnsubscribeByName(const std::string& strName)
{
    if (Sdk::CGuiWindow* pWindow = GetWindow(strName))
    {
        // Takes the windows below the named one as well; an unknown name does nothing.
        UnsubscribeTree(pWindow);
    }
}

void CGuiEventsReceiverBase::UnsubscribeAll()
{
    RemoveIf([](const CSubscription&) { return true; });
}
} // namespace Thalk
