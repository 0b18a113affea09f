#pragma once

#include "Sdk/Common/Base.h"
#include "Thalk/Game/Actors/Game/StateGame.h"

#include <string>

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
class CActorMatch;

// The match load and unload run as a sub-machine of their game state: the
// sub-states are plain kit states named for their phase, and the machine's
// event hook does the work of the phase the event concerns, opening a log
// block named after a sub-state when it is entered and closing it when it
// is left. Every change between sub-states is queued on the sub-machine, so
// each phase runs in its own root step.
class CStateGameSubMachine : public Sdk::CBase<CStateGame, Sdk::CStateMachine>
{
    SDK_CLASS_DESC(CStateGameSubMachine, CStateGame, Sdk::CStateMachine)

public:
    // The state half and the machine half share these.
    bool Init() override;
    void Release() override;
    void Exit(Sdk::CState* pNext) override;
    bool Update(const unsigned& uiDt) override;
    bool Step(const unsigned& uiDt) override;
    // The message hook of the sub-machine is the state's default handler.
    void OnMessage(Sdk::CStateMsg* pMessage) override;
    bool OnEvent(int iKind, Sdk::CStateMsg* pMessage) override;

protected:
    // The work of the current sub-state for the event kind.
    virtual void OnSubStateEvent(int iKind, const Sdk::CState& kSubState, unsigned uiDt) = 0;
    // One row of a sub-machine's table: the phase's work for an event kind.
    template <class TMachine> struct CPhase
    {
        const Sdk::CClassDesc* m_pSubState;
        int m_iKind;
        void (TMachine::*m_pfnWork)(unsigned);
    };
    template <class TMachine, std::size_t N>
    static void RunPhase(TMachine& kMachine, const CPhase<TMachine> (&akPhases)[N], int iKind,
                         const Sdk::CState& kSubState, unsigned uiDt)
    {
        for (const CPhase<TMachine>& kPhase : akPhases)
        {
            if (kPhase.m_iKind == iKind && kSubState.GetClassDesc() == kPhase.m_pSubState)
                (kMachine.*kPhase.m_pfnWork)(uiDt);
        }
    }
    template <class T> void ChangeSubState() { Thalk::ChangeState<T>(this); }
    // Queues the root machine's change to the match unload.
    void ChangeToUnload();
};

// The load of a decided match (Part of the game state flow): the match
// actor, the level, its light, the grid, the mechanisms and the heroes, the
// camera and every child actor's match state, then the match play. Each
// failure goes to the match unload.
class CStateGameMatchLoad : public CStateGameSubMachine
{
    SDK_CLASS_DESC(CStateGameMatchLoad, CStateGameSubMachine)

public:
    // Seconds of the loading screen the first load of a run shows at least.
    static constexpr float END_GUI_SECONDS = 2.0f;

    void Enter(Sdk::CState* pPrevious) override;

    // The progress of a phase (1.0 at its start, 100.0 at its end) in the
    // log and on the start menus' loading screen.
    static void ShowProgress(float fValue, const char* szText);
    // The seconds the loading screens have waited in this run.
    static float GetEndGuiWaited();

protected:
    // The match actor under the root; null when it cannot be made.
    virtual CActorMatch* CreateMatch(CActorGame& kRoot, const Sdk::CDataTree* pMatchSettings);
    void OnSubStateEvent(int iKind, const Sdk::CState& kSubState, unsigned uiDt) override;

private:
    void OnBegin(unsigned uiDt);
    void OnBeginGui(unsigned uiDt);
    void OnCreateMatchActor(unsigned uiDt);
    void OnField(unsigned uiDt);
    void OnCamera(unsigned uiDt);
    void OnEndGui(unsigned uiDt);
    void OnChangeActorsStates(unsigned uiDt);
    void OnEnd(unsigned uiDt);
    void OnEndLeft(unsigned uiDt);
    // A load that cannot go on: the unload, and on a level given at start
    // the run's failure after it.
    void Fail(const std::string& strLevel, const char* szWhy);
};

