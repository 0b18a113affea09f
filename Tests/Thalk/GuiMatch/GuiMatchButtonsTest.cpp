/*
 * Checks the shortcut labels, cool-down display and action buttons of the match HUD. The first
 * tests call static helpers with tables of inputs and expected results, so they need no window.
 * The later ones use a fixture that starts the game's GUI, build a CGuiMatch, call Init and then
 * read back the CEGUI windows it filled. Init has to come first there, because the labels, the
 * button table and the root window are all read after it. Expected button positions, action
 * indexes and counts are written out as numbers, so a change to the HUD's tables must be repeated
 * here.
 */
#include "HudTestHost.h"

#include "Sdk/Input/InputKeyCode.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/HeroOrders.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Gui/GameGuiFixture.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/Match/GuiCoolDown.h"
#include "Thalk/Gui/Match/GuiManagerButtonImpl.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Gui/Match/GuiShortcutLabels.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace
{
using Thalk::CGuiCoolDown;
using Thalk::CGuiManagerButtonImpl;
using Thalk::CGuiMatch;

// Lets the tables name keys by text, so that no test depends on the numeric value of a key code.
std::int32_t Code(const char* szName)
{
    return Sdk::EInputKey::FromName(szName);
}

// ---- Shortcut key labels ----

TEST(GuiMatchKeyLabel, EveryKeyNameGivesItsLabel)
{
    // Keypad keys share the label of their main-keyboard twin, as KEY_NUMPAD1 and KEY_1 both give
    // "1". Long names become at most four characters, as KEY_ESCAPE gives "ESCA". Mouse and pad
    // inputs are valid codes but have an empty label.
    const std::pair<const char*, const char*> akCases[] = {{"KEY_ESCAPE", "ESCA"},
                                                           {"KEY_SPACE", "SPAC"},
                                                           {"KEY_LSHIFT", "LSHI"},
                                                           {"KEY_F12", "F12"},
                                                           {"KEY_A", "A"},
                                                           {"KEY_1", "1"},
                                                           {"KEY_NUMPAD0", "0"},
                                                           {"KEY_NUMPAD1", "1"},
                                                           {"KEY_NUMPAD9", "9"},
                                                           {"KEY_NUMPADENTER", "ENTR"},
                                                           {"KEY_RETURN", "ENTR"},
                                                           {"KEY_NUMPADEQUALS", "="},
                                                           {"KEY_EQUALS", "="},
                                                           {"KEY_NUMPADCOMMA", ","},
                                                           {"KEY_COMMA", ","},
                                                           {"KEY_MINUS", "-"},
                                                           {"KEY_SUBTRACT", "-"},
                                                           {"KEY_SLASH", "/"},
                                                           {"KEY_DIVIDE", "/"},
                                                           {"KEY_ADD", "+"},
                                                           {"KEY_MULTIPLY", "*"},
                                                           {"KEY_LBRACKET", "["},
                                                           {"KEY_RBRACKET", "]"},
                                                           {"KEY_SEMICOLON", ";"},
                                                           {"KEY_APOSTROPHE", "'"},
                                                           {"KEY_GRAVE", "`"},
                                                           {"KEY_BACKSLASH", "\\"},
                                                           {"KEY_AT", "@"},
                                                           {"KEY_COLON", ":"},
                                                           {"KEY_UNDERLINE", "_"},
                                                           {"KEY_LCONTROL", "LCTR"},
                                                           {"KEY_RCONTROL", "RCTR"},
                                                           {"KEY_PRIOR", "PGUP"},
                                                           {"KEY_NEXT", "PGDN"},
                                                           {"KEY_DELETE", "SUPP"},
                                                           {"KEY_OEM_102", "OEM"},
                                                           {"KEY_ABNT_C1", "ABC1"},
                                                           {"KEY_ABNT_C2", "ABC2"},
                                                           {"KEY_PREVTRACK", "PTRA"},
                                                           {"KEY_NEXTTRACK", "NTRA"},
                                                           {"KEY_MEDIASTOP", "MSTO"},
                                                           {"KEY_VOLUMEDOWN", "VOLD"},
                                                           {"KEY_MEDIASELECT", "MSEL"},
                                                           {"KEY_TAB", "TAB"},
                                                           {"MOUSE_LEFT", ""},
                                                           {"MOUSE_MIDDLE", ""},
                                                           {"PAD_CROSS", ""},
                                                           {"PAD_SELECT", ""}};
    for (const auto& [szKey, szLabel] : akCases)
    {
        // The rows that expect an empty label would also pass for a name that resolved to no key,
        // so the name itself is checked first.
        ASSERT_NE(Code(szKey), Sdk::EInputKey::NONE) << szKey;
        EXPECT_EQ(CGuiMatch::GetKeyLabel(Code(szKey)), szLabel) << szKey;
    }
    // Codes outside the range, below zero, at COUNT and far above it, must give an empty label, so
    // callers need no range check of their own.
    for (std::int32_t iCode : {-1, static_cast<int>(Sdk::EInputKey::COUNT), 100000})
        EXPECT_EQ(CGuiMatch::GetKeyLabel(iCode), "") << iCode;
    // Sweeps the whole keyboard range, both ends included, so a key absent from the table above
    // still has to have a label of one to four characters.
    for (std::int32_t iCode = Sdk::EInputKey::FIRST_KEYBOARD; iCode <= Sdk::EInputKey::LAST_KEYBOARD; ++iCode)
    {
        const std::string strLabel = CGuiMatch::GetKeyLabel(iCode);
        EXPECT_FALSE(strLabel.empty()) << Sdk::EInputKey::GetName(iCode);
        EXPECT_LE(strLabel.size(), 4u) << Sdk::EInputKey::GetName(iCode);
    }
}

TEST(GuiMatchKeyLabel, ActionNamesAreFoundWithoutRegardToCase)
{
    // Index 18 is the answer for a name that is not found, null and empty included. Apart from
    // case the match is exact: "UseFX1 " with its trailing space fails, and so does "UseFX6",
    // since the spell actions end at UseFX5 with index 10.
    const std::pair<const char*, std::int32_t> akCases[] = {
        {"OpenMap", 0},  {"openmap", 0}, {"OpenChat", 1},  {"MoveAction", 2}, {"AttackAction", 5},
        {"UseFx1", 6},   {"USEFX5", 10}, {"UseItem1", 11}, {"UseItem6", 16},  {"ManipulateAction", 17},
        {"Unknown", 18}, {"UseFX6", 18}, {"", 18},         {"UseFX1 ", 18},   {nullptr, 18}};
    for (const auto& [szName, iIndex] : akCases)
        EXPECT_EQ(Thalk::GetShortcutActionIndex(szName), iIndex) << (szName ? szName : "(null)");
    // The round trip holds only if every index has its own name. With a name used twice, the later
    // index would not come back as itself.
    for (std::int32_t i = 0; i < Thalk::SHORTCUT_ACTION_COUNT; ++i)
        EXPECT_EQ(Thalk::GetShortcutActionIndex(Thalk::GetShortcutActionIndexName(i)), i);
    // An index past the names gives null and not an empty string, so callers that print the name
    // must check it.
    EXPECT_EQ(Thalk::GetShortcutActionIndexName(19), nullptr);
}

// ---- Cool-downs and button rules, without windows ----

TEST(GuiMatchCoolDown, WholeSecondsLeftAreShownAndZeroIsNot)
{
    EXPECT_EQ(CGuiCoolDown::FormatSeconds(12), "12");
    EXPECT_EQ(CGuiCoolDown::FormatSeconds(1), "1");
    EXPECT_EQ(CGuiCoolDown::FormatSeconds(0), "");
    EXPECT_EQ(CGuiCoolDown::FormatSeconds(-3), "");
    // Values outside 0 to 1 are pulled to the nearer end, infinity included. NaN compares false
    // with everything, so a clamp made of plain comparisons could let it through; here it must
    // become 0.
    const std::pair<float, float> akFractions[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f},    {-0.5f, 0.0f},
                                                   {7.0f, 1.0f}, {NAN, 0.0f},  {INFINITY, 1.0f}};
    for (const auto& [fIn, fOut] : akFractions)
        EXPECT_FLOAT_EQ(CGuiCoolDown::ClampFraction(fIn), fOut) << fIn;
}

