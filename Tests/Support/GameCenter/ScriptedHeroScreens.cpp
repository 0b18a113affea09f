// The scripted server's hero-screens mode: catalogues with priced and owned
// choices, the creation (id 42, a taken name refused), rewards and rankings.
#include "ScriptedGameCenterServer.h"

#include "DelvornHeroDialect.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <string>

namespace Test
{
namespace Hero = Thalk::GC::Hero;

namespace
{
Hero::Equipable Priced(std::uint32_t uiId, std::uint32_t uiClass, const char* szCategory, const char* szName,
                       std::uint32_t uiOffered, float fReal, std::uint32_t uiVirtual)
{
    Hero::Equipable equipable;
    equipable.set_id(uiId);
    equipable.set_idclass(uiClass);
    equipable.set_category(szCategory);
    equipable.set_name(szName);
    // Zero leaves the field absent instead of sending a 0, so a reader testing for its presence
    // sees none.
    if (uiOffered != 0)
        equipable.set_offeredquantity(uiOffered);
    equipable.set_realcost(fReal);
    equipable.set_virtualcost(uiVirtual);
    return equipable;
}

// The ranking's hostile and ordinary names, in server order.
constexpr std::uint32_t RANKED_HERO_BASE = 10000;
// User ids run from 1 to 600, and hero ids from 10001 to 10600.
constexpr int RANKED_ROWS = 600;
// Paired by position with FIRST_VALUES: the names are picked by row id and the values by loop
// order, so both arrays must keep the same length and order.
constexpr const char* FIRST_NAMES[] = {"a/b", "ab", "ab1", "#color#FFFF0000FF<b>x</b>"};
constexpr float FIRST_VALUES[] = {12.5f, 12.0f, 2.0f, 1.0f};

// The user of the ranking's row of that id (from 1): the hostile names first.
std::string RankedUserName(std::uint32_t uiId)
{
    // Id 4 gives the last listed name, id 5 gives "player5". Zero must not be passed, since the
    // index is the id minus one.
    return uiId <= std::size(FIRST_NAMES) ? FIRST_NAMES[uiId - 1] : "player" + std::to_string(uiId);
}

// The date is fixed and the rows depend only on their position, so the same statistic gives the
// same answer every time.
void FillRanking(Hero::ResponseHeroStatRanking& response, const std::string& strStat)
{
    response.mutable_datecomputed()->set_year(2026);
    response.mutable_datecomputed()->set_month(12);
    response.mutable_datecomputed()->set_day(27);
    std::uint32_t uiId = 1;
    const auto Add = [&](float fValue)
    {
        Hero::UserRankingData& row = *response.add_lstrankingdata();
        row.set_username(RankedUserName(uiId));
        row.set_iduser(uiId);
        row.set_heroname("Hero " + RankedUserName(uiId));
        // The increment sits in the last use of uiId, so the user name, user id, hero name and
        // hero id of a row all come from the same number.
        row.set_idhero(RANKED_HERO_BASE + uiId++);
        row.set_statname(strStat);
        row.set_statvalue(fValue);
    };
    for (float fValue : FIRST_VALUES)
        Add(fValue);
    // Fills up to the total with equal values: 4 listed rows, then 596 at 0.5, which keeps the
    // values in descending order.
    while (response.lstrankingdata_size() < RANKED_ROWS)
        Add(0.5f);
}
} // namespace

std::vector<Hero::Equipable> CScriptedGameCenterServer::HeroScreensCatalogue(std::uint32_t uiClass)
{
    // Each class has its own block of 100 ids, so class 1 uses 2100 to 2132 and class 3 uses 2300
    // to 2332. Offsets must stay below 100 or the ids of two classes would collide, and both the
    // inventory and the sale find choices by id alone.
    const std::uint32_t uiBase = 2000 + uiClass * 100;
    return {
        Priced(uiBase + 0, uiClass, "Body", "0", 1, 2.5f, 300),
        Priced(uiBase + 1, uiClass, "Body", "1", 0, 2.5f, 300),
        Priced(uiBase + 2, uiClass, "Body", "2", 0, 2.5f, 300),
        Priced(uiBase + 3, uiClass, "Body", "3", 0, 1.0f, 4000000000u),
        Priced(uiBase + 10, uiClass, "CustoSpe", "0", 1, 0.0f, 0),
        Priced(uiBase + 11, uiClass, "CustoSpe", "1", 0, 2.5f, 300),
        Priced(uiBase + 20, uiClass, "Head", "0", 1, 0.0f, 0),
        Priced(uiBase + 21, uiClass, "Head", "1", 0, 0.0f, 0),
        Priced(uiBase + 30, uiClass, "Weapon", "01", 0, 0.0f, 0),
        Priced(uiBase + 31, uiClass, "Weapon", "02", 0, 2.5f, 300),
        Priced(uiBase + 32, uiClass, "Weapon", "03", 0, 1.0f, 4000000000u),
    };
}

// Call this after the ordinary hero list reaction has been set, because that reaction is picked up
// here as the fallback. The reactions share the roster, the sold ids, the money and the last hero,
// so a change made by one request shows in later answers.
void CScriptedGameCenterServer::ServeHeroScreens()
{
    // A hero of the ranking is answered as the ranking names it, of a class
    // its id gives; other lists as before.
    Reaction previousHeroList = m_mapReactions["RequestHeroList"];
    On("RequestHeroList",
       [previousHeroList](CScriptedExchange& exchange)
       {
           const auto request = exchange.Parse<Hero::RequestHeroList>();
           const auto ranked = [](std::uint32_t uiId)
           { return uiId > RANKED_HERO_BASE && uiId <= RANKED_HERO_BASE + RANKED_ROWS; };
           // The size test is needed because all_of is true for an empty list. A single id outside
           // the ranking sends the whole request to the earlier reaction.
           if (request.lstidhero_size() == 0 ||
               !std::all_of(request.lstidhero().begin(), request.lstidhero().end(), ranked))
           {
               // Indexing the map gives an empty function when nothing was registered, and calling
               // that would throw.
               if (previousHeroList)
                   previousHeroList(exchange);
               return;
           }
           Hero::ResponseHeroList response;
           for (std::uint32_t uiId : request.lstidhero())
           {
               Hero::Hero& hero = *response.add_listhero();
               // Subtracting the base gives back the row id, so hero 10005 is named "Hero
               // player5", exactly as FillRanking names it.
               FillWorldHero(hero, uiId, "Hero " + RankedUserName(uiId - RANKED_HERO_BASE));
               // Keeps the class between 1 and 3: 10001 leaves remainder 2 and gives class 3,
               // while 10005 leaves 0 and gives class 1.
               hero.mutable_info()->set_idclass(1 + uiId % 3);
               hero.mutable_info()->set_history("Ranked among the best.");
           }
           exchange.Answer(response);
       });
    On("RequestHeroEquipableForClass",
       [](CScriptedExchange& exchange)
       {
           // The class is not checked, so any number gets a catalogue with ids derived from it.
           const std::uint32_t uiClass = exchange.Parse<Hero::RequestHeroEquipableForClass>().idclass();
           Hero::ResponseHeroEquipableForClass response;
           response.set_idclass(uiClass);
           for (const Hero::Equipable& equipable : HeroScreensCatalogue(uiClass))
               response.add_listequipable()->CopyFrom(equipable);
           exchange.Answer(response);
       });
    // Owned: costume "1" and weapon "01" of every class, and what the shop sold.
    On("RequestUserInventory",
       [this](CScriptedExchange& exchange)
       {
           Hero::ResponseUserInventory response;
           // With nothing sold this yields two entries per class, six in all, such as 2101 and
           // 2130 for class 1. One condition covers both grounds for ownership, so a sold choice
           // that was owned from the start is still listed once.
           for (std::uint32_t uiClass = 1; uiClass <= 3; ++uiClass)
               for (const Hero::Equipable& equipable : HeroScreensCatalogue(uiClass))
                   if ((equipable.category() == "Body" && equipable.name() == "1") ||
                       (equipable.category() == "Weapon" && equipable.name() == "01") ||
                       m_setHeroScreensSold.count(equipable.id()) != 0)
                   {
                       Hero::UserEquipable& owned = *response.add_listuserequipable();
                       owned.mutable_equipable()->CopyFrom(equipable);
                       owned.set_quantity(1);
                   }
           exchange.Answer(response);
       });
    // The account's roster: every hero made and not deleted, in the order made.
    On("RequestHeroOwnedList",
       [this](CScriptedExchange& exchange)
       {
           Hero::ResponseHeroOwnedList response;
           for (const Hero::Hero& hero : m_vHeroScreensRoster)
               response.add_listhero()->CopyFrom(hero);
           exchange.Answer(response);
       });
    On("RequestHeroCreate",
       [this](CScriptedExchange& exchange)
       {
           const auto request = exchange.Parse<Hero::RequestHeroCreate>();
           // Refused before MakeCreatedHero runs, so a taken name uses up no hero id and leaves
           // the roster as it was.
           if (request.info().name() == HERO_NAME_TAKEN)
           {
               exchange.Throw("HERO_NAME_TAKEN", 17);
               return;
           }
           Hero::ResponseHeroCreate response;
           *response.mutable_hero() = MakeCreatedHero(request);
           m_vHeroScreensRoster.push_back(response.hero());
           // Noted after the push, so the line already includes the new hero.
           NoteRoster();
           exchange.Answer(response);
       });
    On("RequestHeroDelete",
       [this](CScriptedExchange& exchange)
       {
           const std::uint32_t uiHero = exchange.Parse<Hero::RequestHeroDelete>().idhero();
           Hero::Hero* pHero = RosterHero(uiHero);
           if (pHero == nullptr)
           {
               exchange.Throw("HeroDeleteRefused", 20);
               return;
           }
           // The roster is a contiguous vector, so the pointer difference is the hero's index. The
           // erase invalidates pHero, which is why the answer below uses the id read from the
           // request.
           m_vHeroScreensRoster.erase(m_vHeroScreensRoster.begin() + (pHero - m_vHeroScreensRoster.data()));
           NoteRoster();
           Hero::ResponseHeroDelete response;
           response.set_idhero(uiHero);
           exchange.Answer(response);
       });
    On("RequestHeroUpdateSelection",
       [this](CScriptedExchange& exchange)
       {
           // Stored without a look at the roster; the next login hands the same id back.
           m_uiHeroScreensLastHero = exchange.Parse<Hero::RequestHeroUpdateSelection>().idhero();
           exchange.Answer(Hero::ResponseHeroUpdateSelection());
       });
    // Both values are read when the login arrives, not when the reaction is registered, so a login
    // after a sale or a selection carries the current ones.
    On("LoginRequest", [this](CScriptedExchange& exchange)
       { AnswerAliceLogin(exchange, m_uiHeroScreensMoney, m_uiHeroScreensLastHero); });
    // The saves of a hero left: each changes the hero it names and is
    // answered with its id, a hero not in the roster is refused.
    const auto Save = [this](auto request, auto response, const char* szRefusal, std::uint32_t uiCode, auto apply)
    {
        return [this, szRefusal, uiCode, apply](CScriptedExchange& exchange)
        {
            const auto saved = exchange.Parse<decltype(request)>();
            Hero::Hero* pHero = RosterHero(saved.idhero());
            if (pHero == nullptr)
            {
                exchange.Throw(szRefusal, uiCode);
                return;
            }
            // Works on the roster's own hero, so the change shows in the next owned list. It runs
            // only once the hero is found, so a refused save changes nothing.
            apply(*pHero, saved);
            decltype(response) answer;
            answer.set_idhero(saved.idhero());
            exchange.Answer(answer);
        };
    };
    On("RequestHeroUpdateCustom",
       Save(Hero::RequestHeroUpdateCustom(), Hero::ResponseHeroUpdateCustom(), "HeroUpdateRefused", 21,
            [this](Hero::Hero& hero, const Hero::RequestHeroUpdateCustom& saved)
            {
                // Replaces the whole list rather than merging: a save with one part leaves the
                // hero with one part. The look is noted afterwards so that it shows the new parts.
                hero.mutable_listcustom()->CopyFrom(saved.listcustom());
                NoteLook(hero);
            }));
    On("RequestHeroUpdateWeapon",
       Save(Hero::RequestHeroUpdateWeapon(), Hero::ResponseHeroUpdateWeapon(), "HeroUpdateRefused", 21,
            [this](Hero::Hero& hero, const Hero::RequestHeroUpdateWeapon& saved)
            {
                hero.mutable_info()->mutable_weapon()->CopyFrom(saved.weapon());
                NoteLook(hero);
            }));
    // A new history notes no look, so this save adds no line to HeroScreensChanges.
    On("RequestHeroUpdateHistory",
       Save(Hero::RequestHeroUpdateHistory(), Hero::ResponseHeroUpdateHistory(), "HeroHistoryRefused", 31,
            [](Hero::Hero& hero, const Hero::RequestHeroUpdateHistory& saved)
            { hero.mutable_info()->set_history(saved.history()); }));
    // Nothing the hero carries changes here: the answer is the hero as it stands.
    On("RequestHeroUpdateInventory",
       [this](CScriptedExchange& exchange)
       {
           const auto request = exchange.Parse<Hero::RequestHeroUpdateInventory>();
           const Hero::Hero* pHero = RosterHero(request.idhero());
           if (pHero == nullptr)
           {
               exchange.Throw("InventoryUpdateRefused", 3);
               return;
           }
           Hero::ResponseHeroUpdateInventory response;
           response.mutable_hero()->CopyFrom(*pHero);
           exchange.Answer(response);
       });
    On("RequestHeroRewards",
       [](CScriptedExchange& exchange)
       {
           Hero::ResponseHeroRewards response;
           response.mutable_gamewin()->set_level(2);
           response.mutable_gamewin()->set_percentnext(45);
           response.mutable_gamewin()->set_valuenext(200.0f);
           response.mutable_death()->set_level(0);
           response.mutable_death()->set_percentnext(100);
           response.mutable_death()->set_valuenext(10.0f);
           // No target value is set for this one, so a reader meets a reward whose valuenext is
           // absent.
           response.mutable_herokilled()->set_level(1000);
           response.mutable_herokilled()->set_percentnext(-1);
           // Every category is required on the wire: the others at level 0,
           // their progress and target absent.
           const google::protobuf::Reflection* pReflection = response.GetReflection();
           // Goes through the fields by reflection, so a category added to the message is filled
           // without a change here. The cast holds only while every field left unset is a single
           // Reward message; a field of another type would break it.
           const google::protobuf::Descriptor* pDescriptor = response.GetDescriptor();
           for (int i = 0; i < pDescriptor->field_count(); ++i)
           {
               const google::protobuf::FieldDescriptor* pField = pDescriptor->field(i);
               // Fields set above are skipped, which keeps their levels, including the death level
               // explicitly set to 0.
               if (!pReflection->HasField(response, pField))
                   static_cast<Hero::Reward*>(pReflection->MutableMessage(&response, pField))->set_level(0);
           }
           exchange.Answer(response);
       });
    // Every statistic and period answers the same rows; "death" is refused.
    On("RequestHeroStatRanking",
       [](CScriptedExchange& exchange)
       {
           const auto request = exchange.Parse<Hero::RequestHeroStatRanking>();
           if (request.statname() == "death")
           {
               exchange.Throw("RankingUnavailable", 30);
               return;
           }
           Hero::ResponseHeroStatRanking response;
           // The requested statistic is only echoed in each row; names and values do not depend on
           // it.
           FillRanking(response, request.statname());
           exchange.Answer(response);
       });
}

bool CScriptedGameCenterServer::SellInHeroScreens(std::uint32_t uiEquipable)
{
    {
        // The inner braces release the lock before PushToAll is called, while the sold ids, the
        // money and the note change together under it.
        std::lock_guard<std::mutex> lock(m_mutex);
        // An id that is in no catalogue is still remembered and announced, but it costs nothing
        // and appears in no inventory.
        m_setHeroScreensSold.insert(uiEquipable);
        // Ids are unique across the three classes, so at most one choice matches and the price is
        // taken once per call.
        for (std::uint32_t uiClass = 1; uiClass <= 3; ++uiClass)
            for (const Hero::Equipable& equipable : HeroScreensCatalogue(uiClass))
                if (equipable.id() == uiEquipable)
                    m_uiHeroScreensMoney -= std::min(m_uiHeroScreensMoney, equipable.virtualcost());
        m_vHeroScreensChanges.push_back("money " + std::to_string(m_uiHeroScreensMoney));
    }
    Hero::NotificationEquipableBought bought;
    bought.set_idequipable(uiEquipable);
    bought.set_quantity(1);
    // True only when PushToAll reports more than zero, so a test can tell a sale that was
    // announced from one that reached nobody.
    return PushToAll(bought) > 0;
}

std::vector<std::string> CScriptedGameCenterServer::HeroScreensChanges() const
{
    // Returns a copy taken under the lock, so the caller's list does not change as later notes are
    // added.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vHeroScreensChanges;
}

Hero::Hero CScriptedGameCenterServer::MakeCreatedHero(const Hero::RequestHeroCreate& request)
{
    Hero::Hero hero;
    hero.mutable_info()->CopyFrom(request.info());
    // Must follow the copy of the info, which would otherwise overwrite the new id with whatever
    // the request carried.
    hero.mutable_info()->set_id(m_uiNextHeroId++);
    for (const Hero::HeroCustom& custom : request.listcustom())
        hero.add_listcustom()->CopyFrom(custom);
    return hero;
}

// The pointer leads into the roster vector and holds only until a hero is added or removed, so use
// it within the reaction and do not store it. Null means the id is not in the roster.
Hero::Hero* CScriptedGameCenterServer::RosterHero(std::uint32_t uiHero)
{
    for (Hero::Hero& hero : m_vHeroScreensRoster)
        if (hero.info().id() == uiHero)
            return &hero;
    return nullptr;
}

// Writes the whole roster on one line as id, class and name, for example "roster 42:1:Ann
// 43:2:Bo". An emptied roster gives just "roster".
void CScriptedGameCenterServer::NoteRoster()
{
    std::string strLine = "roster";
    for (const Hero::Hero& hero : m_vHeroScreensRoster)
        strLine += " " + std::to_string(hero.info().id()) + ":" + std::to_string(hero.info().idclass()) + ":" +
                   hero.info().name();
    m_vHeroScreensChanges.push_back(strLine);
}

// Gives a line such as "look 42 weapon 01 parts Body:1 Head:0", with the parts in the order the
// hero holds them. Call it after the change, since it reads the hero as it stands; without parts
// the line ends at "parts".
void CScriptedGameCenterServer::NoteLook(const Hero::Hero& hero)
{
    std::string strLine =
        "look " + std::to_string(hero.info().id()) + " weapon " + hero.info().weapon().name() + " parts";
    for (const Hero::HeroCustom& custom : hero.listcustom())
        strLine += " " + custom.equipable().category() + ":" + custom.equipable().name();
    m_vHeroScreensChanges.push_back(strLine);
}
} // namespace Test
