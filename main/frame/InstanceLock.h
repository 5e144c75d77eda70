#pragma once
// The per-user lock that marks the first running instance of the program.

// Takes the lock for this process (once; kept until the process ends) and
// says whether this process is the first instance: false only while another
// running process holds the lock. A lock left by a process that no longer
// runs counts as none. The lock sits beside the settings store.
bool HoldInstanceLock();
// Gives the lock up (a later HoldInstanceLock takes it again).
void ReleaseInstanceLock();
