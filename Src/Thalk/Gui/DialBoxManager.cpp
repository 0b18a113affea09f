/*
 * Shows message boxes from three layout roots: an information box driven by a stack of ids, an OK
 * box and a Yes/No box. Asking stores the callbacks, drops the previous question's subscriptions,
 * sets and lays out the texts, subscribes the answers and shows the root last; a click or a key
 * hides it before the callback runs. Custom boxes are registered in advance and borrow the Yes/No
 * root when their window's event fires. Windows are looked up by name through the game host, so
 * without a host or GUI system the lookups give null and the steps on those windows are skipped.
 */
#include "Thalk/Gui/DialBoxManager.h"

#include "Sdk/File/Path.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiSystem.h"

#include <CEGUI/CEGUI.h>

namespace Thalk
{
namespace
{
std::unique_ptr<MarrakDialBoxManager> s_pInstance;

const char DIAL_BOX_LAYOUT[] = "Gui/Layouts/MainMenu/DialBox.layout";
const char OK_BOX_LAYOUT[] = "Gui/Layouts/MainMenu/OkDialBox.layout";
const char YES_NO_BOX_LAYOUT[] = "Gui/Layouts/MainMenu/YesNoDialBox.layout";
const char DIAL_BOX[] = "DialBox";
const char OK_BOX[] = "OkDialBox";
const char YES_NO_BOX[] = "YesNoDialBox";
const char OK_BUTTON[] = "OkDialBox/Choix/Ok";
const char YES_BUTTON[] = "YesNoDialBox/Choix/Yes";
const char NO_BUTTON[] = "YesNoDialBox/Choix/No";
const char TITLE_FONT[] = "Qlassik_TB-10";
const char TEXT_FONT[] = "Qlassik_TB-8";
const char MOUSE_CONTEXT[] = "MarrakMouse";
const char KEY_CONTEXT[] = "MarrakKey";
const char CAMERA_CONTEXT[] = "CameraFree";

// CEGUI scan codes of the answering keys.
constexpr unsigned int SCAN_ESCAPE = 1;
constexpr unsigned int SCAN_RETURN = 28;
constexpr unsigned int SCAN_NUMPAD_ENTER = 156;
constexpr int CURSOR_NORMAL = 0;
constexpr int CURSOR_HAND = 1;
// A text taller than this share of the box's width widens the box.
constexpr float TEXT_HEIGHT_PER_WIDTH = 0.8f;

enum class EAnswer
{
    None,
    Yes,
    No,
};

// Casts to the key arguments, so an event of another kind gives None. Escape is No, both Enter
// keys are Yes.
EAnswer AnswerOfKey(const CEGUI::EventArgs& args)
{
    const auto* pKey = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    if (pKey == nullptr)
        return EAnswer::None;
    switch (static_cast<unsigned int>(pKey->scancode))
    {
    case SCAN_ESCAPE:
        return EAnswer::No;
    case SCAN_RETURN:
    case SCAN_NUMPAD_ENTER:
        return EAnswer::Yes;
    default:
        return EAnswer::None;
    }
}

CGuiManager* HostGuiManager()
{
    CGuiGameHost* pHost = GetGuiGameHost();
    return pHost ? pHost->GetGuiManager() : nullptr;
}

CGuiSystem* HostGuiSystem()
{
    CGuiManager* pManager = HostGuiManager();
    return pManager ? pManager->GetGuiSystem() : nullptr;
}

void SetFontIfLoaded(CEGUI::Window& window, const char* szFont)
{
    // CEGUI raises an exception for an unknown font name. The test leaves the window with the font
    // it has, and keeps LayOutBox from being cut off before its sizing steps.
    if (CEGUI::FontManager::getSingleton().isDefined(szFont))
        window.setFont(szFont);
}

// Calls the callback, when there is one, after taking it from the manager:
// an answer that asks again keeps its new question.
void CallOnce(std::unique_ptr<MarrakDialBoxManager::ICallBack> pCallBack, const CEGUI::EventArgs& args)
{
    if (pCallBack)
        pCallBack->Call(args);
}
} // namespace

std::string GuiWindowName(const Sdk::CGuiWindow* pWindow)
{
    return pWindow ? pWindow->GetName() : std::string();
}

CDialBoxOwner::~CDialBoxOwner()
{
    // A callback can outlive the object it answers to, so the owner is cut from it here.
    // GetInstance would create a manager just for an owner that is going away.
    if (MarrakDialBoxManager* pManager = MarrakDialBoxManager::GetExistingInstance())
        pManager->ForgetOwner(this);
}

MarrakDialBoxManager* MarrakDialBoxManager::GetInstance()
{
    // The constructor runs before s_pInstance is set, so nothing it reaches may call GetInstance:
    // that would start a second manager.
    if (!s_pInstance)
        s_pInstance.reset(new MarrakDialBoxManager());
    return s_pInstance.get();
}

MarrakDialBoxManager* MarrakDialBoxManager::GetExistingInstance()
{
    return s_pInstance.get();
}

void MarrakDialBoxManager::DeleteInstance()
{
    // Out of the pointer first: what its destruction reaches sees no manager.
    std::unique_ptr<MarrakDialBoxManager> pGoing = std::move(s_pInstance);
}

MarrakDialBoxManager::MarrakDialBoxManager()
{
    if (HostGuiManager() == nullptr)
        return;
    // The design has to be read before the first LayOutBox, which replaces relative sizes with
    // pixel sizes when a text needs room. A later reading would take zero scales from those
    // windows.
    m_pDialBox = LoadBox(DIAL_BOX_LAYOUT, DIAL_BOX);
    if (m_pDialBox != nullptr)
        ReadDesign();
    m_pYesNoDialBox = LoadBox(YES_NO_BOX_LAYOUT, YES_NO_BOX);
    m_pOkDialBox = LoadBox(OK_BOX_LAYOUT, OK_BOX);
}

MarrakDialBoxManager::~MarrakDialBoxManager()
{
    for (const char* szButton : {OK_BUTTON, YES_BUTTON, NO_BUTTON})
        Unsubscribe(GetWindow(szButton));
    m_vpCustomCallBacks.clear();
    m_vCustomDialBoxes.clear();
    m_iCurrentCustomDialBox = -1;
    m_vDialBoxStack.clear();
    m_pDialBox = m_pOkDialBox = m_pYesNoDialBox = nullptr;
    m_pYesCallBack.reset();
    m_pNoCallBack.reset();
    m_pOkCallBack.reset();
    UnsubscribeAll();
    // The roots are looked up by name, not through the members cleared above, so a root is
    // destroyed even when LoadBox found it already loaded and merely took it over.
    if (CGuiSystem* pSystem = HostGuiSystem())
    {
        for (const char* szRoot : {DIAL_BOX, OK_BOX, YES_NO_BOX})
        {
            if (Sdk::CGuiWindow* pRoot = pSystem->GetWindow(Sdk::CPath(szRoot)))
                pSystem->DestroyWindow(pRoot);
        }
    }
}

Sdk::CGuiWindow* MarrakDialBoxManager::GetWindow(const std::string& strName) const
{
    CGuiSystem* pSystem = HostGuiSystem();
    return pSystem ? pSystem->GetWindow(Sdk::CPath(strName)) : nullptr;
}

CEGUI::Window* MarrakDialBoxManager::Find(const std::string& strName) const
{
    Sdk::CGuiWindow* pWindow = GetWindow(strName);
    return pWindow ? pWindow->GetCeguiWindow() : nullptr;
}

// A layout already loaded (the GUI data may load every layout at start) is
// taken as it is.
CEGUI::Window* MarrakDialBoxManager::LoadBox(const char* szLayout, const char* szRoot)
{
    CGuiSystem* pSystem = HostGuiSystem();
    if (pSystem == nullptr)
        return nullptr;
    // A successful load is not enough by itself: the root is then searched by its own name, and a
    // layout that does not hold it gives null.
    if (GetWindow(szRoot) == nullptr && pSystem->LoadLayout(Sdk::CPath(szLayout), "") == nullptr)
        return nullptr;
    CEGUI::Window* pRoot = Find(szRoot);
    if (pRoot == nullptr)
        return nullptr;
    CEGUI::Window* pTitle = Find(std::string(szRoot) + "/Bando/Titre");
    Sdk::GuiGuard("loading a dialog box",
                  [&]
                  {
                      // Shown without a fade: whole from the first frame.
                      pRoot->setAlpha(1.0f);
                      pRoot->setVisible(false);
                      if (pTitle != nullptr)
                          pTitle->setMousePassThroughEnabled(true);
                  });
    return pRoot;
}

// Records the relative geometry of DialBox, which LayOutBox then applies to all three boxes. If
// one of the four windows is missing nothing is recorded, and m_kDesign keeps the values it had.
void MarrakDialBoxManager::ReadDesign()
{
    CEGUI::Window* pText = Find("DialBox/Text");
    CEGUI::Window* pWindow = Find("DialBox/Window");
    CEGUI::Window* pChoice = Find("DialBox/Choix");
    CEGUI::Window* pBand = Find("DialBox/Bando");
    if (!pText || !pWindow || !pChoice || !pBand)
        return;
    CDesign& d = m_kDesign;
    d.fTextHeight = pText->getHeight().d_scale;
    d.fWindowHeight = pWindow->getHeight().d_scale;
    d.fTextWidth = pText->getWidth().d_scale;
    d.fWindowWidth = pWindow->getWidth().d_scale;
    // Only the scale of each position is kept: 0.25 with 10 pixels is stored as 0.25 with 0.
    // LayOutBox puts its own centring shift in the pixel offset.
    d.kTextY = CEGUI::UDim(pText->getYPosition().d_scale, 0);
    d.kWindowY = CEGUI::UDim(pWindow->getYPosition().d_scale, 0);
    d.kChoiceY = CEGUI::UDim(pChoice->getYPosition().d_scale, 0);
    d.kBandY = CEGUI::UDim(pBand->getYPosition().d_scale, 0);
    d.kTextX = CEGUI::UDim(pText->getXPosition().d_scale, 0);
    d.kWindowX = CEGUI::UDim(pWindow->getXPosition().d_scale, 0);
    d.kChoiceX = CEGUI::UDim(pChoice->getXPosition().d_scale, 0);
    d.kBandX = CEGUI::UDim(pBand->getXPosition().d_scale, 0);
    d.fBandWidth = pBand->getWidth().d_scale;
}

CEGUI::String MarrakDialBoxManager::GetLocalisedText(const std::string& strLabel,
                                                     const CTextParameters* pParameters) const
{
    CGuiGameHost* pHost = GetGuiGameHost();
    if (pHost == nullptr)
        return CEGUI::String();
    // The formatted text is tried only with parameters. Without them the string starts empty, and
    // so takes the same fallback to the plain text as a label that could not be formatted.
    std::wstring wstrText = pParameters ? pHost->GetFormattedText(strLabel, *pParameters) : std::wstring();
    // A box's title is a plain text even when its body takes parameters.
    if (wstrText.empty() || wstrText[0] == L'_')
        wstrText = pHost->GetText(strLabel);
    // Each wide character is taken as one byte of the text, and the bytes are read as UTF-8
    // afterwards: 0x00C3 and 0x00A9 become C3 A9, one accented letter. A character above 0xFF
    // would lose its upper bits.
    std::string strBytes;
    strBytes.reserve(wstrText.size());
    for (const wchar_t c : wstrText)
        strBytes.push_back(static_cast<char>(static_cast<unsigned int>(c) & 0xFFu));
    // A label the localisation lacks comes back as "_" and the label, shown byte for byte.
    const std::string strUtf8 =
        !strBytes.empty() && strBytes[0] == '_' ? Sdk::GuiToUtf8(strBytes) : Sdk::GuiValidUtf8(strBytes);
    return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(strUtf8.c_str()));
}

