/*
 * Checks how binding texts become key trees and what the parser warns about on the way. Parse()
 * sends a text through CreateVirtualKey and has Describe() write the resulting tree back as text,
 * so that a whole tree is compared as one string, while Warnings() joins the messages m_output
 * gathered meanwhile. Since m_output keeps adding up, it has to be empty before each text whose
 * messages are read. The last two tests look at the key objects themselves, for their count,
 * class, shared state and ownership.
 */
#include "InputTestSupport.h"

#include "Sdk/Input/InputCommand.h"
#include "Sdk/Input/InputKeyManager.h"
#include "Sdk/Input/Win32/InputStateMouse.h"

#include <memory>
#include <string>

namespace K = Sdk::EInputKey;

namespace
{
// A key tree written back as text: SINGLE(KEY_A), UP(KEY_A), MOD(key,modifier),
// COMBO(children), MULTI(children), VIRTUAL<mode>[alternatives].
std::string Describe(Sdk::CInputKey* pKey)
{
    if (pKey == nullptr)
    {
        return "null";
    }
    if (auto* pDevice = Sdk::DynamicCast<Sdk::CInputKeyDevice>(pKey))
    {
        return std::string(pDevice->TriggersOnPress() ? "SINGLE(" : "UP(") + K::GetName(pDevice->GetKeyCode()) + ")";
    }
    // Whatever is not a device key must be a group here, since pGroup is used without a null test.
    // The virtual root is a group too, so its alternatives are gathered by this loop before its
    // own class is looked at.
    auto* pGroup = Sdk::DynamicCast<Sdk::CInputKeyGroup>(pKey);
    std::string strChildren;
    for (int i = 0; i < pGroup->GetKeyCount(); ++i)
    {
        strChildren += (i != 0 ? "," : "") + Describe(pGroup->GetKey(i));
    }
    if (auto* pVirtual = Sdk::DynamicCast<Sdk::CInputKeyVirtual>(pKey))
    {
        // The mode is written as its number; in the table 0 goes with no word before the
        // parenthesis, 1 with CONTINUOUS and 2 with STATE.
        return "VIRTUAL" + std::to_string(pVirtual->GetMode()) + "[" + strChildren + "]";
    }
    if (Sdk::IsKindOf<Sdk::CInputKeyMod>(pKey))
    {
        return "MOD(" + strChildren + ")";
    }
    if (Sdk::IsKindOf<Sdk::CInputKeyCombo>(pKey))
    {
        return "COMBO(" + strChildren + ")";
    }
    // Any group that is not a virtual key, a chord or a sequence ends up here, so a new group
    // class needs its own branch above. Delays and tolerances are not written: two sequences of
    // the same keys with 300 and 500 read the same.
    return "MULTI(" + strChildren + ")";
}

class BindingParser : public ::Test::CInputTest
{
protected:
    void SetUp() override
    {
        ::Test::CInputTest::SetUp();
        ASSERT_TRUE(InitManager());
        // Drops what the start of the manager may have reported, so the tests count the parser's
        // messages alone.
        m_output.Clear();
    }

    std::string Parse(const std::string& strText)
    {
        std::unique_ptr<Sdk::CInputKeyVirtual> pKey(
            m_manager.GetKeyManager()->CreateVirtualKey(m_manager.GetCommandManager(), "Command", strText));
        // The text is complete before pKey deletes the tree, so the result holds nothing of it.
        return Describe(pKey.get());
    }

