// The ledger's sibling programs that stand outside its sixteen: the closing run of the income
// statement and balance sheet (LDUCLSPD), the other-module post list's caller (LDUFEEDS), and
// the programs of other parts of the product, which only say so (LDUYREND, LDUDROPS, LDRFUNDS).
#pragma once

#include <string_view>

#include "frame/frame.h"

namespace kelto::host {

frame::NextProgram run_closing_statements(frame::Frame& frame);
frame::NextProgram run_module_feeds(frame::Frame& frame);
// Says that `what` is not part of the general ledger module and goes back to the menu.
frame::NextProgram run_not_in_module(frame::Frame& frame, std::string_view what);

}  // namespace kelto::host