void MarrakDialBoxManager::SetBoxTexts(const std::string& strRoot, const CEGUI::String& strTitle,
                                       const CEGUI::String& strText)
{
    CEGUI::Window* pTitle = Find(strRoot + "/Bando/Titre");
    CEGUI::Window* pBody = Find(strRoot + "/Text");
    // Shown as they are: the boxes' texts may hold names and server texts.
    if (pTitle != nullptr)
        Sdk::SetGuiOutsideText(*pTitle, strTitle.c_str());
    if (pBody != nullptr)
    {
        Sdk::SetGuiOutsideText(*pBody, strText.c_str());
        Sdk::GuiGuard("setting a dialog box's text",
                      [&]
                      {
                          if (auto* pEdit = dynamic_cast<CEGUI::MultiLineEditbox*>(pBody))
                              pEdit->setReadOnly(true);
                          pBody->setMousePassThroughEnabled(true);
                      });
    }
}

void MarrakDialBoxManager::ShowBox(CEGUI::Window* pRoot)
{
    if (pRoot == nullptr)
        return;
    // In front, and active so that it receives the keys.
    Sdk::GuiGuard("showing a dialog box",
                  [&]
                  {
                      // Visible first: CEGUI ignores the activation of a window that is not
                      // visible.
                      pRoot->setVisible(true);
                      pRoot->activate();
                  });
}

