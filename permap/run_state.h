#pragma once
// The run state of one permap run: everything read, chosen and computed,
// alive from start-up to the hand-off.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "package/data_matrix_file.h"
#include "package/names.h"
#include "permap/hires_state.h"

namespace permap {

constexpr int kMaxObjects = package::kMaxMatrixObjects;  // the most objects a data matrix may hold
constexpr int kMaxVariables = package::kMaxMatrixVariables;
constexpr int kWorkingObjects = 40;  // the working tables grow to N beyond this
constexpr int kMaxChosenObjects = 10;
constexpr int kMaxChosenVariables = 9;

// Objects and variables are 1-based; position 0 exists and stays empty/zero.
struct DataMatrix {
  std::vector<std::string> object_names;    // size objects capacity + 1
  std::vector<std::string> variable_names;  // size variables capacity + 1
  std::vector<std::vector<float>> values;   // values[object][variable]

  void resize(int object_capacity, int variable_capacity);
  int object_capacity() const { return static_cast<int>(object_names.size()) - 1; }
  int variable_capacity() const { return static_cast<int>(variable_names.size()) - 1; }
  float& at(int object, int variable) { return values[object][variable]; }
  float at(int object, int variable) const { return values[object][variable]; }
};

// The three-dimensional object table, in drawing order once sorted.
struct MapObject {
  std::string label;
  int16_t x = 0, y = 0, z = 0;
  int16_t column = 0;
  int16_t row_key = 0;  // 2Z + Y; the map row is 32 minus this
};

enum class MapKind { kTwoD, kThreeD, kExport };

struct RunState {
  // From the hand-over file.
  std::string map_title;
  std::string data_set_name;  // becomes the .DPM name once the data is read
  std::string route_device;

  // Appended to every pick-list title; built once at start-up.
  std::string selection_hint;

  // From the data matrix file.
  std::string data_title;
  int16_t object_count = 0;    // N, later the number of chosen objects
  int16_t variable_count = 0;  // M
  int16_t copied_object_count = 0;
  bool data_read = false;  // the whole data matrix, not a part of it
  DataMatrix working;
  // The values as read, which the high-resolution maps draw.
  DataMatrix backup;

  // Selection: slots 1.. in list order; 0 means never filled.
  std::array<int16_t, kMaxChosenVariables + 1> variable_choice{};
  std::array<int16_t, kMaxChosenObjects + 1> object_choice{};
  int16_t selected_object_count = 0;
  int16_t export_variable_count = 0;

  std::vector<MapObject> map_objects;  // 1-based, entry 0 unused

  HiresState hires;

  MapKind kind() const {
    if (map_title == package::kTwoDMapTitle) return MapKind::kTwoD;
    if (map_title == package::kThreeDMapTitle) return MapKind::kThreeD;
    return MapKind::kExport;
  }
};

}  // namespace permap
