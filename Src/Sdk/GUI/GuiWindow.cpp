#include "Sdk/GUI/GuiWindow.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/GUI/GuiEventDelivery.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiNames.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <vector>

namespace Sdk
{
namespace
{
struct CAfterDelivery
{
    const void* m_pOwner = nullptr;
    std::function<void()> m_fnAction;
};

int& DeliveryDepth()
{
    static int s_iDepth = 0;
    return s_iDepth;
}

bool& RunningAfterDelivery()
{
    static bool s_bRunning = false;
    return s_bRunning;
}

std::vector<CAfterDelivery>& AfterDelivery()
{
    static std::vector<CAfterDelivery> s_vkActions;
    return s_vkActions;
}

// Counts one delivery to the kit's handlers.
class CDelivery
{
public:
    CDelivery() { ++DeliveryDepth(); }
    ~CDelivery() { --DeliveryDepth(); }
    CDelivery(const CDelivery&) = delete;
    CDelivery& operator=(const CDelivery&) = delete;
};

// What CEGUI calls for one subscribed event: the kit signal of that name.
class CGuiEventFunctor
{
public:
    explicit CGuiEventFunctor(CSignalGuiEvent* pSignal) : m_pSignal(pSignal) {}
    bool operator()(const CEGUI::EventArgs& args) const
    {
        CDelivery kDelivery;
        return (*m_pSignal)(args);
    }

private:
    CSignalGuiEvent* m_pSignal;
};

std::string ToUtf8(const CEGUI::String& strText)
{
    return strText.c_str();
}
} // namespace

CGuiWindow::CGuiWindow() : m_pLifetime(std::make_shared<char>()) {}

CGuiWindow::~CGuiWindow()
{
    // The owner releases first; this only keeps a forgotten CEGUI link from dangling.
    if (m_pCeguiWindow != nullptr)
    {
        CGuiWindow::Release();
    }
}

CGuiWindowData* CGuiWindow::GetUserData(CEGUI::Window* pWindow)
{
    return pWindow ? static_cast<CGuiWindowData*>(pWindow->getUserData()) : nullptr;
}

void CGuiWindow::AttachWindow(CEGUI::Window* pWindow, const std::string& strFullName)
{
    m_pCeguiWindow = pWindow;
    m_strCeguiName = strFullName.empty() ? ToUtf8(pWindow->getName()) : strFullName;
    m_pWindowData = SetGuiWindowData(pWindow, this);
    if (!m_pLifetime)
    {
        m_pLifetime = std::make_shared<char>();
    }
    if (!m_pInitial)
    {
        m_pInitial = std::make_unique<CInitial>();
    }
    m_pInitial->fInitialAlpha = pWindow->getAlpha();
    m_pInitial->kInitialHeight = pWindow->getHeight();
}

bool CGuiWindow::Attach(CEGUI::Window* pWindow, const std::string& strFullName)
{
    if (pWindow == nullptr)
    {
        return false;
    }
    AttachWindow(pWindow, strFullName);
    return true;
}

bool CGuiWindow::SetCeguiWindow(CEGUI::Window* pWindow, const std::string& strFullName)
{
    if (pWindow == nullptr)
    {
        Release();
        return true;
    }
    if (pWindow == m_pCeguiWindow)
    {
        return true;
    }
    if (m_pCeguiWindow != nullptr && GetUserData(m_pCeguiWindow) == m_pWindowData)
    {
        delete m_pWindowData;
        m_pCeguiWindow->setUserData(nullptr);
    }
    m_pWindowData = nullptr;
    AttachWindow(pWindow, strFullName);
    for (auto& kEntry : m_mSignals)
    {
        const auto& strEvent = kEntry.first;
        auto& pRecord = kEntry.second;
        if (pRecord->kConnection.isValid() && pRecord->kConnection->connected())
        {
            pRecord->kConnection->disconnect();
        }
        CEGUI::String strResolved;
        CSignalGuiEvent* pSignal = &pRecord->kSignal;
        if (ResolveGuiEventName(*pWindow, strEvent, strResolved))
        {
            GuiGuard("moving an event subscription",
                     [&] { pRecord->kConnection = pWindow->subscribeEvent(strResolved, CGuiEventFunctor(pSignal)); });
        }
    }
    return true;
}

void CGuiWindow::Release()
{
    if (m_pCeguiWindow != nullptr)
    {
        if (GetUserData(m_pCeguiWindow) == m_pWindowData)
        {
            delete m_pWindowData;
            m_pCeguiWindow->setUserData(nullptr);
        }
    }
    m_pWindowData = nullptr;
    m_strCeguiName.clear();
    DisconnectAllEvents();
    m_mSignals.clear();
    m_pInitial.reset();
    m_pCeguiWindow = nullptr;
    m_pLifetime.reset();
}

std::string CGuiWindow::GetName() const
{
    if (m_pCeguiWindow != nullptr)
    {
        // The stored name is the full one; CEGUI knows only the last part.
        const std::string strLeaf = ToUtf8(m_pCeguiWindow->getName());
        const size_t uiSlash = m_strCeguiName.rfind('/');
        const std::string strStoredLeaf =
            uiSlash == std::string::npos ? m_strCeguiName : m_strCeguiName.substr(uiSlash + 1);
        SDK_ASSERT_TEXT(strStoredLeaf == strLeaf, "m_strCeguiName == m_pCeguiWindow->getName().c_str()",
                        "GUI Window internal error");
    }
    return m_strCeguiName;
}

void CGuiWindow::Activate()
{
    if (m_pCeguiWindow)
    {
        GuiGuard("activating a window", [&] { m_pCeguiWindow->activate(); });
    }
}

void CGuiWindow::Enable()
{
    if (m_pCeguiWindow)
    {
        GuiGuard("enabling a window", [&] { m_pCeguiWindow->setEnabled(true); });
    }
}

void CGuiWindow::Disable()
{
    if (m_pCeguiWindow)
    {
        GuiGuard("disabling a window", [&] { m_pCeguiWindow->setEnabled(false); });
    }
}

void CGuiWindow::SetVisible(bool bVisible)
{
    if (m_pCeguiWindow)
    {
        GuiGuard("showing a window", [&] { m_pCeguiWindow->setVisible(bVisible); });
    }
}

bool CGuiWindow::IsVisible() const
{
    return m_pCeguiWindow != nullptr && m_pCeguiWindow->isEffectiveVisible();
}

bool CGuiWindow::SubscribeEvent(const std::string& strEvent, CSlotGuiEvent* pSlot)
{
    if (pSlot == nullptr)
    {
        return false;
    }
    CSignalGuiEvent* pSignal = GetOrCreateSignal(strEvent);
    if (pSignal == nullptr)
    {
        return false;
    }
    return pSignal->Connect(pSlot);
}

void CGuiWindow::UnsubscribeEvent(const std::string& strEvent)
{
    if (CSignalGuiEvent* pSignal = GetOrCreateSignal(strEvent))
    {
        CSignalGuiEvent::Connection().DisconnectAll(pSignal);
    }
}

void CGuiWindow::DisconnectAllEvents()
{
    if (m_pCeguiWindow == nullptr)
    {
        return;
    }
    for (auto& [strEvent, pRecord] : m_mSignals)
    {
        if (pRecord->kConnection.isValid() && pRecord->kConnection->connected())
        {
            pRecord->kConnection->disconnect();
        }
    }
    m_mSignals.clear();
}

CSignalGuiEvent* CGuiWindow::GetOrCreateSignal(const std::string& strEvent)
{
    auto it = m_mSignals.find(strEvent);
    if (it != m_mSignals.end())
    {
        return &it->second->kSignal;
    }
    if (m_pCeguiWindow == nullptr)
    {
        return nullptr;
    }
    CEGUI::String strResolved;
    if (!ResolveGuiEventName(*m_pCeguiWindow, strEvent, strResolved))
    {
        return nullptr;
    }
    auto pRecord = std::make_unique<CSignalRecord>();
    pRecord->kSignal.SetCombiner(MakeCombinerLast<bool>());
    CSignalGuiEvent* pSignal = &pRecord->kSignal;
    const bool bSubscribed =
        GuiGuard("subscribing an event", [&]
                 { pRecord->kConnection = m_pCeguiWindow->subscribeEvent(strResolved, CGuiEventFunctor(pSignal)); });
    if (!bSubscribed || !pRecord->kConnection.isValid() || !pRecord->kConnection->connected())
    {
        return nullptr;
    }
    CSignalGuiEvent* pResult = &pRecord->kSignal;
    m_mSignals.emplace(strEvent, std::move(pRecord));
    return pResult;
}

void CGuiLayout::Release()
{
    m_file = CPath();
    m_strName.clear();
    CGuiWindow::Release();
}

bool CGuiLayout::AttachLayout(CEGUI::Window* pWindow, const CPath& file, const std::string& strName)
{
    if (!Attach(pWindow))
    {
        return false;
    }
    m_file = file;
    m_strName = strName;
    return true;
}

CGuiWindow* GetGuiWindow(CEGUI::Window* pCeguiWindow)
{
    if (pCeguiWindow == nullptr)
    {
        SDK_ASSERT_TEXT(false, "pCeguiWindow", "Accessing NULL CEGUI window pointer");
        return nullptr;
    }
    // CEGUI's user data is untyped: only a record this kit left is read.
    void* pData = pCeguiWindow->getUserData();
    if (pData == nullptr)
    {
        return nullptr;
    }
    auto* pRecord = static_cast<CGuiWindowData*>(pData);
    return IsKindOf<CGuiWindowData>(pRecord) ? pRecord->GetOwner() : nullptr;
}

CGuiWindowData* SetGuiWindowData(CEGUI::Window* pCeguiWindow, CGuiWindow* pWindow)
{
    auto* pRecord = new CGuiWindowData(pWindow);
    if (pCeguiWindow != nullptr)
    {
        delete CGuiWindow::GetUserData(pCeguiWindow);
        pCeguiWindow->setUserData(pRecord);
    }
    return pRecord;
}

void DeleteGuiWindow(CGuiWindow*& pWindow)
{
    delete pWindow;
    pWindow = nullptr;
}

void UnsubscribeGuiSlot(CSlotGuiEvent* pSlot)
{
    if (pSlot != nullptr)
    {
        CSlotGuiEvent::Connection().DisconnectAll(pSlot);
    }
}

bool IsDeliveringGuiEvent()
{
    return DeliveryDepth() > 0;
}

void RunGuiEventAfterActions()
{
    if (IsDeliveringGuiEvent() || RunningAfterDelivery())
    {
        return;
    }
    // Actions that leave more (a handler they make fire) run in their turn.
    RunningAfterDelivery() = true;
    while (!AfterDelivery().empty())
    {
        std::vector<CAfterDelivery> vkActions;
        vkActions.swap(AfterDelivery());
        for (CAfterDelivery& kAction : vkActions)
        {
            kAction.m_fnAction();
        }
    }
    RunningAfterDelivery() = false;
}

void RunAfterGuiEventDelivery(const void* pOwner, std::function<void()> fnAction)
{
    if (!fnAction)
        return;
    if (!IsDeliveringGuiEvent())
    {
        fnAction();
        return;
    }
    AfterDelivery().push_back({pOwner, std::move(fnAction)});
}

void CancelAfterGuiEventDelivery(const void* pOwner)
{
    if (pOwner == nullptr)
    {
        return;
    }
    auto& vkActions = AfterDelivery();
    vkActions.erase(std::remove_if(vkActions.begin(), vkActions.end(),
                                   [&](const CAfterDelivery& kAction) { return kAction.m_pOwner == pOwner; }),
                    vkActions.end());
}

namespace GuiEvent
{
const char* Activated()
{
    return "Activated";
}
const char* Deactivated()
{
    return "Deactivated";
}
const char* MouseEnter()
{
    return "MouseEnter";
}
const char* MouseLeave()
{
    return "MouseLeave";
}
const char* MouseMove()
{
    return "MouseMove";
}
const char* MouseWheel()
{
    return "MouseWheel";
}
const char* MouseButtonDown()
{
    return "MouseButtonDown";
}
const char* MouseButtonUp()
{
    return "MouseButtonUp";
}
const char* MouseClick()
{
    return "MouseClick";
}
const char* MouseDoubleClick()
{
    return "MouseDoubleClick";
}
const char* KeyDown()
{
    return "KeyDown";
}
const char* KeyUp()
{
    return "KeyUp";
}
const char* ScrollPosChanged()
{
    return "ScrollPosChanged";
}
const char* CheckStateChanged()
{
    return "CheckStateChanged";
}
const char* ListSelectionAccepted()
{
    return "ListSelectionAccepted";
}
const char* DropListDisplayed()
{
    return "DropListDisplayed";
}
const char* DropListRemoved()
{
    return "DropListRemoved";
}
const char* Clicked()
{
    return "Clicked";
}
const char* SelectStateChanged()
{
    return "SelectStateChanged";
}
} // namespace GuiEvent
} // namespace Sdk