    std::string Warnings() const
    {
        std::string strWarnings;
        for (const auto& kMessage : m_output.Messages())
        {
            // A message of another level fails the test but is still joined, so the comparison
            // shows its text as well.
            EXPECT_EQ(kMessage.iLevel, Sdk::OUTPUT_WARNING);
            strWarnings += (strWarnings.empty() ? "" : "\n") + kMessage.strText;
        }
        return strWarnings;
    }
};

struct CCase
{
    const char* szText;
    const char* szKey;
    const char* szWarning;
};

// Expected warnings quote the text with its spaces taken out: "(SINGLE KEY_A)" comes back as
// "(SINGLEKEY_A)". A mode word on a later alternative does not change the root, so
// "(SINGLE,KEY_A)|STATE(SINGLE,KEY_B)" stays at mode 0.
const CCase CASES[] = {
    // Good texts.
    {"(SINGLE,KEY_A)", "VIRTUAL0[SINGLE(KEY_A)]", ""},
    {"  continuous ( single , key_w )  ", "VIRTUAL1[SINGLE(KEY_W)]", ""},
    {"STATE(DOWN,MOUSE_LEFT)", "VIRTUAL2[SINGLE(MOUSE_LEFT)]", ""},
    {"(UP,PAD_CROSS)", "VIRTUAL0[UP(PAD_CROSS)]", ""},
    {"(SINGLE,2#KEY_A)", "VIRTUAL0[SINGLE(KEY_A)]", ""},
    {"(MOD,(SINGLE,KEY_F4),(SINGLE,KEY_LMENU))", "VIRTUAL0[MOD(SINGLE(KEY_F4),SINGLE(KEY_LMENU))]", ""},
    {"(COMBO,500,(SINGLE,KEY_A),(SINGLE,KEY_B))|(SINGLE,KEY_C)",
     "VIRTUAL0[COMBO(SINGLE(KEY_A),SINGLE(KEY_B)),SINGLE(KEY_C)]", ""},
    {"(SINGLE,KEY_ESCAPE) | (SINGLE,KEY_RETURN) | (SINGLE,KEY_SPACE) | (SINGLE,MOUSE_LEFT)",
     "VIRTUAL0[SINGLE(KEY_ESCAPE),SINGLE(KEY_RETURN),SINGLE(KEY_SPACE),SINGLE(MOUSE_LEFT)]", ""},
    {"(MULTI,100,(SINGLE,KEY_A),(SINGLE,KEY_B))", "VIRTUAL0[MULTI(SINGLE(KEY_A),SINGLE(KEY_B))]", ""},
    {"(SINGLE,KEY_A)|STATE(SINGLE,KEY_B)", "VIRTUAL0[SINGLE(KEY_A),SINGLE(KEY_B)]", ""},
    {"(mod,(combo,300,(single,key_a),(single,key_b)),(single,key_lshift))",
     "VIRTUAL0[MOD(COMBO(SINGLE(KEY_A),SINGLE(KEY_B)),SINGLE(KEY_LSHIFT))]", ""},
    // Nothing bound, without a message.
    {"()", "null", ""},
    {"(SINGLE,KEY_FOO)", "null", ""},
    // Syntax errors quote the text of the step that failed.
    {"(SINGLE,KEY_A", "null", "Syntax error : Missing \")\" in \"(SINGLE,KEY_A\""},
    {"(HOLD,KEY_A)", "null", "Syntax error : Missing \"<TYPE>\" in \"(HOLD,KEY_A)\""},
    {"(SINGLE,A)", "null", "Syntax error : Missing \"<KEY>\" in \"(SINGLE,A)\""},
    {"SINGLE,KEY_A)", "null", "Syntax error : Missing \"(\" in \"SINGLE,KEY_A)\""},
    {"(SINGLE KEY_A)", "null", "Syntax error : Missing \",\" in \"(SINGLEKEY_A)\""},
    {"(MULTI,0100,(SINGLE,KEY_A))", "null", "Syntax error : Missing \"Tolerance\" in \"(MULTI,0100,(SINGLE,KEY_A))\""},
    {"(MULTI,10a,(SINGLE,KEY_A))", "null", "Syntax error : Missing \"Tolerance\" in \"(MULTI,10a,(SINGLE,KEY_A))\""},
    {"(MULTI,100)", "null", "Syntax error : Missing \",\" in \"(MULTI,100)\""},
    {"(COMBO,500)", "null", "Syntax error : Missing \",\" in \"(COMBO,500)\""},
    {"(MOD,(SINGLE,KEY_A))", "null", "Syntax error : Missing \"(\" in \"\""},
    {"(MOD,(SINGLE,KEY_A),(SINGLE,B))", "null", "Syntax error : Missing \"<KEY>\" in \"(SINGLE,B))\""},
    // A later alternative that fails is left out.
    {"(SINGLE,KEY_A)|(SINGLE,NOPE)", "VIRTUAL0[SINGLE(KEY_A)]",
     "Syntax error : Missing \"<KEY>\" in \"(SINGLE,NOPE)\""},
    {"(SINGLE,KEY_A)||(SINGLE,KEY_B)", "VIRTUAL0[SINGLE(KEY_A)]", "Syntax error : Missing \"(\" in \"\""},
    // A parenthesis in a sequence's delay.
    {"(COMBO,5),(SINGLE,KEY_A))", "null", "Syntax error : Missing \"Delay\" in \"(COMBO,5),(SINGLE,KEY_A))\""},
    {"(COMBO,(5,(SINGLE,KEY_A))", "null", "Syntax error : Missing \"Delay\" in \"(COMBO,(5,(SINGLE,KEY_A))\""},
    // A sequence keeps the keys parsed before the one that fails.
    {"(COMBO,500,(SINGLE,KEY_A),(HOLD,KEY_B))", "VIRTUAL0[COMBO(SINGLE(KEY_A))]",
     "Syntax error : Missing \"<TYPE>\" in \"(HOLD,KEY_B))\""},
};

TEST_F(BindingParser, TableOfGoodAndBadTexts)
{
    for (const CCase& kCase : CASES)
    {
        SCOPED_TRACE(kCase.szText);
        // Without this, the warning of one row would be joined to those of the next and fail it.
        m_output.Clear();
        EXPECT_EQ(Parse(kCase.szText), kCase.szKey);
        EXPECT_EQ(Warnings(), kCase.szWarning);
    }
}

TEST_F(BindingParser, OverlongAndDeepTextsGiveAWarningAndNoKey)
{
    std::string strDeep;
    for (int i = 0; i < 10000; ++i)
    {
        // Five characters a turn make 50000, far over the 4096 allowed. One message is expected,
        // about the length and not about the nesting.
        strDeep += "(MOD,";
    }
    EXPECT_EQ(Parse(strDeep), "null");
    ASSERT_EQ(m_output.Messages().size(), 1u);
    EXPECT_NE(m_output.Messages()[0].strText.find("more than 4096"), std::string::npos);

    m_output.Clear();
    std::string strNested = "(SINGLE,KEY_A)";
    for (int i = 0; i < Sdk::CInputKeyManager::MAX_NESTING + 1; ++i)
    {
        // Each turn adds 21 characters to the first 14. With the limit of 32 named in the warning,
        // 33 turns give 14 + 33 * 21 = 707, short enough that the nesting is what gets refused and
        // not the length.
        strNested = "(MOD," + strNested + ",(SINGLE,KEY_B))";
    }
    ASSERT_LE(strNested.size(), Sdk::CInputKeyManager::MAX_TEXT_LENGTH);
    EXPECT_EQ(Parse(strNested), "null");
    EXPECT_NE(Warnings().find("Nesting deeper than 32"), std::string::npos);

    m_output.Clear();
    std::string strNestable = "(SINGLE,KEY_A)";
    // Two turns below the limit must still parse, and without a message.
    for (int i = 0; i < Sdk::CInputKeyManager::MAX_NESTING - 2; ++i)
    {
        strNestable = "(MOD," + strNestable + ",(SINGLE,KEY_B))";
    }
    EXPECT_NE(Parse(strNestable), "null");
    EXPECT_EQ(Warnings(), "");
}

TEST_F(BindingParser, NestedSequencesWithAParenthesisInTheirDelayAreRefused)
{
    // Each level used to read its inner sequence's keys a second time.
    std::string strText = "(SINGLE,KEY_A)";
    for (int i = 0; i < 16; ++i)
    {
        // The inner sequence has "5)" where its delay belongs, the shape the table refuses. It is
        // the outer sequence's first key, so the outer one survives empty while the text nested
        // further in adds no key.
        strText = "(COMBO,1,(COMBO,5)," + strText + "))";
    }
    ASSERT_LE(strText.size(), Sdk::CInputKeyManager::MAX_TEXT_LENGTH);
    // The outer sequence keeps the keys read before the one refused: none.
    EXPECT_EQ(Parse(strText), "VIRTUAL0[COMBO()]");
    EXPECT_NE(Warnings().find("Missing \"Delay\""), std::string::npos);
}

TEST_F(BindingParser, SequenceHoldsAtMostItsKeyCount)
{
    std::string strText = "(COMBO,10";
    for (int i = 0; i < 300; ++i)
    {
        // 300 keys of 11 characters, with the 10 around them, make 3310 and fit the length limit.
        // The count is also past 255, so one cut to eight bits would show as 44.
        strText += ",(UP,KEY_A)";
    }
    strText += ")";
    ASSERT_LE(strText.size(), Sdk::CInputKeyManager::MAX_TEXT_LENGTH);
    std::unique_ptr<Sdk::CInputKeyVirtual> pKey(
        m_manager.GetKeyManager()->CreateVirtualKey(nullptr, "Command", strText));
    ASSERT_NE(pKey, nullptr);
    EXPECT_EQ(pKey->GetSignal(), nullptr) << "built without a command manager";
    EXPECT_EQ(pKey->GetKey(0)->GetClassDesc(), Sdk::CInputKeyCombo::GetStaticClassDesc());
    EXPECT_EQ(Sdk::DynamicCast<Sdk::CInputKeyGroup>(pKey->GetKey(0))->GetKeyCount(), 300);
    // The root answers for keys two levels down, through the sequence it holds.
    EXPECT_TRUE(pKey->UsesKey(K::KEY_A));
    EXPECT_FALSE(pKey->UsesKey(K::KEY_B));
}

TEST_F(BindingParser, KeysComeOnTheirDeviceStates)
{
    Sdk::CInputKeyVirtualManager& kKeys = *m_manager.GetKeyManager();
    std::unique_ptr<Sdk::CInputKey> pKeyboard(kKeys.CreateKey(K::KEY_A, true));
    std::unique_ptr<Sdk::CInputKey> pMouse(kKeys.CreateKey("mouse_right", true));
    std::unique_ptr<Sdk::CInputKey> pPad(kKeys.CreateKey(K::PAD_SELECT, false));
    EXPECT_TRUE(Sdk::IsExactClass<Sdk::CInputKeyKeyboard>(pKeyboard.get()));
    EXPECT_TRUE(Sdk::IsExactClass<Sdk::CInputKeyMouse>(pMouse.get()));
    EXPECT_TRUE(Sdk::IsExactClass<Sdk::CInputKeyPad>(pPad.get()));
    // The key refers to the manager's own mouse state and has no copy of it, which is how it sees
    // the buttons read in each frame.
    EXPECT_EQ(static_cast<Sdk::CInputKeyDevice*>(pMouse.get())->GetState(),
              static_cast<Sdk::CInputStateDevice*>(m_manager.GetMouseState()));
    EXPECT_EQ(kKeys.CreateKey(K::NONE, true), nullptr);
    EXPECT_EQ(kKeys.CreateKey(static_cast<K::CType>(176), true), nullptr);
    // The unique_ptr has to let go first, or the key would be deleted twice. DestroyKey then sets
    // the caller's pointer to null.
    Sdk::CInputKey* pDestroyed = pKeyboard.release();
    kKeys.DestroyKey(pDestroyed);
    EXPECT_EQ(pDestroyed, nullptr);
}
} // namespace
