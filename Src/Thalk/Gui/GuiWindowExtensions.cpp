/*
 * Turns a window's own drawing about a pivot, sets areas that may widen a window's size limits,
 * and brackets bulk changes to list widgets. The angle and the pivot live as user strings on the
 * window itself; both setters write their string, see to it that a size handler is subscribed,
 * then push the result to the geometry buffer. The size, width and height setters all end in
 * SetWindowArea. CGuiListUpdate saves a list's mute and sort state when built and puts it back
 * when destroyed.
 */
#include "Thalk/Gui/GuiWindowExtensions.h"

#include "Sdk/GUI/GuiGuard.h"

#include <CEGUI/CoordConverter.h>
#include <CEGUI/GeometryBuffer.h>
#include <CEGUI/PropertyHelper.h>
#include <CEGUI/Quaternion.h>
#include <CEGUI/Window.h>
#include <CEGUI/widgets/ListHeader.h>
#include <CEGUI/widgets/Listbox.h>
#include <CEGUI/widgets/MultiColumnList.h>

namespace Thalk
{
namespace
{
// Where a window keeps its turn: user strings live and die with it.
const CEGUI::String kAngleKey = "Thalk.RotationAngle";
const CEGUI::String kPivotKey = "Thalk.RotationPivot";
const CEGUI::String kFollowKey = "Thalk.RotationFollowsSize";

// Reads the angle and pivot back from the user strings, so a caller must store them first. The
// buffer takes its pivot in pixels: for a 200 by 100 window the default (0.5, 0.5) becomes (100,
// 50). Turning about the z axis keeps the quads in the plane of the screen.
void ApplyRotation(CEGUI::Window& window)
{
    const float fAngle = GetWindowRotation(window);
    const CEGUI::Vector2f kPivot = GetWindowPivot(window);
    const CEGUI::Sizef& kSize = window.getPixelSize();
    CEGUI::GeometryBuffer& kGeometry = window.getGeometryBuffer();
    kGeometry.setRotation(CEGUI::Quaternion::axisAngleRadians(CEGUI::Vector3f(0.0f, 0.0f, 1.0f), fAngle));
    kGeometry.setPivot(CEGUI::Vector3f(kPivot.d_x * kSize.d_width, kPivot.d_y * kSize.d_height, 0.0f));
}

// The pivot is a share of the window's size: it follows the size.
void FollowSize(CEGUI::Window& window)
{
    // The marker string keeps this to one subscription a window; without it each call of either
    // setter would add another handler.
    if (window.isUserStringDefined(kFollowKey))
    {
        return;
    }
    window.setUserString(kFollowKey, "1");
    window.subscribeEvent(CEGUI::Element::EventSized,
                          CEGUI::Event::Subscriber(
                              [](const CEGUI::EventArgs& args)
                              {
                                  // The size events come as an element's (CEGUI 0.8's Element fires
                                  // them); a window's event is taken too.
                                  CEGUI::Window* pWindow = nullptr;
                                  if (const auto* pElement = dynamic_cast<const CEGUI::ElementEventArgs*>(&args))
                                      pWindow = dynamic_cast<CEGUI::Window*>(pElement->element);
                                  else if (const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args))
                                      pWindow = pArgs->window;
                                  if (pWindow != nullptr)
                                      ApplyRotation(*pWindow);
                                  // The event is only observed here, so it stays unhandled for its
                                  // other subscribers.
                                  return false;
                              }));
}

float UserFloat(const CEGUI::Window& window, const CEGUI::String& strKey, float fDefault)
{
    return window.isUserStringDefined(strKey) ? CEGUI::PropertyHelper<float>::fromString(window.getUserString(strKey))
                                              : fDefault;
}

// Widens the window's limits so that the size fits them.
void LiftLimits(CEGUI::Window& window, const CEGUI::USize& kSize)
{
    const CEGUI::Sizef kParent = window.getParentPixelSize();
    // Size and limits are compared in pixels, since each may mix a share and an offset. The size
    // resolves against the parent, the limits against the root container: in a parent 400 wide, a
    // share of 0.5 plus 10 pixels asks for 210.
    const CEGUI::Sizef kAsked(CEGUI::CoordConverter::asAbsolute(kSize.d_width, kParent.d_width),
                              CEGUI::CoordConverter::asAbsolute(kSize.d_height, kParent.d_height));
    const CEGUI::Sizef kRoot = window.getRootContainerSize();
    const CEGUI::USize& kMax = window.getMaxSize();
    const float fMaxWidth = CEGUI::CoordConverter::asAbsolute(kMax.d_width, kRoot.d_width);
    const float fMaxHeight = CEGUI::CoordConverter::asAbsolute(kMax.d_height, kRoot.d_height);
    // A zero maximum is no bound.
    if ((fMaxWidth > 0.0f && kAsked.d_width > fMaxWidth) || (fMaxHeight > 0.0f && kAsked.d_height > fMaxHeight))
    {
        // Both maximums go even when one is exceeded: with a limit of 200 by 100, asking for 300
        // by 50 leaves the height unbounded too.
        window.setMaxSize(CEGUI::USize(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0)));
    }
    const CEGUI::USize& kMin = window.getMinSize();
    if (kAsked.d_width < CEGUI::CoordConverter::asAbsolute(kMin.d_width, kRoot.d_width) ||
        kAsked.d_height < CEGUI::CoordConverter::asAbsolute(kMin.d_height, kRoot.d_height))
    {
        // A zero minimum holds nothing back; here too both dimensions are dropped together.
        window.setMinSize(CEGUI::USize(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0)));
    }
}
} // namespace