void MarrakDialBoxManager::ShowDialBox(const std::string& strTitle, const std::string& strText, int iId)
{
    // An id of -1 shows the texts without recording them, which is how CloseDialBox brings back a
    // neighbour without pushing it twice. Other ids are pushed with no check for duplicates, so an
    // id shown twice has to be closed twice.
    if (iId != -1)
        m_vDialBoxStack.push_back({iId, strTitle, strText, std::string()});
    const CEGUI::String strShownTitle = Sdk::GuiUtf8ToCegui(strTitle);
    SetBoxTexts(DIAL_BOX, strShownTitle, Sdk::GuiUtf8ToCegui(strText));
    LayOutBox(strShownTitle, DIAL_BOX);
    ShowBox(m_pDialBox);
}

bool MarrakDialBoxManager::CloseDialBox(int iId)
{
    // -1 closes everything at once: the box is hidden and all recorded ids are forgotten. This is
    // the one path that returns false.
    if (iId == -1)
    {
        if (CEGUI::Window* pBox = Find(DIAL_BOX))
            Sdk::GuiGuard("hiding a dialog box", [&] { pBox->setVisible(false); });
        m_vDialBoxStack.clear();
        return false;
    }
    auto it = std::find_if(m_vDialBoxStack.begin(), m_vDialBoxStack.end(),
                           [&](const CDialBoxEntry& entry) { return entry.m_iId == iId; });
    // An unknown id changes nothing and still returns true. Among duplicates the oldest entry is
    // the one found.
    if (it == m_vDialBoxStack.end())
        return true;
    const std::size_t uiFound = static_cast<std::size_t>(it - m_vDialBoxStack.begin());
    if (m_vDialBoxStack.size() == 1)
    {
        if (m_pDialBox != nullptr)
            Sdk::GuiGuard("hiding a dialog box", [&] { m_pDialBox->setVisible(false); });
    }
    else
    {
        // Shows the entry before the closed one, or the one after it when the first is closed.
        // With ids 4, 7 and 9, closing 9 shows 7 and closing 4 also shows 7. At least two entries
        // exist here, so index 1 is valid, and the -1 passed below pushes nothing, so uiFound
        // still names the closed entry.
        const CDialBoxEntry kNeighbour = m_vDialBoxStack[uiFound == 0 ? 1 : uiFound - 1];
        ShowDialBox(kNeighbour.m_strTitle, kNeighbour.m_strText, -1);
    }
    m_vDialBoxStack.erase(m_vDialBoxStack.begin() + static_cast<std::ptrdiff_t>(uiFound));
    return true;
}

