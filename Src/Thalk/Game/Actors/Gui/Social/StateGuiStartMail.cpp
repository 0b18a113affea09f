// The mail screen: the list of mails with sender, subject, date and a delete
// cross, the message area of the selected one and the write-mail pop-up.
// The game center speaks no mail: the screen shows three sample mails,
// sends nothing and keeps nothing.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/ActorGuiInputs.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"

#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiToolTip.h"

#include <CEGUI/CEGUI.h>

#include <cstdio>
#include <utility>

namespace Thalk
{
namespace
{
constexpr const char* MAIL_OWNER = "mail";
constexpr const char* WRITE_MAIL_OWNER = "WriteMail";
// This row of the layout serves as a pattern. GotoMail reads the place and width of its cells and
// then hides it, and AddMailRow builds the real rows from those numbers.
constexpr const char* MAIL_TEMPLATE = "mail/fond/BGListMail/ListMail/Item";
// The template cells, in the order of the kept columns.
constexpr const char* MAIL_CELLS[4] = {"Subject", "Sender", "Date", "Cross"};
// The order counts: SubscribeMail gives entry 0 the write-mail pop-up and entries 1 to 3 the
// handler without effect, and it pairs them with MAIL_BUTTON_HINTS by index.
constexpr const char* MAIL_BUTTONS[4] = {"mail/fond/NewMail/button", "mail/fond/BackMail/button",
                                         "mail/fond/TransMail/button", "mail/fond/RepMails/button"};
// The buttons' tool tips, then the column heads' (keys in the buttons' order).
constexpr const char* MAIL_BUTTON_HINTS[4] = {"WRITEMAIL", "REPLYMAIL", "REPLAYTOALL", "TRANSFERTMAIL"};
constexpr std::pair<const char*, const char*> MAIL_HEAD_HINTS[] = {
    {"mail/fond/recpTitle/Subject", "SUBJECT"},    {"mail/fond/recpTitle/exped", "SENDER"},
    {"mail/fond/recpTitle/date", "DATE"},          {"mail/fond/recpTitle/Supp", "DELETE"},
    {"mail/fond/titlemessagebox/exped", "SENDER"}, {"mail/fond/titlemessagebox/date", "DATE"},
};
// Entry 0 is the field that OpenWriteMail activates, so the recipient has to stay first.
constexpr const char* WRITE_MAIL_FIELDS[3] = {"WriteMail/back/DecoTo/text", "WriteMail/back/DecoSubject/text",
                                              "WriteMail/back/DecoMessage/text"};
constexpr const char* ROW_FONT = "Qlassik_TB-7";
constexpr const char* CONTENT_FONT = "Qlassik_TB-10";
// The placeholder word after a mail's number in the message area.
constexpr const char* MAIL_BODY_WORD = " Lorem";

// Gives null when the event carries no window, so the callers test the result before they use it.
CEGUI::Window* EventWindow(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs != nullptr ? pArgs->window : nullptr;
}

// The child of the row button with that ID (0 subject, 1 sender, 2 date).
CEGUI::Window* CellOf(CEGUI::Window* pButton, unsigned uiId)
{
    // Looks at direct children and takes the first match. The delete cross has an ID too, its
    // mail's number, so in mail 1 both the sender cell and the cross have ID 1. The cell wins
    // because AddMailRow adds it before the cross. A null button gives null.
    for (std::size_t i = 0; pButton != nullptr && i < pButton->getChildCount(); ++i)
        if (pButton->getChildAtIdx(i)->getID() == uiId)
            return pButton->getChildAtIdx(i);
    return nullptr;
}
} // namespace

CStateGuiStart::MailEntry::MailEntry(std::int32_t iNumber, std::string strSubject, std::string strSender,
                                     std::string strDate)
    : m_iNumber(iNumber), m_strSubject(std::move(strSubject)), m_strSender(std::move(strSender)),
      m_strDate(std::move(strDate))
{
}

// The order of the steps matters. AddMailRow needs the row height and the columns, so both are
// measured before the sample mails are filled in, and SubscribeMail walks the rows of the list, so
// it comes after the filling. Nothing is touched if the screen does not open.
bool CStateGuiStart::GotoMail(const CEGUI::EventArgs&)
{
    if (!OpenScreen(MAIL, true))
        return false;
    MeasureListItemHeight();
    for (int i = 0; i < 4; ++i)
        if (CEGUI::Window* pCell = GuiData::GetWindow(std::string(MAIL_TEMPLATE) + "/" + MAIL_CELLS[i]))
        {
            // Position and width lie side by side: column i uses slots 2i and 2i + 1, so the
            // cross, column 3, uses 6 and 7. Just the relative part is kept and a pixel offset in
            // the layout is dropped. A cell missing from the layout leaves its two slots as they
            // were.
            m_afMailColumns[2 * i] = pCell->getXPosition().d_scale;
            m_afMailColumns[2 * i + 1] = pCell->getWidth().d_scale;
        }
    SetVisibleIfPresent(MAIL_TEMPLATE, false);
    SetLocalizedTextIfPresent("mail/fond/recpTitle/exped", "SENDER");
    SetLocalizedTextIfPresent("mail/fond/recpTitle/Subject", "SUBJECT");
    SetLocalizedTextIfPresent("mail/fond/Bando/Titre", "MAIL");
    SetLocalizedTextIfPresent("mail/fond/recpTitle/date", "DATE");
    SetLocalizedTextIfPresent("mail/fond/recpTitle/Supp", "DELETE");
    SetLocalizedTextIfPresent("mail/fond/titlemessagebox/date", "DATE");
    SetLocalizedTextIfPresent("mail/fond/titlemessagebox/exped", "SENDER");
    GuiData::SetTextByName(MAIL_CONTENT, "");
    FillSampleMails();
    SetNormalCursor();
    SubscribeMail();
    return true;
}

// The numbers must run from 0 without gaps in the order of adding. SubscribeMailRows finds a row's
// button by comparing its ID with the row's index, and OnMailRowClicked selects the row by that
// same number.
bool CStateGuiStart::FillSampleMails()
{
    const MailEntry akEntries[SAMPLE_MAIL_COUNT] = {
        {0, "Welcome to the game center", "Skarvel", "12/03/2009"},
        {1, "Our guild recruits", "Guild Master", "--/--/----"},
        {2, "A match tonight?", "A friend", "--/--/----"},
    };
    for (const MailEntry& kEntry : akEntries)
        AddMailRow(kEntry);
    return true;
}

// Builds one row from the inside out: text cells and cross go into a button, the button into the
// row, the row into the list. The click on the button itself is not subscribed here;
// SubscribeMailRows does that once the rows stand.
void CStateGuiStart::AddMailRow(const MailEntry& kEntry)
{
    auto* pList = dynamic_cast<CEGUI::ItemListBase*>(GuiData::GetWindow(MAIL_LIST));
    if (pList == nullptr)
        return;
    // The prefix takes 12 characters and an int at most 11, so with the closing zero 24 of the 32
    // are used.
    char szRow[32];
    std::snprintf(szRow, sizeof(szRow), "MAIL_number_%d", kEntry.m_iNumber);
    const std::string strRow = szRow;
    // Even numbers get the plain look and odd ones the red one, so of the three samples mail 1 is
    // red.
    auto* pRow = dynamic_cast<CEGUI::ItemEntry*>(CreateMenuWindow(
        kEntry.m_iNumber % 2 == 0 ? "ThalkLook/SmallListboxItem" : "ThalkLook/SmallListboxItemRed10", strRow));
    if (pRow == nullptr)
        return;
    // The row is drawn half transparent. The button and the text cells switch off the inherited
    // alpha as well, otherwise the text would fade along with the background.
    pRow->setProperty("InheritsAlpha", "False");
    pRow->setProperty("Alpha", "0.5");
    pRow->setHeight(CEGUI::UDim(0.0f, m_fListItemHeight));
    pRow->setWidth(CEGUI::UDim(1.0f, 0.0f));
    CEGUI::Window* pButton = CreateMenuWindow("ThalkLook/ListButton", strRow + "But");
    if (pButton == nullptr)
    {
        // The row is not in the list yet, so clearing the list later would not reach it; it has to
        // be destroyed here.
        CEGUI::WindowManager::getSingleton().destroyWindow(pRow);
        return;
    }
    pButton->setProperty("InheritsAlpha", "False");
    // The mail's number travels as the window ID, which is how the click handler learns which mail
    // was meant.
    pButton->setID(static_cast<CEGUI::uint>(kEntry.m_iNumber));
    pButton->setSize(CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), CEGUI::UDim(1.0f, 0.0f)));
    pButton->setXPosition(CEGUI::UDim(0.0f, 0.0f));
    // The pointers refer to the strings of kEntry, which outlives this call. The order is that of
    // the first three measured columns, and the index becomes the cell ID that CellOf looks for.
    const std::pair<const char*, const std::string*> akCells[3] = {
        {"Sub", &kEntry.m_strSubject}, {"Send", &kEntry.m_strSender}, {"Date", &kEntry.m_strDate}};
    for (unsigned i = 0; i < 3; ++i)
    {
        CEGUI::Window* pCell = CreateMenuWindow("ThalkLook/StaticText", strRow + akCells[i].first);
        // A cell that cannot be made is left out and the row is still shown; OnMailRowClicked
        // copes with a missing sender or date.
        if (pCell == nullptr)
            continue;
        pCell->setProperty("Font", ROW_FONT);
        pCell->setProperty("InheritsAlpha", "False");
        if (i == 2)
            pCell->setProperty("HorzFormatting", "CentreAligned");
        pCell->setID(i);
        pCell->setXPosition(CEGUI::UDim(m_afMailColumns[2 * i], 0.0f));
        pCell->setWidth(CEGUI::UDim(m_afMailColumns[2 * i + 1], 0.0f));
        pCell->setHeight(CEGUI::UDim(1.0f, 0.0f));
        // Escaped before the conversion, so that a bracket in a subject or a sender is shown as
        // text and not read as markup.
        pCell->setText(Sdk::GuiUtf8ToCegui(Sdk::EscapeGuiMarkup(*akCells[i].second)));
        // Clicks go to the row button.
        pCell->setEnabled(false);
        pButton->addChild(pCell);
    }
    CEGUI::Window* pCross = CreateMenuWindow("ThalkLook/CrossDeleteButton", strRow + "Cross");
    if (pCross != nullptr)
    {
        pCross->setID(static_cast<CEGUI::uint>(kEntry.m_iNumber));
        pCross->setXPosition(CEGUI::UDim(m_afMailColumns[6], 0.0f));
        pCross->setWidth(CEGUI::UDim(m_afMailColumns[7], 0.0f));
        pCross->setHeight(CEGUI::UDim(1.0f, 0.0f));
        pButton->addChild(pCross);
    }
    pRow->addChild(pButton);
    pList->addItem(pRow);
    if (Sdk::CGuiWindow* pCrossRecord = AddListItemWindow(pCross))
    {
        // The cross gets its handler while the row is built, so a refill brings it back without a
        // further step, unlike the row button.
        Subscribe<&CStateGuiStart::OnMailDeleteClicked>(pCrossRecord, Sdk::GuiEvent::Clicked());
        SubscribeHandCursor(pCrossRecord);
    }
}

