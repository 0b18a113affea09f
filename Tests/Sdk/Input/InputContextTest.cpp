/*
 * Runs bindings from key events to command calls, with an XML document in place of the game's
 * inputs. A test activates contexts, connects recorders to command names, scripts key events for
 * numbered frames and runs those frames; the contexts evaluate their key trees and emit the
 * command signals, and the recorders count the calls. Frame numbers count from the start of the
 * test and not from the last Frames() call, so later events need higher numbers. InputKeys leaves
 * contexts and commands out and evaluates single trees by hand.
 */
#include "InputTestSupport.h"

#include "Platform/DirectInput/DirectInput.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Input/InputCommand.h"
#include "Sdk/Input/InputKeyManager.h"
#include "Sdk/Input/Win32/InputStateMouse.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace K = Sdk::EInputKey;

namespace
{
// Bindings shaped as the game's "Inputs/Inputs.xml": contexts of command = binding.
constexpr const char* INPUTS_XML = R"(<Inputs>
  <Contexts>
    <Global>
      <TakeScreenshot>(SINGLE,KEY_SYSRQ)</TakeScreenshot>
      <Drop>(UP,KEY_R)</Drop>
      <Sprint>STATE(SINGLE,KEY_LSHIFT)</Sprint>
      <MoveForward>CONTINUOUS(SINGLE,KEY_W)</MoveForward>
      <Dash>(COMBO,500,(SINGLE,KEY_A),(SINGLE,KEY_B))</Dash>
      <Jump>(MULTI,100,(SINGLE,KEY_C),(SINGLE,KEY_D))</Jump>
      <Attack>(SINGLE,MOUSE_LEFT) | (SINGLE,KEY_SPACE)</Attack>
      <ALTF4>(MOD,(SINGLE,KEY_F4),(SINGLE,KEY_LMENU))</ALTF4>
      <Nothing>()</Nothing>
      <Broken>(SINGLE,KEY_A</Broken>
    </Global>
    <Menus>
      <Attack>(SINGLE,KEY_SPACE)</Attack>
    </Menus>
  </Contexts>
</Inputs>)";

// Counts the calls of each command and whether its key was down at each call.
class CCommands
{
public:
    // Reads the key without a null test, so a recorder may only be connected to signals that are
    // emitted with a key.
    void OnCommand(Sdk::CInputKey* pKey)
    {
        m_vDown.push_back(pKey->IsDown());
        ++m_iCalls;
    }
    // Counts nothing, so m_iCalls stays 0 on a recorder used for throwing.
    void OnThrow(Sdk::CInputKey*) { throw std::runtime_error("handler failed"); }

    int m_iCalls = 0;
    // One entry for each call, in order: {true, false} means a call while down and then one after
    // the release.
    std::vector<bool> m_vDown;
};

class InputContexts : public ::Test::CInputTest
{
protected:
    void SetUp() override
    {
        ::Test::CInputTest::SetUp();
        ASSERT_TRUE(InitManager());
        m_pDocument.reset(
            Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, INPUTS_XML, Sdk::FORMAT_XML, false, false));
        ASSERT_NE(m_pDocument, nullptr);
        // Points into m_pDocument and is valid only as long as that tree is kept.
        m_pContexts = m_pDocument->FindChild("Contexts");
        ASSERT_NE(m_pContexts, nullptr);
        // Has to come before the first Command(): a command context without a manager refuses
        // AddCommand.
        m_commands.Init(m_manager.GetCommandManager());
        m_output.Clear();
    }

    void TearDown() override
    {
        // The delegates refer to the recorders in m_mRecorders, so they are taken out while both
        // the recorders and the command manager still exist.
        m_commands.RemoveAll();
        m_commands.Release();
        ::Test::CInputTest::TearDown();
    }

    // Contexts add up: a second call leaves the first one active, which the test with "Global" and
    // "Menus" relies on.
    Sdk::CInputContext& Activate(const char* szName)
    {
        Sdk::CInputContext& kContext = AddContext();
        EXPECT_TRUE(kContext.Load(&m_manager, m_pContexts->GetChild(szName)));
        return kContext;
    }