void MarrakDialBoxManager::BringVisibleBoxesToFront()
{
    // The order counts: a root moved to the front lands above the one moved before it, so a
    // visible OK box ends above the Yes/No box, and that one above the information box.
    for (CEGUI::Window* pRoot : {Find(DIAL_BOX), Find(YES_NO_BOX), Find(OK_BOX)})
    {
        // moveToFront activates the root as activate does, but leaves the
        // capture alone: a button of the box pressed in this frame stays
        // pressed and its release clicks it.
        if (pRoot != nullptr && pRoot->isEffectiveVisible())
            Sdk::GuiGuard("bringing a dialog box to the front", [&] { pRoot->moveToFront(); });
    }
}

// Sizes and centres a box for its title and body. The windows are reused for one question after
// another, so it starts from the recorded design and then works in pixels. SetBoxTexts must have
// run before, since the body's lines are counted from the window's own text. A box lacking one of
// the five windows is left as it was.
void MarrakDialBoxManager::LayOutBox(const CEGUI::String& strTitle, const std::string& strRoot)
{
    CEGUI::Window* pBody = Find(strRoot + "/Text");
    CEGUI::Window* pFrame = Find(strRoot + "/Window");
    CEGUI::Window* pBand = Find(strRoot + "/Bando");
    CEGUI::Window* pLabel = Find(strRoot + "/Bando/Titre");
    CEGUI::Window* pChoice = Find(strRoot + "/Choix");
    if (!pBody || !pFrame || !pBand || !pLabel || !pChoice)
        return;
    const CDesign& d = m_kDesign;
    using CEGUI::UDim;
    Sdk::GuiGuard("laying out a dialog box",
                  [&]
                  {
                      // 1. Back to the design.
                      pBody->setHeight(UDim(d.fTextHeight, 0));
                      pBody->setWidth(UDim(d.fTextWidth, 0));
                      pBody->setXPosition(d.kTextX);
                      pBody->setYPosition(d.kTextY);
                      pFrame->setHeight(UDim(d.fWindowHeight, 0));
                      pFrame->setWidth(UDim(d.fWindowWidth, 0));
                      pFrame->setYPosition(d.kWindowY);
                      pFrame->setXPosition(d.kWindowX);
                      pBand->setWidth(UDim(d.fBandWidth, 0));
                      pBand->setYPosition(d.kBandY);
                      pBand->setXPosition(d.kBandX);
                      // The row of buttons takes the band's width; the design holds no width of
                      // its own for it.
                      pChoice->setWidth(UDim(d.fBandWidth, 0));
                      pChoice->setYPosition(d.kChoiceY);
                      pChoice->setXPosition(d.kChoiceX);
                      // 2. Fonts and wrapping.
                      SetFontIfLoaded(*pLabel, TITLE_FONT);
                      SetFontIfLoaded(*pBody, TEXT_FONT);
                      if (auto* pEdit = dynamic_cast<CEGUI::MultiLineEditbox*>(pBody))
                          pEdit->setWordWrapping(true);
                      // 3. The title's width in the label's font.
                      const CEGUI::Font* pFont = pLabel->getFont();
                      // Without a font no text can be measured, so the box stays at the design
                      // size.
                      if (pFont == nullptr)
                          return;
                      const float fTitle = pFont->getTextExtent(strTitle, 1.0f);
                      // Read once, before any widening. Both calls of widen measure their growth
                      // from it, so the second replaces the first instead of adding to it.
                      const float fLabel = pLabel->getPixelSize().d_width;
                      // Grows the parts to both sides. For a label of 200 pixels and a wanted
                      // width of 260, fGrowth is 60 and fHalf 30: band, body and buttons become
                      // 260 wide and shift 30 pixels left, while the frame keeps its relative
                      // width plus 60 pixels and shifts by the same 30.
                      const auto widen = [&](float fWidth)
                      {
                          const float fGrowth = fWidth - fLabel;
                          const float fHalf = fGrowth * 0.5f;
                          pBand->setWidth(UDim(0, fWidth));
                          pBand->setXPosition(UDim(d.kBandX.d_scale, -fHalf));
                          pBody->setWidth(UDim(0, fWidth));
                          pBody->setXPosition(UDim(d.kTextX.d_scale, -fHalf));
                          pChoice->setWidth(UDim(0, fWidth));
                          pChoice->setXPosition(UDim(d.kChoiceX.d_scale, -fHalf));
                          pFrame->setWidth(UDim(d.fWindowWidth, fGrowth));
                          pFrame->setXPosition(UDim(d.kWindowX.d_scale, -fHalf));
                      };
                      // 4. Wide enough for the title.
                      float fBoxWidth = fLabel;
                      if (fLabel < fTitle)
                      {
                          widen(fTitle);
                          fBoxWidth = fTitle;
                      }
                      // 5. The body's lines, counted in the title's font.
                      const auto textHeight = [&]
                      {
                          // The lines wrap at the frame's current inner width, so a result holds
                          // only until the next widening. Three lines in a font 16 pixels high
                          // give 48.
                          const float fInner = pFrame->getUnclippedInnerRect().get().getWidth();
                          const size_t uiLines = Sdk::GetGuiFormattedLineCount(*pFont, pBody->getText(), fInner,
                                                                               Sdk::EGuiWrap::LeftAligned);
                          return static_cast<float>(uiLines) * pFont->getFontHeight();
                      };
                      float fTextHeight = textHeight();
                      const float fBodyHeight = pBody->getPixelSize().d_height;
                      // 6. A text taller than four fifths of the width widens the box to its height.
                      if (TEXT_HEIGHT_PER_WIDTH * fBoxWidth < fTextHeight)
                      {
                          // For a box 200 wide the limit is 160, so a text 300 pixels tall widens
                          // it to 300. The lines wrap differently in the new width, so they are
                          // counted again before step 7 uses the height.
                          widen(fTextHeight);
                          fTextHeight = textHeight();
                      }
                      // 7. Tall enough for the text.
                      if (fBodyHeight < fTextHeight)
                      {
                          // With a body of 100 pixels and a text of 160, fGrowth is 60 and fHalf
                          // 30: band, body and frame go up by 30 and the buttons go down by 60 -
                          // 30 = 30. The box thus grows equally up and down and keeps its centre.
                          const float fGrowth = fTextHeight - fBodyHeight;
                          const float fHalf = fGrowth * 0.5f;
                          pBand->setYPosition(UDim(d.kBandY.d_scale, -fHalf));
                          pBody->setHeight(UDim(0, fTextHeight));
                          pBody->setYPosition(UDim(d.kTextY.d_scale, -fHalf));
                          pChoice->setYPosition(UDim(d.kChoiceY.d_scale, fGrowth - fHalf));
                          pFrame->setHeight(UDim(d.fWindowHeight, fGrowth));
                          pFrame->setYPosition(UDim(d.kWindowY.d_scale, -fHalf));
                      }
                      // 8. Never bigger than the screen.
                      int iScreenWidth = 0;
                      int iScreenHeight = 0;
                      GetGuiScreenSize(iScreenWidth, iScreenHeight);
                      // Read after the steps above, so it holds the grown size in pixels. A frame
                      // 1200 wide on a screen of 1024 is set to 1024 at position 0.
                      const CEGUI::Sizef kFrame = pFrame->getPixelSize();
                      if (static_cast<float>(iScreenWidth) < kFrame.d_width)
                      {
                          pFrame->setWidth(UDim(0, static_cast<float>(iScreenWidth)));
                          pFrame->setXPosition(UDim(0, 0));
                      }
                      if (static_cast<float>(iScreenHeight) < kFrame.d_height)
                      {
                          pFrame->setHeight(UDim(0, static_cast<float>(iScreenHeight)));
                          pFrame->setYPosition(UDim(0, 0));
                      }
                  });
}

