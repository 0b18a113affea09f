/*
 * Starts a game whose configuration has a GameCenter section and checks both ends of the link: the
 * client holds the values read from the section, and the global host leads back to the same
 * client, configuration and GUI actor. The host is there after Init and gone after Release.
 */
#include "GameTestSupport.h"

#include "Thalk/App/GameCenterLink.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/GameCenter/GameCenter.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterHost.h"

#include "Sdk/Data/DataTree.h"

#include <gtest/gtest.h>

namespace
{
using namespace GameTest;

TEST(GameCenterSystem, ReadsItsSectionAndGivesTheClientTheGameForItsLifeTime)
{
    const std::string strConfig =
        ConfigWith("<GameCenter><TrustStore>/etc/skarvel/gc-ca.pem</TrustStore><ServerParams><Dev>"
                   "<ServerName>gc.local</ServerName><ServerPort>12220</ServerPort><ServerKey>k</ServerKey>"
                   "</Dev></ServerParams></GameCenter>"
                   "<ServerConfig><Local><Host>localhost</Host><Port>12221</Port></Local></ServerConfig>");
    CWorkFolder folder(&strConfig);
    {
        // The inner scope ends the game before the last check, and the folder declared outside it
        // outlives the game.
        CTestGame game;
        ASSERT_TRUE(game.Init());
        ASSERT_NE(game.GetGameCenter(), nullptr);
        EXPECT_EQ(game.GetGameCenter()->GetServerName(), "gc.local");
        EXPECT_EQ(game.GetGameCenter()->GetServerPort(), 12220u);
        // The section gives no timeout, so 20 is the client's own value.
        EXPECT_EQ(game.GetGameCenter()->GetServerTimeout(), 20u);
        EXPECT_EQ(game.GetGameCenter()->GetTrustStore(), "/etc/skarvel/gc-ca.pem");

        Thalk::CGameCenterHost* pHost = Thalk::GetGameCenterHost();
        ASSERT_NE(pHost, nullptr);
        EXPECT_EQ(pHost, game.GetGameCenterLink());
        EXPECT_EQ(pHost->GetGameCenter(), game.GetGameCenter());
        ASSERT_NE(pHost->GetGameConfig(), nullptr);
        const Sdk::CDataTree* pServers = pHost->GetGameConfig()->FindChild("ServerConfig");
        ASSERT_NE(pServers, nullptr);
        EXPECT_EQ(pServers->GetChild("Local")->GetChildString("Port", ""), "12221");
        EXPECT_TRUE(pHost->GetScriptBool("PlayOnline", true));
        // The configuration has a ServerConfig section, yet asking for a script value of that name
        // gives the empty text.
        EXPECT_EQ(pHost->GetScriptString("ServerConfig", ""), "");
        // Events go on to the root actor's GUI child; there is no match actor outside a match.
        ASSERT_NE(game.GetActor(), nullptr);
        EXPECT_NE(pHost->GetGuiActor(), nullptr);
        EXPECT_EQ(pHost->GetGuiActor(), static_cast<Sdk::CActor*>(game.GetActor()->GetGui()));
        EXPECT_EQ(pHost->GetMatchActor(), nullptr);
        // Release itself takes the host down; the check after the scope shows that the destructor
        // leaves it null.
        game.Release();
        EXPECT_EQ(Thalk::GetGameCenterHost(), nullptr);
    }
    EXPECT_EQ(Thalk::GetGameCenterHost(), nullptr);
}
} // namespace