// Must run after each filling of the list, since new row buttons have no click handler until then.
// A missing list counts as nothing to do.
bool CStateGuiStart::SubscribeMailRows()
{
    auto* pList = dynamic_cast<CEGUI::ItemListBase*>(GuiData::GetWindow(MAIL_LIST));
    if (pList == nullptr)
        return true;
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    for (std::size_t i = 0; i < pList->getItemCount(); ++i)
    {
        CEGUI::ItemEntry* pRow = pList->getItemFromIndex(i);
        CEGUI::Window* pButton = nullptr;
        // Row i holds the button with ID i. A row without such a child is passed over below.
        for (std::size_t j = 0; j < pRow->getChildCount() && pButton == nullptr; ++j)
            if (pRow->getChildAtIdx(j)->getID() == i)
                pButton = pRow->getChildAtIdx(j);
        Sdk::CGuiWindow* pRecord = AddListItemWindow(pButton);
        if (pRecord == nullptr)
            continue;
        Subscribe<&CStateGuiStart::OnMailRowClicked>(pRecord, Sdk::GuiEvent::MouseClick());
        // Without the gui actor the rows still react to clicks; they just miss the roll-over sound
        // and the registration with the inputs.
        if (pGui != nullptr)
        {
            pGui->RegisterRollOverSound(pRecord);
            if (pGui->GetGuiInputs() != nullptr)
                pGui->GetGuiInputs()->RegisterWindow(pRecord);
        }
    }
    return true;
}

