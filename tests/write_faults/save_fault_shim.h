#pragma once

// A failure-injection seam for the saves: a small library that stands in
// front of the C library's file calls (it is linked ahead of it) and,
// while armed, makes the calls on files inside one folder fail the way a
// full disk, a read-only folder or a failing device would. Unarmed it only
// passes the calls on.

extern "C" {

enum Vexa_Fault_Kind {
    vexa_fault_none = 0,
    // Writes succeed until `byte_budget` bytes are written, then fail with
    // ENOSPC (the write that crosses the budget is cut short).
    vexa_fault_disk_full = 1,
    // Creating, opening for writing, renaming, linking or removing anything
    // in the folder fails with EACCES, as for a folder without write access
    // (which root, who runs the tests, would otherwise ignore).
    vexa_fault_read_only = 2,
    // The last step of a save, putting the new file in place, fails with EIO.
    vexa_fault_rename = 3,
    // Flushing a file to the device fails with EIO.
    vexa_fault_sync = 4,
};

void vexa_fault_arm(int kind, const char *folder, long long byte_budget);
void vexa_fault_disarm(void);
// How many calls the armed fault has made fail.
long long vexa_fault_hits(void);

}