TEST(GuiMatchCoolDown, TheHerosCooldownGivesWholeSecondsAndTheShareLeft)
{
    struct CCase
    {
        // The total is in seconds while the elapsed time is in milliseconds, as the rows below
        // show.
        float m_fTotal;
        float m_fElapsedMs;
        std::int32_t m_iSeconds;
        float m_fRatio;
    };
    // In the first row 10 s less 8100 ms leaves 1.9 s, which shows as 1 second and a share of 1.9
    // / 10 = 0.19. Seconds are cut, not rounded: 0.9 s left gives 0, although the share is still
    // 0.09.
    const CCase akCases[] = {
        {10.0f, 8100.0f, 1, 0.19f}, {10.0f, 9100.0f, 0, 0.09f}, {12.5f, 500.0f, 12, 0.96f}, {10.0f, 10000.0f, 0, 0.0f}};
    for (const CCase& kCase : akCases)
    {
        Thalk::CHero kHero;
        kHero.SetCooldown(Thalk::CHero::REST_COOLDOWN_KEY, kCase.m_fTotal);
        kHero.StepCooldowns(kCase.m_fElapsedMs);
        // Neither start value can be a correct result, so a GetCooldown that writes nothing fails
        // the checks below.
        std::int32_t iSeconds = -1;
        float fRatio = -1.0f;
        kHero.GetCooldown(Thalk::CHero::REST_COOLDOWN_KEY, iSeconds, fRatio);
        // The text is empty once less than a whole second is left, even while the cool-down still
        // runs. The check on the number itself comes next and catches a wrong count that this
        // choice between the two texts would hide.
        EXPECT_EQ(CGuiCoolDown::FormatSeconds(iSeconds), iSeconds ? std::to_string(kCase.m_iSeconds) : "")
            << kCase.m_fElapsedMs;
        EXPECT_EQ(iSeconds, kCase.m_iSeconds) << kCase.m_fElapsedMs;
        // The share comes from float arithmetic on the remaining time, so it is compared with a
        // tolerance.
        EXPECT_NEAR(fRatio, kCase.m_fRatio, 0.001f) << kCase.m_fElapsedMs;
    }
}

