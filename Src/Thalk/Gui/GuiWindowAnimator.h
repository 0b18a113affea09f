#pragma once

#include <memory>
#include <string>
#include <vector>

namespace CEGUI
{
class Window;
}

namespace Thalk
{
// One window of an animator: its image sequence and the window it follows.
struct CGuiAnimatedWindow
{
    explicit CGuiAnimatedWindow(CEGUI::Window* pWindow) : m_pWindow(pWindow) {}

    CEGUI::Window* m_pWindow;
    bool m_bImageAnimated = false;
    float m_fFrameDuration = 0.0f; // milliseconds each image stays
    float m_fFrameElapsed = 0.0f;
    int m_iFrameCount = 0;
    int m_iFrame = 0; // from 1
    std::string m_sImagePrefix;
    CEGUI::Window* m_pLeader = nullptr;
};

// Animates windows of a loaded layout: an image sequence on each, and a move
// callback that moves one window (the lead) while, in a chain, the others
// follow it edge to edge and a lead that finished its run goes to the back.
// It only sets positions and properties of windows it does not own.
class CGuiWindowAnimator
{
public:
    enum EMode
    {
        MODE_SINGLE = 0,
        MODE_CHAIN = 1,
    };
    // (object, frame time in ms, lead's x and y scales in and out) -> whether the lead finished its run.
    using MoveCallback = bool (*)(void* pObject, int* piElapsedMs, float* pfX, float* pfY);

    // The screen resolution is the options' one, read once by the owner.
    CGuiWindowAnimator(int iMode, int iScreenWidth, int iScreenHeight);
    CGuiWindowAnimator(const CGuiWindowAnimator&) = delete;
    CGuiWindowAnimator& operator=(const CGuiWindowAnimator&) = delete;
    ~CGuiWindowAnimator();

    // A chain appends the window behind the last one; a single animator takes
    // one window only (false for a second, nothing changed).
    bool AddWindow(CEGUI::Window* pWindow, int* piIndex);
    // The first window of the chain follows the last: the chain is closed.
    void LinkFirstToLast();
    void SetMoveCallback(MoveCallback pfnMove, void* pObject);
    // The window's image becomes prefix + number, one image a period, from image 2 on.
    void SetImageAnimation(int iIndex, const std::string& sImagePrefix, float fFrameDuration, int iFrameCount);
    void Update(const int* piElapsedMs);

    // The names the in-match interface uses.
    bool BindWindow(CEGUI::Window* pWindow);
    void DefineSequence(int iIndex, const std::string& sImagePrefix, float fFrameDuration, int iFrameCount)
    {
        SetImageAnimation(iIndex, sImagePrefix, fFrameDuration, iFrameCount);
    }
    void SetMover(MoveCallback pfnMove, void* pObject) { SetMoveCallback(pfnMove, pObject); }
    void LinkChain() { LinkFirstToLast(); }

    int GetScreenWidth() const { return m_iScreenWidth; }
    int GetScreenHeight() const { return m_iScreenHeight; }
    // The windows in chain order (the single one in mode 0).
    std::vector<CEGUI::Window*> GetWindows() const;

private:
    void UpdateChain(const int* piElapsedMs);
    bool MoveLead(const int* piElapsedMs, CGuiAnimatedWindow& element);
    void Follow(CGuiAnimatedWindow& element) const;
    static void AnimateImage(const int* piElapsedMs, CGuiAnimatedWindow& element);
    void ClearWindows();

    int m_iScreenWidth;
    int m_iScreenHeight;
    MoveCallback m_pfnMove = nullptr;
    void* m_pMoveObject = nullptr;
    bool m_bMoveEnabled = false;
    int m_eMode;
    std::unique_ptr<CGuiAnimatedWindow> m_pAnimatedWindow;
    std::vector<std::unique_ptr<CGuiAnimatedWindow>> m_vpAnimatedWindows;
};

// The in-match interface's name for the animator.
using CGuiImageAnimation = CGuiWindowAnimator;
} // namespace Thalk
