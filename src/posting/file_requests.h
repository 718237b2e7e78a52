// One request on a data file through its access routine (key 0), and the checks the posting
// programs make of what a write answers: a write the books depend on that does not succeed is an
// error, which undoes the unit of work it belongs to.
#pragma once

#include <cstdint>
#include <string_view>

#include "ledger_files/data_file.h"

namespace kelto::posting {

using frame::Frame;
using ledger_files::DataFileBase;

// Performs the operation on the file; returns the status.
std::int16_t request(Frame& frame, DataFileBase& file, std::int16_t operation);
// True when the get found a record.
bool found(Frame& frame, DataFileBase& file, std::int16_t operation);
// Performs the write; any status but 0 raises an error naming the file and `what`.
void write_or_fail(Frame& frame, DataFileBase& file, std::int16_t operation, std::string_view what);

}  // namespace kelto::posting
