#include "settings/webdavaccess.h"

namespace {

// Kept scrambled so that they do not stand in the executable in clear.
const char16_t builtInRoot[] = u"0619D0E8E8E0E6745E5E62646E5C605C605C625EC8C2EC5E";
const char16_t builtInUser[] = u"0380E2E8F0E0E4CAD2E6";
const char16_t builtInPassword[] = u"0337A0E46662E688C2E8666242";

} // namespace

WebDavAccess WebDavAccess::builtIn() {
    return {QString::fromUtf16(builtInRoot), QString::fromUtf16(builtInUser),
            QString::fromUtf16(builtInPassword)};
}

WebDavAccess WebDavAccess::withRoot(const QString& scrambledRoot) {
    WebDavAccess access = builtIn();
    if (!scrambledRoot.trimmed().isEmpty())
        access.root = scrambledRoot.trimmed();
    return access;
}
