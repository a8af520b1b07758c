#pragma once

// The words the shell, the pages and the dialogs share: one home, so the
// sender and the receiver of a word cannot drift apart.

namespace corvale {

// The numbers a node carries in its Tag besides a section's directive number.
inline constexpr int kServerNodeNo = -2;
inline constexpr int kMainServerNodeNo = -1;

// The notification a page or dialog sends after it wrote a server's files.
inline constexpr const char* kRefreshTreeView = "RefreshTreeView";

}  // namespace corvale
