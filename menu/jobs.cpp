#include "menu/jobs.h"

#include <cstdlib>

#include "package/hand_over.h"
#include "package/hand_over_reader.h"
#include "package/names.h"

namespace menu {

namespace {

// Keeps empty parts and returns at least one, so a blank field still counts towards the seven that
// decode_run_record requires.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

std::string plural(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

const std::vector<Job>& jobs() {
  static const std::vector<Job> kJobs = {
      {"2-D MAP", "permap", DataKind::kMatrix, package::kTwoDMapTitle, HandOverLayout::kMapTitle,
       Comeback::kHandsBack},
      {"3-D MAP", "permap", DataKind::kMatrix, package::kThreeDMapTitle, HandOverLayout::kMapTitle,
       Comeback::kHandsBack},
      {"EXPORT FOR VIZO", "permap", DataKind::kMatrix, "EXPORT FOR VIZO", HandOverLayout::kMapTitle,
       Comeback::kHandsBack},
      {"ONE-FIELD REPORT", "statplot", DataKind::kDataSet, "ONE-FIELD REPORT",
       HandOverLayout::kStatistics, Comeback::kHandsBack},
      {"SCATTERPLOT", "statplot", DataKind::kDataSet, package::kScatterplotTitle,
       HandOverLayout::kStatistics, Comeback::kHandsBack},
      {"ADVISOR", "varlenex", DataKind::kNone, "", HandOverLayout::kNone, Comeback::kAsChild},
  };
  return kJobs;
}

const Job* find_job(const std::string& label) {
  for (const Job& job : jobs()) {
    if (label == job.label) return &job;
  }
  return nullptr;
}

std::string hand_over_text(const Job& job, const std::string& name, const std::string& route) {
  std::string program = job.program;
  for (char& c : program) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  const bool statplot = job.hand_over == HandOverLayout::kStatistics;
  return package::hand_over_text({.program = program,
                                  .data_set = name,
                                  .subject = statplot ? name : job.title,
                                  .title = statplot ? job.title : "",
                                  .route = route});
}

std::optional<std::string> route_of_hand_over(const std::string& bytes) {
  try {
    return package::read_hand_over(bytes).route;
  } catch (...) {
    return std::nullopt;
  }
}

std::string route_problem(const std::string& route) {
  if (route.empty()) return "the route needs a file name or LPT1:";
  if (route == kPrinterRoute) return "";
  if (route.find('/') != std::string::npos) return "the route file must be in this folder (no '/')";
  if (route.find_first_of(",\"\r\n") != std::string::npos)
    return "a route file name may not hold a comma or a double quote";
  if (route == "." || route == "..") return "the route needs a file name";
  if (package::is_package_data_file(route))
    return route + " holds data of the package (.DPM .HDG .DAT .ELS, PASALONG.FNM, VARLEN.DBA): "
                   "the route needs a file of its own";
  return "";
}

// A comma is allowed because item() puts quotes round such a name; a double quote or line end
// would break up the item.
bool can_hand_over(const std::string& name) {
  return !name.empty() && name.find_first_of("\"\r\n") == std::string::npos;
}

// The order of the seven fields must match decode_run_record, which finds them by position.
std::string encode_run_record(const RunRecord& r) {
  return r.job + "\t" + r.data_set + "\t" + r.route + "\t" + std::to_string(r.route_lines) + "\t" +
         std::to_string(r.export_stamp) + "\t" + std::to_string(r.saved_maps) + "\t" +
         std::to_string(r.started);
}

std::optional<RunRecord> decode_run_record(const std::string& text) {
  const std::vector<std::string> parts = split(text, '\t');
  if (parts.size() != 7 || find_job(parts[0]) == nullptr) return std::nullopt;
  RunRecord r;
  r.job = parts[0];
  r.data_set = parts[1];
  r.route = parts[2];
  r.route_lines = std::strtol(parts[3].c_str(), nullptr, 10);
  r.export_stamp = std::strtoll(parts[4].c_str(), nullptr, 10);
  r.saved_maps = std::strtol(parts[5].c_str(), nullptr, 10);
  r.started = std::strtoll(parts[6].c_str(), nullptr, 10);
  return r;
}

std::vector<std::string> run_report(const RunRecord& record, const AfterRun& after) {
  std::vector<std::string> lines;
  if (after.failure) {
    std::string failed = "The run failed: " + after.failure->words;
    if (!after.failure->cause.empty()) failed += " (" + after.failure->cause + ")";
    lines.push_back(failed + ".");
  }
  const Job* job = find_job(record.job);
  if (job != nullptr && job->hand_over == HandOverLayout::kNone) {
    // No data set and no route were handed over: the run is only back.
    std::string label = job->label;
    for (char& c : label) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    lines.push_back("Back from the " + label + ".");
  } else {
    lines.push_back("Last run: " + record.job + " of " + record.data_set + ".");
    if (record.route == kPrinterRoute && after.failure) {
      lines.push_back("The report to the printer (LPT1:) is missing or incomplete.");
    } else if (record.route == kPrinterRoute) {
      lines.push_back("Reports went to the printer (LPT1:).");
    } else if (after.route_lines < 0) {
      lines.push_back(record.route + ": nothing was written to it.");
    } else {
      const long before = record.route_lines < 0 ? 0 : record.route_lines;
      const long gained = after.route_lines - before;
      if (gained > 0) {
        lines.push_back(record.route + " gained " + plural(gained, "line", "lines") + ", now " +
                        plural(after.route_lines, "line", "lines") + ". Choose READ THE REPORT.");
      } else {
        lines.push_back(record.route + ": no new lines (" +
                        plural(after.route_lines, "line", "lines") + ").");
      }
    }
  }
  if (after.saved_maps >= 0 && record.saved_maps >= 0 && after.saved_maps > record.saved_maps) {
    lines.push_back("Saved maps: " + std::to_string(after.saved_maps - record.saved_maps) +
                    " new in " + after.saved_maps_folder + ".");
  }
  if (after.export_written) {
    lines.push_back(std::string("Export ") + kExportFile + ": " +
                    plural(after.export_objects, "object", "objects") + ", " +
                    plural(after.export_variables, "variable", "variables") + ".");
  }
  if (!after.other_files.empty()) {
    std::string also = "Also written:";
    for (const auto& name : after.other_files) also += " " + name;
    lines.push_back(also);
  }
  return lines;
}

long count_lines(const std::string& bytes) {
  long lines = 0;
  for (char c : bytes) lines += c == '\n';
  // Text after the last line end counts as a line too: "a\nb" gives 2, "a\n" gives 1 and empty
  // input gives 0.
  if (!bytes.empty() && bytes.back() != '\n') ++lines;
  return lines;
}

}  // namespace menu
