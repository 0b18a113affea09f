/*
 * Runs the start menu's manual screen on XML files placed in the test's folder and checks the
 * index, pages and rows built from them. A test fills Data/Manuel, opens the screen, lets some
 * frames pass and reads the windows back; one that changes the file between cases closes the
 * screen before it opens it again. Rows are named after their page and row number, and index
 * entries carry the same two numbers as window IDs, so an entry can be matched to its row. The
 * last test calls the picture path check without any screen.
 */
#include "GuiActorFixture.h"
#include "Support/OutputCapture.h"
#include "Thalk/Gui/ScreenGuiGameHost.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

namespace
{
using Thalk::CStateGuiStart;

class ManualScreen : public GuiActorTest::CGuiActorTest
{
protected:
    void SetUp() override
    {
        GuiActorTest::CGuiActorTest::SetUp();
        // CurrentGuiSystem() gives a reference to a shared pointer, set here before the state is
        // created and cleared in TearDown, so that it does not outlast this test's GUI.
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
        // Each label is shown as its own name, widened character by character, which is enough for
        // plain ASCII labels.
        m_gui.SetLabelTexts([](const std::string& strLabel) { return std::wstring(strLabel.begin(), strLabel.end()); });
        m_pState = new CStateGuiStart();
        m_pGui->PushState(m_pState, 0);
        // The pushed state is checked after one step of the game, so the step has to stay between
        // the push and the assertion.
        m_game.PhysicStep(50);
        ASSERT_EQ(m_pGui->GetState(), m_pState);
    }
    void TearDown() override
    {
        // Uses m_pState before the states are popped; after that the pointer must no longer be
        // used. The step that follows lets the game run once with the state gone, before the GUI
        // pointer is cleared and the base fixture is taken down.
        m_pState->CloseLearnToPlay();
        m_pGui->PopAllStates();
        m_game.PhysicStep(50);
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        GuiActorTest::CGuiActorTest::TearDown();
    }
    void UseProjectManual()
    {
        // The copy makes the Manuel folder but not its parent, so Data must exist. Without an
        // overwrite option it throws on files already there, so a second call in one test needs
        // the folder removed first.
        std::filesystem::copy(std::string(SKARVEL_PROJECT_DIR) + "/Data/Manuel", m_dir / "Data/Manuel",
                              std::filesystem::copy_options::recursive);
    }
    void Open()
    {
        ASSERT_TRUE(m_pState->GotoLearnToPlay());
        // Lets the screen run for 20 frames, so the windows are read after it has been updated and
        // laid out.
        GameFrames(20);
    }
    CEGUI::ItemListBase* List(const std::string& strName) const
    {
        // The name is tried as a window record first, then as a child of the tutorial panel, which
        // finds windows that have no record of their own.
        Sdk::CGuiWindow* pRecord = Window(strName);
        if (pRecord != nullptr)
            return dynamic_cast<CEGUI::ItemListBase*>(pRecord->GetCeguiWindow());
        CEGUI::Window* pPanel = Window("LearnToPlay/Window/PanelTuto")->GetCeguiWindow();
        // isChild is asked first because getChild throws on an unknown name; a missing list thus
        // comes back as null and can be asserted on.
        return pPanel->isChild(strName) ? dynamic_cast<CEGUI::ItemListBase*>(pPanel->getChild(strName)) : nullptr;
    }
    // The (page, row) of each index entry, in order.
    std::vector<std::pair<unsigned, unsigned>> IndexEntries() const
    {
        std::vector<std::pair<unsigned, unsigned>> vEntries;
        CEGUI::ItemListBase* pIndex = List(CStateGuiStart::MANUAL_INDEX);
        for (std::size_t i = 0; pIndex != nullptr && i < pIndex->getItemCount(); ++i)
        {
            CEGUI::Window* pText = pIndex->getItemFromIndex(i)->getChild("Text");
            // The page is the ID of the text window and the row is the ID of the button inside it,
            // so an entry {1, 0} leads to the first row of the second page.
            vEntries.emplace_back(pText->getID(), pText->getChild("Button")->getID());
        }
        return vEntries;
    }
    // Takes the zero-based place in the index, not a page or row. In the shipped manual entry 5 is
    // page 1, row 0.
    void ClickEntry(std::size_t uiEntry)
    {
        ClickWindow(
            List(CStateGuiStart::MANUAL_INDEX)->getItemFromIndex(uiEntry)->getChild("Text")->getChild("Button"));
    }