// Selects the clicked row and fills the message area from the row's own cells, as no list of mails
// is kept beside the windows.
bool CStateGuiStart::OnMailRowClicked(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pButton = EventWindow(args);
    auto* pList = dynamic_cast<CEGUI::ItemListBase*>(GuiData::GetWindow(MAIL_LIST));
    if (pButton == nullptr || pList == nullptr)
        return true;
    const unsigned uiNumber = pButton->getID();
    // The button covers the whole row, so the selection is set by hand. Clearing first leaves one
    // row selected, and the count check keeps a number beyond the list from being selected.
    if (auto* pListbox = dynamic_cast<CEGUI::ItemListbox*>(pList))
    {
        pListbox->clearAllSelections();
        if (uiNumber < pList->getItemCount())
            pListbox->selectRange(uiNumber, uiNumber);
    }
    const CEGUI::Window* pSender = CellOf(pButton, 1);
    const CEGUI::Window* pDate = CellOf(pButton, 2);
    // The sender cell holds escaped text already: it goes in as it shows.
    GuiData::SetTextByName("mail/fond/titlemessagebox/exped",
                           Sdk::GuiUtf8ToCegui(CGuiToolTip::GetFormattedLocalizedText(
                               "MESSAGEOF", {{"NAME", pSender != nullptr ? GuiData::GetText(pSender) : ""}})));
    // A row without a date cell empties the field, so the date of the mail shown before does not
    // linger.
    GuiData::SetTextByName("mail/fond/titlemessagebox/date", pDate != nullptr ? pDate->getText() : CEGUI::String());
    if (CEGUI::Window* pContent = GuiData::GetWindow(MAIL_CONTENT))
    {
        pContent->setProperty("Font", CONTENT_FONT);
        // The text takes 14 characters plus at most 10 digits and the closing zero, well within
        // 48. Mail 2 reads "Mail Numero : 2 Lorem".
        char szText[48];
        std::snprintf(szText, sizeof(szText), "Mail Numero : %u", uiNumber);
        pContent->setText(CEGUI::String(szText) + MAIL_BODY_WORD);
    }
    return true;
}

