#pragma once
// The batch command's options, and the keys a user presses in the
// full-screen program for the same choices. Pure.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless.h"

namespace batch {

enum class Job { kTwoDMap, kThreeDMap, kExport, kOneField, kScatter, kAdvise };

inline bool is_map_job(Job job) {
  return job == Job::kTwoDMap || job == Job::kThreeDMap || job == Job::kExport;
}

// One operation of the 2-D map menu, in the order given.
struct MapStep {
  enum Kind { kRotate, kZoom, kUndo, kPrint } kind;
  std::string first, second;  // the angle; the Y and X zoom factors
};

struct Options {
  Job job = Job::kTwoDMap;
  std::string data_set;
  std::string folder;
  std::string route = "-";
  std::string save_maps;
  std::string kb;
  std::string y, x, z, field;
  std::vector<std::string> objects, variables, answers;
  bool ranges = false;
  std::string y_max, y_min, x_max, x_min;
  std::vector<MapStep> steps;
};

// Fills `options` from the arguments after "batch"; the problem, or empty.
std::string parse_options(const std::vector<std::string>& args, Options& options);

// A choice that names nothing in the data, or more than the job takes.
struct ChoiceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The 1-based number of `wanted` among `names`: a name as in the data
// without regard to case (trailing blanks aside), else a number from 1 to
// the count. `what` names the kind ("variable") in the refusal.
int find_item(const std::string& wanted, const std::vector<std::string>& names,
              const std::string& what, const std::string& data_set);

// Every key of the run from the first pick list to the return prompt, for
// the choices of `options` on a data set of these names (fields for
// statplot's jobs). Throws ChoiceError for a choice it cannot make.
std::vector<platform::ScriptedKey> key_script(const Options& options,
                                              const std::vector<std::string>& variables,
                                              const std::vector<std::string>& objects,
                                              const std::vector<std::string>& fields);

}  // namespace batch
