#include "toolkit/hand_over_reader.h"

#include "toolkit/item_reader.h"

namespace toolkit {

package::HandOver read_hand_over(std::string bytes, std::source_location where) {
  ItemReader reader(std::move(bytes));
  package::HandOver record;
  for (std::string* item :
       {&record.program, &record.data_set, &record.subject, &record.title, &record.route}) {
    *item = reader.text_item(where);
  }
  return record;
}

}  // namespace toolkit
