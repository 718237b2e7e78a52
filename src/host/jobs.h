// The jobs the menu offers, each by a plain name, and the road the operator takes to it: the
// program the menu starts first, and the program that does the work.
#pragma once

#include <span>
#include <string_view>

namespace kelto::host {

struct Job {
  char key;                  // chosen on the menu by this letter
  std::string_view name;     // "Income statement"
  std::string_view program;  // the program that does the work: "LDREARNS"
  std::string_view start;    // what the menu starts: "LDUSETRP", "KVXOUTPT", or the program
  int statement_choice = 0;  // for LDUSETRP: the statement chosen, 1 to 6
};

std::span<const Job> menu_jobs();
// The job whose program (or first program) has this name; none when there is no such job.
const Job* find_job(std::string_view program);
const Job* find_job_by_key(char key);

}  // namespace kelto::host
