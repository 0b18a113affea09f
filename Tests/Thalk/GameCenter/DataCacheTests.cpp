/*
 * Feeds hand-built server answers and notifications straight into the cache's handlers and checks
 * what its getters give back afterwards. The cache is a singleton reached through the fixture,
 * while the host object beside it supplies surroundings such as the language, the file system and
 * the conversion flag. Settings and files a test depends on are therefore put in place before the
 * cache call that reads them. The level tests add a temporary folder as the data directory, and a
 * few tests check name parsing, keys, the checksum and the component's configuration without the
 * cache.
 */
#include "GameCenterTestHost.h"

#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/DataInfo/GameCenterTexts.h"
#include "Thalk/Game/Actors/GameCenter/GameCenter.h"

#include "Sdk/Common/LogCapture.h"
#include "Sdk/File/System.h"
#include "Support/TempDir.h"

#include "Thalk/Game/Actors/Gui/Core/StartItems.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <memory>

namespace
{
using namespace Test;
namespace GC = Thalk::GC;
using Thalk::DataInfoManager;

// The cache without a game-center actor: nothing is sent.
class DataCacheTest : public testing::Test
{
protected:
    // Looks the instance up on each call instead of keeping it, so a test can destroy the cache
    // and carry on with a new one, as the conversion test does.
    DataInfoManager& Cache() { return *DataInfoManager::GetInstance(); }

    // Makes an event as the cache's handlers take it. A kind of 0 leaves the error untouched, so
    // the event counts as a success; any other kind marks it as refused.
    template <class TEvent> std::unique_ptr<TEvent> Event(int iErrorKind = 0)
    {
        auto pEvent = std::make_unique<TEvent>();
        if (iErrorKind)
        {
            pEvent->SetError(GC::GameCenterError(iErrorKind, 1, 0, "Refused", "Refused"));
        }
        return pEvent;
    }

    // Stores a hero under its id, then returns the cache's own copy rather than the local one. The
    // const_cast is what lets a test fill in weapon and parts after storing and have the cache see
    // them. at() throws if the hero was not filed under that id.
    GC::Hero::Hero& OwnHero(std::uint32_t uiId)
    {
        GC::Hero::Hero hero;
        hero.mutable_info()->set_id(uiId);
        Cache().SetHero(hero);
        return const_cast<GC::Hero::Hero&>(Cache().GetHeroes().at(uiId));
    }

