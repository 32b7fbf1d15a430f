#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lineward::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes, unless the test failed (then it is
// kept for inspection and its path printed).
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::string& path() const { return path_; }
  // `path()` + "/" + `name`.
  std::string File(const std::string& name) const;

 private:
  std::string path_;
};

// Writes `bytes` to `path` exactly; the test fails when that is impossible.
void WriteFile(const std::string& path, const std::string& bytes);
// Writes an executable shell script (mode 0755).
void WriteScript(const std::string& path, const std::string& body);
// The bytes of `path`; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// True when `path` exists.
bool FileExists(const std::string& path);
// The names in the directory `dir`, sorted.
std::vector<std::string> DirectoryNames(const std::string& dir);
// True once process `pid` has ended, within ten seconds: it no longer
// exists, or it is a zombie that its new parent has not reaped yet.
bool ProcessEnds(pid_t pid);

// A configuration file's text: `base` with each "Key=value" line of
// `overrides` put in place of the first line of `base` that sets the same
// key (the test fails when there is none).
std::string ApplyOverrides(const std::string& base, const std::string& overrides);

// `text` with every "@ROOT@" replaced by `root`.
std::string SubstituteRoot(std::string text, const std::string& root);

}  // namespace lineward::testing
