// The guild screens: guild creation (its logo through the file browser), my
// guild with its colours and two sample members, and the settings pop-up.
// The game center serves no guild: nothing is sent and nothing is kept.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/ActorGuiInputs.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"

#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>
#include <utility>

#include <cmath>

namespace Thalk
{
namespace
{
// The owner names are the keys under which the Close methods drop a screen's subscriptions, so a
// screen has to subscribe and unsubscribe with the same one. CHANGE_GUILD_OWNER doubles as the
// name of the pop-up's root window, which GotoChangeGuild looks up.
constexpr const char* CREATE_GUILD_OWNER = "createguild";
constexpr const char* MY_GUILD_OWNER = "myguilde";
constexpr const char* CHANGE_GUILD_OWNER = "PopupChangeguild";
constexpr const char* GUILD_TAB = "TopMenu/Guild";
// CEGUI's notation for a colour at each of the four corners, as alpha, red, green, blue in hex.
// Equal corners give a flat colour: FFFF0000 is opaque red.
constexpr const char* RED = "tl:FFFF0000 tr:FFFF0000 bl:FFFF0000 br:FFFF0000";
constexpr const char* GREEN = "tl:FF00FF00 tr:FF00FF00 bl:FF00FF00 br:FF00FF00";
constexpr const char* BLUE = "tl:FF0000FF tr:FF0000FF bl:FF0000FF br:FF0000FF";
// Shared by the member rows and by the empty rows that pad the list, so that both are drawn alike.
constexpr const char* ROW_LOOK = "ThalkLook/SmallListboxItem";

// Pairs a window's full path with the key of its localised text.
struct SLabel
{
    const char* szWindow;
    const char* szKey;
};

constexpr SLabel CREATE_GUILD_LABELS[] = {
    {"createguild/decofond/decortitre/Title", "GUILDHEADER"}, {"createguild/decofond/nametitle", "GUILDNAME"},
    {"createguild/decofond/PresentTitle", "GUILDPRESENT"},    {"createguild/decofond/messagetitle", "MESSAGEOFDAY"},
    {"createguild/decofond/logoTitle", "GUILDLOGO"},          {"createguild/decofond/colortitle", "GUILDCOLOR"},
    {"createguild/decofond/editcolor", "EDITCOLOR"},          {"createguild/decofond/loadLogo", "UPLOAD"},
    {"createguild/decofond/ChangeLogo", "CHANGELOGO"},
};
constexpr SLabel MY_GUILD_LABELS[] = {
    {"myguilde/back/decorTitre/Title", "MYGUILDHEADER"},
    {"myguilde/back/guildquit", "QUITGUILD"},
    {"myguilde/back/speak", "SPEAK"},
    {"myguilde/back/Retro", "RETRO"},
    {"myguilde/back/Prom", "PROMO"},
    {"myguilde/back/reglages", "ADJUST"},
    {"myguilde/back/decorpresent/titlepresent", "GUILDPRESENT"},
    {"myguilde/back/MemberListTitle/Name", "NAME"},
    {"myguilde/back/MemberListTitle/grade", "RANK"},
    {"myguilde/back/MemberListTitle/Perso", "CHAR"},
    {"myguilde/back/MemberListTitle/Status", "STATUS"},
};
constexpr SLabel CHANGE_GUILD_LABELS[] = {
    {"PopupChangeguild/Window/Bando/Titre", "MODIF_GUIL"},
    {"PopupChangeguild/Window/LogoTitre", "GUILDLOGO"},
    {"PopupChangeguild/Window/Couleurs", "GUILDCOLOR"},
    {"PopupChangeguild/Window/Changer", "CHANGELOGO"},
    {"PopupChangeguild/Window/Upload", "UPLOAD"},
    {"PopupChangeguild/Window/PresentationTitre", "CHANGE_PRESENT"},
    {"PopupChangeguild/Window/MessageTitre", "CHANGE_MESS"},
    {"PopupChangeguild/Window/Valider", "VALIDE"},
    {"PopupChangeguild/Window/Annuler", "CANCEL"},
    {"PopupChangeguild/Window/Editer", "EDITCOLOR"},
};

// Taking the array by reference lets the compiler deduce N, so a label can be added to a table
// without a count to update.
template <std::size_t N> void SetLabels(const SLabel (&akLabels)[N])
{
    for (const SLabel& kLabel : akLabels)
        SetLocalizedTextIfPresent(kLabel.szWindow, kLabel.szKey);
}

// A window the layout lacks is skipped, so a changed layout loses a colour but doesn't stop the
// screen from opening.
void SetColour(const char* szWindow, const char* szColour)
{
    if (CEGUI::Window* pWindow = GuiData::GetWindow(szWindow))
        pWindow->setProperty("ImageColours", szColour);
}

// For decoration and titles lying over other windows: the mouse then acts on whatever is beneath
// them.
void SetMousePassThrough(const char* szWindow)
{
    if (CEGUI::Window* pWindow = GuiData::GetWindow(szWindow))
        pWindow->setMousePassThroughEnabled(true);
}
} // namespace

// Wraps the localised status in colour markup: 2 gives "#color#bc4c00FF", the text for INGAME,
// then "#/color#". The result is finished markup, so it must not be escaped before it is shown.
std::string CStateGuiStart::GetGuildStatusMarkup(std::int32_t iStatus)
{
    struct SStatus
    {
        const char* szColour;
        const char* szKey;
    };
    // The status number is the index here, so the order of the entries matters.
    static constexpr SStatus akStatus[] = {
        {"afadb8FF", "OFFLINE"}, {"469a1eFF", "ONLINE"}, {"bc4c00FF", "INGAME"}, {"fff508FF", "WAITING"}};
    // The upper bound is the last index of akStatus and has to grow with it. A number outside the
    // table gets a fixed text that is not localised.
    if (iStatus < 0 || iStatus > 3)
        return "#color#00000000UNDEFINED#/color#";
    const SStatus& kStatus = akStatus[iStatus];
    return std::string("#color#") + kStatus.szColour + GuiData::ToStdString(GuiData::GetLocalizedText(kStatus.szKey)) +
           "#/color#";
}

bool CStateGuiStart::GotoCreateGuild()
{
    LeaveCurrentScreen(UNDEFINED, false);
    SetNormalCursor();
    SetCurrentScreen(CREATEGUILD);
    if (!IsScreenHelpSeen(CREATEGUILD))
        ShowScreenHelp(CREATEGUILD);
    UpdateTopMenuTabs();
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    // The swatches, labels and subscriptions below address windows by their paths in this layout,
    // so they have to come after it is loaded.
    if (pGui == nullptr || !pGui->LoadLayout(std::string(LAYOUT_FOLDER) + GetScreenLayout(CREATEGUILD), true))
        return false;
    if (CEGUI::Window* pTab = GuiData::GetWindow(GUILD_TAB))
    {
        // Only notes which tab is to slide in and raises the flag; nothing here moves the tab.
        // CloseCreateGuild sets the matching slide-out pair.
        m_pTabSlideIn = pTab;
        m_bTabSlideIn = true;
    }
    for (const char* szSwatch :
         {"createguild/decofond/Color1", "createguild/decofond/Color2", "createguild/decofond/Color3"})
        SetColour(szSwatch, RED);
    SetLabels(CREATE_GUILD_LABELS);
    SubscribeCreateGuild();
    return true;
}

void CStateGuiStart::SubscribeCreateGuild()
{
    Subscribe<&CStateGuiStart::OpenFileBrowser>(Record("createguild/decofond/loadLogo"), Sdk::GuiEvent::Clicked());
    for (const char* szButton :
         {"createguild/decofond/editcolor", "createguild/decofond/loadLogo", "createguild/decofond/ChangeLogo"})
        SubscribeHandCursor(Record(szButton));
}

// Subscriptions are dropped while the layout is still loaded, and only then is the layout
// unloaded.
bool CStateGuiStart::CloseCreateGuild()
{
    if (CEGUI::Window* pTab = GuiData::GetWindow(GUILD_TAB))
    {
        m_pTabSlideOut = pTab;
        m_bTabSlideOut = true;
    }
    UnsubscribeByName(CREATE_GUILD_OWNER);
    SetNormalCursor();
    UnloadScreenLayout(GetScreenLayout(CREATEGUILD));
    return true;
}

bool CStateGuiStart::GotoMyGuild()
{
    LeaveCurrentScreen(UNDEFINED, false);
    SetNormalCursor();
    SetCurrentScreen(MYGUILD);
    if (!IsScreenHelpSeen(MYGUILD))
        ShowScreenHelp(MYGUILD);
    if (CEGUI::Window* pTab = GuiData::GetWindow(GUILD_TAB))
    {
        m_pTabSlideIn = pTab;
        m_bTabSlideIn = true;
    }
    UpdateTopMenuTabs();
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    if (pGui == nullptr || !pGui->LoadLayout(std::string(LAYOUT_FOLDER) + GetScreenLayout(MYGUILD), true))
        return false;
    // Comes before any row is built: AddGuildMemberRow and FillList both size rows with
    // m_fListItemHeight, and FillList adds nothing unless that height is above zero.
    MeasureListItemHeight();
    SetColour("myguilde/back/topcolor1", RED);
    SetColour("myguilde/back/bottomcolor1", RED);
    SetColour("myguilde/back/topcolor2", GREEN);
    SetColour("myguilde/back/bottomcolor2", GREEN);
    SetColour("myguilde/back/topcolor3", BLUE);
    SetColour("myguilde/back/bottomcolor3", BLUE);
    if (CEGUI::Window* pList = GuiData::GetWindow(GUILD_MEMBER_LIST))
    {
        pList->moveToFront();
        pList->activate();
    }
    SetLabels(MY_GUILD_LABELS);
    GuiData::SetTextByName("myguilde/back/decorpresent/present", "desc de la guilde ici");
    GuiData::SetTextByName("myguilde/back/decormessage/MessageTitle",
                           GuiData::ToStdString(GuiData::GetLocalizedText("MESSAGEOFDAY")) + "TODO DATE");
    GuiData::SetTextByName("myguilde/back/decormessage/Message", "message du jour ici");
    SetMousePassThrough("myguilde/back/MemberListTitle/deco");
    // Members go in before the padding, because FillList measures what the list already holds and
    // fills only the rest. Its last argument, 0, sets no limit on the number of padding rows.
    FillSampleGuildMembers();
    FillList(GUILD_MEMBER_LIST, ROW_LOOK, m_fListItemHeight, 0);
    SubscribeMyGuild();
    return true;
}

void CStateGuiStart::FillSampleGuildMembers()
{
    AddGuildMemberRow({"Brunhild", "Executioner", "Iron Oath", 2, 0});
    AddGuildMemberRow({"Tamsin", "Wizard", "Iron Oath", 0, 1});
}

// Builds one row as a list item holding a button, which in turn holds the text cells. Their names
// all start from the user name, as in Brunhild, BrunhildBut and BrunhildClass, so two rows need
// different user names.
void CStateGuiStart::AddGuildMemberRow(const GuildMemberRow& kRow)
{
    // The cast gives null both for a missing window and for one that is not an item list, so a
    // single test covers both.
    auto* pList = dynamic_cast<CEGUI::ItemListBase*>(GuiData::GetWindow(GUILD_MEMBER_LIST));
    if (pList == nullptr)
        return;
    auto* pItem = dynamic_cast<CEGUI::ItemEntry*>(CreateMenuWindow(ROW_LOOK, kRow.m_strUserName));
    if (pItem == nullptr)
        return;
    // The item itself is half transparent. The button and the cells also turn InheritsAlpha off,
    // otherwise the text would fade along with the row.
    pItem->setProperty("InheritsAlpha", "False");
    pItem->setProperty("Alpha", "0.5");
    pItem->setHeight(CEGUI::UDim(0.0f, m_fListItemHeight));
    CEGUI::Window* pButton = CreateMenuWindow("ThalkLook/ListButton", kRow.m_strUserName + "But");
    if (pButton == nullptr)
    {
        // The item has no parent yet, so no other window would destroy it; it has to be destroyed
        // here.
        CEGUI::WindowManager::getSingleton().destroyWindow(pItem);
        return;
    }
    pButton->setProperty("InheritsAlpha", "False");
    pButton->setID(static_cast<CEGUI::uint>(kRow.m_iButtonId));
    // Full width, and the row's height less one pixel: in a row of 20 pixels the button takes 19
    // and leaves a thin gap below.
    pButton->setSize(CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), CEGUI::UDim(1.0f, -1.0f)));
    pButton->setXPosition(CEGUI::UDim(0.0f, 0.0f));
    struct SCell
    {
        const char* szSuffix;
        std::string strText;
        float fX;
        bool bCentred;
    };
    // Name, class and guild are plain text and are escaped so that setText doesn't read them as
    // markup. The status is already markup and goes in as it is.
    const SCell akCells[] = {
        {"UserName", Sdk::EscapeGuiMarkup(kRow.m_strUserName), 0.01f, false},
        {"Class", Sdk::EscapeGuiMarkup(kRow.m_strClass), 0.2f, true},
        {"Guild", Sdk::EscapeGuiMarkup(kRow.m_strGuild), 0.5f, true},
        {"Status", GetGuildStatusMarkup(kRow.m_iStatus), 0.768f, false},
    };
    for (const SCell& kCell : akCells)
    {
        CEGUI::Window* pCell = CreateMenuWindow("ThalkLook/StaticText", kRow.m_strUserName + kCell.szSuffix);
        if (pCell == nullptr)
            continue;
        pCell->setProperty("Font", "Qlassik_TB-7");
        pCell->setProperty("InheritsAlpha", "False");
        if (kCell.bCentred)
            pCell->setProperty("HorzFormatting", "CentreAligned");
        pCell->setXPosition(CEGUI::UDim(kCell.fX, 0.0f));
        // Each cell is 0.3 of the button's width, measured from its fX. The centred class text
        // therefore sits around 0.35 (0.2 + 0.15) and the guild around 0.65.
        pCell->setWidth(CEGUI::UDim(0.3f, 0.0f));
        pCell->setHeight(CEGUI::UDim(1.0f, 0.0f));
        pCell->setText(Sdk::GuiUtf8ToCegui(kCell.strText));
        // A disabled window doesn't take clicks, so clicking the text reaches the button behind
        // it.
        pCell->setEnabled(false);
        pButton->addChild(pCell);
    }
    pItem->addChild(pButton);
    pList->addItem(pItem);
    // The button, not the item, is what gets recorded for sound and input, since it covers the
    // row. CloseMyGuild releases these records before it clears the list.
    if (Sdk::CGuiWindow* pRecord = AddListItemWindow(pButton))
        if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        {
            pGui->RegisterRollOverSound(pRecord);
            if (pGui->GetGuiInputs() != nullptr)
                pGui->GetGuiInputs()->RegisterWindow(pRecord);
        }
}

