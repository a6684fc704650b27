#pragma once

// Where the system limits the size of the files a process may write (a
// "ulimit -f", a quota on some file systems), a write past the limit sends
// the process a signal that ends it by default. Ignored, the write fails with
// EFBIG instead, and a download that meets the limit pauses as on a full disk
// with every stored byte kept. Call once at start, before any file is written.
void ignoreFileSizeSignal();
