/*
 * Runs game-center clients over TLS against one scripted server that keeps a table of games, and
 * checks what each player sees of the others' actions. The fixture issues the server's certificate
 * from its own test authority, and each player connects trusting that authority. Requests return
 * either their answer or the name of the exception the server sent, which the tests compare as
 * text.
 */
#include "Support/GameCenter/ScriptedGameCenterServer.h"
#include "Thalk/GameCenter/TablePlayer.h"

#include "AccountManagementDialect.pb.h"
#include "DelvornMatchMakingDialect.pb.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace Test;
namespace Account = Thalk::GC::AccountManagement;
namespace Match = Thalk::GC::Matchmaking;
using Server = CScriptedGameCenterServer;

// The minimum is fixed at 2 players, so uiMaxPlayers should be 2 or more.
Match::CreateGameRequest Creation(const std::string& strName, std::uint32_t uiMaxPlayers)
{
    Match::CreateGameRequest create;
    create.set_idhero(70);
    create.set_minplayers(2);
    create.set_maxplayers(uiMaxPlayers);
    create.set_gametype(Match::Free);
    create.set_gamemode(Match::CaptureTheTreasure);
    create.set_restricted(false);
    create.set_gamename(strName);
    create.set_idlevel(1);
    create.set_levelname("Arena");
    create.set_nbrounds(3);
    create.set_roundlength(300);
    return create;
}

class GameTable : public testing::Test
{
protected:
    GameTable()
        : m_authority(m_tempDir.Path(), "GameTableCA"),
          m_certificate(m_authority.Issue("gc", {"DNS:localhost", "IP:127.0.0.1"})), m_server(&m_certificate)
    {
        m_server.ServeGameTable();
    }

    std::unique_ptr<CPlayer> Connect()
    {
        // The name localhost is one of those the certificate was issued for, and the authority's
        // file is what lets the client accept it.
        return std::make_unique<CPlayer>(GC2Client::TlsSettings{m_authority.CertFile().string(), "localhost"},
                                         m_server);
    }

    // Declaration order matters: the authority writes under the directory, the certificate comes
    // from the authority, and the server holds a pointer to the certificate. Destruction runs in
    // reverse, so the server goes first.
    CTempDir m_tempDir;
    CTestCertificateAuthority m_authority;
    CTestServerCertificate m_certificate;
    Server m_server;
};

// Four players logged in at once: Alice's game is listed to the others,
// Bob and Carol join it, Dan finds it full; its owner's cancel takes it off.
TEST_F(GameTable, PlayersLoggedInAtOnceShareTheGamesOneCreates)
{
    std::vector<std::unique_ptr<CPlayer>> vPlayers;
    for (int i = 0; i < 4; ++i)
        vPlayers.push_back(Connect());
    CPlayer& alice = *vPlayers[0];
    CPlayer& bob = *vPlayers[1];
    CPlayer& carol = *vPlayers[2];
    CPlayer& dan = *vPlayers[3];
    // Game 700 does not exist yet either, so this also shows that the login is checked before the
    // game is looked up.
    EXPECT_EQ(bob.Join(700), "NotLoggedIn");
    ASSERT_EQ(alice.LogIn("alice"), Server::ALICE_ID);
    ASSERT_EQ(bob.LogIn("bob"), Server::BOB_ID);
    ASSERT_EQ(carol.LogIn("carol"), Server::CAROL_ID);
    ASSERT_EQ(dan.LogIn("dan"), 14u);
    EXPECT_EQ(m_server.AcceptedConnections(), 4);

    // The owner takes one of the three places, which leaves two for Bob and Carol.
    const auto created = alice.Ask<Match::CreateGameResponse>(Creation("Alice's arena", 3)).gamedata();
    ASSERT_EQ(created.id(), Server::FIRST_TABLE_GAME_ID);
    EXPECT_EQ(created.idowner(), Server::ALICE_ID);
    EXPECT_EQ(created.ownername(), "Alice");
    EXPECT_EQ(created.sessionhash(), "table-700");
    EXPECT_EQ(created.levelname(), "Arena");
    EXPECT_EQ(created.nbplayers(), 1u);

    Match::RequestSearchGame search;
    const auto found = bob.Ask<Match::ResponseSearchGame>(search);
    ASSERT_EQ(found.gamedata_size(), 1);
    EXPECT_EQ(found.gamedata(0).gamename(), "Alice's arena");
    EXPECT_EQ(found.gamedata(0).sessionhash(), "table-700");
    EXPECT_EQ(found.nbgames(), 1u);

    EXPECT_EQ(bob.Join(700), "joined 700");
    // If the repeat took a place, Alice and Bob would already fill all three and Carol's join
    // below would be refused.
    EXPECT_EQ(bob.Join(700), "joined 700") << "a second participation is the same";
    EXPECT_EQ(carol.Join(700), "joined 700");
    EXPECT_EQ(dan.Join(700), "GameFull");
    EXPECT_EQ(dan.Join(999), "GameDoesNotExist");
    EXPECT_EQ(dan.Search(false), std::vector<std::uint32_t>{}) << "a full game is left out when asked";
    EXPECT_EQ(dan.Search(true), std::vector<std::uint32_t>{700});

    // Carol leaves: a place is free again; the owner's cancel ends the game.
    Match::GameCancelParticipationRequest leave;
    // The request names only the game, so its effect depends on who sends it: from Carol it frees
    // one place, from Alice it removes the game.
    leave.set_idgame(700);
    EXPECT_EQ(carol.Ask<Match::GameCancelParticipationResponse>(leave).idgame(), 700u);
    // Three players less Carol leaves two, so Dan, refused before, now takes the third place.
    EXPECT_EQ(dan.Join(700), "joined 700");
    EXPECT_EQ(alice.Ask<Match::GameCancelParticipationResponse>(leave).idgame(), 700u);
    // Bob never left, yet the game is gone for him too: the owner's cancel does not wait for the
    // other participants.
    EXPECT_EQ(bob.Search(), std::vector<std::uint32_t>{});
    EXPECT_EQ(bob.Join(700), "GameDoesNotExist");
}

TEST_F(GameTable, AWrongPasswordOrAnUnknownAccountIsRefusedAndTheTableAsksForALogin)
{
    CPlayer player(GC2Client::TlsSettings{m_authority.CertFile().string(), "localhost"}, m_server);
    // The entry with a trailing space shows that the server compares logins exactly, without
    // trimming them to a known name.
    for (const char* szLogin : {"mallory", "", "alice "})
    {
        Account::LoginRequest login;
        login.set_login(szLogin);
        login.set_password("secret");
        // Fresh for each login, so an exception left from the previous attempt cannot satisfy the
        // check.
        std::string strException;
        player.Ask<Account::LoginResponse>(login, &strException);
        EXPECT_EQ(strException, "LoginFailed") << szLogin;
    }
    Account::LoginRequest wrong;
    wrong.set_login("bob");
    // Differs from the password used above only in the case of its first letter.
    wrong.set_password("Secret");
    std::string strException;
    player.Ask<Account::LoginResponse>(wrong, &strException);
    EXPECT_EQ(strException, "LoginFailed");
    // Emptied so that the next check sees only what the create request brings back.
    strException.clear();
    player.Ask<Match::CreateGameResponse>(Creation("x", 2), &strException);
    EXPECT_EQ(strException, "NotLoggedIn");
    EXPECT_EQ(player.Join(700), "NotLoggedIn");
}
} // namespace
