#include "toolkit/look.h"

namespace toolkit {

namespace {

// What the programs share: white on blue pages, the list's red items, black
// on white for what stands out, the white on red error screen, a found text
// blue on white.
Palette palette_with_page(Colours page) {
  return {.normal = {7, 1},
          .page = page,
          .item = {7, 4},
          .highlight = {0, 7},
          .message = {0, 7},
          .error = {7, 4},
          .prompt = {0, 7},
          .found = {1, 7}};
}

}  // namespace

Look Look::permap() {
  return {.colours = palette_with_page({1, 3}),
          .hires = {.plain = {7, 0},
                    .box = {5, 0},
                    .offer = {3, 0},
                    .mode = {13, 0},
                    .map_kinds = {4, 0},
                    .question = {14, 0},
                    .two_d_axes = {13, 0},
                    .three_d_axes = {11, 0},
                    .ring = 7,
                    .foot = 7,
                    .stem = 3},
          .help_page = {.text = {0, 3}, .prompt = {0, 7}},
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

// statplot's palette and widgets on pages without a border of their own:
// the page is the normal white on blue, and reverse messages leave the
// border alone.
Look Look::menu() {
  Look look = statplot();
  look.colours.page = look.colours.normal;
  look.message_sets_border = false;
  return look;
}

}  // namespace toolkit