// Just notes the wish. Refilling at once would release the subscription and destroy the cross
// while its own click is still being handled; RefillMailsIfAsked does the work later. The event's
// window is not looked at, so any cross leads to the same refill.
bool CStateGuiStart::OnMailDeleteClicked(const CEGUI::EventArgs&)
{
    m_bMailRefillAsked = true;
    return false;
}

void CStateGuiStart::RefillMailsIfAsked()
{
    if (!m_bMailRefillAsked)
        return;
    // Cleared before the work, so several clicks in between lead to one refill, and an ask made
    // without a list is dropped.
    m_bMailRefillAsked = false;
    CEGUI::Window* pList = GuiData::GetWindow(MAIL_LIST);
    if (pList == nullptr)
        return;
    // The records of the crosses and buttons are released while their windows still exist;
    // clearing the list first would leave them pointing at destroyed windows.
    ReleaseListItemWindows(pList);
    GuiData::ClearList(pList);
    FillSampleMails();
    SubscribeMailRows();
}

bool CStateGuiStart::OnMailButtonWithoutEffect(const CEGUI::EventArgs&)
{
    return true;
}

void CStateGuiStart::SubscribeMail()
{
    Subscribe<&CStateGuiStart::OpenWriteMail>(Record(MAIL_BUTTONS[0]), Sdk::GuiEvent::Clicked());
    for (int i = 1; i < 4; ++i)
        Subscribe<&CStateGuiStart::OnMailButtonWithoutEffect>(Record(MAIL_BUTTONS[i]), Sdk::GuiEvent::Clicked());
    // The owner key groups these subscriptions, so CloseMail can drop them together by that name.
    for (int i = 0; i < 4; ++i)
        SubscribeByName(MAIL_OWNER, MAIL_BUTTONS[i], MAIL_BUTTON_HINTS[i], "", true);
    for (const auto& [szWindow, szKey] : MAIL_HEAD_HINTS)
        SubscribeByName(MAIL_OWNER, szWindow, szKey, "", true);
    SubscribeMailRows();
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    for (const char* szButton : MAIL_BUTTONS)
    {
        if (pGui != nullptr)
            pGui->RegisterWindow(szButton);
        SubscribeHandCursor(Record(szButton));
    }
}

