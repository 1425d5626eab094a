#include "services/write_failure.h"

#include "chess/board/texts.h"
#include "platform/text_encoding.h"

std::wstring WriteFailureReason(int error) {
    const std::string reason = FileWriteFailureReason(error);
    return reason.empty() ? std::wstring() : L"\n" + platform::Utf8ToWide(reason);
}