// Hides the root only: the callback and the subscriptions stay until an answer or the next
// question takes them away.
bool MarrakDialBoxManager::HideOkDialBox()
{
    if (CEGUI::Window* pBox = Find(OK_BOX))
        Sdk::GuiGuard("hiding a dialog box", [&] { pBox->setVisible(false); });
    return true;
}

bool MarrakDialBoxManager::HideYesNoDialBox()
{
    if (CEGUI::Window* pBox = Find(YES_NO_BOX))
        Sdk::GuiGuard("hiding a dialog box", [&] { pBox->setVisible(false); });
    return true;
}

void MarrakDialBoxManager::DropSubscriptions(std::initializer_list<const char*> names)
{
    // The same buttons and roots serve one question after another, so the last question's handlers
    // must go before new ones are added, or a single click would answer both.
    for (const char* szName : names)
        Unsubscribe(GetWindow(szName));
}

void MarrakDialBoxManager::SubscribeCursor(Sdk::CGuiWindow* pButton)
{
    Subscribe<&MarrakDialBoxManager::OnHoverEnterCursor>(pButton, Sdk::GuiEvent::MouseEnter());
    Subscribe<&MarrakDialBoxManager::OnHoverLeaveCursor>(pButton, Sdk::GuiEvent::MouseLeave());
}

