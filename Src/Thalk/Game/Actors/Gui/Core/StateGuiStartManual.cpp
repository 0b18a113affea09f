/*
 * Builds the learn-to-play manual as CEGUI windows from an XML tree: one index list of clickable
 * titles, and one list window per page with its titles, texts and pictures. Opening loads the
 * layout first and then the manual, whose windows hang in that layout; closing runs the other way
 * round. The loader walks pages, chapters and sub-chapters and hands a running row number to the
 * methods that add rows. That number is also the row's position in its page's list, which the
 * click handler uses to find how far to scroll. The page windows and the records of the index
 * buttons are kept in members so that they can be torn down before each load and on closing.
 */
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/LeftAlignedRenderedString.h>
#include <CEGUI/RenderedStringWordWrapper.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Thalk
{
namespace
{
// The page windows are created as children of this panel.
constexpr const char* PANEL = "LearnToPlay/Window/PanelTuto";
// Only a model: its area is copied to each page, and it is hidden once the manual file has loaded.
constexpr const char* BODY_TEMPLATE = "LearnToPlay/Window/PanelTuto/CorpsBaseManu";
// A hand-made file of thousands of pages or rows would make as many windows.
constexpr int MAX_PAGES = 32;
// Counted per page with the page title as row 0, so the last row number that can be used is 255.
constexpr int MAX_ROWS = 256;
// Indexed by title level: 0 for a page, 1 for a chapter, 2 for a sub-chapter.
const char* const LEVEL_FONTS[3] = {"Qlassik_TB-10", "Qlassik_TB-7", "Qlassik_TB-6"};

// The pointer is set only once createWindow has returned, so a failed creation shows as null.
// Callers test for it before they use the window.
CEGUI::Window* Create(const char* szType, const std::string& strName)
{
    CEGUI::Window* pWindow = nullptr;
    Sdk::GuiGuard("creating a manual window",
                  [&] { pWindow = CEGUI::WindowManager::getSingleton().createWindow(szType, strName); });
    return pWindow;
}

// A font that is not defined counts as 12 pixels high, so rows keep a usable height without it;
// asking the manager for an unknown font would throw.
float FontHeight(const char* szFont)
{
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    return fonts.isDefined(szFont) ? fonts.get(szFont).getFontHeight() : 12.0f;
}

// The part of a window or image name that tells rows apart. The underscore is needed: page 1 row
// 12 gives "1_12" and page 11 row 2 gives "11_2", which would both be "112" without it.
std::string Suffix(int iPage, int iRow)
{
    return std::to_string(iPage) + "_" + std::to_string(iRow);
}

CEGUI::UDim Pixels(float f)
{
    return CEGUI::UDim(0.0f, f);
}

// A missing or negative side becomes 0 and one above the limit is cut to it, so the sizes worked
// out from it later are never negative.
int PictureSide(const Sdk::CDataTree& size, const char* szName)
{
    return std::clamp(size.GetChildInt(szName, 0), 0, CStateGuiStart::MANUAL_PICTURE_LIMIT);
}

// Null for a null window as well as for one that is not an item list, so callers need a single
// test for both.
CEGUI::ItemListBase* ItemList(CEGUI::Window* pWindow)
{
    return dynamic_cast<CEGUI::ItemListBase*>(pWindow);
}

const char* const TEXT_FONT = "Qlassik_TB-8";

// Null when the font is not defined; each caller has its own fallback for that.
const CEGUI::Font* TextFont()
{
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    return fonts.isDefined(TEXT_FONT) ? &fonts.get(TEXT_FONT) : nullptr;
}

// A text box of a manual row, with its three leading spaces.
CEGUI::Window* CreateTextBox(const CEGUI::String& strText)
{
    CEGUI::Window* pBox = Create("ThalkLook/MultiLineFuckingbox", "Box");
    if (pBox == nullptr)
        return nullptr;
    pBox->setProperty("Font", TEXT_FONT);
    pBox->setProperty("FrameEnabled", "false");
    pBox->setProperty("BackgroundEnabled", "false");
    pBox->setProperty("HorzFormatting", "WordWrapLeftAligned");
    pBox->setProperty("VertFormatting", "TopAligned");
    pBox->setProperty("InheritsAlpha", "True");
    // A disabled window is not hit by the mouse in CEGUI, so the pointer reaches the row behind
    // the text.
    pBox->setEnabled(false);
    // The spaces are part of the box's text, so TextHeight, which reads the text back from the
    // box, counts them when it wraps the first line.
    pBox->setText("   " + strText);
    return pBox;
}

// The height of a box's text word-wrapped in that width: its lines and two more.
float TextHeight(CEGUI::Window& box, float fWidth)
{
    // With a font 10 pixels high and a text that wraps to 4 lines, the height is 10 * (4 + 2) =
    // 60. Without the font the text counts as one line of 12 pixels, plus the two spare ones: 36.
    const CEGUI::Font* pFont = TextFont();
    if (pFont == nullptr)
        return 12.0f * 3.0f;
    CEGUI::RenderedString kRendered = CEGUI::BasicRenderedStringParser().parse(box.getText(), pFont, nullptr);
    CEGUI::RenderedStringWordWrapper<CEGUI::LeftAlignedRenderedString> kWrapped(kRendered);
    // The width can reach zero or below when a picture is wider than its page, so at least one
    // pixel is given to the wrapper.
    kWrapped.format(&box, CEGUI::Sizef(std::max(1.0f, fWidth), 0.0f));
    // An empty text still counts as one line, so a row never gets less than three lines of height.
    const auto fLines = static_cast<float>(std::max<std::size_t>(1, kWrapped.getFormattedLineCount()));
    return pFont->getFontHeight() * (fLines + 2.0f);
}

// The picture window of a manual row, its image loaded from the manual's
// folder; null when the path is refused or the file does not load.
CEGUI::Window* CreatePicture(const std::string& strPath, const std::string& strImage, float fWidth, float fHeight)
{
    // The path comes from the manual's data, so it is tested before any file is opened.
    if (!CStateGuiStart::IsManualPicturePath(strPath))
    {
        SDK_WARNING("Manual picture refused: %s", strPath.c_str());
        return nullptr;
    }
    // Looked up in the GUI's folder, then in the game's data.
    const CEGUI::String strFile = strPath;
    // Set at the very end of the guarded block: a file that is absent or an exception on the way
    // both leave it false, and the test after the block handles the two alike.
    bool bLoaded = false;
    Sdk::GuiGuard("loading a manual picture",
                  [&]
                  {
                      // The image decoder aborts on a file that is not there: it is looked at first.
                      CEGUI::ResourceProvider* pProvider = CEGUI::System::getSingleton().getResourceProvider();
                      CEGUI::RawDataContainer kData;
                      // Read once only to learn whether the file exists and has content. The
                      // buffer is given back before the result is looked at, so the early return
                      // does not leak it.
                      pProvider->loadRawDataContainer(strFile, kData, "");
                      const bool bPresent = kData.getDataPtr() != nullptr && kData.getSize() > 0;
                      pProvider->unloadRawDataContainer(kData);
                      if (!bPresent)
                          return;
                      // Image names are made from page and row, so a second load of the manual
                      // asks for the same ones, and DestroyManual does not remove images. A name
                      // can be defined only once, so the old image goes first.
                      CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
                      if (images.isDefined(strImage))
                          images.destroy(strImage);
                      images.addFromImageFile(strImage, strFile);
                      bLoaded = true;
                  });
    if (!bLoaded)
    {
        SDK_WARNING("Manual picture not loaded: %s", strPath.c_str());
        return nullptr;
    }
    CEGUI::Window* pPicture = Create("ThalkLook/StaticImage", "Picture");
    if (pPicture == nullptr)
        return nullptr;
    pPicture->setSize(CEGUI::USize(Pixels(fWidth), Pixels(fHeight)));
    pPicture->setProperty("Image", strImage);
    pPicture->setProperty("FrameEnabled", "false");
    pPicture->setProperty("BackgroundEnabled", "false");
    pPicture->setProperty("InheritsAlpha", "True");
    pPicture->setAlwaysOnTop(true);
    return pPicture;
}
} // namespace

// Accepts only a file directly in the manual's folder: "Manuel/a.png" passes, while "Manuel/",
// "Manuel/sub/a.png", "Manuel/a..b.png" and "Other/a.png" are refused. Colons and backslashes are
// refused too, as they can name a drive or a folder.
bool CStateGuiStart::IsManualPicturePath(const std::string& strPath)
{
    static const std::string s_strFolder = "Manuel/";
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test. The size test refuses the folder's name alone.
    if (strPath.rfind(s_strFolder, 0) != 0 || strPath.size() == s_strFolder.size())
        return false;
    const std::string strFile = strPath.substr(s_strFolder.size());
    return strFile.find_first_of("/\\:") == std::string::npos && strFile.find("..") == std::string::npos;
}

// False only when the actor or the layout is not available. A manual file that does not load still
// gives true, with the layout open and no pages.
bool CStateGuiStart::GotoLearnToPlay()
{
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    if (pGui == nullptr || !pGui->LoadLayout(LEARN_TO_PLAY_LAYOUT, true))
        return false;
    // Set before the manual is loaded, so CloseLearnToPlay unloads the layout even if LoadManual
    // gave up early. The layout has to be there first, since LoadManual looks its windows up by
    // path.
    m_bManualOpen = true;
    LoadManual();
    SubscribeLearnToPlay();
    return true;
}

// Can be called at any time: without an open manual it does nothing.
void CStateGuiStart::CloseLearnToPlay()
{
    if (!m_bManualOpen)
        return;
    // Done while the layout is still loaded, because DestroyManual finds the index window by its
    // path and takes the pages out of their parent.
    DestroyManual();
    UnsubscribeByName("LearnToPlay");
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        pGui->UnloadLayout(LEARN_TO_PLAY_LAYOUT, true);
    m_bManualOpen = false;
}

// Brings the manual back to no pages and no index entries. It is also called with nothing built,
// where a missing index window and empty vectors simply give it nothing to do.
void CStateGuiStart::DestroyManual()
{
    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    auto clear = [&](CEGUI::ItemListBase* pList)
    {
        // Always takes the first item, as the list shrinks with each removal; an index that moved
        // forward would skip every second one.
        while (pList != nullptr && pList->getItemCount() > 0)
        {
            CEGUI::ItemEntry* pItem = pList->getItemFromIndex(0);
            pList->removeItem(pItem);
            windows.destroyWindow(pItem);
        }
    };
    // The handlers go before the buttons they listen to are destroyed with the index items.
    for (const auto& pRecord : m_vManualWindows)
        Unsubscribe(pRecord.get());
    m_vManualWindows.clear();
    // The index window itself belongs to the layout, so only its items go. The pages were created
    // by LoadManual and are destroyed whole, after their items.
    clear(ItemList(GuiData::GetWindow(MANUAL_INDEX)));
    for (CEGUI::Window* pPage : m_vpManualPages)
    {
        clear(ItemList(pPage));
        if (pPage->getParent() != nullptr)
            pPage->getParent()->removeChild(pPage);
        windows.destroyWindow(pPage);
    }
    m_vpManualPages.clear();
    m_iManualPageCount = 0;
    m_iManualPage = 0;
}

// Starts from a clean slate, so it may be called again to rebuild. If a window or the file is
// missing it returns with no pages, and the page count stays 0.
void CStateGuiStart::LoadManual()
{
    DestroyManual();
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    Sdk::CGuiSystem* pSystem = pGui != nullptr ? pGui->GetGuiSystem() : nullptr;
    Sdk::CFileSystem* pFiles = pSystem != nullptr ? pSystem->GetFileSystem() : nullptr;
    CEGUI::Window* pIndex = GuiData::GetWindow(MANUAL_INDEX);
    CEGUI::Window* pPanel = GuiData::GetWindow(PANEL);
    CEGUI::Window* pTemplate = GuiData::GetWindow(BODY_TEMPLATE);
    if (pFiles == nullptr || pIndex == nullptr || pPanel == nullptr || pTemplate == nullptr)
        return;
    const std::unique_ptr<Sdk::CDataTree> pTree(Sdk::CDataTreeFile::GetInstance().Load(
        nullptr, pFiles->GetFullPath(Sdk::CPath(MANUAL_FILE)), Sdk::FORMAT_XML, false, false));
    if (!pTree)
        return;
    pTemplate->setVisible(false);
    const int iPages = pTree->CountChildren("Page");
    if (iPages > MAX_PAGES)
        SDK_WARNING("The manual has %d pages: only the first %d are shown", iPages, MAX_PAGES);
    // Provisional: it bounds the loop and is set again after it.
    m_iManualPageCount = std::min(iPages, MAX_PAGES);
    for (int iPage = 0; iPage < m_iManualPageCount; ++iPage)
    {
        const Sdk::CDataTree* pPageNode = pTree->GetChild("Page", iPage);
        CEGUI::Window* pPage = Create("ThalkLook/ManuelItemListbox", "Page_" + std::to_string(iPage));
        if (pPage == nullptr)
            break;
        // Area and parent are set before any row is added, because the rows take their widths from
        // the page's size in pixels, and a relative area has none of its own until the page has a
        // parent.
        pPage->setArea(pTemplate->getArea());
        pPage->setAlwaysOnTop(true);
        pPage->setProperty("InheritsAlpha", "True");
        pPage->setClippedByParent(false);
        pPanel->addChild(pPage);
        pPage->moveToFront();
        pPage->setVisible(iPage == 0);
        m_vpManualPages.push_back(pPage);
        const CEGUI::String strTitle = GuiData::GetLocalizedText(pPageNode->GetChildString("PageTitle", ""));
        AddManualListEntry(pIndex, iPage, 0, 0, strTitle);
        AddManualTitle(pPage, iPage, 0, 0, strTitle);
        // Row 0 is the page title. A chapter with two plain paragraphs then takes row 1 for its
        // title and rows 2 and 3 for the texts, and the next chapter starts at row 4.
        int iRow = 1;
        const Sdk::CDataTree* pChapters = pPageNode->GetChild("ChapterList");
        // A page without a chapter list is kept and shows its title alone.
        const int iChapters = pChapters != nullptr ? pChapters->CountChildren("Chapter") : 0;
        for (int iChapter = 0; iChapter < iChapters && iRow < MAX_ROWS; ++iChapter)
        {
            const Sdk::CDataTree* pChapter = pChapters->GetChild("Chapter", iChapter);
            const CEGUI::String strChapter =
                "   " + GuiData::GetLocalizedText(pChapter->GetChildString("ChapterTitle", ""));
            AddManualListEntry(pIndex, iPage, iRow, 1, strChapter);
            AddManualTitle(pPage, iPage, iRow, 1, strChapter);
            // The title has used iRow, so the paragraphs start one further. At row 255 they are
            // given 256, add nothing and return 256, which ends both loops.
            iRow = AddManualParagraphs(*pChapter, pPage, iPage, iRow + 1, false);
            const int iSubChapters = pChapter->CountChildren("SubChapter");
            for (int iSub = 0; iSub < iSubChapters && iRow < MAX_ROWS; ++iSub)
            {
                const Sdk::CDataTree* pSub = pChapter->GetChild("SubChapter", iSub);
                const CEGUI::String strSub =
                    "      " + GuiData::GetLocalizedText(pSub->GetChildString("SubChapterTitle", ""));
                AddManualListEntry(pIndex, iPage, iRow, 2, strSub);
                AddManualTitle(pPage, iPage, iRow, 2, strSub);
                iRow = AddManualParagraphs(*pSub, pPage, iPage, iRow + 1, true);
            }
        }
    }
    // A page window that could not be created ends the loop early, so the count is taken from the
    // pages that exist.
    m_iManualPageCount = static_cast<int>(m_vpManualPages.size());
    ShowManualPage(0);
}

// The paragraphs' rows from iRow; the next row.
int CStateGuiStart::AddManualParagraphs(const Sdk::CDataTree& parent, CEGUI::Window* pPage, int iPage, int iRow,
                                        bool bIndented)
{
    // One paragraph can take up to four rows: its text, its picture, a text with a picture at its
    // right and a picture with a text at its right. The row limit is therefore tested again before
    // each of them, not just once per paragraph.
    const int iCount = parent.CountChildren("Parag");
    for (int i = 0; i < iCount && iRow < MAX_ROWS; ++i)
    {
        const Sdk::CDataTree* pParag = parent.GetChild("Parag", i);
        const std::string strText = pParag->GetChildString("Text", "");
        if (!strText.empty())
            AddManualText(pPage, iPage, iRow++, GuiData::GetLocalizedText(strText), bIndented);
        CManualPicture kPicture;
        // A paragraph without an "Img" node passes null here, which ReadManualPicture answers with
        // false. Once it has returned true the node exists, so the alignment can be read from it
        // directly.
        if (ReadManualPicture(pParag->GetChild("Img"), kPicture) && iRow < MAX_ROWS)
        {
            kPicture.m_strAlign = pParag->GetChild("Img")->GetChildString("Align", "");
            AddManualImage(pPage, iPage, iRow++, kPicture);
        }
        // Sub-chapters, the only callers that ask for indentation, get no text beside a picture:
        // such nodes are passed over there.
        if (bIndented)
            continue;
        // Text beside a picture, on the side the node names first.
        for (const bool bTextFirst : {true, false})
        {
            const Sdk::CDataTree* pBeside = pParag->GetChild(bTextFirst ? "TextAndImg" : "ImgAndText");
            if (pBeside == nullptr || iRow >= MAX_ROWS)
                continue;
            // Both the text and a sized picture are needed; with one of them missing the node
            // takes no row number at all.
            const std::string strBesideText = pBeside->GetChildString("Text", "");
            CManualPicture kBeside;
            if (!strBesideText.empty() && ReadManualPicture(pBeside->GetChild("Img"), kBeside))
                AddManualTextAndImage(pPage, iPage, iRow++, GuiData::GetLocalizedText(strBesideText), kBeside,
                                      bTextFirst);
        }
    }
    return iRow;
}

// The path and size of an "Img" node; false without the node or its "Size".
bool CStateGuiStart::ReadManualPicture(const Sdk::CDataTree* pImage, CManualPicture& kPicture)
{
    const Sdk::CDataTree* pSize = pImage != nullptr ? pImage->GetChild("Size") : nullptr;
    if (pSize == nullptr)
        return false;
    kPicture.m_strPath = pImage->GetChildString("Path", "");
    kPicture.m_iWidth = PictureSide(*pSize, "Width");
    kPicture.m_iHeight = PictureSide(*pSize, "Height");
    return true;
}

void CStateGuiStart::AddManualListEntry(CEGUI::Window* pIndex, int iPage, int iRow, int iLevel,
                                        const CEGUI::String& strTitle)
{
    // The names carry page and row, so each entry's differs from the others.
    const std::string strSuffix = Suffix(iPage, iRow);
    CEGUI::Window* pEntry = Create("ThalkLook/LearnToPlayChapterListboxItem", "Entry_" + strSuffix);
    CEGUI::Window* pText = Create("ThalkLook/StaticText", "Text");
    CEGUI::Window* pButton = Create("ThalkLook/ListButton", "Button");
    auto* pItem = dynamic_cast<CEGUI::ItemEntry*>(pEntry);
    if (pItem == nullptr || pText == nullptr || pButton == nullptr || ItemList(pIndex) == nullptr)
        return;
    const char* szFont = LEVEL_FONTS[std::clamp(iLevel, 0, 2)];
    pItem->setProperty("InheritsAlpha", "True");
    pItem->setSelectable(false);
    pItem->setSize(CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), Pixels(1.5f * FontHeight(szFont))));
    pItem->setProperty("ContentWidth", CEGUI::PropertyHelper<float>::toString(pIndex->getPixelSize().d_width - 16.0f));
    // The page number sits on the label and the row number on the button inside it.
    // OnManualEntryClicked reads them back from the button and its parent, so this nesting must
    // stay as it is.
    pText->setID(static_cast<unsigned int>(iPage));
    pText->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    pText->setProperty("Font", szFont);
    pText->setProperty("FrameEnabled", "false");
    pText->setProperty("BackgroundEnabled", "false");
    pText->setProperty("VertFormatting", "CentreAligned");
    pText->setProperty("HorzFormatting", "LeftAligned");
    pText->setText(" " + strTitle);
    if (iLevel == 0)
        pText->setProperty("TextColours", "tl:FFFFCC00 tr:FFFFCC00 bl:FFFFCC00 br:FFFFCC00");
    pButton->setID(static_cast<unsigned int>(iRow));
    // The button covers the whole label, so a click anywhere on the entry's line reaches it.
    pButton->setArea(pText->getArea());
    pText->addChild(pButton);
    pItem->addChild(pText);
    ItemList(pIndex)->addItem(pItem);
    // The record carries the subscriptions of the button. It is kept in the member so that it
    // outlives this call and DestroyManual can unsubscribe it.
    auto pRecord = std::make_shared<Sdk::CGuiWindow>();
    if (!pRecord->Attach(pButton))
        return;
    m_vManualWindows.push_back(pRecord);
    Subscribe<&CStateGuiStart::OnManualEntryClicked>(pRecord.get(), "MouseClick");
    Subscribe<&CStateGuiStart::OnManualListWheel>(pRecord.get(), "MouseWheel");
}

