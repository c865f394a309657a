// The report viewer, the advisor's document viewer and the knowledge base
// load, each against a plain program doing the least the task needs, in the
// same run: open and first screen against `wc -l` and `less` on the same
// file, a search through it, a Down key in the advisor's window against one
// in the menu's viewer, and the knowledge base load against `wc -l`.
//
// Each figure is the median of 11 rounds; in each round the program and its
// reference run one after the other (in turn first), each in a process of
// its own, whose CPU time is read from /proc/PID/schedstat when it has
// ended and whose peak memory is its own (wait4's rusage), never this
// bench's. The keys are timed in this process, on the headless console.
//
//   viewer_bench                 the rows for bench/run-all
//   viewer_bench keys            the keys' row alone
//   viewer_bench probe MODE ...  one measured run (used by the bench itself)
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/headless.h"
#include "textview/screen_viewer.h"
#include "textview/text_view.h"
#include "toolkit/look.h"
#include "varlenex/advisor.h"
#include "varlenex/advisor_windows.h"
#include "varlenex/browser.h"
#include "varlenex/knowledge_base.h"
#include "varlenex/windows.h"

namespace {

constexpr int kRounds = 11;
constexpr const char* kReport = "REPORT.TXT";
constexpr const char* kNowhere = "text that is nowhere";

// --- the probes: what one measured process does ---------------------------

double cpu_ms_now() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}


int probe(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[2] : "";
  platform::Headless h;
  try {
    if (mode == "nothing") {
      return 0;  // the process alone: its start and end
    } else if (mode == "open") {
      textview::view_file_full_screen(h.platform, kReport, kReport, toolkit::Look::menu());
    } else if (mode == "search") {
      h.console.push(platform::keys({"F3", kNowhere, "Enter"}));
      textview::view_file_full_screen(h.platform, kReport, kReport, toolkit::Look::menu());
    } else if (mode == "search-alone") {
      // The search itself, timed here: the median of 11 through the file.
      textview::TextView view(textview::lines_of_file(kReport), textview::Glyphs::kDataText);
      view.set_size(22, 80);
      std::vector<double> times;
      for (int i = 0; i < kRounds; ++i) {
        const double start = cpu_ms_now();
        if (view.search(kNowhere, textview::TextView::Case::kAny)) return 6;
        times.push_back(cpu_ms_now() - start);
      }
      std::printf("%.3f\n", bench::median(times));
      return 0;
    } else if (mode == "kb") {
      varlenex::KnowledgeBase kb;
      if (!varlenex::read_knowledge_base(kb)) return 2;
      return kb.rule_count() > 0 ? 0 : 3;
    } else {
      return 4;
    }
  } catch (const platform::ScriptExhausted&) {
    return 0;  // the last screen is drawn and the viewer waits for a key
  }
  return 5;
}

// --- measuring a child ------------------------------------------------------

struct Run {
  double cpu_ms = 0;
  long peak_kib = 0;
};

Run reap(pid_t pid) {
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  Run run;
  run.cpu_ms = bench::schedstat_ms(pid);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  run.peak_kib = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "a measured run failed (status %d)\n", status);
    std::exit(1);
  }
  return run;
}

// A program with its output thrown away.
Run run_program(const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    std::_Exit(127);
  }
  return reap(pid);
}

Run run_probe(const std::string& mode) {
  return run_program({"/proc/self/exe", "probe", mode});
}

// `less` in an 80 x 25 pseudo-terminal until its first screen (the file's
// 24th line and its prompt), then q.
Run run_less(const std::string& last_line_shown) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    ::setenv("TERM", "xterm", 1);
    ::setenv("LANG", "C.UTF-8", 1);  // the UTF-8 names are text, not a binary file
    ::unsetenv("LESS");
    ::unsetenv("LESSOPEN");
    ::execlp("less", "less", kReport, static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  std::string seen;
  char buffer[4096];
  while (seen.find(last_line_shown) == std::string::npos || seen.find(kReport) == std::string::npos) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<size_t>(n));
  }
  (void)!::write(master, "q", 1);
  // Read until it has gone, so that it never blocks on a full terminal.
  while (::read(master, buffer, sizeof buffer) > 0) {
  }
  const Run run = reap(pid);
  ::close(master);
  return run;
}

// --- the files --------------------------------------------------------------

