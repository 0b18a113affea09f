#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace CEGUI
{
class String;
class Window;
} // namespace CEGUI

namespace Thalk
{
// The round-result pop-up: the round score drawn with digit pictures, the
// digit of the round's winner zooming in with two echoes, or the "win" or
// "loose" picture once the match is decided. About 3.4 s, then it hides.
class CGuiMatchTitlePopUp
{
public:
    static constexpr float ZOOM_MS = 200.0f;
    static constexpr float ECHO_MS = 700.0f;
    static constexpr float HOLD_END_MS = 3000.0f;

    enum EWindow : std::size_t
    {
        IMAGE,
        IMAGE_ALPHA1,
        IMAGE_ALPHA2,
        SCORE1,
        SCORE1_ALPHA1,
        SCORE1_ALPHA2,
        SCORE2,
        SCORE2_ALPHA1,
        SCORE2_ALPHA2,
        DASH,
        WINDOW_COUNT
    };

    CGuiMatchTitlePopUp(CEGUI::Window* pParent, std::uint32_t uiNumber);
    ~CGuiMatchTitlePopUp();
    CGuiMatchTitlePopUp(const CGuiMatchTitlePopUp&) = delete;
    CGuiMatchTitlePopUp& operator=(const CGuiMatchTitlePopUp&) = delete;

    void SetScores(bool bTeam1Won, std::int32_t iWins1, std::int32_t iWins2, float fWidth, float fHeight, float fX,
                   float fY);
    // The picture carries the localised word over it (the result is read in
    // the player's language); its echoes show the picture alone.
    void SetImage(const std::string& strImage, const CEGUI::String& strText, float fWidth, float fHeight, float fX,
                  float fY);
    void Start();
    void Stop();
    void Update(std::uint32_t uiElapsedMs);

    bool IsPlaying() const { return m_bPlaying; }
    bool IsImageMode() const { return m_bImageMode; }
    CEGUI::Window* GetWindow(EWindow eWindow) const { return m_apWindows[eWindow]; }
    CEGUI::Window* GetTextWindow() const { return m_pText; }
    // The zoom's scale in percent after t ms (100 at 200 ms).
    static float ZoomPercent(float fMs) { return fMs - 0.0025f * fMs * fMs; }
    static float EchoPercent(float fMs) { return 100.0f + 0.224f * fMs - 0.00016f * fMs * fMs; }

private:
    void ShowMode(bool bShown);
    void ScaleCentred(CEGUI::Window* pWindow, float fPercent);
    void ScaleDigit(CEGUI::Window* pWindow, float fPercent, bool bLeft);
    void SetAlpha(CEGUI::Window* pWindow, float fAlpha);
    void Echo(float& fClock, std::uint32_t uiElapsedMs, EWindow eImage, EWindow eScore1, EWindow eScore2);

    std::array<CEGUI::Window*, WINDOW_COUNT> m_apWindows{};
    // The word over the picture: it follows the picture's zoom and alpha,
    // above the picture's echoes (added after them, always on top).
    CEGUI::Window* m_pText = nullptr;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fCentreX = 0.5f;
    float m_fCentreY = 0.5f;
    bool m_bPlaying = false;
    bool m_bZoomDone = false;
    float m_fZoomClock = 0.0f;
    float m_fAlpha1Clock = 0.0f;
    float m_fAlpha2Clock = 0.0f;
    bool m_bImageMode = false;
    bool m_bTeam1Won = false;
};
} // namespace Thalk
