#pragma once

#include "platform/seams.h"

#include <QObject>

class Clock;
class Dialogs;
class Logger;
class ImportRun;
class ShopTab;
class TQTXMainForm;

// The menu "&Import" bound to the import run: the catalogue baskets, the
// in-house file and the Profi basket, each checked against a change of the
// draft order by another login first. While a run works the main menu is
// off, the hourglass shows and the progress bar pbVKKLImport moves.
class ImportMenus final : public QObject {
    Q_OBJECT
public:
    ImportMenus(TQTXMainForm& form, ImportRun& run, ShopTab& shop, const ClientSeams& seams, int tenant);

    // "&InHouse" and "Profi": the file chosen, then the run.
    void inHouse(bool profi);
    // The hand-over of a catalogue program: tenant check, "IMPORTAKTIV",
    // the page check, the import on the draft page.
    void handOver(int catalogId, const QString& importAktiv);

private:
    // The draft order was changed by another login: the item does nothing.
    bool changedElsewhere() const;
    void running(bool on);
    // The article of the first data row of a grid view, empty when none.
    QString firstArticle(const QString& view) const;

    TQTXMainForm& m_form;
    ImportRun& m_run;
    ShopTab& m_shop;
    Dialogs& m_dialogs;
    const Clock& m_clock;
    Logger& m_log;
    int m_tenant;
};