void CStateGuiStart::AddManualTitle(CEGUI::Window* pPage, int iPage, int iRow, int iLevel,
                                    const CEGUI::String& strTitle)
{
    CEGUI::Window* pRow = Create("ThalkLook/LearnToPlayListboxItem", "Corps_" + Suffix(iPage, iRow));
    CEGUI::Window* pLabel = Create("ThalkLook/StaticText", "Title");
    auto* pItem = dynamic_cast<CEGUI::ItemEntry*>(pRow);
    if (pItem == nullptr || pLabel == nullptr || ItemList(pPage) == nullptr)
        return;
    const char* szFont = LEVEL_FONTS[std::clamp(iLevel, 0, 2)];
    const char* szDrawnFont = iLevel == 0 ? "Qlassik_TB-10" : "Arial-8";
    // The row holds the level's height and at least a line of the face the
    // title is drawn in, with room above and below it: a row only as tall as
    // the level's face cut the chapter titles' tops.
    const float fHeight = std::max(FontHeight(szFont) * (iLevel == 0 ? 1.5f : 1.0f), FontHeight(szDrawnFont) * 1.3f);
    pLabel->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    pLabel->setProperty("FrameEnabled", "false");
    pLabel->setProperty("BackgroundEnabled", "false");
    pLabel->setProperty("Font", szDrawnFont);
    pLabel->setProperty("HorzFormatting", iLevel == 0 ? "CentreAligned" : "LeftAligned");
    if (iLevel == 0)
        pLabel->setProperty("TextColours", "tl:FFFFCC00 tr:FFFFCC00 bl:FFFFCC00 br:FFFFCC00");
    pLabel->setText(strTitle);
    pLabel->setEnabled(false);
    // Page and chapter titles lie on a band that fills the row; a sub-chapter title is put on the
    // row directly.
    if (iLevel < 2)
    {
        CEGUI::Window* pBand = Create("ThalkLook/SmallBlueBando", "Band");
        if (pBand != nullptr)
        {
            pBand->setArea(pLabel->getArea());
            pBand->addChild(pLabel);
            pItem->addChild(pBand);
        }
    }
    else
    {
        pItem->addChild(pLabel);
    }
    pItem->setProperty("InheritsAlpha", "True");
    pItem->setSelectable(false);
    pItem->setID(static_cast<unsigned int>(iRow));
    pItem->setSize(CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), Pixels(fHeight)));
    pItem->setProperty("ContentWidth", CEGUI::PropertyHelper<float>::toString(pPage->getPixelSize().d_width - 16.0f));
    ItemList(pPage)->addItem(pItem);
}

