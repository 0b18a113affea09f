#pragma once

#include "Thalk/Game/Actors/Character/CharacterPtr.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CEGUI
{
class Font;
class ProgressBar;
class Window;
} // namespace CEGUI

namespace Thalk
{
class CCharacter;

// The name plate over a life bar: the name on a three-piece banner whose
// colour tells the relation (blue or red team, enemy, friend).
class CGuiNameIndicator
{
public:
    // The banner pieces of a colour word ("BlueTeamName"...).
    struct CBanner
    {
        std::string m_strWord;
        // Label of the text when the character has no name of its own.
        std::string m_strLabel;
        bool m_bShown = true;
    };
    // What the plate of a character of that kind and team shows.
    static CBanner GetBanner(std::int32_t iKind, std::int32_t iTeam, bool bHero);
    // The widest name a plate shows, in pixels: a longer one is cut and ends
    // with "...", so a long player name does not stretch its banner across
    // the screen.
    static constexpr float MAX_TEXT_PIXELS = 160.0f;
    // The plain text, cut at a character so that its markup-safe form is at
    // most that wide in the font.
    static std::string FitText(const CEGUI::Font& kFont, const std::string& strPlain, float fMaxPixels);

    CGuiNameIndicator(CEGUI::Window* pParent, std::uint32_t uiNumber);
    ~CGuiNameIndicator() { Release(); }
    CGuiNameIndicator(const CGuiNameIndicator&) = delete;
    CGuiNameIndicator& operator=(const CGuiNameIndicator&) = delete;

    void Fill(const CCharacter& kCharacter);
    void SetVisible(bool bVisible);
    void Release();
    CEGUI::Window* GetText() const { return m_pText; }
    CEGUI::Window* GetFrame() const { return m_pFrame; }
    const std::string& GetBannerWord() const { return m_strWord; }

private:
    void SetImages(const std::string& strWord);
    void Size(float fFontHeight, float fTextWidth);

    CEGUI::Window* m_pText = nullptr;
    CEGUI::Window* m_pFrame = nullptr;
    bool m_bCreated = false;
    CEGUI::Window* m_pBegin = nullptr;
    CEGUI::Window* m_pMiddle = nullptr;
    CEGUI::Window* m_pEnd = nullptr;
    std::string m_strWord;
    // What the plate was filled with (before the cut): the same again changes no window.
    std::string m_strMarked;
    bool m_bMonsterText = false;
};

// A pooled life bar: a container with two bar rows (240 life points fill
// one row; more life adds the second) and its name plate. The heroes have 80
// to 160 life: a third to two thirds of a row; the bosses two rows.
class CGuiLifeBar
{
public:
    static constexpr float LIFE_PER_ROW = 240.0f;
    // The life at which the low-life colour would be back to green: the
    // low-life indicator of the game-play parameters stays below it.
    static constexpr float COLOUR_LIFE = 50.0f;
    static constexpr const char* NORMAL_COLOUR = "FF579700";
    static constexpr float WIDTH = 0.0973521f;
    static constexpr float HEIGHT = 0.017f;

    // The widths of the two rows of a maximum life, relative to the container.
    struct CWidths
    {
        float m_fOne = 0.0f;
        float m_fTwo = 0.0f;
        bool m_bChanged = false;
    };
    static CWidths GetWidths(float fMaxLife, float fPreviousOne);
    // The progress of both rows and whether the first one shows.
    struct CFill
    {
        bool m_bShown = false;
        bool m_bOneShown = false;
        float m_fOne = 0.0f;
        float m_fTwo = 0.0f;
    };
    static CFill GetFill(float fRatio, float fMaxLife);
    // "FF579700", or a colour from red to green of a life at or below the
    // low-life indicator; each component clamped to 0..255.
    // The overhead bars' and team boxes' scheme; the hero panel's takes 252 and 151.
    static std::string GetColour(float fLife, float fLowLifeIndicator, float fFullRed = 250.0f,
                                 float fFullGreen = 160.0f);

    // A bar with its name plate as it stands on the screen (relative screen
    // units, top-left corner and size).
    struct CPlateBox
    {
        float m_fX = 0.0f;
        float m_fY = 0.0f;
        float m_fWidth = 0.0f;
        float m_fHeight = 0.0f;
    };
    // Moves boxes up until none overlaps another: the lowest on the screen,
    // nearest the camera, keeps its place and each next one goes above the
    // boxes it would cover, so two heroes side by side show two readable
    // plates. Only the heights change.
    static void StackPlates(std::vector<CPlateBox>& vBoxes);

    CGuiLifeBar(CEGUI::Window* pRoot, std::uint32_t uiNumber);
    ~CGuiLifeBar();
    CGuiLifeBar(const CGuiLifeBar&) = delete;
    CGuiLifeBar& operator=(const CGuiLifeBar&) = delete;

    void SetCharacter(CCharacter* pCharacter) { m_kCharacter = pCharacter; }
    CCharacter* GetCharacter() const { return m_kCharacter.Get(); }
    void Hide();
    // Places and fills the bar at its top-left corner (relative screen).
    void Update(float fMaxLife, float fRatio, float fX, float fY, float fLowLifeIndicator);
    CGuiNameIndicator* GetPlate() const { return m_pPlate.get(); }
    CEGUI::Window* GetContainer() const { return m_pContainer; }
    CEGUI::ProgressBar* GetRow(std::size_t i) const { return m_apBars[i]; }

private:
    void SetWidths(float fMaxLife);
    void SetFill(float fRatio, float fMaxLife, float fLowLifeIndicator);

    CEGUI::Window* m_pContainer = nullptr;
    std::array<CEGUI::ProgressBar*, 2> m_apBars{};
    std::unique_ptr<CGuiNameIndicator> m_pPlate;
    CharacterPtr<CCharacter> m_kCharacter;
    // What the rows show now, so a frame that changes nothing writes nothing.
    float m_fShownMax = -1.0f;
    std::string m_strColour;
};
} // namespace Thalk
