/*
 * Tests CIDList, which hands out IDs for object pointers and resolves them later, together with
 * the CID value and the CIDObject base. An ID combines a list number, a slot and a revision.
 * Adding and removing both raise the slot's revision, so occupied slots have odd numbers, free
 * ones even, and an old ID stops matching once its slot is released. Released slots wait in a free
 * list, and a trim shortens the slot array when its last slot is free. Misuse is reported through
 * assertions, which the fixture captures and counts.
 */
#include "Sdk/Common/ID.h"
#include "Sdk/Common/IDList.h"
#include "Sdk/Common/IDObject.h"

#include "Sdk/Common/AssertCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct CThing
{
    int m_iValue = 0;
};

// A new fixture is built for each test, so the list starts without slots and the first revision in
// a slot is 1. The list stores pointers into m_akThings, which stays alive as long as the list.
class CIDListTest : public testing::Test
{
protected:
    Sdk::CIDList<CThing> m_kList;
    CThing m_akThings[8];
    ::Test::CAssertCapture m_kAsserts;

    Sdk::CID IdAt(std::uint16_t nSlot, std::uint32_t uiRevision) const
    {
        // The list number depends on how many lists were built before, so it is taken from the
        // list and never written as a constant.
        return Sdk::CID(m_kList.GetInstance(), nSlot, uiRevision);
    }
};

TEST(ID, DefaultIsInvalidAndValidityIsTheRevisionAlone)
{
    const Sdk::CID kDefault;
    EXPECT_FALSE(kDefault.IsValid());
    EXPECT_EQ(kDefault, Sdk::CID(0, 0, 0));
    // List and slot alone do not make an ID valid, while revision 1 at list 0, slot 0 does.
    // Revision 0 is kept for the invalid ID.
    EXPECT_FALSE(Sdk::CID(3, 4, 0).IsValid());
    EXPECT_TRUE(Sdk::CID(0, 0, 1).IsValid());
    EXPECT_NE(Sdk::CID(1, 2, 3), Sdk::CID(1, 2, 5));
}

TEST(ID, TextIsPositionThenRevisionAsSignedNumbers)
{
    struct CCase
    {
        Sdk::CID m_kID;
        const char* m_szText;
    };
    // The position is slot * 65536 + list, followed directly by the revision. List 3, slot 2,
    // revision 5 gives 131075 and then 5. Both numbers print as signed 32-bit values, so slot
    // 0x8000 turns the position negative.
    const CCase akCases[] = {
        {Sdk::CID(1, 0, 7), "17"},
        {Sdk::CID(0, 0, 0), "00"},
        {Sdk::CID(3, 2, 5), "1310755"},
        {Sdk::CID(0, 0x8000, 1), "-21474836481"},
        {Sdk::CID(0xFFFF, 0xFFFF, 0xFFFFFFFF), "-1-1"},
    };
    for (const CCase& kCase : akCases)
    {
        EXPECT_EQ(kCase.m_kID.ToString(), kCase.m_szText);
    }
}

TEST_F(CIDListTest, AddGivesSlotAndRevisionOneAndGetResolvesIt)
{
    const Sdk::CID kA = m_kList.Add(&m_akThings[0]);
    const Sdk::CID kB = m_kList.Add(&m_akThings[1]);
    EXPECT_EQ(kA, IdAt(0, 1));
    EXPECT_EQ(kB, IdAt(1, 1));
    EXPECT_EQ(m_kList.Get(kA), &m_akThings[0]);
    EXPECT_EQ(m_kList.Get(kB), &m_akThings[1]);
    EXPECT_TRUE(m_kList.IsValid(kA));
    // A null object gets the invalid ID and takes no slot, as the count of 2 shows.
    EXPECT_FALSE(m_kList.Add(nullptr).IsValid());
    EXPECT_EQ(m_kList.GetSlotCount(), 2u);
    EXPECT_EQ(m_kAsserts.Count(), 0u);
}

TEST_F(CIDListTest, StaleIdOfATrimmedSlotResolvesToNothing)
{
    const Sdk::CID kA = m_kList.Add(&m_akThings[0]);
    ASSERT_TRUE(m_kList.Remove(kA));
    // The removed slot was the last one, so it is trimmed away instead of waiting in the free
    // list.
    EXPECT_EQ(m_kList.GetSlotCount(), 0u);

    // The list grows back over the trimmed slot: the new occupant gets a
    // revision that no earlier ID carries.
    const Sdk::CID kB = m_kList.Add(&m_akThings[1]);
    // Adding gave revision 1, removing made it 2, and the new object gets 3. If the trim forgot
    // the revision, the new ID would equal kA and the old holder would reach the wrong object.
    EXPECT_EQ(kB, IdAt(0, 3));
    EXPECT_NE(kB, kA);
    EXPECT_FALSE(m_kList.IsValid(kA));
    EXPECT_EQ(m_kList.Get(kA), nullptr);
    EXPECT_EQ(m_kAsserts.CountMessage("Invalid ID"), 1u);
    EXPECT_EQ(m_kList.Get(kB), &m_akThings[1]);
}

