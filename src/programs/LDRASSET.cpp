// The asset depreciation schedule.
#include "frame/frame.h"
#include "schedules/asset_depreciation.h"

int main() {
  // Hands the asset depreciation program and its main routine to the frame, returning its result.
  return kelto::frame::start_program_frame(kelto::schedules::asset_depreciation_program(),
                                           kelto::schedules::run_asset_depreciation_report);
}
