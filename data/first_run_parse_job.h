#pragma once

#include "core/list_kind.h"

#include <QString>

#include <atomic>

namespace vexa {

// What the first run's worker thread needs; it is copied into the thread,
// so the job shares nothing with the window.
struct FirstRunParseJob
{
    ListKind kind = ListKind::Mame;
    QString xml_path;
    QString version_line;     // MAME's "-help" line, used when the list names no version
    QString translation_path;
    QString cache_path;
    // Where the audit records read in the same pass are saved; empty: not
    // collected.
    QString audit_path;
    // Machine lists only: set once MAME has finished writing the list, so the
    // parse can start while it writes. Null: the list is complete.
    const std::atomic<bool> *source_complete = nullptr;
};

enum class FirstRunParseResult { Saved, ReaderFailed, NoRows, Cancelled, SaveFailed };

// Reads MAME's list with the reader of the list kind, applies the
// game-name translation file and saves the data cache. Runs on a worker
// thread: it touches no shared state and no widget. The cancel flag stops
// the reader and keeps the cache from being written.
FirstRunParseResult run_first_run_parse_job(const FirstRunParseJob &job, const std::atomic<bool> &cancel);

} // namespace vexa
