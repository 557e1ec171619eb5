// Which table a table harness feeds: built once for each table, with its file's name defined.
extern const char* const kFuzzedTable;
const char* const kFuzzedTable = MERGELINGS_FUZZ_TABLE;
