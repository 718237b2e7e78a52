// What a program needs before it starts its work: the ledger installed, the files it cannot do
// without opened, and the control record present. Each missing one is an error screen that names
// it, never an empty report.
#pragma once

#include "ledger_files/data_file.h"
#include "ledger_files/ledger_file_access.h"

namespace kelto::ledger_files {

// ERROR_LEDGER_NOT_INSTALLED when LedgerModuleFlag is 0: every ledger file would answer every
// request with success, and a walk over one would never end.
void require_ledger_module(const Frame& frame);

// Opens the file (OP_OPEN, key 0); ERROR_FILE_NOT_OPENED naming the file when it does not open,
// ERROR_LEDGER_NOT_INSTALLED for a ledger file of books without the ledger.
void open_required_file(Frame& frame, DataFileBase& file);

// Reads the one control record (OP_GET_FIRST); ERROR_CONTROL_RECORD_MISSING when GLCTL holds none.
void read_control_record(Frame& frame, ControlFile& file, NameAfter name_after = NameAfter::file);

}  // namespace kelto::ledger_files
