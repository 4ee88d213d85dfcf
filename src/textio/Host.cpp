/*
 * Holds the one process-wide Host pointer that SetHost installs and TheHost hands out, raising
 * NoHost when none is set; file-content reports reach the host only when it also implements
 * FileContentObserver.
 */
#include "textio/Host.h"

#include "textio/ContentHash.h"
#include "textio/FileContentObserver.h"
#include "textio/VarnError.h"

namespace varn {

namespace {
// Not owned: SetHost stores the pointer as given, and SetHost(nullptr) makes TheHost raise again.
Host* g_host = nullptr;
}

Host& TheHost() {
  if (g_host == nullptr) {
    throw VarnError(ErrorNumber::NoHost, "VarnEditor.Host", "No host is set");
  }
  return *g_host;
}

void SetHost(Host* host) { g_host = host; }

bool HasHost() { return g_host != nullptr; }

bool FileContentWatched() { return dynamic_cast<FileContentObserver*>(g_host) != nullptr; }

void TellFileContentSeen(const std::string& fullName, std::string_view content) {
  if (auto* observer = dynamic_cast<FileContentObserver*>(g_host)) {
    observer->FileContentSeen(fullName, content.size(), ContentHash::Of(content));
  }
}

void TellFileContentSeen(const std::string& fullName, const ContentHash& content) {
  if (auto* observer = dynamic_cast<FileContentObserver*>(g_host)) {
    observer->FileContentSeen(fullName, content.Size(), content.Value());
  }
}

}  // namespace varn
