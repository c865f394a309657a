#include "batch/choices.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "package/names.h"
#include "platform/data_text.h"

namespace batch {

namespace {

using platform::Key;
using platform::ScriptedKey;

// "A,B" as A and B; an item in double quotes may hold commas, as in a CSV
// cell ("\"Golf, GTI\",POLO"), a doubled quote in it standing for one.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  std::string part;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
      part += '"';
      ++i;
    } else if (c == '"' && (quoted || part.empty())) {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(std::move(part));
  return parts;
}

// A number as the input fields read one: C form, a point for the decimals.
bool is_number(const std::string& text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponent = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == text.size();
}

// "A,B" as two numbers; the problem or empty.
std::string number_pair(const std::string& option, const std::string& value, std::string& first,
                        std::string& second, const char* form) {
  const std::vector<std::string> parts = split(value);
  if (parts.size() != 2 || !is_number(parts[0]) || !is_number(parts[1]))
    return option + " needs " + form + " (two numbers), not \"" + value + "\"";
  first = parts[0];
  second = parts[1];
  return "";
}

struct JobName {
  const char* name;
  Job job;
  std::vector<std::string> options;  // besides --folder
};

const std::vector<JobName>& job_names() {
  static const std::vector<JobName> kJobs = {
      {"2d-map", Job::kTwoDMap,
       {"--y", "--x", "--rotate", "--zoom", "--undo", "--print", "--route", "--save-maps"}},
      {"3d-map", Job::kThreeDMap, {"--y", "--x", "--z", "--objects", "--route", "--save-maps"}},
      {"export", Job::kExport, {"--variables", "--objects"}},
      {"one-field", Job::kOneField, {"--field", "--route"}},
      {"scatter", Job::kScatter, {"--y", "--x", "--y-range", "--x-range", "--route"}},
      {"advise", Job::kAdvise, {"--answers", "--kb"}},
  };
  return kJobs;
}

// Names match without regard to case, for every letter the data may hold.
std::string lower(const std::string& text) {
  return platform::data_text::folded(text);
}

std::string without_trailing_blanks(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

bool all_digits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

void add(std::vector<ScriptedKey>& keys, Key key, int times = 1) {
  for (int i = 0; i < times; ++i) keys.push_back({key});
}
const Key kEnter = Key::character(platform::keycode::kEnter);
const Key kDown = Key::extended(platform::scan::kDown);
const Key kRight = Key::extended(platform::scan::kRight);
const Key kEnd = Key::extended(platform::scan::kEnd);

// A multi-mark pick list (permap's): each item marked on the way down,
// then End.
void marks(std::vector<ScriptedKey>& keys, const std::vector<int>& items) {
  int current = 1;
  for (int item : items) {
    add(keys, kDown, item - current);
    add(keys, kEnter);
    current = item;
  }
  add(keys, kEnd);
}

// A single-choice pick list (statplot's): down to the item, Enter.
void choose(std::vector<ScriptedKey>& keys, int item) {
  add(keys, kDown, item - 1);
  add(keys, kEnter);
}

// A YES/NO toggle, which starts on YES.
void answer(std::vector<ScriptedKey>& keys, bool yes) {
  if (!yes) add(keys, kRight);
  add(keys, kEnter);
}

// Text typed into an input field, then Enter.
void type(std::vector<ScriptedKey>& keys, const std::string& text) {
  for (char c : text) add(keys, Key::character(static_cast<uint8_t>(c)));
  add(keys, kEnter);
}

// The map menu's bar starts on its first item at every choice.
void menu_item(std::vector<ScriptedKey>& keys, int item) {
  add(keys, kRight, item - 1);
  add(keys, kEnter);
}

// The names for a message, one that holds a comma in quotes, as a list
// option takes it.
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += ", ";
    const std::string name = without_trailing_blanks(names[i]);
    text += name.find(',') == std::string::npos ? name : "\"" + name + "\"";
  }
  return text;
}

// The items named by `wanted`, in the data's order, none twice.
std::vector<int> items_in_order(const std::vector<std::string>& wanted,
                                const std::vector<std::string>& names, const std::string& what,
                                const std::string& data_set) {
  std::vector<int> items;
  std::vector<std::string> twice;
  for (const std::string& name : wanted) {
    const int item = find_item(name, names, what, data_set);
    if (std::find(items.begin(), items.end(), item) != items.end()) {
      twice.push_back(name);
    } else {
      items.push_back(item);
    }
  }
  if (!twice.empty()) throw ChoiceError(what + " named twice: " + listed(twice));
  std::sort(items.begin(), items.end());
  return items;
}

void at_most(const std::vector<std::string>& wanted, size_t limit, const std::string& what_plural,
             const std::string& option) {
  if (wanted.size() <= limit) return;
  throw ChoiceError("too many " + what_plural + " for " + option + ": " +
                    std::to_string(wanted.size()) + " named (" + listed(wanted) + "), at most " +
                    std::to_string(limit));
}

