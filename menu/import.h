#pragma once
// Bringing a CSV file into the package.
// Pure: bytes in, bytes out; the caller reads and writes the files. Every
// number is read and written in the C form, whatever the locale.
#include <string>
#include <string_view>
#include <vector>

#include "menu/csv.h"
#include "package/data_matrix_file.h"
#include "package/matrix_csv.h"
#include "statplot/data_set_writer.h"

namespace menu {

// The limits of a data matrix as permap reads it.
constexpr int kMostObjects = package::kMaxMatrixObjects;
constexpr int kMostVariables = package::kMaxMatrixVariables;
constexpr size_t kLongestItem = 255;

// The .DPM text of a matrix CSV: the header row names the variables (its
// first cell is not used), every other row is an object's name and its
// values. Every value must be a number: a missing or other cell fails with
// its row and column named, since permap would read it as 0. With a
// decimal comma (a semicolon file, unless the dialect says otherwise) a
// cell's one comma is read as a point.
// The file is written as permap's reader reads it: the title and names in
// double quotes when they hold a comma or begin with a blank; a title or
// name with a double quote, a line end or the end-of-file byte (26) is
// refused, saying which. Each value is written in the shortest text that
// reads back as the same single (11605818 stays 11605818).
std::string matrix_from_csv(std::string_view csv, const std::string& title,
                            const CsvDialect& dialect = {});

// A data set brought in, and what was found on the way.
struct ImportedDataSet {
  statplot::DataSetFiles files;
  // One line per field with missing or text cells, in field order:
  // "FLOW: 3 numbers, 1 missing (row 4)", "NAME: 4 text (rows 2-5)".
  std::vector<std::string> notes;
};

// The data set of a CSV file: the header row names the fields, every other
// row is a record. A number cell is written in the C form (a decimal comma
// becomes a point). Empty cells and missing marks (NA, N/A, NaN, ".", "-",
// "?") are missing; other text is kept as statplot skips it (see
// statplot::record_text). Fails with ImportError for a field most of whose
// cells with a value are numbers only in another dialect (a wrong delimiter
// or decimal mark: such a field would come in as missing), and for a field
// whose values or statistics statplot cannot read as singles.
ImportedDataSet import_data_set(std::string_view csv, const CsvDialect& dialect = {});
// The files alone.
statplot::DataSetFiles data_set_from_csv(std::string_view csv, const CsvDialect& dialect = {});

// The CSV writer of a matrix file is the package's (package/matrix_csv.h),
// shared with vizo.
using package::csv_from_matrix;
using package::MatrixFile;

// A name the package can take for NAME.DPM or NAME.HDG: 1 to 32 letters,
// digits, '_' or '-'. Fails with ImportError saying why.
void check_data_set_name(const std::string& name);

// The name the menu offers for an import of the file `typed` (as typed, the
// page's characters): its name without folder and extension, in capitals,
// each character the names cannot hold (a blank, a dot, a letter beyond
// A to Z) as '_', at most 32 characters; so that the offer is one
// check_data_set_name takes. Empty when nothing of the name is left.
std::string offered_data_set_name(const std::string& typed);

}  // namespace menu
