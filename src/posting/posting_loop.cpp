// The posting loop.
//
// The scan runs in key order and, after each posted entry, goes on from where it was; when it
// reaches the end, one walk from the first header looks for an entry the proof list listed that
// came back in front of it meanwhile, and only when it finds one does the scan start again. Only
// what the run's proof list listed clean is posted. A summary is written in the unit of the last
// entry of its period that the proof list listed, so that a run cut short owes as little as it
// can; what is still owed at the end is written then.
#include "posting/posting_loop.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frame/screen.h"
#include "platform/keyed_files.h"
#include "platform/terminal.h"
#include "posting/entry_lines.h"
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

// The summary a listed entry adds to: its kind and period (blank for the year-to-date summary);
// none for a memo entry.
std::optional<std::pair<char, std::string>> summary_of(const ListedEntry& entry) {
  switch (ledger_files::entry_kind_of(entry.kind)) {
    case ledger_files::EntryKindValue::memo:
      return std::nullopt;
    case ledger_files::EntryKindValue::year_to_date:
      return std::pair{YEAR_TO_DATE_SUMMARY, std::string()};
    default:
      return std::pair{PERIOD_SUMMARY, entry.period};
  }
}

class PostingScan {
 public:
  PostingScan(Frame& frame, PostingFiles& files, std::string_view post_through,
              const ListedEntries& listed)
      : frame_(frame),
        files_(files),
        post_through_(post_through),
        listed_(listed),
        settled_(listed.size(), false) {
    listed_.for_each([&](std::string_view, const ListedEntry& entry) {
      if (const auto summary = summary_of(entry); summary && entry.clean) ++entries_left_[*summary];
    });
  }

  PostingOutcome run() {
    tell_work_done();
    begin();
    // What earlier runs left owed is written before anything is posted, but for the summaries
    // this run writes itself with the last of their entries.
    write_summaries_due(frame_, files_, control_, [this](const OwedSummary& owed) {
      const char kind = owed.kind.front();
      return entries_left_.contains({kind, kind == PERIOD_SUMMARY ? owed.period : ""});
    });
    bool more = read_first_header();
    for (;;) {
      while (more && !stop_asked()) more = step();
      if (outcome_.stopped || !entry_arrived_in_front()) break;
      more = read_first_header();
    }
    write_summaries_due(frame_, files_, control_);
    end_posting_lock_set(frame_, files_);
    // A whole scan met every listed entry still waiting; the others went meanwhile.
    if (!outcome_.stopped) {
      std::size_t place = 0;
      listed_.for_each([&](std::string_view key, const ListedEntry&) {
        if (!settled_[place++] && !counted_.contains(std::string(key))) ++outcome_.gone;
      });
    }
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
  // The header after this one, also when a summary written meanwhile moved the file's position.
  bool header_after(const JournalHeaderRecord& header) {
    if (header_from(header, platform::OP_GET_EQUAL)) return next_header();
    return header_from(header, platform::OP_GET_GREATER_OR_EQUAL);
  }

  // One header: passed over, or posted. Returns whether the scan has a next header.
  bool step() {
    WaitingEntry entry{files_.work_headers.record, {}, {}, {}};
    if (entry_period(entry.header) > post_through_) {
      // One the proof list listed was moved past the month since: it is named, not skipped.
      if (!listed_.contains(entry_key(entry.header))) return next_header();
      pass_over(entry.header, EntryVerdict::changed);
      return settle(entry.header) ? header_after(entry.header) : next_header();
    }
    show_entry(entry.header);
    if (const auto verdict = check_waiting_entry(frame_, files_, control_, listed_, entry);
        verdict != EntryVerdict::sound) {
      pass_over(entry.header, verdict, entry.account_too_large);
      return settle(entry.header) ? header_after(entry.header) : next_header();
    }
    post_waiting_entry(frame_, files_, control_, entry);
    ++outcome_.posted;
    settle(entry.header);
    end_posting_lock_set(frame_, files_);
    tell_work_done();
    begin();
    return header_from(entry.header, platform::OP_GET_GREATER_OR_EQUAL);
  }

  // The entry is done with in this run. When it was the last that the proof list listed clean for
  // its summary, the summary is written in the same unit; true when one was written.
  bool settle(const JournalHeaderRecord& header) {
    const auto key = entry_key(header);
    const auto place = listed_.place_of(key);
    const auto listed = listed_.find(key);
    if (!place || !listed->clean || settled_[*place]) return false;
    settled_[*place] = true;
    const auto summary = summary_of(*listed);
    if (!summary || --entries_left_[*summary] > 0) return false;
    return close_summary_due(frame_, files_, summary->first, summary->second);
  }

  // What stands for good should an error stop the run: each entry's unit is whole.
  void tell_work_done() {
    if (outcome_.posted == 0) {
      frame_.work_done = {"Nothing has been posted: every entry still waits for a posting run."};
      return;
    }
    frame_.work_done = {
        "Posted before the error: " + std::to_string(outcome_.posted) +
            (outcome_.posted == 1 ? " journal entry" : " journal entries") + ", each whole.",
        "The entries not posted still wait; the next posting run posts them and writes any "
        "summary still owed."};
  }

  // Esc between two entries stops the run; any other key pressed meanwhile is let go.
  bool stop_asked() {
    const auto key = frame_.terminal.read_key(false);
    if (key && *key == platform::KEY_ESC) outcome_.stopped = true;
    return outcome_.stopped;
  }

  void pass_over(const JournalHeaderRecord& header, EntryVerdict reason, std::string account = {}) {
    if (!counted_.insert(entry_key(header)).second) return;
    outcome_.passed_over.push_back(
        {std::string(field_slice(header.text, JournalHeaderRecord::SerialNumber)) + "/" +
             std::string(field_slice(header.text, JournalHeaderRecord::SerialSuffix)),
         header.get(JournalHeaderRecord::EntryNumber), reason, std::move(account)});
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
      WaitingEntry entry{files_.work_headers.record, {}, {}, {}};
      if (entry_period(entry.header) > post_through_) continue;
      if (check_waiting_entry(frame_, files_, control_, listed_, entry) == EntryVerdict::sound) {
        return true;
      }
    }
    return false;
  }

  Frame& frame_;
  PostingFiles& files_;
  std::string post_through_;
  const ListedEntries& listed_;
  // For each summary, the entries listed clean for it that this run has not yet done with.
  std::map<std::pair<char, std::string>, int> entries_left_;
  std::vector<bool> settled_;  // by place among the listed entries
  LedgerControl control_;
  std::set<std::string> counted_;
  PostingOutcome outcome_;
};

}  // namespace

PostingOutcome post_work_entries(Frame& frame, PostingFiles& files, std::string_view post_through,
                                 const ListedEntries& listed) {
  return PostingScan(frame, files, post_through, listed).run();
}

}  // namespace kelto::posting
