#pragma once

#include <QString>

namespace varn {

// The program's own ASCII texts (object names, captions, settings keys) as a QString. Text
// of the game's files goes through TextCodec instead.
inline QString Latin(const char* text) { return QString::fromLatin1(text); }

}  // namespace varn
