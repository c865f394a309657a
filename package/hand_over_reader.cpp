#include "package/hand_over_reader.h"

#include "toolkit/item_reader.h"

namespace package {

HandOver read_hand_over(std::string bytes, std::source_location where) {
  toolkit::ItemReader reader(std::move(bytes));
  HandOver record;
  for (std::string* item :
       {&record.program, &record.data_set, &record.subject, &record.title, &record.route}) {
    *item = reader.text_item(where);
  }
  return record;
}

}  // namespace package