TEST_F(CIDListTest, ReleasedSlotIsReusedWithTheNextRevision)
{
    const Sdk::CID kA = m_kList.Add(&m_akThings[0]);
    const Sdk::CID kB = m_kList.Add(&m_akThings[1]);
    ASSERT_TRUE(m_kList.Remove(kA));
    // Slot 0 is free but slot 1 behind it is occupied, so nothing can be trimmed and 0 goes to the
    // free list.
    EXPECT_EQ(m_kList.GetSlotCount(), 2u);
    EXPECT_EQ(m_kList.GetFreeSlots(), std::vector<std::uint16_t>{0});

    const Sdk::CID kC = m_kList.Add(&m_akThings[2]);
    EXPECT_EQ(kC, IdAt(0, 3));
    EXPECT_EQ(m_kList.Get(kA), nullptr);
    EXPECT_EQ(m_kAsserts.CountMessage("Invalid ID"), 1u);
    EXPECT_EQ(m_kList.Get(kB), &m_akThings[1]);
    EXPECT_EQ(m_kList.Get(kC), &m_akThings[2]);
}

TEST_F(CIDListTest, FreeSlotsAreReusedLastFreedFirst)
{
    std::vector<Sdk::CID> vIds;
    for (int i = 0; i < 4; ++i)
    {
        vIds.push_back(m_kList.Add(&m_akThings[i]));
    }
    ASSERT_TRUE(m_kList.Remove(vIds[0]));
    ASSERT_TRUE(m_kList.Remove(vIds[2]));
    // The free list is 0, 2 and is used from its back: first 2, then 0. With no free slot left,
    // the third object goes to a new slot 4.
    EXPECT_EQ(m_kList.Add(&m_akThings[4]).GetSlot(), 2);
    EXPECT_EQ(m_kList.Add(&m_akThings[5]).GetSlot(), 0);
    EXPECT_EQ(m_kList.Add(&m_akThings[6]).GetSlot(), 4);
}

TEST_F(CIDListTest, GetWithInvalidOrOutOfRangeIdIsSilentNull)
{
    m_kList.Add(&m_akThings[0]);
    EXPECT_EQ(m_kList.Get(Sdk::CID()), nullptr);
    // The list has one slot, so slot 5 is out of range. That is answered with null and no report,
    // unlike a stale revision in an existing slot.
    EXPECT_EQ(m_kList.Get(IdAt(5, 1)), nullptr);
    EXPECT_EQ(m_kAsserts.Count(), 0u);
}

TEST_F(CIDListTest, IdOfAnotherListIsReportedAndResolvesToNothing)
{
    Sdk::CIDList<CThing> kOther;
    // The cast brings the sum back to 16 bits, as the list's own counter wraps there.
    EXPECT_EQ(kOther.GetInstance(), static_cast<std::uint16_t>(m_kList.GetInstance() + 1));
    // Slot and revision equal those of the first object in m_kList; only the list number keeps the
    // two IDs apart.
    const Sdk::CID kOtherId = kOther.Add(&m_akThings[1]);
    m_kList.Add(&m_akThings[0]);

    EXPECT_EQ(m_kList.Get(kOtherId), nullptr);
    EXPECT_EQ(m_kAsserts.CountMessage("Trying to get an object by an ID from a wrong list"), 1u);
    EXPECT_NE(m_kAsserts.Lines()[0].find("expression: \"id.GetList() == m_nInstance\""), std::string::npos);
    EXPECT_FALSE(m_kList.IsValid(kOtherId));
    EXPECT_FALSE(m_kList.Remove(kOtherId));
    EXPECT_EQ(m_kAsserts.CountMessage("Trying to remove by an ID from a wrong list"), 1u);
    // The refused Remove must not have freed slot 0 of this list, which the foreign ID also names.
    EXPECT_EQ(m_kList.Get(IdAt(0, 1)), &m_akThings[0]);
    EXPECT_EQ(kOther.Get(kOtherId), &m_akThings[1]);
}