    CCommands& Command(const std::string& strName)
    {
        // The delegate keeps this address, and a std::map does not move its entries when others
        // are added. The map tells upper from lower case while the signals do not, so two
        // spellings of one command give two recorders on the same signal.
        CCommands& kCommands = m_mRecorders[strName];
        m_commands.AddCommand<&CCommands::OnCommand>(strName, &kCommands);
        return kCommands;
    }

    void Frames(int iCount)
    {
        for (int i = 0; i < iCount; ++i)
        {
            Frame();
        }
    }

    std::unique_ptr<Sdk::CDataTree> m_pDocument;
    const Sdk::CDataTree* m_pContexts = nullptr;
    Sdk::CInputCommandContext m_commands;
    std::map<std::string, CCommands> m_mRecorders;
};

TEST_F(InputContexts, LoadSkipsWhatDoesNotParse)
{
    Sdk::CInputContext& kGlobal = Activate("Global");
    // Ten bindings less the empty one and the broken one.
    EXPECT_EQ(kGlobal.GetKeys().size(), 8u);
    ASSERT_EQ(m_output.Messages().size(), 1u) << "only the broken binding speaks; () is silent";
    EXPECT_EQ(m_output.Messages()[0].strText, "Syntax error : Missing \")\" in \"(SINGLE,KEY_A\"");
    Sdk::CInputContext kUnloaded;
    EXPECT_FALSE(kUnloaded.Load(&m_manager, nullptr));
}

TEST_F(InputContexts, TriggerFiresOnceInTheFrameAfterThePress)
{
    Activate("Global");
    CCommands& kShot = Command("TakeScreenshot");
    CCommands& kDrop = Command("Drop");
    Script().KeyDown(1, DIK_SYSRQ);
    Script().KeyUp(4, DIK_SYSRQ);
    Script().KeyDown(1, DIK_R);
    Script().KeyUp(4, DIK_R);
    Frame();
    EXPECT_EQ(kShot.m_iCalls, 0) << "keys read at the end of a frame fire in the next one";
    // The press of frame 1 fires here, in frame 2. The release of frame 4 fires in frame 5, within
    // the four frames run below, which end at frame 6.
    Frame();
    EXPECT_EQ(kShot.m_iCalls, 1);
    Frames(4);
    EXPECT_EQ(kShot.m_iCalls, 1);
    EXPECT_EQ(kDrop.m_iCalls, 1) << "UP fires in the release frame only";
}

TEST_F(InputContexts, StateFiresOnPressAndOnRelease)
{
    Activate("Global");
    CCommands& kSprint = Command("Sprint");
    Script().KeyDown(1, DIK_LSHIFT);
    Script().KeyUp(5, DIK_LSHIFT);
    Frames(8);
    // Called in frame 2 with the key down and in frame 6 with it up; the held frames between add
    // no call.
    EXPECT_EQ(kSprint.m_vDown, (std::vector<bool>{true, false}));
}

TEST_F(InputContexts, ContinuousFiresInEveryFrameWhileHeld)
{
    Activate("Global");
    CCommands& kMove = Command("MoveForward");
    Script().KeyDown(1, DIK_W);
    Script().KeyUp(6, DIK_W);
    Frames(10);
    // Pressed in frame 1 and released in frame 6, the key is held for 6 - 1 = 5 frames, and each
    // gives one call.
    EXPECT_EQ(kMove.m_iCalls, 5);
}

TEST_F(InputContexts, SequenceMustCompleteWithinItsDelayFromTheFirstKey)
{
    Activate("Global");
    CCommands& kDash = Command("Dash");
    // 20 ms frames: B 400 ms after A.
    Script().KeyDown(1, DIK_A);
    Script().KeyUp(2, DIK_A);
    // 20 frames after A, so 20 * 20 = 400 ms, within the binding's 500. The late attempt below
    // leaves 30 frames, or 600 ms.
    Script().KeyDown(21, DIK_B);
    Script().KeyUp(22, DIK_B);
    Frames(25);
    EXPECT_EQ(kDash.m_iCalls, 1);
    // B 600 ms after A: the sequence is abandoned and B alone does nothing.
    Script().KeyDown(31, DIK_A);
    Script().KeyUp(32, DIK_A);
    Script().KeyDown(61, DIK_B);
    Script().KeyUp(62, DIK_B);
    Frames(40);
    EXPECT_EQ(kDash.m_iCalls, 1);
    // B first, then A: nothing either.
    Script().KeyDown(71, DIK_B);
    Script().KeyUp(72, DIK_B);
    Script().KeyDown(75, DIK_A);
    Script().KeyUp(76, DIK_A);
    Frames(20);
    // The count runs over the whole test, so 1 still means the first attempt alone succeeded.
    EXPECT_EQ(kDash.m_iCalls, 1);
}

