/*
 * Builds the error that reports files that failed to export: FailureText joins ExportFailure
 * records into one message, one file per line. CurrentExportFailure turns the exception being
 * handled into such a record.
 */
#include "project/ExportFailed.h"

#include <exception>

#include "textio/Useful.h"

namespace varn {

namespace {

std::string FailureText(const std::vector<ExportFailure>& failures) {
  std::string text = failures.size() == 1
                         ? std::string("1 file was not exported:")
                         : std::to_string(failures.size()) + " files were not exported:";
  for (const auto& failure : failures) {
    // Most reasons name the file already.
    const bool named = failure.Reason.find(failure.FileName) != std::string::npos;
    text += kCrLf + (named ? failure.Reason : failure.FileName + ": " + failure.Reason);
  }
  return text;
}

}  // namespace

ExportFailed::ExportFailed(std::vector<ExportFailure> failures)
    : VarnError(ErrorNumber::NotExported, "VarnEditor.VarnProject", FailureText(failures)),
      failures_(std::move(failures)) {}

ExportFailure CurrentExportFailure(const std::string& fileName) {
  std::string reason;
  try {
    // Rethrowing the exception being handled means this may only be called inside a catch handler;
    // with no active exception, `throw;` calls std::terminate.
    throw;
  } catch (const VarnError& error) {
    reason = error.Description();
  } catch (const std::exception& error) {
    reason = error.what();
  } catch (...) {
    reason = "an unknown error";
  }
  // One line per file: the reason's own line breaks become blanks.
  return {fileName, ReplaceAll(ReplaceAll(reason, kCrLf, " "), "\n", " ")};
}

}  // namespace varn
