#pragma once

#include <QObject>

class Clock;
class Dialogs;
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
    ImportMenus(TQTXMainForm& form, ImportRun& run, ShopTab& shop, Dialogs& dialogs, const Clock& clock);

    // "&InHouse" and "Profi": the file chosen, then the run.
    void inHouse(bool profi);

private:
    // The draft order was changed by another login: the item does nothing.
    bool changedElsewhere() const;
    void running(bool on);

    TQTXMainForm& m_form;
    ImportRun& m_run;
    ShopTab& m_shop;
    Dialogs& m_dialogs;
    const Clock& m_clock;
};