void SetWindowRotation(CEGUI::Window& window, float fAngle)
{
    window.setUserString(kAngleKey, CEGUI::PropertyHelper<float>::toString(fAngle));
    FollowSize(window);
    ApplyRotation(window);
}

void SetWindowPivot(CEGUI::Window& window, float fX, float fY)
{
    window.setUserString(kPivotKey, CEGUI::PropertyHelper<CEGUI::Vector2f>::toString(CEGUI::Vector2f(fX, fY)));
    FollowSize(window);
    ApplyRotation(window);
}

float GetWindowRotation(const CEGUI::Window& window)
{
    return UserFloat(window, kAngleKey, 0.0f);
}

CEGUI::Vector2f GetWindowPivot(const CEGUI::Window& window)
{
    return window.isUserStringDefined(kPivotKey)
               ? CEGUI::PropertyHelper<CEGUI::Vector2f>::fromString(window.getUserString(kPivotKey))
               : CEGUI::Vector2f(0.5f, 0.5f);
}

void SetWindowArea(CEGUI::Window& window, const CEGUI::UVector2& kPosition, const CEGUI::USize& kSize, bool bLimited)
{
    if (!bLimited)
    {
        // Must come before setArea, which would otherwise lay the window out under the old limits.
        LiftLimits(window, kSize);
    }
    window.setArea(kPosition, kSize);
}

void SetWindowSize(CEGUI::Window& window, const CEGUI::USize& kSize, bool bLimited)
{
    SetWindowArea(window, window.getPosition(), kSize, bLimited);
}

void SetWindowWidth(CEGUI::Window& window, const CEGUI::UDim& kWidth, bool bLimited)
{
    // The height is passed on as its UDim, not in pixels, so a height relative to the parent stays
    // relative.
    SetWindowSize(window, CEGUI::USize(kWidth, window.getSize().d_height), bLimited);
}

void SetWindowHeight(CEGUI::Window& window, const CEGUI::UDim& kHeight, bool bLimited)
{
    SetWindowSize(window, CEGUI::USize(window.getSize().d_width, kHeight), bLimited);
}

// A null pointer or a window of another kind fails both casts and leaves m_pWindow null, which
// tells the destructor to do nothing. The window is not owned and must outlive this object.
CGuiListUpdate::CGuiListUpdate(CEGUI::Window* pWindow)
{
    if (auto* pListbox = dynamic_cast<CEGUI::Listbox*>(pWindow))
    {
        m_bListbox = true;
        m_bWasSorted = pListbox->isSortEnabled();
        if (m_bWasSorted)
        {
            pListbox->setSortingEnabled(false);
        }
    }
    else if (auto* pList = dynamic_cast<CEGUI::MultiColumnList*>(pWindow))
    {
        m_iSortDirection = static_cast<int>(pList->getSortDirection());
        if (pList->getSortDirection() != CEGUI::ListHeaderSegment::None)
        {
            pList->setSortDirection(CEGUI::ListHeaderSegment::None);
        }
    }
    else
    {
        return;
    }
    m_pWindow = pWindow;
    m_bWasMuted = pWindow->isMuted();
    pWindow->setMutedState(true);
}

CGuiListUpdate::~CGuiListUpdate()
{
    if (m_pWindow == nullptr)
    {
        return;
    }
    // Unmuting comes first, as a muted window would hold back the closing notification too.
    // Restoring the saved state lets updates nest: an inner one finds the window muted, leaves it
    // muted, and the outer one notifies.
    m_pWindow->setMutedState(m_bWasMuted);
    Sdk::GuiGuard("ending a list update",
                  [&]
                  {
                      CEGUI::WindowEventArgs kArgs(m_pWindow);
                      if (m_bListbox)
                      {
                          if (m_bWasSorted)
                          {
                              static_cast<CEGUI::Listbox*>(m_pWindow)->setSortingEnabled(true);
                          }
                          m_pWindow->fireEvent(CEGUI::Listbox::EventListContentsChanged, kArgs,
                                               CEGUI::Listbox::EventNamespace);
                          return;
                      }
                      // The constructor's cast already proved the type: a non-null window that is
                      // not a list box is a multi-column list.
                      auto* pList = static_cast<CEGUI::MultiColumnList*>(m_pWindow);
                      const auto eSaved = static_cast<CEGUI::ListHeaderSegment::SortDirection>(m_iSortDirection);
                      // A list that was unsorted before keeps whatever direction it has now;
                      // otherwise the saved direction wins over one set during the update.
                      if (eSaved != CEGUI::ListHeaderSegment::None && eSaved != pList->getSortDirection())
                      {
                          pList->setSortDirection(eSaved);
                      }
                      m_pWindow->fireEvent(CEGUI::MultiColumnList::EventListContentsChanged, kArgs,
                                           CEGUI::MultiColumnList::EventNamespace);
                  });
}
} // namespace Thalk
