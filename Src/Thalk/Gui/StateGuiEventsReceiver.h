#pragma once

#include "Sdk/Common/SignalTypes.h"

#include <list>
#include <memory>
#include <set>
#include <string>

namespace CEGUI
{
class EventArgs;
} // namespace CEGUI

namespace Sdk
{
class CGuiSystem;
class CGuiWindow;
} // namespace Sdk

namespace Thalk
{
// What every receiver of GUI events shares, whatever its class.
class CGuiEventsReceiverBase
{
public:
    // The running game's GUI system, null while there is none; the game sets it.
    static Sdk::CGuiSystem*& CurrentGuiSystem();

    CGuiEventsReceiverBase() = default;
    CGuiEventsReceiverBase(const CGuiEventsReceiverBase&) = delete;
    CGuiEventsReceiverBase& operator=(const CGuiEventsReceiverBase&) = delete;
    virtual ~CGuiEventsReceiverBase();

    // The kit window of a window name or path, null when there is none.
    virtual Sdk::CGuiWindow* GetWindow(const std::string& strName) const;

    void Unsubscribe(const Sdk::CGuiWindow* pWindow);
    // The bindings of every one of those windows, in one pass over the bindings.
    void Unsubscribe(const std::set<const Sdk::CGuiWindow*>& setWindows);
    void UnsubscribeEvent(const Sdk::CGuiWindow* pWindow, const char* szEvent);
    void UnsubscribeTree(Sdk::CGuiWindow* pWindow);
    void UnsubscribeByName(const std::string& strName);
    void UnsubscribeAll();

    size_t GetSubscriptionCount() const { return m_lSubscriptions.size(); }

protected:
    void AddSubscription(Sdk::CGuiWindow* pWindow, const char* szEvent, const Sdk::CSlotGuiEvent::Function& function);

private:
    struct CSubscription
    {
        Sdk::CGuiWindow* m_pWindow = nullptr;
        std::unique_ptr<Sdk::CSlotGuiEvent> m_pSlot;
        std::string m_strEventName;
    };
    template <class TMatch> void RemoveIf(TMatch&& match);

    std::list<CSubscription> m_lSubscriptions;
};

// The base of every game object that handles GUI events: binds a member
// handler of T to one named event of one kit window and keeps every binding
// it made until it is removed or the receiver goes.
template <class T> class CStateGuiEventsReceiver : public CGuiEventsReceiverBase
{
public:
    template <bool (T::*Handler)(const CEGUI::EventArgs&)> void Subscribe(Sdk::CGuiWindow* pWindow, const char* szEvent)
    {
        if (pWindow == nullptr || szEvent == nullptr)
        {
            return;
        }
        // Null while the receiver is not part of a whole T (during its own
        // construction or destruction): the handler's call then reports it.
        T* pObject = dynamic_cast<T*>(this);
        AddSubscription(pWindow, szEvent, Sdk::CSlotGuiEvent::Function::template Bind<Handler>(pObject));
    }
};
} // namespace Thalk
