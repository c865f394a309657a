#pragma once
// The names the package's programs pass between them, as one set: the
// files they leave for each other, the programs they hand off to, and the
// titles in the hand-over file that choose what a program does.
namespace package {

// The hand-over file the menu writes before it starts a job's program.
inline constexpr const char* kHandOverFile = "PASALONG.FNM";
// permap's export of a chosen sub-matrix, which vizo shows.
inline constexpr const char* kExportFile = "zzzzzzzz.dpm";

// The programs handed off to: the menu and the export's viewer.
inline constexpr const char* kMainProgram = "MAIN.EXE";
inline constexpr const char* kVizoProgram = "VIZO.EXE";

// permap's map titles; any other title is the export for vizo.
inline constexpr const char* kTwoDMapTitle = "LABELED 2-D MAP";
inline constexpr const char* kThreeDMapTitle = "LABELED 3-D MAP";
// statplot's title of the two-field report; any other gives the one-field one.
inline constexpr const char* kScatterplotTitle = "SCATTERPLOT";

}  // namespace package
