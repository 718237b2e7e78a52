// Writing period summary entries, issuing serial numbers and keeping the totals owed.
#include "posting/summary_entries.h"

#include <algorithm>
#include <limits>

#include "frame/decimal_text.h"
#include "frame/errors.h"
#include "ledger_files/period.h"
#include "ledger_files/required_files.h"
#include "platform/keyed_files.h"
#include "posting/account_activity.h"
#include "posting/file_requests.h"
#include "posting/number_value.h"
#include "posting/period_limits.h"

namespace kelto::posting {
namespace {

using ledger_files::ControlRecord;
using ledger_files::JournalHeaderFields;
using ledger_files::JournalLineRecord;
using ledger_files::SummaryDueRecord;

// The header's two texts run on into each other, and the proof list's stamp is appended to the
// second when an entry is written.
constexpr std::string_view SUMMARY_TEXT_1 = "Entry for JOURNAL ENTRY PROOF";
constexpr std::string_view SUMMARY_TEXT_2 = "LIST Dated : ";

// Pads with zeros on the left, so 42 becomes "000042". A number of more than six digits comes back
// whole, not cut, so the caller has to keep it within SERIAL_NUMBER_LIMIT.
std::string six_digits(long long serial) {
  auto text = std::to_string(serial);
  return std::string(text.size() < 6 ? 6 - text.size() : 0, '0') + text;
}

// True when a header in the file holds the serial, whatever its suffix.
bool serial_held(Frame& frame, ledger_files::DataFileBase& file, std::string& record,
                 const std::string& serial) {
  // The record passed in is the file's own buffer: it is blanked at its full length, carries the
  // key into the read and then takes what the read finds. Whatever a caller had built in it is
  // lost.
  record.assign(record.size(), ' ');
  ledger_files::write_text(record, JournalHeaderFields::SerialNumber, serial);
  // A zero byte sorts before any other suffix, so the greater-or-equal read lands on the first
  // header of this serial: "000042" with a zero byte comes before "000042" with "0". When no
  // header holds the serial, the read finds a later one or nothing, and the comparison below turns
  // that into false.
  ledger_files::write_text(record, JournalHeaderFields::SerialSuffix, std::string(1, '\0'));
  return found(frame, file, platform::OP_GET_GREATER_OR_EQUAL) &&
         ledger_files::read_text(record, JournalHeaderFields::SerialNumber) == serial;
}

// A serial counts as taken whether its entry is posted or still waiting. The search goes through
// the record buffers of both header files, so neither may hold a half-built header when this is
// called.
bool serial_in_use(Frame& frame, PostingFiles& files, const std::string& serial) {
  return serial_held(frame, files.posted_headers, files.posted_headers.record.text, serial) ||
         serial_held(frame, files.work_headers, files.work_headers.record.text, serial);
}

// Clears the whole record, totals included, before setting the key. The year-to-date kind leaves
// the period out whatever the caller passes, so a single record gathers all that the year-to-date
// summary owes.
void set_summary_key(SummaryDueRecord& record, char summary_kind, std::string_view period) {
  record.clear();
  record.set(SummaryDueRecord::SummaryKind, std::string(1, summary_kind));
  if (summary_kind == PERIOD_SUMMARY) record.set(SummaryDueRecord::SummaryPeriod, period);
}

// The credit comes before the debit in the parameters, both as decimal text. The line goes into
// the posted lines first and is then added to the activity of its account.
void write_summary_line(Frame& frame, PostingFiles& files, const std::string& serial,
                        std::string_view line_number, std::string_view account,
                        std::string_view period, std::string_view credit, std::string_view debit,
                        char summary_kind, std::optional<ledger_files::ActivitySlot> slot) {
  auto& line = files.posted_lines.record;
  line.clear();
  line.set(JournalLineRecord::SerialNumber, serial);
  line.set(JournalLineRecord::SerialSuffix, "0");
  line.set(JournalLineRecord::LineNumber, line_number);
  line.set(JournalLineRecord::Account, account);
  line.set(JournalLineRecord::LinePeriod, period);
  line.set(JournalLineRecord::CreditAmount, credit);
  line.set(JournalLineRecord::DebitAmount, debit);
  // Copied before the insert, so that the activity is given the line as it was filled in here and
  // does not depend on what the file's buffer holds after the write.
  const auto posted = line;
  write_or_fail(frame, files.posted_lines, platform::OP_INSERT, "a summary entry's line");
  add_line_to_activity(frame, files.activity, posted, summary_kind, slot);
}

// A period summary is written for its period, the year-to-date summary for the first open period.
std::string summary_period(Frame& frame, PostingFiles& files, char summary_kind,
                           std::string_view period) {
  // The year-to-date case ignores the period passed in and reads the control record afresh, which
  // overwrites files.control.record.
  return summary_kind == YEAR_TO_DATE_SUMMARY ? read_ledger_control(frame, files).first_open_period
                                              : std::string(period);
}

// The account that writing the summary of `totals` would carry past what an activity amount
// keeps to the cent, and where to; none when both stay below it.
std::optional<LimitPassed> account_past_limit(Frame& frame, PostingFiles& files,
                                              const LedgerControl& control, char summary_kind,
                                              std::string_view period,
                                              const SummaryTotals& totals) {
  // Nets the whole summary for each account first and compares that with the activity, so the
  // answer is known before a header or line is written.
  ActivityNets nets;
  add_summary_nets(nets, totals, control.current_earnings_account, summary_kind);
  return account_past_activity_limit(frame, files.activity, nets,
                                     activity_slot_of(control, period));
}

}  // namespace

void add_summary_nets(ActivityNets& nets, const SummaryTotals& totals,
                      const std::string& earnings_account, char kind) {
  const auto& a = totals.amounts;
  // Exactly, as the lines written will hold it: a total may be wider than a double keeps.
  const auto net_cents = [&](int debit, int credit) {
    const auto net = frame::decimal_text_arithmetic(frame::DecimalOp::DEC_SUBTRACT,
                                                    a[static_cast<std::size_t>(debit)],
                                                    a[static_cast<std::size_t>(credit)]);
    if (const auto cents = frame::plain_amount_cents(net)) return *cents;
    // Past what any account could take.
    const auto beyond = std::numeric_limits<long long>::max() / 2;
    // Half the range of a long long still leaves room for adding: two such amounts together do not
    // overflow. The sign is taken from the decimal text, as there is no number of cents to take it
    // from.
    return net.find('-') == std::string::npos ? beyond : -beyond;
  };
  // Credits less debits, because the summary line turns them round. With balance-sheet credits of
  // 500.00 and debits of 200.00 the line debits 500.00 and credits 200.00, and the net added here
  // is 30000 cents.
  nets[{earnings_account, kind}].add(
      net_cents(SummaryTotals::balance_credits, SummaryTotals::balance_debits));
  nets[{std::string(OTHER_SIDE_SUMMARY_ACCOUNT), kind}].add(
      net_cents(SummaryTotals::other_credits, SummaryTotals::other_debits));
}

std::optional<ledger_files::ActivitySlot> activity_slot_of(const LedgerControl& control,
                                                           std::string_view period) {
  const auto current = ledger_files::Period::from_yymm(control.current_period);
  const auto month = ledger_files::Period::from_yymm(period);
  // A text that is no period gives none, just as a month outside the window does; owed_summaries
  // has to parse the period itself to tell the two apart.
  if (!current || !month) return std::nullopt;
  return ledger_files::ActivitySlot::of_period(*current, *month);
}

LedgerControl read_ledger_control(Frame& frame, PostingFiles& files) {
  // The values are copied out as strings, so they outlast later reads into the control buffer.
  // They do not follow later changes to the control record either.
  files.control.record.clear();
  ledger_files::read_control_record(frame, files.control);
  const auto& record = files.control.record;
  return {std::string(field_slice(record.text, ControlRecord::FirstOpenPeriod)),
          std::string(field_slice(record.text, ControlRecord::CurrentPeriod)),
          std::string(field_slice(record.text, ControlRecord::LastBalanceSheetAccount)),
          record.get(ControlRecord::CurrentEarningsAccount)};
}

// The change to the control record may be run again on a conflict, so each run works the serial
// out afresh from the record it is given, and the serial returned is that of the last run.
std::string next_journal_serial(Frame& frame, PostingFiles& files) {
  std::string issued;
  rewrite_control_record(
      frame, files.control,
      [&](ControlRecord& control) {
        long long candidate = whole_value(control.get(ControlRecord::LastSerialNumber)) + 1;
        // A last serial of 999999 or more (books loaded so) goes on at 1, never at seven digits.
        if (candidate > SERIAL_NUMBER_LIMIT) candidate = 1;
        long long stored = 0;
        // With a last serial of 41 and an entry already holding "000042", the first try fails, the
        // second issues "000043", and 43 becomes the last serial.
        for (int tries = 0;; ++tries) {
          // More tries than there are serials means the search has come round to numbers it has
          // already met, so it stops here instead of looping for ever.
          if (tries > SERIAL_NUMBER_LIMIT) {
            throw frame::RunTimeError(platform::ERROR_STORAGE_FAILED,
                                      "every journal serial number is in use");
          }
          issued = six_digits(candidate);
          // At the top the serial issued and the one kept differ: 999999 is issued as it is, but 1
          // is kept, so the next search starts at 2.
          stored = candidate >= SERIAL_NUMBER_LIMIT ? 1 : candidate;
          if (!serial_in_use(frame, files, issued)) break;
          candidate = stored + 1;
        }
        control.set(ControlRecord::LastSerialNumber, std::to_string(stored));
      },
      "the last serial number");
  return issued;
}

void write_period_summary_entry(Frame& frame, PostingFiles& files, char summary_kind,
                                std::string_view period, const SummaryTotals& totals) {
  // Read once for all the entries below. Issuing a serial rewrites the control record, so the loop
  // works from this copy and not from the file's buffer.
  const auto control = read_ledger_control(frame, files);
  const auto slot = activity_slot_of(control, period);
  const auto& block = frame.common();
  for (const auto& part : spread_over_summary_entries(totals)) {
    // The serial must be drawn before the header is filled in: the search for a free one uses the
    // posted headers' record buffer and would wipe out the fields set below.
    const auto serial = next_journal_serial(frame, files);
    auto& header = files.posted_headers.record;
    header.clear();
    header.set(JournalHeaderFields::SerialNumber, serial);
    header.set(JournalHeaderFields::SerialSuffix, "0");
    // The entry number ends in the month of the YYMM period: "2403" gives "GL03". A period of
    // fewer than two characters would make substr throw.
    header.set(JournalHeaderFields::EntryNumber, "GL" + std::string(period.substr(2, 2)));
    header.set(JournalHeaderFields::EntryPeriod, period);
    header.set(JournalHeaderFields::EntryDate, frame.TodayYear + frame.TodayMonth + frame.TodayDay);
    header.set(JournalHeaderFields::EntryKind, std::string(1, summary_kind));
    header.set(JournalHeaderFields::EntryText1, SUMMARY_TEXT_1);
    header.set(JournalHeaderFields::EntryText2, std::string(SUMMARY_TEXT_2) + block.ProofListStamp);
    write_or_fail(frame, files.posted_headers, platform::OP_INSERT, "a summary entry");
    // Each line reverses one side's activity of the period.
    const auto& a = part.amounts;
    // The side's debits are passed as the line's credit and its credits as the line's debit.
    // Debits of 500.00 and credits of 200.00 give a line crediting 500.00 and debiting 200.00.
    write_summary_line(frame, files, serial, "001", control.current_earnings_account, period,
                       a[SummaryTotals::balance_debits], a[SummaryTotals::balance_credits],
                       summary_kind, slot);
    write_summary_line(frame, files, serial, "002", OTHER_SIDE_SUMMARY_ACCOUNT, period,
                       a[SummaryTotals::other_debits], a[SummaryTotals::other_credits],
                       summary_kind, slot);
  }
}

// Keeps one record for each key: a first amount is inserted, later ones are added to it. This
// starts no unit of its own, so the caller's unit must cover both this and the entry whose totals
// are added.
void add_to_summary_due(Frame& frame, PostingFiles& files, char summary_kind,
                        std::string_view period, const SummaryTotals& totals) {
  auto& record = files.summaries_due.record;
  set_summary_key(record, summary_kind, period);
  if (found(frame, files.summaries_due, platform::OP_GET_EQUAL)) {
    const auto read = SummaryTotals::read(record);
    // The checks before posting pass over an entry whose summary owes what cannot be read.
    if (!read) {
      throw frame::RunTimeError(frame::ERR_OVERFLOW, "GLSUMDUE: a total owed cannot be read");
    }
    auto owed = *read;
    // A refused add must leave the amount owed as it was, since that amount is then written out as
    // a summary, without the new totals. The new totals replace it in the same record.
    if (!owed.add(totals)) {
      write_period_summary_entry(frame, files, summary_kind,
                                 summary_period(frame, files, summary_kind, period), owed);
      owed = totals;
    }
    // The record still holds the key and position of the read above, even after a summary was
    // written out, because writing one works on the other files only. A read of this file in
    // between would make the update hit the wrong record.
    owed.write(record);
    write_or_fail(frame, files.summaries_due, platform::OP_UPDATE, "the totals owed");
    return;
  }
  // The key is set again because the failed lookup used this buffer; clearing it leaves only the
  // key and the totals in the new record.
  set_summary_key(record, summary_kind, period);
  totals.write(record);
  write_or_fail(frame, files.summaries_due, platform::OP_INSERT, "the totals owed");
}

// True for any record in the file, including those that have no place, so it can still be true
// after write_summaries_due has run.
bool summaries_owed(Frame& frame, PostingFiles& files) {
  files.summaries_due.record.clear();
  return found(frame, files.summaries_due, platform::OP_GET_FIRST);
}

bool close_summary_due(Frame& frame, PostingFiles& files, char summary_kind,
                       std::string_view period) {
  auto& record = files.summaries_due.record;
  set_summary_key(record, summary_kind, period);
  if (!found(frame, files.summaries_due, platform::OP_GET_EQUAL)) return false;
  const auto totals = SummaryTotals::read(record);
  // Totals that cannot be read give the same false as nothing owed; summary_due is the one that
  // tells the two apart.
  if (!totals) return false;
  const auto written_for = summary_period(frame, files, summary_kind, period);
  // Left owed, as the posting names it before it starts: it cannot be written to the cent.
  if (account_past_limit(frame, files, read_ledger_control(frame, files), summary_kind, written_for,
                         *totals)) {
    return false;
  }
  write_period_summary_entry(frame, files, summary_kind, written_for, *totals);
  // Deletes the record found above, under the key's own period and not the one the summary was
  // written for. The entry and the delete belong in one unit: the entry alone would let the totals
  // be posted twice, the delete alone would lose them.
  write_or_fail(frame, files.summaries_due, platform::OP_DELETE, "the totals owed");
  return true;
}

std::optional<SummaryTotals> summary_due(Frame& frame, PostingFiles& files, char summary_kind,
                                         std::string_view period) {
  auto& record = files.summaries_due.record;
  set_summary_key(record, summary_kind, period);
  if (!found(frame, files.summaries_due, platform::OP_GET_EQUAL)) return SummaryTotals{};
  return SummaryTotals::read(record);
}

std::vector<OwedSummary> owed_summaries(Frame& frame, PostingFiles& files,
                                        const LedgerControl& control) {
  std::vector<OwedSummary> owed;
  const auto current = ledger_files::Period::from_yymm(control.current_period);
  files.summaries_due.record.clear();
  for (bool more = found(frame, files.summaries_due, platform::OP_GET_FIRST); more;
       more = found(frame, files.summaries_due, platform::OP_GET_NEXT)) {
    const auto& record = files.summaries_due.record;
    // Key and period are copied as they stand in the record, blanks included, because the next
    // read overwrites the buffer.
    OwedSummary summary{std::string(field_slice(record.text, SummaryDueRecord::SummaryKind)),
                        std::string(field_slice(record.text, SummaryDueRecord::SummaryPeriod))};
    // A record of any other kind matches neither branch and keeps placed as false, so it is
    // reported and left owed.
    if (summary.kind == std::string(1, PERIOD_SUMMARY)) {
      const auto month = ledger_files::Period::from_yymm(summary.period);
      summary.placed = current && month && ledger_files::ActivitySlot::of_period(*current, *month);
    } else if (summary.kind == std::string(1, YEAR_TO_DATE_SUMMARY)) {
      summary.placed = summary.period.find_first_not_of(' ') == std::string::npos;
    }
    const auto totals = SummaryTotals::read(record);
    summary.readable = totals.has_value();
    summary.placed = summary.placed && summary.readable;
    // The limit is checked only for a summary that is otherwise placed: the check needs readable
    // totals and a period that means something.
    if (summary.placed) {
      // Reads of the activity, which leave this file where it stands.
      const char kind = summary.kind.front();
      const auto written_for =
          kind == YEAR_TO_DATE_SUMMARY ? control.first_open_period : summary.period;
      summary.account_too_large =
          account_past_limit(frame, files, control, kind, written_for, *totals);
      summary.placed = !summary.account_too_large;
    }
    owed.push_back(std::move(summary));
  }
  return owed;
}

std::vector<std::string> unplaced_summary_lines(const std::vector<OwedSummary>& owed,
                                                const LedgerControl& control) {
  std::vector<std::string> lines;
  const auto current = ledger_files::Period::from_yymm(control.current_period);
  int unplaced = 0;
  for (const auto& summary : owed) {
    if (summary.placed) continue;
    ++unplaced;
    // Quoted, so that blanks or odd characters in a damaged key show up on the screen.
    const auto key = "\"" + summary.kind + summary.period + "\"";
    const bool period_kind = summary.kind == std::string(1, PERIOD_SUMMARY);
    // The order of the tests matters: unreadable totals are named first, whatever the key, then an
    // account past its limit. The tests after that concern the period alone, and a kind that is
    // not known ends in the last one.
    if (!summary.readable) {
      lines.push_back("   The summary owed under " + key +
                      " cannot be written: its totals are too large.");
    } else if (const auto& passed = summary.account_too_large) {
      // Two rows, so that the whole of it fits the screen.
      lines.push_back("   " +
                      (period_kind
                           ? "The summary owed for " + ledger_files::period_display(summary.period)
                           : std::string("The year-to-date summary owed")) +
                      " cannot be written: it would take account");
      const auto reached = frame::cents_amount_text(passed->reached);
      const std::string largest(ledger_files::LARGEST_ACTIVITY_AMOUNT);
      lines.push_back("   " + passed->account +
                      (reached == frame::OVERFLOW_TEXT
                           ? " past " + largest + ", the largest kept to the cent."
                           : " to " + reached + ", past the " + largest + " kept to the cent."));
    } else if (period_kind && current && ledger_files::Period::from_yymm(summary.period)) {
      // The window includes the current month, hence one less than the count: were the count 12
      // and the current period 2406, the oldest month would be 2307.
      const auto oldest = current->plus_months(1 - ledger_files::ACTIVITY_SLOT_COUNT);
      lines.push_back("   The summary owed for " + ledger_files::period_display(summary.period) +
                      " cannot be written: it is outside " +
                      ledger_files::period_display(oldest.yymm()) + " to " +
                      ledger_files::period_display(current->yymm()) + ".");
    } else {
      lines.push_back("   The summary owed under " + key +
                      " cannot be written: that is no period.");
    }
  }
  // When every summary has a place, neither closing line is added and the list returned is empty.
  if (unplaced == 1) {
    lines.push_back("   It stays owed; the statements of its month leave it out.");
  } else if (unplaced > 1) {
    lines.push_back("   They stay owed; the statements of their months leave them out.");
  }
  return lines;
}

void write_summaries_due(Frame& frame, PostingFiles& files, const LedgerControl& control,
                         const std::function<bool(const OwedSummary&)>& left) {
  // The list is complete before the first summary is written, so deleting records does not disturb
  // the walk through the file.
  for (const auto& summary : owed_summaries(frame, files, control)) {
    // An empty function means that nothing is held back, and it is tested first because calling it
    // would throw.
    if (!summary.placed || (left && left(summary))) continue;
    // The list was judged against the activity as it stood before any of these summaries was
    // written. This call checks the limit again after the earlier ones, and a summary that no
    // longer fits simply stays owed.
    close_summary_due(frame, files, summary.kind.front(), summary.period);
  }
}

}  // namespace kelto::posting
