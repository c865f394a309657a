/*
 * Builds the two presets that hand the toolkit its colours, widget options, trap texts and return
 * prompt. Each preset is a plain value assembled in one expression, and both take their palette
 * from one helper, so they differ in colour only on the pick list's page. The texts are string
 * views of literals, which outlive each copy of a look. Initialisers must keep the order in which
 * the header declares the fields, or the code doesn't compile.
 */
#include "toolkit/look.h"

namespace toolkit {

namespace {

// What both programs share: white on blue pages, the list's red items, black
// on white for what stands out, the white on red error screen.
Palette palette_with_page(Colours page) {
  // Each pair is foreground, then background: {7, 1} is white on blue.
  return {.normal = {7, 1},
          .page = page,
          .item = {7, 4},
          .highlight = {0, 7},
          .message = {0, 7},
          .error = {7, 4},
          .prompt = {0, 7}};
}

}  // namespace

// With the first line on row 11, the address takes row 12 and the group's message row 13, just
// above the prompt on row 14; moving one means checking the others. F1 isn't a key at this prompt,
// so the shell keeps waiting when it reads one.
Look Look::permap() {
  return {.colours = palette_with_page({1, 3}),
          .message_sets_border = false,
          .input_field_keeps_text = false,
          .pick_list = PickListOptions::multi_mark(),
          .toggle = ToggleOptions::moving_brackets(),
          .trap = {.first_line = "ERROR LINE # ",
                   .address_line = "Error address is: ",
                   .out_of_memory = "OUT OF MEMORY !",
                   .printer = "CHECK  PRINTER!!!",
                   .computation = "COMPUTATION ERROR # ",
                   .disk = "DISK RELATED ERROR # ",
                   .row = 11,
                   .column = 35,
                   .cause_row = 16,
                   .text_mode_first = true},
          .return_prompt = {.row = 14,
                            .column = 28,
                            .normal_page_before_clear = false,
                            .normal_page_after_prompt = false,
                            .f1_is_a_key = false,
                            .leaving = {7, 0},
                            .clear_on_leaving = true}};
}

// The empty address line leaves row 12 blank, and text_mode_first keeps its default, false.
Look Look::statplot() {
  return {.colours = palette_with_page({0, 5}),
          .message_sets_border = true,
          .input_field_keeps_text = true,
          .pick_list = PickListOptions::single_choice(),
          .toggle = ToggleOptions::moving_word(),
          .trap = {.first_line = "ERROR LINE IS ",
                   .address_line = "",
                   .out_of_memory = "OUT OF MEMORY !!",
                   .printer = "CHECK PRINTER!!!",
                   .computation = "COMPUTATION ERROR!! ",
                   .disk = "DISK RELATED ERROR!! ",
                   .row = 11,
                   .column = 35,
                   .cause_row = 16},
          .return_prompt = {.row = 14,
                            .column = 28,
                            .normal_page_before_clear = true,
                            .normal_page_after_prompt = true,
                            .f1_is_a_key = true,
                            .leaving = {7, 1},
                            .clear_on_leaving = false}};
}

}  // namespace toolkit
