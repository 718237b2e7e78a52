// The posting loop.
//
// The scan runs in key order and, after each posted entry, starts again at the first header, so
// that an entry that arrived in front of it meanwhile is posted too. Walking again over the
// entries passed over in front would make a run quadratic; the loop keeps what such a walk
// would do instead (the periods it would meet) and goes on from where it was. When the scan
// reaches the end, one walk from the first header looks for entries that arrived in front; only
// when it finds one does the scan truly start again.
#include "posting/posting_loop.h"

#include <set>
#include <string>

#include "frame/screen.h"
#include "platform/keyed_files.h"
#include "platform/terminal.h"
#include "posting/file_requests.h"
#include "posting/number_value.h"
#include "posting/summary_entries.h"
#include "posting/waiting_entry.h"

namespace kelto::posting {
namespace {

using ledger_files::JournalHeaderRecord;

constexpr int ENTRY_ROW = 12;
constexpr int ENTRY_COLUMN = 46;
constexpr int BAD_COUNT_ROW = 14;
constexpr int BAD_COUNT_COLUMN = 51;
constexpr std::string_view BAD_COUNT_LABEL = "Bad journal entry count";

// The periods of the entries passed over in front of the scan, as a walk from the first header
// would meet them: the first, the last, and whether all are the same.
struct FrontPeriods {
  bool any = false;
  bool uniform = true;
  std::string first, last;
  void add(const std::string& period) {
    if (!any) first = period;
    uniform = uniform && (!any || period == first);
    any = true;
    last = period;
  }
};

class PostingScan {
 public:
  PostingScan(Frame& frame, PostingFiles& files, std::string_view post_through)
      : frame_(frame), files_(files), post_through_(post_through) {}

  PostingOutcome run() {
    begin();
    bool more = read_first_header();
    for (;;) {
      while (more && !stop_asked()) more = step();
      if (outcome_.stopped || !entry_arrived_in_front()) break;
      front_ = {};
      more = read_first_header();
    }
    write_summaries_due(frame_, files_, summary_period_);
    end_posting_lock_set(frame_, files_);
    return outcome_;
  }

 private:
  void begin() {
    begin_posting_lock_set(frame_, files_);
    control_ = read_ledger_control(frame_, files_);
  }

  bool read_first_header() {
    files_.work_headers.record.clear();
    return found(frame_, files_.work_headers, platform::OP_GET_FIRST);
  }
  bool next_header() { return found(frame_, files_.work_headers, platform::OP_GET_NEXT); }
  bool header_from(const JournalHeaderRecord& header, std::int16_t operation) {
    files_.work_headers.record = header;
    return found(frame_, files_.work_headers, operation);
  }

  // One header: passed over, or posted. Returns whether the scan has a next header.
  bool step() {
    WaitingEntry entry{files_.work_headers.record, {}};
    const auto period = entry_period(entry.header);
    if (period > post_through_) return next_header();
    if (period != summary_period_) {
      // A summary written meanwhile moved the header file's position: take it up again.
      if (close_period() && !header_from(entry.header, platform::OP_GET_EQUAL)) {
        return header_from(entry.header, platform::OP_GET_GREATER_OR_EQUAL);
      }
      summary_period_ = period;
    }
    show_entry(entry.header);
    if (const auto verdict = check_waiting_entry(frame_, files_, control_, entry);
        verdict != EntryVerdict::sound) {
      pass_over(entry.header, period, verdict);
      return next_header();
    }
    post_waiting_entry(frame_, files_, control_, entry);
    ++outcome_.posted;
    end_posting_lock_set(frame_, files_);
    begin();
    walk_front_again();
    return header_from(entry.header, platform::OP_GET_GREATER_OR_EQUAL);
  }

  bool close_period() {
    if (summary_period_ <= NO_SUMMARY_PERIOD) return false;
    return close_summary_due(frame_, files_, PERIOD_SUMMARY, summary_period_);
  }

  // What starting again at the first header does before it reaches the posted entry's place.
  void walk_front_again() {
    if (!front_.any || (front_.uniform && front_.first == summary_period_)) return;
    close_period();
    summary_period_ = front_.last;
  }

  // Esc between two entries stops the run; any other key pressed meanwhile is let go.
  bool stop_asked() {
    const auto key = frame_.terminal.read_key(false);
    if (key && *key == platform::KEY_ESC) outcome_.stopped = true;
    return outcome_.stopped;
  }

  void pass_over(const JournalHeaderRecord& header, const std::string& period,
                 EntryVerdict reason) {
    front_.add(period);
    if (!counted_.insert(entry_key(header)).second) return;
    outcome_.passed_over.push_back(
        {std::string(field_slice(header.text, JournalHeaderRecord::SerialNumber)) + "/" +
             std::string(field_slice(header.text, JournalHeaderRecord::SerialSuffix)),
         header.get(JournalHeaderRecord::EntryNumber), reason});
    if (outcome_.bad == 0) {
      frame::show_text_at(frame_, BAD_COUNT_ROW, 1,
                          std::string(27, ' ') + std::string(BAD_COUNT_LABEL));
    }
    ++outcome_.bad;
    frame::show_text_at(frame_, BAD_COUNT_ROW, BAD_COUNT_COLUMN,
                        signed_number_text(outcome_.bad) + " ");
  }

  void show_entry(const JournalHeaderRecord& header) {
    frame::show_text_at(frame_, ENTRY_ROW, ENTRY_COLUMN,
                        std::string(field_slice(header.text, header.SerialNumber)) + " " +
                            std::string(field_slice(header.text, header.EntryNumber)));
  }

  // True, with the lock set still held, when a sound entry waits in front of the scan.
  bool entry_arrived_in_front() {
    for (bool more = read_first_header(); more; more = next_header()) {
      WaitingEntry entry{files_.work_headers.record, {}};
      if (entry_period(entry.header) > post_through_) continue;
      if (check_waiting_entry(frame_, files_, control_, entry) == EntryVerdict::sound) return true;
    }
    return false;
  }

  Frame& frame_;
  PostingFiles& files_;
  std::string post_through_;
  std::string summary_period_{NO_SUMMARY_PERIOD};
  LedgerControl control_;
  FrontPeriods front_;
  std::set<std::string> counted_;
  PostingOutcome outcome_;
};

}  // namespace

PostingOutcome post_work_entries(Frame& frame, PostingFiles& files, std::string_view post_through) {
  return PostingScan(frame, files, post_through).run();
}

}  // namespace kelto::posting