// The map's variables by role, which the pick list takes in the data's
// order: each role's variable must come after the one before.
std::vector<int> roles_in_order(const std::vector<std::pair<const char*, std::string>>& roles,
                                const std::vector<std::string>& names,
                                const std::string& data_set) {
  std::vector<int> items;
  for (size_t i = 0; i < roles.size(); ++i) {
    const int item = find_item(roles[i].second, names, "variable", data_set);
    if (!items.empty() && item == items.back())
      throw ChoiceError(std::string(roles[i - 1].first) + " and " + roles[i].first +
                        " name the same variable " + without_trailing_blanks(names[item - 1]));
    if (!items.empty() && item < items.back())
      throw ChoiceError(std::string(roles[i].first) + " " +
                        without_trailing_blanks(names[item - 1]) + " comes before " +
                        roles[i - 1].first + " " +
                        without_trailing_blanks(names[items.back() - 1]) + " in " + data_set +
                        ": the map takes its variables in the data's order");
    items.push_back(item);
  }
  return items;
}

}  // namespace

std::string parse_options(const std::vector<std::string>& args, Options& options) {
  if (args.empty()) return "a job is needed";
  const JobName* job = nullptr;
  for (const JobName& candidate : job_names()) {
    if (args[0] == candidate.name) job = &candidate;
  }
  if (job == nullptr) return "unknown job " + args[0];
  options = Options{};
  options.job = job->job;
  size_t i = 1;
  if (job->job != Job::kAdvise) {
    if (args.size() < 2 || args[1].empty() || args[1][0] == '-')
      return std::string(job->name) + " needs the data set's NAME";
    options.data_set = args[1];
    i = 2;
  }
  std::map<std::string, bool> seen;
  for (; i < args.size(); ++i) {
    const std::string& option = args[i];
    const bool known = option == "--folder" || std::find(job->options.begin(), job->options.end(),
                                                         option) != job->options.end();
    if (!known) {
      if (!option.empty() && option[0] == '-')
        return "no option " + option + " for " + job->name;
      return "unexpected argument " + option;
    }
    const bool repeatable =
        option == "--rotate" || option == "--zoom" || option == "--undo" || option == "--print";
    if (!repeatable && seen[option]) return option + " given twice";
    seen[option] = true;
    if (option == "--undo") {
      options.steps.push_back({MapStep::kUndo, "", ""});
      continue;
    }
    if (option == "--print") {
      options.steps.push_back({MapStep::kPrint, "", ""});
      continue;
    }
    if (i + 1 >= args.size()) return option + " needs a value";
    const std::string& value = args[++i];
    if (option == "--folder") {
      options.folder = value;
    } else if (option == "--route") {
      if (value.empty()) return "--route needs a file, or - for the standard output";
      if (package::is_package_data_file(value))
        return "--route " + value +
               " holds data of the package (.DPM .HDG .DAT .ELS, PASALONG.FNM, VARLEN.DBA): the "
               "route needs a file of its own";
      options.route = value;
    } else if (option == "--save-maps") {
      if (value.empty()) return "--save-maps needs a folder";
      options.save_maps = value;
    } else if (option == "--kb") {
      options.kb = value;
    } else if (option == "--y") {
      options.y = value;
    } else if (option == "--x") {
      options.x = value;
    } else if (option == "--z") {
      options.z = value;
    } else if (option == "--field") {
      options.field = value;
    } else if (option == "--objects") {
      options.objects = split(value);
    } else if (option == "--variables") {
      options.variables = split(value);
    } else if (option == "--answers") {
      for (const std::string& word : split(value)) {
        const std::string a = lower(word);
        if (a == "yes" || a == "y") {
          options.answers.push_back("yes");
        } else if (a == "no" || a == "n") {
          options.answers.push_back("no");
        } else {
          return "--answers takes yes and no, not \"" + word + "\"";
        }
      }
    } else if (option == "--rotate") {
      if (!is_number(value)) return "--rotate needs DEGREES (a number), not \"" + value + "\"";
      options.steps.push_back({MapStep::kRotate, value, ""});
    } else if (option == "--zoom") {
      MapStep step{MapStep::kZoom, "", ""};
      if (auto problem = number_pair(option, value, step.first, step.second, "YFACTOR,XFACTOR");
          !problem.empty())
        return problem;
      options.steps.push_back(step);
    } else if (option == "--y-range") {
      if (auto problem = number_pair(option, value, options.y_max, options.y_min, "MAX,MIN");
          !problem.empty())
        return problem;
    } else if (option == "--x-range") {
      if (auto problem = number_pair(option, value, options.x_max, options.x_min, "MAX,MIN");
          !problem.empty())
        return problem;
    }
  }
  const auto needs = [&](const char* option) { return !seen[option]; };
  std::vector<const char*> required;
  switch (options.job) {
    case Job::kTwoDMap: required = {"--y", "--x"}; break;
    case Job::kThreeDMap: required = {"--y", "--x", "--z", "--objects"}; break;
    case Job::kExport: required = {"--variables", "--objects"}; break;
    case Job::kOneField: required = {"--field"}; break;
    case Job::kScatter: required = {"--y", "--x"}; break;
    case Job::kAdvise: required = {"--answers"}; break;
  }
  for (const char* option : required) {
    if (needs(option)) return std::string(job->name) + " needs " + option;
  }
  if (seen["--y-range"] != seen["--x-range"])
    return "--y-range and --x-range go together: the scatterplot asks for all four limits or none";
  options.ranges = seen["--y-range"];
  return "";
}

