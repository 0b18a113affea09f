/*
 * Lets a window fade or grow over time through three layers and a manager. An abstract interface
 * makes every effect look alike to its holder, a middle class ties an effect to one window, a
 * duration and an elapsed time, and a third joins an accessor, which picks the quantity driven, to
 * a curve and a direction. The manager owns the running effects in a list and keeps a map from
 * kind name to the function that makes one, so callers can start an effect by name. Windows are
 * watched, not owned, and may vanish while an effect still refers to them.
 */
#pragma once

#include "Sdk/Common/ClassDesc.h"

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

namespace Sdk
{
class CGuiWindow;

// A timed change of one window: a fade of its alpha or a growth of its height.
class CGuiWindowTransition
{
    SDK_CLASS_DESC_ROOT(CGuiWindowTransition)

public:
    CGuiWindowTransition() = default;
    CGuiWindowTransition(const CGuiWindowTransition&) = delete;
    CGuiWindowTransition& operator=(const CGuiWindowTransition&) = delete;
    // Effects are destroyed through unique_ptr to this base, so the destructor has to be virtual
    // for members of derived classes, such as the owned accessor, to be destroyed.
    virtual ~CGuiWindowTransition() = default;

    virtual void Start() = 0;
    virtual void Reset() = 0;
    virtual bool Update(const int* piElapsedMs) = 0;
    virtual void OnTransitionAdded(CGuiWindow* pWindow) = 0;
    virtual void Finish() = 0;
    virtual float GetDuration() const = 0;
    virtual bool IsFinished() const = 0;
    virtual bool IsOnWindow(const CGuiWindow* pWindow) const = 0;
};

// One window, a duration and the time elapsed.
class CGuiWindowTransitionSingle : public CGuiWindowTransition
{
    SDK_CLASS_DESC(CGuiWindowTransitionSingle, CGuiWindowTransition)

public:
    void Start() override;
    void Reset() override;
    bool Update(const int* piElapsedMs) override;
    void OnTransitionAdded(CGuiWindow* pWindow) override;
    void Finish() override;
    float GetDuration() const override { return m_fDuration; }
    bool IsFinished() const override;
    // Compares with GetWindow and not with the raw pointer, so an effect whose window is gone does
    // not match a new window that happens to get the same address. A null argument matches an
    // effect that has no live window.
    bool IsOnWindow(const CGuiWindow* pWindow) const override { return pWindow == GetWindow(); }
    virtual bool Setup(CGuiWindow* pWindow, float fDuration);
    virtual bool Setup(CGuiWindow* pWindow);

    float GetElapsed() const { return m_fElapsed; }
    // Null once the window has let go of its CEGUI window or is gone.
    CGuiWindow* GetWindow() const { return m_windowLifetime.expired() ? nullptr : m_pWindow; }

protected:
    float m_fDuration = 1.0f;
    // Counted against m_fDuration, so both must be in the same unit.
    float m_fElapsed = 0.0f;

private:
    // May dangle once the window is gone, so read it through GetWindow, which tests the lifetime
    // first.
    CGuiWindow* m_pWindow = nullptr;
    // A weak_ptr to const void can watch a shared object of any type without keeping it alive.
    // Default-constructed it counts as expired, so GetWindow answers null until a lifetime is
    // assigned.
    std::weak_ptr<const void> m_windowLifetime;
};

// Reads and writes one ratio of a kit window.
class CGuiWindowTransitionRatioAccessor
{
    SDK_CLASS_DESC_ROOT(CGuiWindowTransitionRatioAccessor)

public:
    virtual ~CGuiWindowTransitionRatioAccessor() = default;
    // The window comes in as an argument and both calls are const, so an accessor needs no window
    // of its own; the value goes out through the pointer.
    virtual void Get(const CGuiWindow* pWindow, float* pfValue) const = 0;
    virtual void Set(CGuiWindow* pWindow, float fValue) const = 0;
};

class CGuiWindowTransitionRatioAccessorAlpha : public CGuiWindowTransitionRatioAccessor
{
    SDK_CLASS_DESC(CGuiWindowTransitionRatioAccessorAlpha, CGuiWindowTransitionRatioAccessor)

public:
    void Get(const CGuiWindow* pWindow, float* pfValue) const override;
    void Set(CGuiWindow* pWindow, float fValue) const override;
};

// The height as a fraction of the height the window had when it was attached.
class CGuiWindowTransitionRatioAccessorHeight : public CGuiWindowTransitionRatioAccessor
{
    SDK_CLASS_DESC(CGuiWindowTransitionRatioAccessorHeight, CGuiWindowTransitionRatioAccessor)

public:
    void Get(const CGuiWindow* pWindow, float* pfValue) const override;
    void Set(CGuiWindow* pWindow, float fValue) const override;
};

// Drives one ratio of the window through a curve of the elapsed time.
class CGuiWindowTransitionRatio : public CGuiWindowTransitionSingle
{
    SDK_CLASS_DESC(CGuiWindowTransitionRatio, CGuiWindowTransitionSingle)

public:
    // Chosen separately from the accessor and the fade direction, so the type itself allows any
    // combination of the three.
    enum class ECurve
    {
        CrossIn,
        CrossOut,
        WaitingIn,
        WaitingAlphaOut,
        WaitingHeightOut,
    };

