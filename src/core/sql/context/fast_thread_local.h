#pragma once

// Marks thread-local state on the path of every node made and freed (declaration and
// definition alike). The code is position independent, as Qt asks, so by default every
// access of a thread-local variable is compiled as a call of __tls_get_addr that the
// linker only later relaxes to a load: the function keeps that call's stack frame, and
// its callers' registers are saved around it. The initial-exec model reads the variable
// at a fixed offset from the thread pointer, with no call. It holds for the program and
// the libraries loaded with it, which is how this code is linked.
#define QV_FAST_THREAD_LOCAL [[gnu::tls_model("initial-exec")]]