namespace
{
// The height of the list's rows, stacked.
float ContentHeight(const CEGUI::ItemListBase& kList)
{
    float fHeight = 0.0f;
    for (std::size_t i = 0; i < kList.getItemCount(); ++i)
        fHeight += kList.getItemFromIndex(i)->getPixelSize().d_height;
    return fHeight;
}
} // namespace

// Pads the list with empty rows until another would not fit. With a list of 100 pixels, rows of 20
// and two members (40), it adds three: after the second, 20 + 80 is not above 100, so a third goes
// in; then 20 + 100 is, and it stops.
void CStateGuiStart::FillList(const std::string& strList, const char* szLook, float fRowHeight, std::uint32_t uiMax)
{
    auto* pList = dynamic_cast<CEGUI::ItemListBase*>(GuiData::GetWindow(strList));
    // Written as a negated comparison so that NaN is refused too. A height of zero would never
    // fill the list, and with no limit the loop below would not end.
    if (pList == nullptr || !(fRowHeight > 0.0f))
        return;
    const float fListHeight = pList->getPixelSize().d_height;
    // Rounded down for the fit tests only; the rows are created with the unrounded height.
    const float fRow = std::floor(fRowHeight);
    std::string strFiller = "FILLLIST" + strList;
    if (!(fRow + ContentHeight(*pList) < fListHeight))
        return;
    for (std::uint32_t uiAdded = 0;;)
    {
        auto* pFiller = dynamic_cast<CEGUI::ItemEntry*>(CreateMenuWindow(szLook, strFiller));
        if (pFiller == nullptr)
            return;
        pFiller->setProperty("InheritsAlpha", "False");
        pFiller->setProperty("Alpha", "0.5");
        // Padding must not be selectable as if it were a member.
        pFiller->setSelectable(false);
        pFiller->setHeight(CEGUI::UDim(0.0f, fRowHeight));
        pList->addItem(pFiller);
        // Gives each padding row its own name by adding one more "o" to the previous one.
        strFiller += "o";
        ++uiAdded;
        // The content is measured again after each row. A uiMax of 0 means no limit; a uiMax of 1
        // stops after the first row.
        if (fRow + ContentHeight(*pList) > fListHeight || (uiMax >= 1 && uiAdded >= uiMax))
            return;
    }
}

