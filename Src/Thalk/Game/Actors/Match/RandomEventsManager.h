#pragma once

#include <cstdint>

namespace Thalk
{
// The random treasure events of a round. Only the running event is kept
// here (its type and the countdown before it runs); the schedule, the
// announcements and the mini-games come with the events themselves.
enum RandomEventType : std::int32_t
{
    RANDOM_EVENT_123SOLEIL = 0,
    RANDOM_EVENT_DONT_TOUCH = 8,
    RANDOM_EVENT_UNKNOWN = 9,
};

class RandomEventsManager
{
public:
    static RandomEventsManager& GetInstance();

    // The event that runs, or is announced, with the seconds before it runs
    // (at most 0 once it runs).
    void SetCurrentEvent(RandomEventType eType, float fCountdown);
    RandomEventType GetCurrentType() const { return m_eCurrent; }
    float GetCountdown() const { return m_fCountdown; }
    // Whether the running event is "DontTouch": a carrier then pulls the
    // love gauge away from its own side.
    bool IsDontTouchRunning() const { return m_eCurrent == RANDOM_EVENT_DONT_TOUCH && m_fCountdown <= 0.0f; }
    // No event: a new match starts from the same state.
    void Reset();

private:
    RandomEventType m_eCurrent = RANDOM_EVENT_UNKNOWN;
    float m_fCountdown = 0.0f;
};
} // namespace Thalk
