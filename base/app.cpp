#include "base/app.h"

#include <cstdio>
#include <cstdlib>

#include "base/sjis.h"

AppRecord App;
RunRecord Run;

// Each in Japanese, then a line in English for a player who reads no Japanese.
const char* const kMsgNoWindow = SJ("ウィンドウすら作れねぇっす。\nThe game's window could not be made.");
const char* const kMsgNoDisplay = SJ("何かDirectDrawがヤバイっす。\nThe display could not be set up.");
const char* const kMsgNoMap = SJ("マップが開けない\nThe stage file could not be opened.");

namespace {
FatalHandler g_fatalHandler = nullptr;
}

void SetFatalHandler(FatalHandler handler) { g_fatalHandler = handler; }

void FatalError(const char* message) {
  if (g_fatalHandler) g_fatalHandler(message);
  // No handler, or one that returned: nothing is running that needs releasing.
  std::fprintf(stderr, "%s\n", message ? sjis::ToUtf8(message).c_str() : "");
  // _Exit need not flush stdio buffers, so all output streams are flushed first.
  std::fflush(nullptr);
  std::_Exit(1);
}
