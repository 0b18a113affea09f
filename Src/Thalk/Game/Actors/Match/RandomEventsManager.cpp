#include "Thalk/Game/Actors/Match/RandomEventsManager.h"

namespace Thalk
{
RandomEventsManager& RandomEventsManager::GetInstance()
{
    static RandomEventsManager s_kInstance;
    return s_kInstance;
}

void RandomEventsManager::SetCurrentEvent(RandomEventType eType, float fCountdown)
{
    m_eCurrent = eType;
    m_fCountdown = fCountdown;
}

void RandomEventsManager::Reset()
{
    m_eCurrent = RANDOM_EVENT_UNKNOWN;
    m_fCountdown = 0.0f;
}
} // namespace Thalk
