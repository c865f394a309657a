#pragma once
// Which samples COPY THE SAMPLES HERE brings into a folder: never one whose
// name is taken there (in any letter case, as the programs find names), and
// a data set's three files (.HDG .DAT .ELS) together or not at all, so that
// no file of the user's is replaced and no set is made of the user's files
// and a sample's.
#include <functional>
#include <string>
#include <vector>

namespace menu {

struct SampleCopyPlan {
  // Each group is copied whole or not at all: one file, or a data set's three.
  std::vector<std::vector<std::string>> groups;
  std::vector<std::string> left_out;  // samples not copied, in the samples' order
};

// `samples`: the sample files' names, sorted; `taken(name)`: whether the
// folder has a file of that name in any case.
SampleCopyPlan plan_sample_copy(const std::vector<std::string>& samples,
                                const std::function<bool(const std::string&)>& taken);

}  // namespace menu