void CStateGuiStart::SubscribeMyGuild()
{
    Subscribe<&CStateGuiStart::OnGotoChangeGuild>(Record("myguilde/back/reglages"), Sdk::GuiEvent::Clicked());
    for (const char* szButton : {"myguilde/back/reglages", "myguilde/back/Prom", "myguilde/back/Retro",
                                 "myguilde/back/speak", "myguilde/back/guildquit"})
        SubscribeHandCursor(Record(szButton));
    // std::pair deduces const char* for both members, so the four entries share one type although
    // their strings differ in length. The keys repeat those of the same headings in
    // MY_GUILD_LABELS and should change together with them.
    for (const auto& [szHead, szKey] : {std::pair{"myguilde/back/MemberListTitle/Name", "NAME"},
                                        std::pair{"myguilde/back/MemberListTitle/grade", "RANK"},
                                        std::pair{"myguilde/back/MemberListTitle/Perso", "CHAR"},
                                        std::pair{"myguilde/back/MemberListTitle/Status", "STATUS"}})
        SubscribeByName(MY_GUILD_OWNER, szHead, szKey, "", true);
}

// Takes the screen down from the outside in: subscriptions first, then the records of the row
// buttons, then the rows, and last the layout that contains the list.
bool CStateGuiStart::CloseMyGuild()
{
    if (CEGUI::Window* pTab = GuiData::GetWindow(GUILD_TAB))
    {
        m_pTabSlideOut = pTab;
        m_bTabSlideOut = true;
    }
    RemoveSubscriptions(MY_GUILD_OWNER);
    UnsubscribeByName(MY_GUILD_OWNER);
    if (CEGUI::Window* pList = GuiData::GetWindow(GUILD_MEMBER_LIST))
    {
        ReleaseListItemWindows(pList);
        GuiData::ClearList(pList);
    }
    UnloadScreenLayout(GetScreenLayout(MYGUILD));
    SetNormalCursor();
    return true;
}

