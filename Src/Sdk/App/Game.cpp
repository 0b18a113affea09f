#include "Sdk/App/Game.h"

#include "Sdk/App/ActorStore.h"
#include "Sdk/Utility/LifeTime.h"

namespace Sdk
{
CGame::CGame()
{
    SetName("Game");
}

CGame::~CGame() = default;

bool CGame::Init()
{
    if (!CApp::Init())
    {
        return false;
    }
    m_pActorStore = std::make_unique<CActorStore>();
    return InitLifeTime();
}

// The derived game releases its actors before; what is still registered is
// dumped, and the store goes without deleting them.
void CGame::Release()
{
    ReleaseLifeTime();
    DumpActors(2);
    m_pActorStore.reset();
    CApp::Release();
}

// Ends every fixed step, after the derived game's own step work: actors whose
// life time ran out during the step are released now.
bool CGame::PhysicStep(const std::uint32_t& uiStepMs)
{
    if (m_pLifeTime && !m_pLifeTime->Step(static_cast<int>(uiStepMs)))
    {
        return false;
    }
    ReleaseDeadActors(false);
    return true;
}
} // namespace Sdk
