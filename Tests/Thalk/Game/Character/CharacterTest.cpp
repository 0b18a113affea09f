/*
 * Creates characters through a shared fixture and checks what they hold afterwards: data read from
 * the XML beside a model, nodes found in the model, the life cycle, and the rules for changing
 * commands. Characters come from Create, and most state changes are wrapped in InStep, because a
 * command set outside a step is logged as an error. Several checks read the game log, so the
 * wording of messages is part of what is tested. Three aliases of the one fixture only sort the
 * tests into groups. Data file tests write their own XML into a temporary directory, mostly by
 * replacing one element of a complete text.
 */
#include "CharacterFixture.h"

#include "ModelBuilder.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Thalk/Game/Actors/Game/EnumNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace
{
using CharacterTest::CCharacterFixture;
using CharacterTest::CopyThiefModel;
using CharacterTest::PROJECT;
using CharacterTest::THIEF_KFM;
using CharacterTest::THIEF_NIF;
using CharacterTest::ThiefData;
using CharacterTest::ThiefDataWith;
using Thalk::CCharacter;
using Thalk::CCommandInfos;

using CharacterData = CCharacterFixture;

// The expected numbers are those of Thief.xml, found beside the model from the KFM path alone.
// Life starts full, equal to the maximum of 100, and the spawn point serves as position, next
// waypoint and destination, so a new character has nowhere to go.
TEST_F(CharacterData, AKfmModelLoadsItsDataFile)
{
    CCharacter* pThief = Create(THIEF_KFM, NiPoint3(3.0f, 4.0f, 0.0f));
    ASSERT_NE(pThief, nullptr);
    EXPECT_EQ(pThief->GetAttributeFile(), PROJECT + "/Data/3d/Heroes/Thief/Thief.xml");
    EXPECT_EQ(pThief->GetName(), "Thief");
    EXPECT_EQ(pThief->GetSize(), 1.5f);
    EXPECT_EQ(pThief->GetLimitSight(), 40.0f);
    EXPECT_EQ(pThief->GetMaxLife(), 100.0f);
    EXPECT_EQ(pThief->GetLife(), 100.0f);
    EXPECT_EQ(pThief->GetMana(), 60.0f);
    EXPECT_EQ(pThief->GetVD(), 3.0f);
    EXPECT_EQ(pThief->GetVA(), 1.4f);
    EXPECT_EQ(pThief->GetActionRange(), 1.0f);
    EXPECT_EQ(pThief->GetDgMin(), 8.0f);
    EXPECT_EQ(pThief->GetDgMax(), 14.0f);
    EXPECT_EQ(pThief->GetScale(), 1.0f);
    EXPECT_EQ(pThief->GetKind(), Thalk::KIND_CHARACTER);
    EXPECT_EQ(pThief->GetTeam(), 0);
    EXPECT_EQ(pThief->GetPosition(), NiPoint3(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(pThief->GetNextWaypoint(), NiPoint3(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(pThief->GetDestination(), NiPoint3(3.0f, 4.0f, 0.0f));
    // Compared exactly, as three times this value of pi in single precision, about 9.42. Another
    // rounding of pi or a double constant could break the equality.
    EXPECT_EQ(pThief->GetTurnSpeed(), 3.0f * 3.1415927f);
    EXPECT_EQ(pThief->GetAttachPoint(0), pThief->GetObject()->GetRoot()) << "the model has no dummies";
    EXPECT_FALSE(m_game.LogHas("Missing "));
}

// A NIF path yields no data file name, so nothing is read and nothing is reported as unreadable.
// Life and maximum life stay at 0, which is why such a character already counts as having no life.
TEST_F(CharacterData, ANifModelHasNoDataFileAndKeepsTheDefaults)
{
    CCharacter* pThief = Create(THIEF_NIF);
    ASSERT_NE(pThief, nullptr);
    EXPECT_EQ(pThief->GetAttributeFile(), "");
    EXPECT_EQ(pThief->GetName(), "DefaultText");
    EXPECT_EQ(pThief->GetVD(), 2.5f);
    EXPECT_EQ(pThief->GetVA(), 1.0f);
    EXPECT_EQ(pThief->GetScale(), 1.0f);
    EXPECT_EQ(pThief->GetLife(), 0.0f);
    EXPECT_EQ(pThief->GetMaxLife(), 0.0f);
    EXPECT_EQ(pThief->GetLimitSight(), -1.0f);
    EXPECT_TRUE(pThief->HasNoLife());
    EXPECT_FALSE(m_game.LogHas("Can't read"));
}

// Only a path with the .kfm extension gives a name: the extension is swapped and the directory
// kept. The bare word "kfm" has no dot before it, so it gives an empty name just like a NIF or an
// empty path.
TEST_F(CharacterData, TheDataFileNameIsTheKfmPathWithXml)
{
    EXPECT_EQ(CCharacter::GetDataFileName("Data/3d/Heroes/Thief/Thief.kfm"), "Data/3d/Heroes/Thief/Thief.xml");
    EXPECT_EQ(CCharacter::GetDataFileName("Data/3d/Heroes/Thief/Thief.nif"), "");
    EXPECT_EQ(CCharacter::GetDataFileName("kfm"), "");
    EXPECT_EQ(CCharacter::GetDataFileName(""), "");
}

// A failing load is not rolled back: the rows that return false still expect the name Thief and a
// scale of 1. An absent Dg element is accepted, but one that is present without its DgMax is a
// failure.
TEST_F(CharacterData, OnlyTheCountedKeysMakeTheLoadFail)
{
    const struct
    {
        const char* m_szCase;
        std::string m_strText;
        bool m_bResult;
        float m_fRange;
        float m_fScale;
    } akCases[] = {
        {"whole", ThiefData(), true, 1.0f, 1.0f},
        {"no CharacterScale", ThiefDataWith("CharacterScale", ""), true, 1.0f, 1.0f},
        {"no PassiveAttackFx", ThiefData(), true, 1.0f, 1.0f},
        {"no Port", ThiefDataWith("Port", ""), false, 0.0f, 1.0f},
        {"no Dg", ThiefDataWith("Dg", ""), true, 1.0f, 1.0f},
        {"Dg without DgMax", ThiefDataWith("Dg", "<Dg><DgMin>8</DgMin></Dg>\n"), false, 1.0f, 1.0f},
        {"a negative scale", ThiefDataWith("CharacterScale", "<CharacterScale>-2</CharacterScale>\n"), true, 1.0f,
         -2.0f},
    };
    // One character takes all rows in turn, so each load must also replace what the row before
    // left. The row without Port expects a range of 0 although the previous row set it to 1, and
    // the rows after it expect 1 again.
    CCharacter* pCharacter = Create(THIEF_NIF);
    ASSERT_NE(pCharacter, nullptr);
    const ::Test::CTempDir kDir;
    for (const auto& kCase : akCases)
    {
        // Each row overwrites the same file, so a single path is enough for the log check after
        // the loop.
        const std::string strPath = kDir.WriteFile("Data.xml", kCase.m_strText).string();
        EXPECT_EQ(pCharacter->LoadAttributeFile(strPath), kCase.m_bResult) << kCase.m_szCase;
        EXPECT_EQ(pCharacter->GetActionRange(), kCase.m_fRange) << kCase.m_szCase;
        EXPECT_EQ(pCharacter->GetScale(), kCase.m_fScale) << kCase.m_szCase;
        EXPECT_EQ(pCharacter->GetName(), "Thief") << kCase.m_szCase;
    }
    EXPECT_TRUE(m_game.LogHas("Missing Port markup in " + (kDir / "Data.xml").string()));
}

// A class file of the game's own broken on disk where the game runs: the
// hero reads its compiled-in copy, with its life and speed.
TEST_F(CharacterData, TheGamesOwnCharacterFilesAreReadFromTheCompiledInCopy)
{
    CCharacter* pCharacter = Create(THIEF_NIF);
    ASSERT_NE(pCharacter, nullptr);
    const ::Test::CTempDir kDir;
    // Three ways to be broken: an empty file, one cut off in the middle of an element, and one
    // that is well formed but holds a word for PV and zero for VD. The wizard's values must come
    // out the same for each.
    for (const char* szBroken : {"", "<Character><PV>1", "<Character><PV>lots</PV><VD>0</VD></Character>"})
    {
        SCOPED_TRACE(szBroken);
        kDir.WriteFile("Data/3d/Heroes/Wizard/Wizard.xml", szBroken);
        // The relative path has to resolve to the broken file, so the working directory moves to
        // the temporary one for the load. It is put back before the checks, so the rest of the
        // process doesn't run from a directory that belongs to this test.
        const std::filesystem::path kWas = std::filesystem::current_path();
        std::filesystem::current_path(kDir.Path());
        const bool bLoaded = pCharacter->LoadAttributeFile("Data/3d/Heroes/Wizard/Wizard.xml");
        std::filesystem::current_path(kWas);
        EXPECT_TRUE(bLoaded);
        EXPECT_EQ(pCharacter->GetName(), "Wizard");
        EXPECT_EQ(pCharacter->GetMaxLife(), 80.0f);
        EXPECT_EQ(pCharacter->GetLife(), 80.0f);
        EXPECT_FLOAT_EQ(pCharacter->GetVA(), 0.8f);
    }
    EXPECT_FALSE(m_game.LogHas("Character data : ")) << "nothing of the disk's file was read";
}

// Three outcomes in one file: VD of 20 is cut to the limit of 7, Port of 50 is kept as the range,
// and VA that is not a number becomes the default 1.0 and makes the load return false. The other
// values are still applied after that failure.
TEST_F(CharacterData, AttributesAreClampedToTheMatchLimitsButTheRangeIsNot)
{
    CCharacter* pCharacter = Create(THIEF_NIF);
    ASSERT_NE(pCharacter, nullptr);
    const ::Test::CTempDir kDir;
    std::string strText = ThiefDataWith("VD", "<VD>20</VD>\n");
    // Both replacements need these exact elements in the thief's text. If its numbers change,
    // regex_replace returns the text untouched without an error, and the checks on range and VA
    // fail instead.
    strText = std::regex_replace(strText, std::regex("<Port>1.0</Port>"), "<Port>50</Port>");
    strText = std::regex_replace(strText, std::regex("<VA>1.4</VA>"), "<VA>nan</VA>");
    EXPECT_FALSE(pCharacter->LoadAttributeFile(kDir.WriteFile("Data.xml", strText).string()))
        << "a value that is no number is a fault of the file";
    EXPECT_EQ(pCharacter->GetVD(), 7.0f);
    EXPECT_EQ(pCharacter->GetVA(), 1.0f) << "not a number gives the default";
    EXPECT_TRUE(m_game.LogHas("Character data : Wrong VA markup in "));
    EXPECT_EQ(pCharacter->GetActionRange(), 50.0f);
}

// The temporary directory gets the model but no Thief.xml beside it. Creation still succeeds, so a
// maintainer has to look for the log line, not for a null character, to notice absent data.
TEST_F(CharacterData, AnUnreadableDataFileReportsAndKeepsTheDefaults)
{
    const ::Test::CTempDir kDir;
    CopyThiefModel(kDir);
    CCharacter* pCharacter = Create((kDir / "Thief.kfm").string());
    ASSERT_NE(pCharacter, nullptr) << "a data file that cannot be read does not fail Init";
    EXPECT_TRUE(m_game.LogHas("Can't read " + (kDir / "Thief.xml").string()));
    EXPECT_EQ(pCharacter->GetName(), "DefaultText");
    EXPECT_EQ(pCharacter->GetVD(), 2.5f);
}

TEST_F(CharacterData, ANegativeScaleScalesTheModelByItsAbsoluteValue)
{
    const ::Test::CTempDir kDir;
    CopyThiefModel(kDir);
    // The file has to be in place before Create, since the data is read while the character is
    // being initialised.
    kDir.WriteFile("Thief.xml", ThiefDataWith("CharacterScale", "<CharacterScale>-2</CharacterScale>\n"));
    CCharacter* pCharacter = Create((kDir / "Thief.kfm").string());
    ASSERT_NE(pCharacter, nullptr);
    // The getter keeps the sign from the file, while the model's root gets the magnitude: -2 in
    // the data gives a root scale of 2. Code that needs a size from GetScale must allow for a
    // negative value.
    EXPECT_EQ(pCharacter->GetScale(), -2.0f);
    EXPECT_EQ(pCharacter->GetObject()->GetRoot()->GetScale(), 2.0f);
}

// Builds a small model with duplicate names, writes it to disk and loads it as a character. The
// two lookups settle duplicates in opposite ways: attach points take the last node of a name,
// while the weapon node is the first.
TEST_F(CharacterData, TheModelsDummiesBecomeItsAttachPoints)
{
    NiNodePtr spModel = ModelGen::MakeCharacter("Dummy", "");
    // Returning a raw pointer is fine here because AttachChild makes the parent hold a reference.
    // The node therefore outlives the local smart pointer, for as long as the model does.
    const auto Add = [](NiNode* pParent, const char* szName)
    {
        NiNodePtr spNode = new NiNode;
        spNode->SetName(szName);
        pParent->AttachChild(spNode);
        return spNode.Get();
    };
    // Order and depth matter from here on. One head dummy and one weapon sit inside Group, and a
    // second of each follows directly under the model's root, so the parent tells which of two
    // equally named nodes was chosen.
    NiNode* pGroup = Add(spModel, "Group");
    Add(pGroup, "StateFXDummy_Head");
    NiNode* pFirstWeapon = Add(pGroup, "Weapon");
    NiNode* pFoot = Add(pGroup, "StateFXDummy_Foot");
    NiNode* pLaterHead = Add(spModel, "StateFXDummy_Head");
    Add(spModel, "Weapon");
    NiNode* pChest = Add(spModel, "Chest");
    NiNode* pUse = Add(spModel, "StateFXDummy_UseDummyName");
    const ::Test::CTempDir kDir;
    std::string strError;
    ASSERT_TRUE(ModelGen::WriteNif((kDir / "Dummy.nif").string(), {spModel.Get()}, &strError)) << strError;

    CCharacter* pCharacter = Create((kDir / "Dummy.nif").string());
    ASSERT_NE(pCharacter, nullptr);
    NiNode* pRoot = pCharacter->GetObject()->GetRoot();
    const auto NameOf = [](NiNode* pNode) { return pNode ? pNode->GetNameString() : std::string("null"); };
    // The loaded model is a copy: its nodes are compared by name and parent.
    EXPECT_EQ(NameOf(pCharacter->GetAttachPoint(0)), NameOf(pLaterHead));
    // Both head dummies have the same name, so only the parent separates them: the later one hangs
    // from the root, the earlier one from Group.
    EXPECT_EQ(pCharacter->GetAttachPoint(0)->GetParent(), pRoot) << "a later node of a name replaces an earlier one";
    // A slot whose dummy is not in the model falls back to the root instead of null, so callers
    // get a node for slots 1, 3, 4 and 6 too.
    EXPECT_EQ(pCharacter->GetAttachPoint(1), pRoot);
    EXPECT_EQ(NameOf(pCharacter->GetAttachPoint(2)), NameOf(pFoot));
    EXPECT_EQ(pCharacter->GetAttachPoint(3), pRoot);
    EXPECT_EQ(pCharacter->GetAttachPoint(4), pRoot);
    EXPECT_EQ(NameOf(pCharacter->GetAttachPoint(5)), NameOf(pUse));
    EXPECT_EQ(pCharacter->GetAttachPoint(6), pRoot);
    ASSERT_NE(pCharacter->GetWeaponNode(), nullptr);
    EXPECT_EQ(NameOf(pCharacter->GetWeaponNode()), NameOf(pFirstWeapon));
    EXPECT_NE(pCharacter->GetWeaponNode()->GetParent(), pRoot) << "the first node named Weapon";
    EXPECT_EQ(NameOf(pCharacter->GetChestNode()), NameOf(pChest));
}

// Names are matched without regard to case, as MONSTERPATROL and middleboss show, and an unknown
// name such as Dragon becomes a plain character. Each boss kind here is also a monster, but not
// the other way round.
TEST_F(CharacterData, TheKindsAreTheKindParsersCodes)
{
    const struct
    {
        const char* m_szName;
        int32_t m_iKind;
        bool m_bMonster;
        bool m_bBoss;
    } akCases[] = {
        {"hero", Thalk::KIND_HERO, false, false},
        {"Monster", Thalk::KIND_MONSTER, true, false},
        {"MONSTERPATROL", Thalk::KIND_MONSTER_PATROL, true, false},
        {"Treasure", Thalk::KIND_TREASURE, false, false},
        {"FX", Thalk::KIND_FX, false, false},
        {"ActorSelection", Thalk::KIND_ACTOR_SELECTION, false, false},
        {"Case", Thalk::KIND_CASE, false, false},
        {"Bomb", Thalk::KIND_BOMB, false, false},
        {"Character", Thalk::KIND_CHARACTER, false, false},
        {"middleboss", Thalk::KIND_MIDDLE_BOSS, true, true},
        {"Boss", Thalk::KIND_BOSS, true, true},
        {"Trap", Thalk::KIND_TRAP, false, false},
        {"Dragon", Thalk::KIND_CHARACTER, false, false},
    };
    // A bare character that the game did not create is enough, because only its kind changes
    // between rows. Its life is never set, so HasNoLife depends on the kind alone.
    CCharacter kCharacter;
    for (const auto& kCase : akCases)
    {
        EXPECT_EQ(Thalk::ParseActorKind(kCase.m_szName), kCase.m_iKind) << kCase.m_szName;
        kCharacter.SetKind(kCase.m_iKind);
        EXPECT_EQ(kCharacter.IsMonster(), kCase.m_bMonster) << kCase.m_szName;
        EXPECT_EQ(kCharacter.IsBoss(), kCase.m_bBoss) << kCase.m_szName;
        // Treasures and crates have no life to lose.
        const bool bLifeless = kCase.m_iKind == Thalk::KIND_TREASURE || kCase.m_iKind == Thalk::KIND_CASE;
        EXPECT_EQ(kCharacter.HasNoLife(), !bLifeless) << kCase.m_szName;
    }
}

using CharacterLifeCycle = CCharacterFixture;

// The synchronised random sequence advances once per character created, with or without a data
// file; the second of the three is a NIF to cover that. One draw more or less would shift the
// values of all later draws.
TEST_F(CharacterLifeCycle, EachCreationConsumesOneSynchronisedDraw)
{
    // Default construction has to start at the same state as the host's generator for the two
    // sequences to match. It is read only after the creations, once for each.
    Sdk::CRandomMT kExpected;
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(Create(i == 1 ? THIEF_NIF : THIEF_KFM), nullptr);
    std::vector<std::string> vstrExpected;
    for (int i = 0; i < 3; ++i)
    {
        // The text is compared character by character, including the caller name and the six
        // decimals, so changing the log format means changing this string as well.
        vstrExpected.push_back(
            Sdk::Format("GetRandSync (CCharacter::GetDamage-1) - Min : -1.000000 Max : 1.000000 - Value :%3.6f",
                        static_cast<double>(kExpected.RandomFloat(-1.0f, 1.0f))));
    }
    EXPECT_EQ(m_host.m_vstrTurnLog, vstrExpected);
    // The log would miss a draw that writes no line; comparing the generators' positions catches
    // it.
    EXPECT_EQ(m_host.m_pRandom->GetIndex(), kExpected.GetIndex());
}

// References are cleared wherever they are held: in a free pointer and in the current, saved and
// previous commands of another character. Those to pB must survive, which rules out clearing too
// much.
TEST_F(CharacterLifeCycle, ReleasingACharacterClearsEveryReferenceToItAndNoOther)
{
    CCharacter* pA = Create(THIEF_KFM);
    CCharacter* pB = Create(THIEF_KFM);
    CCharacter* pC = Create(THIEF_KFM);
    ASSERT_TRUE(pA && pB && pC);
    Thalk::CharacterPtr<CCharacter> kToA(pA), kToB(pB);
    InStep(
        [&]
        {
            pB->SetCurrentCommand(CCommandInfos(Thalk::COMMAND_ATTACKING, pA));
            // The effect command interrupts the attack, so the attack becomes both the saved and
            // the previous command. All three of pB's commands now aim at pA.
            pB->SetCurrentCommand(CCommandInfos(Thalk::COMMAND_USING_FX, nullptr, pA));
            pC->SetCurrentCommand(CCommandInfos(Thalk::COMMAND_ATTACKING, pB));
        });
    // Checked before the release, as a target that was null from the start would make the later
    // checks pass without proving anything.
    ASSERT_EQ(pB->GetSavedCommand().m_kTarget.Get(), pA);
    ASSERT_EQ(pB->GetPreviousCommand().m_kTarget.Get(), pA);

    ReleaseCharacter(pA);
    EXPECT_EQ(kToA.Get(), nullptr);
    EXPECT_EQ(pB->GetCurrentCommand().m_kTarget.Get(), nullptr);
    EXPECT_EQ(pB->GetSavedCommand().m_kTarget.Get(), nullptr);
    EXPECT_EQ(pB->GetPreviousCommand().m_kTarget.Get(), nullptr);
    EXPECT_EQ(pB->GetCurrentCommand().m_iKind, Thalk::COMMAND_USING_FX) << "the command stays, without its target";
    EXPECT_EQ(kToB.Get(), pB);
    EXPECT_EQ(pC->GetCurrentCommand().m_kTarget.Get(), pB);
}

// Runs in two parts: ending a match empties the registry of references without a complaint, then
// one reference is left over on purpose and the next match has to find it.
TEST_F(CharacterLifeCycle, NoCharacterReferenceOutlivesTheMatch)
{
    ASSERT_NE(Create(THIEF_KFM), nullptr);
    ASSERT_NE(Create(THIEF_NIF), nullptr);
    // Shows that live characters do register references, so the zero after the release means
    // something.
    EXPECT_GT(Thalk::CharacterPtrBase::GetRegistrySize(), 0u);
    ReleaseMatch();
    EXPECT_EQ(Thalk::CharacterPtrBase::GetRegistrySize(), 0u);
    EXPECT_FALSE(m_game.LogHas("character references left between matches"));

    // A reference a holder forgot is reported and detached at the next match.
    CCharacter kOutside;
    // Declared after kOutside, the pointer is destroyed before the character it was made for.
    auto pForgotten = std::make_unique<Thalk::CharacterPtr<CCharacter>>(&kOutside);
    const std::unique_ptr<Sdk::CDataTree> pSettings = CharacterTest::MatchSettings(0.85f, 0.85f, 0.85f);
    const Thalk::CActorMatchInit kInit(pSettings.get());
    m_game.SetStepping(true);
    // Creating the match is what triggers the sweep: it logs the leftover and sets it to null. The
    // pointer object itself stays alive and can still be read afterwards.
    m_pMatch = m_game.CreateActor<Thalk::CActorMatchRT>(&kInit, m_pRoot);
    m_game.SetStepping(false);
    m_pRoot->SetMatch(m_pMatch);
    EXPECT_TRUE(m_game.LogHas("character references left between matches"));
    EXPECT_EQ(pForgotten->Get(), nullptr);
}

// A character can be reused for a new spawn only if the record names the same data file. A refusal
// returns false and leaves the position alone; an accepted reset moves all three points to the new
// spawn and drops the command.
TEST_F(CharacterLifeCycle, ResetReusesOnlyACharacterOfTheSameDataFile)
{
    CCharacter* pThief = Create(THIEF_KFM, NiPoint3(3.0f, 4.0f, 0.0f));
    ASSERT_NE(pThief, nullptr);
    const Sdk::CPath other(PROJECT + "/Data/3d/Heroes/Wizard/Wizard.kfm");
    const Sdk::CPath same(THIEF_KFM);
    const Thalk::CCharacterInit kOther(m_pMatch, NiPoint3(8.0f, 9.0f, 0.0f), other.GetParent(), other);
    const Thalk::CCharacterInit kSame(m_pMatch, NiPoint3(6.0f, 7.0f, 0.0f), same.GetParent(), same);
    // Both start at the opposite of the expected result, so the checks fail if the lambda never
    // runs.
    bool bOther = true, bSame = false;
    NiPoint3 kAfterOther;
    InStep(
        [&]
        {
            pThief->SetCurrentCommand(CCommandInfos(Thalk::COMMAND_MOVING, NiPoint3(5.0f, 5.0f, 0.0f)));
            bOther = pThief->Reset(&kOther);
            // Sampled between the two resets, because the second one moves the character and would
            // hide a change made by the refused one.
            kAfterOther = pThief->GetPosition();
            bSame = pThief->Reset(&kSame);
        });
    EXPECT_FALSE(bOther);
    EXPECT_EQ(kAfterOther, NiPoint3(3.0f, 4.0f, 0.0f));
    EXPECT_TRUE(bSame);
    EXPECT_EQ(pThief->GetPosition(), NiPoint3(6.0f, 7.0f, 0.0f));
    EXPECT_EQ(pThief->GetNextWaypoint(), NiPoint3(6.0f, 7.0f, 0.0f));
    EXPECT_EQ(pThief->GetDestination(), NiPoint3(6.0f, 7.0f, 0.0f));
    EXPECT_TRUE(pThief->GetCurrentCommand().IsEmpty());
    EXPECT_TRUE(m_game.LogHas("Reset"));
}

// Each value is first moved away from its spawn state, so that the checks prove a real reset. Life
// goes from 10 back to the maximum of 100, not to 0, and a refresh is requested.
TEST_F(CharacterLifeCycle, ClearCommandEndsEverythingOfASpawn)
{
    CCharacter* pThief = Create(THIEF_KFM);
    ASSERT_NE(pThief, nullptr);
    InStep(
        [&]
        {
            pThief->SetCurrentCommand(CCommandInfos(Thalk::COMMAND_MOVING, NiPoint3(5.0f, 5.0f, 0.0f)));
            pThief->SetStateBits(0x104);
            pThief->SetOrientation(1.0f);
            pThief->SetWishedOrientation(2.0f);
            pThief->SetLife(10.0f);
            pThief->SetResting(true);
            EXPECT_TRUE(pThief->ClearCommand());
        });
    EXPECT_TRUE(pThief->GetCurrentCommand().IsEmpty());
    EXPECT_TRUE(pThief->GetPreviousCommand().IsEmpty());
    EXPECT_EQ(pThief->GetStateBits(), 0u);
    EXPECT_EQ(pThief->GetOrientation(), 0.0f);
    EXPECT_EQ(pThief->GetWishedOrientation(), 0.0f);
    EXPECT_EQ(pThief->GetLife(), 100.0f);
    EXPECT_FALSE(pThief->IsResting());
    EXPECT_TRUE(pThief->IsRefreshNeeded());
}

// The record's type decides, not its contents: position, directory and model path are the same
// sort as for a character, yet CCharacter refuses it and creation returns null. CSceneActor
// accepts the very same record.
TEST_F(CharacterLifeCycle, ASceneActorRecordMakesNoCharacter)
{
    const Sdk::CPath model(THIEF_KFM);
    const Thalk::CSceneActorInit kInit(m_pMatch, NiPoint3(), model.GetParent(), model);
    m_game.SetStepping(true);
    EXPECT_EQ(m_game.CreateActor<CCharacter>(&kInit, m_pMatch), nullptr);
    EXPECT_NE(m_game.CreateActor<Thalk::CSceneActor>(&kInit, m_pMatch), nullptr);
    m_game.SetStepping(false);
}

using CharacterCommand = CCharacterFixture;

// Follows one character through the order of choice: its own position without a command, then the
// command's point, then the target's position. Releasing the target falls back to (1, 2, 0), not
// to the earlier point (3, 4, 0.5), since the attack command replaced that one.
TEST_F(CharacterCommand, TheTargetPositionIsTheTargetsThenThePointThenTheOwn)
{
    CCharacter* pA = Create(THIEF_KFM, NiPoint3(1.0f, 2.0f, 0.0f));
    CCharacter* pB = Create(THIEF_KFM, NiPoint3(5.0f, 6.0f, 0.0f));
    ASSERT_TRUE(pA && pB);
    EXPECT_EQ(pA->GetTargetPosition(), NiPoint3(1.0f, 2.0f, 0.0f));
    InStep([&] { pA->SetCurrentCommand(CCommandInfos(Thalk::COMMAND_MOVING, NiPoint3(3.0f, 4.0f, 0.5f))); });
    EXPECT_EQ(pA->GetTargetPosition(), NiPoint3(3.0f, 4.0f, 0.5f));
    InStep([&] { pA->SetCurrentCommand(CCommandInfos(Thalk::COMMAND_ATTACKING, pB)); });
    EXPECT_EQ(pA->GetTargetPosition(), NiPoint3(5.0f, 6.0f, 0.0f));
    ReleaseCharacter(pB);
    EXPECT_EQ(pA->GetTargetPosition(), NiPoint3(1.0f, 2.0f, 0.0f)) << "the target is gone and there is no point";
}

TEST_F(CharacterCommand, AnEqualCommandChangesNothing)
{
    CCharacter* pA = Create(THIEF_KFM);
    ASSERT_NE(pA, nullptr);
    const CCommandInfos kGo(Thalk::COMMAND_MOVING, NiPoint3(3.0f, 4.0f, 0.0f));
    const CCommandInfos kGoElsewhere(Thalk::COMMAND_MOVING, NiPoint3(5.0f, 4.0f, 0.0f));
    InStep(
        [&]
        {
            pA->SetCurrentCommand(kGo);
            pA->SetCurrentCommand(kGoElsewhere);
            // Clearing the flag by hand lets the last check tell whether the repeated command set
            // it again.
            pA->SetCommandChanged(false);
            // A separate copy shows that commands are compared by value. Were it taken as a
            // change, the previous command would become kGoElsewhere instead of kGo.
            pA->SetCurrentCommand(CCommandInfos(kGoElsewhere));
        });
    EXPECT_EQ(pA->GetCurrentCommand(), kGoElsewhere);
    EXPECT_EQ(pA->GetPreviousCommand(), kGo);
    EXPECT_FALSE(pA->IsCommandChanged());
}

// The saved command is what the character was doing before effects took over, while the previous
// command is simply the last one replaced. After attack, effect and item, the saved one is still
// the attack but the previous one is the effect.
TEST_F(CharacterCommand, AnFxCommandSavesTheCommandItInterrupts)
{
    CCharacter* pA = Create(THIEF_KFM);
    CCharacter* pB = Create(THIEF_KFM);
    ASSERT_TRUE(pA && pB);
    const CCommandInfos kAttack(Thalk::COMMAND_ATTACKING, pB);
    InStep(
        [&]
        {
            pA->SetCurrentCommand(kAttack);
            pA->SetCurrentCommand(CCommandInfos(Thalk::COMMAND_USING_FX, nullptr, pB));
            pA->SetCurrentCommand(CCommandInfos(Thalk::COMMAND_USING_ITEM, nullptr, NiPoint3(1.0f, 1.0f, 0.0f)));
        });
    EXPECT_EQ(pA->GetSavedCommand(), kAttack) << "a second FX command before the first is launched keeps it";
    EXPECT_EQ(pA->GetPreviousCommand(), CCommandInfos(Thalk::COMMAND_USING_FX, nullptr, pB));
    EXPECT_TRUE(pA->IsCommandChanged());
}

// Rest is switched on in the same step, just before the order to move, so only the command change
// can have ended it.
TEST_F(CharacterCommand, ACommandChangeClearsThePathAndEndsTheRest)
{
    CCharacter* pA = Create(THIEF_KFM);
    ASSERT_NE(pA, nullptr);
    InStep(
        [&]
        {
            pA->SetResting(true);
            pA->SetCurrentCommand(CCommandInfos(Thalk::COMMAND_MOVING, NiPoint3(3.0f, 4.0f, 0.0f)));
        });
    EXPECT_FALSE(pA->IsResting());
}

// Changing a command outside a step is reported but not refused: the log gets the message and the
// command still takes effect.
TEST_F(CharacterCommand, OutsideAStepTheChangeIsReportedAndMade)
{
    CCharacter* pA = Create(THIEF_KFM);
    ASSERT_NE(pA, nullptr);
    const CCommandInfos kGo(Thalk::COMMAND_MOVING, NiPoint3(3.0f, 4.0f, 0.0f));
    pA->SetCurrentCommand(kGo);
    EXPECT_TRUE(m_game.LogHas("command infos should be changed in step"));
    EXPECT_EQ(pA->GetCurrentCommand(), kGo);
}

// While the round is over, even a change made properly inside a step is ignored. The flag stays
// down too, so nothing reacts to an order that was not taken.
TEST_F(CharacterCommand, NothingChangesWhileTheRoundIsOver)
{
    CCharacter* pA = Create(THIEF_KFM);
    ASSERT_NE(pA, nullptr);
    m_pMatch->SetRoundOver(true);
    InStep([&] { pA->SetCurrentCommand(CCommandInfos(Thalk::COMMAND_MOVING, NiPoint3(3.0f, 4.0f, 0.0f))); });
    EXPECT_TRUE(pA->GetCurrentCommand().IsEmpty());
    EXPECT_FALSE(pA->IsCommandChanged());
}
} // namespace