TEST(GuiMatchButtons, GreyedWhenUnusableDeadOrAnElixirAfterThePreparation)
{
    struct CCase
    {
        std::int32_t m_iKind;
        bool m_bUsable;
        bool m_bNoLife;
        bool m_bElixir;
        // The sign carries the meaning: zero or more means the preparation still counts as
        // running, and a negative value means it is over.
        float m_fPreparationLeft;
        bool m_bGreyed;
    };
    using namespace Thalk;
    // Being unusable or having no life greys a button by itself. The preparation matters only for
    // an elixir in an item slot: 0.0 leaves it usable and -0.1 greys it, while a plain item, or a
    // spell slot with the elixir flag set, stays usable at -0.1.
    const CCase akCases[] = {
        {USE_KIND_ATTACK, true, false, false, -1.0f, false},    {USE_KIND_ATTACK, false, false, false, -1.0f, true},
        {USE_KIND_REST, true, true, false, -1.0f, true},        {USE_KIND_ITEM_SLOT, true, false, true, 5.0f, false},
        {USE_KIND_ITEM_SLOT, true, false, true, 0.0f, false},   {USE_KIND_ITEM_SLOT, true, false, true, -0.1f, true},
        {USE_KIND_ITEM_SLOT, true, false, false, -0.1f, false}, {USE_KIND_FX_SLOT, true, false, true, -0.1f, false},
    };
    for (const CCase& kCase : akCases)
    {
        CGuiButtonState kState;
        kState.m_bUsable = kCase.m_bUsable;
        kState.m_bNoLife = kCase.m_bNoLife;
        kState.m_bElixir = kCase.m_bElixir;
        kState.m_fPreparationLeft = kCase.m_fPreparationLeft;
        EXPECT_EQ(CGuiManagerButtonImpl::IsGreyed(kCase.m_iKind, kState), kCase.m_bGreyed)
            << kCase.m_iKind << " " << kCase.m_bUsable << kCase.m_bNoLife << kCase.m_bElixir << " "
            << kCase.m_fPreparationLeft;
    }
}

