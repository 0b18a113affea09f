#pragma once

// Constant texts of the game set up before its entry point.
namespace Thalk
{
// Extension of the replay files the replay code looks for in "Replay/".
constexpr const char* REPLAY_EXTENSION = ".skv";
// The localisation spreadsheets: plain texts, and texts to be formatted.
constexpr const char* STRINGS_SPREADSHEET = "Data/Local/Strings.xml";
constexpr const char* FORMATTED_STRINGS_SPREADSHEET = "Data/Local/FormatedStrings.xml";
} // namespace Thalk