TEST_F(InputContexts, TolerantKeysFireInAnyOrderWithinTheTolerance)
{
    Activate("Global");
    CCommands& kJump = Command("Jump");
    Script().KeyDown(1, DIK_D);
    // Three frames after D, so 60 ms, within the tolerance of 100. The binding lists C first, yet
    // D may come first.
    Script().KeyDown(4, DIK_C);
    Script().KeyUp(6, DIK_C);
    Script().KeyUp(6, DIK_D);
    Frames(10);
    EXPECT_EQ(kJump.m_iCalls, 1);
    // C then D 160 ms later: too late.
    Script().KeyDown(21, DIK_C);
    Script().KeyUp(22, DIK_C);
    Script().KeyDown(29, DIK_D);
    Script().KeyUp(30, DIK_D);
    Frames(20);
    EXPECT_EQ(kJump.m_iCalls, 1);
}

TEST_F(InputContexts, AlternativesOnMouseAndKeyboard)
{
    Activate("Global");
    CCommands& kAttack = Command("Attack");
    Script().MouseButton(1, 0, true);
    Script().MouseButton(2, 0, false);
    Script().KeyDown(5, DIK_SPACE);
    Frames(8);
    // One call for the mouse button and one for the space bar. Releasing the button adds none, nor
    // does holding the space bar.
    EXPECT_EQ(kAttack.m_iCalls, 2);
}

TEST_F(InputContexts, ModifierChordNeedsTheModifierFirst)
{
    Activate("Global");
    CCommands& kQuit = Command("ALTF4");
    // The binding names F4 first and the left menu key as its modifier, so the modifier has to be
    // down before F4 is pressed. The second half swaps the two presses and must leave the count at
    // 1.
    Script().KeyDown(1, DIK_LMENU);
    Script().KeyDown(3, DIK_F4);
    Script().KeyUp(5, DIK_F4);
    Script().KeyUp(5, DIK_LMENU);
    Frames(7);
    EXPECT_EQ(kQuit.m_iCalls, 1);
    Script().KeyDown(11, DIK_F4);
    Script().KeyDown(13, DIK_LMENU);
    Script().KeyUp(15, DIK_F4);
    Script().KeyUp(15, DIK_LMENU);
    Frames(10);
    EXPECT_EQ(kQuit.m_iCalls, 1);
}

TEST_F(InputContexts, CommandNamesIgnoreCase)
{
    Activate("Global");
    CCommands& kLower = Command("takescreenshot");
    CCommands& kMixed = Command("TAKEscreenShot");
    EXPECT_EQ(m_manager.GetCommandManager()->FindSignal("TakeScreenshot"),
              m_manager.GetCommandManager()->FindSignal("TAKESCREENSHOT"));
    Script().KeyDown(1, DIK_SYSRQ);
    Frames(3);
    // One press reaches both recorders, once each, since both spellings lead to the same signal.
    EXPECT_EQ(kLower.m_iCalls, 1);
    EXPECT_EQ(kMixed.m_iCalls, 1);
}

TEST_F(InputContexts, KeyBoundInTwoActiveContextsFiresInEach)
{
    Activate("Global");
    Activate("Menus");
    CCommands& kAttack = Command("Attack");
    Script().KeyDown(1, DIK_SPACE);
    Frames(3);
    // A single press gives two calls: each context has its own binding of Attack, and both emit
    // the one signal.
    EXPECT_EQ(kAttack.m_iCalls, 2);
}