bool CStateGuiStart::OnGotoChangeGuild(const CEGUI::EventArgs&)
{
    GotoChangeGuild();
    return true;
}

// Loads the pop-up's layout before leaving the current screen, so a failed load returns false with
// that screen still in place.
bool CStateGuiStart::GotoChangeGuild()
{
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    if (pGui == nullptr || !pGui->LoadLayout(std::string(LAYOUT_FOLDER) + GetScreenLayout(MYGUILDMODIF), true))
        return false;
    LeaveCurrentScreen(UNDEFINED, false);
    SetNormalCursor();
    SetCurrentScreen(MYGUILDMODIF);
    if (!IsScreenHelpSeen(MYGUILDMODIF))
        ShowScreenHelp(MYGUILDMODIF);
    UpdateTopMenuTabs();
    if (CEGUI::Window* pRoot = GuiData::GetWindow(CHANGE_GUILD_OWNER))
    {
        // Keeps the pop-up above the windows that are not marked always on top, and makes it the
        // active one.
        pRoot->setAlwaysOnTop(true);
        pRoot->activate();
    }
    SetMousePassThrough("PopupChangeguild/Window/Bando/Titre");
    SetLabels(CHANGE_GUILD_LABELS);
    SetNormalCursor();
    SubscribeChangeGuild();
    return true;
}