void MarrakDialBoxManager::SetCaption(const char* szButton, const char* szLabel)
{
    if (CEGUI::Window* pButton = Find(szButton))
        Sdk::SetGuiText(*pButton, GetLocalisedText(szLabel, nullptr).c_str());
}

// Asking again while the box is open replaces the question: the former callback is destroyed
// without being called. The root is shown last, when texts, size and handlers are in place.
void MarrakDialBoxManager::ShowOkDialBoxWith(std::unique_ptr<ICallBack> pCallBack, const std::string& strTitle,
                                             const std::string& strText, bool bBlockInput, bool bLocalise,
                                             const CTextParameters* pParameters)
{
    CGuiGameHost* pHost = GetGuiGameHost();
    // Kept for RestoreInputContexts, which runs after the answer and learns from it whether to
    // turn the contexts on.
    m_bRestoreInputContexts = bBlockInput;
    if (pHost != nullptr)
    {
        pHost->SetCameraInputsEnabled(false);
        if (bBlockInput)
        {
            pHost->DeactivateInputContext(MOUSE_CONTEXT);
            pHost->DeactivateInputContext(KEY_CONTEXT);
        }
    }
    m_pOkCallBack = std::move(pCallBack);
    DropSubscriptions({OK_BUTTON, OK_BOX});
    SetCaption(OK_BUTTON, "OK");
    const auto decoded = [](const std::string& strUtf8) { return Sdk::GuiUtf8ToCegui(strUtf8); };
    // With bLocalise the strings are labels to look up, otherwise finished UTF-8 text. The title
    // is kept in a variable because LayOutBox measures the very string that is shown.
    const CEGUI::String strShownTitle = bLocalise ? GetLocalisedText(strTitle, pParameters) : decoded(strTitle);
    SetBoxTexts(OK_BOX, strShownTitle, bLocalise ? GetLocalisedText(strText, pParameters) : decoded(strText));
    LayOutBox(strShownTitle, OK_BOX);
    Sdk::CGuiWindow* pButton = GetWindow(OK_BUTTON);
    Subscribe<&MarrakDialBoxManager::OnOkClicked>(pButton, Sdk::GuiEvent::Clicked());
    Subscribe<&MarrakDialBoxManager::OnOkKeyDown>(GetWindow(OK_BOX), Sdk::GuiEvent::KeyDown());
    SubscribeCursor(pButton);
    ShowBox(m_pOkDialBox);
}

// Takes labels, without parameters. Both callbacks are replaced together, so a pending pair is
// destroyed uncalled. Either may be null: that answer then closes the box and gives the input
// back, but calls nothing.
void MarrakDialBoxManager::ShowYesNoDialBoxWith(std::unique_ptr<ICallBack> pYes, std::unique_ptr<ICallBack> pNo,
                                                const std::string& strTitleLabel, const std::string& strTextLabel,
                                                bool bBlockInput)
{
    m_bRestoreInputContexts = bBlockInput;
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCameraInputsEnabled(false);
    m_pYesCallBack = std::move(pYes);
    m_pNoCallBack = std::move(pNo);
    // Custom boxes subscribe their own handlers on these three windows, so those are removed here
    // too.
    DropSubscriptions({YES_BUTTON, NO_BUTTON, YES_NO_BOX});
    SetCaption(YES_BUTTON, "YES");
    SetCaption(NO_BUTTON, "NO");
    const CEGUI::String strTitle = GetLocalisedText(strTitleLabel, nullptr);
    SetBoxTexts(YES_NO_BOX, strTitle, GetLocalisedText(strTextLabel, nullptr));
    LayOutBox(strTitle, YES_NO_BOX);
    Sdk::CGuiWindow* pYesButton = GetWindow(YES_BUTTON);
    Sdk::CGuiWindow* pNoButton = GetWindow(NO_BUTTON);
    Subscribe<&MarrakDialBoxManager::OnYesClicked>(pYesButton, Sdk::GuiEvent::Clicked());
    Subscribe<&MarrakDialBoxManager::OnNoClicked>(pNoButton, Sdk::GuiEvent::Clicked());
    Subscribe<&MarrakDialBoxManager::OnYesNoKeyDown>(GetWindow(YES_NO_BOX), Sdk::GuiEvent::KeyDown());
    SubscribeCursor(pYesButton);
    SubscribeCursor(pNoButton);
    ShowBox(m_pYesNoDialBox);
}