std::string report_line(long n) {
  char line[96];
  // 78 characters and CR LF, a name with a letter beyond ASCII now and then.
  std::snprintf(line, sizeof line, "%8ld  %-14s %12.4f %12.4f %12.4f %12.4f   \r\n", n,
                n % 50 == 0 ? "\xC5\xA0koda" : "Fiesta", n * 0.5, n * 0.25, n * 0.125, n * 1.5);
  return line;
}

// A report of about `bytes`; its line count.
long write_report(size_t bytes) {
  std::ofstream out(kReport, std::ios::binary);
  long lines = 0;
  for (size_t written = 0; written < bytes; ++lines) {
    const std::string line = report_line(lines + 1);
    out << line;
    written += line.size();
  }
  return lines;
}

// A knowledge base of about `bytes`, each condition text its own.
long write_knowledge_base(size_t bytes) {
  std::ofstream out(varlenex::kKnowledgeBaseFile, std::ios::binary);
  size_t written = 0;
  long lines = 0;
  for (int n = 1; written < bytes; ++n) {
    const int number = n % 32000 + 1;
    const std::string rule = "rule(" + std::to_string(number) + ",\"Category " +
                             std::to_string(n % 500) + "\",\"Category " +
                             std::to_string(n % 500 + 1) + "\",[1,2,3,4,5])\r\n";
    const std::string cond = "cond(" + std::to_string(number) + ",\"condition " +
                             std::to_string(n) + std::string(70, 'x') + "\")\r\n";
    out << rule << cond;
    written += rule.size() + cond.size();
    lines += 2;
  }
  return lines;
}

long long file_bytes(const char* name) {
  std::ifstream in(name, std::ios::binary | std::ios::ate);
  return static_cast<long long>(in.tellg());
}

// --- paired rounds -----------------------------------------------------------

struct Paired {
  std::vector<double> ours, reference, ratio;
  long ours_peak = 0, reference_peak = 0;
};

Paired paired(const std::function<Run()>& ours, const std::function<Run()>& reference) {
  Paired p;
  ours();  // warm the page cache and the binaries
  reference();
  for (int round = 0; round < kRounds; ++round) {
    Run a, b;
    if (round % 2 == 0) {
      a = ours();
      b = reference();
    } else {
      b = reference();
      a = ours();
    }
    p.ours.push_back(a.cpu_ms);
    p.reference.push_back(b.cpu_ms);
    p.ratio.push_back(a.cpu_ms / b.cpu_ms);
    p.ours_peak = std::max(p.ours_peak, a.peak_kib);
    p.reference_peak = std::max(p.reference_peak, b.peak_kib);
  }
  return p;
}

double mib(double kib) {
  return kib / 1024;
}

// The probe's own timing of the search alone.
double search_inside() {
  const std::string command =
      std::filesystem::read_symlink("/proc/self/exe").string() + " probe search-alone";
  FILE* out = ::popen(command.c_str(), "r");
  double ms = -1;
  if (out == nullptr || std::fscanf(out, "%lf", &ms) != 1) ms = -1;
  if (out != nullptr) ::pclose(out);
  return ms;
}

void report_viewer(size_t bytes) {
  const long lines = write_report(bytes);
  const long long size = file_bytes(kReport);
  const std::string megabytes = bench::format("%.0f MB", static_cast<double>(size) / 1e6);
  const std::string last_shown = report_line(22).substr(0, 8);  // row 23 of less's 24
  const Paired wc = paired([] { return run_probe("open"); },
                           [] { return run_program({"wc", "-l", kReport}); });
  const Paired less = paired([] { return run_probe("open"); }, [&] { return run_less(last_shown); });
  const double budget_kib = (static_cast<double>(size) + 16.0 * lines) / 1024 + 8 * 1024;
  bench::result(
      "report viewer, open and first screen, " + megabytes + " (" + std::to_string(lines) +
          " lines)",
      bench::format("%.2f ms CPU; wc -l %.2f ms: ratio %.2f (goal 2)", bench::median(wc.ours),
                    bench::median(wc.reference), bench::median(wc.ratio)) +
          bench::format("; less %.2f ms: ratio %.2f", bench::median(less.reference),
                        bench::median(less.ratio)));
  bench::result("report viewer, peak memory, " + megabytes,
                bench::format("%.1f MiB; budget (file + 16 B a line + 8 MiB) %.1f MiB: ratio %.2f",
                              mib(static_cast<double>(wc.ours_peak)), mib(budget_kib),
                              static_cast<double>(wc.ours_peak) / budget_kib) +
                    bench::format("; wc -l %.1f MiB, less %.1f MiB",
                                  mib(static_cast<double>(wc.reference_peak)),
                                  mib(static_cast<double>(less.reference_peak))));
  // The search goes through every line and round to the start.
  const Paired search = paired([] { return run_probe("search"); }, [] { return run_probe("open"); });
  std::vector<double> search_alone;
  for (int i = 0; i < kRounds; ++i) search_alone.push_back(search.ours[i] - search.reference[i]);
  bench::result("report viewer, a search through the whole file, " + megabytes,
                bench::format("%.2f ms CPU (open and search %.2f ms, open alone %.2f ms)",
                              bench::median(search_alone), bench::median(search.ours),
                              bench::median(search.reference)) +
                    bench::format("; the search alone, timed inside: %.2f ms", search_inside()));
}

