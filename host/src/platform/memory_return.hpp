#pragma once
// Handing freed memory back to the system. The allocator keeps what a large request freed for
// later use; without this a host that once took in a 200 MB upload would hold that much for the
// rest of its run. Not at once: the parts of a large write follow each other, and each would
// take the memory back from the system again.

namespace quenby::platform {

// Gives freed memory back a moment after the last call (later calls push the moment on).
void return_freed_memory_soon();

}  // namespace quenby::platform
