#pragma once
// The high-resolution stage: after the character map, permap offers the
// same data set as a pixel map, two- or three-dimensional, drawn from the
// values as read over every object, in the first graphics mode the display
// can show.
#include "permap/run_state.h"
#include "toolkit/program_shell.h"
#include "toolkit/screen_kit.h"

namespace permap {

// From the offer screen: returns when the user declines it or answers NO
// to "Go again?   ". The display may still be in a graphics mode.
void run_hires_stage(toolkit::ProgramShell& shell, RunState& state);

// From the map-kind screen: where the help key continues the stage.
void run_hires_from_map_kind(toolkit::ProgramShell& shell, RunState& state);

// One map as the stage draws it once its variables are chosen (the slots
// of state.variable_choice): the probe, the texts, the frame or box and the
// points, then with `labels` the objects' names as YES to "Show labels? "
// prints them; nothing is asked and nothing is saved. For the graphics
// benchmark, which times the drawing alone.
void draw_hires_map(toolkit::ProgramShell& shell, RunState& state, bool two_dimensional,
                    bool labels);

// Text mode 0, leaving any graphics mode.
void select_text_mode(toolkit::ProgramShell& shell);

// The YES/NO toggles of the stage are monochrome once a map is on the
// screen (HelpContext::kHiresPicture), coloured before.
toolkit::ToggleRendering toggle_rendering(toolkit::HelpContext help_context);

}  // namespace permap
