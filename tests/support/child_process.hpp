#pragma once
#include <filesystem>
#include <functional>

namespace testing_support {

// Exit code a child uses to say "this machine cannot set up what the test needs".
inline constexpr int kChildUnsupported = 77;

// Runs `body` in a forked child and returns its exit code (128 + signal when it was killed). For
// steps that would disturb the test process itself: resource limits, mount namespaces. The body
// reports failures through its return value (and stderr), not through test assertions.
int RunInChild(const std::function<int()>& body);

// In a child process only: makes `folder` read-only for this process, also for root (a read-only
// bind mount in a private mount namespace) and undoes it again. False when the machine allows
// neither that nor file permissions to do it.
bool MakeFolderReadOnly(const std::filesystem::path& folder);
bool MakeFolderWritable(const std::filesystem::path& folder);

}  // namespace testing_support
