#pragma once
// The names the package's programs pass between them, as one set: the
// files they leave for each other, the programs they hand off to, and the
// titles in the hand-over file that choose what a program does.
#include <cctype>
#include <string_view>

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

// True for a file the programs read as data or pass between them, in any
// letter case and in any folder: a matrix (.DPM, the export too), a data
// set's heading, records and statistics (.HDG .DAT .ELS), the hand-over
// file and the knowledge base. A report appended to one would break it, so
// none of them may be a route.
inline bool is_package_data_file(std::string_view path) {
  const std::string_view name = path.substr(path.rfind('/') + 1);
  const auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
  };
  if (same(name, kHandOverFile) || same(name, "VARLEN.DBA")) return true;
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot + 1);
  for (const char* data : {"DPM", "HDG", "DAT", "ELS"}) {
    if (same(extension, data)) return true;
  }
  return false;
}

}  // namespace package
