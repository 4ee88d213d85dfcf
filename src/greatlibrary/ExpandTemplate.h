#pragma once

#include <cstddef>
#include <string>

namespace varn {

class Entry;
class VarnProject;

// How deep placeholders may nest inside one another; deeper text is copied unexpanded, so
// no template can exhaust the stack.
inline constexpr int kMaxTemplateDepth = 64;

// How many placeholders (and repetition rounds) one expansion may handle. Depth alone does
// not bound the work: a repetition over a field with two values, nested forty times, asks
// for 2^40 rounds. Beyond this the expansion raises TooDeep instead of running for ever.
inline constexpr std::size_t kMaxTemplateWork = 1000000;

// The longest text one expansion may produce, in bytes; beyond it the expansion raises
// TooDeep. Real articles are a few kilobytes.
inline constexpr std::size_t kMaxTemplateOutput = std::size_t{16} * 1024 * 1024;

// The article text a Great Library template gives for Entry: values, paths, arithmetic,
// repetitions over values and referring entries, conditions and plain brackets. Project
// is the open project, which values and cross references are resolved through.
//
// A value that names an entry while no project is given reads as its plain text. Raises
// MissingKey, naming the data file, entry, field and file, when a value read names an entry
// of a file that is not in the project; raises TooDeep when the template asks for more than
// kMaxTemplateWork placeholders or kMaxTemplateOutput bytes; errors of the project's cross
// references (a file or field they name is missing) reach the caller.
std::string ExpandTemplate(const std::string& templateText, Entry& entry,
                           const VarnProject* project);

}  // namespace varn