int find_item(const std::string& wanted, const std::vector<std::string>& names,
              const std::string& what, const std::string& data_set) {
  const std::string key = lower(without_trailing_blanks(wanted));
  for (size_t i = 0; i < names.size(); ++i) {
    if (lower(without_trailing_blanks(names[i])) == key) return static_cast<int>(i) + 1;
  }
  if (all_digits(wanted) && wanted.size() < 6) {
    const int number = std::stoi(wanted);
    if (number >= 1 && number <= static_cast<int>(names.size())) return number;
    throw ChoiceError(data_set + " has no " + what + " " + wanted + ": its " + what + "s are 1 to " +
                      std::to_string(names.size()));
  }
  throw ChoiceError(data_set + " has no " + what + " \"" + wanted + "\" (its " + what + "s: " +
                    listed(names) + ")");
}

std::vector<ScriptedKey> key_script(const Options& options,
                                    const std::vector<std::string>& variables,
                                    const std::vector<std::string>& objects,
                                    const std::vector<std::string>& fields) {
  std::vector<ScriptedKey> keys;
  const std::string& set = options.data_set;
  const bool save_maps = !options.save_maps.empty();
  switch (options.job) {
    case Job::kTwoDMap: {
      const std::vector<int> yx =
          roles_in_order({{"--y", options.y}, {"--x", options.x}}, variables, set);
      marks(keys, yx);
      enum { kRotate = 1, kZoom, kUndo, kPrint, kEnd };
      for (const MapStep& step : options.steps) {
        switch (step.kind) {
          case MapStep::kRotate:
            menu_item(keys, kRotate);
            type(keys, step.first);
            break;
          case MapStep::kZoom:
            menu_item(keys, kZoom);
            type(keys, step.first);
            type(keys, step.second);
            break;
          case MapStep::kUndo: menu_item(keys, kUndo); break;
          case MapStep::kPrint: menu_item(keys, kPrint); break;
        }
      }
      menu_item(keys, kEnd);
      answer(keys, save_maps);  // "Want High Resolution Graphics?"
      if (save_maps) {
        marks(keys, yx);
        answer(keys, true);   // "Show labels?"
        answer(keys, false);  // "Go again?"
      }
      break;
    }
    case Job::kThreeDMap: {
      const std::vector<int> yxz = roles_in_order(
          {{"--y", options.y}, {"--x", options.x}, {"--z", options.z}}, variables, set);
      at_most(options.objects, 10, "objects", "--objects");
      marks(keys, yxz);
      marks(keys, items_in_order(options.objects, objects, "object", set));
      add(keys, kEnter);  // "PRESS ANY KEY TO ROUTE TO"
      answer(keys, save_maps);
      if (save_maps) {
        // The stage's first map is always two-dimensional.
        marks(keys, {yxz[0], yxz[1]});
        answer(keys, true);
        answer(keys, true);   // "Go again?"
        answer(keys, false);  // "What kind of map?": 3-D
        marks(keys, yxz);
        answer(keys, true);
        answer(keys, false);
      }
      break;
    }
    case Job::kExport:
      at_most(options.variables, 9, "variables", "--variables");
      at_most(options.objects, 10, "objects", "--objects");
      marks(keys, items_in_order(options.variables, variables, "variable", set));
      marks(keys, items_in_order(options.objects, objects, "object", set));
      // The export hands off to VIZO.EXE; only a failure (the file cannot
      // be written) shows the return prompt after its error screen.
      break;
    case Job::kOneField: choose(keys, find_item(options.field, fields, "field", set)); break;
    case Job::kScatter: {
      const int y = find_item(options.y, fields, "field", set);
      const int x = find_item(options.x, fields, "field", set);
      answer(keys, !options.ranges);  // "DO YOU WANT DEFAULT RANGES ?"
      if (options.ranges) {
        type(keys, options.y_max);
        type(keys, options.y_min);
        type(keys, options.x_max);
        type(keys, options.x_min);
      }
      choose(keys, y);
      choose(keys, x);
      break;
    }
    case Job::kAdvise: return keys;
  }
  add(keys, kEnter);  // " Press any key to return to MAIN "
  return keys;
}

}  // namespace batch
