// Texts SJ must not compile; each case is built alone and the compiler's message is checked.
#include "base/sjis.h"

#if defined(REFUSE_no_code)
const char* t = SJ("スコア①");  // a circled digit is an NEC extension, not JIS X 0208
#elif defined(REFUSE_not_utf8)
const char* t = SJ("\xE3\x82");  // a cut-off sequence
#elif defined(REFUSE_single_byte_wide)
const char* t = SJW("ステ－ジ1");  // ASCII digit in a double-byte text
#else
const char* t = SJ("ok");  // the fixture itself compiles without a case
#endif
