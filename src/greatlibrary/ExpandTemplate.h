#pragma once

#include <string>

namespace varn {

class Entry;

// How deep placeholders may nest inside one another; deeper text is copied unexpanded, so
// no template can exhaust the stack.
inline constexpr int kMaxTemplateDepth = 64;

// The article text a Great Library template gives for Entry: values, paths, arithmetic,
// repetitions over values and referring entries, conditions and plain brackets.
std::string ExpandTemplate(const std::string& templateText, Entry& entry);

}  // namespace varn