    ::Test::CScreenGuiGameHost m_boxHost{&m_gui, 640, 480};
    // Created in SetUp and handed to PushState; the fixture does not delete it.
    CStateGuiStart* m_pState = nullptr;
};

// The shipped manual: its index in file order with each entry's page and
// row, its pages' rows, a centred and a right picture, page 0 shown.
TEST_F(ManualScreen, TheIndexAndThePagesFollowTheFile)
{
    UseProjectManual();
    Open();
    EXPECT_EQ(m_pState->GetManualPageCount(), 2);
    EXPECT_EQ(m_pState->GetManualPage(), 0);
    // Five headings on page 0, at rows 0, 1, 4, 6 and 9, then two on page 1. The gaps are rows of
    // text or pictures, which get no entry. The click test below relies on these places in the
    // index.
    const std::vector<std::pair<unsigned, unsigned>> kIndex = {{0, 0}, {0, 1}, {0, 4}, {0, 6}, {0, 9}, {1, 0}, {1, 1}};
    EXPECT_EQ(IndexEntries(), kIndex);
    CEGUI::ItemListBase* pPage0 = List("Page_0");
    CEGUI::ItemListBase* pPage1 = List("Page_1");
    ASSERT_TRUE(pPage0 && pPage1);
    EXPECT_EQ(pPage0->getItemCount(), 11u);
    EXPECT_EQ(pPage1->getItemCount(), 3u);
    EXPECT_TRUE(pPage0->isVisible());
    EXPECT_FALSE(pPage1->isVisible());
    EXPECT_FALSE(Window("LearnToPlay/Window/PanelTuto/CorpsBaseManu")->GetCeguiWindow()->isVisible());
    // Rows: title, chapter, text, centred picture, sub-chapter, indented text...
    EXPECT_EQ(pPage0->getItemFromIndex(2)->getName(), "TextZone_0_2");
    CEGUI::Window* pCentred = pPage0->getItemFromIndex(3)->getChild("Picture");
    // A centred picture starts half its width left of the middle, so -48 means a picture 96 wide.
    EXPECT_EQ(pCentred->getXPosition(), CEGUI::UDim(0.5f, -48.0f));
    // A row that holds just a picture is 20 higher than the picture, so 84 means a height of 64.
    EXPECT_FLOAT_EQ(pPage0->getItemFromIndex(3)->getHeight().d_offset, 84.0f);
    CEGUI::Window* pRight = pPage0->getItemFromIndex(8)->getChild("Picture");
    // Measured from the right edge: -74 fits a picture 64 wide with a margin of 10.
    EXPECT_EQ(pRight->getXPosition(), CEGUI::UDim(1.0f, -74.0f));
    EXPECT_FLOAT_EQ(pPage0->getItemFromIndex(8)->getHeight().d_offset, 84.0f);
    // The indented sub-chapter text starts after three spaces.
    EXPECT_GT(pPage0->getItemFromIndex(5)->getChild("Box")->getXPosition().d_offset, 0.0f);
    EXPECT_EQ(pPage0->getItemFromIndex(2)->getChild("Box")->getXPosition().d_offset, 0.0f);
}

// A click on an entry shows its page; a click on a title of the page shown
// scrolls it there.
TEST_F(ManualScreen, AClickShowsTheEntrysPageAndScrollsToItsRow)
{
    UseProjectManual();
    Open();
    // Entry 5 is {1, 0}, so the click has to change the page.
    ClickEntry(5);
    EXPECT_EQ(m_pState->GetManualPage(), 1);
    EXPECT_TRUE(List("Page_1")->isVisible());
    EXPECT_FALSE(List("Page_0")->isVisible());
    // Entry 4 is {0, 9}: back to page 0, and down to row 9.
    ClickEntry(4);
    EXPECT_EQ(m_pState->GetManualPage(), 0);
    auto* pPage0 = dynamic_cast<CEGUI::ScrolledItemListBase*>(List("Page_0"));
    ASSERT_NE(pPage0, nullptr);
    float fRowTop = 0.0f;
    // Adds the heights of rows 0 to 8, which gives the top of row 9 as long as rows are stacked
    // without gaps.
    for (std::size_t i = 0; i < 9; ++i)
        fRowTop += pPage0->getItemFromIndex(i)->getPixelSize().d_height;
    CEGUI::Scrollbar* pBar = pPage0->getVertScrollbar();
    // The bar cannot go past the document's size less one page, nor below 0. With a row top of
    // 500, a document of 600 and a page of 200, the expected position is 400.
    EXPECT_FLOAT_EQ(pBar->getScrollPosition(),
                    std::min(fRowTop, std::max(0.0f, pBar->getDocumentSize() - pBar->getPageSize())));
    // Without this, a page short enough to need no scrolling would pass with 0 on both sides.
    EXPECT_GT(pBar->getScrollPosition(), 0.0f);
}

// Gives no Align node, as the side comes from the node around it. The sizes are strings and go
// into the XML unchanged.
std::string ManualPicture(const std::string& strWidth, const std::string& strHeight)
{
    return "<Img><Name>P</Name><Path>Manuel/Map.tga</Path><Size><Width>" + strWidth + "</Width><Height>" + strHeight +
           "</Height></Size></Img>";
}

// One chapter of the given paragraphs and one sub-chapter of its own.
std::string OneChapterManual(const std::string& strParagraphs, const std::string& strSubParagraphs = "")
{
    // The page title is row 0 and the chapter title row 1, so the paragraphs begin at row 2. The
    // sub-chapter's title comes after them and has its row even when strSubParagraphs is empty.
    return "<PageList><Page><PageTitle>T</PageTitle><ChapterList><Chapter><ChapterTitle>C</ChapterTitle>" +
           strParagraphs + "<SubChapter><SubChapterTitle>S</SubChapterTitle>" + strSubParagraphs +
           "</SubChapter></Chapter></ChapterList></Page></PageList>";
}

// A paragraph's rows come in the order text, picture, text and picture,
// picture and text, each side by side on the side its node names first.
TEST_F(ManualScreen, TextBesideAPictureTakesTheSideItsNodeNames)
{
    UseProjectManual();
    // Written after the project's manual is copied, so it replaces the shipped page list while
    // Map.tga stays available. The nodes are deliberately not in the order in which their rows are
    // expected.
    m_dir.WriteFile("Data/Manuel/PageList.xml",
                    OneChapterManual("<Parag><ImgAndText><Text>Right</Text>" + ManualPicture("40", "300") +
                                         "</ImgAndText><TextAndImg><Text>Left</Text>" + ManualPicture("60", "4") +
                                         "</TextAndImg><Img><Name>A</Name><Path>Manuel/Map.tga</Path><Size><Width>"
                                         "20</Width><Height>20</Height></Size><Align>Center</Align></Img>"
                                         "<Text>Plain</Text></Parag>",
                                     "<Parag><Text>Sub</Text><TextAndImg><Text>Ignored</Text>" +
                                         ManualPicture("10", "10") + "</TextAndImg></Parag>"));
    Open();
    // The sub-chapter's title is at row 6, after the two titles and the paragraph's four rows.
    EXPECT_EQ(IndexEntries(), (std::vector<std::pair<unsigned, unsigned>>{{0, 0}, {0, 1}, {0, 6}}));
    CEGUI::ItemListBase* pPage = List("Page_0");
    ASSERT_NE(pPage, nullptr);
    std::vector<std::string> vNames;
    for (std::size_t i = 0; i < pPage->getItemCount(); ++i)
        vNames.emplace_back(pPage->getItemFromIndex(i)->getName().c_str());
    // Row 2 is the plain text, 3 the picture alone, 4 the text before its picture and 5 the
    // picture before its text. The sub-chapter gives just its text at row 7: its TextAndImg makes
    // no row.
    EXPECT_EQ(vNames, (std::vector<std::string>{"Corps_0_0", "Corps_0_1", "TextZone_0_2", "Atem_0_3", "Atem_0_4",
                                                "Atem_0_5", "Corps_0_6", "TextZone_0_7"}));
    if (vNames.size() != 8)
        return;
    // Half of the picture's width of 20.
    EXPECT_EQ(pPage->getItemFromIndex(3)->getChild("Picture")->getXPosition(), CEGUI::UDim(0.5f, -10.0f));

    // Text first: the box on the left beside a low picture centred on it.
    CEGUI::ItemEntry* pLeft = pPage->getItemFromIndex(4);
    CEGUI::Window* pLeftBox = pLeft->getChild("Box");
    CEGUI::Window* pLeftPicture = pLeft->getChild("Picture");
    // The text is set in by three leading spaces put in front of the file's own text.
    EXPECT_EQ(pLeftBox->getText(), "   Left");
    EXPECT_EQ(pLeftBox->getXPosition(), CEGUI::UDim(0.0f, 0.0f));
    // The box ends where the picture begins, 70 from the right edge: 60 for the picture and 10
    // left free beside it.
    EXPECT_EQ(pLeftBox->getWidth(), CEGUI::UDim(1.0f, -70.0f));
    EXPECT_EQ(pLeftPicture->getXPosition(), CEGUI::UDim(1.0f, -70.0f));
    EXPECT_EQ(pLeftPicture->getSize(), CEGUI::USize(CEGUI::UDim(0.0f, 60.0f), CEGUI::UDim(0.0f, 4.0f)));
    const float fLeftRow = pLeft->getHeight().d_offset;
    // The picture is just 4 high, so the text decides the row's height and the picture is centred
    // on it. In a row 24 high it would start at 10.
    EXPECT_GT(fLeftRow, 4.0f);
    EXPECT_FLOAT_EQ(pLeftBox->getYPosition().d_offset, 0.0f);
    EXPECT_FLOAT_EQ(pLeftBox->getHeight().d_offset, fLeftRow);
    EXPECT_FLOAT_EQ(pLeftPicture->getYPosition().d_offset, (fLeftRow - 4.0f) / 2.0f);
    EXPECT_FALSE(pLeft->isSelectable());

    // Picture first: the box on the right, centred on a tall picture.
    CEGUI::ItemEntry* pRight = pPage->getItemFromIndex(5);
    CEGUI::Window* pRightBox = pRight->getChild("Box");
    CEGUI::Window* pRightPicture = pRight->getChild("Picture");
    EXPECT_EQ(pRightBox->getText(), "   Right");
    // The picture takes 0 to 40, a gap of 10 follows, and the box fills the rest up to the right
    // edge.
    EXPECT_EQ(pRightBox->getXPosition(), CEGUI::UDim(0.0f, 50.0f));
    EXPECT_EQ(pRightBox->getWidth(), CEGUI::UDim(1.0f, -50.0f));
    EXPECT_EQ(pRightPicture->getXPosition(), CEGUI::UDim(0.0f, 0.0f));
    // Here the picture decides the height, without the extra 20 that a row with a picture alone
    // gets.
    EXPECT_FLOAT_EQ(pRight->getHeight().d_offset, 300.0f);
    EXPECT_FLOAT_EQ(pRightPicture->getYPosition().d_offset, 0.0f);
    const float fRightText = pRightBox->getHeight().d_offset;
    // Makes sure the text is the lower of the two, so the centring below is a real offset: a text
    // 20 high would start at 140.
    EXPECT_LT(fRightText, 300.0f);
    EXPECT_FLOAT_EQ(pRightBox->getYPosition().d_offset, (300.0f - fRightText) / 2.0f);
    EXPECT_FALSE(pRight->isSelectable());
}

// A row beside a picture needs its text, its picture and the picture's size.
TEST_F(ManualScreen, AnIncompleteTextBesideAPictureMakesNoRow)
{
    // Each node lacks one needed part. The pictures point to Map.tga, which is in the copied
    // folder, so a missing file cannot be the reason for the missing row.
    const std::pair<const char*, std::string> kCases[] = {
        {"empty text", "<TextAndImg><Text></Text>" + ManualPicture("10", "10") + "</TextAndImg>"},
        {"no text", "<ImgAndText>" + ManualPicture("10", "10") + "</ImgAndText>"},
        {"no picture", "<TextAndImg><Text>X</Text></TextAndImg>"},
        {"no size", "<ImgAndText><Text>X</Text><Img><Name>P</Name><Path>Manuel/Map.tga</Path></Img></ImgAndText>"},
    };
    UseProjectManual();
    for (const auto& [szWhat, strNode] : kCases)
    {
        m_dir.WriteFile("Data/Manuel/PageList.xml",
                        OneChapterManual("<Parag>" + strNode + "</Parag><Parag><Text>After</Text></Parag>"));
        // Closes the previous case's manual so that Open() builds the new file. In the first round
        // nothing is open yet, so closing must also work then.
        m_pState->CloseLearnToPlay();
        Open();
        CEGUI::ItemListBase* pPage = List("Page_0");
        ASSERT_NE(pPage, nullptr) << szWhat;
        // Title, chapter, the text "After" and the sub-chapter's title. The incomplete node takes
        // no row number, so "After" gets row 2 and the sub-chapter row 3.
        ASSERT_EQ(pPage->getItemCount(), 4u) << szWhat;
        EXPECT_EQ(pPage->getItemFromIndex(2)->getName(), "TextZone_0_2") << szWhat;
        EXPECT_EQ(IndexEntries().back(), (std::pair<unsigned, unsigned>{0, 3})) << szWhat;
    }
}

// Hostile or broken files: nothing, or only what can be shown safely.
TEST_F(ManualScreen, HostileManualFilesShowOnlyWhatIsSafe)
{
    ::Test::COutputCapture output;
    // The name holds a path on purpose, to show that it does not end up in the row's window name.
    // Left alignment gives the fixed offset of 10 checked below.
    const auto picture = [](const std::string& strPath, const std::string& strWidth, const std::string& strHeight)
    {
        return "<Parag><Img><Name>../../x</Name><Path>" + strPath + "</Path><Size><Width>" + strWidth +
               "</Width><Height>" + strHeight + "</Height></Size><Align>Left</Align></Img></Parag>";
    };
    struct SCase
    {
        const char* szWhat;
        // Empty means that no manual folder exists at all. Text with an Img node is a paragraph to
        // be wrapped in a page; other text is the whole file.
        std::string strFile;
        int iPages;
        std::size_t uiRows;
        // Whether the row has a picture window. When false, fWidth is not read, but fHeight still
        // counts for the row's height.
        bool bImage;
        float fWidth;
        float fHeight;
    };
    // A refused or unreadable picture keeps its row and its height, 10 + 20 = 30, and just lacks
    // the picture window. In the last case the width of 99999 is cut to 2048 and the height of -7
    // raised to 0, so the row is 20 high.
    const SCase kCases[] = {
        {"no file", "", 0, 0, false, 0, 0},
        {"not xml", "<PageList><Page>", 0, 0, false, 0, 0},
        {"picture outside the folder", picture("../Config.xml", "10", "10"), 1, 3, false, 10, 10},
        {"absolute picture", picture("/etc/passwd", "10", "10"), 1, 3, false, 10, 10},
        {"picture up and back", picture("Manuel/../Config.xml", "10", "10"), 1, 3, false, 10, 10},
        {"picture in a sub-folder", picture("Manuel/a/b.tga", "10", "10"), 1, 3, false, 10, 10},
        {"missing picture", picture("Manuel/Missing.tga", "10", "10"), 1, 3, false, 10, 10},
        {"not a picture", picture("Manuel/PageList.xml", "10", "10"), 1, 3, false, 10, 10},
        {"huge and negative sizes", picture("Manuel/Map.tga", "99999", "-7"), 1, 3, true, 2048, 0},
    };
    for (const SCase& c : kCases)
    {
        // Leaves the first case without a folder, and clears the way for the copy below, which
        // would throw on existing files.
        std::filesystem::remove_all(m_dir / "Data/Manuel");
        if (!c.strFile.empty())
        {
            UseProjectManual();
            const bool bPicture = c.strFile.find("<Img>") != std::string::npos;
            m_dir.WriteFile("Data/Manuel/PageList.xml",
                            bPicture ? "<PageList><Page><PageTitle>T</PageTitle><ChapterList><Chapter><ChapterTitle>C"
                                       "</ChapterTitle>" +
                                           c.strFile + "</Chapter></ChapterList></Page></PageList>"
                                     : c.strFile);
        }
        m_pState->CloseLearnToPlay();
        Open();
        EXPECT_EQ(m_pState->GetManualPageCount(), c.iPages) << c.szWhat;
        // Without pages there is no Page_0 list to look into.
        if (c.iPages == 0)
            continue;
        CEGUI::ItemListBase* pPage = List("Page_0");
        ASSERT_NE(pPage, nullptr) << c.szWhat;
        ASSERT_EQ(pPage->getItemCount(), c.uiRows) << c.szWhat;
        CEGUI::Window* pRow = pPage->getItemFromIndex(2);
        // Names come from the page and the row, never from the file.
        EXPECT_EQ(pRow->getName(), "Atem_0_2") << c.szWhat;
        EXPECT_EQ(pRow->isChild("Picture"), c.bImage) << c.szWhat;
        EXPECT_FLOAT_EQ(pRow->getHeight().d_offset, c.fHeight + 20.0f) << c.szWhat;
        if (c.bImage)
        {
            EXPECT_FLOAT_EQ(pRow->getChild("Picture")->getWidth().d_offset, c.fWidth) << c.szWhat;
            EXPECT_EQ(pRow->getChild("Picture")->getXPosition(), CEGUI::UDim(0.0f, 10.0f)) << c.szWhat;
        }
    }
    // Forty pages: the first thirty-two.
    std::string strPages = "<PageList>";
    for (int i = 0; i < 40; ++i)
        strPages += "<Page><PageTitle>P</PageTitle></Page>";
    // The folder of the last case is still there, so just its page list is replaced.
    m_dir.WriteFile("Data/Manuel/PageList.xml", strPages + "</PageList>");
    m_pState->CloseLearnToPlay();
    Open();
    EXPECT_EQ(m_pState->GetManualPageCount(), 32);
}

// Needs no fixture, as the check is a static function that takes the path alone.
TEST(ManualPicturePaths, OnlyFilesOfTheManualFolderAreLoaded)
{
    // The one accepted path is "Manuel/" at the very start followed by a plain file name. An empty
    // name, a further slash or backslash, a colon, a step up or another folder is refused.
    const std::pair<const char*, bool> kCases[] = {
        {"Manuel/Map.tga", true},  {"Manuel/", false},
        {"Manuel", false},         {"Manuel/../Config.xml", false},
        {"Manuel/a/b.tga", false}, {"../Manuel/x.tga", false},
        {"/etc/passwd", false},    {"Manuel/a\\b.tga", false},
        {"Manuel/c:x", false},     {"Gui/Imagesets/ThalkLook.tga", false},
    };
    for (const auto& [szPath, bAccepted] : kCases)
        EXPECT_EQ(CStateGuiStart::IsManualPicturePath(szPath), bAccepted) << szPath;
}
} // namespace
