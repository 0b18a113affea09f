#include "Sdk/GUI/GuiWindowTransition.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiWindow.h"

#include <CEGUI/Window.h>

#include <algorithm>

namespace Sdk
{
namespace
{
// Transitions run every frame: a CEGUI failure here is dropped, not reported.
template <class TCall> void Quietly(TCall&& call) noexcept
{
    try
    {
        call();
    }
    catch (...)
    {
    }
}

void Show(CGuiWindow* pWindow)
{
    CEGUI::Window* pCegui = pWindow ? pWindow->GetCeguiWindow() : nullptr;
    if (pCegui)
        Quietly(
            [&]
            {
                if (!pCegui->isEffectiveVisible())
                    pCegui->setVisible(true);
            });
}

void Hide(CGuiWindow* pWindow)
{
    CEGUI::Window* pCegui = pWindow ? pWindow->GetCeguiWindow() : nullptr;
    if (pCegui)
        Quietly(
            [&]
            {
                if (pCegui->isEffectiveVisible())
                    pCegui->setVisible(false);
            });
}

void SetEnabled(CGuiWindow* pWindow, bool bEnabled)
{
    CEGUI::Window* pCegui = pWindow ? pWindow->GetCeguiWindow() : nullptr;
    if (pCegui)
        Quietly([&] { pCegui->setEnabled(bEnabled); });
}

template <class TTransition> std::unique_ptr<CGuiWindowTransition> Make()
{
    return std::make_unique<TTransition>();
}

struct CKind
{
    const char* szName;
    std::unique_ptr<CGuiWindowTransition> (*pfnCreate)();
};

const CKind kKinds[] = {
    {"CrossAlphaFadeIn", &Make<CGuiWindowTransitionCrossAlphaFadeIn>},
    {"CrossAlphaFadeOut", &Make<CGuiWindowTransitionCrossAlphaFadeOut>},
    {"WaitingAlphaFadeIn", &Make<CGuiWindowTransitionWaitingAlphaFadeIn>},
    {"WaitingAlphaFadeOut", &Make<CGuiWindowTransitionWaitingAlphaFadeOut>},
    {"CrossHeightFadeIn", &Make<CGuiWindowTransitionCrossHeightFadeIn>},
    {"CrossHeightFadeOut", &Make<CGuiWindowTransitionCrossHeightFadeOut>},
    {"WaitingHeightFadeIn", &Make<CGuiWindowTransitionWaitingHeightFadeIn>},
    {"WaitingHeightFadeOut", &Make<CGuiWindowTransitionWaitingHeightFadeOut>},
};
} // namespace

void CGuiWindowTransitionSingle::Start()
{
    Setup(nullptr, 1.0f);
}

void CGuiWindowTransitionSingle::Reset()
{
    m_pWindow = nullptr;
    m_windowLifetime.reset();
    m_fDuration = 1.0f;
    m_fElapsed = 0.0f;
}

bool CGuiWindowTransitionSingle::Update(const int* piElapsedMs)
{
    m_fElapsed += static_cast<float>(piElapsedMs ? *piElapsedMs : 0) * 0.001f;
    return true;
}

void CGuiWindowTransitionSingle::OnTransitionAdded(CGuiWindow* pWindow)
{
    if (pWindow == GetWindow())
        m_fElapsed = m_fDuration;
}

void CGuiWindowTransitionSingle::Finish()
{
    m_fElapsed = m_fDuration;
}

bool CGuiWindowTransitionSingle::IsFinished() const
{
    return GetWindow() == nullptr || m_fDuration <= m_fElapsed;
}

bool CGuiWindowTransitionSingle::Setup(CGuiWindow* pWindow, float fDuration)
{
    m_pWindow = pWindow;
    m_windowLifetime = pWindow ? pWindow->GetLifetime() : std::weak_ptr<const void>();
    m_fDuration = fDuration;
    return true;
}

bool CGuiWindowTransitionSingle::Setup(CGuiWindow* pWindow)
{
    return Setup(pWindow, 1.0f);
}

void CGuiWindowTransitionRatioAccessorAlpha::Get(const CGuiWindow* pWindow, float* pfValue) const
{
    if (pfValue && pWindow && pWindow->GetCeguiWindow())
        *pfValue = pWindow->GetCeguiWindow()->getAlpha();
}

void CGuiWindowTransitionRatioAccessorAlpha::Set(CGuiWindow* pWindow, float fValue) const
{
    if (pWindow && pWindow->GetCeguiWindow())
        Quietly([&] { pWindow->GetCeguiWindow()->setAlpha(fValue); });
}

void CGuiWindowTransitionRatioAccessorHeight::Get(const CGuiWindow* pWindow, float* pfValue) const
{
    if (!pfValue || !pWindow || !pWindow->GetCeguiWindow() || !pWindow->GetInitial())
        return;
    const CEGUI::UDim& kInitial = pWindow->GetInitial()->kInitialHeight;
    if (kInitial.d_scale <= 0.0f && kInitial.d_offset <= 0.0f)
    {
        *pfValue = 0.0f;
        return;
    }
    // A height given by scale alone is followed through its scale.
    const CEGUI::UDim kNow = pWindow->GetCeguiWindow()->getHeight();
    *pfValue = kInitial.d_offset != 0.0f ? kNow.d_offset / kInitial.d_offset : kNow.d_scale / kInitial.d_scale;
}

void CGuiWindowTransitionRatioAccessorHeight::Set(CGuiWindow* pWindow, float fValue) const
{
    if (!pWindow || !pWindow->GetCeguiWindow() || !pWindow->GetInitial())
        return;
    const CEGUI::UDim& kInitial = pWindow->GetInitial()->kInitialHeight;
    Quietly(
        [&]
        { pWindow->GetCeguiWindow()->setHeight(CEGUI::UDim(kInitial.d_scale * fValue, kInitial.d_offset * fValue)); });
}

CGuiWindowTransitionRatio::CGuiWindowTransitionRatio(std::unique_ptr<CGuiWindowTransitionRatioAccessor> pAccessor,
                                                     ECurve eCurve, bool bFadeIn)
    : m_pAccessor(std::move(pAccessor)), m_eCurve(eCurve), m_bFadeIn(bFadeIn)
{
}

bool CGuiWindowTransitionRatio::Setup(CGuiWindow* pWindow, float fDuration)
{
    // Without a window there is nothing to start from or to drive.
    if (pWindow == nullptr)
    {
        CGuiWindowTransitionSingle::Setup(nullptr, fDuration);
        return false;
    }
    CGuiWindowTransitionSingle::Setup(pWindow, fDuration);
    float fRatio = m_bFadeIn ? 0.0f : 1.0f;
    m_pAccessor->Get(pWindow, &fRatio);
    m_fElapsed = TimeAt(fRatio);
    OnStart();
    return true;
}

bool CGuiWindowTransitionRatio::Update(const int* piElapsedMs)
{
    CGuiWindowTransitionSingle::Update(piElapsedMs);
    m_pAccessor->Set(GetWindow(), ValueAt());
    if (IsFinished())
        OnFinish();
    return true;
}

void CGuiWindowTransitionRatio::OnStart()
{
    if (m_bFadeIn)
    {
        Show(GetWindow());
        SetEnabled(GetWindow(), true);
    }
    else
    {
        SetEnabled(GetWindow(), false);
    }
}

void CGuiWindowTransitionRatio::OnFinish()
{
    if (!m_bFadeIn)
        Hide(GetWindow());
}

void CGuiWindowTransitionRatio::SetAlpha(float fAlpha)
{
    CGuiWindow* pWindow = GetWindow();
    if (pWindow && pWindow->GetCeguiWindow())
        Quietly([&] { pWindow->GetCeguiWindow()->setAlpha(fAlpha); });
}

float CGuiWindowTransitionRatio::ValueAt() const
{
    const float d = m_fDuration;
    if (d <= 0.0f)
        return m_bFadeIn ? 1.0f : 0.0f;
    const float r = std::clamp(m_fElapsed, 0.0f, d) / d;
    switch (m_eCurve)
    {
    case ECurve::CrossIn:
        return r;
    case ECurve::CrossOut:
        return 1.0f - r;
    case ECurve::WaitingIn:
        return r <= 0.5f ? 0.0f : 2.0f * r - 1.0f;
    case ECurve::WaitingAlphaOut:
        return r <= 0.5f ? 1.0f - 2.0f * r : 0.0f;
    case ECurve::WaitingHeightOut:
        return r <= 0.5f ? 1.0f : 2.0f - 2.0f * r;
    }
    return r;
}

float CGuiWindowTransitionRatio::TimeAt(float fValue) const
{
    const float v = std::clamp(fValue, 0.0f, 1.0f);
    return m_bFadeIn ? m_fDuration * v : m_fDuration * (1.0f - v);
}

using ECurve = CGuiWindowTransitionRatio::ECurve;
#define SDK_GUI_TRANSITION_KIND(Kind, Accessor, Curve, bFadeIn)                                                        \
    CGuiWindowTransition##Kind::CGuiWindowTransition##Kind()                                                           \
        : CGuiWindowTransitionRatio(std::make_unique<CGuiWindowTransitionRatioAccessor##Accessor>(), ECurve::Curve,    \
                                    bFadeIn)                                                                           \
    {                                                                                                                  \
    }
SDK_GUI_TRANSITION_KIND(CrossAlphaFadeIn, Alpha, CrossIn, true)
SDK_GUI_TRANSITION_KIND(CrossAlphaFadeOut, Alpha, CrossOut, false)
SDK_GUI_TRANSITION_KIND(WaitingAlphaFadeIn, Alpha, WaitingIn, true)
SDK_GUI_TRANSITION_KIND(WaitingAlphaFadeOut, Alpha, WaitingAlphaOut, false)
SDK_GUI_TRANSITION_KIND(CrossHeightFadeIn, Height, CrossIn, true)
SDK_GUI_TRANSITION_KIND(CrossHeightFadeOut, Height, CrossOut, false)
SDK_GUI_TRANSITION_KIND(WaitingHeightFadeIn, Height, WaitingIn, true)
SDK_GUI_TRANSITION_KIND(WaitingHeightFadeOut, Height, WaitingHeightOut, false)
#undef SDK_GUI_TRANSITION_KIND

bool CGuiWindowTransitionManager::Init(float fDefaultDuration)
{
    m_fDefaultDuration = fDefaultDuration;
    m_pKinds = std::make_unique<std::map<std::string, Creator>>();
    for (const CKind& kind : kKinds)
    {
        RegisterKind(kind.szName, kind.pfnCreate);
    }
    return true;
}

bool CGuiWindowTransitionManager::Init()
{
    return Init(m_fDefaultDuration);
}

bool CGuiWindowTransitionManager::RegisterKind(const std::string& strKind, Creator creator)
{
    if (!m_pKinds)
        return false;
    return m_pKinds->emplace(strKind, std::move(creator)).second;
}

void CGuiWindowTransitionManager::Release()
{
    m_fDefaultDuration = 1.0f;
    Clear();
    m_pKinds.reset();
}

bool CGuiWindowTransitionManager::Update(const int* piElapsedMs)
{
    for (auto it = m_lTransitions.begin(); it != m_lTransitions.end();)
    {
        if (!(*it)->IsFinished())
        {
            (*it)->Update(piElapsedMs);
            ++it;
        }
        else
        {
            (*it)->Reset();
            it = m_lTransitions.erase(it);
        }
    }
    return true;
}

bool CGuiWindowTransitionManager::Step()
{
    return true;
}

bool CGuiWindowTransitionManager::FinishAll()
{
    for (auto& pTransition : m_lTransitions)
        pTransition->Finish();
    return true;
}

bool CGuiWindowTransitionManager::StartTransition(CGuiWindow* pWindow, const std::string& strKind, float fDuration)
{
    if (!m_pKinds)
        return false;
    auto itKind = m_pKinds->find(strKind);
    // An unknown kind starts nothing.
    if (itKind == m_pKinds->end())
        return false;
    std::unique_ptr<CGuiWindowTransition> pTransition = itKind->second();
    auto* pSingle = dynamic_cast<CGuiWindowTransitionSingle*>(pTransition.get());
    if (pSingle != nullptr && pSingle->Setup(pWindow, fDuration) && AddTransition(pWindow, pTransition))
        return true;
    if (pTransition)
        pTransition->Reset();
    return false;
}

bool CGuiWindowTransitionManager::StartTransition(CGuiWindow* pWindow, const std::string& strKind)
{
    return StartTransition(pWindow, strKind, m_fDefaultDuration);
}

bool CGuiWindowTransitionManager::AddTransition(CGuiWindow* pWindow, std::unique_ptr<CGuiWindowTransition>& pTransition)
{
    if (!pTransition || !m_pKinds || pWindow == nullptr || pWindow->GetCeguiWindow() == nullptr)
        return false;
    for (auto& pRunning : m_lTransitions)
        pRunning->OnTransitionAdded(pWindow);
    m_lTransitions.push_back(std::move(pTransition));
    return true;
}

void CGuiWindowTransitionManager::Clear()
{
    for (auto& pTransition : m_lTransitions)
        pTransition->Reset();
    m_lTransitions.clear();
}
} // namespace Sdk
