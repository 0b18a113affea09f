// The scripted game-center server as a program of its own, for program
// tests of the start menus: TLS on 127.0.0.1 with a throw-away authority,
// the small world's answers plus the rest of the login chain (no ignored
// users, an empty inventory, the owned heroes Merlin 70 and Morgane 71, the
// hero selection). In "drop" mode it closes the connection on the hero
// selection, as a server lost on the home screen. In "inventory" mode the
// user owns the 60 items of the scripted inventory and Merlin (70) and
// Morgane (71) carry what their saves leave them, for the server's life.
// The hero selection there is followed by four purchase notifications (Test::CScriptedInventory::Purchase).
// "home", "nohero" and "hostile" give the rosters their names say.
//
// In "news" mode the news are five, one of each kind, one a "Super News",
// one with a hostile title.
//
// In "heroes" mode the server serves the hero screens
// (CScriptedGameCenterServer::ServeHeroScreens) and prints "create name <n>
// class <n> weapon <name> skin <rrggbb> parts <n>" and each part as
// category:name:colour1:colour2 after a creation request, "title <category>
// <level>" after a title chosen and "ranking <stat> <period> <history>" after
// a ranking request; once a file "bought" appears in the folder, the shop
// sells the Thief's costume "2" (a purchase notification to every
// connection, owned from then on, its price taken from the money) and "sold
// <id>" is printed. The account's changes are printed as they come
// (CScriptedGameCenterServer::HeroScreensChanges: "roster ...", "look ...",
// "money <n>").
//
// In "table" mode several programs log in at once (alice, bob, carol, dan;
// password "secret") and share the table of the games they create, search
// and join (CScriptedGameCenterServer::ServeGameTable), make heroes (each
// account owning the small world's two weapons) and cancel their games. In "social" mode
// they also chat with each other and keep friends and ignored users
// (CScriptedGameCenterServer::ServeSocial); each relay is printed as
// "relay <message type> from <account id> to <account id>", each answer to a
// group invitation as "group answer <ACCEPT|DECLINE> from <account id> group
// <label>". In "flood" mode,
// the social one, each world line of Alice's comes back to everyone as a
// flood of lines (CScriptedGameCenterServer::ServeChatFlood).
//
// In "crowd" mode Alice's friends are Bob, Carol and as many more as make
// CROWD_FRIENDS, her ignored users CROWD_IGNORED; "crowd:<n>" makes n of each
// (CScriptedGameCenterServer::ServeCrowdedRelationships).
//
// Each of the table's cancelled participations and sync failure reports is printed as "report <type> account <id>
// game <id> syncfailure <0|1> players <n> bytes <n>", a report's text written to the folder as
// "syncfailure-<n>.log" (n counts the table's reports from 0) and named at the line's end as "file <name>".
//
// Usage: ScriptedGameCenter <folder> <seconds to live>
// [normal|drop|home|nohero|hostile|inventory|news|heroes|table|homefail|social|flood|crowd|crowd:<n>] [port] Listens on
// the port given (a server started again in the same folder, with the same authority), else on one the system chooses.
// Prints "port <n>" and "ca <file>" once listening, then "request <type>" for each request as it arrives (in
// "inventory" mode an inventory save is followed by a "carried hero <id> slot <n> equipable <id> quantity <n>" line per
// item the heroes carry). Ends by itself after the given time.
#include "Support/GameCenter/ScriptedGameCenterServer.h"
#include "Support/GameCenter/ScriptedInventory.h"
#include "Support/GameCenter/TestCertificates.h"

#include "DelvornHeroDialect.pb.h"
#include "MessagingDialect.pb.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

namespace
{
constexpr std::uint32_t CROWD_FRIENDS = 100000;
constexpr std::uint32_t CROWD_IGNORED = 100000;

// The relationships of each list of a "crowd" mode, 0 for another mode or a
// count that is not one (2 to 1,000,000).
std::uint32_t CrowdSize(const std::string& strMode)
{
    if (strMode == "crowd")
        return CROWD_FRIENDS;
    const std::string strPrefix = "crowd:";
    if (strMode.compare(0, strPrefix.size(), strPrefix) != 0 || strMode.size() == strPrefix.size() ||
        strMode.size() > strPrefix.size() + 7 ||
        strMode.find_first_not_of("0123456789", strPrefix.size()) != std::string::npos)
        return 0;
    const unsigned long ulSize = std::stoul(strMode.substr(strPrefix.size()));
    return ulSize >= 2 && ulSize <= 1000000 ? static_cast<std::uint32_t>(ulSize) : 0;
}
} // namespace