TEST_F(CIDListTest, ListsOfOneTypeAreNumberedInConstructionOrder)
{
    const std::uint16_t nFirst = m_kList.GetInstance();
    Sdk::CIDList<CThing> kA;
    Sdk::CIDList<CThing> kB;
    Sdk::CIDList<CThing> kC;
    // Counted from the fixture's list, which was built first: kA is one further, kB two and kC
    // three.
    EXPECT_EQ(kC.GetInstance(), static_cast<std::uint16_t>(nFirst + 3));
    EXPECT_EQ(kA.Add(&m_akThings[0]).GetList(), kA.GetInstance());
}

TEST_F(CIDListTest, AdvanceWalksOccupiedSlotsInOrder)
{
    std::vector<Sdk::CID> vIds;
    for (int i = 0; i < 4; ++i)
    {
        vIds.push_back(m_kList.Add(&m_akThings[i]));
    }
    ASSERT_TRUE(m_kList.Remove(vIds[0]));
    ASSERT_TRUE(m_kList.Remove(vIds[2]));

    // The invalid ID means before the first slot. Each step moves to the next occupied slot, here
    // 1 and then 3, and the end makes the ID invalid again, ready for another walk.
    Sdk::CID kWalk;
    ASSERT_TRUE(m_kList.Advance(&kWalk));
    EXPECT_EQ(kWalk, vIds[1]);
    ASSERT_TRUE(m_kList.Advance(&kWalk));
    EXPECT_EQ(kWalk, vIds[3]);
    EXPECT_FALSE(m_kList.Advance(&kWalk));
    EXPECT_FALSE(kWalk.IsValid());
    EXPECT_FALSE(m_kList.Advance(nullptr));

    // An ID of another list is reported and left as it was.
    const Sdk::CID kForeign(m_kList.GetInstance() + 1, 0, 1);
    Sdk::CID kStep = kForeign;
    EXPECT_FALSE(m_kList.Advance(&kStep));
    EXPECT_EQ(kStep, kForeign);
    EXPECT_EQ(m_kAsserts.CountMessage("Trying to advance ID from a wrong list"), 1u);
}

TEST_F(CIDListTest, WalkMayRemoveTheObjectItHasReached)
{
    for (int i = 0; i < 5; ++i)
    {
        m_kList.Add(&m_akThings[i]);
    }
    std::vector<CThing*> vSeen;
    Sdk::CID kWalk;
    while (m_kList.Advance(&kWalk))
    {
        vSeen.push_back(m_kList.Get(kWalk));
        // The ID is stale after this, yet the next Advance goes on from its slot number. This
        // works even when the last removal trims the slot away.
        EXPECT_TRUE(m_kList.Remove(kWalk));
    }
    ASSERT_EQ(vSeen.size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(vSeen[i], &m_akThings[i]);
    }
    // Freed front to back, so the forward trim drops only the last slot.
    EXPECT_EQ(m_kList.GetSlotCount(), 4u);
    EXPECT_EQ(m_kList.GetFreeSlots(), (std::vector<std::uint16_t>{0, 1, 2, 3}));
    EXPECT_EQ(m_kAsserts.Count(), 0u);
}

// Each Remove runs once over the free list in the order of freeing and drops an entry when it is
// the last slot at that moment. Entries already passed are not looked at again.
TEST_F(CIDListTest, CompactPassNeverGoesBack)
{
    struct CCase
    {
        std::vector<std::uint16_t> m_vRemoveOrder;
        std::size_t m_uiSlotsLeft;
        std::vector<std::uint16_t> m_vFreeLeft;
    };
    // Six slots, 0 to 3 stay occupied except where removed.
    const CCase akCases[] = {
        {{4, 5}, 5, {4}},
        {{5, 4}, 4, {}},
        {{1, 5, 4}, 4, {1}},
        {{3, 4, 5}, 5, {3, 4}},
    };
    for (const CCase& kCase : akCases)
    {
        Sdk::CIDList<CThing> kList;
        std::vector<Sdk::CID> vIds;
        for (int i = 0; i < 6; ++i)
        {
            vIds.push_back(kList.Add(&m_akThings[i]));
        }
        for (std::uint16_t nSlot : kCase.m_vRemoveOrder)
        {
            ASSERT_TRUE(kList.Remove(vIds[nSlot]));
        }
        EXPECT_EQ(kList.GetSlotCount(), kCase.m_uiSlotsLeft);
        EXPECT_EQ(kList.GetFreeSlots(), kCase.m_vFreeLeft);
        // Trimming must not disturb the others: an ID stays valid exactly when its slot was not
        // removed, whether or not the slot still exists.
        for (std::size_t i = 0; i < vIds.size(); ++i)
        {
            const bool bRemoved =
                std::find(kCase.m_vRemoveOrder.begin(), kCase.m_vRemoveOrder.end(), i) != kCase.m_vRemoveOrder.end();
            EXPECT_EQ(kList.IsValid(vIds[i]), !bRemoved) << "slot " << i;
        }
    }
}