void CStateGuiStart::AddManualText(CEGUI::Window* pPage, int iPage, int iRow, const CEGUI::String& strText,
                                   bool bIndented)
{
    CEGUI::Window* pRow = Create("ThalkLook/LearnToPlayListboxItem", "TextZone_" + Suffix(iPage, iRow));
    CEGUI::Window* pBox = CreateTextBox(strText);
    auto* pItem = dynamic_cast<CEGUI::ItemEntry*>(pRow);
    if (pItem == nullptr || pBox == nullptr || ItemList(pPage) == nullptr)
        return;
    const CEGUI::Font* pFont = TextFont();
    // Shifts the whole box by the width of three spaces, so every wrapped line is indented and not
    // just the first.
    const float fIndent = bIndented && pFont != nullptr ? pFont->getTextExtent("   ") : 0.0f;
    pBox->setArea(CEGUI::URect(Pixels(fIndent), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    pItem->setProperty("InheritsAlpha", "True");
    pItem->setSelectable(true);
    pItem->setID(static_cast<unsigned int>(iRow));
    // Measured in the width left after the indent and a 10 pixel margin, so an indented text may
    // wrap to more lines and get a taller row.
    pItem->setSize(CEGUI::USize(CEGUI::UDim(1.0f, 0.0f),
                                Pixels(TextHeight(*pBox, pPage->getPixelSize().d_width - 10.0f - fIndent))));
    pItem->setProperty("ContentWidth", CEGUI::PropertyHelper<float>::toString(pPage->getPixelSize().d_width - 16.0f));
    pItem->addChild(pBox);
    ItemList(pPage)->addItem(pItem);
}

void CStateGuiStart::AddManualImage(CEGUI::Window* pPage, int iPage, int iRow, const CManualPicture& kPicture)
{
    CEGUI::Window* pRow = Create("ThalkLook/LearnToPlayListboxItem", "Atem_" + Suffix(iPage, iRow));
    auto* pItem = dynamic_cast<CEGUI::ItemEntry*>(pRow);
    if (pItem == nullptr || ItemList(pPage) == nullptr)
        return;
    const auto fWidth = static_cast<float>(kPicture.m_iWidth);
    const auto fHeight = static_cast<float>(kPicture.m_iHeight);
    pItem->setProperty("InheritsAlpha", "True");
    pItem->setSelectable(false);
    pItem->setID(static_cast<unsigned int>(iRow));
    // A picture 200 pixels high gets a row of 220.
    pItem->setSize(CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), Pixels(fHeight + 20.0f)));
    pItem->setProperty("ContentWidth", CEGUI::PropertyHelper<float>::toString(pPage->getPixelSize().d_width - 16.0f));
    // The row joins the list before the picture is tried. If the picture is refused or does not
    // load, an empty row of the same height remains and the rows after it keep their positions.
    ItemList(pPage)->addItem(pItem);
    // The image is named by its page and row, never by the file.
    CEGUI::Window* pPicture =
        CreatePicture(kPicture.m_strPath, "ImgSet_" + Suffix(iPage, iRow) + "/MONIMG", fWidth, fHeight);
    if (pPicture == nullptr)
        return;
    // For a width of 200, "Center" starts 100 pixels left of the middle and "Right" 210 pixels
    // left of the right edge, which leaves a margin of 10. Any other value keeps the window's own
    // position.
    if (kPicture.m_strAlign == "Center")
        pPicture->setXPosition(CEGUI::UDim(0.5f, -fWidth / 2.0f));
    else if (kPicture.m_strAlign == "Left")
        pPicture->setXPosition(Pixels(10.0f));
    else if (kPicture.m_strAlign == "Right")
        pPicture->setXPosition(CEGUI::UDim(1.0f, -fWidth - 10.0f));
    pItem->addChild(pPicture);
}

