#pragma once
// Bringing a CSV file into the package, and a data matrix back out to CSV.
// Pure: bytes in, bytes out; the caller reads and writes the files.
#include <string>
#include <string_view>

#include "menu/csv.h"
#include "statplot/data_set_writer.h"

namespace menu {

// The limits of a data matrix as permap reads it.
constexpr int kMostObjects = 50;
constexpr int kMostVariables = 20;
constexpr size_t kLongestItem = 255;

// The .DPM text of a matrix CSV: the header row names the variables (its
// first cell is not used), every other row is an object's name and its
// values. Every value must be a number: a missing or other cell fails with
// its row and column named, since permap would read it as 0. With
// semicolons between cells a decimal comma is read as a point.
std::string matrix_from_csv(std::string_view csv, const std::string& title);

// The data set of a CSV file: the header row names the fields, every other
// row is a record. Empty and non-numeric cells are kept as statplot skips
// them (see statplot::record_text).
statplot::DataSetFiles data_set_from_csv(std::string_view csv);

// The CSV text of a data matrix file's bytes: a header row ("OBJECT" and
// the variable names), then one row per object.
std::string csv_from_matrix(std::string_view dpm);

// A name the package can take for NAME.DPM or NAME.HDG: 1 to 32 letters,
// digits, '_' or '-'. Fails with ImportError saying why.
void check_data_set_name(const std::string& name);

}  // namespace menu
