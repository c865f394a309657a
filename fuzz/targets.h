#pragma once
// The fuzz targets. Each takes one input and returns 0; a fault ends the
// process (sanitizer report, uncaught exception or fuzz::broken).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

// Item and number reading: operations, then the file's bytes.
int item_reader(const uint8_t* data, size_t size);
// PASALONG.FNM through both programs' readers.
int hand_over(const uint8_t* data, size_t size);
// A .DPM file, the map coordinates from it, and the export written and
// read back.
int data_matrix(const uint8_t* data, size_t size);
// Heading, field statistics and record files; the field choice.
int statplot_readers(const uint8_t* data, size_t size);
// A knowledge base, a consultation by the engine, and the advisor with keys.
int knowledge_base(const uint8_t* data, size_t size);
// A document in the viewer, with keys.
int document_viewer(const uint8_t* data, size_t size);
// permap from start-up to hand-off: hand-over file, data matrix, keys.
int permap_run(const uint8_t* data, size_t size);
// statplot from start-up to hand-off: hand-over file, data set, keys.
int statplot_run(const uint8_t* data, size_t size);
// A CSV file brought in as a data matrix, read by permap, and written back
// as CSV and brought in again.
int matrix_import(const uint8_t* data, size_t size);
// A CSV file brought in as a data set, read by statplot's readers and its
// record pass, the statistics checked against the records.
int data_set_import(const uint8_t* data, size_t size);
// The export file through the line-wise reader; permap's export of a
// matrix read back by it.
int export_file(const uint8_t* data, size_t size);

struct NamedTarget {
  std::string_view name;
  Target run;
};
inline constexpr NamedTarget kTargets[] = {
    {"item_reader", item_reader},       {"hand_over", hand_over},
    {"data_matrix", data_matrix},       {"statplot_readers", statplot_readers},
    {"knowledge_base", knowledge_base}, {"document_viewer", document_viewer},
    {"permap_run", permap_run},         {"statplot_run", statplot_run},
    {"matrix_import", matrix_import},   {"data_set_import", data_set_import},
    {"export_file", export_file},
};

}  // namespace fuzz