int main(int iArgc, char** ppArgv)
{
    const int iSeconds = iArgc > 2 ? std::atoi(ppArgv[2]) : 0;
    const std::string strMode = iArgc > 3 ? ppArgv[3] : "normal";
    const int iPort = iArgc > 4 ? std::atoi(ppArgv[4]) : 0;
    if (iSeconds <= 0 || iPort < 0 || iPort > 65535 ||
        (strMode != "normal" && strMode != "drop" && strMode != "home" && strMode != "nohero" && strMode != "hostile" &&
         strMode != "inventory" && strMode != "news" && strMode != "heroes" && strMode != "table" &&
         strMode != "homefail" && strMode != "social" && strMode != "flood" && CrowdSize(strMode) == 0))
    {
        std::fprintf(
            stderr,
            "usage: ScriptedGameCenter <folder> <seconds to live> "
            "[normal|drop|home|nohero|hostile|inventory|news|heroes|table|homefail|social|flood|crowd|crowd:<n>] "
            "[port]\n");
        return 2;
    }
    const std::filesystem::path folder(ppArgv[1]);
    Test::CTestCertificateAuthority authority(folder, "ScriptedGameCenterCA");
    const Test::CTestServerCertificate certificate = authority.Issue("gc", {"DNS:localhost", "IP:127.0.0.1"});
    Test::CScriptedGameCenterServer server(&certificate, std::chrono::seconds(iSeconds),
                                           static_cast<std::uint16_t>(iPort));
    if (strMode == "table")
        server.ServeGameTable();
    namespace Hero = Thalk::GC::Hero;
    server.ServeLoginChain(strMode != "social" && strMode != "flood");
    // The accounts that share the game table own their first weapons: a hero can be made.
    if (strMode == "table")
        server.OwnWorldWeapons();
    if (strMode == "drop")
        server.On("RequestHeroUpdateSelection", [](Test::CScriptedExchange& exchange) { exchange.Drop(); });
    // "homefail": the home roster whose statistics and story saves are refused.
    if (strMode == "home" || strMode == "homefail")
    {
        server.On("LoginRequest",
                  [](Test::CScriptedExchange& exchange) {
                      Test::CScriptedGameCenterServer::AnswerAliceLogin(
                          exchange, Test::CScriptedGameCenterServer::ALICE_MONEY, 9);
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
                // Hero 9's mission slots hold two charms: +3 and +5 life, -2 and -4 mana.
                const int charms[][2] = {{3, -2}, {5, -4}};
                for (std::uint32_t uiSlot = 0; uiSlot < std::size(charms); ++uiSlot)
                {
                    Hero::HeroItem& item = *response.mutable_listhero(2)->add_listitem();
                    item.set_idslot(uiSlot);
                    item.set_quantity(1);
                    Hero::Equipable& charm = *item.mutable_equipable();
                    charm.set_id(900 + uiSlot);
                    charm.set_idclass(2);
                    charm.set_category("Grigris");
                    charm.set_name("Charm");
                    charm.set_deltapv(charms[uiSlot][0]);
                    charm.set_deltapm(charms[uiSlot][1]);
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
    Test::CScriptedInventory inventory;
    if (strMode == "inventory")
        inventory.Install(server, {{70, "Merlin"}, {71, "Morgane"}});
    // The deletions of the home roster: Brutus (12) goes, Merlin (5) is
    // refused, any other is answered with an id nobody asked for.
    if (strMode == "home")
        server.On("RequestHeroDelete",
                  [](Test::CScriptedExchange& exchange)
                  {
                      const std::uint32_t uiAsked = exchange.Parse<Hero::RequestHeroDelete>().idhero();
                      if (uiAsked == 5)
                      {
                          exchange.Throw("HeroDeleteRefused", 20);
                          return;
                      }
                      Hero::ResponseHeroDelete response;
                      response.set_idhero(uiAsked == 12 ? 12 : 777);
                      exchange.Answer(response);
                  });
    // An account without hero: the menus open the create-hero screen.
    if (strMode == "nohero")
        server.On("RequestHeroOwnedList",
                  [](Test::CScriptedExchange& exchange) { exchange.Answer(Hero::ResponseHeroOwnedList()); });
    // A hostile roster: a hero of class 7, a 300-byte name of markup and a
    // path, and one id listed twice.
    if (strMode == "hostile")
        server.On("RequestHeroOwnedList",
                  [](Test::CScriptedExchange& exchange)
                  {
                      Hero::ResponseHeroOwnedList response;
                      std::string strLong = "#color#FF0000FFLong/../Name#/color#";
                      strLong += std::string(300 - strLong.size(), 'x');
                      const std::pair<std::uint32_t, std::string> heroes[] = {
                          {70, "Merlin"}, {72, "Stranger"}, {73, strLong}, {70, "Merlin"}};
                      for (const auto& [uiId, strName] : heroes)
                      {
                          Hero::Hero& hero = *response.add_listhero();
                          Test::CScriptedGameCenterServer::FillWorldHero(hero, uiId, strName);
                          if (uiId == 72)
                              hero.mutable_info()->set_idclass(7);
                      }
                      exchange.Answer(response);
                  });
    if (strMode == "homefail")
    {
        server.On("RequestHeroStatistics",
                  [](Test::CScriptedExchange& exchange) { exchange.Throw("HeroStatisticsFailed", 30); });
        server.On("RequestHeroUpdateHistory",
                  [](Test::CScriptedExchange& exchange) { exchange.Throw("HeroHistoryRefused", 31); });
    }
    if (strMode == "news")
    {
        server.On("RequestGetNews",
                  [](Test::CScriptedExchange& exchange)
                  {
                      namespace Messaging = Thalk::GC::Messaging;
                      // Kinds 0 to 4, newest first; the title of the second is markup and quotes.
                      const char* const aszTitles[] = {"Patch notes", "<b>#color#FFFF0000FF & \"Odin's\" day</b>",
                                                       "Spring event", "New heroes", "Super News: the arena opens"};
                      Messaging::ResponseGetNews response;
                      for (std::uint32_t i = 0; i < std::size(aszTitles); ++i)
                      {
                          Messaging::News* pNews = response.add_lstnews();
                          pNews->set_id(10 + i);
                          pNews->mutable_date()->set_year(2026);
                          pNews->mutable_date()->set_month(12);
                          pNews->mutable_date()->set_day(20 + i);
                          pNews->set_idlanguage(0);
                          pNews->set_type(i);
                          pNews->set_title(aszTitles[i]);
                          pNews->set_message(i == 4 ? "The arena opens its doors to every hero tonight."
                                                    : "More on the website.");
                      }
                      exchange.Answer(response);
                  });
    }
    if (strMode == "heroes")
        server.ServeHeroScreens();
    if (strMode == "social")
        server.ServeSocial();
    if (strMode == "flood")
        server.ServeChatFlood();
    if (const std::uint32_t uiCrowd = CrowdSize(strMode); uiCrowd > 0)
        server.ServeCrowdedRelationships(uiCrowd, strMode == "crowd" ? CROWD_IGNORED : uiCrowd);
    std::printf("port %s\nca %s\n", server.Port().c_str(), authority.CertFile().string().c_str());
    std::fflush(stdout);
    std::size_t uiPrinted = 0;
    std::size_t uiRelaysPrinted = 0;
    std::size_t uiAnswersPrinted = 0;
    std::size_t uiChangesPrinted = 0;
    std::size_t uiReportsPrinted = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(iSeconds);
    bool bSold = false;
    while (std::chrono::steady_clock::now() < end)
    {
        // The shop's page sells the Thief's costume "2" once the test's web
        // opener leaves the file "bought" in the folder.
        if (strMode == "heroes" && !bSold && std::filesystem::exists(folder / "bought"))
        {
            const std::uint32_t uiCostume = Test::CScriptedGameCenterServer::HeroScreensCatalogue(2)[2].id();
            bSold = server.SellInHeroScreens(uiCostume);
            if (bSold)
                std::printf("sold %u\n", uiCostume);
        }
        const std::vector<std::string> vTypes = server.ReceivedTypes();
        for (; uiPrinted < vTypes.size(); ++uiPrinted)
        {
            std::printf("request %s\n", vTypes[uiPrinted].c_str());
            // The hero the creation asked for, as received.
            if (strMode == "heroes" && vTypes[uiPrinted] == "RequestHeroCreate")
            {
                const auto create = server.LastReceived<Hero::RequestHeroCreate>();
                std::printf("create name %s class %u weapon %s skin %06x parts %d", create.info().name().c_str(),
                            create.info().idclass(), create.info().weapon().name().c_str(), create.info().skincolor(),
                            create.listcustom_size());
                // Each part as category:name:colour1:colour2, "-" for a colour not sent.
                const auto Colour = [](bool bHas, std::uint32_t uiColour)
                {
                    char szColour[16] = "-";
                    if (bHas)
                        std::snprintf(szColour, sizeof(szColour), "%06x", uiColour);
                    return std::string(szColour);
                };
                for (const Hero::HeroCustom& custom : create.listcustom())
                    std::printf(" %s:%s:%s:%s", custom.equipable().category().c_str(),
                                custom.equipable().name().c_str(), Colour(custom.has_color1(), custom.color1()).c_str(),
                                Colour(custom.has_color2(), custom.color2()).c_str());
                std::printf("\n");
            }
            if (strMode == "heroes" && vTypes[uiPrinted] == "RequestSetHeroReward")
            {
                const auto reward = server.LastReceived<Hero::RequestSetHeroReward>();
                std::printf("title %s %u\n", reward.rewardcategory().c_str(), reward.level());
            }
            if (strMode == "heroes" && vTypes[uiPrinted] == "RequestHeroStatRanking")
            {
                const auto ranking = server.LastReceived<Hero::RequestHeroStatRanking>();
                std::printf("ranking %s %u %u\n", ranking.statname().c_str(), ranking.istatperiod(),
                            ranking.ihistoryid());
            }
            // What the save left each hero carrying, once it was applied.
            if (strMode == "inventory" && vTypes[uiPrinted] == "RequestHeroUpdateInventory")
                for (std::uint32_t uiHero : {70u, 71u})
                    for (const Hero::HeroItem& item : inventory.HeroItems(uiHero))
                        std::printf("carried hero %u slot %u equipable %u quantity %u\n", uiHero, item.idslot(),
                                    item.equipable().id(), item.quantity());
        }
        // The game table's reports, a sync failure's text in a file of its own.
        const std::vector<Test::CScriptedGameCenterServer::STableReport> vReports = server.TableReports();
        for (; uiReportsPrinted < vReports.size(); ++uiReportsPrinted)
        {
            const Test::CScriptedGameCenterServer::STableReport& report = vReports[uiReportsPrinted];
            std::printf("report %s account %u game %u syncfailure %d players %zu bytes %zu", report.m_strType.c_str(),
                        report.m_uiAccount, report.m_uiGame, report.m_bSyncFailure ? 1 : 0, report.m_vstrPlayers.size(),
                        report.m_strText.size());
            if (report.m_strType == "RequestReportSyncFailure")
            {
                const std::string strName = "syncfailure-" + std::to_string(uiReportsPrinted) + ".log";
                std::ofstream(folder / strName, std::ios::binary) << report.m_strText;
                std::printf(" file %s", strName.c_str());
            }
            std::printf("\n");
        }
        const std::vector<std::string> vRelays = server.Relays();
        for (; uiRelaysPrinted < vRelays.size(); ++uiRelaysPrinted)
            std::printf("relay %s\n", vRelays[uiRelaysPrinted].c_str());
        const std::vector<std::string> vAnswers = server.GroupAnswers();
        for (; uiAnswersPrinted < vAnswers.size(); ++uiAnswersPrinted)
            std::printf("group answer %s\n", vAnswers[uiAnswersPrinted].c_str());
        const std::vector<std::string> vChanges = server.HeroScreensChanges();
        for (; uiChangesPrinted < vChanges.size(); ++uiChangesPrinted)
            std::printf("%s\n", vChanges[uiChangesPrinted].c_str());
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}
