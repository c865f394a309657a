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
// A name from a file: its characters, cuts, screen form and map label.
int data_text(const uint8_t* data, size_t size);
// A console font file (PSF1 or PSF2), read from its bytes and from a file,
// plain and gzip'd; written again in both forms it reads back the same, and
// its glyphs draw as its rows say.
int psf_font(const uint8_t* data, size_t size);
// A map drawn with the primitives and saved as PNG, read back by libpng:
// the same size, palette and pixels, under the first free file number.
int png_writer(const uint8_t* data, size_t size);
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
    {"data_text", data_text},
    {"psf_font", psf_font},             {"png_writer", png_writer},
    {"matrix_import", matrix_import},   {"data_set_import", data_set_import},
    {"export_file", export_file},
};

}  // namespace fuzz