    // Takes ownership of the accessor, which must not be null because GetAccessor dereferences it
    // without a test.
    CGuiWindowTransitionRatio(std::unique_ptr<CGuiWindowTransitionRatioAccessor> pAccessor, ECurve eCurve,
                              bool bFadeIn);

    bool Update(const int* piElapsedMs) override;
    // Overriding this overload would hide the inherited Setup that takes only a window; the using
    // declaration that follows keeps it callable on this type.
    bool Setup(CGuiWindow* pWindow, float fDuration) override;
    using CGuiWindowTransitionSingle::Setup;
    virtual void OnStart();
    virtual void OnFinish();
    virtual void SetAlpha(float fAlpha);
    // The reference is valid only as long as this transition lives, since the transition owns the
    // accessor.
    virtual const CGuiWindowTransitionRatioAccessor& GetAccessor() const { return *m_pAccessor; }
    virtual float ValueAt() const;
    virtual float TimeAt(float fValue) const;

private:
    std::unique_ptr<CGuiWindowTransitionRatioAccessor> m_pAccessor;
    ECurve m_eCurve;
    bool m_bFadeIn;
};

// The eight kinds, each its own class named after its kind.
#define SDK_GUI_TRANSITION_KIND(Kind)                                                                                  \
    class CGuiWindowTransition##Kind : public CGuiWindowTransitionRatio                                                \
    {                                                                                                                  \
        SDK_CLASS_DESC(CGuiWindowTransition##Kind, CGuiWindowTransitionRatio)                                          \
                                                                                                                       \
    public:                                                                                                            \
        CGuiWindowTransition##Kind();                                                                                  \
    };
// Token pasting builds the class name: CrossAlphaFadeIn becomes
// CGuiWindowTransitionCrossAlphaFadeIn. The macro only declares the constructor, so a new kind
// also needs a constructor definition that passes accessor, curve and direction to the base. With
// no constructor arguments, a kind fits a Creator, which takes none either.
SDK_GUI_TRANSITION_KIND(CrossAlphaFadeIn)
SDK_GUI_TRANSITION_KIND(CrossAlphaFadeOut)
SDK_GUI_TRANSITION_KIND(WaitingAlphaFadeIn)
SDK_GUI_TRANSITION_KIND(WaitingAlphaFadeOut)
SDK_GUI_TRANSITION_KIND(CrossHeightFadeIn)
SDK_GUI_TRANSITION_KIND(CrossHeightFadeOut)
SDK_GUI_TRANSITION_KIND(WaitingHeightFadeIn)
SDK_GUI_TRANSITION_KIND(WaitingHeightFadeOut)
#undef SDK_GUI_TRANSITION_KIND

// Keeps the running transitions, makes them by kind name and advances them.
class CGuiWindowTransitionManager
{
    SDK_CLASS_DESC_ROOT(CGuiWindowTransitionManager)

public:
    using Creator = std::function<std::unique_ptr<CGuiWindowTransition>()>;

    CGuiWindowTransitionManager() = default;
    CGuiWindowTransitionManager(const CGuiWindowTransitionManager&) = delete;
    CGuiWindowTransitionManager& operator=(const CGuiWindowTransitionManager&) = delete;
    virtual ~CGuiWindowTransitionManager() = default;

    virtual bool Init(float fDefaultDuration);
    virtual bool Init();
    virtual void Release();
    virtual bool Update(const int* piElapsedMs);
    virtual bool Step();
    virtual bool FinishAll();

    bool StartTransition(CGuiWindow* pWindow, const std::string& strKind, float fDuration);
    bool StartTransition(CGuiWindow* pWindow, const std::string& strKind);
    // Takes the transition over when it answers true.
    bool AddTransition(CGuiWindow* pWindow, std::unique_ptr<CGuiWindowTransition>& pTransition);
    // Registers a kind; a name already present keeps its creator.
    bool RegisterKind(const std::string& strKind, Creator creator);
    // Counts every transition still in the list, whatever its own IsFinished says.
    bool IsBusy() const { return !m_lTransitions.empty(); }
    void Clear();
    float GetDefaultDuration() const { return m_fDefaultDuration; }
    size_t GetCount() const { return m_lTransitions.size(); }

private:
    // The value a manager holds before any Init has run.
    float m_fDefaultDuration = 1.0f;
    // Erasing one entry of a std::list leaves iterators to the others valid, and destroys the
    // transition that the entry owned.
    std::list<std::unique_ptr<CGuiWindowTransition>> m_lTransitions;
    // Starts out null, not as an empty map, so it has to be created before a kind is registered or
    // looked up.
    std::unique_ptr<std::map<std::string, Creator>> m_pKinds;
};
} // namespace Sdk
