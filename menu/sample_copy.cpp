#include "menu/sample_copy.h"

#include <algorithm>
#include <map>

namespace menu {

namespace {

bool is_data_set_part(const std::string& extension) {
  return extension == "HDG" || extension == "DAT" || extension == "ELS";
}

}  // namespace

SampleCopyPlan plan_sample_copy(const std::vector<std::string>& samples,
                                const std::function<bool(const std::string&)>& taken) {
  // The group each sample belongs to: a data set's base name, or itself.
  std::map<std::string, std::vector<std::string>> groups;
  std::vector<std::string> order;
  for (const auto& name : samples) {
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    const std::string key = is_data_set_part(extension) ? name.substr(0, dot) + ".*" : name;
    if (!groups.contains(key)) order.push_back(key);
    groups[key].push_back(name);
  }
  SampleCopyPlan plan;
  for (const auto& key : order) {
    const std::vector<std::string>& members = groups[key];
    std::vector<std::string> wanted = members;
    if (key.ends_with(".*")) {
      // A set whose file is missing among the samples still blocks on it.
      const std::string base = key.substr(0, key.size() - 2);
      wanted = {base + ".HDG", base + ".DAT", base + ".ELS"};
    }
    const bool blocked = std::any_of(wanted.begin(), wanted.end(), taken);
    if (blocked) {
      plan.left_out.insert(plan.left_out.end(), members.begin(), members.end());
    } else {
      plan.groups.push_back(members);
    }
  }
  return plan;
}

}  // namespace menu
