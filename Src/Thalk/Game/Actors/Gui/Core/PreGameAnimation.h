#pragma once

#include "Thalk/Gui/GuiWindowAnimator.h"

#include <memory>
#include <string>
#include <vector>

namespace Thalk
{
class CActorGui;

// A relative position {x, y} (CEGUI scales) moved in a straight line; inside
// when left <= x < right and top <= y < bottom.
class Linear
{
public:
    struct Rect
    {
        float m_fLeft = 0.0f;
        float m_fTop = 0.0f;
        float m_fRight = 0.0f;
        float m_fBottom = 0.0f;
    };

    Linear(const Rect& kBounds, float fVx, float fVy, float fResetX, float fResetY, bool bKeep);
    virtual ~Linear() = default;

    // Moves by dt (ms) at the velocity; true when the result left the bounds
    // (then, unless kept, it is the reset position).
    bool Move(int iDtMs, float* pfX, float* pfY) const;
    bool IsInside(float fX, float fY) const;
    // The animator's mover callback: the object is a Linear.
    static bool MoveCallback(void* pObject, int* piDtMs, float* pfX, float* pfY);

private:
    Rect m_kBounds;
    float m_fVx;
    float m_fVy;
    float m_fResetX;
    float m_fResetY;
    bool m_bKeep;
};

// A cloud's motion: a straight drift whose y follows half a sine period
// over the wave rectangle's x span, inside the wave's vertical band.
class WaveMotion
{
public:
    WaveMotion(const Linear::Rect& kWave, const Linear::Rect& kBounds, float fVx, float fVy, float fResetX,
               float fResetY);

    bool Move(int iDtMs, float* pfX, float* pfY) const;
    static bool MoveCallback(void* pObject, int* piDtMs, float* pfX, float* pfY);

private:
    Linear::Rect m_kWave;
    Linear m_linear;
};

// The start menus' animated background, "Anim_pregame.layout": three layers
// of scenery scrolling left at their own speeds, three bobbing clouds, a door
// and four windows that alternate between two pictures.
class CPreGameAnimation
{
public:
    static constexpr const char* LAYOUT = "Gui/Layouts/MainMenu/Anim_pregame.layout";
    static constexpr const char* ROOT = "Anim";

    // Stopped, nothing built; a scene left loaded before is hidden.
    explicit CPreGameAnimation(CActorGui* pGui);
    CPreGameAnimation(const CPreGameAnimation&) = delete;
    CPreGameAnimation& operator=(const CPreGameAnimation&) = delete;
    ~CPreGameAnimation();

    // Loads the layout and makes the animations, once; false without the layout.
    bool Build(int iScreenWidth, int iScreenHeight);
    // 0 runs (and shows or hides the scene); any other stops; 1 also hides
    // it for good, another hides it when not visible.
    void SetState(int iState, bool bVisible);
    void Update(int iDtMs);
    void Release();

    int GetState() const { return m_iState; }
    bool IsBuilt() const { return m_bBuilt; }
    std::size_t GetAnimationCount() const { return m_vpAnimations.size(); }

private:
    void ShowRoot(bool bVisible, bool bEnabled) const;

    CActorGui* m_pGui;
    int m_iState = 1;
    bool m_bBuilt = false;
    std::vector<std::unique_ptr<CGuiImageAnimation>> m_vpAnimations;
    std::vector<std::unique_ptr<Linear>> m_vpMovers;
    std::string m_strLayout;
    std::unique_ptr<WaveMotion> m_pWave;
};
} // namespace Thalk