TEST(GuiMatchButtons, CountsFreeSlotPicturesAndTheSpinningOverlay)
{
    EXPECT_EQ(CGuiManagerButtonImpl::FormatAmount(0), "") << "an empty slot shows no 0";
    EXPECT_EQ(CGuiManagerButtonImpl::FormatAmount(3), "3");
    const std::string strIdle = CGuiManagerButtonImpl::SPELL_OPEN;
    struct CCase
    {
        const char* m_szCurrent;
        bool m_bPoints;
        const char* m_szNext;
    };
    // An empty result means the picture stays as it is. Otherwise each step swaps open for close
    // and also brings the colour in line with the points: a coloured picture without points turns
    // grey, and a grey one with points turns coloured. The last row is a slot that holds a spell,
    // whose picture must not be touched.
    const CCase akCases[] = {
        {"ThalkLook/Sort_Open", false, CGuiManagerButtonImpl::SPELL_CLOSE_GREY},
        {"ThalkLook/Sort_Open", true, ""},
        {"Competence_griser/Sort_Open_Gris", true, CGuiManagerButtonImpl::SPELL_CLOSE},
        {"Competence_griser/Sort_Close_Gris", true, CGuiManagerButtonImpl::SPELL_OPEN},
        {"Competence_griser/Sort_Close_Gris", false, ""},
        {"Competence_01/Fireball", false, ""},
    };
    for (const CCase& kCase : akCases)
        EXPECT_EQ(CGuiManagerButtonImpl::GetFreeSlotImage(kCase.m_szCurrent, strIdle, kCase.m_bPoints), kCase.m_szNext)
            << kCase.m_szCurrent << " " << kCase.m_bPoints;
    // The angle grows by 3 per 1000 ms, so 500 ms more takes it from 3.0 to 4.5. When the spell is
    // not active the old angle and the elapsed time are both ignored.
    EXPECT_FLOAT_EQ(CGuiManagerButtonImpl::NextOverlayAngle(true, 0.0f, 1000), 3.0f);
    EXPECT_FLOAT_EQ(CGuiManagerButtonImpl::NextOverlayAngle(true, 3.0f, 500), 4.5f);
    EXPECT_FLOAT_EQ(CGuiManagerButtonImpl::NextOverlayAngle(false, 4.5f, 500), 0.0f) << "a stopped spell resets";
}

// ---- On the game's GUI ----

using CKeyHost = GuiMatchTest::CHudHost;

// Runs the HUD on the game's GUI without a drawing device and looks windows up by their path name.
class GuiMatchButtonWindows : public Test::CGameGuiTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitNull());
        // The current GUI system is shared static state, so each test has to point it at the
        // system of its own fixture.
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    }
    void TearDown() override
    {
        // Cleared before the base class tears the GUI down, so the static pointer does not outlast
        // this fixture's GUI system and reach the next test.
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        ::Test::CGameGuiTest::TearDown();
    }
    static CEGUI::Window* Window(const std::string& strName) { return GuiData::GetWindow(strName); }
    static std::string Text(const std::string& strName) { return GuiData::GetText(Window(strName)); }
};

