// The scripted game-center server as a program of its own, for program
// tests of the start menus: TLS on 127.0.0.1 with a throw-away authority,
// the small world's answers plus the rest of the login chain (no ignored
// users, an empty inventory, the owned heroes Merlin 70 and Morgane 71, the
// hero selection). In "drop" mode it closes the connection on the hero
// selection, as a server lost on the home screen.
//
// Usage: ScriptedGameCenter <folder> <seconds to live> [normal|drop]
// Prints "port <n>" and "ca <file>" once listening, then "request <type>" for
// each request as it arrives. Ends by itself after the given time.
#include "Support/GameCenter/ScriptedGameCenterServer.h"
#include "Support/GameCenter/TestCertificates.h"

#include "AccountManagementDialect.pb.h"
#include "DelvornHeroDialect.pb.h"
#include "FriendsManagementDialect.pb.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

int main(int iArgc, char** ppArgv)
{
    const int iSeconds = iArgc > 2 ? std::atoi(ppArgv[2]) : 0;
    const std::string strMode = iArgc > 3 ? ppArgv[3] : "normal";
    if (iSeconds <= 0 || (strMode != "normal" && strMode != "drop" && strMode != "home"))
    {
        std::fprintf(stderr, "usage: ScriptedGameCenter <folder> <seconds to live> [normal|drop|home]\n");
        return 2;
    }
    const std::filesystem::path folder(ppArgv[1]);
    Test::CTestCertificateAuthority authority(folder, "ScriptedGameCenterCA");
    const Test::CTestServerCertificate certificate = authority.Issue("gc", {"DNS:localhost", "IP:127.0.0.1"});
    Test::CScriptedGameCenterServer server(&certificate);
    namespace Hero = Thalk::GC::Hero;
    namespace Friends = Thalk::GC::FriendsManagement;
    server.On("RequestGetSelfIgnoredUsers",
              [](Test::CScriptedExchange& exchange) { exchange.Answer(Friends::ResponseGetSelfIgnoredUsers()); });
    server.On("RequestUserInventory",
              [](Test::CScriptedExchange& exchange) { exchange.Answer(Hero::ResponseUserInventory()); });
    server.On("RequestHeroOwnedList",
              [](Test::CScriptedExchange& exchange)
              {
                  Hero::ResponseHeroOwnedList response;
                  Test::CScriptedGameCenterServer::FillWorldHero(*response.add_listhero(), 70, "Merlin");
                  Test::CScriptedGameCenterServer::FillWorldHero(*response.add_listhero(), 71, "Morgane");
                  exchange.Answer(response);
              });
    const bool bDrop = strMode == "drop";
    server.On("RequestHeroUpdateSelection",
              [bDrop](Test::CScriptedExchange& exchange)
              {
                  if (bDrop)
                      exchange.Drop();
                  else
                      exchange.Answer(Hero::ResponseHeroUpdateSelection());
              });
    if (strMode == "home")
    {
        server.On("LoginRequest",
                  [](Test::CScriptedExchange& exchange)
                  {
                      const auto login = exchange.Parse<Thalk::GC::AccountManagement::LoginRequest>();
                      if (login.login() != "alice" || login.password() != "secret")
                      {
                          exchange.Throw("LoginFailed", 12);
                          return;
                      }
                      Thalk::GC::AccountManagement::LoginResponse response;
                      response.set_name("Alice");
                      response.set_id(Test::CScriptedGameCenterServer::ALICE_ID);
                      response.set_virtualmoney(Test::CScriptedGameCenterServer::ALICE_MONEY);
                      response.set_idlasthero(9);
                      exchange.Answer(response);
                  });
        server.On(
            "RequestHeroOwnedList",
            [](Test::CScriptedExchange& exchange)
            {
                Hero::ResponseHeroOwnedList response;
                const std::pair<std::uint32_t, const char*> heroes[] = {{12, "Brutus"}, {5, "Merlin"}, {9, "Arsene"}};
                for (std::size_t i = 0; i < std::size(heroes); ++i)
                {
                    Hero::Hero& hero = *response.add_listhero();
                    Test::CScriptedGameCenterServer::FillWorldHero(hero, heroes[i].first, heroes[i].second);
                    // Listed 12, 5, 9: executioner, wizard, thief.
                    hero.mutable_info()->set_idclass(i == 0 ? 3 : i == 1 ? 1 : 2);
                }
                exchange.Answer(response);
            });
        server.On("RequestHeroUpdateHistory",
                  [](Test::CScriptedExchange& exchange)
                  {
                      Hero::ResponseHeroUpdateHistory response;
                      response.set_idhero(exchange.Parse<Hero::RequestHeroUpdateHistory>().idhero());
                      exchange.Answer(response);
                  });
    }
    std::printf("port %s\nca %s\n", server.Port().c_str(), authority.CertFile().string().c_str());
    std::fflush(stdout);
    std::size_t uiPrinted = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(iSeconds);
    while (std::chrono::steady_clock::now() < end)
    {
        const std::vector<std::string> vTypes = server.ReceivedTypes();
        for (; uiPrinted < vTypes.size(); ++uiPrinted)
            std::printf("request %s\n", vTypes[uiPrinted].c_str());
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}