// Acts only when the last question was asked with bBlockInput. The free camera's context comes
// back just for a No, the one answer that passes true.
void MarrakDialBoxManager::RestoreInputContexts(bool bCameraFree)
{
    CGuiGameHost* pHost = GetGuiGameHost();
    if (!m_bRestoreInputContexts || pHost == nullptr)
        return;
    pHost->ActivateInputContext(MOUSE_CONTEXT);
    pHost->ActivateInputContext(KEY_CONTEXT);
    if (bCameraFree)
        pHost->ActivateInputContext(CAMERA_CONTEXT);
}

bool MarrakDialBoxManager::OnOkClicked(const CEGUI::EventArgs& args)
{
    // Hidden before the callback runs, so a callback that opens the box again leaves it open.
    // Moving the callback out empties the member first, and a new one stored during the call
    // survives.
    HideOkDialBox();
    if (CGuiGameHost* pHost = GetGuiGameHost())
    {
        pHost->ResumeMatchAfterMessageBox();
        pHost->SetCameraInputsEnabled(true);
    }
    CallOnce(std::move(m_pOkCallBack), args);
    RestoreInputContexts(false);
    return true;
}

bool MarrakDialBoxManager::OnYesClicked(const CEGUI::EventArgs& args)
{
    HideYesNoDialBox();
    if (CGuiGameHost* pHost = GetGuiGameHost())
    {
        pHost->ResumeMatchAfterMessageBox();
        pHost->SetCameraInputsEnabled(true);
    }
    if (m_pYesCallBack)
    {
        // The unused No callback is taken out first and dies at the end of this block. If the Yes
        // callback asks a new question, the new pair goes into empty members and is not mixed with
        // the old one.
        std::unique_ptr<ICallBack> pNo = std::move(m_pNoCallBack);
        CallOnce(std::move(m_pYesCallBack), args);
    }
    RestoreInputContexts(false);
    return true;
}

bool MarrakDialBoxManager::OnNoClicked(const CEGUI::EventArgs& args)
{
    HideYesNoDialBox();
    // The match's action list stays suspended; the camera takes input again.
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCameraInputsEnabled(true);
    if (m_pNoCallBack)
    {
        // As in OnYesClicked, the unused callback leaves the manager before the answer runs.
        std::unique_ptr<ICallBack> pYes = std::move(m_pYesCallBack);
        CallOnce(std::move(m_pNoCallBack), args);
    }
    RestoreInputContexts(true);
    return true;
}

bool MarrakDialBoxManager::OnOkKeyDown(const CEGUI::EventArgs& args)
{
    // Escape confirms as well: the box has a single answer, so Yes and No both lead to it.
    if (AnswerOfKey(args) != EAnswer::None)
        OnOkClicked(args);
    return true;
}

bool MarrakDialBoxManager::OnYesNoKeyDown(const CEGUI::EventArgs& args)
{
    switch (AnswerOfKey(args))
    {
    case EAnswer::Yes:
        OnYesClicked(args);
        break;
    case EAnswer::No:
        OnNoClicked(args);
        break;
    case EAnswer::None:
        break;
    }
    return true;
}

bool MarrakDialBoxManager::OnHoverEnterCursor(const CEGUI::EventArgs&)
{
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(CURSOR_HAND);
    return true;
}

bool MarrakDialBoxManager::OnHoverLeaveCursor(const CEGUI::EventArgs&)
{
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(CURSOR_NORMAL);
    return true;
}

// Registers a question without showing it. Both callbacks are pushed even when null, because the
// entry at index i owns positions 2i and 2i + 1: the third entry has i = 2 and uses 4 for Yes and
// 5 for No. strWindowName must be the name of pWindow, or the trigger will not find the entry.
void MarrakDialBoxManager::ShowCustomDialBoxWith(std::unique_ptr<ICallBack> pYes, std::unique_ptr<ICallBack> pNo,
                                                 const std::string& strWindowName, Sdk::CGuiWindow* pWindow,
                                                 const char* szEvent, const std::string& strTitleLabel,
                                                 const std::string& strTextLabel)
{
    m_vCustomDialBoxes.push_back({CUSTOM_YES_NO, strTitleLabel, strTextLabel, strWindowName});
    m_vpCustomCallBacks.push_back(std::move(pYes));
    m_vpCustomCallBacks.push_back(std::move(pNo));
    Subscribe<&MarrakDialBoxManager::OnCustomDialBoxTrigger>(pWindow, szEvent);
}

