#include "Sdk/App/Game.h"

namespace Sdk
{
CGame::CGame()
{
    SetName("Game");
}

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
    CApp::Release();
}

// The life-time step and the release of the actors whose life time is over
// join here with the kit's actors.
bool CGame::PhysicStep(const std::uint32_t&)
{
    return true;
}

bool CGame::InitLifeTime()
{
    return true;
}
} // namespace Sdk
