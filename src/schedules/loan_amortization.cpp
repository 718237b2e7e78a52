// The loan amortization program: the request, the solve, and the schedule printed page by page.
#include "schedules/loan_amortization.h"

#include <memory>

#include "frame/error_screen.h"
#include "frame/errors.h"
#include "frame/hand_over.h"
#include "frame/report_output.h"
#include "frame/screen.h"
#include "schedules/amortization_report.h"
#include "schedules/loan_solver.h"
#include "schedules/schedule_program.h"

namespace kelto::schedules {
namespace {

// Takes one loan request from its options to the printed schedule. A LoanRun carries the request,
// the heading, the open output and the navigation through the steps: check, open the output, solve
// the missing term, print, close. A refusal by the check or the solve comes back to
// run_loan_amortization as a nonzero code, which is shown there before the program returns. Rows
// and totals each reserve their line before writing it, and that is where new pages begin.
constexpr int LOAN_ERROR_ROW = 12;
constexpr std::string_view PRINTING_STATUS = " PRINTING LOAN AMORTIZATION ";

// What a run holds; the recovery's close list reaches it after the main routine has left.
struct LoanRun {
  LoanRequest request;
  Navigation navigation;
  // Filled only after a solve that gave code 0, since it shows the solved terms.
  LoanHeading heading;
  // Null until printing opens it and again once closed, so a request refused by the check never
  // has one.
  std::unique_ptr<frame::ReportOutput> output;
};

void close_loan_output(Frame&, LoanRun& run) {
  if (!run.output) return;
  // Moving the pointer out empties run.output before close() runs, so a second call, such as one
  // from the recovery's close list, finds nothing left to close even if close() threw.
  const auto output = std::move(run.output);
  output->close();
}

void show_loan_error(Frame& frame, int code) {
  show_refusal(frame, {loan_error_text(code)}, LOAN_ERROR_ROW);
}

// The error screen of a solve that failed; its "too large" text follows it.
void show_solve_error(Frame& frame, const frame::RunTimeError& error) {
  frame.files.abandon_open_work();
  frame::note_outcome(frame, frame::OUTCOME_ERROR);
  frame::show_error_screen(frame, frame::error_screen_context(frame, error, error.detail()));
}

void print_loan_page_header(Frame& frame, LoanRun& run) {
  auto& output = *run.output;
  output.begin_page(frame.common().PrintEndString, false);
  // Raised before the header is built, so the header shows the number of the page it starts.
  ++output.PageNumber;
  for (const auto& line : loan_page_header(run.heading, output.PageNumber)) output.write_line(line);
  // Set, not added to: the count starts afresh on each page with the header's lines already in it.
  output.LinesUsed = LOAN_HEADER_LINES;
}

void reserve_loan_line(Frame& frame, LoanRun& run) {
  // Must run before the line is written. A page filled exactly to the limit stays open, and the
  // break comes only when another line needs room.
  if (run.output->LinesUsed + 1 > LOAN_LINES_PER_PAGE) print_loan_page_header(frame, run);
  ++run.output->LinesUsed;
}

void print_annual_totals(Frame& frame, LoanRun& run, const PaymentTotals& totals) {
  // With one payment a year, the annual totals would only repeat the payment row.
  if (run.heading.terms.per_year == 1) return;
  reserve_loan_line(frame, run);
  run.output->write_line(totals_line(ANNUAL_TOTALS_CAPTION, totals));
  reserve_loan_line(frame, run);
  run.output->write_line("");
}

// One payment row after another until the last payment or Esc; the totals follow in both cases.
void print_payment_schedule(Frame& frame, LoanRun& run, const LoanStart& start) {
  auto& output = *run.output;
  PaymentSchedule schedule(start);
  // Polled once ahead of the loop, so that a stop already asked for is seen before the first row.
  output.poll_print_keys();
  while (!schedule.finished() && !output.stopped()) {
    const auto step = schedule.next_payment();
    // A year is found closed only when the next payment is taken, so its totals go above that
    // payment's row.
    if (step.year_closed) print_annual_totals(frame, run, *step.year_closed);
    reserve_loan_line(frame, run);
    output.write_line(payment_line(step.payment));
    output.poll_print_keys();
  }
  // No later payment closes the last year, so it is closed here; after Esc this prints the totals
  // of the year broken off.
  if (const auto last_year = schedule.close_year()) print_annual_totals(frame, run, *last_year);
  reserve_loan_line(frame, run);
  output.write_line(totals_line(FINAL_TOTALS_CAPTION, schedule.final_totals()));
  run.navigation.PrintingStopped = output.stopped();
}

// The output is opened before the solve and closed after it, empty when the solve gave a code.
int print_loan_amortization(Frame& frame, LoanRun& run) {
  run.output = std::make_unique<frame::ReportOutput>(frame, run.request.output);
  SolvedLoan solved;
  // Worked out before the solve because the failure code depends on which term was being solved,
  // and solved holds nothing useful when the solve throws.
  const LoanTerm missing = missing_loan_term(run.request.terms);
  try {
    solved = solve_missing_loan_term(run.request.terms);
  } catch (const frame::RunTimeError& error) {
    // This return skips the close at the end, so the output is closed here, before the error
    // screen.
    close_loan_output(frame, run);
    show_solve_error(frame, error);
    return solve_failure_code(missing);
  }
  if (solved.code == 0) {
    // Uses the solved terms, not the request's, where the missing one is still zero. It must be
    // set before the first page header is printed.
    run.heading = {run.request.first_description, run.request.second_description, solved.terms};
    show_blinking_status(frame, PRINTING_STATUS);
    print_loan_page_header(frame, run);
    run.output->show_print_control_line();
    print_payment_schedule(
        frame, run,
        {solved.terms, run.request.loan_month, run.request.loan_day, run.request.loan_year});
    run.output->write_printer_codes(frame.common().PrintEjectString, false);
  }
  close_loan_output(frame, run);
  return solved.code;
}

}  // namespace

frame::ProgramDefinition loan_amortization_program() {
  return schedule_program_definition("LDRAMORT", "the amortization schedule");
}

frame::NextProgram run_loan_amortization(Frame& frame) {
  start_schedule_program(frame, "Loan Amortization", "LDRAMORT");
  const auto run = begin_run<LoanRun>(frame, read_loan_request, close_loan_output);

  int code = check_loan_request(run->request.terms);
  // Printing starts only for a request that passed the check, so a refused one opens no output.
  if (code == 0) code = print_loan_amortization(frame, *run);
  if (code != 0) {
    show_loan_error(frame, code);
    return return_refused_request(frame, run->navigation);
  }
  return next_after_report(frame, run->navigation);
}

}  // namespace kelto::schedules
