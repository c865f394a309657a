#include "package/data_matrix_file.h"

#include "platform/failure.h"
#include "toolkit/item_reader.h"

namespace package {

MatrixData read_data_matrix(std::string bytes, std::source_location where) {
  toolkit::ItemReader reader(std::move(bytes));
  MatrixData matrix;
  matrix.title = reader.text_item(where);
  const int16_t n = reader.count_item(where);
  const int16_t m = reader.count_item(where);
  // A negative count cannot size a table.
  if (n < 0 || m < 0) throw platform::Failure(platform::kSubscriptOutOfRange, where);
  for (int i = 1; i <= n; ++i) {
    std::string name = reader.text_item(where);
    if (i > kMaxMatrixObjects) throw platform::Failure(platform::kSubscriptOutOfRange, where);
    matrix.objects.push_back(std::move(name));
  }
  for (int j = 1; j <= m; ++j) {
    std::string name = reader.text_item(where);
    if (j > kMaxMatrixVariables) throw platform::Failure(platform::kSubscriptOutOfRange, where);
    matrix.variables.push_back(std::move(name));
  }
  for (int i = 1; i <= n; ++i) {
    std::vector<float> row;
    for (int j = 1; j <= m; ++j) row.push_back(reader.number_item(where));
    matrix.values.push_back(std::move(row));
  }
  return matrix;
}

}  // namespace package