TEST_F(InputContexts, RemovingOneOwnersCommandsKeepsTheOthers)
{
    Activate("Global");
    // Declared before their owners, the recorders are destroyed after them, so no owner outlives
    // what its delegates point to.
    CCommands kFirst;
    CCommands kSecond;
    Sdk::CInputCommandContext kOwnerA;
    Sdk::CInputCommandContext kOwnerB;
    ASSERT_TRUE(kOwnerA.Init(m_manager.GetCommandManager()));
    ASSERT_TRUE(kOwnerB.Init(m_manager.GetCommandManager()));
    EXPECT_TRUE(kOwnerA.AddCommand<&CCommands::OnCommand>("TakeScreenshot", &kFirst));
    EXPECT_TRUE(kOwnerB.AddCommand<&CCommands::OnCommand>("takescreenshot", &kSecond));
    EXPECT_TRUE(kOwnerA.RemoveAll());
    // Removing the delegates leaves the name in the owner's list.
    EXPECT_EQ(kOwnerA.GetNames().size(), 1u);
    Script().KeyDown(1, DIK_SYSRQ);
    Frames(3);
    EXPECT_EQ(kFirst.m_iCalls, 0);
    EXPECT_EQ(kSecond.m_iCalls, 1);
    // The manager's own removal takes every owner's delegates.
    EXPECT_TRUE(m_manager.GetCommandManager()->RemoveCommand("TakeScreenshot"));
    // The key has to go up before it can be pressed anew. Without this second press the count
    // below would stay at 1 whether or not the command had been removed.
    Script().KeyUp(4, DIK_SYSRQ);
    Script().KeyDown(5, DIK_SYSRQ);
    Frames(4);
    EXPECT_EQ(kSecond.m_iCalls, 1);
    // Never given a manager, so adding and removing both report failure, as does Init with null.
    Sdk::CInputCommandContext kDetached;
    EXPECT_FALSE(kDetached.AddCommand<&CCommands::OnCommand>("X", &kFirst));
    EXPECT_FALSE(kDetached.RemoveAll());
    EXPECT_FALSE(kDetached.Init(nullptr));
}

TEST_F(InputContexts, RemovingAnUnknownCommandMakesItsEmptySignal)
{
    Sdk::CInputCommandManager& kManager = *m_manager.GetCommandManager();
    EXPECT_TRUE(kManager.RemoveCommand("NobodyRegisteredThis"));
    Sdk::CInputCommandSignal* pSignal = kManager.FindSignal("nobodyregisteredthis");
    // The signal must exist, under another spelling as well, and the call below must pass quietly:
    // with no delegate connected, nothing reads the null key.
    ASSERT_NE(pSignal, nullptr);
    (*pSignal)(nullptr);
}

TEST_F(InputContexts, ThrowingDelegateEndsItsEmissionOnly)
{
    Activate("Global");
    CCommands kThrower;
    // Must be added before the recorder of the same command. Delegates are called in the order
    // they were added, so the throw comes first and the recorder is not reached.
    m_commands.AddCommand<&CCommands::OnThrow>("TakeScreenshot", &kThrower);
    CCommands& kAfter = Command("TakeScreenshot");
    CCommands& kOther = Command("Drop");
    Script().KeyDown(1, DIK_SYSRQ);
    Script().KeyDown(1, DIK_R);
    Script().KeyUp(2, DIK_R);
    Frames(4);
    EXPECT_EQ(kAfter.m_iCalls, 0) << "the emission ends at the throw";
    // Drop fires on the release of R, one frame after the throw, which shows that later frames
    // still run too.
    EXPECT_EQ(kOther.m_iCalls, 1) << "the frame goes on";
}

TEST_F(InputContexts, BindingBuiltBeforeItsCommandStillCallsIt)
{
    Activate("Global");
    Script().KeyDown(1, DIK_SYSRQ);
    Frame();
    // Connected between the frame that reads the press and the one that fires it. The binding was
    // loaded earlier, so it has to find delegates added to its signal afterwards.
    CCommands& kLate = Command("TakeScreenshot");
    Frames(2);
    EXPECT_EQ(kLate.m_iCalls, 1);
}

