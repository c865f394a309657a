#pragma once
// The hand-over record PASALONG.FNM: five items, one a line, which the menu
// writes for a job and permap or statplot reads at its start. Its one
// writer is here; its one reader is package/hand_over_reader.h.
#include <string>

namespace package {

struct HandOver {
  std::string program;   // item 1: the job's program, upper case; not used by the programs
  std::string data_set;  // item 2: the data set name (permap: NAME.DPM; statplot: NAME.HDG, NAME.DAT)
  std::string subject;   // item 3: permap's map title, or statplot's statistics file (NAME.ELS)
  std::string title;     // item 4: statplot's report title; empty for permap
  std::string route;     // item 5: "LPT1:" or the file the reports are appended to
};

// The file's bytes: the five items, each followed by CR LF; an item with a
// comma or a leading blank is written in double quotes. (No item can hold
// a double quote or a line end.)
std::string hand_over_text(const HandOver& record);

}  // namespace package
