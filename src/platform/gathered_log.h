// A file layer between SQLite and the operating system that gathers the writes of the
// write-ahead log. SQLite writes each page of a commit to the log as two pieces, its frame header
// and its page; a posting commit of thirty pages would cost sixty system calls. Here the pieces
// wait in memory and reach the log in one write at the commit's last page, before the commit is
// made visible to other connections.
#pragma once

namespace kelto::platform {

// The name to open a database with, registered with SQLite on first use; nullptr when it could
// not be, and the database is then opened with SQLite's own layer.
const char* gathered_log_layer();

}  // namespace kelto::platform