bool MarrakDialBoxManager::OnCustomDialBoxTrigger(const CEGUI::EventArgs& args)
{
    const auto* pEvent = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    if (pEvent == nullptr || pEvent->window == nullptr)
        return true;
    const std::string strName = GuiWindowName(Sdk::GetGuiWindow(pEvent->window));
    const CEGUI::uint uiId = pEvent->window->getID();
    const auto it = std::find_if(m_vCustomDialBoxes.begin(), m_vCustomDialBoxes.end(),
                                 [&](const CDialBoxEntry& entry) { return entry.m_strWindowName == strName; });
    if (it == m_vCustomDialBoxes.end())
        return true;
    const CDialBoxEntry kEntry = *it;
    // Remembered for AnswerCustom, which turns it into a callback index. It stays valid because
    // registering only appends entries.
    m_iCurrentCustomDialBox = static_cast<std::int32_t>(it - m_vCustomDialBoxes.begin());
    const CEGUI::String strTitle = GetLocalisedText(kEntry.m_strTitle, nullptr);
    SetBoxTexts(YES_NO_BOX, strTitle, GetLocalisedText(kEntry.m_strText, nullptr));
    LayOutBox(strTitle, YES_NO_BOX);
    // Removes the handlers of whichever question used the Yes/No root last, plain or custom, so
    // that one click gives one answer.
    DropSubscriptions({YES_NO_BOX, YES_BUTTON, NO_BUTTON});
    Sdk::CGuiWindow* pYesButton = GetWindow(YES_BUTTON);
    Sdk::CGuiWindow* pNoButton = GetWindow(NO_BUTTON);
    SubscribeCursor(pYesButton);
    SubscribeCursor(pNoButton);
    Subscribe<&MarrakDialBoxManager::OnCustomYesClicked>(pYesButton, Sdk::GuiEvent::Clicked());
    Subscribe<&MarrakDialBoxManager::OnCustomNoClicked>(pNoButton, Sdk::GuiEvent::Clicked());
    Subscribe<&MarrakDialBoxManager::OnCustomKeyDown>(GetWindow(YES_NO_BOX), Sdk::GuiEvent::KeyDown());
    // The member answering a click tells the asking window by the button's ID.
    for (Sdk::CGuiWindow* pButton : {pYesButton, pNoButton})
    {
        if (pButton != nullptr && pButton->GetCeguiWindow() != nullptr)
            pButton->GetCeguiWindow()->setID(uiId);
    }
    SetCaption(YES_BUTTON, "YES");
    SetCaption(NO_BUTTON, "NO");
    ShowBox(m_pYesNoDialBox);
    return true;
}

// Shared by both answers: uiOffset is 0 for Yes and 1 for No, so the entry at index 2 answered
// with No gives 2 * 2 + 1 = 5. The callbacks are called in place, not moved out as for the plain
// boxes, because the same window may ask again on its next event.
bool MarrakDialBoxManager::AnswerCustom(const CEGUI::EventArgs& args, std::size_t uiOffset)
{
    HideYesNoDialBox();
    // Negative while no trigger has chosen an entry; tested before the cast, which would turn it
    // into a huge index.
    if (m_iCurrentCustomDialBox < 0)
        return true;
    const std::size_t uiIndex = 2 * static_cast<std::size_t>(m_iCurrentCustomDialBox) + uiOffset;
    if (uiIndex < m_vpCustomCallBacks.size() && m_vpCustomCallBacks[uiIndex])
        m_vpCustomCallBacks[uiIndex]->Call(args);
    return true;
}

bool MarrakDialBoxManager::OnCustomYesClicked(const CEGUI::EventArgs& args)
{
    return AnswerCustom(args, 0);
}

bool MarrakDialBoxManager::OnCustomNoClicked(const CEGUI::EventArgs& args)
{
    return AnswerCustom(args, 1);
}

// Takes the place of OnYesNoKeyDown while a custom box borrows the root, so the keys reach the
// callbacks stored by index and not m_pYesCallBack or m_pNoCallBack.
bool MarrakDialBoxManager::OnCustomKeyDown(const CEGUI::EventArgs& args)
{
    switch (AnswerOfKey(args))
    {
    case EAnswer::Yes:
        OnCustomYesClicked(args);
        break;
    case EAnswer::No:
        OnCustomNoClicked(args);
        break;
    case EAnswer::None:
        break;
    }
    return true;
}

// Called from the owner's destructor. The callbacks stay in their places and only lose their
// owner, so the index pairs of the custom boxes remain intact. One owner may stand behind several
// callbacks, hence the walk over all that are held.
void MarrakDialBoxManager::ForgetOwner(const CDialBoxOwner* pOwner)
{
    const auto forget = [&](const std::unique_ptr<ICallBack>& pCallBack)
    {
        if (pCallBack && pCallBack->GetOwner() == pOwner)
            pCallBack->ForgetOwner();
    };
    for (const std::unique_ptr<ICallBack>& pCallBack : m_vpCustomCallBacks)
        forget(pCallBack);
    forget(m_pYesCallBack);
    forget(m_pNoCallBack);
    forget(m_pOkCallBack);
}
} // namespace Thalk