    // Declared before the host, so it is built first and destroyed last and covers the host's
    // whole lifetime.
    CCaptureLog m_log;
    CTestGameCenterHost m_host;
};

TEST_F(DataCacheTest, HeroListReplacesTheSelectedHeroOnlyWhenItContainsIt)
{
    GC::Hero::Hero selected;
    selected.mutable_info()->set_id(70);
    selected.mutable_info()->set_name("Old");
    Cache().SetCurrentHero(selected);
    auto pList = Event<GC::EventHeroList>();
    GC::Hero::Hero* pOther = pList->GetData().add_listhero();
    pOther->mutable_info()->set_id(71);
    Cache().OnHeroList(*pList);
    // The list holds hero 71 alone, so the selected hero 70 keeps its old data even though the
    // answer does not mention it.
    EXPECT_EQ(Cache().GetCurrentHero().info().name(), "Old");
    EXPECT_TRUE(Cache().HasHero(71));
    GC::Hero::Hero* pSelected = pList->GetData().add_listhero();
    pSelected->mutable_info()->set_id(70);
    pSelected->mutable_info()->set_name("New");
    // The same event now carries 71 and 70, and the entry for 70 overwrites the selected hero.
    Cache().OnHeroList(*pList);
    EXPECT_EQ(Cache().GetCurrentHero().info().name(), "New");
    // A refused answer carries an empty list; the count of 2 shows that it does not wipe the
    // heroes already held.
    Cache().OnHeroList(*Event<GC::EventHeroList>(3));
    EXPECT_EQ(Cache().GetHeroCount(), 2u);
}

TEST_F(DataCacheTest, NewsDatesFollowTheLanguage)
{
    auto pNews = Event<GC::EventGetNews>();
    GC::Messaging::News* pItem = pNews->GetData().add_lstnews();
    pItem->mutable_date()->set_year(2008);
    pItem->mutable_date()->set_month(3);
    pItem->mutable_date()->set_day(5);
    pItem->set_title("T");
    pItem->set_message("M");
    pItem->set_type(2);
    Cache().OnNews(*pNews);
    // Month and day are padded with a space to two characters, month first here: 3 and 5 become "
    // 3- 5-2008".
    EXPECT_EQ(Cache().GetNews().at(0).second.strDate, " 3- 5-2008");
    EXPECT_EQ(Cache().GetNews().at(0).second.iType, 2);
    m_host.m_strLanguage = "Fra";
    // The event is filed again after the language change, and the same date then reads day first.
    Cache().OnNews(*pNews);
    EXPECT_EQ(Cache().GetNews().at(0).second.strDate, " 5- 3-2008");
    Cache().OnNews(*Event<GC::EventGetNews>(2));
    EXPECT_TRUE(Cache().GetNews().empty()) << "a failed answer empties the news";
}

TEST_F(DataCacheTest, GameNotificationsForAnotherGameChangeNothing)
{
    EXPECT_FALSE(Cache().IsCurrentGameOwner()) << "in no game, owner 0 and account 0 still own nothing";
    GC::Matchmaking::DelvornGameData game;
    game.set_id(12);
    game.set_idowner(0);
    Cache().SetCurrentGame(game);
    auto pCancel = Event<GC::EventCancelGameNotification>();
    pCancel->GetData().set_idgame(13);
    // Id 13 is not the current game 12, so the player stays in the game and the mismatch leaves
    // something in the log.
    Cache().OnGameCancelNotification(*pCancel);
    EXPECT_TRUE(Cache().IsInGame());
    EXPECT_TRUE(m_log.Count() > 0);
    pCancel->GetData().set_idgame(12);
    Cache().OnGameCancelNotification(*pCancel);
    // Cancelling the matching game ends it without erasing its data: the id can still be read, and
    // the end is flagged as failed.
    EXPECT_FALSE(Cache().IsInGame());
    EXPECT_TRUE(Cache().GetCurrentGame().has_id());
    EXPECT_TRUE(Cache().m_bGameEndFailed);
}

TEST_F(DataCacheTest, GameEndCreditsOnlyTheLocalTeamOfTheAccountsOwnGame)
{
    GC::Matchmaking::DelvornGameData game;
    game.set_id(12);
    Cache().SetCurrentGame(game);
    auto pEnd = Event<GC::EventNoticeGameEndSucceded>();
    pEnd->GetData().set_idgame(12);
    // The two teams get different gains so that the credited amount tells which team was used: 100
    // for team 1, 40 for team 2.
    pEnd->GetData().set_virtualmoneygaint1(100);
    pEnd->GetData().set_virtualmoneygaint2(40);
    Cache().OnGameEndSucceeded(*pEnd);
    EXPECT_EQ(Cache().GetVirtualMoney(), 0u) << "local team not set";
    Cache().SetLocalTeam(2);
    // With team 2 set, the same event adds 40 to the money that the first delivery left at 0.
    Cache().OnGameEndSucceeded(*pEnd);
    EXPECT_EQ(Cache().GetVirtualMoney(), 40u);
    EXPECT_TRUE(Cache().m_bStatsOk);
    pEnd->GetData().set_idgame(99);
    Cache().OnGameEndSucceeded(*pEnd);
    EXPECT_EQ(Cache().GetVirtualMoney(), 40u) << "another game's gains are not ours";
    // The gains stored from game 12 also survive the foreign notification.
    EXPECT_EQ(Cache().m_uGainTeam1, 100u);

    auto pFailed = Event<GC::EventNoticeGameEndFailed>();
    pFailed->GetData().set_idgame(12);
    Cache().OnGameEndFailed(*pFailed);
    EXPECT_EQ(Cache().m_eNoStatsReason, 5);
    EXPECT_TRUE(Cache().m_bGameEndFailed);
    // A failed end clears the gains left by the earlier success, so 100 goes back to 0.
    EXPECT_EQ(Cache().m_uGainTeam1, 0u);
}

TEST_F(DataCacheTest, StatisticsAreTakenWithDamageInUnitsAndTheStoresReset)
{
    // Both records carry hero id 70 under keys 1 and 2, which makes the tagging by hero id
    // ambiguous on purpose.
    Thalk::PlayerInfo& first = Cache().GetHeroMatchStats()[1];
    first.uiHeroId = 70;
    first.fDamageGiven = 1500.0f;
    first.vPowers = {"fire"};
    Thalk::PlayerInfo& second = Cache().GetHeroMatchStats()[2];
    second.uiHeroId = 70;
    Cache().TagLeaver(70);
    EXPECT_TRUE(Cache().GetHeroMatchStats()[1].bLeaver);
    EXPECT_FALSE(Cache().GetHeroMatchStats()[2].bLeaver) << "only the first in key order";
    Cache().GetMatchStats().strMapName = "Crypt";
    Cache().GetMatchStats().vRoundTimes = {30.0f, 40.0f};
    Cache().GetMatchStats().vRoundWonByTeam1 = {true, false};

    // Builds the request and empties the stores in one call, so everything to be sent has to be
    // checked on the returned message.
    const auto request = Cache().TakeGameStatistics();
    ASSERT_EQ(request.liststatshero_size(), 2);
    // The stored damage is divided by 1000 on the way out: 1500 becomes 1.5.
    EXPECT_FLOAT_EQ(request.liststatshero(0).damagegiven(), 1.5f);
    EXPECT_TRUE(request.liststatshero(0).leaver());
    EXPECT_EQ(request.liststatshero(0).listdevpower(0), "fire");
    EXPECT_EQ(request.statsmatch().mapname(), "Crypt");
    EXPECT_EQ(request.statsmatch().timeround_size(), 2);
    // True only when every required field of the message and its submessages is set, which
    // serializing needs.
    EXPECT_TRUE(request.IsInitialized());

    EXPECT_EQ(Cache().GetMatchStats().strMapName, "No-Name");
    EXPECT_TRUE(Cache().GetMatchStats().vRoundTimes.empty());
    // The hero records keep their keys but lose their contents. The size is checked before the
    // entries are indexed, because indexing adds a missing key and would hide a lost record.
    EXPECT_EQ(Cache().GetHeroMatchStats().size(), 2u);
    EXPECT_EQ(Cache().GetHeroMatchStats()[1].uiHeroId, 0u);
    EXPECT_TRUE(Cache().GetHeroMatchStats()[1].vPowers.empty());
}

TEST_F(DataCacheTest, SendingStatisticsOutsideTheOnlineModeKeepsTheStores)
{
    Cache().GetMatchStats().strMapName = "Crypt";
    // Without an online actor there is nobody to send through, so the stores must not be taken: a
    // reset would have turned the map name into "No-Name".
    Cache().SendGameStatistics();
    EXPECT_EQ(Cache().GetMatchStats().strMapName, "Crypt");
}

TEST_F(DataCacheTest, HeroCustomisationTextIsExactAndEscapesServerText)
{
    GC::Hero::Hero& hero = OwnHero(70);
    hero.mutable_info()->mutable_weapon()->set_name("3");
    // Colours are written as six lower-case hex digits, so 255 gives 0000ff and, further down, 16
    // gives 000010.
    hero.mutable_info()->set_skincolor(255);
    GC::Hero::HeroCustom* pBody = hero.add_listcustom();
    pBody->mutable_equipable()->set_category("Body");
    pBody->mutable_equipable()->set_name("12");
    pBody->set_color1(16);
    pBody->set_color2(32);
    GC::Hero::HeroCustom* pHead = hero.add_listcustom();
    pHead->mutable_equipable()->set_category("Head");
    pHead->mutable_equipable()->set_name("4");
    pHead->set_color1(1);
    // Set here yet absent from the expected text: the Body part gets both colours, the Head part
    // color_r alone.
    pHead->set_color2(2);
    EXPECT_EQ(Cache().BuildHeroCustomXml(70),
              "<custom>\n"
              "\t<weapon>3</weapon>\n"
              "\t<color_g>0000ff</color_g>\n"
              "\t<part name=\"Body\" index=\"12\" color_r=\"000010\" color_b=\"000020\"/>\n"
              "\t<part name=\"Head\" index=\"4\" color_r=\"000001\"/>\n"
              "</custom>\n");

    GC::Hero::Hero& other = OwnHero(71);
    // Weapon and part names are written as numbers, so "007" comes out as 7 and the part name
    // "abc" as index 0.
    other.mutable_info()->mutable_weapon()->set_name("007");
    GC::Hero::HeroCustom* pInjected = other.add_listcustom();
    // A category that would close its attribute and open a new element if it were copied in
    // unescaped.
    pInjected->mutable_equipable()->set_category("body\"/><evil x=\"");
    pInjected->mutable_equipable()->set_name("abc");
    const std::string strText = Cache().BuildHeroCustomXml(71);
    EXPECT_NE(strText.find("<weapon>7</weapon>"), std::string::npos);
    EXPECT_EQ(strText.find("<evil"), std::string::npos) << strText;
    EXPECT_NE(strText.find("name=\"body&quot;/&gt;&lt;evil x=&quot;\" index=\"0\" color_r"), std::string::npos);
    EXPECT_EQ(strText.find("color_b"), std::string::npos);
    // Contains all five characters XML reserves, so escaping followed by unescaping has to restore
    // each of them.
    EXPECT_EQ(Thalk::UnescapeXmlAttribute(Thalk::EscapeXmlAttribute("a<&>\"'b")), "a<&>\"'b");

    // An unknown hero gives an empty string, whereas a known hero with nothing set still gives a
    // full document with zero defaults and no parts.
    EXPECT_EQ(Cache().BuildHeroCustomXml(99), "");
    OwnHero(72);
    EXPECT_EQ(Cache().BuildHeroCustomXml(72),
              "<custom>\n\t<weapon>0</weapon>\n\t<color_g>000000</color_g>\n</custom>\n");
}

TEST_F(DataCacheTest, RewardKeyOfTheSelectedHero)
{
    // With no reward chosen the name is empty and the level 0, which leaves two underscores side
    // by side.
    EXPECT_EQ(Cache().GetRewardKey(), "reward__level_0");
    Cache().SetCurrentHeroReward("Gold", 3);
    EXPECT_EQ(Cache().GetRewardKey(), "reward_Gold_level_3");
}

TEST_F(DataCacheTest, EquipmentPerClassGroupsWeaponsAndCustomisations)
{
    GC::Hero::ResponseHeroEquipableForClass response;
    response.set_idclass(2);
    // Appends one item named after its id. The offered quantity is set only when it is not zero,
    // so the other items leave the field absent.
    const auto Add = [&response](std::uint32_t uiId, const char* szCategory, std::uint32_t uiOffered)
    {
        GC::Hero::Equipable* pEquipable = response.add_listequipable();
        pEquipable->set_id(uiId);
        pEquipable->set_category(szCategory);
        pEquipable->set_name(std::to_string(uiId));
        if (uiOffered)
        {
            pEquipable->set_offeredquantity(uiOffered);
        }
    };
    // Head, Body, Head checks the grouping: groups appear in the order their category is first
    // met, and items 1 and 3 share the Head group. Grigris and Weapon form no group here.
    Add(1, "Head", 0);
    Add(2, "Body", 0);
    Add(3, "Head", 0);
    Add(4, "Grigris", 0);
    Add(5, "Weapon", 0);
    Add(6, "Weapon", 1);
    Cache().AddEquipablesForClass(response);
    const auto vGroups = Cache().GetCustoCategoriesForClass(2);
    ASSERT_EQ(vGroups.size(), 2u);
    EXPECT_EQ(vGroups[0].first, "Head");
    EXPECT_EQ(vGroups[0].second.size(), 2u);
    EXPECT_EQ(vGroups[1].first, "Body");
    // Being left out of the groups does not drop an item: the Grigris can still be found by its
    // id.
    EXPECT_NE(Cache().FindEquipable(4), nullptr);
    GC::Hero::Equipable offered;
    // The result is a position among the class's weapons, not an id. Items 5 and 6 are weapons 0
    // and 1, and 6 is the offered one, so 1 is returned and item 6 is copied out.
    EXPECT_EQ(Cache().GetOfferedWeaponForClass(2, &offered), 1);
    EXPECT_EQ(offered.id(), 6u);
    EXPECT_EQ(Cache().GetEquipableIdByName("never"), -1);

    GC::Hero::Equipable untouched;
    untouched.set_id(77);
    EXPECT_EQ(Cache().GetOfferedWeaponForClass(9, &untouched), -1) << "a class without weapons has no first one";
    EXPECT_EQ(untouched.id(), 77u);
    // Class 2 does have an offered weapon, but without a place to copy it the call answers -1.
    EXPECT_EQ(Cache().GetOfferedWeaponForClass(2, nullptr), -1);
}

TEST_F(DataCacheTest, WeaponKeysNameTheCategoryTheClassAndTheWeapon)
{
    GC::Hero::ResponseHeroEquipableForClass response;
    response.set_idclass(2);
    std::uint32_t uiId = 10;
    for (const char* szName : {"Dagger", "Bow"})
    {
        GC::Hero::Equipable* pWeapon = response.add_listequipable();
        pWeapon->set_id(uiId++);
        // The class is set on the weapon itself as well as on the response; the key's class word
        // comes from such an id, 2 giving "Thief".
        pWeapon->set_idclass(2);
        pWeapon->set_category("Weapon");
        pWeapon->set_name(szName);
    }
    Cache().AddEquipablesForClass(response);
    // The second argument counts the class's weapons from 0 in the order they were added, so 0 is
    // Dagger and 1 is Bow.
    EXPECT_EQ(Cache().GetWeaponKeyForClass(2, 0), "Weapon_Thief_Dagger");
    EXPECT_EQ(Cache().GetWeaponKeyForClass(2, 1), "Weapon_Thief_Bow");
    EXPECT_EQ(Cache().GetWeaponKeyForClass(2, 2), "") << "past the class's weapons";
    EXPECT_EQ(Cache().GetWeaponKeyForClass(3, 0), "") << "a class never seen";
}

TEST(EquipableKey, JoinsCategoryClassAndNameExceptForPlainCategories)
{
    struct CCase
    {
        const char* szCategory;
        std::uint32_t uiClass;
        const char* szName;
        const char* szKey;
    };
    // Hat, Body and Weapon get the joined form, and class 9 has no name and becomes "Unknown".
    // Potion yields the bare name, and so does "hat", since the category is compared with its
    // case.
    for (const CCase& c :
         {CCase{"Hat", 2, "N", "Hat_Thief_N"}, CCase{"Body", 1, "Robe", "Body_Wizard_Robe"},
          CCase{"Weapon", 3, "Axe", "Weapon_Executioner_Axe"}, CCase{"Weapon", 9, "Odd", "Weapon_Unknown_Odd"},
          CCase{"Potion", 1, "Heal", "Heal"}, CCase{"hat", 2, "N", "N"}})
    {
        GC::Hero::Equipable equipable;
        equipable.set_category(c.szCategory);
        equipable.set_idclass(c.uiClass);
        equipable.set_name(c.szName);
        EXPECT_EQ(Thalk::GetEquipableKey(equipable), c.szKey) << c.szCategory << " " << c.uiClass;
    }
}

// A level folder in a temporary data folder, read through a file system.
class LevelListTest : public DataCacheTest
{
protected:
    // Makes the temporary folder the current directory, so relative paths such as Data/3d/Level
    // end up inside it, and hands the file system to the host before a test touches the cache.
    LevelListTest()
    {
        m_fileSystem.Init();
        m_fileSystem.GetConfig()->SetCurrentDirectory(m_dir.Path().string() + "/");
        m_host.m_pFileSystem = &m_fileSystem;
    }