// Binds keys by action index, lets Init write the labels and reads them back from the layout's
// windows.
TEST_F(GuiMatchButtonWindows, LabelsShowTheBoundKeysAndNothingForAnUnboundAction)
{
    // Declared before the HUD, so it is destroyed after it and its key bindings are there for the
    // HUD's whole life.
    CKeyHost kHost;
    // The indexes are those of the action names: 6 to 10 are the spells and 11 to 16 the items.
    // Index 8, the third spell, is left out on purpose for the check on an unbound action.
    kHost.m_mapKeys = {{6, Code("KEY_1")},       {7, Code("KEY_NUMPAD2")}, {11, Code("KEY_SPACE")},
                       {12, Code("KEY_DELETE")}, {13, Code("MOUSE_LEFT")}, {16, Code("KEY_0")}};
    CGuiMatch kHud;
    kHud.Init(CGuiMatch::CSettings());
    EXPECT_EQ(Text("Match/Sort1_Img/ShortCut1"), "1");
    EXPECT_EQ(Text("Match/Sort2_Img/ShortCut2"), "2");
    EXPECT_EQ(Text("Match/Sort3_Img/ShortCut3"), "") << "no key: no label, not \"0\"";
    EXPECT_EQ(Text("Match/Invent1/ShortCut1"), "SPAC");
    EXPECT_EQ(Text("Match/Invent2/ShortCut2"), "SUPP");
    EXPECT_EQ(Text("Match/Invent3/ShortCut3"), "") << "a mouse button has no label";
    // A real binding to the 0 key does show "0", which is why an unbound action must not.
    EXPECT_EQ(Text("Match/Invent6/ShortCut6"), "0");
    for (CEGUI::Window* pLabel : kHud.GetShortcutLabels())
    {
        ASSERT_NE(pLabel, nullptr);
        EXPECT_EQ(pLabel->getFont()->getName(), "Typo_SC");
    }

    // Any non-null value would do as a start. It makes the null seen afterwards proof that
    // SetShortcutLabel wrote the slot, and the pointer is never followed here.
    CEGUI::Window* pSlot = reinterpret_cast<CEGUI::Window*>(&kHud);
    kHud.SetShortcutLabel("Match/Sort9_Img/ShortCut9", "UseFX1", pSlot);
    EXPECT_EQ(pSlot, nullptr) << "a missing window leaves its slot empty";
}

// Fixes the order of the button table, which the index checks here and GetSpellButton rely on.
TEST_F(GuiMatchButtonWindows, TheButtonsOfTheTableFindTheirWindows)
{
    CGuiMatch kHud;
    kHud.Init(CGuiMatch::CSettings());
    const CGuiManagerButtonImpl* pButtons = kHud.GetButtonManager();
    ASSERT_NE(pButtons, nullptr);
    const auto& vButtons = pButtons->GetButtons();
    // The 37 entries are 6 actions, 6 item slots, 5 spell slots and 20 team-box pictures, in that
    // order.
    ASSERT_EQ(vButtons.size(), 37u);
    using namespace Thalk;
    const std::int32_t aiKinds[] = {USE_KIND_ATTACK, USE_KIND_MANIPULATE, USE_KIND_MOVE,
                                    USE_KIND_REST,   USE_KIND_STOP,       USE_KIND_TELEPORT};
    std::size_t uiCoolDowns = 0;
    for (std::size_t i = 0; i < vButtons.size(); ++i)
    {
        const CGuiActionButton& kButton = vButtons[i];
        if (i < 6)
            EXPECT_EQ(kButton.m_iKind, aiKinds[i]) << i;
        else if (i < 12)
            EXPECT_EQ(kButton.m_iKind, USE_KIND_ITEM_SLOT) << i;
        else if (i < 17)
            EXPECT_EQ(kButton.m_iKind, USE_KIND_FX_SLOT) << i;
        else
            EXPECT_EQ(kButton.m_iKind, USE_KIND_NONE) << i;
        EXPECT_NE(kButton.m_pImage, nullptr) << i;
        EXPECT_NE(kButton.m_pColour, nullptr) << i;
        // Only the first 17 entries can be clicked. The team-box pictures have no check box, so
        // code that walks the table must allow for a null one.
        if (i < 17)
        {
            // Stops the test here on a null check box, because the next line follows the pointer.
            ASSERT_NE(kButton.m_pCheckBox, nullptr) << i << " " << kButton.m_pImage->getNamePath();
            EXPECT_TRUE(kButton.m_pCheckBox->isUserStringDefined(CGuiMatch::HUD_MARK)) << i;
        }
        else
        {
            EXPECT_EQ(kButton.m_pCheckBox, nullptr) << i;
            EXPECT_FALSE(kButton.m_pImage->isVisible()) << "team-box pictures start hidden";
        }
        EXPECT_EQ(kButton.m_pAmount != nullptr, kButton.m_iKind == USE_KIND_ITEM_SLOT) << i;
        uiCoolDowns += kButton.m_pCoolDown ? 1 : 0;
    }
    EXPECT_EQ(uiCoolDowns, 13u) << "rest, teleport, six items, five spells";
    // Starts at the first spell slot and runs to the end, since spell slots and team-box pictures
    // alike begin with the free-slot picture.
    for (std::size_t i = 12; i < vButtons.size(); ++i)
        EXPECT_EQ(std::string(vButtons[i].m_pImage->getProperty("Image").c_str()), "ThalkLook/Sort_Open") << i;
    // Spell slot n is table entry 12 + n, for n from 0 to 4; any other n gives null. The result
    // points into the vector itself, so it holds only while the vector is not resized.
    EXPECT_EQ(pButtons->GetSpellButton(0), &vButtons[12]);
    EXPECT_EQ(pButtons->GetSpellButton(4), &vButtons[16]);
    EXPECT_EQ(pButtons->GetSpellButton(5), nullptr);
    EXPECT_EQ(pButtons->GetSpellButton(-1), nullptr);
    EXPECT_EQ(pButtons->GetPendingKind(), USE_KIND_NONE) << "no controller without a match";

    CGuiManagerButtonImpl& kButtons = *kHud.GetButtonManager();
    // The handler is called directly with hand-made mouse arguments. It tells the button by the
    // window in them, so no cursor position is needed.
    CEGUI::MouseEventArgs kClick(vButtons[12].m_pCheckBox);
    kClick.button = CEGUI::RightButton;
    EXPECT_FALSE(kButtons.OnButtonClicked(kClick)) << "a right click does nothing";
    kClick.button = CEGUI::LeftButton;
    EXPECT_TRUE(kButtons.OnButtonClicked(kClick));
    kClick.window = kHud.GetRoot();
    EXPECT_FALSE(kButtons.OnButtonClicked(kClick)) << "not a button";
    // 17 check boxes with three events each give 51 subscriptions; the 20 team-box pictures add
    // none.
    EXPECT_EQ(kButtons.GetSubscriptionCount(), 3u * 17u) << "click, enter and leave per check box";
}

