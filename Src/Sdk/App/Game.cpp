#include "Sdk/App/Game.h"

#include "Sdk/Utility/LifeTime.h"

namespace Sdk
{
CGame::CGame()
{
    SetName("Game");
}

// Release deleted what the game owns; nothing is left to delete here.
CGame::~CGame() = default;

// The actor store joins here once the kit's actors are part of the build.
bool CGame::Init()
{
    if (!CApp::Init())
    {
        return false;
    }
    return InitLifeTime();
}

void CGame::Release()
{
    ReleaseLifeTime();
    CApp::Release();
}

// The release of the actors whose life time ended during the step joins here
// with the kit's actor store.
bool CGame::PhysicStep(const std::uint32_t& uiStepMs)
{
    if (m_pLifeTime)
    {
        const int iStepMs = static_cast<int>(uiStepMs);
        if (!m_pLifeTime->Step(iStepMs))
        {
            return false;
        }
    }
    return true;
}

bool CGame::InitLifeTime()
{
    return true;
}

bool CGame::CreateLifeTime()
{
    m_pLifeTime = std::make_unique<CLifeTime>();
    return m_pLifeTime->Start(true, 0, 0);
}

void CGame::ReleaseLifeTime()
{
    if (m_pLifeTime)
    {
        m_pLifeTime->Reset();
        m_pLifeTime.reset();
    }
}
} // namespace Sdk
