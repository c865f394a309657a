#pragma once
// Lines of a text file as read whole: the shared viewer's splitting, so that
// the knowledge base and the documents break lines the same way.
#include "textview/text_view.h"

namespace varlenex {

using textview::expand_tabs;
using textview::split_lines;

}  // namespace varlenex