TEST_F(InputContexts, KeyAndCharacterEventsReachTheKitSignals)
{
    Activate("Global");
    ::Test::CKeyRecorder kKeys;
    kKeys.Attach(*m_manager.GetKeyboardState());
    ::Test::CKeyRecorder kButtons;
    kButtons.Attach(*m_manager.GetMouseState());
    Script().KeyDown(1, DIK_E);
    Script().Char(1, 'e');
    Script().KeyUp(2, DIK_E);
    Script().MouseButton(2, 1, true);
    Frames(3);
    EXPECT_EQ(kKeys.m_vDown, std::vector<int>{K::KEY_E});
    EXPECT_EQ(kKeys.m_vUp, std::vector<int>{K::KEY_E});
    EXPECT_EQ(kKeys.m_vChars, std::vector<unsigned int>{'e'});
    // Button 1 of the script arrives as the right button, and only at the mouse state's recorder:
    // the keyboard's lists hold E alone.
    EXPECT_EQ(kButtons.m_vDown, std::vector<int>{K::MOUSE_RIGHT});
}

// Key trees on their own, driven the way a context drives its roots.
class InputKeys : public InputContexts
{
protected:
    // Built without a command manager, the root has no signal to emit, so the tests read its flags
    // or ask it directly. The caller owns the tree.
    std::unique_ptr<Sdk::CInputKeyVirtual> Bind(const std::string& strText)
    {
        return std::unique_ptr<Sdk::CInputKeyVirtual>(
            m_manager.GetKeyManager()->CreateVirtualKey(nullptr, "Test", strText));
    }

    // The root's flags of one frame: updated, read, cleared.
    struct CFlags
    {
        bool bDown;
        bool bTriggered;
        // Set in the frame of a press and in that of a release; a key that is merely held has
        // bDown alone.
        bool bChanged;
    };
    CFlags Evaluate(Sdk::CInputKey& kRoot)
    {
        Sdk::CInputKey::UpdateOnce(kRoot, FRAME_MS);
        // Copied before Clear() resets the root for the next frame. Each call passes the tree one
        // frame's time, so the tests pair it with exactly one Frame() for each root.
        const CFlags kFlags{kRoot.m_bDown, kRoot.m_bTriggered, kRoot.m_bChanged};
        kRoot.Clear();
        return kFlags;
    }
};

TEST_F(InputKeys, SingleKeyFlagsAcrossPressAndRelease)
{
    auto pKey = Bind("(SINGLE,KEY_A)");
    Script().KeyDown(1, DIK_A);
    Script().KeyUp(3, DIK_A);
    Frame();
    // The flags show the press in the very frame that reads it, because the tree is evaluated
    // after Frame(). A context would act on it one frame later.
    CFlags kFlags = Evaluate(*pKey);
    EXPECT_TRUE(kFlags.bDown && kFlags.bTriggered && kFlags.bChanged);
    Frame();
    kFlags = Evaluate(*pKey);
    EXPECT_TRUE(kFlags.bDown);
    EXPECT_FALSE(kFlags.bTriggered || kFlags.bChanged);
    Frame();
    kFlags = Evaluate(*pKey);
    EXPECT_FALSE(kFlags.bDown || kFlags.bTriggered);
    EXPECT_TRUE(kFlags.bChanged);
}

TEST_F(InputKeys, PadStubKeysReleaseInEveryFrame)
{
    auto pUp = Bind("(UP,PAD_CROSS)");
    auto pSingle = Bind("(SINGLE,PAD_CROSS)");
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        // The pad stub reports its buttons as released in every frame, so UP triggers each time
        // and SINGLE never does.
        EXPECT_TRUE(Evaluate(*pUp).bTriggered);
        EXPECT_FALSE(Evaluate(*pSingle).bTriggered);
    }
}

TEST_F(InputKeys, EmptyToleranceGroupIsDownButNeverFires)
{
    auto pKey = Bind("(MULTI,100,(SINGLE,NOT_A_KEY))");
    ASSERT_NE(pKey, nullptr);
    auto* pMulti = Sdk::DynamicCast<Sdk::CInputKeyMulti>(pKey->GetKey(0));
    ASSERT_NE(pMulti, nullptr);
    // The unknown name adds no key but the group itself stays, unlike a lone "(SINGLE,KEY_FOO)",
    // which gives no tree at all.
    EXPECT_EQ(pMulti->GetKeyCount(), 0);
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        const CFlags kFlags = Evaluate(*pKey);
        EXPECT_TRUE(kFlags.bDown);
        EXPECT_FALSE(kFlags.bTriggered);
    }
    // The query and the flag differ for an empty group: IsDown() is false where the evaluated
    // bDown is true.
    EXPECT_FALSE(pMulti->IsDown());
}

