// SPDX-License-Identifier: GPL-3.0-or-later
// LeakSanitizer's suppressions for the test binary: CLN, the number library
// under GiNaC, allocates a block while it starts and keeps it for the whole
// run, which the leak check at exit would report in every test run. The
// count of suppressed leaks is not printed either.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcln.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