void CStateGuiStart::AddManualTextAndImage(CEGUI::Window* pPage, int iPage, int iRow, const CEGUI::String& strText,
                                           const CManualPicture& kPicture, bool bTextFirst)
{
    CEGUI::Window* pRow = Create("ThalkLook/LearnToPlayListboxItem", "Atem_" + Suffix(iPage, iRow));
    CEGUI::Window* pBox = CreateTextBox(strText);
    auto* pItem = dynamic_cast<CEGUI::ItemEntry*>(pRow);
    if (pItem == nullptr || pBox == nullptr || ItemList(pPage) == nullptr)
        return;
    const auto fWidth = static_cast<float>(kPicture.m_iWidth);
    const auto fPictureHeight = static_cast<float>(kPicture.m_iHeight);
    // Whole pixels: the list lays its rows out on them.
    const float fTextHeight = std::ceil(TextHeight(*pBox, pPage->getPixelSize().d_width - fWidth - 10.0f));
    // With a text 51 pixels high beside a picture of 90, the row is 90, the text starts at 19.5
    // and the picture at 0.
    const float fRowHeight = std::max(fTextHeight, fPictureHeight);
    // The shorter of the two is centred on the taller.
    const float fTextTop = (fRowHeight - fTextHeight) / 2.0f;
    const float fPictureTop = (fRowHeight - fPictureHeight) / 2.0f;
    // For a picture 120 wide, a text that comes first runs from the left edge to 130 pixels before
    // the right one, where the picture starts. Otherwise the picture is at 0 and the text starts
    // at 130.
    pBox->setArea(CEGUI::URect(Pixels(bTextFirst ? 0.0f : fWidth + 10.0f), Pixels(fTextTop),
                               CEGUI::UDim(1.0f, bTextFirst ? -fWidth - 10.0f : 0.0f), Pixels(fTextTop + fTextHeight)));
    pItem->setProperty("InheritsAlpha", "True");
    pItem->setSelectable(false);
    pItem->setID(static_cast<unsigned int>(iRow));
    pItem->setSize(CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), Pixels(fRowHeight)));
    pItem->setProperty("ContentWidth", CEGUI::PropertyHelper<float>::toString(pPage->getPixelSize().d_width - 16.0f));
    pItem->addChild(pBox);
    // As with a picture alone, the row is added first, so the text stays even when its picture
    // cannot be made.
    ItemList(pPage)->addItem(pItem);
    CEGUI::Window* pPicture =
        CreatePicture(kPicture.m_strPath, "ImgSet_" + Suffix(iPage, iRow) + "/MONIMG", fWidth, fPictureHeight);
    if (pPicture == nullptr)
        return;
    pPicture->setPosition(
        CEGUI::UVector2(bTextFirst ? CEGUI::UDim(1.0f, -fWidth - 10.0f) : Pixels(0.0f), Pixels(fPictureTop)));
    pItem->addChild(pPicture);
}

