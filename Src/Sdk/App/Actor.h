#pragma once

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Base.h"
#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/ID.h"
#include "Sdk/Common/IDObject.h"
#include "Sdk/Common/ObjectInitRelease.h"

#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CLifeTime;

// Base of every actor's init record; the record belongs to the caller.
class CActorInit
{
    SDK_CLASS_DESC_ROOT(CActorInit)

public:
    CActorInit() = default;
    virtual ~CActorInit() = default;
};

// The kit's unit of game behaviour: an ID object with its own state machine,
// an optional life time and child actors. Actors are owned by the
// application's actor store; parent and children are kept as IDs and
// resolved through the store, so a released actor is never reached through a
// stale pointer.
class CActor : public CBase<CIDObject, CStateMachine>
{
    SDK_CLASS_DESC(CActor, CIDObject, CStateMachine)

public:
    using FPredicate = bool (*)(CActor*);

    CActor();
    ~CActor() override;

    virtual CID& GetId() { return m_kID; }
    virtual bool Init(const CActorInit* pInit);
    virtual bool InitLifeTime();
    virtual bool CreateLifeTime();
    virtual void ReleaseLifeTime();
    virtual void OnLifeTimeOver() {}
    virtual bool IsLifeTimeOver() const;
    // Makes the life time run out now; the application releases the actor at
    // the end of the current fixed step.
    virtual void EndLifeTime();
    virtual bool ReleaseChild(const std::string& strClassName, bool bRecursive);
    virtual bool ReleaseChild(CActor* pChild, bool bRecursive);
    virtual bool ReleaseChild(const CID& kId, bool bRecursive);
    virtual void ReleaseChildren(bool bRecursive);
    virtual bool UpdateSelf(const unsigned& uiDt);
    virtual bool UpdateChildren(const unsigned& uiDt);
    virtual bool StepSelf(const unsigned& uiDt);
    virtual bool StepChildren(const unsigned& uiDt);
    virtual bool AttachChild(CActor* pChild);
    virtual bool DetachChild(CActor* pChild);

    // The state-machine part.
    void Release() override;
    bool Update(const unsigned& uiDt) override;
    bool Step(const unsigned& uiDt) override;
    void SendMessage(CStateMsg* pMessage, bool bForward) override;
    void ForwardMessage(CStateMsg* pMessage) override;

    CActor* FindChild(const std::string& strClassName) const;
    CActor* FindChild(const CID& kId) const;
    CActor* FindChild(FPredicate pPredicate) const;
    void DumpHierarchy(unsigned uiFlags, unsigned uiDepth) const;

    const CID& GetParentId() const { return m_kParentID; }
    const std::vector<CID>& GetChildren() const { return m_lChildren; }
    std::size_t GetNbChildren() const { return m_lChildren.size(); }
    bool IsInitialized() const { return m_kInitRelease.IsInitialized(); }

    // True while one of the actor's own operations (step, update, message) is
    // running; such an actor cannot be deleted until it returns.
    bool IsRunning() const { return m_iRunning > 0; }
    // For the application's release of a running actor, already detached and
    // unregistered: the actor neither steps on nor walks its children, and
    // releases and deletes itself once its last running operation returns.
    void ReleaseWhenStopped() { m_bReleaseWhenStopped = true; }
    bool IsReleasedWhileRunning() const { return m_bReleaseWhenStopped; }

protected:
    CID m_kParentID;
    std::vector<CID> m_lChildren;
    CObjectInitRelease m_kInitRelease;
    std::unique_ptr<CLifeTime> m_pLifeTimeLimit;
    std::unique_ptr<CLifeTime> m_pLifeTime;

private:
    class CRunningScope;
    enum class EWalk
    {
        UPDATE,
        STEP,
    };

    bool WalkChildren(EWalk eWalk, const unsigned& uiDt);
    bool StepOwnLifeTime(const unsigned& uiDt);
    void WriteLog(const std::string& strLine) const;
    std::string GetClassName() const { return GetClassDesc()->GetName(); }

    void FinishReleaseWhenStopped();

    int m_iRunning = 0;
    bool m_bReleaseWhenStopped = false;
};
} // namespace Sdk