TEST_F(InputKeys, SequenceIsNeverDownAndToleranceGroupChangesWithItsKeys)
{
    auto pCombo = Bind("(COMBO,500,(SINGLE,KEY_A),(SINGLE,KEY_B))");
    auto pMulti = Bind("(MULTI,100,(SINGLE,KEY_A),(SINGLE,KEY_B))");
    Script().KeyDown(1, DIK_A);
    Script().KeyUp(3, DIK_A);
    int iComboDownOrChanged = 0;
    int iMultiChanged = 0;
    for (int i = 0; i < 5; ++i)
    {
        Frame();
        const CFlags kCombo = Evaluate(*pCombo);
        iComboDownOrChanged += kCombo.bDown || kCombo.bChanged ? 1 : 0;
        iMultiChanged += Evaluate(*pMulti).bChanged ? 1 : 0;
    }
    EXPECT_EQ(iComboDownOrChanged, 0);
    // One change for the press of A in frame 1 and one for its release in frame 3, although B is
    // never touched.
    EXPECT_EQ(iMultiChanged, 2);
}

TEST_F(InputKeys, LowestToleranceNeedsEveryKeyInOneFrame)
{
    auto pSameFrame = Bind("(MULTI,-2147483647,(UP,PAD_CROSS),(UP,PAD_CIRCLE))");
    auto pApart = Bind("(MULTI,-2147483647,(SINGLE,KEY_A),(SINGLE,KEY_B))");
    ASSERT_NE(pSameFrame, nullptr);
    Script().KeyDown(1, DIK_A);
    // A single frame after A is already too far apart at this tolerance.
    Script().KeyDown(2, DIK_B);
    int iSameFrame = 0;
    int iApart = 0;
    for (int i = 0; i < 4; ++i)
    {
        Frame();
        iSameFrame += Evaluate(*pSameFrame).bTriggered ? 1 : 0;
        iApart += Evaluate(*pApart).bTriggered ? 1 : 0;
    }
    EXPECT_EQ(iSameFrame, 4) << "the pad stub releases both keys in every frame";
    EXPECT_EQ(iApart, 0);
}

TEST_F(InputKeys, QueriesOfAChordAndAGroupReadTheStates)
{
    auto pMod = Bind("(MOD,(SINGLE,KEY_F4),(SINGLE,KEY_LMENU))");
    auto pCombo = Bind("(COMBO,500,(SINGLE,KEY_A),(SINGLE,KEY_B))");
    Script().KeyDown(1, DIK_LMENU);
    Script().KeyDown(2, DIK_F4);
    Script().KeyDown(2, DIK_A);
    Script().KeyDown(3, DIK_B);
    Script().KeyUp(4, DIK_LMENU);
    Script().KeyUp(5, DIK_F4);
    // Without Evaluate() these queries answer from the device states as they stand after each
    // frame. In frame 2 the modifier is held and F4 has just gone down, so the chord counts as
    // pressed.
    Frames(2);
    EXPECT_TRUE(pMod->IsPressed());
    EXPECT_TRUE(pMod->IsDown());
    EXPECT_EQ(pMod->GetValue(), 1.0f);
    Frame();
    EXPECT_FALSE(pMod->IsPressed());
    EXPECT_TRUE(pCombo->IsPressed()) << "one key pressed, the other held";
    // True for a sequence with both keys held, although its evaluated bDown flag is not set by a
    // key going down.
    EXPECT_TRUE(pCombo->IsDown());
    EXPECT_EQ(pCombo->GetValue(), 0.5f);
    Frame();
    EXPECT_FALSE(pMod->IsReleased()) << "F4 is still held";
    Frame();
    EXPECT_TRUE(pMod->IsReleased()) << "the chord ends when its second key goes up";
}
} // namespace