bool CStateGuiStart::OpenWriteMail(const CEGUI::EventArgs&)
{
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    // The tests run from left to right: a pop-up already open or a missing actor stops before the
    // layout is loaded a second time. The flag is set after a successful load, so a failed one can
    // be tried again.
    if (m_bWriteMailOpen || pGui == nullptr || !pGui->LoadLayout(std::string(LAYOUT_FOLDER) + WRITE_MAIL_LAYOUT, true))
        return true;
    m_bWriteMailOpen = true;
    if (CEGUI::Window* pRoot = GuiData::GetWindow(WRITE_MAIL_OWNER))
        pRoot->moveToFront();
    SetLocalizedTextIfPresent("WriteMail/back/DecoTo/Title", "TO");
    SetLocalizedTextIfPresent("WriteMail/back/Bando/Title", "WRITENEWMAIL");
    SetLocalizedTextIfPresent("WriteMail/back/DecoSubject/Title", "SUBJECT");
    SetLocalizedTextIfPresent("WriteMail/back/Send", "SEND");
    for (const char* szField : WRITE_MAIL_FIELDS)
    {
        GuiData::SetTextByName(szField, "");
        Subscribe<&CStateGuiStart::OnMailFieldActivated>(Record(szField), Sdk::GuiEvent::Activated());
        Subscribe<&CStateGuiStart::OnMailFieldDeactivated>(Record(szField), Sdk::GuiEvent::Deactivated());
    }
    // Comes after the handlers are subscribed, so that the activation of the first field already
    // lights up its frame.
    if (CEGUI::Window* pTo = GuiData::GetWindow(WRITE_MAIL_FIELDS[0]))
        pTo->activate();
    Subscribe<&CStateGuiStart::OnWriteMailSend>(Record("WriteMail/back/Send"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnWriteMailClose>(Record("WriteMail/back/Bando/Close"), Sdk::GuiEvent::Clicked());
    return true;
}

// May be called at any time, as the flag makes a second call do nothing; CloseMail relies on that
// when no pop-up was opened.
void CStateGuiStart::CloseWriteMail()
{
    if (!m_bWriteMailOpen)
        return;
    m_bWriteMailOpen = false;
    UnsubscribeByName(WRITE_MAIL_OWNER);
    UnloadScreenLayout(WRITE_MAIL_LAYOUT);
}

// What was typed goes nowhere: the game center has no mail.
bool CStateGuiStart::OnWriteMailSend(const CEGUI::EventArgs&)
{
    CloseWriteMail();
    return true;
}

bool CStateGuiStart::OnWriteMailClose(const CEGUI::EventArgs&)
{
    CloseWriteMail();
    return true;
}

// The alpha goes to the parent, the frame around the field, so the field being typed in stands out
// at 1.0 while one that was left falls back to 0.5.
bool CStateGuiStart::OnMailFieldActivated(const CEGUI::EventArgs& args)
{
    if (CEGUI::Window* pField = EventWindow(args); pField != nullptr && pField->getParent() != nullptr)
        pField->getParent()->setProperty("Alpha", "1.0");
    return true;
}

bool CStateGuiStart::OnMailFieldDeactivated(const CEGUI::EventArgs& args)
{
    if (CEGUI::Window* pField = EventWindow(args); pField != nullptr && pField->getParent() != nullptr)
        pField->getParent()->setProperty("Alpha", "0.5");
    return true;
}

// Takes the screen down in the reverse direction: the pop-up first, then subscriptions, rows and
// text, and the layout last, because the steps before it still look up windows by name.
bool CStateGuiStart::CloseMail()
{
    CloseWriteMail();
    RemoveSubscriptions(MAIL_OWNER);
    UnsubscribeByName(MAIL_OWNER);
    if (CEGUI::Window* pTab = GuiData::GetWindow("TopMenu/Mail"))
    {
        // The tab is handed over through these two members; nothing is moved here.
        m_pTabSlideOut = pTab;
        m_bTabSlideOut = true;
    }
    // An ask still pending is forgotten, so no refill follows for a screen that has been closed.
    m_bMailRefillAsked = false;
    if (CEGUI::Window* pList = GuiData::GetWindow(MAIL_LIST))
    {
        ReleaseListItemWindows(pList);
        GuiData::ClearList(pList);
    }
    GuiData::SetTextByName(MAIL_CONTENT, "");
    UnloadScreenLayout(GetScreenLayout(MAIL));
    SetNormalCursor();
    return true;
}
} // namespace Thalk
