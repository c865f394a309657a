#include "menu/names_shown.h"

#include <vector>

#include "package/data_matrix_file.h"
#include "platform/cp437.h"
#include "statplot/data_set.h"

namespace menu {

namespace {

std::string as_line(const std::string& note) {
  return note.empty() ? note : note + "\n";
}

}  // namespace

std::string stand_in_line_of_matrix(std::string_view dpm) {
  package::MatrixData matrix = package::read_data_matrix(std::string(dpm));
  std::vector<std::string> names{std::move(matrix.title)};
  for (auto& name : matrix.objects) names.push_back(std::move(name));
  for (auto& name : matrix.variables) names.push_back(std::move(name));
  return as_line(platform::cp437::stand_in_note(names));
}

std::string stand_in_line_of_data_set(const statplot::DataSetFiles& files) {
  return as_line(platform::cp437::stand_in_note(statplot::read_heading(files.heading).headings));
}

}  // namespace menu
