// LDRPRIOR, the previous-year comparison: each account's period and year to date beside the
// same month and year to date one year earlier, with the variances between the years.
#pragma once

#include "frame/frame.h"

namespace kelto::statements {

frame::ProgramDefinition prior_year_comparison_definition();
frame::NextProgram run_prior_year_comparison(frame::Frame& frame);

}  // namespace kelto::statements