TEST_F(CIDListTest, RemoveWithAStaleIdLeavesTheNewOccupantAlone)
{
    const Sdk::CID kA = m_kList.Add(&m_akThings[0]);
    m_kList.Add(&m_akThings[1]);
    ASSERT_TRUE(m_kList.Remove(kA));
    const Sdk::CID kC = m_kList.Add(&m_akThings[2]);
    ASSERT_EQ(kC.GetSlot(), kA.GetSlot());

    // The slot now has revision 3 while kA carries 1, so nothing is removed.
    EXPECT_FALSE(m_kList.Remove(kA));
    EXPECT_EQ(m_kAsserts.CountMessage("Invalid ID"), 1u);
    EXPECT_EQ(m_kList.Get(kC), &m_akThings[2]);
    // A wrongly freed slot would appear here and be given out while kC still uses it.
    EXPECT_TRUE(m_kList.GetFreeSlots().empty());

    EXPECT_FALSE(m_kList.Remove(Sdk::CID()));
    EXPECT_EQ(m_kAsserts.CountMessage("Trying to remove by an invalid ID"), 1u);
    // Slot 9 does not exist in a list of two slots.
    EXPECT_FALSE(m_kList.Remove(IdAt(9, 1)));
}

TEST_F(CIDListTest, AddAtFillsAFreeSlotOnly)
{
    const Sdk::CID kA = m_kList.Add(&m_akThings[0]);
    const Sdk::CID kB = m_kList.Add(&m_akThings[1]);
    ASSERT_TRUE(m_kList.Remove(kA));
    // Starts the count afresh, so the zero below covers the AddAt calls alone.
    m_kAsserts.Clear();

    // Past the end: silent failure; this operation never appends.
    EXPECT_FALSE(m_kList.AddAt(&m_akThings[2], IdAt(2, 1)));
    // Occupied: silent failure.
    EXPECT_FALSE(m_kList.AddAt(&m_akThings[2], kB));
    EXPECT_FALSE(m_kList.AddAt(nullptr, IdAt(0, 3)));
    EXPECT_EQ(m_kAsserts.Count(), 0u);

    // An invalid ID and an ID of another list are misuse and get a report, while a slot that is
    // simply unavailable fails in silence.
    EXPECT_FALSE(m_kList.AddAt(&m_akThings[2], Sdk::CID()));
    EXPECT_EQ(m_kAsserts.CountMessage("Trying to add an object at an invalid ID position"), 1u);
    EXPECT_FALSE(m_kList.AddAt(&m_akThings[2], Sdk::CID(m_kList.GetInstance() + 1, 0, 3)));
    EXPECT_EQ(m_kAsserts.CountMessage("Trying to add an object to the wrong list"), 1u);

    // Free slot 0 has revision 2: the caller's ID resolves when it carries 3.
    const Sdk::CID kAt = IdAt(0, 3);
    // Filling the slot raises its revision from 2 to 3, the same step as Add makes. AddAt returns
    // only success, so the caller's own ID has to carry the 3 already.
    EXPECT_TRUE(m_kList.AddAt(&m_akThings[2], kAt));
    EXPECT_EQ(m_kList.Get(kAt), &m_akThings[2]);
    EXPECT_TRUE(m_kList.GetFreeSlots().empty());
    EXPECT_EQ(m_kList.Get(kB), &m_akThings[1]);
}

TEST_F(CIDListTest, AddAtKeepsTheOrderOfTheOtherFreeSlots)
{
    std::vector<Sdk::CID> vIds;
    for (int i = 0; i < 5; ++i)
    {
        vIds.push_back(m_kList.Add(&m_akThings[i]));
    }
    // Slot 4 stays occupied, so no slot is trimmed and the free list is 1, 3, 2 in order of
    // freeing. AddAt takes 3 out of the middle, and the next Add would still reuse 2 before 1.
    ASSERT_TRUE(m_kList.Remove(vIds[1]));
    ASSERT_TRUE(m_kList.Remove(vIds[3]));
    ASSERT_TRUE(m_kList.Remove(vIds[2]));
    ASSERT_TRUE(m_kList.AddAt(&m_akThings[5], IdAt(3, 3)));
    EXPECT_EQ(m_kList.GetFreeSlots(), (std::vector<std::uint16_t>{1, 2}));
}

