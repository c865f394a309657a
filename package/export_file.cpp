#include "package/export_file.h"

#include <cctype>

#include "package/names.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/item_reader.h"

namespace package {

MatrixData read_export(std::string_view bytes, std::source_location where) {
  if (const size_t mark = bytes.find('\x1A'); mark != std::string_view::npos)
    bytes = bytes.substr(0, mark);
  const std::vector<std::string_view> lines = platform::split_lines(bytes);
  size_t next = 0;
  const auto line = [&]() -> std::string {
    if (next >= lines.size()) throw platform::Failure(platform::kInputPastEnd, where);
    return std::string(lines[next++]);
  };
  MatrixData matrix;
  matrix.title = line();
  toolkit::ItemReader counts(line());
  const int16_t n = counts.count_item(where);
  const int16_t m = counts.count_item(where);
  if (n < 0 || m < 0 || n > kMaxMatrixObjects || m > kMaxMatrixVariables)
    throw platform::Failure(platform::kSubscriptOutOfRange, where);
  for (int i = 0; i < n; ++i) matrix.objects.push_back(line());
  for (int j = 0; j < m; ++j) matrix.variables.push_back(line());
  std::string rest;
  for (; next < lines.size(); ++next) rest.append(lines[next]).append("\r\n");
  toolkit::ItemReader values(std::move(rest));
  for (int i = 0; i < n; ++i) {
    std::vector<float> row;
    for (int j = 0; j < m; ++j) row.push_back(values.number_item(where));
    matrix.values.push_back(std::move(row));
  }
  return matrix;
}

bool is_export_file(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::string_view export_name = kExportFile;
  if (name.size() != export_name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[i])) != export_name[i]) return false;
  }
  return true;
}

}  // namespace package