    // Writes the level's own file only. The level list is left alone, so a test can create a level
    // that the list does not name.
    void WriteLevel(const std::string& strName, const std::string& strInfo)
    {
        m_dir.WriteFile("Data/3d/Level/" + strName + "/" + strName + ".xmd",
                        "<DataLevel><LevelInfo>" + strInfo + "</LevelInfo></DataLevel>");
    }

    CTempDir m_dir;
    Sdk::CFileSystem m_fileSystem;
};

TEST_F(LevelListTest, LevelsAreReadInListOrderWithTheirInformationAndChecksum)
{
    // Of the five names, two try to leave the level folder and "Missing" has no file, which leaves
    // Zeta and Alpha.
    m_dir.WriteFile("Data/3d/Level/LevelList.xml",
                    "<Levels><Level>Zeta</Level><Level>Alpha</Level><Level>../../../etc</Level>"
                    "<Level>/etc/passwd</Level><Level>Missing</Level></Levels>");
    WriteLevel("Zeta", "<Type>tImEtRiAl</Type><Skin>Egypt</Skin><Tutorial/><Comment>c</Comment>");
    WriteLevel("Alpha", "<Type>OneChestForAll</Type><Skin>Dracula</Skin><Creator>Ann</Creator>"
                        "<AdviseNumPlayer>3v3</AdviseNumPlayer><Difficulty>Level2</Difficulty>");
    // A decoy: if "../../../etc" were cut down to its last part instead of refused, this file
    // would load as a third level.
    m_dir.WriteFile("Data/3d/Level/etc/etc.xmd",
                    "<DataLevel><LevelInfo><Type>TimeTrial</Type></LevelInfo></DataLevel>");

    // This is the test's first use of the cache, so the list and the level files have to exist by
    // now. Keys follow the list, Zeta 0 and Alpha 1, not the alphabet.
    const Thalk::LevelMap& levels = Cache().GetLevels();
    ASSERT_EQ(levels.size(), 2u) << "names leaving the level folder are refused";
    const Thalk::LevelRecord& zeta = levels.at(0).second;
    EXPECT_EQ(zeta.strName, "Zeta");
    EXPECT_EQ(zeta.iGameMode, 2);
    EXPECT_EQ(zeta.iSkin, 2);
    EXPECT_TRUE(zeta.bTutorial);
    // Zeta names no creator, player count or difficulty, so this and the next two checks show the
    // defaults. 4 and 3 are also what the parsers give for unknown text.
    EXPECT_EQ(zeta.strCreator, "Varnholt");
    EXPECT_EQ(zeta.iAdvisedPlayers, 4);
    EXPECT_EQ(zeta.iDifficulty, 3);
    const std::string strBytes = CTempDir::ReadFile(m_dir / "Data/3d/Level/Zeta/Zeta.xmd");
    // The checksum covers the file's bytes as they lie on disk, not the parsed contents.
    EXPECT_EQ(zeta.uiChecksum, Thalk::LevelChecksum(strBytes));
    const Thalk::LevelRecord& alpha = levels.at(1).second;
    EXPECT_EQ(alpha.strCreator, "Ann");
    EXPECT_EQ(alpha.iAdvisedPlayers, 1);
    EXPECT_EQ(alpha.iDifficulty, 1);
    EXPECT_NE(alpha.uiChecksum, zeta.uiChecksum);

    // Default criteria let every level through; setting the game mode to 2 leaves only Zeta.
    EXPECT_EQ(Cache().FilterLevels(Thalk::LevelFilterCriteria()).size(), 2u);
    Thalk::LevelFilterCriteria criteria;
    criteria.iGameMode = 2;
    EXPECT_EQ(Cache().FilterLevels(criteria).size(), 1u);

    WriteLevel("Late", "<Type>CaptureTheTreasure</Type><Skin>Pirate_Cave</Skin>");
    EXPECT_FALSE(Cache().HasLevel("Late"));
    // HasLevel knows only what is loaded, while this lookup reads the file on demand and files it
    // under the next free key, 2. Asking again returns the same entry instead of adding another.
    const auto it = Cache().GetLevelInfo("Late", false);
    ASSERT_NE(it, Cache().GetLevels().end());
    EXPECT_EQ(it->first, 2);
    EXPECT_EQ(Cache().GetLevelInfo("Late", false), it);
    EXPECT_EQ(Cache().GetLevelInfo("../Zeta", false), Cache().GetLevels().end());
}

TEST_F(LevelListTest, AConversionRunRewritesEachLevelEncodedDropsItsPlainCopyAndEnds)
{
    m_dir.WriteFile("Data/3d/Level/LevelList.xml", "<Levels><Level>Zeta</Level><Level>Alpha</Level></Levels>");
    WriteLevel("Zeta", "<Type>TimeTrial</Type><Skin>Egypt</Skin>");
    WriteLevel("Alpha", "<Type>OneChestForAll</Type><Skin>Dracula</Skin>");
    m_dir.WriteFile("Data/3d/Level/Zeta/Zeta.xml", "<DataLevel/>");
    const std::filesystem::path kZeta = m_dir / "Data/3d/Level/Zeta/Zeta.xmd";
    const std::string strPlain = CTempDir::ReadFile(kZeta);
    // Has to be set before the cache is first used, because loading the list is what triggers the
    // conversion.
    m_host.m_bConvertingLevels = true;
    ASSERT_EQ(Cache().GetLevels().size(), 2u);
    EXPECT_EQ(m_host.m_iConversionEnds, 1) << "once, after the whole list";
    EXPECT_FALSE(std::filesystem::exists(m_dir / "Data/3d/Level/Zeta/Zeta.xml"));
    EXPECT_NE(CTempDir::ReadFile(kZeta), strPlain) << "written in the encoded form";

    m_host.m_bConvertingLevels = false;
    // Drops the loaded levels, so the next call makes a new cache that must read the encoded files
    // from disk with conversion switched off.
    DataInfoManager::DestroyInstance();
    ASSERT_EQ(Cache().GetLevels().size(), 2u) << "the encoded files read back";
    EXPECT_EQ(Cache().GetLevels().at(0).second.iGameMode, 2);
    EXPECT_EQ(Cache().GetLevels().at(0).second.iSkin, 2);
    EXPECT_EQ(Cache().GetLevels().at(1).second.iSkin, 1);
    // Still 1 after the second load: ordinary reading does not report the end of a conversion.
    EXPECT_EQ(m_host.m_iConversionEnds, 1);
}

TEST(LevelChecksum, IsTheComplementOfTheStandardCrc32)
{
    // The CRC-32 of no bytes is 0, whose complement is all ones. The next line uses the
    // algorithm's well-known check value for the digits 1 to 9.
    EXPECT_EQ(Thalk::LevelChecksum(""), 0xFFFFFFFFu);
    EXPECT_EQ(~Thalk::LevelChecksum("123456789"), 0xCBF43926u);
    EXPECT_NE(Thalk::LevelChecksum("abc"), Thalk::LevelChecksum("abd"));
}

TEST(LevelNames, NameTablesIgnoreCaseAndEndWithUnknown)
{
    EXPECT_EQ(Thalk::ParseGameMode("TIMETRIAL"), 2);
    // Unknown text or a null pointer yields the number just past the table's last entry, 3 for
    // game modes. For game types "5V5" is 3, so an empty string gives 4.
    EXPECT_EQ(Thalk::ParseGameMode(nullptr), 3);
    EXPECT_EQ(Thalk::ParseLevelSkin("pirate_cave"), 0);
    EXPECT_EQ(Thalk::ParseMonsterLevel("x"), 3);
    EXPECT_EQ(Thalk::ParseCreateGameType("5V5"), 3);
    EXPECT_EQ(Thalk::ParseCreateGameType(""), 4);
}

TEST_F(DataCacheTest, ServerParametersOfTheBuildsServerType)
{
    // Builds the nesting the component reads: ServerParams, then one child per server type, then
    // text values that are converted, so the port "12220" becomes a number.
    Sdk::CDataTree section("GameCenter");
    Sdk::CDataTree* pDev = section.GetOrCreateChild("ServerParams")->GetOrCreateChild("Dev");
    pDev->GetOrCreateChild("ServerName")->m_Value.SetFromString("dev.example");
    pDev->GetOrCreateChild("ServerPort")->m_Value.SetFromString("12220");
    pDev->GetOrCreateChild("ServerKey")->m_Value.SetFromString("k");
    Thalk::CGameCenter component;
    EXPECT_TRUE(component.Init(&section));
    EXPECT_EQ(component.GetServerName(), "dev.example");
    EXPECT_EQ(component.GetServerPort(), 12220u);
    // No timeout was configured, so this is the default.
    EXPECT_EQ(component.GetServerTimeout(), 20u);

    Thalk::CGameCenter bare;
    Sdk::CDataTree empty("GameCenter");
    // An empty section is accepted too: Init succeeds and leaves the server name and trust store
    // empty and the port 0.
    EXPECT_TRUE(bare.Init(&empty));
    EXPECT_EQ(bare.GetServerName(), "");
    EXPECT_EQ(bare.GetServerPort(), 0u);
    EXPECT_EQ(bare.GetTrustStore(), "");
}
} // namespace