TEST_F(CIDListTest, ClearDropsEverythingAndOldIdsStayStale)
{
    const Sdk::CID kA = m_kList.Add(&m_akThings[0]);
    const Sdk::CID kB = m_kList.Add(&m_akThings[1]);
    m_kList.Clear();
    EXPECT_EQ(m_kList.GetSlotCount(), 0u);
    EXPECT_TRUE(m_kList.GetFreeSlots().empty());
    // The list does not own its objects, so clearing forgets the pointers and leaves the things
    // themselves as they were.
    EXPECT_EQ(m_akThings[0].m_iValue, 0);

    const Sdk::CID kC = m_kList.Add(&m_akThings[2]);
    const Sdk::CID kD = m_kList.Add(&m_akThings[3]);
    EXPECT_EQ(kC.GetSlot(), 0);
    EXPECT_EQ(kD.GetSlot(), 1);
    // Occupied slots keep odd revisions, free ones even.
    EXPECT_EQ(kC.GetRevision() % 2, 1u);
    EXPECT_FALSE(m_kList.IsValid(kA));
    EXPECT_FALSE(m_kList.IsValid(kB));
    EXPECT_EQ(m_kList.Get(kC), &m_akThings[2]);
}

TEST_F(CIDListTest, FindByObjectGivesTheFirstSlotHoldingIt)
{
    m_kList.Add(&m_akThings[0]);
    const Sdk::CID kB = m_kList.Add(&m_akThings[1]);
    EXPECT_EQ(m_kList.FindByObject(&m_akThings[1]), kB);
    EXPECT_EQ(m_kList.FindByObject(&m_akThings[0]), IdAt(0, 1));
    // An object that was never added and a null pointer both give the invalid ID, so the caller
    // has one check for not found.
    EXPECT_FALSE(m_kList.FindByObject(&m_akThings[5]).IsValid());
    EXPECT_FALSE(m_kList.FindByObject(nullptr).IsValid());
}

TEST_F(CIDListTest, FullListRefusesFurtherObjectsUnchanged)
{
    // One thing more than the list can hold, for the Add that must fail. The vector has its full
    // size from the start, because growing it would move the things and break the stored pointers.
    std::vector<CThing> vThings(Sdk::CIDList<CThing>::MAX_SLOTS + 1);
    for (std::size_t i = 0; i < Sdk::CIDList<CThing>::MAX_SLOTS; ++i)
    {
        ASSERT_TRUE(m_kList.Add(&vThings[i]).IsValid());
    }
    // Slot numbers have 16 bits, so the last one is 65535. One more slot would wrap to 0 and give
    // an ID that names the first object's slot.
    EXPECT_FALSE(m_kList.Add(&vThings.back()).IsValid());
    EXPECT_EQ(m_kAsserts.CountMessage("Internal error"), 1u);
    EXPECT_EQ(m_kList.GetSlotCount(), Sdk::CIDList<CThing>::MAX_SLOTS);
    EXPECT_EQ(m_kList.Get(IdAt(0, 1)), &vThings[0]);
    // The first and last slots still resolve, so the refused Add has changed neither end.
    EXPECT_EQ(m_kList.Get(IdAt(65535, 1)), &vThings[65535]);
}

TEST_F(CIDListTest, ReportsStaySilentWhileAssertionsAreOff)
{
    // The switch affects only the messages: a foreign or invalid ID is refused just the same.
    Sdk::SetAssertsEnabled(false);
    EXPECT_EQ(m_kList.Get(Sdk::CID(m_kList.GetInstance() + 1, 0, 1)), nullptr);
    EXPECT_FALSE(m_kList.Remove(Sdk::CID()));
    EXPECT_EQ(m_kAsserts.Count(), 0u);
}

TEST(IDObject, StartsWithTheInvalidIdAndIsNamedCIDObject)
{
    Sdk::CIDObject kObject;
    EXPECT_FALSE(kObject.GetObjectId().IsValid());
    // The non-const getter returns a reference, so the ID is set by assigning to it, and the const
    // getter then reads the same value.
    kObject.GetObjectId() = Sdk::CID(1, 2, 3);
    EXPECT_EQ(static_cast<const Sdk::CIDObject&>(kObject).GetObjectId(), Sdk::CID(1, 2, 3));
    EXPECT_EQ(kObject.GetClassDesc()->ToString(), "CIDObject");
}
} // namespace
