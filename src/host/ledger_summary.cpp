// Reading the control record and the module files' presence into the common block.
#include "host/ledger_summary.h"

#include <system_error>

#include "frame/errors.h"

namespace kelto::host {
namespace {

using ledger_files::ControlRecord;

// The outcome comes back in the request itself, so a caller must look at both ErrorNumber and
// Status before it trusts the record text.
void request(platform::KeyedFileManager& files, platform::FileRequest& file_request,
             std::int16_t operation, std::string& record) {
  file_request.Operation = operation;
  files.perform_file_request(file_request, record, platform::CreateBlock{});
}

std::int16_t flag(bool on) { return on ? 1 : 0; }

}  // namespace

// A lookup that fails, say for want of permission, counts as no file and throws nothing. For
// "GLCTL" the path tested ends in GLCTL.IDX.
bool data_file_exists(const std::filesystem::path& data_directory, std::string_view name) {
  std::error_code error;
  return std::filesystem::exists(data_directory / (std::string(name) + ".IDX"), error);
}

// One request block serves open, read and close in turn. A non-zero ErrorNumber is a failure to
// report; a Status other than OK with ErrorNumber zero leaves both the record and the error empty,
// which the caller takes as no control record.
ControlRead read_control_record(platform::KeyedFileManager& files, int network_type) {
  ControlRead result;
  platform::FileRequest file_request;
  file_request.FileName = "GLCTL";
  file_request.NetworkType = static_cast<std::int16_t>(network_type);
  ControlRecord control;
  request(files, file_request, platform::OP_OPEN, control.text);
  if (file_request.ErrorNumber == 0 && file_request.Status == platform::STATUS_OK) {
    request(files, file_request, platform::OP_GET_FIRST, control.text);
    if (file_request.ErrorNumber == 0 && file_request.Status == platform::STATUS_OK) {
      if (control.text.size() == ControlRecord::Length) {
        result.record = control;
      } else {
        // Cut short or too long, the record's fields cannot be told: it is not read padded.
        result.error_number = frame::ERROR_DAMAGED_RECORD;
        result.problem =
            ledger_files::damaged_record_text("GLCTL", control.text.size(), ControlRecord::Length);
      }
    }
    std::string ignored;
    // Skipped when the read failed, so that its ErrorNumber still stands in the request for the
    // test below.
    if (file_request.ErrorNumber == 0) request(files, file_request, platform::OP_CLOSE, ignored);
  }
  // This comes after the close as well: a close that fails discards a record already read, and its
  // error replaces that of a damaged record.
  if (file_request.ErrorNumber != 0) {
    result.record.reset();
    result.error_number = file_request.ErrorNumber;
    result.problem = files.last_failure();
  }
  if (result.error_number != 0) result.record.reset();
  return result;
}

// The module flags rest on the files alone, so ledger can be true while control_record is false,
// as when GLCTL holds no record.
LedgerSummary summarise_ledger(const std::filesystem::path& data_directory,
                               const std::optional<ControlRecord>& control) {
  LedgerSummary summary;
  summary.ledger = data_file_exists(data_directory, "GLCTL");
  summary.receivables = data_file_exists(data_directory, "AR2GL");
  summary.payables = data_file_exists(data_directory, "APACCTCN");
  summary.billing = data_file_exists(data_directory, "PBCONTRL");
  summary.media = data_file_exists(data_directory, "MBCTL");
  summary.checkbook = data_file_exists(data_directory, "CB2GL");
  if (control) {
    summary.control_record = true;
    summary.company = control->get(ControlRecord::CompanyName);
    summary.first_open_period = control->get(ControlRecord::FirstOpenPeriod);
    summary.current_period = control->get(ControlRecord::CurrentPeriod);
    summary.setup_step = ledger_files::field_slice(control->text, ControlRecord::LedgerSetupStep);
  }
  return summary;
}

// The open periods and control_record stay in the summary; they are not written to the block here.
void apply_ledger_summary(frame::CommonBlock& block, const LedgerSummary& summary) {
  namespace parameter = frame::parameter;
  block.LedgerModuleFlag = flag(summary.ledger);
  block.ReceivablesModuleFlag = flag(summary.receivables);
  block.PayablesModuleFlag = flag(summary.payables);
  block.BillingModuleFlag = flag(summary.billing);
  block.MediaModuleFlag = flag(summary.media);
  frame::write_parameter(block, parameter::CHECKBOOK_MODULE_SWITCH, summary.checkbook ? "1" : "0");
  std::string company = summary.company;
  // Fixed width: a name of 12 characters gains 18 spaces, and one of 35 loses its last 5.
  company.resize(30, ' ');
  frame::write_parameter(block, parameter::COMPANY_NAME, company);
  std::string step = summary.setup_step;
  step.resize(2, ' ');
  frame::write_parameter(block, parameter::SETUP_STEP, step);
}

}  // namespace kelto::host
