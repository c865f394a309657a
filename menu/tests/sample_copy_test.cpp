// COPY THE SAMPLES HERE: which samples come in, and that nothing of the
// user's is replaced.
#include "menu/sample_copy.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace menu {
namespace {

using Names = std::vector<std::string>;

const Names kSamples = {"2ddoc.asc", "CARS.DPM", "CITIES.DPM", "GARDEN.DAT", "GARDEN.ELS",
                        "GARDEN.HDG", "NILE.DAT", "NILE.ELS", "NILE.HDG"};

SampleCopyPlan plan_with(const std::set<std::string>& here) {
  // The folder's names as the programs find them: in any letter case.
  return plan_sample_copy(kSamples, [&](const std::string& name) {
    for (const auto& mine : here) {
      if (mine.size() != name.size()) continue;
      bool same = true;
      for (size_t i = 0; i < name.size(); ++i)
        same = same && std::toupper(static_cast<unsigned char>(mine[i])) ==
                           std::toupper(static_cast<unsigned char>(name[i]));
      if (same) return true;
    }
    return false;
  });
}

TEST(SampleCopy, AnEmptyFolderGetsEverySampleWithEachDataSetAsOneGroup) {
  const SampleCopyPlan plan = plan_with({});
  EXPECT_EQ(plan.groups, (std::vector<Names>{{"2ddoc.asc"},
                                             {"CARS.DPM"},
                                             {"CITIES.DPM"},
                                             {"GARDEN.DAT", "GARDEN.ELS", "GARDEN.HDG"},
                                             {"NILE.DAT", "NILE.ELS", "NILE.HDG"}}));
  EXPECT_TRUE(plan.left_out.empty());
}

TEST(SampleCopy, ANameTakenInAnyCaseKeepsTheSampleOutAndASetComesWholeOrNotAtAll) {
  // The user's own matrix under a sample's name, half a data set of theirs,
  // and one file of another set in lower case.
  const SampleCopyPlan plan = plan_with({"cars.dpm", "NILE.DAT", "NILE.HDG", "Garden.Els", "MINE.TXT"});
  EXPECT_EQ(plan.groups, (std::vector<Names>{{"2ddoc.asc"}, {"CITIES.DPM"}}));
  EXPECT_EQ(plan.left_out, (Names{"CARS.DPM", "GARDEN.DAT", "GARDEN.ELS", "GARDEN.HDG",
                                  "NILE.DAT", "NILE.ELS", "NILE.HDG"}));
}

TEST(SampleCopy, ASetBlocksOnAPartTheSamplesLack) {
  // The samples hold two files of a set; the folder has its third.
  const SampleCopyPlan plan = plan_sample_copy(
      {"RAIN.DAT", "RAIN.HDG"}, [](const std::string& name) { return name == "RAIN.ELS"; });
  EXPECT_TRUE(plan.groups.empty());
  EXPECT_EQ(plan.left_out, (Names{"RAIN.DAT", "RAIN.HDG"}));
}

}  // namespace
}  // namespace menu
