#include "Thalk/Game/Actors/GameCenter/ChatFloodGate.h"

#include <gtest/gtest.h>

namespace
{
using Thalk::CChatFloodGate;
using namespace std::chrono_literals;

// A second's first lines of others pass up to the bound, the rest are
// dropped and told once the second is over; the player's own lines always
// pass, and a new second admits again.
TEST(ChatFloodGate, OthersLinesPassUpToTheBoundOwnLinesAlwaysAndTheDroppedAreTold)
{
    CChatFloodGate gate;
    const CChatFloodGate::Clock::time_point start = CChatFloodGate::Clock::now();
    std::uint32_t uiAdmitted = 0;
    for (int i = 0; i < 10000; ++i)
        uiAdmitted += gate.Admit(false, start + std::chrono::microseconds(50 * i)) ? 1 : 0;
    EXPECT_EQ(uiAdmitted, CChatFloodGate::MAX_LINES_PER_WINDOW);
    EXPECT_TRUE(gate.Admit(true, start + 600ms)) << "the player's own echo";
    EXPECT_EQ(gate.TakeReport(start + 900ms), "") << "told once its second is over";
    EXPECT_EQ(gate.TakeReport(start + 1000ms),
              std::to_string(10000 - CChatFloodGate::MAX_LINES_PER_WINDOW) +
                  " received chat lines dropped in a flood, more than 50 a second from others");
    EXPECT_EQ(gate.TakeReport(start + 3000ms), "") << "told once";
    EXPECT_TRUE(gate.Admit(false, start + 3000ms));
    EXPECT_EQ(gate.TakeReport(start + 5000ms), "") << "nothing dropped";
}
} // namespace
