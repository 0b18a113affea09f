#pragma once

#include "Sdk/App/Actor.h"
#include "Sdk/App/App.h"
#include "Sdk/Common/Assert.h"

#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CActorStore;
class CLifeTime;

// The last kit layer of the application: what a game adds on top of the
// application frame. Each fixed step ends here, after the derived game's own
// step work.
class CGame : public CApp
{
    SDK_CLASS_DESC(CGame, CApp)

public:
    CGame();
    ~CGame() override;

    bool Init() override;
    void Release() override;
    bool PhysicStep(const std::uint32_t& uiStepMs) override;

    // Actor operations.
    virtual bool InitLifeTime();
    virtual bool CreateLifeTime();
    virtual void ReleaseLifeTime();
    virtual CActor* AddActor(CActor* pActor, const CActorInit* pInit, CActor* pParent);
    virtual bool ReleaseActorById(const CID& kId, bool bReleaseChildren);
    virtual bool ReleaseActorByClassName(const std::string& strClassName, bool bReleaseChildren);
    virtual bool ReleaseActor(CActor* pActor, bool bReleaseChildren);
    virtual bool ReleaseAllActors(bool bReleaseChildren);
    virtual bool ReleaseDeadActors(bool bReleaseChildren);

    // Builds a T, registers it, attaches it to the parent and initialises it;
    // null when any of that fails. Allowed inside a fixed step only.
    template <class T> T* CreateActor(const CActorInit* pInit, CActor* pParent);

    CIDObject* GetActor(const CID& kId) const;
    CActor* FindActor(const CID& kId) const;
    CActor* FindActorByClassName(const std::string& strClassName) const;
    void GetActors(std::vector<CActor*>& vActors) const;
    bool InitActor(CActor* pActor, const CActorInit* pInit, CActor* pParent);
    bool UnregisterActor(CActor* pActor);
    bool IsValidActorId(const CID& kId) const;
    void LogActorEvent(const char* szEvent, CIDObject* pObject);
    void LogCallstack();
    bool DumpActors(unsigned uiFlags);

    CActorStore* GetActorStore() const { return m_pActorStore.get(); }
    CLifeTime* GetLifeTime() const { return m_pLifeTime.get(); }
    bool GetLogActorCreation() const { return m_bLogActorCreation; }
    void SetLogActorCreation(bool bLog) { m_bLogActorCreation = bLog; }
    // True while the application runs a fixed step.
    bool IsStepping() const { return m_bStepping; }

protected:
    void SetStepping(bool bStepping) { m_bStepping = bStepping; }

private:
    bool DetachFromParent(CActor* pActor);
    bool ReleaseRunningActor(CActor* pActor);

    bool m_bLogActorCreation = false;
    std::unique_ptr<CLifeTime> m_pLifeTime;
    std::unique_ptr<CActorStore> m_pActorStore;
    bool m_bStepping = false;
};

// The application as a game; null without one.
CGame* GetGame();

template <class T> T* CGame::CreateActor(const CActorInit* pInit, CActor* pParent)
{
    SDK_ASSERT_TEXT(IsStepping(), "GetGame()->IsStepping()", "CreateActor not in a step!");
    return DynamicCast<T>(AddActor(new T(), pInit, pParent));
}
} // namespace Sdk