TEST_F(GuiMatchButtonWindows, TheShadeCoversTheShareLeftAndTheTimerShowsOnlyWholeSeconds)
{
    CGuiMatch kHud;
    kHud.Init(CGuiMatch::CSettings());
    CEGUI::Window* pButton = CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticImage", "TestButton");
    kHud.GetRoot()->addChild(pButton);
    {
        // Lives in its own block so that its destructor has run before the button's children are
        // searched below.
        CGuiCoolDown kCoolDown(pButton, kHud.GetRoot());
        CEGUI::Window* pTimer = kCoolDown.GetTimerText();
        CEGUI::Window* pShade = kCoolDown.GetShade();
        ASSERT_NE(pTimer, nullptr);
        ASSERT_NE(pShade, nullptr);
        // The timer text has no parent until there is a number to show, whereas the shade hangs on
        // the button from the start and is merely hidden.
        EXPECT_EQ(pTimer->getParent(), nullptr);
        EXPECT_EQ(pShade->getParent(), pButton);
        EXPECT_FALSE(pShade->isVisible());

        kCoolDown.Update(12, 0.75f);
        EXPECT_EQ(pTimer->getParent(), kHud.GetRoot());
        EXPECT_TRUE(pTimer->isVisible());
        EXPECT_EQ(std::string(pTimer->getText().c_str()), "12");
        EXPECT_TRUE(pShade->isVisible());
        // The share left is used directly as the shade's relative height, so 0.75 covers three
        // quarters of the button.
        EXPECT_FLOAT_EQ(pShade->getHeight().d_scale, 0.75f);
        // CEGUI writes colours as alpha, red, green, blue in hex, so each corner is black at about
        // half opacity.
        EXPECT_EQ(std::string(pShade->getProperty("ImageColours").c_str()),
                  "tl:80000000 tr:80000000 bl:80000000 br:80000000");

        // The number and the shade are independent: with 0 whole seconds the timer is hidden and
        // detached, yet the shade still covers its 0.99.
        kCoolDown.Update(0, 0.99f);
        EXPECT_EQ(pTimer->getParent(), nullptr) << "0.99 s left: no number";
        EXPECT_FALSE(pTimer->isVisible());
        EXPECT_FLOAT_EQ(pShade->getHeight().d_scale, 0.99f);

        kCoolDown.ShowFull();
        EXPECT_FLOAT_EQ(pShade->getHeight().d_scale, 1.0f);
        EXPECT_FALSE(pTimer->isVisible()) << "an unavailable entry never shows a number";
        kCoolDown.Clear();
        EXPECT_FALSE(pShade->isVisible());
        EXPECT_EQ(pTimer->getParent(), nullptr);
    }
    // The button outlives its cool-down display, so a shade left behind would stay as its child.
    for (std::size_t i = 0; i < pButton->getChildCount(); ++i)
        EXPECT_EQ(std::string(pButton->getChildAtIdx(i)->getName().c_str()).find(CGuiCoolDown::SHADE_SUFFIX),
                  std::string::npos)
            << "the shade goes with its display";
    CEGUI::WindowManager::getSingleton().destroyWindow(pButton);
}
// A learnt spell's slot shows its picture and overlays however often it is
// shown (the shop's purchase, then the step that runs it, then a change of
// viewed hero), and a slot shown free again keeps none of them.
TEST_F(GuiMatchButtonWindows, ALearntSpellsSlotShowsItsPictureAndOneSetOfOverlays)
{
    CGuiMatch kHud;
    kHud.Init(CGuiMatch::CSettings());
    CGuiManagerButtonImpl& kButtons = *kHud.GetButtonManager();
    // A reference into the button table, not a copy, so every check below sees the slot as the
    // latest ShowSlotSpell left it.
    const Thalk::CGuiActionButton& kSlot = *kButtons.GetSpellButton(1);
    ASSERT_NE(kSlot.m_pCheckBox, nullptr);
    // The check box has children of its own, so overlays are counted against this starting number.
    const std::size_t uiChildren = kSlot.m_pCheckBox->getChildCount();
    Thalk::FX kShield("ManaShield");
    kShield.m_iLaunchType = Thalk::FX::LAUNCH_ACTIVABLE_ON_OFF;
    kShield.m_strCompetence = "Competence_01";
    kShield.m_strLogo = "Fireball";
    Thalk::FX kBolt("FrostBolt");
    kBolt.m_strCompetence = "Competence_01";
    kBolt.m_strLogo = "FrostBolt";

    // Without removal of the earlier overlays, three calls would leave six of them instead of two.
    for (int iTimes = 0; iTimes < 3; ++iTimes)
        kButtons.ShowSlotSpell(1, &kShield, true);
    EXPECT_EQ(std::string(kSlot.m_pImage->getProperty("Image").c_str()), "Competence_01/Fireball");
    EXPECT_TRUE(kSlot.m_bActivable);
    ASSERT_NE(kSlot.m_pOverlay, nullptr);
    EXPECT_EQ(kSlot.m_vpOverlays.size(), 2u) << "an activable's and an ultimate's, once";
    EXPECT_EQ(kSlot.m_pCheckBox->getChildCount(), uiChildren + 2);

    // Going straight from one spell to another must also drop the first one's overlays, with no
    // free state in between.
    kButtons.ShowSlotSpell(1, &kBolt, false);
    EXPECT_EQ(std::string(kSlot.m_pImage->getProperty("Image").c_str()), "Competence_01/FrostBolt");
    EXPECT_FALSE(kSlot.m_bActivable);
    EXPECT_EQ(kSlot.m_pOverlay, nullptr);
    EXPECT_EQ(kSlot.m_pCheckBox->getChildCount(), uiChildren) << "a plain spell has no overlay";

    // Puts an overlay back first, so that the empty list after the null spell shows it was removed
    // and not merely absent.
    kButtons.ShowSlotSpell(1, &kShield, false);
    kButtons.ShowSlotSpell(1, nullptr, false);
    EXPECT_EQ(std::string(kSlot.m_pImage->getProperty("Image").c_str()), "ThalkLook/Sort_Open");
    EXPECT_TRUE(kSlot.m_vpOverlays.empty());
    EXPECT_EQ(kSlot.m_pCheckBox->getChildCount(), uiChildren);
    // Slots run from 0 to 4. These two calls have no check after them; they need only return
    // without touching a slot that does not exist.
    kButtons.ShowSlotSpell(5, &kShield, true);
    kButtons.ShowSlotSpell(-1, &kShield, true);
}

} // namespace
