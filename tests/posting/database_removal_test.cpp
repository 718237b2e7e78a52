// A database removed or replaced under a posting run, at each of its requests: the run stops with
// the error screen, never says that it is done, makes no new database, and leaves a file put in
// the old one's place as it was.
#include <gtest/gtest.h>

#include <fstream>

#include "frame/hand_over.h"
#include "platform/keyed_files.h"
#include "platform/terminal.h"
#include "posting/support/books.h"

namespace kelto::posting::testing {
namespace {

namespace fs = std::filesystem;

std::string bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool said(const PostingBooks& books, std::string_view text) {
  for (const auto& notice : books.fixture.terminal.notices) {
    if (notice.find(text) != std::string::npos) return true;
  }
  return false;
}

enum class Change { removed, replaced };

struct SmallPosting : PostingBooks {
  SmallPosting() {
    write_control({});
    add_standard_chart();
    add_entry({"000001", "2612", {{"1100.00", "100.00", ""}, {"4000.00", "", "100.00"}}});
    add_entry({"000002", "2611", {{"5000.00", "25.50", ""}, {"1200.00", "", "25.50"}}});
  }
  // Runs the posting with `before` called ahead of every request, with its number.
  void post(std::function<void(int, const platform::FileRequest&)> before) {
    prepare_files = [this, before](platform::KeyedFileManager& files) {
      ++program_starts;
      files.inject_failure([this, before](const platform::FileRequest& request) {
        before(++requests, request);
        return false;
      });
    };
    fixture.terminal.keys = {platform::function_key(9)};
    fixture.terminal.polled_keys = {"x"};
    run("LDUAPPLY", "1226L");
  }
  int requests = 0;
  int program_starts = 0;
};

bool is_write(const platform::FileRequest& request) {
  return request.Operation == platform::OP_INSERT || request.Operation == platform::OP_UPDATE ||
         request.Operation == platform::OP_DELETE || request.Operation == platform::OP_END_LOCK;
}

TEST(DatabaseRemovalTest, APostingWhoseDatabaseGoesStopsWithTheErrorScreen) {
  // Undisturbed, the run makes its work durable after its last write and then closes its files;
  // a database that goes only then takes nothing of the run with it.
  int last_write = 0;
  // The posting proper: the last program start (after the proof list), from its first open on.
  int posting_open = 0, start = 0;
  SmallPosting undisturbed;
  undisturbed.post([&](int n, const platform::FileRequest& request) {
    if (is_write(request)) last_write = n;
    if (start != undisturbed.program_starts && request.Operation == platform::OP_OPEN) {
      start = undisturbed.program_starts;
      posting_open = n;
    }
  });
  ASSERT_GT(last_write, posting_open + 50);
  for (const auto change : {Change::removed, Change::replaced}) {
    for (int n = 1; n <= last_write; ++n) {
      SCOPED_TRACE((change == Change::removed ? "removed at request " : "replaced at request ") +
                   std::to_string(n));
      SmallPosting books;
      const auto database = books.fixture.directory / "kelto.db";
      // Another company's books, whole on the disk, to be put in this one's place.
      ASSERT_TRUE(books.fixture.files->sync_to_disk());
      const auto other = books.fixture.directory / "other.db";
      fs::copy_file(database, other);
      const auto other_bytes = bytes_of(other);
      // A database put in place before a program opens it is the one that program works on.
      if (change == Change::replaced && n <= posting_open) continue;
      books.post([&](int request, const platform::FileRequest&) {
        if (request != n) return;
        if (change == Change::removed) {
          fs::remove(database);
        } else {
          fs::rename(other, database);
        }
      });
      EXPECT_FALSE(said(books, "POSTING IS COMPLETE."));
      EXPECT_TRUE(said(books, "the database was removed or replaced while the program ran") ||
                  said(books, "the data directory holds no database"));
      EXPECT_EQ(books.hand_over.station.outcome, frame::OUTCOME_ERROR);
      books.fixture.files.reset();
      if (change == Change::removed) {
        EXPECT_FALSE(fs::exists(database)) << "a new database was made";
      } else {
        EXPECT_TRUE(bytes_of(database) == other_bytes) << "the file put in its place was changed";
      }
    }
  }
}

}  // namespace
}  // namespace kelto::posting::testing
