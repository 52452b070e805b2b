#pragma once

namespace host {

// Every table the plug-ins read and write, as SQLite statements in UTF-8.
const char* SchemaSql();

}  // namespace host
