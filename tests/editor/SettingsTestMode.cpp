// Every test of this program reads and writes settings in Qt's test folder,
// never the user's.

#include <QStandardPaths>

namespace {

const bool kTestSettings = [] {
    QStandardPaths::setTestModeEnabled(true);
    return true;
}();

} // namespace