class CStateGameMatchLoadBegin : public Sdk::CState
{
    SDK_CLASS_DESC(CStateGameMatchLoadBegin, Sdk::CState)
};
class CStateGameMatchLoadBeginGUI : public Sdk::CState
{
    SDK_CLASS_DESC(CStateGameMatchLoadBeginGUI, Sdk::CState)
};
class CStateGameMatchLoadCreateMatchActor : public Sdk::CState
{
    SDK_CLASS_DESC(CStateGameMatchLoadCreateMatchActor, Sdk::CState)
};
class CStateGameMatchLoadField : public Sdk::CState
{
    SDK_CLASS_DESC(CStateGameMatchLoadField, Sdk::CState)
};
class CStateGameMatchLoadCamera : public Sdk::CState
{
    SDK_CLASS_DESC(CStateGameMatchLoadCamera, Sdk::CState)
};
class CStateGameMatchLoadEndGUI : public Sdk::CState
{
    SDK_CLASS_DESC(CStateGameMatchLoadEndGUI, Sdk::CState)
};
class CStateGameMatchLoadChangeActorsStates : public Sdk::CState
{
    SDK_CLASS_DESC(CStateGameMatchLoadChangeActorsStates, Sdk::CState)
};
class CStateGameMatchLoadEnd : public Sdk::CState
{
    SDK_CLASS_DESC(CStateGameMatchLoadEnd, Sdk::CState)
};

// The way back from a finished or failed match to the menus: the camera,
// the level, the match's managers and the match actor go, the child actors
// leave their match states and the renderer draws again.
class CStateGameMatchUnload : public CStateGameSubMachine
{
    SDK_CLASS_DESC(CStateGameMatchUnload, CStateGameSubMachine)

public:
    void Enter(Sdk::CState* pPrevious) override;

protected:
    void OnSubStateEvent(int iKind, const Sdk::CState& kSubState, unsigned uiDt) override;

private:
    void OnBegin(unsigned uiDt);
    void OnBeginGuiStep(unsigned uiDt);
    void OnBeginGuiUpdate(unsigned uiDt);
    void OnAnims(unsigned uiDt);
    void OnCamera(unsigned uiDt);
    void OnScene(unsigned uiDt);
    void OnPopActorsStates(unsigned uiDt);
    void OnMatch(unsigned uiDt);
    void OnEndGui(unsigned uiDt);
    void OnEnd(unsigned uiDt);
    void OnEndLeft(unsigned uiDt);
};

class CStateGameMatchUnloadBegin : public Sdk::CState
{
    SDK_CLASS_DESC(CStateGameMatchUnloadBegin, Sdk::CState)
};
class CStateGameMatchUnloadBeginGUI : public Sdk::CState
{
    SDK_CLASS_DESC(CStateGameMatchUnloadBeginGUI, Sdk::CState)
};
class CStateGameMatchUnloadAnims : public Sdk::CState
{
    SDK_CLASS_DESC(CStateGameMatchUnloadAnims, Sdk::CState)
};
class CStateGameMatchUnloadCamera : public Sdk::CState
{
    SDK_CLASS_DESC(CStateGameMatchUnloadCamera, Sdk::CState)
};
class CStateGameMatchUnloadScene : public Sdk::CState
{
    SDK_CLASS_DESC(CStateGameMatchUnloadScene, Sdk::CState)
};
class CStateGameMatchUnloadPopActorsStates : public Sdk::CState
{
    SDK_CLASS_DESC(CStateGameMatchUnloadPopActorsStates, Sdk::CState)
};
class CStateGameMatchUnloadMatch : public Sdk::CState
{
    SDK_CLASS_DESC(CStateGameMatchUnloadMatch, Sdk::CState)
};
class CStateGameMatchUnloadEndGUI : public Sdk::CState
{
    SDK_CLASS_DESC(CStateGameMatchUnloadEndGUI, Sdk::CState)
};
class CStateGameMatchUnloadEnd : public Sdk::CState
{
    SDK_CLASS_DESC(CStateGameMatchUnloadEnd, Sdk::CState)
};
} // namespace Thalk
