#pragma once

#include <string>

namespace CEGUI
{
class EventSet;
class PropertySet;
class String;
class Window;
} // namespace CEGUI

namespace Sdk
{
// The game's data and code use the names of the older CEGUI; these turn them
// into the names the library in use knows. Names that did not change pass
// through unchanged.

// "set:S image:I" becomes "S/I"; a name already of the form "S/I" (or empty)
// is kept; a malformed "set:" name gives an empty name (no image).
std::string ToGuiImageName(const std::string& strName);

// The event name to subscribe to on this window: renamed events are mapped;
// false (and a warning, the first time for that name and kind of window)
// when windows of its kind fire no such event, since CEGUI would create a
// dead event for an unknown name.
bool ResolveGuiEventName(CEGUI::Window& window, const std::string& strName, CEGUI::String& strResolved);

// The property name the library knows for an older property name.
std::string ToGuiPropertyName(const std::string& strName);

// Sets a property by its older or current name; image values are converted.
// False (and a warning) for an unknown property or a value CEGUI refuses.
bool SetGuiProperty(CEGUI::PropertySet& properties, const std::string& strName, const std::string& strValue);
// Reads a property by its older or current name; false (and a warning) when unknown.
bool GetGuiProperty(const CEGUI::PropertySet& properties, const std::string& strName, std::string& strValue);
} // namespace Sdk