void report_knowledge_base(size_t bytes) {
  const long lines = write_knowledge_base(bytes);
  const long long size = file_bytes(varlenex::kKnowledgeBaseFile.c_str());
  const std::string megabytes = bench::format("%.0f MB", static_cast<double>(size) / 1e6);
  const Paired p = paired([] { return run_probe("kb"); }, [] {
    return run_program({"wc", "-l", varlenex::kKnowledgeBaseFile});
  });
  bench::result("knowledge base load, " + megabytes + " (" + std::to_string(lines) + " lines)",
                bench::format("%.2f ms CPU; wc -l %.2f ms: ratio %.2f (goal 10)",
                              bench::median(p.ours), bench::median(p.reference),
                              bench::median(p.ratio)) +
                    bench::format("; peak %.1f MiB = %.2f times the file (goal 2)",
                                  mib(static_cast<double>(p.ours_peak)),
                                  static_cast<double>(p.ours_peak) * 1024 /
                                      static_cast<double>(size)));
}

// --- a Down key in each viewer -------------------------------------------------


std::string document(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) text += report_line(i);
  return text;
}

// CPU time of `keys` Down keys and the viewer around them.
double menu_viewer_ms(const std::string& text, int keys) {
  platform::Headless h;
  for (int i = 0; i < keys; ++i) h.console.push(platform::keys({"Down"}));
  const double start = cpu_ms_now();
  try {
    textview::view_text_full_screen(h.platform, kReport, text, toolkit::Look::menu());
  } catch (const platform::ScriptExhausted&) {
  }
  return cpu_ms_now() - start;
}

double advisor_viewer_ms(const std::string& text, int keys) {
  platform::Headless h;
  varlenex::Windows windows(h.platform);
  varlenex::make_start_windows(windows);
  windows.select_window(varlenex::window_number::kMain);
  for (int i = 0; i < keys; ++i) h.console.push(platform::keys({"Down"}));
  const double start = cpu_ms_now();
  try {
    varlenex::view_text(windows, text);
  } catch (const platform::ScriptExhausted&) {
  }
  return cpu_ms_now() - start;
}

void report_keys() {
  const std::string text = document(5000);
  constexpr int kFew = 100, kMany = 2100;
  std::vector<double> menu, advisor, ratio;
  for (int round = 0; round < kRounds; ++round) {
    const double m = (menu_viewer_ms(text, kMany) - menu_viewer_ms(text, kFew)) / (kMany - kFew);
    const double a =
        (advisor_viewer_ms(text, kMany) - advisor_viewer_ms(text, kFew)) / (kMany - kFew);
    menu.push_back(m);
    advisor.push_back(a);
    ratio.push_back(a / m);
  }
  bench::result("advisor's document viewer, a Down key (headless, 22-row window)",
                bench::format("%.4f ms CPU; the menu's viewer %.4f ms: ratio %.2f (goal 1.5)",
                              bench::median(advisor), bench::median(menu), bench::median(ratio)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "probe") return probe(argc, argv);
  if (argc > 1 && std::string(argv[1]) == "keys") {
    report_keys();
    return 0;
  }
  bench::FreshFolder folder;
  for (const size_t bytes : {size_t{5'000'000}, size_t{50'000'000}}) report_viewer(bytes);
  std::remove(kReport);
  for (const size_t bytes : {size_t{5'000'000}, size_t{50'000'000}}) report_knowledge_base(bytes);
  report_keys();
  return 0;
}
