// The language file as the client takes it at start: the file named in the
// local INI, read from the program folder in whatever encoding it has, its
// message texts taken into the run and its window texts looked up.

#include "model/uitexts.h"
#include "platform/clock.h"
#include "platform/logger.h"
#include "session/lokalini.h"
#include "settings/languagesetup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    static SystemClock clock;
    static Logger logger(clock);
    static const LokalIni ini = [] {
        logger.setWriteLogFile(false);
        if (!folder.isValid())
            std::abort();
        LokalIni made(folder.filePath(QStringLiteral("qtx.ini")));
        made.write(QStringLiteral("LANGUAGE"), QStringLiteral("LANGUAGE_FILENAME"),
                   LanguageSetup::kDutchFile);
        return made;
    }();
    static const LanguageSetup setup(ini, folder.path(), logger);

    QFile file(setup.filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    const LanguageFile language = setup.load();
    // A window's texts as the form translator asks for them.
    const QString caption = language.value(QStringLiteral("TFormMain"), QStringLiteral("Caption"));
    (void)LanguageFile::controlText(caption);
    (void)LanguageFile::entries(language.value(QStringLiteral("TFormMain"), QStringLiteral("Items")));
    (void)language.message(QStringLiteral("sprache1"), QStringLiteral("fallback"));
    return 0;
}
