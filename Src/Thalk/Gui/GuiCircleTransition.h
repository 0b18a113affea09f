#pragma once

#include "Sdk/Common/FixedArray.h"
#include "Sdk/GUI/GuiWindowTransition.h"

namespace CEGUI
{
class Window;
}

namespace Sdk
{
class CGuiWindowTransitionManager;
}

namespace Thalk
{
class CGuiManager;

// The start menus' iris: a circle centred on the screen closes over the
// current screen or opens on the new one, drawn by the windows of the
// transition layout (an overlay holding the circle and four black borders
// that cover what lies outside it).
class CGuiCircleTransition : public Sdk::CGuiWindowTransitionSingle
{
    SDK_CLASS_DESC(CGuiCircleTransition, Sdk::CGuiWindowTransitionSingle)

public:
    static constexpr const char* LAYOUT = "Gui/Layouts/MainMenu/Transition_pregame.layout";
    static constexpr const char* SCHEME = "Schemes/Transition.scheme";
    static constexpr const char* OVERLAY = "Transition";
    static constexpr const char* CIRCLE = "Transition/Cercle";
    static constexpr const char* BORDERS[4] = {"Transition/border_left", "Transition/border_top",
                                               "Transition/border_right", "Transition/border_bootom"};

    // The GUI the layout is shown in, and the screen resolution of the options.
    CGuiCircleTransition(CGuiManager* pGuiManager, int iScreenWidth, int iScreenHeight);

    // Starts on the target: false when the layout has no overlay window.
    bool Setup(Sdk::CGuiWindow* pTarget, float fDuration) override;
    using Sdk::CGuiWindowTransitionSingle::Setup;
    bool Update(const int* piElapsedMs) override;
    // Hides the layout once the transition is over (or never started).
    void Reset() override;

    // The circle's size in percent of the overlay, its centre kept.
    void SetCircleSize(CEGUI::Window* pCircle, float fPercent);
    // The borders cover the overlay outside the circle, one pixel over it on the right and at the bottom.
    void UpdateBorders();

protected:
    virtual void Begin();
    virtual void End() = 0;
    // The circle's size in percent at a time of the run.
    virtual float PercentAt(float fElapsed) const = 0;

    CEGUI::Window* m_pOverlay = nullptr;

private:
    CGuiManager* m_pGuiManager;
    int m_iScreenWidth;
    int m_iScreenHeight;
    Sdk::CFixedArray<float, 2> m_afCircleSize;
    CEGUI::Window* m_pCircle = nullptr;
    Sdk::CFixedArray<CEGUI::Window*, 4> m_apBorders;
    bool m_bEnded = false;
};

// Closes over the target, which stays hidden.
class CGuiCircleTransitionIn : public CGuiCircleTransition
{
    SDK_CLASS_DESC(CGuiCircleTransitionIn, CGuiCircleTransition)

public:
    using CGuiCircleTransition::CGuiCircleTransition;

protected:
    void End() override;
    float PercentAt(float fElapsed) const override;
};

// Opens on the target, which is shown at the end.
class CGuiCircleTransitionOut : public CGuiCircleTransition
{
    SDK_CLASS_DESC(CGuiCircleTransitionOut, CGuiCircleTransition)

public:
    using CGuiCircleTransition::CGuiCircleTransition;

protected:
    void End() override;
    float PercentAt(float fElapsed) const override;
};

// Registers "CircleTransitionIn" and "CircleTransitionOut" with the manager.
void RegisterCircleTransitions(Sdk::CGuiWindowTransitionManager& transitions, CGuiManager& guiManager, int iScreenWidth,
                               int iScreenHeight);
} // namespace Thalk