// A number outside the pages changes nothing, so LoadManual can ask for page 0 even when there is
// none.
void CStateGuiStart::ShowManualPage(int iPage)
{
    if (iPage < 0 || iPage >= static_cast<int>(m_vpManualPages.size()))
        return;
    for (std::size_t i = 0; i < m_vpManualPages.size(); ++i)
        m_vpManualPages[i]->setVisible(static_cast<int>(i) == iPage);
    m_vpManualPages[static_cast<std::size_t>(iPage)]->moveToFront();
    m_iManualPage = iPage;
}

// Shows the entry's page, then scrolls it to the entry's title. Every path returns true, which
// tells CEGUI that the event was handled.
bool CStateGuiStart::OnManualEntryClicked(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    CEGUI::Window* pButton = pArgs != nullptr ? pArgs->window : nullptr;
    if (pButton == nullptr || pButton->getParent() == nullptr)
        return true;
    const auto iPage = static_cast<int>(pButton->getParent()->getID());
    const auto uiRow = static_cast<std::size_t>(pButton->getID());
    if (iPage >= static_cast<int>(m_vpManualPages.size()))
        return true;
    ShowManualPage(iPage);
    auto* pList = dynamic_cast<CEGUI::ScrolledItemListBase*>(m_vpManualPages[static_cast<std::size_t>(iPage)]);
    if (pList == nullptr || uiRow >= pList->getItemCount())
        return true;
    // The clicked title at the top of the view.
    float fOffset = 0.0f;
    // Sums the heights of the rows above the title: with rows of 18, 15.6 and 36 pixels, a click
    // on the entry of row 2 scrolls to 33.6.
    for (std::size_t i = 0; i < uiRow; ++i)
        fOffset += pList->getItemFromIndex(i)->getPixelSize().d_height;
    pList->getVertScrollbar()->setScrollPosition(fOffset);
    return true;
}

// The entries' buttons lie over the index and receive the wheel in its place, so each passes the
// movement on to the list.
bool CStateGuiStart::OnManualListWheel(const CEGUI::EventArgs& args)
{
    if (const auto* pArgs = dynamic_cast<const CEGUI::MouseEventArgs*>(&args))
        GuiData::ScrollListByWheel(GuiData::GetWindow(MANUAL_INDEX), pArgs->wheelChange);
    return true;
}
} // namespace Thalk
