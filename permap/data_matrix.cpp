#include "permap/data_matrix.h"

#include <algorithm>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/hand_over_lock.h"
#include "package/data_matrix_file.h"
#include "package/hand_over_reader.h"
#include "toolkit/item_reader.h"
#include "toolkit/number_text.h"

namespace permap {

void DataMatrix::resize(int object_capacity, int variable_capacity) {
  // The extra element makes the tables 1-based. Slot 0 starts empty and zero, which lets an
  // unfilled variable choice of 0 read as zeros.
  object_names.assign(static_cast<size_t>(object_capacity) + 1, std::string());
  variable_names.assign(static_cast<size_t>(variable_capacity) + 1, std::string());
  values.assign(static_cast<size_t>(object_capacity) + 1,
                std::vector<float>(static_cast<size_t>(variable_capacity) + 1, 0.0f));
}

std::string data_matrix_file_name(const std::string& data_set_name, Where where) {
  if (data_set_name.find('.') == std::string::npos) return data_set_name + ".DPM";
  // Without this check the subtractions of 4 below would wrap around for a short name.
  if (data_set_name.size() < 4) throw platform::Failure(platform::kIllegalFunctionCall, where);
  if (data_set_name.compare(data_set_name.size() - 4, 4, ".DPM") == 0) return data_set_name;
  return data_set_name.substr(0, data_set_name.size() - 4) + ".DPM";
}

void read_hand_over(RunState& state, Where where) {
  package::HandOver record = package::read_hand_over(platform::read_hand_over_file(kHandOverFile, where), where);
  state.data_set_name = std::move(record.data_set);
  state.map_title = std::move(record.subject);
  state.route_device = std::move(record.route);
}

void read_data_matrix(RunState& state, Where where) {
  state.data_set_name = data_matrix_file_name(state.data_set_name, where);
  parse_data_matrix(state, platform::read_text_file(state.data_set_name, where), where);
}

void parse_data_matrix(RunState& state, std::string bytes, Where where) {
  package::MatrixData file = package::read_data_matrix(std::move(bytes), where);
  const int n = static_cast<int>(file.objects.size());
  const int m = static_cast<int>(file.variables.size());
  state.data_title = std::move(file.title);
  state.object_count = static_cast<int16_t>(n);
  state.variable_count = static_cast<int16_t>(m);
  state.working.resize(std::max<int>(kWorkingObjects, n), kMaxVariables);
  state.backup.resize(kMaxObjects, kMaxVariables);
  for (int i = 1; i <= n; ++i) {
    state.working.object_names[i] = file.objects[i - 1];
    state.backup.object_names[i] = file.objects[i - 1];
  }
  for (int j = 1; j <= m; ++j) {
    state.working.variable_names[j] = file.variables[j - 1];
    state.backup.variable_names[j] = file.variables[j - 1];
  }
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= m; ++j) {
      const float value = file.values[i - 1][j - 1];
      state.working.at(i, j) = value;
      state.backup.at(i, j) = value;
    }
  }
  state.copied_object_count = static_cast<int16_t>(n);
}

std::string subset_file_text(const RunState& state) {
  const int objects = state.selected_object_count;
  const int variables = state.export_variable_count;
  std::string text = state.data_title + "\r\n";
  // The padding leaves at least one blank between the counts: a text of 3 characters is filled to
  // 14, one of 14 to 28.
  std::string counts = toolkit::standard_number_text(static_cast<float>(objects));
  // The second count starts in the next 14-column print zone.
  counts.resize(((counts.size() / 14) + 1) * 14, ' ');
  counts += toolkit::standard_number_text(static_cast<float>(variables));
  text += counts + "\r\n";
  for (int i = 1; i <= objects; ++i) text += state.working.object_names[i] + "\r\n";
  for (int j = 1; j <= variables; ++j) text += state.working.variable_names[j] + "\r\n";
  for (int i = 1; i <= objects; ++i) {
    for (int j = 1; j <= variables; ++j) {
      text += toolkit::standard_number_text(state.working.at(i, j)) + "\r\n";
    }
  }
  return text;
}

// The selection must have set both counts and moved the chosen names and values to positions 1
// onward before this runs.
void write_subset_file(const RunState& state, Where where) {
  platform::replace_file(kExportFile, subset_file_text(state), where);
}

}  // namespace permap
