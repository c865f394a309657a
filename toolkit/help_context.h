#pragma once
// The stage of a run that the F1 help explains: it chooses the help page
// and where the run resumes after it. The stages run in this order, so a
// later stage has a greater context; the numbers are the stage numbers
// permap's help pages were written for, and what a failing test prints.
#include <cstdint>
#include <ostream>

namespace toolkit {

enum class HelpContext : int16_t {
  // No stage with a restart point yet: permap's start-up (F1 there resumes
  // at the selection), and every stage of statplot, whose F1 ends the run.
  kNone = 0,
  kSelection = 1,     // permap: choosing the variables and objects of the map
  kTwoDMap = 2,       // the two-dimensional map and its menu
  kThreeDMap = 3,     // the three-dimensional map's output
  kHiresScreens = 4,  // the high-resolution stage's text screens, up to a map
  kHiresPicture = 5,  // a high-resolution map on the screen: labels, "Go again?"
  // vizo: the questions after the view (save as CSV? its name, replace?);
  // F1 there shows vizo's help and asks them again.
  kSaveQuestions = 6,
};

constexpr int16_t number(HelpContext context) {
  return static_cast<int16_t>(context);
}
inline std::ostream& operator<<(std::ostream& out, HelpContext context) {
  return out << number(context);
}

}  // namespace toolkit