void CStateGuiStart::SubscribeChangeGuild()
{
    Subscribe<&CStateGuiStart::OnChangeGuildCancel>(Record("PopupChangeguild/Window/Annuler"),
                                                    Sdk::GuiEvent::MouseClick());
    Subscribe<&CStateGuiStart::OnChangeGuildValidate>(Record("PopupChangeguild/Window/Valider"),
                                                      Sdk::GuiEvent::MouseClick());
    for (const char* szButton :
         {"PopupChangeguild/Window/Valider", "PopupChangeguild/Window/Annuler", "PopupChangeguild/Window/Editer",
          "PopupChangeguild/Window/Upload", "PopupChangeguild/Window/Changer"})
        SubscribeHandCursor(Record(szButton));
}

// Validating keeps nothing of what was entered, as cancelling.
bool CStateGuiStart::OnChangeGuildValidate(const CEGUI::EventArgs&)
{
    // Going back means opening my guild anew: the layout is loaded, and the rows and subscriptions
    // are made again.
    GotoMyGuild();
    return true;
}

bool CStateGuiStart::OnChangeGuildCancel(const CEGUI::EventArgs&)
{
    GotoMyGuild();
    return true;
}

// Touches no tab, unlike the other two Close methods, because GotoChangeGuild starts no slide-in
// either.
bool CStateGuiStart::CloseChangeGuild()
{
    UnsubscribeByName(CHANGE_GUILD_OWNER);
    UnloadScreenLayout(GetScreenLayout(MYGUILDMODIF));
    SetNormalCursor();
    return true;
}
} // namespace Thalk
